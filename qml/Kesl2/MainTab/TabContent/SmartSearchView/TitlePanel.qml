import QtQuick 2.15
import "../../../Common/Button"
import "../../../Common/SearchingPanel"
import "../../../fonts"
import "."

// The bar over the smart search's results: its title, the way back to a new search once a search
// has ended, and, once a search started, how many results it found out of the most it looks for.
Rectangle {
    id: root
    objectName: "smartSearchTitlePanel"

    // "initial", "searching", "done" or "noResult"
    property string searchState: "initial"
    property int results: 0
    readonly property alias indicator: indicator

    signal back()

    function startSearching() { indicator.startSearching() }
    function finishSearching() { indicator.finishSearching() }

    height: 50
    color: "#1d2024"

    IconTextButton {
        id: backButton
        objectName: "backButton"
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        width: 32
        height: 32
        visible: root.searchState === "done" || root.searchState === "noResult"
        iconSource: "../../../img/btn_search_back-to-liveview.svg"
        onClicked: root.back()
    }
    Text {
        id: title
        objectName: "smartSearchTitle"
        anchors { left: backButton.visible ? backButton.right : parent.left; leftMargin: 12
                  verticalCenter: parent.verticalCenter }
        text: qsTr("Smart search II")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 18
    }
    SearchingPanel {
        id: indicator
        objectName: "searchingIndicator"
        anchors { left: title.right; leftMargin: 24; verticalCenter: parent.verticalCenter }
        visible: root.searchState !== "initial"
        maxSearchCount: SmartSearchCommon.maxSearchCount
        results: root.results
    }
}
