import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Playback" application.
QtObject {
    readonly property int category: LauncherType.category.operation
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Operation")
    readonly property int type: LauncherType.operation.playback
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Playback")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Search and playback recordings, and export operation.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_playback.svg"
    readonly property bool hasPermmsion: UserPermission.hasPlayback
    readonly property var tab: ({
        type: MainTabType.playback,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_playback.svg",
        tipName: "Playback"
    })
}
