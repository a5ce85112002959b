import QtQuick 2.15

// The pencil on an editable schedule button.
Item {
    id: root

    readonly property alias hovered: area.containsMouse

    signal clicked()

    objectName: "scheduleTemplateEditButton"
    width: 24
    height: 24

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: area.pressed ? "#2b2f33" : area.containsMouse ? "#4a5157" : "transparent"
    }
    Image {
        anchors.centerIn: parent
        width: 16
        height: 16
        sourceSize: Qt.size(16, 16)
        source: "../../../img/autosetup/btn_schedule_edit.svg"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
