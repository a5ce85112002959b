pragma Singleton
import QtQuick 2.15
import KExtension.Preferences 1.0

// The looks the map items share: the preferences' global colour (outlines of fields of view, the
// highlight of a high input or output, handles) and the field-of-view fill.
QtObject {
    readonly property color globalColor: (Preferences.settings.style && Preferences.settings.style.common
                                          && Preferences.settings.style.common.globalColor) || "#1c8cd4"
    readonly property color fovFill: "#403498DB"
    readonly property color captionColor: "#ffffff"
    readonly property color captionBackground: "#b0202326"
}
