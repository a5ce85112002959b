import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The AlarmTab feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.alarmTab,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.alarmTab === true,
        group: GroupType.alarm,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.alarm) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_alarm_tab.svg",
        text: qsTr("Alarm tab"),
        objectName: "Alarm tab",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.alarm,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/AlarmView/AlarmView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_alarm.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Alarm")
    })
}
