import QtQuick 2.15
import "../../KorvQuick/KvButton/KvCountdownButton"
import "../../fonts"

// The product's countdown button: 30 high, the text button's fonts.
KvCountdownButton {
    height: 30
    textFont.family: RobotoRegular.name
    textFont.pixelSize: 14
    tooltip.font.family: RobotoRegular.name
    tooltip.font.pixelSize: 13
}
