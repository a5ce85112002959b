import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Log" application.
QtObject {
    readonly property int category: LauncherType.category.operation
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Operation")
    readonly property int type: LauncherType.operation.log
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Log")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Log search. It is to search operation, event and system log.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_log.svg"
    readonly property bool hasPermmsion: UserPermission.hasLogOperation
    readonly property var tab: ({
        type: MainTabType.logSearch,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/LogSearchView/LogSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_log.svg",
        tipName: "Log search"
    })
}
