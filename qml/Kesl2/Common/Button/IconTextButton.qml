import QtQuick 2.15
import "../../KorvQuick/KvButton/KvIconTextButton"
import "../../fonts"

// The product's icon-and-text button: its fonts.
KvIconTextButton {
    textFont.family: RobotoRegular.name
    textFont.pixelSize: 14
    tooltip.font.family: RobotoRegular.name
    tooltip.font.pixelSize: 13
}
