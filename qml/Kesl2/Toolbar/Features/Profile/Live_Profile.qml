import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Live feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var tab: ({
        type: MainTabType.live,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_live.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Live")
    })
}
