import QtQuick 2.15

// A button of the bookmark drop-down: a picture with its name as a tip.
Item {
    id: root

    property alias iconSource: icon.source
    property string text: ""

    signal clicked()

    width: 24
    height: 24

    Image {
        id: icon
        anchors.centerIn: parent
        sourceSize: Qt.size(16, 16)
        opacity: area.containsMouse ? 1 : 0.8
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    ToolTipText {
        visible: area.containsMouse
        text: root.text
    }
}
