import QtQuick 2.15
import "../KvStateStyleRect"

// A row of KvSelectionList: its name on a dark fill, blue while selected. `hostID` must be the list.
KvStateStyleRect {
    id: row

    property var hostID: null
    readonly property string rowID: model.idRole === undefined || model.idRole === null ? "" : String(model.idRole)
    readonly property bool selected: hostID ? hostID.jsSelectedIDList.indexOf(rowID) >= 0 : false
    property string name: model.nameRole === undefined || model.nameRole === null ? "" : String(model.nameRole)
    property alias txtInfo: label
    property alias mosCtrlItem: area

    signal clicked(var mouse)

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
        objectName: "rowText"
        x: 10
        width: row.width - 20
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: row.hostID ? row.hostID.listFontFamily : ""
        font.pixelSize: 14
    }

    MouseArea {
        id: area
        objectName: "rowMouse"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: {
            if (row.hostID)
                row.hostID.rowClicked(row, index, mouse)
        }
        onEntered: if (row.hostID) row.hostID.itemEntered(index, row.rowID, row.name)
        onExited: if (row.hostID) row.hostID.itemExited()
    }

    Component.onCompleted: {
        if (!hostID)
            console.log("[Caution] Remember to assign KvSelectionList id to hostID of delegate")
    }
}
