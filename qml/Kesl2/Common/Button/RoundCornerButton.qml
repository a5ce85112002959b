import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../KorvQuick/KvButton/KvRoundCornerButton"
import "../../fonts"

// The product's round-cornered button: the style's corner radius, the icon-and-text fonts.
KvRoundCornerButton {
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.roundCornerButton
             && Preferences.settings.style.common.roundCornerButton.radius) || 10
    textFont.family: RobotoRegular.name
    textFont.pixelSize: 14
    tooltip.font.family: RobotoRegular.name
    tooltip.font.pixelSize: 13
}
