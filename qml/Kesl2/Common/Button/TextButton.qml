import QtQuick 2.15
import "../../KorvQuick/KvButton/KvTextButton"
import "../../fonts"

// The product's text button: 30 high, its fonts.
KvTextButton {
    height: 30
    textFont.family: RobotoRegular.name
    textFont.pixelSize: 14
    tooltip.font.family: RobotoRegular.name
    tooltip.font.pixelSize: 13
}
