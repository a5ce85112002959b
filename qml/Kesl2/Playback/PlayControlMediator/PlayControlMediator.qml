import QtQuick 2.15
import QtQml 2.15
import "../../KorvQuick/KvViewCell"
import "../../Common/Bookmark"
import "../ExportManagement"
import "../TimelinePanel"
import "../SyncPlayback"
import ".."
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/Common.js" as Common
import "../../js/Util.js" as Util
import "../../js/StatusIconCtrl.js" as StatusIconCtrl
import "../../js/LocalFileUrl.js" as LocalFileUrl

// Where playback commands meet: the timeline's buttons, keys, drags, slice clicks and typed dates
// become play, pause, rewind, seek, step and speed on the focused cell, or on every cell of the view
// through the synchronised group while that is on. It keeps the timeline's play state in step with
// the cell, moves the timeline with the cell's frames, and tells the interval, bookmark and event
// plug-ins which camera and which window the timeline shows. Without a video panel (clip player,
// search views) it drives its one cell and the whole-view operations do nothing.
Item {
    id: root

    property var timeline: null
    property var videopanel: null
    property var viewcell: videopanel ? videopanel.focusViewCell : null
    property var statusIconHdlr: null
    // the tab's play-list player, held for the tab
    property var sequentialPlayback: null

    property var intervalSearchPlugin: typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin : null
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
    property var timelineEventSearchPlugin: typeof TimelineEventSearchPlugin !== "undefined"
                                            ? TimelineEventSearchPlugin : null
    property var clientSettingsPlugin: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var exportMedia: typeof ExportMediaPlugin !== "undefined" ? ExportMediaPlugin : null

    readonly property alias syncPBGroup: groupLoader.item
    readonly property alias bookmarkControl: bookmarkCtrl
    readonly property alias exportController: exportCtrl
    // no export task is left to write (the tab asks before it closes)
    readonly property bool isExportFinished: exportCtrl.isFinished

    // What the key table and the joystick buttons run: each acts as the click on its button.
    readonly property var playbackAction: ({
        playpause: function () { core.actPlayPause() },
        pause: function () { core.actPause() },
        play: function () { core.actPlay() },
        rewind: function () { core.actRewind() },
        sync: function () { if (root.timeline) root.timeline.redirectSynchronousButtonClick() },
        speedUp: function () { if (root.timeline) root.timeline.redirectSpeedUpButtonClick() },
        speedDown: function () { if (root.timeline) root.timeline.redirectSpeedDownButtonClick() },
        speedReset: function () { if (root.timeline) root.timeline.redirectSpeedResetButtonClick() },
        previousFrame: function () {
            if (root.timeline && root.timeline.enabledPreviousFrameButton)
                root.timeline.redirectPreviousFrameButton()
        },
        nextFrame: function () {
            if (root.timeline && root.timeline.enabledNextFrameButton)
                root.timeline.redirectNextFrameButton()
        }
    })

    // A play click handled in playback: the tab starts its play-list item when the cell is empty.
    signal playButtonClicked()

    // ---- operations ----

    function keyEventHandler(event) {
        if (!timeline || !event)
            return
        // Arrow keys carry the keypad bit on some systems and not on others: it never decides.
        var combination = event.key | (event.modifiers & ~Qt.KeypadModifier)
        if (Util.handlingKeyEventAction(core.keyTable, combination))
            event.accepted = true
    }

    // Runs the action of that name (the tab's joystick buttons); an unknown name is logged.
    function runPlaybackAction(name) {
        var action = Object.prototype.hasOwnProperty.call(playbackAction, name) ? playbackAction[name] : undefined
        if (typeof action !== "function") {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "PlayControlMediator", "Unknown playback action: " + name)
            return false
        }
        action()
        return true
    }

    function isPreviousFrameButtonEnable() { return core.stepEnabled(core.hasBeforeRecData) }
    function isNextFrameButtonEnable() { return core.stepEnabled(core.hasFutureRecData) }

    function updateTimelineFocusInfo() {
        if (typeof uifEnv === "undefined")
            return
        if (!viewcell) {
            if (timeline)
                timeline.setPlayState(TimelineStatus.stop)
            return
        }
        if (!timeline)
            return
        var node = viewcell.nodeID
        if (node === undefined || node === null || node === "") {
            timeline.resetDefault()
            core.clearFocusInfo()
        } else if (viewcell.isLive) {
            timeline.switchToLiveMode()
            core.clearFocusInfo()
            timeline.qryCameraRecInfo = core.recInfoOf(node)
        } else {
            core.setFocusInfo()
            timeline.setSpeed(viewcell.playSpeed)
            core.syncPlayState()
            timeline.qryCameraRecInfo = core.recInfoOf(node)
            timeline.tickTock(viewcell.playbackTime)
            timeline.setEventList(viewcell.eventTypeList)
        }
        core.refreshRecordingFlags()
    }

    function clearAllExportTasks() { exportCtrl.clearAllTasks() }
    function stopSync() {
        if (syncPBGroup && syncPBGroup.isSync)
            syncPBGroup.stopSync()
    }

    BookmarkPluginControl {
        id: bookmarkCtrl
        bookmarkPlugin: root.bookmarkPlugin
    }
    BookmarkSettingsControl {
        id: bookmarkSettings
        clientSettingsPlugin: root.clientSettingsPlugin
    }
    VideoExportController {
        id: exportCtrl
        nodeID: core.hasCamera(root.viewcell) ? root.viewcell.nodeID : ""
        exportMedia: root.exportMedia
        clientSettingsPlugin: root.clientSettingsPlugin
    }
    // the timeline's task button and list follow the plug-in's tasks
    Binding {
        target: root.timeline
        when: root.timeline !== null
        property: "exportTaskModel"
        value: exportCtrl.mdExportTask
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: root.timeline
        when: root.timeline !== null
        property: "exportProgress"
        value: exportCtrl.progress
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: root.timeline
        when: root.timeline !== null
        property: "exportTaskStatus"
        value: exportCtrl.taskStatus
        restoreMode: Binding.RestoreBindingOrValue
    }

    Loader {
        id: groupLoader
        active: true
        sourceComponent: SyncPlaybackGroupQml {
            objectName: "syncPBGroup"
            timeline: root.timeline
            videopanel: root.videopanel
            onIsSyncChanged: {
                StatusIconCtrl.setStatusIconStateBySyncStatus(root.statusIconHdlr, isSync)
                if (root.videopanel)
                    root.videopanel.isSync = isSync
            }
        }
    }

    QtObject {
        id: core

        property bool hasRecordingData: false
        property bool hasBeforeRecData: false
        property bool hasFutureRecData: false
        property real preIndicatorTimestamp: 0
        property int dragDir: DraggingDir.none
        property bool isTimelineSetToPaused: false
        property bool ignoreOneTimestampForTimelineTickTock: false
        property real additionalBufferTime: 0
        property string tmpEditedFocusViewcellUID: ""

        readonly property var keyTable: [
            { keyModifiers: Qt.Key_Space, handler: root.playbackAction.playpause },
            { keyModifiers: Qt.Key_Left | Qt.ControlModifier, handler: root.playbackAction.rewind },
            { keyModifiers: Qt.Key_Right | Qt.ControlModifier, handler: root.playbackAction.play },
            { keyModifiers: Qt.Key_Up | Qt.ControlModifier, handler: root.playbackAction.speedUp },
            { keyModifiers: Qt.Key_Down | Qt.ControlModifier, handler: root.playbackAction.speedDown },
            { keyModifiers: Qt.Key_S | Qt.ControlModifier | Qt.ShiftModifier, handler: root.playbackAction.sync },
            { keyModifiers: Qt.Key_1 | Qt.ControlModifier, handler: root.playbackAction.speedReset },
            { keyModifiers: Qt.Key_Left | Qt.ShiftModifier, handler: root.playbackAction.previousFrame },
            { keyModifiers: Qt.Key_Right | Qt.ShiftModifier, handler: root.playbackAction.nextFrame }
        ]

        readonly property bool synced: !!root.syncPBGroup && root.syncPBGroup.isSync

        function status() { return root.timeline ? root.timeline.ePlayStatus : TimelineStatus.stop }
        function previousStatus() { return root.timeline ? root.timeline.ePreviousPlayStatus : TimelineStatus.stop }

        // ---- the action table ----

        function actPlayPause() {
            if (!root.timeline)
                return
            var s = status(), p = previousStatus()
            if (s === TimelineStatus.playing || (s === TimelineStatus.pause && p === TimelineStatus.playing))
                root.timeline.redirectPlayButtonClick()
            else if (s === TimelineStatus.rewinding || (s === TimelineStatus.pause && p === TimelineStatus.rewinding))
                root.timeline.redirectRewindButtonClick()
        }
        function actPause() {
            if (!root.timeline)
                return
            if (status() === TimelineStatus.playing)
                root.timeline.redirectPlayButtonClick()
            else if (status() === TimelineStatus.rewinding)
                root.timeline.redirectRewindButtonClick()
        }
        function actPlay() {
            if (root.timeline && status() !== TimelineStatus.playing)
                root.timeline.redirectPlayButtonClick()
        }
        function actRewind() {
            if (root.timeline && status() !== TimelineStatus.rewinding)
                root.timeline.redirectRewindButtonClick()
        }

        // ---- helpers ----

        function hasCamera(cell) {
            return !!cell && cell.nodeID !== undefined && cell.nodeID !== null && cell.nodeID !== ""
        }
        function backward(cell) { return !!cell && cell.playDir === KvViewCellPlayDir.backward }
        function recInfoOf(node) { return [{ nodeIDs: [node], path: Common.getRelayPath(node) }] }
        function icon(timelineStatus) {
            StatusIconCtrl.setStatusIconStateByTimelineStatus(root.statusIconHdlr, timelineStatus)
        }
        function resetSpeedsTo1x() {
            if (root.timeline)
                root.timeline.setSpeed(KvViewCellPlaySpeed.playSpeed_1x)
            if (root.viewcell)
                root.viewcell.playSpeed = KvViewCellPlaySpeed.playSpeed_1x
        }

        // ---- focus and boundary ----

        function clearFocusInfo() {
            var uid = root.viewcell ? root.viewcell.uid : ""
            if (root.intervalSearchPlugin)
                root.intervalSearchPlugin.setTimelineFocusInfo(uid, "")
            if (root.bookmarkPlugin)
                root.bookmarkPlugin.setTimelineFocusInfo("", "", uid)
            if (root.timelineEventSearchPlugin)
                root.timelineEventSearchPlugin.setTimelineFocusInfo(uid, "", "", false)
        }
        function setFocusInfo() {
            var cell = root.viewcell
            if (!hasCamera(cell))
                return
            var node = cell.nodeID
            var loc = QryCtrl.qryLocationID(node)
            var relay = Common.getRelayPath(node)
            if (root.bookmarkPlugin)
                root.bookmarkPlugin.setTimelineFocusInfo(loc, relay, cell.uid)
            if (root.intervalSearchPlugin)
                root.intervalSearchPlugin.setTimelineFocusInfo(cell.uid, node)
            if (root.timelineEventSearchPlugin)
                root.timelineEventSearchPlugin.setTimelineFocusInfo(cell.uid, loc, relay, !!QryCtrl.isNVRDevice(node))
        }
        function sendBoundary() {
            var tl = root.timeline
            if (!tl || !root.viewcell)
                return
            var uid = root.viewcell.uid
            var head = tl.visualHeadTimestamp, tail = tl.visualTailTimestamp, mpp = tl.millisecondPerPixelSize
            if (root.intervalSearchPlugin)
                root.intervalSearchPlugin.setTimelineBoundary(uid, head, tail, mpp, additionalBufferTime)
            if (root.bookmarkPlugin)
                root.bookmarkPlugin.setTimelineBoundary(head, tail, uid)
            if (root.timelineEventSearchPlugin)
                root.timelineEventSearchPlugin.setTimelineBoundary(uid, head, tail, mpp)
        }

        // The timeline's play state from the cell's.
        function syncPlayState() {
            var cell = root.viewcell, tl = root.timeline
            if (!tl || !hasCamera(cell))
                return
            var s = cell.playState
            if (s === KvViewCellPlayState.paused || s === KvViewCellPlayState.stopped) {
                tl.setPlayState(TimelineStatus.pause)
            } else if (s === KvViewCellPlayState.connecting || s === KvViewCellPlayState.playing) {
                if (backward(cell)) {
                    if (tl.ePlayStatus !== TimelineStatus.rewinding)
                        tl.setPlayState(TimelineStatus.rewinding)
                } else if (tl.ePlayStatus !== TimelineStatus.playing) {
                    tl.setPlayState(TimelineStatus.playing)
                }
                sendBoundary()
            }
        }

        // ---- recording flags and stepping ----

        function refreshRecordingFlags() {
            var cell = root.viewcell, p = root.intervalSearchPlugin
            if (!cell || !p || !root.timeline) {
                hasRecordingData = hasBeforeRecData = hasFutureRecData = false
                return
            }
            var t = root.timeline.indicatorTimestamp
            hasRecordingData = !!p.hasRecordData(cell.uid, t)
            hasBeforeRecData = !!p.hasBeforeData(cell.uid, t)
            hasFutureRecData = !!p.hasFutureData(cell.uid, t)
        }
        function stepEnabled(otherSide) {
            if (!root.timeline || !root.viewcell || root.timeline.ePlayStatus === TimelineStatus.stop)
                return false
            if (root.timeline.isSyncPlaybackAvailable && synced)
                return true
            if (root.viewcell.playState === KvViewCellPlayState.stopped)
                return false
            return hasRecordingData && otherSide
        }

        // ---- play, rewind, pause, step ----

        function runFrom(forward, t) {
            var cell = root.viewcell
            if (!cell)
                return
            var given = t !== undefined && t !== null
            if (synced) {
                if (given) {
                    if (forward)
                        root.syncPBGroup.seekForward(t)
                    else
                        root.syncPBGroup.seekBackward(t)
                }
                if (forward)
                    root.syncPBGroup.play()
                else
                    root.syncPBGroup.rewind()
            } else {
                if (given) {
                    if (forward)
                        cell.seekForward(t)
                    else
                        cell.seekBackward(t)
                }
                if (forward)
                    cell.play(KvViewCellPlayType.playback)
                else
                    cell.rewind()
            }
            if (!root.timeline)
                return
            var running = forward ? TimelineStatus.playing : TimelineStatus.rewinding
            root.timeline.setPlayState(QryCtrl.qryLocationID(cell.nodeID) !== "" ? running : TimelineStatus.pause)
        }

        function runButton(forward) {
            var tl = root.timeline
            if (!tl)
                return
            if (tl.ePlayStatus === TimelineStatus.live) {
                if (root.viewcell) {
                    if (forward)
                        root.viewcell.changeToPlaybackAt(tl.indicatorTimestamp)
                    else
                        root.viewcell.changeToPlaybackRewindAt(tl.indicatorTimestamp)
                }
                return
            }
            if (root.viewcell && backward(root.viewcell) === forward)
                resetSpeedsTo1x()
            runFrom(forward)
            icon(forward ? TimelineStatus.playing : TimelineStatus.rewinding)
            dragDir = DraggingDir.none
            isTimelineSetToPaused = false
            if (forward)
                root.playButtonClicked()
        }

        function pauseButton() {
            var cell = root.viewcell
            if (synced)
                root.syncPBGroup.pause()
            else if (cell)
                cell.pause()
            if (root.timeline)
                root.timeline.setPlayState(TimelineStatus.pause)
            icon(TimelineStatus.pause)
            dragDir = DraggingDir.none
            isTimelineSetToPaused = true
        }

        function stepButton(next, t) {
            var cell = root.viewcell
            if (!cell)
                return
            if (backward(cell) === next)
                resetSpeedsTo1x()
            if (synced) {
                if (next)
                    root.syncPBGroup.nextFrame()
                else
                    root.syncPBGroup.prevFrame()
            } else if (next) {
                cell.nextFrame(t)
            } else {
                cell.previousFrame(t)
            }
            if (root.timeline)
                root.timeline.setPlayState(TimelineStatus.pause)
            dragDir = DraggingDir.none
            isTimelineSetToPaused = true
        }

        // ---- seeking and speed ----

        function seek(t) {
            var cell = root.viewcell
            if (!cell)
                return
            if (synced) {
                if (backward(cell))
                    root.syncPBGroup.seekBackward(t)
                else
                    root.syncPBGroup.seekForward(t)
                return
            }
            var p = root.intervalSearchPlugin
            if (p && !p.hasRecordData(cell.uid, t)) {
                // nothing recorded there: the cell starts again at the time and waits for recording
                cell.startTimestamp = t
                cell.stop()
                if (t)
                    cell.seekForward(t)
                cell.play(KvViewCellPlayType.playback)
            } else if (cell.playState === KvViewCellPlayState.stopped) {
                cell.seekForward(t)
            } else {
                cell.seek(cell.playDir, t)
            }
        }

        function setSpeed(code) {
            if (synced)
                root.syncPBGroup.playspeed = code
            else if (root.viewcell)
                root.viewcell.playSpeed = code
            if (root.statusIconHdlr && root.statusIconHdlr.enabled)
                StatusIconCtrl.setStatusIconStateByPlaySpeed(root.statusIconHdlr, code)
        }

        // ---- following the cell ----

        function dragFilter() {
            var cell = root.viewcell
            if (cell.playState === KvViewCellPlayState.playing)
                return false
            var t = root.timeline.indicatorTimestamp
            return (dragDir === DraggingDir.forward && cell.playingTime < t)
                    || (dragDir === DraggingDir.backward && cell.playingTime > t)
        }
        function follow() {
            var cell = root.viewcell, tl = root.timeline
            if (!tl || !cell || cell.isLive || tl.dragging)
                return
            if (ignoreOneTimestampForTimelineTickTock) {
                ignoreOneTimestampForTimelineTickTock = false
                return
            }
            if (dragFilter())
                return
            tl.tickTock(cell.oneFrameRecordingTime)
        }
        function indicatorChanged() {
            var t = root.timeline.indicatorTimestamp
            if (root.timeline.dragging)
                dragDir = t > preIndicatorTimestamp ? DraggingDir.forward : DraggingDir.backward
            preIndicatorTimestamp = t
            refreshRecordingFlags()
        }

        function sliceClicked() {
            var cell = root.viewcell
            if (!hasCamera(cell) || !root.timeline)
                return
            ignoreOneTimestampForTimelineTickTock = true
            var t = root.timeline.indicatorTimestamp
            if (isTimelineSetToPaused) {
                seek(t)
                return
            }
            runFrom(!backward(cell), t)
            isTimelineSetToPaused = false
        }

        function bookmarkSeek(t) {
            var s = status()
            if (s === TimelineStatus.playing) {
                runFrom(true, t)
            } else if (s === TimelineStatus.rewinding) {
                runFrom(false, t)
            } else {
                seek(t)
                if (root.timeline)
                    root.timeline.tickTock(t)
            }
        }

        // ---- bookmarks ----

        function logBookmark(text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.info, "Bookmark", text)
        }
        function bookmarkRecord(node) {
            return { CameraID: Common.getCameraId(node), LocationID: QryCtrl.qryLocationID(node),
                     relayPath: Common.getRelayPath(node) }
        }
        // One bookmark over the span: for every camera of the view while synchronised, else for the
        // focused one.
        function addBookmarks(start, end) {
            var records = []
            if (synced && root.videopanel) {
                root.videopanel.getAllViewCells().forEach(function (c) {
                    if (hasCamera(c))
                        records.push(bookmarkRecord(c.nodeID))
                })
                core.logBookmark("Sync bookmark")
            } else {
                if (!hasCamera(root.viewcell))
                    return
                records.push(bookmarkRecord(root.viewcell.nodeID))
                core.logBookmark("Normal bookmark")
            }
            bookmarkCtrl.addBookmarks(records, start, end)
        }
        // The star of the focused cell: the stored setting decides between a fixed span from the
        // time shown and a span chosen on the timeline.
        function addBookmarkFromCell() {
            var tl = root.timeline
            if (!tl)
                return
            var setting = bookmarkSettings.get()
            if (setting.type === bookmarkSettings.customize) {
                tl.openBookmarkControl()
                return
            }
            var start = tl.indicatorTimestamp
            addBookmarks(start, start + bookmarkSettings.defaultDuration * 1000)
        }

        // ---- export ----

        function oneCellLayout() { return { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } }
        // The cameras to export with their cell indexes and the layout the clips are played in:
        // every camera of a synchronised view, else the focused one. A single camera is exported
        // as a view of one cell.
        function exportTargets() {
            var nodes = [], cells = []
            var panel = root.videopanel
            if (synced && panel) {
                panel.getAllViewCells().forEach(function (c, i) {
                    if (hasCamera(c)) {
                        nodes.push(c.nodeID)
                        cells.push(i)
                    }
                })
            } else if (exportCtrl.nodeID !== "") {
                nodes.push(exportCtrl.nodeID)
                var index = 0
                var info = panel ? panel.getCellsInfo() : []
                for (var k = 0; k < info.length; ++k) {
                    if (info[k] && info[k].nodeID === exportCtrl.nodeID) {
                        index = k
                        break
                    }
                }
                cells.push(index)
            }
            var layout = panel && panel.layout ? panel.layout : oneCellLayout()
            if (nodes.length === 1) {
                cells = [0]
                layout = oneCellLayout()
            }
            return { nodeIDs: nodes, cells: cells, layout: layout }
        }
        function exportClips(start, end) {
            var t = exportTargets()
            if (exportCtrl.startExportAndCheckIsFull(t.nodeIDs, start, end, t.cells, t.layout) && root.timeline)
                root.timeline.showExportTaskIsFullTip()
        }
        function openExportFolder() {
            var path = root.clientSettingsPlugin ? root.clientSettingsPlugin.exportPath : ""
            var url = LocalFileUrl.fromPath(path)
            if (url !== "")
                Qt.openUrlExternally(url)
        }

        // A cell of the view got a camera or lost it while the view plays synchronised.
        function membershipChanged(uid) {
            if (!synced || !root.videopanel)
                return
            var cell = root.videopanel.getViewCellByUID(uid)
            if (!cell)
                return
            if (hasCamera(cell)) {
                if (cell.syncPBGrp !== root.syncPBGroup)
                    root.syncPBGroup.addToGroup(cell)
            } else if (cell.syncPBGrp === root.syncPBGroup) {
                root.syncPBGroup.removeFromGroup(cell, cell.playState)
            }
        }
    }

    onViewcellChanged: updateTimelineFocusInfo()

    Connections {
        target: root.viewcell
        ignoreUnknownSignals: true
        function onIsLiveChanged() { root.updateTimelineFocusInfo() }
        function onPlayStateChanged() {
            if (!root.viewcell.isLive)
                core.syncPlayState()
        }
        function onOneFrameRecordingTimeChanged() { core.follow() }
        function onAddBookmark(timestamp) { core.addBookmarkFromCell() }
        function onQueryBookmarkList(callback) { bookmarkCtrl.queryBookmarkList(root.viewcell.nodeID, callback) }
        function onDeleteBookmark(bmkID, updateFunc) {
            bookmarkCtrl.deleteBookmark(bmkID, root.viewcell.nodeID, updateFunc)
        }
    }

    Connections {
        target: root.videopanel
        ignoreUnknownSignals: true
        function onOneCellInfoUpdated(uid) {
            core.membershipChanged(uid)
            if (root.viewcell && root.viewcell.uid === uid)
                root.updateTimelineFocusInfo()
        }
        function onSyncPlayback(timestamp) {
            if (root.timeline && root.syncPBGroup && !root.syncPBGroup.isSync)
                root.timeline.redirectSynchronousButtonClick()
        }
        function onAsyncPlayback() {
            if (root.timeline && root.syncPBGroup && root.syncPBGroup.isSync)
                root.timeline.redirectSynchronousButtonClick()
        }
        function onPlayBookmark(bmkID, timestamp) {
            if (!root.timeline)
                return
            root.timeline.closeExport()
            root.timeline.seekToBookmark(timestamp)
        }
    }

    Connections {
        target: root.intervalSearchPlugin
        ignoreUnknownSignals: true
        function onTimeLineIntervalsChanged(uid) {
            if (root.viewcell && root.viewcell.uid === uid)
                core.refreshRecordingFlags()
        }
    }

    Connections {
        target: root.timeline
        ignoreUnknownSignals: true
        function onPlayButtonClicked() { core.runButton(true) }
        function onRewindButtonClicked() { core.runButton(false) }
        function onPauseButtonClicked() { core.pauseButton() }
        function onNextFrameButtonClicked(timestamp) { core.stepButton(true, timestamp) }
        function onPreviousFrameButtonClicked(timestamp) { core.stepButton(false, timestamp) }
        function onPlayOnTimestamp(timestamp) {
            core.runFrom(true, timestamp)
            core.dragDir = DraggingDir.none
        }
        function onRewindOnTimestamp(timestamp) {
            core.runFrom(false, timestamp)
            core.dragDir = DraggingDir.none
        }
        function onSeek(timestamp) { core.seek(timestamp) }
        function onDateTimeStartEditing() { core.tmpEditedFocusViewcellUID = root.viewcell ? root.viewcell.uid : "" }
        function onDateTimeSettingChanged(timestamp, previousPlayStatus) {
            // the focus moved to another cell meanwhile: the date was meant for the first one
            if (root.viewcell && root.viewcell.uid === core.tmpEditedFocusViewcellUID)
                core.seek(timestamp)
        }
        function onTimeSliceClicked() { core.sliceClicked() }
        function onSeekToBookmark(timestamp) { core.bookmarkSeek(timestamp) }
        function onAddBookmark(startTimestamp, endTimestamp) { core.addBookmarks(startTimestamp, endTimestamp) }
        function onStartToExportVideoClip(startTimestamp, endTimestamp) { core.exportClips(startTimestamp, endTimestamp) }
        function onCancelExportTask(taskID) { exportCtrl.cancelTask(taskID) }
        function onRetryExportTask(taskID) { exportCtrl.retryTask(taskID) }
        function onCleanAllExportTasks() { exportCtrl.clearAllTasks() }
        function onOpenExportDownloadFolder() { core.openExportFolder() }
        function onSpeedUpButtonClicked(speed) { core.setSpeed(speed) }
        function onSpeedDownButtonClicked(speed) { core.setSpeed(speed) }
        function onSpeedResetButtonClicked() { core.setSpeed(KvViewCellPlaySpeed.playSpeed_1x) }
        function onSynchronousButtonClicked() {
            if (!root.syncPBGroup)
                return
            if (root.syncPBGroup.isSync)
                root.syncPBGroup.stopSync()
            else
                root.syncPBGroup.startSync()
        }
        function onSwitchToLive() { if (root.viewcell) root.viewcell.changeToLive() }
        function onEventTypeListChanged(eventTypeList) { if (root.viewcell) root.viewcell.eventTypeList = eventTypeList }
        function onUpdateTimelineContent(visualHeadTimestamp, visualTailTimestamp, millisecondPerPixelSize) {
            core.sendBoundary()
        }
        function onIndicatorTimestampChanged() { core.indicatorChanged() }
    }

    Component.onCompleted: {
        if (intervalSearchPlugin)
            intervalSearchPlugin.queryFrom = MediaQuerySource.localServer
        core.additionalBufferTime = 0
        updateTimelineFocusInfo()
    }
}
