import QtQuick 2.15

// A cell of the layout tests: shows its position's index and counts how often cells are made.
Rectangle {
    id: cell
    property var counter: null
    property int index: parent && parent.cellIdx !== undefined ? parent.cellIdx : -1
    property string nodeID: ""
    property string mapID: ""
    readonly property bool isEmap: mapID !== ""
    readonly property bool isEmpty: nodeID === "" && mapID === ""
    property var highlighted: []
    function highlightNodeIDOnEMap(id) { highlighted.push(id) }

    color: "#2c3e50"
    border.width: 1
    border.color: "#7f8c8d"
    Text {
        anchors.centerIn: parent
        text: cell.index
        color: "#ffffff"
        font.pixelSize: 24
    }
    Component.onCompleted: if (counter) counter.made += 1
}
