import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Alarm search" application.
QtObject {
    readonly property int category: LauncherType.category.search
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Search")
    readonly property int type: LauncherType.search.event
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Alarm search")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Real-time display and search device upload event information.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_alarm_search.svg"
    readonly property bool hasPermmsion: UserPermission.hasAlarmOperation
    readonly property var tab: ({
        type: MainTabType.alarmSearch,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/AlarmSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_alarm_search.svg",
        tipName: "Alarm list"
    })
}
