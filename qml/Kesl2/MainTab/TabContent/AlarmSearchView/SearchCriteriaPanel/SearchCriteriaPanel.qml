import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../Common/Button"
import "../../../../fonts"

// The search criteria at the left of the alarm list tab. Until the criteria forms come, it searches
// every station's alarms of every trigger and status over the last day; its search button starts
// the search with these values.
SlidePanel {
    id: root
    objectName: "alarmSearchCriteriaPanel"

    property var viewModel: null
    readonly property var triggerTypeIDFilters: ["0", "1", "2"]
    readonly property var statusTypeIDFilters: ["0", "1", "2", "3"]
    readonly property bool isCriteriaValid: triggerTypeIDFilters.length > 0 && statusTypeIDFilters.length > 0
    property var currentSelectedIDs: [""]

    function getEndTime() { return new Date() }
    function getStartTime() { return new Date(getEndTime().getTime() - 24 * 3600 * 1000) }
    function getRules() { return [] }
    function search() {
        if (!viewModel || !isCriteriaValid || currentSelectedIDs.length === 0)
            return
        viewModel.startSearching(triggerTypeIDFilters.slice(), statusTypeIDFilters.slice(), getStartTime(),
                                 getEndTime(), currentSelectedIDs.slice(), getRules())
    }

    position: SlidePosition.panelLeft

    Text {
        x: 20
        y: 20
        text: qsTr("Select stations")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    IconTextButton {
        objectName: "alarmSearchButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 36
        height: 36
        extraWidth: 0
        extraHeight: 0
        iconSource: "../../../../img/btn_global_smartsearch.svg"
        tooltip.text: qsTr("Search")
        enabled: root.isCriteriaValid && root.currentSelectedIDs.length > 0
        onClicked: root.search()
    }
}
