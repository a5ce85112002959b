import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Alarm" application.
QtObject {
    readonly property int category: LauncherType.category.operation
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Operation")
    readonly property int type: LauncherType.operation.event
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Alarm")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Real-time display and search device upload event information.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_alarm.svg"
    readonly property bool hasPermmsion: UserPermission.hasAlarmOperation
    readonly property var tab: ({
        type: MainTabType.alarmSearch,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/AlarmSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_alarm.svg",
        tipName: "Alarm list"
    })
}
