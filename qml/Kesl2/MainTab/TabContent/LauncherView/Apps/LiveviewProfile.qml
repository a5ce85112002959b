import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Liveview" application.
QtObject {
    readonly property int category: LauncherType.category.operation
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Operation")
    readonly property int type: LauncherType.operation.live
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Liveview")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "The channel group live operation.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_live.svg"
    readonly property bool hasPermmsion: UserPermission.hasLive
    readonly property var tab: ({
        type: MainTabType.live,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_live.svg",
        tipName: "Live"
    })
}
