import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

TreeStyle {
    readonly property var _common: Preferences.settings.style && Preferences.settings.style.common
                                   ? Preferences.settings.style.common : ({})

    scrollbarBgColor: "#d9d9d9"
    scrollbarRadius: _common.scrollBar && _common.scrollBar.radius !== undefined ? _common.scrollBar.radius : 3
}
