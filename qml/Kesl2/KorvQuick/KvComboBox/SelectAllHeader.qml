import QtQuick 2.15
import "../KvStateStyleRect"

// The header row of the multi-selection box: selected exactly while every row is. `hostID` is the
// list it heads; `box` the combo box that owns it.
KvStateStyleRect {
    id: header

    property var hostID: null
    property var box: null
    property string name: box ? box.selectAllStr : "All"
    readonly property bool selected: box ? box.allSelected : false
    property alias txtInfo: label

    width: hostID ? hostID.rowWidth : 160
    height: hostID ? hostID.itemHeight : 30
    color: selected ? "#3498db" : "#313131"
    border.color: "#4f4f4f"
    hoverOpacity: 0.1
    pressOpacity: 0.2
    isHovered: area.containsMouse
    isPressed: area.pressed

    Text {
        id: label
        objectName: "headerText"
        x: 10
        width: header.width - 20
        anchors.verticalCenter: parent.verticalCenter
        text: header.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: header.hostID ? header.hostID.listFontFamily : ""
        font.pixelSize: 14
    }
    MouseArea {
        id: area
        objectName: "headerMouse"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (header.box) header.box.clickRow(0)
    }
    Component.onCompleted: {
        if (!hostID)
            console.log("[Caution] Remember to assign KvSelectionList id to hostID of delegate")
    }
}
