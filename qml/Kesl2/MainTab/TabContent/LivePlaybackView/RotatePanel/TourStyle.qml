import QtQuick 2.15
import KExtension.Preferences 1.0

// The theme colours the tour panels draw with.
QtObject {
    readonly property var style: Preferences.settings.style
    readonly property color globalColor: (style && style.common && style.common.globalColor) || "#1c8cd4"
    readonly property color dialogColor: (style && style.settings && style.settings.dialogColor) || "#2a2d31"
    readonly property color settingsTextColor: (style && style.settings && style.settings.textColor) || "#e6e6e6"
}
