import QtQuick 2.15
import "."

// A panel whose background reports pointer events: clicks, entering, leaving and the wheel on the
// panel itself (children on top take their own).
Rectangle {
    id: root

    property bool dirty: false
    property alias dropShadow: shadow
    property alias contentRect: content

    signal bgClicked(var mouse)
    signal bgEntered()
    signal bgExited()
    signal bgWheel(var wheel)

    // hidden unless the owner asks for it
    PanelDropShadow {
        id: shadow
        objectName: "panelDropShadow"
        visible: false
        width: root.width
        height: root.height
        radius: root.radius
    }

    MouseArea {
        objectName: "panelBackground"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.bgClicked(mouse)
        onEntered: root.bgEntered()
        onExited: root.bgExited()
        onWheel: root.bgWheel(wheel)
    }

    Item {
        id: content
        objectName: "panelContent"
        anchors.fill: parent
    }
}
