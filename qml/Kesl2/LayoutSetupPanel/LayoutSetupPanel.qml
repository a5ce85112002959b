import QtQuick 2.15
import KExtension.Preferences 1.0
import "../Common"
import "../VideoPanel"
import "../KorvQuick/KvScrollArea"
import "LayoutSetup.js" as LayoutSetup

// The layout chooser: the user's own layouts (last modified, custom ones with the add button and
// the delete target) above every layout family. A click on a picture chooses that layout
// (`layoutChanged()`, the choice in the three read-only properties); the tab shows its current
// layout as chosen with setCurrentLayoutContext. Layouts are kept by the layout plug-in: the
// chooser shows its models and hands it the user's additions, renames and deletions. Usage:
//
//   LayoutSetupPanel {
//       Component.onCompleted: setCurrentLayoutContext(tab.layoutId, tab.cellNum, tab.cellRect)
//       onLayoutChanged: tab.switchLayout(selectedLayoutCellNum, selectedLayoutCellRect)
//   }
FocusScope {
    id: root
    objectName: "layoutSetupPanel"

    readonly property string selectedLayoutId: core.layoutId
    readonly property int selectedLayoutCellNum: core.cellNum
    readonly property var selectedLayoutCellRect: core.cellRect
    // The families (rows with their layouts as child models) and the custom layouts; without the
    // layout plug-in, the names of the shared families and no custom layouts.
    property var mdLayout: core.plugin ? core.plugin.getLayoutModel()
                                       : LayoutSetup.pseudoFamilies(LayoutPseudoModel.families)
    property var mdSelfDefLayout: core.plugin ? core.plugin.getCustomLayoutModel() : []
    readonly property alias selfDefineBlock: selfDefine
    readonly property alias families: families
    readonly property alias scrollArea: scroll
    readonly property alias layoutMenu: menu
    readonly property alias topDropZone: topStrip

    signal layoutChanged()

    // Shows a layout as chosen, without `layoutChanged()`.
    function setCurrentLayoutContext(layoutId, layoutCellNum, layoutCellRect) {
        core.set(layoutId, layoutCellNum, layoutCellRect)
    }

    width: 770
    height: LayoutSetup.panelHeight(core.contentHeight)

    QtObject {
        id: core
        readonly property var plugin: typeof uifEnv !== "undefined" && typeof LayoutManagerPlugin !== "undefined"
                                      ? LayoutManagerPlugin : null
        readonly property var serverInfo: typeof uifEnv !== "undefined" && typeof ServerInfoPlugin !== "undefined"
                                          ? ServerInfoPlugin : null
        readonly property bool redundant: !!serverInfo && serverInfo.serverVersion === ServerVersion.redundant
        readonly property var common: Preferences.settings && Preferences.settings.style
                                      ? Preferences.settings.style.common : null
        readonly property color background: common && common.settings && common.settings.dialogColor
                                            ? common.settings.dialogColor : "#2a2d31"
        readonly property real barRadius: common && common.scrollBar && common.scrollBar.useRadius
                                          && common.scrollBar.radius !== undefined ? common.scrollBar.radius
                                                                                   : scroll.barWidth / 2
        readonly property real contentHeight: (selfDefine.visible ? selfDefine.y + selfDefine.height : 0)
                                              + 30 + families.height

        property string layoutId: _GProperty_.layoutSetup.defaultLayoutName
        property int cellNum: _GProperty_.layoutSetup.defaultLayoutCellNum
        property var cellRect: _GProperty_.layoutSetup.defaultLayoutCellRect
        // The custom layout the menu was opened for.
        property string menuLayoutId: ""

        // The panel itself takes the focus, away from a name being edited.
        function takeFocus() { focusHolder.forceActiveFocus() }
        function set(id, num, rect) {
            layoutId = id === undefined || id === null ? "" : String(id)
            cellNum = Number(num) || 0
            cellRect = Array.isArray(rect) ? rect : []
        }
        function choose(id, num, rect) {
            set(id, num, rect)
            root.layoutChanged()
        }
        function addLayout() {
            if (plugin)
                plugin.addCustomLayout("layout", root.selectedLayoutCellNum, 1, 1, root.selectedLayoutCellRect, [])
        }
        function remove(layoutId) {
            if (plugin && layoutId)
                plugin.removeCustomLayout(layoutId)
        }
        function openMenu(item, layoutId, x, y) {
            if (redundant)
                return
            menuLayoutId = layoutId
            var p = item.mapToItem(root, x, y)
            menu.x = Math.min(p.x, root.width - 120)
            menu.y = p.y
            menu.open()
        }
    }

    Connections {
        target: core.plugin
        ignoreUnknownSignals: true
        function onCustomLayoutAdded(success, layoutID) {
            if (success === true && layoutID !== undefined && layoutID !== null && String(layoutID) !== "")
                core.layoutId = String(layoutID)
        }
    }

    // New custom layouts go last.
    onMdSelfDefLayoutChanged: {
        if (mdSelfDefLayout && typeof mdSelfDefLayout.SortByRoleAndKeep === "function")
            mdSelfDefLayout.SortByRoleAndKeep("createTimeRole", true)
    }

    Item { id: focusHolder }

    Rectangle {
        objectName: "layoutSetupBackground"
        anchors.fill: parent
        color: core.background
        MouseArea {
            anchors.fill: parent
            onClicked: core.takeFocus()
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "#486eafdb"
        }
    }

    KvScrollArea {
        id: scroll
        y: 30
        width: root.width
        height: root.height - 30 - 96
        barWidth: 11
        showVerticalCtrlBtn: false
        horizontalBarPolicy: ScrollBarType.disabled
        onClicked: core.takeFocus()

        LayoutSelfDefineBlock {
            id: selfDefine
            x: 80
            y: 35
            width: root.width - 80 - 45
            visible: customCount > 0 || !core.redundant
            mdSelfDefLayoutType: root.mdSelfDefLayout
            selectedLayoutId: root.selectedLayoutId
            redundantServer: core.redundant
            dragLayer: root
            onLayoutSnapshotClicked: core.choose(layoutId, cellNum, cellRect)
            onAddLayout: core.addLayout()
            onLayoutNameChanged: if (core.plugin) core.plugin.updateCustomLayout(idRole, name)
            onLayoutRemoved: core.remove(dropSource ? dropSource.layoutId : "")
            onShowMenu: core.openMenu(item, layoutId, mouseX, mouseY)
        }

        Grid {
            id: families
            objectName: "layoutFamilies"
            x: 45
            y: (selfDefine.visible ? selfDefine.y + selfDefine.height : 0) + 30
            width: root.width - 2 * 45
            columns: 2
            Repeater {
                id: familyRepeater
                model: root.mdLayout
                delegate: LayoutTypeDelegate {
                    readonly property var row: LayoutSetup.record(model)
                    width: families.width / 2
                    familyId: row.idRole !== undefined ? String(row.idRole) : ""
                    familyName: row.nameRole !== undefined ? String(row.nameRole) : ""
                    layoutType: row.childModelRole || null
                    selectedLayoutId: root.selectedLayoutId
                    onLayoutSnapshotClicked: core.choose(layoutId, cellNum, cellRect)
                }
            }
        }
    }

    Connections {
        target: scroll.scrollBoundary
        // Scrolling takes the menu away.
        function onContentYChanged() { menu.close() }
    }

    // A custom layout dragged over the top strip scrolls the content up.
    DropArea {
        id: topStrip
        objectName: "layoutTopDropZone"
        width: root.width
        height: 30
        keys: [_GProperty_.layoutSetup.dragDropMatchKey]
        onEntered: scrollUp.start()
        onExited: scrollUp.stop()
        onDropped: scrollUp.stop()
        Timer {
            id: scrollUp
            objectName: "layoutScrollUpTimer"
            interval: 50
            repeat: true
            onTriggered: scroll.addContentYPosition(-10)
        }
    }

    LayoutRightClickMenu {
        id: menu
        onClickRemove: core.remove(core.menuLayoutId)
    }

    Component.onCompleted: {
        scroll.verticalBar.barInfo.color = "#32ffffff"
        scroll.verticalBar.barInfo.radius = core.barRadius
        scroll.verticalBar.bgBarInfo.color = "transparent"
        if (core.plugin) {
            core.plugin.getLayout()
            core.plugin.getCustomLayout()
        }
    }
}
