import QtQuick 2.15
import "../../../Common/Button"

// A 30 x 30 zoom button: a picture, and a tooltip after the pointer has rested on it for a second,
// made in the host window so that it can stand outside the row.
IconTextButton {
    id: root

    property url picture
    property string tipText: ""
    property var hostWindow: null

    width: 30
    height: 30
    extraWidth: 0
    extraHeight: 0
    buttonColor: "transparent"
    disabledColor: "transparent"
    activeFocusOnPress: false
    iconSource: picture
    iconSourceSize: Qt.size(24, 24)
    opacity: enabled ? 1 : disabledOpacity
    tooltip.text: tipText
    tooltip.host: hostWindow && hostWindow.contentItem ? hostWindow.contentItem : null
}
