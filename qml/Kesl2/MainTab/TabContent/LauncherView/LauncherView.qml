import QtQuick 2.15
import QtQuick.Controls 2.15
import ".."
import "../.."
import "."

// The main-menu tab: the applications the user may open, by category. Choosing one asks the
// toolbar to turn this tab into that application's tab.
MainTabContent {
    id: root

    objectName: "launcherView"
    tabType: MainTabType.launcher

    signal openApps(var uid, var appType, var tabType, var configCategoryType, var configFolderName,
                    var appSourceUrl, var iconSourceUrl, var tipName, var unique, var screenIndex)

    readonly property var categories: LauncherAppMiner.categories
    readonly property alias blocks: blocks
    // Room for the widest row of buttons: as many 180-wide buttons as fit beside the names.
    readonly property int columns: Math.max(1, Math.min(d.widestRow, Math.floor((width - 80 - 180) / 180)))
    readonly property real rowsX: Math.max(40, Math.round((width - 180 - columns * 180) / 2))

    QtObject {
        id: d
        readonly property int widestRow: {
            var n = 1
            for (var i = 0; i < root.categories.length; ++i)
                n = Math.max(n, root.categories[i].itemsRole.length)
            return n
        }
    }

    Rectangle { anchors.fill: parent; color: "#232629" }

    Flickable {
        anchors.fill: parent
        contentHeight: blocks.height + 40
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: blocks
            y: 20
            width: root.width
            Repeater {
                model: root.categories
                delegate: Column {
                    width: root.width
                    ApplicationFlowView {
                        width: root.width
                        category: modelData
                        namesX: root.rowsX
                        flowWidth: root.columns * 180
                        onAppClicked: root.openApps(root.uid, app.appTypeRole, app.tabTypeRole,
                                                    app.configCategoryTypeRole, app.configFolderNameRole,
                                                    app.tabSourceRole, app.tabIconSourceRole, app.tabTipRole,
                                                    app.tabUniqueRole, root.screenIndex)
                    }
                    Rectangle {
                        objectName: "launcherDivider"
                        visible: index < root.categories.length - 1
                        x: root.rowsX
                        width: 180 + root.columns * 180
                        height: visible ? 1 : 0
                        color: "#3a3e42"
                    }
                }
            }
        }
    }
}
