import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/Kesl2/Common/Table/ResultTableViewer"

// One table of the benchmark, chosen by the context property benchKind: "result" (the result table
// with a logic offering its three functions) or "peer" (a bare Quick Controls 1 TableView with its
// default delegates); "empty" (nothing: the window's own memory). The model comes later, through
// setModel, so that the time to its first frame can be taken.
Item {
    id: root
    width: 1000
    height: 800

    function setModel(model) { loader.item.model = model }
    function focusTable() { loader.item.forceActiveFocus(); return loader.item.activeFocus }
    function contentY() { return loader.item.flickableItem.contentY }
    function rowCount() { return loader.item.rowCount }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: ({ result: resultTable, peer: peerTable, empty: null })[benchKind]
    }

    Component {
        id: resultTable
        ResultTableViewer {
            type: ResultTableType.eventSearch
            logic: QtObject {
                function getDisplayText(role, value) { return String(value) }
                function isImage(value) { return false }
                function showHighlight(row) { return row % 10 === 0 }
            }
            TableViewColumn { role: "stationName"; title: "Station"; width: 180 }
            TableViewColumn { role: "deviceName"; title: "Device"; width: 180 }
            TableViewColumn { role: "eventType"; title: "Event"; width: 120 }
            TableViewColumn { role: "time"; title: "Time"; width: 200 }
            TableViewColumn { role: "description"; title: "Description"; width: 300 }
        }
    }
    Component {
        id: peerTable
        TableView {
            TableViewColumn { role: "stationName"; title: "Station"; width: 180 }
            TableViewColumn { role: "deviceName"; title: "Device"; width: 180 }
            TableViewColumn { role: "eventType"; title: "Event"; width: 120 }
            TableViewColumn { role: "time"; title: "Time"; width: 200 }
            TableViewColumn { role: "description"; title: "Description"; width: 300 }
        }
    }
}
