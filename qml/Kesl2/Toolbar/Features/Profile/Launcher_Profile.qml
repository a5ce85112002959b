import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Launcher feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var tab: ({
        type: MainTabType.launcher,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/LauncherView/LauncherView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_launcher.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Main menu")
    })
}
