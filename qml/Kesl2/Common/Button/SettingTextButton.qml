import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../KorvQuick/KvButton/KvTextButton"
import "../../fonts"

// A checkable text button of the settings pages: outlined when unchecked, dark when checked.
KvTextButton {
    checkable: true
    height: 24
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.radius) || 2
    textColor: "#cfcfcf"
    disabledTextColor: "#cfcfcf"
    textFont.family: RobotoRegular.name
    textFont.pixelSize: 11
    buttonColor: checked ? "#0d0d0d" : "transparent"
    disabledColor: "transparent"
    borderWidth: checked ? 0 : 1
    borderColor: enabled ? "#33ffffff" : "#4ccfcfcf"
}
