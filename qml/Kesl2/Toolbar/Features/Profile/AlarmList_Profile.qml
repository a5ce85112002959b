import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The AlarmList feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.alarmSearch,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.alarmList === true,
        group: GroupType.alarm,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.alarmSearch) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_alarm_list.svg",
        text: qsTr("Alarm list"),
        objectName: "Alarm list",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.alarmSearch,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/AlarmSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_alarm_search.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Alarm list")
    })
}
