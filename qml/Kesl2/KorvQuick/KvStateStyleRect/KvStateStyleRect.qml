import QtQuick 2.15
import "."

// A rectangle with the looks of a clickable row: a light cover while hovered, a dark one while
// pressed (press wins) and a keyboard-focus frame. The owner sets the flags, usually from its
// mouse area and its active focus.
Rectangle {
    id: root

    property bool isHovered: false
    property bool isPressed: false
    property color hoverColor: "#ffffff"
    property real hoverOpacity: 0.05
    property color pressColor: "#000000"
    property real pressOpacity: 0.1
    property bool showFocusHighlight: false
    property bool enableFocusHighlight: true
    property int focusInnerPixel: 0
    property alias cover: styleCover
    property alias focusHighlight: focusFrame

    border.width: 1
    border.color: "#4f4f4f"

    Rectangle {
        id: styleCover
        objectName: "styleCover"
        anchors.fill: parent
        anchors.margins: root.border.width
        radius: root.radius
        visible: root.isHovered || root.isPressed
        color: root.isPressed ? root.pressColor : root.hoverColor
        opacity: root.isPressed ? root.pressOpacity : root.hoverOpacity
    }

    Rectangle {
        id: focusFrame
        objectName: "focusHighlight"
        anchors.fill: parent
        anchors.margins: root.focusInnerPixel
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: KvStateStyleRectAppearance.focusHighlightColor
        visible: root.showFocusHighlight && root.enableFocusHighlight
    }
}
