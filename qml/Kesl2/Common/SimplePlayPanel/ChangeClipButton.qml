import QtQuick 2.15
import "../Button"

// A round 70 x 70 button that steps to the previous or next clip. It answers the left button only
// (the right one belongs to the cell's menu) and fades out, without taking clicks, when there is
// no clip to go to.
IconTextButton {
    id: root

    // whether there is a clip this button goes to
    property bool available: true

    signal activated()

    width: 70
    height: 70
    radius: 35
    extraWidth: 0
    extraHeight: 0
    borderWidth: 0
    iconSourceSize: Qt.size(70, 70)
    activeFocusOnPress: false
    opacity: available ? 1 : 0
    // a hidden button lets clicks through to the cell under it
    visible: available
    enabled: available
    hoveredColor: buttonColor
    pressedColor: buttonColor

    onClicked: if (buttonTypeEnum === Qt.LeftButton) root.activated()
}
