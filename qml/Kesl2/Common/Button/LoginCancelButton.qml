import QtQuick 2.15
import "../../KorvQuick/KvButton/KvIconTextButton"
import "../../fonts"

// The sign-in page's cancel button: an outline in white.
KvIconTextButton {
    height: 40
    opacity: 0.7
    buttonColor: "transparent"
    borderWidth: 1
    borderColor: "#b3ffffff"
    textColor: "#ffffff"
    textFont.family: RobotoLight.name
    textFont.pixelSize: 14
    tooltip.font.family: RobotoLight.name
    tooltip.font.pixelSize: 13
}
