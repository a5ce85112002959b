import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Playback feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var tab: ({
        type: MainTabType.playback,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_playback.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Playback")
    })
}
