import QtQuick 2.15
import "../BlockPanel"
import "../Button"
import "../Bookmark"
import "../LazyWindow"
import "../ViewCell"
import "../../fonts"
import "../../KorvQuick/KvViewCell"
import "../../VideoPanel"
import "../../Playback/TimelinePanel"
import "../../Playback/TimelinePanel/Controls/EventControl"
import "../../Playback/PlayControlMediator"
import "../../Playback/TimelinePanel/Decoration/DecorationUtil.js" as DecorationUtil
import ".."
import "."

// A player of one camera's recording over the view: a large cell with its title, a close button,
// previous/next clip buttons, a right-click menu and a timeline of its own that slides in from
// below, all driven by a playback mediator of its own (no video panel behind it). Given clips it
// plays them one after another (interval playing: at a clip's end it jumps to the next clip's start
// and pauses at the last clip's end) or only positions on a clip's start (start-time-only playing).
// Hidden until shown; hiding stops the cell.
//
//   SimplePlayPanel {
//       anchors.fill: parent
//       title: qsTr("Bookmark player")
//       addonIntervalModel: [{ startTimestamp: t0, endTimestamp: t0 + 60000 }, ...]   // sorted by start
//       onClosed: visible = false
//   }
//   player.visible = true; player.playVideo("C_1", t0)
//
// Clips are a list of {startTimestamp, endTimestamp} or a model with startTimestampRole and an end
// in endTimestampRole or endUtcTSRole; anything else counts as no clips. Finding the clip of a time
// scans the clips once (linear in their number); it runs on each frame while playing.
BlockPanel {
    id: root
    objectName: "simplePlayPanel"
    visible: false

    readonly property QtObject ePlayingMode: QtObject {
        readonly property int eIntervalPlaying: 0
        readonly property int eStartTimeOnlyPlaying: 1
    }

    property string nodeID: ""
    property var addonIntervalModel: null
    // components added to the timeline's under layer while the panel shows
    property var addonIntervalCompList: []
    property int playingMode: ePlayingMode.eIntervalPlaying
    property int clipDurationInMs: 1000
    // set by players whose snapshots carry a mark of their own in the file name
    property string snapshotPostfixNotation: ""
    property bool fullscreen: false
    property bool showThumbnailCtrl: true
    property bool showBookmarkCollectionButton: true
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property string title: ""

    readonly property int simpleTimelinePlayStatus: timeline.ePlayStatus
    readonly property real simpleTimelineVisualWidth: timeline.timelineVisualWidth
    readonly property int intervalCnt: core.endOfModelRow
    // row of the clip being played; -1 before any
    readonly property int curPlayRow: core.curPlayRow
    readonly property alias viewCell: cell
    readonly property alias timelinePanel: timeline
    readonly property alias mediator: mediator
    readonly property alias clipControls: clipControls
    readonly property alias rightClickMenu: menu
    readonly property alias statusIcon: statusIcon

    // Clip stepping; derived players may put their own functions here.
    property var playNextVideo: function () { core.playNext() }
    property var playPreviousVideo: function () { core.playPrevious() }
    property var hasNextVideo: function () { return core.hasNext() }
    property var hasPreviousVideo: function () { return core.hasPrevious() }

    signal openBookmarkCollection()
    signal openThumbnailSearchPanel(var nodeID, var timestamp, var resolution)
    signal closed()
    signal visited(var timestamp)

    // The clip of the time becomes current and the cell plays the camera forward from it.
    function play(startTimestamp) {
        if (!core.isTime(startTimestamp)) {
            core.log("play: not a time: " + startTimestamp)
            return
        }
        core.curPlayRow = core.findRow(startTimestamp)
        core.attachModels()
        cell.nodeID = root.nodeID
        cell.endTimestamp = 0
        cell.startTimestamp = startTimestamp
        // the mediator reads a playback cell (a cell not yet played counts as live)
        cell.setPlayType(KvViewCellPlayType.playback)
        mediator.updateTimelineFocusInfo()
        core.restart(true, startTimestamp)
        core.curPlayRow = core.findRow(startTimestamp)
    }
    // The cell plays backward from the time.
    function rewind(startTimestamp) {
        if (!core.isTime(startTimestamp)) {
            core.log("rewind: not a time: " + startTimestamp)
            return
        }
        core.restart(false, startTimestamp)
    }
    function playVideo(nodeId, playTimestamp) {
        nodeID = nodeId
        play(playTimestamp)
    }

    blkRect.opacity: 0.9
    blkRect.gradient: Gradient {
        GradientStop { position: 0; color: "#2b3033" }
        GradientStop { position: 1; color: "#121314" }
    }

    onVisibleChanged: visible ? core.shown() : core.hidden()

    Keys.onPressed: core.keyPressed(event)

    QtObject {
        id: core

        property int curPlayRow: -1
        property int endOfModelRow: 0
        readonly property string kind: DecorationUtil.formOf(root.addonIntervalModel)
        readonly property real curStart: clipAt(curPlayRow).start
        readonly property real curEnd: clipAt(curPlayRow).end
        // a jump or a pause at a clip's end waits for its turn
        property var pendingStep: null
        property string modelsUid: ""
        property var eventFilterModel: null
        property var eventTypes: ["none"].concat(EventType.allEvent())

        readonly property int timelineHeight: 140
        readonly property real normalHeight0: Math.max(0, root.height * 0.7 - 10)
        // at least 800 px wide (80 % of a narrower panel), wider as the height allows at 16:9
        readonly property real normalWidth: Math.min(Math.max(800, normalHeight0 * 16 / 9), root.width * 0.8)
        readonly property real normalHeight: Math.min(normalHeight0, normalWidth * 9 / 16)
        property real fullHeight: timeline.isOpened ? root.height - timelineHeight : root.height
        Behavior on fullHeight { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }

        onCurStartChanged: if (curStart !== -1) root.visited(curStart)

        function log(text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "SimplePlayPanel", text)
        }
        function isTime(t) { return typeof t === "number" && isFinite(t) }

        // ---- clips ----

        function countClips() {
            // read here, not from the binding: this runs on the same change that re-evaluates it
            var m = root.addonIntervalModel
            var kind = DecorationUtil.formOf(m)
            if (kind === "list")
                return m.length
            if (kind === "model")
                return typeof m.count === "number" ? m.count : m.rowCount()
            return 0
        }
        function refreshCount() { endOfModelRow = countClips() }
        // {start, end} of a row; -1 for both when the row is not a clip
        function clipAt(row) {
            var m = root.addonIntervalModel
            var none = { start: -1, end: -1 }
            if (row < 0 || row >= endOfModelRow)
                return none
            var start, end
            if (DecorationUtil.formOf(m) === "list") {
                var r = m[row]
                if (!r)
                    return none
                start = r.startTimestamp
                end = r.endTimestamp
            } else if (typeof m.FindItemValue === "function") {
                start = m.FindItemValue(row, "startTimestampRole")
                end = DecorationUtil.endOf({ endTimestampRole: m.FindItemValue(row, "endTimestampRole"),
                                             endUtcTSRole: m.FindItemValue(row, "endUtcTSRole") })
            } else if (typeof m.get === "function") {
                var g = m.get(row)
                start = g ? g.startTimestampRole : undefined
                end = DecorationUtil.endOf(g)
            }
            return { start: isTime(start) ? start : -1, end: isTime(end) ? end : -1 }
        }
        // The clip of a time: the one before the first clip starting after it (at least the first),
        // else the last; -1 without clips.
        function findRow(t) {
            var n = endOfModelRow
            for (var i = 0; i < n; ++i) {
                if (clipAt(i).start > t)
                    return Math.max(0, i - 1)
            }
            return n - 1
        }

        // ---- playing ----

        function status() { return timeline.ePlayStatus }
        function restart(forward, t) {
            cell.stop()
            cell.startTimestamp = t
            if (forward)
                cell.play(KvViewCellPlayType.playback)
            else
                cell.rewind()
        }
        // Playback goes on from a clip's start in the direction it runs.
        function jumpTo(t) {
            if (!(isTime(t) && t > 0))
                return
            if (status() === TimelineStatus.rewinding) {
                cell.seekBackward(t, true)
                timeline.setPlayState(TimelineStatus.rewinding)
            } else {
                cell.seekForward(t, true)
                timeline.setPlayState(TimelineStatus.playing)
            }
        }
        function later(step) {
            pendingStep = step
            stepTimer.restart()
        }
        // On each new playing time: the clip follows it and, in interval playing, the end of a clip
        // moves on to the next one (or pauses at the last one's end).
        function follow() {
            var t = cell.playingTime
            var s = status()
            if (curPlayRow < 0 || curPlayRow >= endOfModelRow || s === TimelineStatus.pause || s === TimelineStatus.stop) {
                curPlayRow = findRow(t)
                return
            }
            curPlayRow = findRow(t)
            if (root.playingMode !== root.ePlayingMode.eIntervalPlaying || s === TimelineStatus.rewinding || pendingStep)
                return
            var row = curPlayRow, end = curEnd
            if (end < 0 || Math.floor(t / 1000) < Math.floor(end / 1000) || !(cell.startTimestamp < end))
                return
            if (row === endOfModelRow - 1) {
                later(function () {
                    cell.pause()
                    timeline.tickTock(end)
                    curPlayRow = endOfModelRow - 1
                })
            } else {
                later(function () {
                    curPlayRow = row + 1
                    jumpTo(curStart)
                })
            }
        }

        // ---- previous and next ----

        function indicator() { return timeline.indicatorTimestamp }
        function hasPrevious() {
            return endOfModelRow > 0 && indicator() >= clipAt(0).start + root.clipDurationInMs
        }
        function hasNext() {
            return endOfModelRow > 0 && (curPlayRow < endOfModelRow - 1
                                         || (curPlayRow === 0 && indicator() < clipAt(0).start))
        }
        function playPrevious() {
            if (!hasPrevious())
                return
            if (indicator() < curStart + root.clipDurationInMs || curPlayRow < 0)
                curPlayRow = Math.max(0, curPlayRow - 1)
            jumpTo(curStart)
        }
        function playNext() {
            if (!hasNext())
                return
            if (!(curPlayRow === 0 && indicator() < clipAt(0).start))
                curPlayRow = curPlayRow + 1
            jumpTo(curStart)
        }

        // ---- cell actions ----

        function hasCamera() { return cell.nodeID !== "" && !cell.isEmpty }
        function addBookmark() {
            cell.makeWidgetsNow()
            if (!hasCamera())
                return false
            cell.addBookmark(cell.playingTime)
            return true
        }
        function saveSnapshot() {
            cell.makeWidgetsNow()
            if (!hasCamera())
                return
            if (cell.snapshotAvailable)
                cell.saveSnapshot()
            else
                statusIcon.state = "SaveSnapshotFailed"
        }
        function toggleDigitalZoom() {
            cell.makeWidgetsNow()
            if (!hasCamera() || !cell.digitalZoomAvailable)
                return
            if (cell.digitalZoomLaunched)
                cell.closeDigitalZoom()
            else
                cell.openDigitalZoom(undefined, 100)
        }

        function keyPressed(event) {
            mediator.keyEventHandler(event)
            if (event.accepted)
                return
            var mods = event.modifiers & ~Qt.KeypadModifier
            var ctrlShift = Qt.ControlModifier | Qt.ShiftModifier
            if (mods === Qt.NoModifier && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
                if (endOfModelRow > 0) {
                    if (event.key === Qt.Key_Left)
                        root.playPreviousVideo()
                    else
                        root.playNextVideo()
                }
                event.accepted = true
            } else if (mods === ctrlShift && event.key === Qt.Key_B) {
                addBookmark()
                event.accepted = true
            } else if (mods === ctrlShift && event.key === Qt.Key_C) {
                saveSnapshot()
                event.accepted = true
            } else if (mods === ctrlShift && event.key === Qt.Key_Z) {
                toggleDigitalZoom()
                event.accepted = true
            } else if (event.key === Qt.Key_Escape) {
                if (root.fullscreen)
                    root.fullscreen = false
                else
                    root.closed()
                event.accepted = true
            }
        }

        // ---- the timeline's models ----

        function attachModels() {
            var uid = cell.uid
            if (uid === modelsUid)
                return
            modelsUid = uid
            var interval = typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin : null
            var bookmark = typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
            var events = typeof TimelineEventSearchPlugin !== "undefined" ? TimelineEventSearchPlugin : null
            timeline.recIntervalModel = interval ? interval.getIntervalModel(uid) : null
            timeline.bookmarkModel = bookmark ? bookmark.getBookmarkModelForTimeline(uid) : null
            var all = events ? events.getEventResultModel(uid) : null
            eventFilterModel = all && typeof all.GetFilterModel === "function"
                               ? all.GetFilterModel(EventUtil.getFilterRules(eventTypes), true) : null
            timeline.eventMergeModel = events ? events.getEventResultMergeModel(uid, eventFilterModel) : null
        }

        // ---- showing and hiding ----

        function shown() {
            timeline.addUnderTimelineSection(root.addonIntervalCompList)
            timeline.show()
            root.forceActiveFocus()
        }
        function hidden() {
            stepTimer.stop()
            pendingStep = null
            cell.stop()
            curPlayRow = -1
            menu.close()
            timeline.hide()
            timeline.resetDefault()
            timeline.removeUnderTimelineSection(root.addonIntervalCompList)
            root.fullscreen = false
            cell.playSpeed = KvViewCellPlaySpeed.playSpeed_1x
            timeline.setSpeed(KvViewCellPlaySpeed.playSpeed_1x)
        }
    }

    Timer {
        id: stepTimer
        interval: 1
        onTriggered: {
            var step = core.pendingStep
            core.pendingStep = null
            if (typeof step === "function")
                step()
        }
    }

    onAddonIntervalModelChanged: core.refreshCount()
    Component.onCompleted: core.refreshCount()
    Connections {
        target: core.kind === "model" ? root.addonIntervalModel : null
        ignoreUnknownSignals: true
        function onRowsInserted() { core.refreshCount() }
        function onRowsRemoved() { core.refreshCount() }
        function onModelReset() { core.refreshCount() }
        function onCountChanged() { core.refreshCount() }
    }

    Text {
        id: titleText
        objectName: "simplePlayPanelTitle"
        x: cell.x
        y: cell.y - height - 10
        visible: !root.fullscreen
        text: root.title
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 18
        elide: Text.ElideRight
        width: cell.width
    }

    LayoutPanelViewCell {
        id: cell
        objectName: "simplePlayPanelCell"
        x: root.fullscreen ? 0 : Math.round((root.width - width) / 2)
        y: root.fullscreen ? 0 : Math.round(Math.max(0, root.height - core.timelineHeight - height) / 2)
        width: root.fullscreen ? root.width : core.normalWidth
        height: root.fullscreen ? core.fullHeight : core.normalHeight
        hostWindow: root.hostWindow
        cellSelected: true
        isSingleView: true
        showCellMotion: true
        showTrackingBlock: true
        showMotionWindows: false
        showVCARules: false
        showRuleName: false
        showHumanDetectionArea: false
        showExclusiveArea: false
        showSmartSearch: false
        hideMergedBorder: true
        playTypeCtrlVisible: false
        showThumbnailCtrl: root.showThumbnailCtrl
        showBookmarkCollectionButton: root.showBookmarkCollectionButton

        onPlayingTimeChanged: core.follow()
        onDoubleClicked: root.fullscreen = !root.fullscreen
        onRequireRightClickMenu: menu.setup(cell, mouse)
        onOpenBookmarkSearchPanel: root.openBookmarkCollection()
        onOpenBookmarkSettings: bookmarkSettings.make().openDialog()
        onPlayBookmark: core.jumpTo(timestamp)
        onOpenThumbnailSearch: root.openThumbnailSearchPanel(root.nodeID, cell.playbackTime, cell.resolution)
        onSnapshotSaved: statusIcon.state = success ? "SaveSnapshotDone" : "SaveSnapshotFailed"
    }

    ChangeClipControls {
        id: clipControls
        objectName: "changeClipControls"
        x: cell.x
        y: cell.y
        width: cell.width
        height: cell.height
        z: 5
        minimalMode: root.fullscreen || cell.width <= 800
        hasPrevious: root.hasPreviousVideo()
        hasNext: root.hasNextVideo()
        onPrevious: root.playPreviousVideo()
        onNext: root.playNextVideo()
    }

    VideoPanelStatusIcon {
        id: statusIcon
        objectName: "simplePlayPanelStatusIcon"
        z: 30
        x: cell.x + (cell.width - width) / 2
        y: cell.y + (cell.height - height) / 2
    }

    IconTextButton {
        id: closeButton
        objectName: "simplePlayPanelClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        z: 10
        width: 40
        height: 40
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        activeFocusOnPress: false
        iconSourceSize: Qt.size(24, 24)
        iconSource: "../../img/btn_window_close.svg"
        tooltip.text: qsTr("Close")
        onClicked: if (buttonTypeEnum === Qt.LeftButton) root.closed()
    }

    TimelinePanel {
        id: timeline
        objectName: "simplePlayTimeline"
        width: root.width
        height: core.timelineHeight
        y: isOpened ? root.height - height : root.height
        z: 20
        visible: isOpened || slide.running
        hostWindow: root.hostWindow
        showSwitchToLiveButton: false
        enableSwitchButton: true
        enabledPreviousFrameButton: mediator.isPreviousFrameButtonEnable()
        enabledNextFrameButton: mediator.isNextFrameButtonEnable()
        Behavior on y { NumberAnimation { id: slide; duration: 500; easing.type: Easing.OutCubic } }
        onEventTypeListChanged: {
            core.eventTypes = eventTypeList
            if (core.eventFilterModel && typeof core.eventFilterModel.UpdateFilterRules === "function")
                core.eventFilterModel.UpdateFilterRules(EventUtil.getFilterRules(eventTypeList), true)
        }
        onEventCompEntered: EventUtil.setEventModel(indicatorInfoModel, context)
        onEventCompExited: indicatorInfoModel.clear()
    }

    PlayControlMediator {
        id: mediator
        objectName: "simplePlayMediator"
        timeline: timeline
        // a hidden player's cell is nobody's focus: its stop does not reach the reset timeline
        viewcell: root.visible ? cell : null
        statusIconHdlr: statusIcon
    }

    ViewCellRightClickMenu {
        id: menu
        onDigitalZoom: core.toggleDigitalZoom()
        onBookmark: {
            if (core.addBookmark())
                statusIcon.state = "BookmarkMode"
        }
        onSnapshot: core.saveSnapshot()
        // the keys go to the player again
        onChosen: root.forceActiveFocus()
    }

    LazyWindow {
        id: bookmarkSettings
        BookmarkSettingsDialog { onApplyCustomizeSetting: timeline.openBookmarkControl() }
    }

    Connections {
        target: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
        enabled: root.visible
        ignoreUnknownSignals: true
        function onAddBookmarksResponsed(failCamNameList) {
            var failed = failCamNameList && failCamNameList.length !== undefined ? failCamNameList.length : 0
            statusIcon.state = failed === 0 ? "BookmarkMode" : "CantBookmarkMode"
        }
    }
}
