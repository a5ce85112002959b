import QtQuick 2.15

// One button in a group's list: icon and name; hovering shows the name 20 pixels under the pointer.
Item {
    id: root

    property var button: ({})
    property Item tipParent: root
    readonly property alias hovered: area.containsMouse
    readonly property alias tip: tip

    signal chosen()

    objectName: "groupItem_" + (button.objectName || "")

    Rectangle {
        anchors.fill: parent
        color: area.pressed ? "#1c6fa8" : "#3a78b0"
        visible: area.containsMouse
    }
    Image {
        id: icon
        objectName: "groupItemIcon"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: root.button.iconSource || ""
    }
    Text {
        x: icon.x + icon.width + 12
        width: parent.width - x - 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.button.text || ""
        color: "#e6e6e6"
        font.pixelSize: 14
        elide: Text.ElideRight
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.chosen()
    }
    Rectangle {
        id: tip
        objectName: "groupItemTip"
        visible: area.containsMouse
        x: area.mouseX
        y: area.mouseY + 20
        z: 10
        width: tipText.implicitWidth + 12
        height: tipText.implicitHeight + 6
        color: "#ffffe1"
        border.color: "#767676"
        Text { id: tipText; anchors.centerIn: parent; text: root.button.text || ""; font.pixelSize: 12 }
    }
}
