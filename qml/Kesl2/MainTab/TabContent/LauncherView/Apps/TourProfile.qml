import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Tour & task" application.
QtObject {
    readonly property int category: LauncherType.category.settings
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Settings")
    readonly property int type: LauncherType.settings.tourConfig
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Tour & task")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Set up tour task.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_tour.svg"
    readonly property bool hasPermmsion: UserPermission.hasLive && UserPermission.hasCameraTourOperation && UserPermission.hasViewOperation
    readonly property var tab: ({
        type: MainTabType.live,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_tour.svg",
        tipName: "Live"
    })
}
