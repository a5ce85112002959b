import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// Trees on the dark panels.
TreeStyle {
    readonly property var _common: Preferences.settings.style && Preferences.settings.style.common
                                   ? Preferences.settings.style.common : ({})

    handleColor: "#474747"
    scrollbarBgColor: _common.panelBackgroundColor !== undefined ? _common.panelBackgroundColor : "#232629"
    incrementControlSource: "../../img/btn_global_downward.svg"
    decrementControlSource: "../../img/btn_global_upward.svg"
    scrollbarRadius: _common.scrollBar && _common.scrollBar.radius !== undefined ? _common.scrollBar.radius : 3
}
