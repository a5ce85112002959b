import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../KorvQuick/KvTagInputBox"
import "../../fonts"

// The product's tag input box: the product's corner radius and tag font.
KvTagInputBox {
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.radius !== undefined) ? Preferences.settings.style.common.radius : 3
    tagFontFamily: RobotoRegular.name
}
