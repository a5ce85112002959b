import QtQuick 2.15
import KExtension.Preferences 1.0

// The frame of the focused view in a dewarp cover of several views, in the global colour.
Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.width: 1
    border.color: (Preferences.settings.style && Preferences.settings.style.common
                   && Preferences.settings.style.common.globalColor) || "#1c8cd4"
}
