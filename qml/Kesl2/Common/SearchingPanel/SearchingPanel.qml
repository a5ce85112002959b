import QtQuick 2.15
import "../Loading"
import "../../fonts"

// The count of a search's results while it runs and after: "%L1 results", or the maximum with "+"
// and a hint to refine the criteria once the search stopped at its limit.
Item {
    id: root

    property int maxSearchCount: 1000
    property int results: 0
    readonly property bool searching: state === "searching"
    readonly property bool reachedMax: results >= maxSearchCount
    // one result is "1 result", not "1 results"
    readonly property string resultText: reachedMax ? qsTr("%L1+ results").arg(maxSearchCount)
                                                    : results === 1 ? qsTr("%L1 result").arg(results)
                                                                    : qsTr("%L1 results").arg(results)

    function startSearching() { state = "searching" }
    function finishSearching() { state = "finished" }
    function reset() {
        results = 0
        state = ""
    }

    width: column.width
    height: column.height

    Row {
        id: column
        spacing: 8
        Loading {
            objectName: "searchingSpinner"
            radius: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: root.searching
        }
        Column {
            Text {
                objectName: "searchingResults"
                text: root.resultText
                visible: root.state !== ""
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            Text {
                objectName: "searchingRefine"
                text: qsTr("Refine criteria for better results")
                visible: root.state !== "" && root.reachedMax
                color: "#a0a4a8"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
        }
    }
}
