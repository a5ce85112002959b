import QtQuick 2.15

// The cross at a schedule panel's top right corner.
Image {
    id: root

    signal clicked()

    objectName: "schedulePanelClose"
    width: 24
    height: 24
    sourceSize: Qt.size(24, 24)
    source: area.containsMouse ? "../../img/common/close_hover.svg" : "../../img/common/close.svg"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
