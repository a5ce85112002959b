import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../../../Common"
import "../../../../../../Common/InputBox"
import "../../../../../../Common/Image"
import "../../../../../../Common/Topology/LogicalTree"
import "../../../../../../Common/Topology/LogicalTree/ModelUtil.js" as ModelUtil
import "../../../../../../fonts"
import "../.."
import "LogicalTree"
import "."

// The "Sources" section of the live side panel: a filter box over the logical tree of stations,
// folders and cameras. Cameras play by double click (into the next free cells) or by a drag onto
// the video panel (into the cells under the pointer); a folder's menu plays all its cameras and
// switches removed cameras, local databases, joystick numbers and the streaming addresses.
FocusScope {
    id: root

    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var mdLogicalTree: topologyMgtPlugin ? topologyMgtPlugin.getLogicalTreeModel() : null
    property var mdlogicalTreeFilter: topologyMgtPlugin && mdLogicalTree
                                     ? topologyMgtPlugin.getLogicalTreeSortFilterModel(mdLogicalTree) : null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool isLiveOnly: false
    property bool isPlaybackOnly: false
    // what the configuration allows: removed cameras, local databases, external devices (joysticks)
    property bool configAllowsCameras: true
    property bool configAllowsLocalDB: true
    property bool configAllowsExternalDevices: true
    readonly property int focusDelay: typeof dbclickInterval === "number" ? dbclickInterval : 400
    readonly property alias tree: tree
    readonly property alias filterBox: filterBox
    readonly property alias localDBControl: localDB
    readonly property bool showRemovedCamera: core.showRemoved
    readonly property bool showLocalDB: core.showLocalDB

    signal showViewCellHint(int camNum)
    signal hideViewCellHint()
    signal focusViewCellBySelectedItem(var nodeID)
    signal playLive(var actionType, var nodeIDs)
    signal cameraNotFound()
    signal dragStarted()
    signal dragFinished()

    // A click on a cell of the video panel: the tree opens to its camera and selects it.
    function expandNSetNodeIDOnTree(nodeID) {
        focusTimer.stop()
        var idx = ModelUtil.indexFromCameraNodeID(tree.model, nodeID)
        if (!idx || !idx.valid)
            return false
        tree.expandAndSelect(idx)
        focusTimer.stop()
        return true
    }
    function resetDefault() {
        filterBox.text = ""
    }
    // The first four cameras of the signed-in station play in free cells.
    function preload() {
        var ids = core.rootCameraIDs().slice(0, 4)
        if (ids.length > 0)
            playLive(PlayLiveActionType.playToFill, ids)
    }
    // Removed cameras and local databases on or off: the tree's source model follows.
    function setSourceOptions(showRemoved, showLocalDB) {
        core.showRemoved = showRemoved === true
        core.showLocalDB = showLocalDB === true
        core.applySource()
    }

    onActiveFocusChanged: if (activeFocus) filterBox.forceActiveFocus()

    FilterInputBox {
        id: filterBox
        objectName: "deviceGroupFilter"
        x: 30
        y: 45
        width: Math.min(300, root.width - 60)
        height: 36
        hintText: qsTr("Search sources")
        onTextChanged: core.filter(text)
    }

    LiveLogicalTree {
        id: tree
        objectName: "liveLogicalTree"
        x: 30
        y: filterBox.y + filterBox.height + 30
        width: Math.max(0, root.width - 30 - 11)
        height: Math.max(0, root.height - y - 20)
        model: root.mdlogicalTreeFilter
        filterText: filterBox.text
        showJoystickNumbers: core.showJoystick
        onItemSelected: {
            focusTimer.stop()
            if (!ModelUtil.isCamera(model, index))
                return
            focusTimer.nodeID = model.data(index, LogicalTreeRoles.cameraNodeIDRole)
            focusTimer.restart()
        }
        onPlayCamera: {
            focusTimer.stop()
            root.playLive(PlayLiveActionType.playToFill, [cameraID])
        }
        onPlayToReplaceCamera: root.playLive(PlayLiveActionType.playToReplace, camIDList)
        onDragStarted: root.dragStarted()
        onDragFinished: root.dragFinished()
        onOpenRightClickMenu: core.openMenu(pos, treeID)
        onShowTip: core.showTip(posInView, core.nameOf(id), false)
        onShowWarningTip: core.showTip(posInView, [qsTr("Some sites have been disconnected.")].concat(
                                           stationNames.map(function (n) { return "- " + n })).join("\n"), true)
        onHideTip: tip.visible = false
    }

    ImageNotFound {
        id: noResult
        objectName: "deviceGroupNoResult"
        parent: tree
        showPos: 0.1
    }

    Rectangle {
        id: tip
        objectName: "deviceTreeTip"
        property alias text: tipText.text
        property bool warning: false
        visible: false
        z: 100
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 12
        radius: 3
        color: warning ? "#3a3f44" : "#2a2d31"
        border.width: 1
        border.color: warning ? "#f5b800" : "#474747"
        Text {
            id: tipText
            objectName: "deviceTreeTipText"
            x: 8
            y: 6
            textFormat: Text.PlainText
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }

    Timer {
        id: focusTimer
        objectName: "deviceGroupFocusTimer"
        property var nodeID: ""
        interval: root.focusDelay
        onTriggered: root.focusViewCellBySelectedItem(nodeID)
    }

    DeviceGroupRightClickMenuLoader {
        id: menuLoader
        // held inside the window the panel shows in
        bounds: root.Window.contentItem ? root.Window.contentItem : root
        onHint: {
            if (show)
                root.showViewCellHint(cameraIDs.length)
            else
                root.hideViewCellHint()
        }
        onChosen: {
            switch (action) {
            case "viewAll":
                if (cameraIDs.length > 0)
                    root.playLive(PlayLiveActionType.playToFill, cameraIDs)
                break
            case "removed": root.setSourceOptions(checked, core.showLocalDB); break
            case "localDB":
                root.setSourceOptions(core.showRemoved, checked)
                if (checked)
                    localDB.initLocalDB()
                break
            case "updateLocalDB": localDB.initLocalDB(); break
            case "joystick": core.showJoystick = checked; break
            case "streamingUrl": exporter.showAllStreamingUrlOnNotepad(core.menuIndex); break
            }
        }
    }

    LocalDBControl {
        id: localDB
        tree: tree
        topologyMgtPlugin: root.topologyMgtPlugin
        enableAutoRefresh: root.visible && core.showLocalDB
        onIsInitLocalDBDone: {
            if (root.topologyMgtPlugin && root.topologyMgtPlugin.hasLocalDBNodes() && !core.showLocalDB)
                root.setSourceOptions(core.showRemoved, true)
        }
    }

    ExportStreamingUrl {
        id: exporter
        logicalTreeModel: tree.model
    }

    QtObject {
        id: core

        property bool showRemoved: false
        property bool showLocalDB: false
        property bool showJoystick: false
        property var originalSource: null
        property var menuIndex: null
        readonly property QtObject modelOwner: QtObject {}

        function filter(text) {
            var m = tree.model
            if (!m || typeof m.filter !== "function")
                return
            tree.collapseRootItem()
            m.filter(text)
            tree.expandRootItem()
            tree.hideTip()
            noResult.show = m.rowCount() === 0
        }
        function nameOf(id) {
            var idx = ModelUtil.indexFromID(tree.model, id)
            return idx && idx.valid ? String(tree.model.data(idx, LogicalTreeRoles.nameRole)) : ""
        }
        function showTip(posInView, text, warning) {
            if (text === "")
                return
            var p = tree.mapToItem(root, posInView.x, posInView.y)
            tip.text = text
            tip.warning = warning
            tip.x = Math.max(0, Math.min(p.x + 12, root.width - tip.width))
            tip.y = Math.max(0, Math.min(p.y + 16, root.height - tip.height))
            tip.visible = true
        }
        function rootCameraIDs() {
            var m = tree.model
            if (!m)
                return []
            for (var r = 0; r < m.rowCount(); ++r) {
                var idx = m.index(r, 0)
                var rec = m.data(idx, LogicalTreeRoles.dataRole)
                if (rec && rec.parentStationIDRole === "" && rec.typeRole === LogicalTreeTypes.folder)
                    return ModelUtil.getChildrenCameraID(m, idx)
            }
            return m.rowCount() > 0 ? ModelUtil.getChildrenCameraID(m, m.index(0, 0)) : []
        }
        function openMenu(pos, treeID) {
            var idx = ModelUtil.indexFromID(tree.model, treeID)
            if (!idx || !idx.valid)
                return
            menuIndex = idx
            var bounds = menuLoader.bounds
            var p = bounds.mapFromItem(null, pos.x, pos.y)
            menuLoader.open(p, ModelUtil.getChildrenCameraID(tree.model, idx), {
                showPlaybackItems: !root.isLiveOnly,
                viewAllCamEnabled: true,
                showRemovedOptionVisible: !root.isLiveOnly && root.configAllowsCameras,
                localDBVisible: !root.isLiveOnly && root.configAllowsLocalDB,
                showLocalDB: showLocalDB,
                showRemovedCamera: showRemoved,
                joystickOptionVisible: root.configAllowsExternalDevices,
                showJoystickNumbers: showJoystick
            })
        }
        function applySource() {
            var filterModel = root.mdlogicalTreeFilter
            var plugin = root.topologyMgtPlugin
            if (!filterModel || !plugin)
                return
            if (originalSource === null)
                originalSource = filterModel.sourceModel
            var source
            if (showLocalDB) {
                plugin.showRemovedCameraOnLocalDBModel(showRemoved)
                source = plugin.getLogicalTreeModelWithLocalDB(modelOwner)
            } else if (showRemoved) {
                source = plugin.getLogicalTreeModelWithRemovedCamera(modelOwner)
            } else {
                source = originalSource
            }
            if (!source)
                return
            tree.collapseRootItem()
            filterModel.sourceModel = source
            tree.expandRootItem()
        }
    }
}
