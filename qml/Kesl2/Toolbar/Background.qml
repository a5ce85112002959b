import QtQuick 2.15
import KExtension.Preferences 1.0

// The bar's colour, from the product style when it has one.
Rectangle {
    color: (Preferences.settings.style && Preferences.settings.style.common
            && Preferences.settings.style.common.toolbarColor) || "#232629"
    Rectangle {
        width: parent.width
        height: 1
        anchors.bottom: parent.bottom
        color: "#0f1011"
    }
}
