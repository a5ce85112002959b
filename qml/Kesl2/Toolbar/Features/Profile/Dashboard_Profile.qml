import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Dashboard feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.dashboard,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.dashboard === true,
        group: GroupType.applications,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.dashboard) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_dashboard.svg",
        text: qsTr("Dashboard"),
        objectName: "Dashboard",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.dashboard,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/DashboardView/DashboardView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_dashboard.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Dashboard")
    })
}
