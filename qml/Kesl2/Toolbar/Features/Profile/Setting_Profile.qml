import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Setting feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.setting,
        appType: ApplicationType.kesl2 | ApplicationType.matrix,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.setting === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.setting) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_settings.svg",
        text: qsTr("Settings"),
        objectName: "Settings",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.setting,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_settings.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Settings")
    })
}
