import QtQuick 2.15
import KExtension.Preferences 1.0
import "../KorvQuick/KvLayout"
import "../KorvQuick/KvViewCell"
import "../Common/ViewCell"
import "../Common/Topology/LogicalTree"
import "../Common/LogManager/MonitorLog"
import "."
import "LayoutPanelLibrary.js" as Library
import "../KorvQuick/KvLayout/KvLayoutGeometry.js" as Geometry
import "../js/LayoutTypeChecker.js" as LayoutTypeChecker
import "../js/Layout.js" as Layout
import "../js/Common.js" as Common
import "../js/QryCtrl.js" as QryCtrl
import "../js/DeviceQueryTypes.js" as Types

// The cells of one view: a layout whose every position is a layout cell. Cameras and maps come in
// by drops, double clicks and saved views and play live, in playback or from a local database; one
// cell in the whole application is selected; contents move by dragging, cells merge (and merges
// undo), layouts switch while the shown cameras stay, arrows move the selection, and every change
// of the shown cameras and maps goes to the operation log.
FocusScope {
    id: root

    property var clientSettingsPlugin: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    // The plug-ins every cell's start and clearing call, read once (a context property is looked up
    // anew on every read of its name; these bindings follow a change of it).
    readonly property var cameraProxyPlugin: typeof CameraProxyPlugin !== "undefined" ? CameraProxyPlugin : null
    readonly property var intervalSearchPlugin: typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin : null
    readonly property var timelineEventSearchPlugin: typeof TimelineEventSearchPlugin !== "undefined"
                                                     ? TimelineEventSearchPlugin : null
    readonly property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
    property int selectedCellIdx: -1
    property int draggingHoverCellIdx: -1
    readonly property int cellNum: core.validScheme ? kvLayout.scheme.cellnumber : 0
    // The selected cell once the layout holds cells.
    readonly property Item selectedCell: {
        core.cellsVersion
        return core.validScheme && kvLayout.getCellItem(0) ? kvLayout.getCellItem(selectedCellIdx) : null
    }
    property bool enableAudio: true
    property bool enabledAddedEffect: true
    property int dragNDropMode: DragNDropStatus.none
    // The left part of the panel that a side panel hides: drops there do not count.
    property int leftRegionCoveredByOtherPanelWidth: 0
    property bool isSync: false
    property bool showSmartSearchWidgetButton: true
    property bool showThumbnailSearchWidgetButton: true
    property bool showBookmarkCollectionButton: true
    property bool cellHasEmapBinding: false
    property bool menuForViewCellOnMap: false
    property url cellBindingEmapSource: ""
    // The style's global colour, as the merge frame takes it.
    readonly property var styleCommon: Preferences.settings && Preferences.settings.style
                                       ? Preferences.settings.style.common : null
    readonly property color globalColor: (styleCommon && styleCommon.globalColor) || "#f1c40f"
    property color viewCellBorderColor: globalColor
    property color viewCellMergedBallColor: globalColor
    readonly property bool standalone: typeof framework !== "undefined" && framework !== null && framework.isStandalone
    readonly property var standalonePlayer: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null
    property int defaultLayoutCellNumber: standalone && standalonePlayer ? standalonePlayer.layoutCellNum : 4
    property var defaultLayoutCellRect: standalone && standalonePlayer ? standalonePlayer.layoutCellRect
                                                                       : Layout.getLayout_2x2().cellRect
    readonly property var viewCellSelectionViewModel: ViewCellSelectionViewModel
    readonly property alias layout: kvLayout.scheme

    // A cell left the panel: deleted, or hidden by a smaller layout (a larger one shows it again,
    // empty, under the same uid). What is kept for the cell goes.
    signal cellDestruction(string uid)
    signal layoutEmpty()
    signal openBookmarkCollection(string nodeID)
    signal openBookmarkSettings()
    signal snapshotSaved(bool success)
    signal openPOSHighlightDlg(variant posHighlightList)
    signal oneCellInfoUpdated(string uid)
    signal syncPlayback(var timestamp)
    signal asyncPlayback()
    signal playBookmark(string bookmarkID, var timestamp)
    signal openSmartSearchPanel(string nodeID)
    signal openThumbnailSearchPanel(string nodeID, var timestamp, size resolution)
    signal setDragNDropCellInfo(string nodeID, var pos)
    signal setDragNDropEMapInfo(string emapName, var pos)
    signal createAndDraggingDNDCellItem(var obj, var pos, int idx)
    signal destroyDragNDropCellItem(var callbackFunction)
    signal bgClicked(var mouse)
    signal cellClicked(string nodeID)
    signal layoutMerged(var newLayout)
    signal layoutSchemeChanged(var newLayout)
    signal saveCurrentView()
    signal replaceCurrentView()
    signal changeToLive(string nodeID)
    signal changeToPlayback(string nodeID)
    signal returnToEmap(string nodeId)
    signal openAudioControlPanel(string nodeId)

    readonly property color backgroundColor: "#141517"

    // ---- Filling cells

    function fillCamerasIntoCells(nodeIDs, timestamp) {
        replaceCamerasInCells(nodeIDs, Library.getNextInsertCellIndex(selectedCellIdx), timestamp)
    }

    // Cells from index on take the node ids in turn (live, or in playback from the timestamp); an
    // undefined entry ends the run. Returns the indexes filled.
    function replaceCamerasInCells(nodeIDs, index, timestamp) {
        return core.fill(nodeIDs, index, function (i, id) {
            if (timestamp === undefined || timestamp === null)
                core.playLiveOrLocalDB(i, id)
            else
                core.playbackCell(i, { nodeID: id }, timestamp)
        })
    }

    // One camera into one cell, live (or from its local database) on a stream numbered from 1.
    function replaceLiveCameraInCell(nodeID, index, streamIdx) {
        if (core.isNode(nodeID))
            core.fill([nodeID], index, function (i, id) { core.playLiveOrLocalDB(i, id, streamIdx) })
    }

    function fillCamerasIntoCellsWithDefaultStream(nodeIDs) {
        replaceCamerasInCellsWithDefaultStream(nodeIDs, Library.getNextInsertCellIndex(selectedCellIdx))
    }

    function replaceCamerasInCellsWithDefaultStream(nodeIDs, index) {
        replaceCamerasInCells(nodeIDs, index).forEach(function (i) { getViewCellByIndex(i).switchToDefaultStream() })
    }

    function fillCamerasIntoCellsForLocalDB(nodeIDs, password) {
        if (!Array.isArray(nodeIDs))
            return
        for (var k = 0; k < nodeIDs.length; ++k) {
            if (!core.isNode(nodeIDs[k]))
                break
            var index = Library.getNextInsertCellIndex(selectedCellIdx)
            var id = nodeIDs[k]
            core.fill([id], index, function (i) { core.playLocalDBFromHead(i, id, password) })
        }
    }

    function playEMap(mapid) {
        replaceEMapsInCells([mapid], Library.getNextInsertCellIndex(selectedCellIdx))
    }

    function replaceEMapsInCells(mapids, index) {
        core.fill(mapids, index, function (i, id) { getViewCellByIndex(i).openEmap(id) })
    }

    function instantPlayback(idx) {
        core.switchCell(idx, function (cell) { cell.changeToPlaybackAt(Date.now() - core.instantBackMs) })
    }

    function switchToLive(idx) {
        core.switchCell(idx, function (cell) { cell.changeToLiveNow() })
    }

    function switchToPlayback(idx, timestamp) {
        core.switchCell(idx, function (cell) { cell.changeToPlaybackAt(timestamp) })
    }

    function switchToPlaybackBackward(idx, timestamp) {
        core.switchCell(idx, function (cell) { cell.changeToPlaybackRewindAt(timestamp) })
    }

    // Starting one cell, for the cell menus and the restoring of views.
    function playLiveCell(idx, nodeID, streamIdx) { core.playLiveCell(idx, nodeID, streamIdx) }
    function playbackCell(idx, nodeInfo, timestamp) { core.playbackCell(idx, nodeInfo, timestamp) }

    // ---- Removing

    function removeAllCellContent() {
        var before = core.shown()
        for (var i = 0; i < cellNum; ++i)
            core.rmCell(i)
        showNormalView()
        layoutEmpty()
        core.logRemoved(before)
    }

    function rmCellContent(idx) {
        if (!getViewCellByIndex(idx))
            return
        var before = core.shown()
        core.rmCell(idx)
        core.select(Library.getNextCellIndexIsNotEmpty(idx))
        if (isLayoutCellAllEmpty())
            layoutEmpty()
        core.logRemoved(before)
    }

    function removeCell(idx) { core.rmCell(idx) }

    function reset() {
        for (var i = 0; i < cellNum; ++i)
            core.rmCell(i)
        core.select(0)
        hideAllHintCells()
        draggingHoverCellIdx = -1
    }

    // ---- Layout

    function switchLayout(newLayout) {
        if (!core.isValidLayout(newLayout)) {
            core.log(core.info, "layout is invalid.")
            return
        }
        var before = core.shown()
        var selected = getViewCellByIndex(selectedCellIdx)
        var contents = Library.getNonEmptyCellIndexList()
        showNormalView()
        // The shown contents move to the first positions, in order.
        contents.forEach(function (from, to) {
            if (from !== to)
                kvLayout.swapCells(from, to)
        })
        // What the positions going away still show is cleared (empty ones are stopped already); their
        // cells are hidden, to come back as an emptied cell does (no drop hint left on).
        for (var i = newLayout.cellnumber; i < cellNum; ++i) {
            var dropped = getViewCellByIndex(i)
            if (!dropped.isEmpty)
                core.rmCell(i)
            dropped.showHint = false
            cellDestruction(dropped.uid)
        }
        var kept = selected ? getAllViewCells().indexOf(selected) : -1
        kvLayout.setScheme(newLayout)
        core.select(kept >= 0 && kept < cellNum ? kept : 0)
        undoQueue.clear()
        undoQueue.enqueueLayout(kvLayout.scheme, -1, [])
        core.logRemoved(before)
    }

    function toggleSingleView() {
        if (kvLayout.isSingleView)
            showNormalView()
        else
            showSingleView()
    }

    function showSingleView() {
        if (cellNum > 1 && getViewCellByIndex(selectedCellIdx))
            kvLayout.showSingleViewOnCell(selectedCellIdx)
    }

    function showNormalView() {
        if (kvLayout.isSingleView)
            kvLayout.switchToNormalView()
    }

    function undoLayoutChange() {
        if (!kvLayout.isSingleView)
            undoQueue.undoLayout()
    }

    function redoLayoutChange() {
        if (!kvLayout.isSingleView)
            undoQueue.redoLayout()
    }

    function clearLayoutUndoRedoQueue() { undoQueue.clear() }

    function saveLayoutTemplate() {
        var s = kvLayout.scheme
        if (!core.validScheme || typeof LayoutManagerPlugin === "undefined" || !LayoutManagerPlugin)
            return
        var grid = core.grid(s)
        LayoutManagerPlugin.addCustomLayout("layout", s.cellnumber, s.row !== undefined ? s.row : grid.rows,
                                            s.col !== undefined ? s.col : grid.cols,
                                            Geometry.cloneScheme(s).cellRect, [])
    }

    // ---- Cells

    function getAllViewCells() {
        var out = []
        for (var i = 0; i < cellNum; ++i)
            out.push(kvLayout.getCellItem(i))
        return out
    }

    function getViewCellByUID(uid) {
        var cells = getAllViewCells()
        for (var i = 0; i < cells.length; ++i) {
            if (cells[i] && cells[i].uid === uid)
                return cells[i]
        }
        return null
    }

    function getViewCellByIndex(index) { return kvLayout.getCellItem(index) }

    function isLayoutCellAllEmpty() { return Library.getNonEmptyCellIndexList().length === 0 }

    function setSelectedIdxByNodeID(nodeID) {
        var i = Library.getCellIndexByNodeID(nodeID)
        if (i >= 0)
            core.select(i)
    }

    function getCellsInfo() { return cellInfo.get() }
    function setCellsInfo(cellsInfo) {
        var before = core.shown()
        var restored = core.startingCells(function () { return cellInfo.set(cellsInfo) })
        core.logAdded(restored.cameras, restored.maps, before)
    }

    function closeMenu() { menuLogic.closeMenu() }

    // ---- Actions on a cell

    function toggleDZoom(cellIdx) {
        var cell = getViewCellByIndex(cellIdx)
        if (!cell)
            return
        if (cell.isEmpty) {
            core.log(core.info, "Can't toggle digital zoom on empty cell !!!")
            return
        }
        cell.makeWidgetsNow()
        if (!cell.digitalZoomAvailable)
            return
        if (cell.digitalZoomLaunched)
            cell.closeDigitalZoom()
        else
            // At the zoom's own centre: a point would be one of its overview.
            cell.openDigitalZoom(undefined, core.defaultZoomPercentage)
    }

    function bookmarking(cellIdx) {
        var cell = getViewCellByIndex(cellIdx)
        if (!cell)
            return
        cell.makeWidgetsNow()
        if (cell.isEmpty)
            core.log(core.info, "Can't add bookmark to an empty cell " + cellIdx)
        else if (cell.isLive)
            core.log(core.info, "Can't add bookmark to cell in live stream")
        else if (!QryCtrl.isKesl2Device(cell.nodeID))
            core.log(core.info, "Can't add bookmark to cell from NVR")
        else
            cell.addBookmark(cell.bookmarkAvailable ? cell.playingTime : cell.startTimestamp)
    }

    function saveSnapshot(cellIdx) {
        var cell = getViewCellByIndex(cellIdx)
        if (!cell)
            return
        cell.makeWidgetsNow()
        if (cell.isEmpty) {
            core.log(core.info, "Can't snapshot on empty cell !!!")
        } else if (!cell.snapshotAvailable || typeof cell.saveSnapshot !== "function") {
            core.log(core.info, "Can't snapshot on cell")
            snapshotSaved(false)
        } else {
            cell.saveSnapshot()
        }
    }

    function saveView() {
        root.forceActiveFocus()
        saveCurrentView()
    }

    function replaceView() {
        root.forceActiveFocus()
        replaceCurrentView()
    }

    // ---- Drag and drop

    // The cell under a point of another item: the single-view cell in single view, else the first
    // cell that holds the point strictly inside, right of the strip a side panel hides.
    function getHoverIdx(srcCoordSys, srcPos) {
        if (!srcPos)
            return -1
        var p = srcCoordSys ? root.mapFromItem(srcCoordSys, srcPos.x, srcPos.y) : srcPos
        if (kvLayout.isSingleView)
            return kvLayout.singleViewIdx
        if (!(p.x > leftRegionCoveredByOtherPanelWidth))
            return -1
        return core.cellAt(p.x, p.y)
    }

    function setDraggingHoverIdx(srcCoordSys, srcPos, dragNum) {
        draggingHoverCellIdx = getHoverIdx(srcCoordSys, srcPos)
        if (dragNum !== undefined)
            showHintOnCells(draggingHoverCellIdx, dragNum)
        return draggingHoverCellIdx >= 0
    }

    function showHintOnCells(hoverIdx, dragNum) {
        var n = typeof dragNum === "number" && dragNum > 0 ? dragNum : 1
        getAllViewCells().forEach(function (cell, i) {
            if (cell)
                cell.showHint = hoverIdx >= 0 && i >= hoverIdx && i < hoverIdx + n
        })
    }

    function showHintCells(camNum) {
        showHintOnCells(Library.getNextInsertCellIndex(selectedCellIdx), camNum)
    }

    function hideAllHintCells() { showHintOnCells(-1, 0) }

    // Arrow keys: the cell beside the selected one (Algorithms of the panel's traversal).
    function traversalCellByKeyCtrl(type) {
        var cell = getViewCellByIndex(selectedCellIdx)
        if (kvLayout.isSingleView || !cell)
            return
        var shell = cell.parent
        var probe = core.traversalProbe(type, shell)
        if (!probe)
            return
        var from = selectedCellIdx
        var to = core.cellAt(probe.x, probe.y)
        if (to < 0)
            to = from
        core.select(to)
        core.log(core.info, "[HotKey] traversal (key:" + type + ") cell from: " + from + ", to: " + to)
        var now = getViewCellByIndex(to)
        cellClicked(now ? now.nodeID : "")
    }

    QtObject {
        id: core

        readonly property int info: 2
        readonly property int error: 1
        readonly property int instantBackMs: 30000
        readonly property int defaultZoomPercentage: 100
        readonly property var defaultDisplayOptions: [["status", "camName", "serverTime"], []]
        property int cellsVersion: 0
        readonly property bool validScheme: kvLayout.scheme !== undefined && kvLayout.scheme !== null
        // The cell whose content a drag inside the panel carries, or -1.
        property int dragSourceIdx: -1
        // The cell a drag from the device tree is over, or -1.
        property int treeDragOverIdx: -1

        function log(level, text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(level, "LayoutPanel", text)
        }

        function isNode(id) { return id !== undefined && id !== null && id !== "" }

        function isValidLayout(s) {
            return LayoutTypeChecker.isLayout(s) && Geometry.schemeProblem(s) === ""
        }

        function select(index) { ViewCellSelectionViewModel.select(index, root) }

        function settings() { return root.clientSettingsPlugin }

        // What the cells show now: camera node ids and map ids.
        function shown() {
            return { cameras: Library.getAllAppliedCameraNodeID(), maps: Library.getAllAppliedEMapID() }
        }

        function logAdded(cameras, maps, before) {
            var after = shown()
            if (cameras.length > 0)
                monitorLogger.playCamera(cameras, before.cameras, after.cameras)
            if (maps.length > 0)
                monitorLogger.playEMap(maps, before.maps, after.maps)
        }

        function logRemoved(before) {
            var after = shown()
            if (JSON.stringify(before.cameras) !== JSON.stringify(after.cameras))
                monitorLogger.removeCamera(before.cameras, after.cameras)
            if (JSON.stringify(before.maps) !== JSON.stringify(after.maps))
                monitorLogger.removeEMap(before.maps, after.maps)
        }

        // Cells whose widgets wait (see startingCells), in the order they were started.
        property var widgetsDue: []
        property bool starting: false

        // Runs f(), in which cells get their cameras, with every cell started from empty waiting
        // with its widgets: each stream starts without waiting for the widgets of the cells
        // before it (about 20 ms a camera cell, most of a 64-cell fill). The selected cell's
        // widgets come once its own stream shows a picture (or fails), the others' once the
        // streams are under way (see widgetsWait). Returns what f returns.
        function startingCells(f) {
            var outer = starting
            starting = true
            try {
                return f()
            } finally {
                starting = outer
                if (!outer && widgetsDue.length > 0) {
                    widgetsWait.since = Date.now()
                    widgetsWait.restart()
                }
            }
        }

        // Before a cell is given its camera: an empty cell started inside startingCells waits.
        function deferWidgets(cell) {
            if (!starting || !cell.isEmpty || cell.widgetsDeferred)
                return
            cell.widgetsDeferred = true
            widgetsDue.push(cell)
        }

        // In the window's idle time between frames, cell after cell (see the cell's
        // widgetsInIdleTime).
        function makeDueWidgets() {
            var due = widgetsDue
            widgetsDue = []
            due.forEach(function (cell) { cell.makeWidgetsSoon() })
        }

        function forgetCell(cell) {
            var k = widgetsDue.indexOf(cell)
            if (k >= 0)
                widgetsDue.splice(k, 1)
        }

        // Cells index .. min(index + count, cellNum) - 1 are cleared and given the ids in turn by
        // start(i, id); an undefined id ends the run. The last filled cell (else the start) is
        // selected, the single view is left unless it shows the start cell, hints go, and the
        // change is logged. Returns the indexes filled.
        function fill(ids, index, start) {
            if (!Array.isArray(ids) || !getViewCellByIndex(index))
                return []
            return startingCells(function () { return fillCells(ids, index, start) })
        }

        function fillCells(ids, index, start) {
            var before = shown()
            var end = Math.min(index + ids.length, root.cellNum)
            var filled = []
            for (var i = index; i < end; ++i) {
                var id = ids[i - index]
                if (id === undefined)
                    break
                rmCell(i)
                start(i, id)
                getViewCellByIndex(i).cellAdded()
                filled.push(i)
            }
            select(filled.length > 0 ? filled[filled.length - 1] : index)
            if (kvLayout.isSingleView && kvLayout.singleViewIdx !== index)
                root.showNormalView()
            root.hideAllHintCells()
            var placed = filled.map(function (i) { return ids[i - index] })
            var cameras = placed.filter(function (id, k) { return !getViewCellByIndex(filled[k]).isEmap })
            var maps = placed.filter(function (id, k) { return getViewCellByIndex(filled[k]).isEmap })
            logAdded(cameras, maps, before)
            return filled
        }

        function displayOptions() {
            var s = settings()
            var o = s ? s.viewCellDisplayOptions : null
            return o && typeof o === "object" && !Array.isArray(o) ? o : {}
        }

        function showAllCamInfo() {
            var s = settings()
            return !!(s && s.showAllCamInfo)
        }

        // Sets the named display settings of a cell from the client settings (fitRatio is the
        // cell's originalRatio); options the settings lack stay as they are.
        function applyDisplayOptions(cell, keys) {
            var o = displayOptions()
            keys.forEach(function (key) {
                if (o[key] === undefined)
                    return
                if (key === "fitRatio")
                    cell.originalRatio = !!o[key]
                else
                    cell[key] = key === "displayOptions" ? JSON.parse(JSON.stringify(o[key])) : o[key]
            })
            cell.cameraInfoVisible = showAllCamInfo()
        }

        readonly property var liveOptions: ["displayOptions", "fitRatio", "showPOSTransactions", "showExternalData",
                                            "showVCARules", "showMotionWindows", "showRuleName", "showCellMotion",
                                            "showTrackingBlock", "showExclusiveArea", "showHumanDetectionArea"]
        readonly property var playbackOptions: liveOptions.slice(0, 6)

        function playLiveCell(idx, nodeID, streamIdx) {
            var cell = getViewCellByIndex(idx)
            if (!cell)
                return
            cell.stop()
            if (!isNode(nodeID))
                return
            applyDisplayOptions(cell, liveOptions)
            deferWidgets(cell)
            cell.nodeID = nodeID
            if (typeof streamIdx === "number" && streamIdx >= 1)
                cell.setStreamID(streamIdx - 1)
            cell.play(KvViewCellPlayType.live)
            root.oneCellInfoUpdated(cell.uid)
            if (root.cameraProxyPlugin)
                root.cameraProxyPlugin.getLiveVcaRules(Common.getCameraId(nodeID), Common.getRelayPath(nodeID), cell.uid)
        }

        function fromLocalDB(nodeID) {
            return QryCtrl.qryLocationQueryFrom(nodeID) === Types.MediaQuerySource.localDB
        }

        function playLiveOrLocalDB(idx, nodeID, streamIdx) {
            if (!fromLocalDB(nodeID)) {
                playLiveCell(idx, nodeID, streamIdx)
                return
            }
            playbackCell(idx, { nodeID: nodeID }, Date.now() - instantBackMs)
            var cell = getViewCellByIndex(idx)
            if (cell)
                cell.seekPreviousClip()
        }

        function playLocalDBFromHead(idx, nodeID, password) {
            playbackCell(idx, { nodeID: nodeID, password: password }, 0)
            var cell = getViewCellByIndex(idx)
            if (cell)
                cell.seekNextClip()
        }

        // The "Loc" + digits parts of a node id: the locations of a local-database node.
        function locations(nodeID) {
            return String(nodeID).split("/").filter(function (part) { return /^Loc\d+$/.test(part) })
        }

        function playbackCell(idx, nodeInfo, timestamp) {
            var cell = getViewCellByIndex(idx)
            if (!cell || !nodeInfo || !isNode(nodeInfo.nodeID))
                return
            var context = nodeInfo.playContext || cell.getPlayContext()
            applyDisplayOptions(cell, playbackOptions)
            deferWidgets(cell)
            cell.nodeID = nodeInfo.nodeID
            cell.endTimestamp = 0
            cell.startTimestamp = timestamp
            if (context && typeof context.playSpeed === "number")
                cell.playSpeed = context.playSpeed
            if (nodeInfo.password !== undefined)
                cell.setPassword(nodeInfo.password)
            // A synchronised panel's group starts its cells.
            if (!root.isSync) {
                if (cell.playDir === KvViewCellPlayDir.backward)
                    cell.rewind()
                else
                    cell.play(KvViewCellPlayType.playback)
            }
            root.oneCellInfoUpdated(cell.uid)
            if (root.cameraProxyPlugin)
                root.cameraProxyPlugin.getRecordingVCARules(timestamp, locations(nodeInfo.nodeID),
                                                            Common.getRelayPath(nodeInfo.nodeID), cell.uid)
        }

        function switchCell(idx, operation) {
            var cell = getViewCellByIndex(idx)
            if (!cell || cell.isEmpty)
                return
            operation(cell)
            root.oneCellInfoUpdated(cell.uid)
        }

        // Clearing: the cell resets and the plug-ins drop what they keep for it.
        function rmCell(idx) {
            var cell = getViewCellByIndex(idx)
            if (!cell)
                return
            cell.reset()
            var uid = cell.uid
            if (root.intervalSearchPlugin)
                root.intervalSearchPlugin.cleanInterval(uid)
            if (root.timelineEventSearchPlugin)
                root.timelineEventSearchPlugin.cleanEventResult(uid)
            if (root.bookmarkPlugin)
                root.bookmarkPlugin.clearTimelineModel(uid)
            root.oneCellInfoUpdated(uid)
        }

        // The index of the cell holding a point of the panel strictly inside, or -1.
        function cellAt(x, y) {
            for (var i = 0; i < kvLayout.positionCount; ++i) {
                var s = kvLayout.reptLayoutCells.itemAt(i)
                if (s && x > s.x && x < s.x + s.width && y > s.y && y < s.y + s.height)
                    return i
            }
            return -1
        }

        // The point beside a cell that an arrow key looks at; past the right end it wraps to the
        // next row's start, past the left end to the previous row's end.
        function traversalProbe(key, shell) {
            var p
            if (key === Qt.Key_Up)
                p = { x: shell.x + 5, y: shell.y - 5 }
            else if (key === Qt.Key_Down)
                p = { x: shell.x + 5, y: shell.y + shell.height + 5 }
            else if (key === Qt.Key_Left)
                p = { x: shell.x - 5, y: shell.y + 5 }
            else if (key === Qt.Key_Right)
                p = { x: shell.x + shell.width + 5, y: shell.y + 5 }
            else
                return null
            if (p.x > kvLayout.width) {
                p.x = 1
                p.y += shell.height
            } else if (p.x < 0) {
                p.x = kvLayout.width - 1
                p.y -= shell.height
            }
            return p
        }

        // Rows and columns of a scheme: its distinct top and left edges.
        function grid(s) {
            var distinct = function (k) {
                var seen = []
                s.cellRect.forEach(function (r) {
                    if (!seen.some(function (v) { return Math.abs(v - r[k]) < Geometry.cornerEpsilon }))
                        seen.push(r[k])
                })
                return seen.length
            }
            return { rows: distinct(1), cols: distinct(0) }
        }

        function cellRects() {
            var out = []
            for (var i = 0; i < kvLayout.positionCount; ++i) {
                var s = kvLayout.reptLayoutCells.itemAt(i)
                out.push(Qt.rect(s.x, s.y, s.width, s.height))
            }
            return out
        }

        function refreshMergedBorder() {
            if (root.selectedCell)
                root.selectedCell.refreshMergedBorderCover()
        }

        // ---- What the cells ask for

        function indexOf(cell) { return cell && cell.parent ? cell.parent.cellIdx : -1 }

        function requireSelected(cell, nodeID) {
            select(indexOf(cell))
            root.bgClicked(null)
            root.cellClicked(nodeID)
        }

        function mayDrag() { return root.cellNum > 1 && !kvLayout.isSingleView }

        function recordDragSource(cell, x, y, mapName) {
            if (!mayDrag())
                return
            dragSourceIdx = indexOf(cell)
            root.dragNDropMode = DragNDropStatus.initial
            var pos = cell.mapToItem(root, x, y)
            if (mapName !== undefined)
                root.setDragNDropEMapInfo(mapName, pos)
            else
                root.setDragNDropCellInfo(cell.nodeID, pos)
        }

        function dragMoved(cell, x, y, onlyOutside) {
            var idx = indexOf(cell)
            if (dragSourceIdx < 0 || dragSourceIdx !== idx)
                return
            var inside = x >= 0 && y >= 0 && x < cell.width && y < cell.height
            if (onlyOutside && inside && root.dragNDropMode !== DragNDropStatus.created)
                return
            var pos = cell.mapToItem(root, x, y)
            root.setDraggingHoverIdx(root, pos)
            root.createAndDraggingDNDCellItem(root, pos, idx)
        }

        function dragReleased() {
            if (dragSourceIdx < 0)
                return
            var source = dragSourceIdx
            dragSourceIdx = -1
            root.dragNDropMode = DragNDropStatus.destroying
            root.destroyDragNDropCellItem(function () {
                var target = root.draggingHoverCellIdx
                if (target >= 0 && target !== source) {
                    kvLayout.swapCells(source, target)
                    select(target)
                }
                root.draggingHoverCellIdx = -1
                root.dragNDropMode = DragNDropStatus.none
            })
        }

        // Merges cells into the smallest index, which is selected. The contents of the other cells
        // leave the view: they stop and their removal is logged. False when the layout refuses.
        function mergeInto(startCell, mergedCells) {
            var before = shown()
            var cells = root.getAllViewCells()
            if (!kvLayout.mergeCells(startCell, mergedCells))
                return false
            var kept = root.getAllViewCells()
            cells.forEach(function (cell) {
                if (kept.indexOf(cell) < 0)
                    cell.stop()
            })
            select(Math.min.apply(null, [startCell].concat(mergedCells)))
            refreshMergedBorder()
            logRemoved(before)
            return true
        }

        function merged(startCell, mergedCells) {
            if (kvLayout.isSingleView || !Array.isArray(mergedCells) || mergedCells.length === 0)
                return
            // A refused merge changes nothing and leaves no step to undo.
            if (!mergeInto(startCell, mergedCells))
                return
            root.layoutMerged(Geometry.cloneScheme(kvLayout.scheme))
            undoQueue.enqueueLayout(kvLayout.scheme, startCell, mergedCells)
        }

        function toLive(cell) {
            if (!root.isSync) {
                root.switchToLive(indexOf(cell))
                return
            }
            root.asyncPlayback()
            Library.getNonEmptyCellIndexList().forEach(function (i) {
                if (!getViewCellByIndex(i).isEmap)
                    root.switchToLive(i)
            })
        }

        function thumbnailSearch(cell) {
            var hourMs = 3600000
            root.openThumbnailSearchPanel(cell.nodeID, cell.isLive ? Date.now() - hourMs : cell.playbackTime,
                                          cell.resolution)
        }

        function cameraFromMap(nodeID) {
            var i = Library.getNextInsertCellIndexExceptEMapCell(root.selectedCellIdx)
            if (i >= 0)
                root.replaceCamerasInCellsWithDefaultStream([nodeID], i)
        }

        function treeDragAt(drag) {
            treeDragOverIdx = root.getHoverIdx(dropArea, Qt.point(drag.x, drag.y))
            var n = drag.source && typeof drag.source.dragNum === "number" ? drag.source.dragNum : 1
            root.showHintOnCells(treeDragOverIdx, n)
        }
    }

    // Widgets that wait are made once none of their cells is still connecting (each shows its first
    // picture or has failed), at the latest after maxWaitMs: making them would hold back pictures.
    // The selected cell's come first, as soon as its own stream is no longer connecting.
    Timer {
        id: widgetsWait
        readonly property int maxWaitMs: 1000
        property real since: 0
        interval: 40
        repeat: true
        onTriggered: {
            var waited = Date.now() - since >= maxWaitMs
            var selected = getViewCellByIndex(root.selectedCellIdx)
            if (selected && selected.widgetsDeferred
                    && (waited || selected.playState !== KvViewCellPlayState.connecting)) {
                core.forgetCell(selected)
                selected.makeWidgetsNow()
            }
            var connecting = core.widgetsDue.some(function (cell) {
                return cell.playState === KvViewCellPlayState.connecting
            })
            if (connecting && !waited)
                return
            stop()
            core.makeDueWidgets()
        }
    }

    MonitorLogger {
        id: monitorLogger
        objectName: "monitorLogger"
    }

    LayoutPanelLogic {
        id: menuLogic
        objectName: "layoutPanelLogic"
        layoutPanel: root
        hostWindow: root.hostWindow
        clientSettingsPlugin: root.clientSettingsPlugin
    }

    CellInfo {
        id: cellInfo
        layoutPanel: root
    }

    LayoutUndoRedoQueue {
        id: undoQueue
        objectName: "layoutUndoQueue"
        onUndoLayoutScheme: {
            if (!kvLayout.setSchemeByInsert(layoutScheme, startCell, mergedIndices))
                return
            core.select(startCell)
            core.refreshMergedBorder()
            root.layoutSchemeChanged(Geometry.cloneScheme(kvLayout.scheme))
        }
        onRedoLayoutScheme: {
            if (!core.mergeInto(startCell, mergedIndices))
                return
            root.layoutSchemeChanged(Geometry.cloneScheme(kvLayout.scheme))
        }
    }

    Connections {
        target: ViewCellSelectionViewModel
        function onSelectionChanged(index, ownerLayoutPanel) {
            root.selectedCellIdx = ownerLayoutPanel === root ? index : -1
        }
    }

    onSelectedCellIdxChanged: Library.highlightCameraOnAllEMapCells(selectedCellIdx)
    onWidthChanged: Qt.callLater(core.refreshMergedBorder)
    onHeightChanged: Qt.callLater(core.refreshMergedBorder)
    onDefaultLayoutCellRectChanged: {
        if (standalone)
            switchLayout({ cellnumber: defaultLayoutCellNumber, cellRect: defaultLayoutCellRect })
    }

    Keys.onPressed: {
        var ctrl = event.modifiers & Qt.ControlModifier
        if (ctrl && event.key === Qt.Key_Z)
            undoLayoutChange()
        else if (ctrl && event.key === Qt.Key_Y)
            redoLayoutChange()
        else if ([Qt.Key_Up, Qt.Key_Down, Qt.Key_Left, Qt.Key_Right].indexOf(event.key) >= 0)
            traversalCellByKeyCtrl(event.key)
        else
            return
        event.accepted = true
    }

    // The background, drawn only where the cells leave gaps: under the cells it would be filled
    // again in every frame (on a software renderer, a screenful of pixels).
    Item {
        objectName: "layoutPanelBackground"
        anchors.fill: parent
        visible: !kvLayout.cellsCoverLayout
        Repeater {
            model: kvLayout.uncoveredRects
            Rectangle {
                x: modelData[0]
                y: modelData[1]
                width: modelData[2]
                height: modelData[3]
                color: root.backgroundColor
            }
        }
    }

    KvLayout {
        id: kvLayout
        objectName: "layoutPanelLayout"
        anchors.fill: parent
        displayCellItem: cellComponent
        // A smaller layout hides the cells it drops (stopped, as the switch leaves them) and a larger
        // one shows them again: switching layouts makes and deletes no cells.
        keepsCells: true
        onReset: {
            Library.updateDelegateItemList(kvLayout)
            core.cellsVersion += 1
        }
    }

    Component {
        id: cellComponent
        LayoutPanelViewCell {
            id: cell
            readonly property int cellIndex: parent && parent.cellIdx !== undefined ? parent.cellIdx : -1
            objectName: "layoutPanelViewCell" + cellIndex
            cellSelected: cellIndex === root.selectedCellIdx
            selectionKeepsWidgetsWaiting: core.starting
            isDraggingHovered: cellIndex === core.treeDragOverIdx || cellIndex === root.draggingHoverCellIdx
            enableAudio: root.enableAudio
            enabledAddedEffect: root.enabledAddedEffect
            isSync: root.isSync
            panelVisualBoundaryParent: root
            hideMergedBorder: !core.validScheme || root.cellNum <= 1 || kvLayout.isSingleView
            cellRect: parent ? Qt.rect(parent.x, parent.y, parent.width, parent.height) : Qt.rect(0, 0, 0, 0)
            layoutPanelSize: Qt.size(root.width, root.height)
            hostWindow: root.hostWindow
            isSingleView: kvLayout.singleViewIdx === cellIndex
            showSmartSearch: root.showSmartSearchWidgetButton
            showThumbnailCtrl: root.showThumbnailSearchWidgetButton
            showBookmarkCollectionButton: root.showBookmarkCollectionButton
            hasEmapBinding: root.cellHasEmapBinding
            bindingEmapSource: root.cellBindingEmapSource
            borderColor: root.viewCellBorderColor
            mergedBallColor: root.viewCellMergedBallColor
            playbackReconnect: !root.standalone

            // The selected cell's merge frame reaches over its neighbours; the single view covers all.
            Binding {
                target: cell.parent
                property: "z"
                value: cell.isSingleView ? 2 : (cell.cellSelected ? 1 : 0)
                when: !!cell.parent
            }

            onRequireSelectedCell: core.requireSelected(cell, selectedNodeID)
            onDoubleClicked: if (mouse.button === Qt.LeftButton) root.toggleSingleView()
            onRequireRightClickMenu: {
                core.select(cellIndex)
                root.bgClicked(mouse)
                menuLogic.openCellMenu(cell, mouse.x, mouse.y)
            }
            onSetDragNDropCellInfo: core.recordDragSource(cell, x, y)
            onSetDragNDropEMapInfo: core.recordDragSource(cell, x, y, emapName)
            onCreateAndDraggingDNDCellItem: core.dragMoved(cell, x, y, false)
            onCreateAndDraggingDNDCellItemIfNotInCell: core.dragMoved(cell, x, y, true)
            onDestroyDragNDropCellItem: core.dragReleased()
            onStartMerging: setMergedInfo(core.cellRects(), root.selectedCellIdx)
            onCellsMerged: core.merged(startCell, mergedCells)
            onSnapshotSaved: root.snapshotSaved(success)
            onOpenBookmarkSearchPanel: root.openBookmarkCollection(nodeID)
            onOpenBookmarkSettings: root.openBookmarkSettings()
            onPlayBookmark: root.playBookmark(bookmarkID, timestamp)
            onOpenSmartSearchPanel: root.openSmartSearchPanel(nodeID)
            onOpenThumbnailSearch: core.thumbnailSearch(cell)
            onChangeToLive: core.toLive(cell)
            onChangeToPlayback: root.instantPlayback(cellIndex)
            onReturnToEmap: root.returnToEmap(nodeID)
            onPlayCameraFromMapCell: core.cameraFromMap(nodeIDOnMap)
            Component.onDestruction: {
                core.forgetCell(cell)
                root.cellDestruction(uid)
            }
        }
    }

    // Drops from the device tree.
    DropArea {
        id: dropArea
        objectName: "layoutPanelDropArea"
        anchors.fill: parent
        keys: [LogicalTreeDragAndDrop.key]
        onEntered: {
            if (drag.source && drag.source.maxCell !== undefined)
                drag.source.maxCell = root.cellNum
            core.treeDragAt(drag)
        }
        onPositionChanged: core.treeDragAt(drag)
        onExited: {
            core.treeDragOverIdx = -1
            root.hideAllHintCells()
        }
        onDropped: {
            root.draggingHoverCellIdx = root.getHoverIdx(dropArea, Qt.point(drop.x, drop.y))
            core.treeDragOverIdx = -1
            drop.accept()
        }
    }

    Component.onCompleted: {
        kvLayout.setScheme({ cellnumber: defaultLayoutCellNumber, cellRect: defaultLayoutCellRect })
        undoQueue.enqueueLayout(kvLayout.scheme, -1, [])
        Qt.callLater(core.refreshMergedBorder)
    }
    Component.onDestruction: ViewCellSelectionViewModel.unselect(root)
}
