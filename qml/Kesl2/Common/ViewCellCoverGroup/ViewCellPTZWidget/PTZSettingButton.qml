import QtQuick 2.15
import "../../Button"

// A small button of the PTZ settings pop-up: a word ("Auto", "Pan") or an arrow.
RoundCornerButton {
    width: 70
    height: 24
    buttonColor: "#2b2e31"
    textColor: "#cfcfcf"
    textFont.pixelSize: 11
    iconWidth: 12
    iconHeight: 12
}
