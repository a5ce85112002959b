import QtQuick 2.15
import "../Button"

// The cross at the top right of the storage panels.
IconTextButton {
    width: 24
    height: 24
    buttonColor: "transparent"
    iconSource: hovered ? "../../img/btn_dialogue_close_hover.svg" : "../../img/btn_dialogue_close.svg"
    iconSourceSize: Qt.size(24, 24)
}
