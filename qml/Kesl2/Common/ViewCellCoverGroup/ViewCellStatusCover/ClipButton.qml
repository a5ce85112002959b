import QtQuick 2.15
import "../../Button"

// A round button of a cover that only shows its picture: another picture while hovered.
IconTextButton {
    id: root

    property real side: 40
    property url normalIcon
    property url hoverIcon

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    width: side
    height: side
    radius: side / 2
    borderWidth: 0
    buttonColor: "transparent"
    hoveredColor: "transparent"
    pressedColor: "transparent"
    iconSource: hovered ? hoverIcon : normalIcon
    iconSourceSize: Qt.size(side, side)
}
