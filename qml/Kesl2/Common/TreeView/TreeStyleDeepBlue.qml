import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// Trees on the settings dialogs: light closed folders.
TreeStyle {
    readonly property var _common: Preferences.settings.style && Preferences.settings.style.common
                                   ? Preferences.settings.style.common : ({})

    handleColor: "#32ffffff"
    scrollbarBgColor: _common.settings && _common.settings.dialogColor !== undefined
                      ? _common.settings.dialogColor : "#2a2d31"
    incrementControlSource: "../../img/btn_global_downward.svg"
    decrementControlSource: "../../img/btn_global_upward.svg"
    scrollbarRadius: _common.scrollBar && _common.scrollBar.radius !== undefined ? _common.scrollBar.radius : 3
    darkCollapseBranch: false
}
