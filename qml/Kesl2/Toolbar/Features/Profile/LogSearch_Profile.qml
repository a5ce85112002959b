import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The LogSearch feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.logSearch,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.logSearch === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.logSearch) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_log_search.svg",
        text: qsTr("Log search"),
        objectName: "Log search",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.logSearch,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/LogSearchView/LogSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_log_search.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Log search")
    })
}
