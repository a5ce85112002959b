import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../Common/Panel"
import "../../Common/Button"
import "../../KorvQuick/KvTimeline"
import "../../fonts"
import "../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../js/Logger.js" as Logger
import "Controls"
import "Decoration"
import "RightClickPanel"
import "."
import "TimelinePanelCtrl.js" as Ctrl

// The playback bar under the video: the timeline with its decorations, the row of controls above
// it, a right-click menu and a button that opens and closes the bar. It holds the play state the
// user sees (ePlayStatus, set by the playback mediator through setPlayState) and turns what the user
// does on it into signals for the mediator, which answers through the operations below. While a
// range is chosen (export or bookmark) ticks, steps, drags, zooms and plays keep to the range.
Panel {
    id: root

    readonly property int ePlayStatus: core.tmlPlayStatus
    readonly property int ePreviousPlayStatus: core.tmlPreviousPlayStatus
    readonly property int eplayStatusBeforeDragging: core.statusBeforeDragging
    readonly property real indicatorTimestamp: timeline.indicatorTimestamp
    readonly property real timelineVisualWidth: timeline.width
    readonly property int timelineScale: timeline.visualRangeScale
    readonly property int playSpeed: controls.playSpeed
    readonly property bool dragging: timeline.isIndicatorDragging || timeline.isTimelineDragging
                                     || timeline.isTimelineMoving
    readonly property bool isExportActive: controls.isExportActive
    readonly property bool isOpenedExportRangeSettingDialog: controls.isExportSettingOpened
    readonly property bool isSynchronous: controls.isSynchronous
    readonly property bool isOpened: core.opened
    readonly property alias visualHeadTimestamp: timeline.visualHeadTimestamp
    readonly property alias visualTailTimestamp: timeline.visualTailTimestamp
    readonly property alias millisecondPerPixelSize: timeline.millisecondPerPixelSize

    property var qryCameraRecInfo: [{ nodeIDs: [], path: "" }]
    property var hostWindow: typeof keslWin === "undefined" ? null : keslWin
    property bool enabledPreviousFrameButton: false
    property bool enabledNextFrameButton: false
    property bool enableSwitchButton: false
    property bool isSyncPlaybackAvailable: false
    property bool showSwitchToLiveButton: true
    property bool enableSwitchToLiveButtonForcely: false
    property var bookmarkModel: null
    property var recIntervalModel: null
    property var eventMergeModel: null
    property var exportTaskModel: null
    property var indicatorInfoModel: ListModel {}
    property int exportProgress: 0
    // the export task list's state (standby until the export controls say otherwise)
    property int exportTaskStatus: 0

    signal playButtonClicked()
    signal rewindButtonClicked()
    signal pauseButtonClicked()
    signal previousFrameButtonClicked(var timestamp)
    signal nextFrameButtonClicked(var timestamp)
    signal synchronousButtonClicked()
    signal speedUpButtonClicked(int speed)
    signal speedDownButtonClicked(int speed)
    signal speedResetButtonClicked()
    signal timeSliceClicked()
    signal dateTimeStartEditing()
    signal dateTimeSettingChanged(real timestamp, int previousPlayStatus)
    signal seek(real timestamp)
    signal updateTimelineContent(real visualHeadTimestamp, real visualTailTimestamp, real millisecondPerPixelSize)
    signal startToExportVideoClip(real startTimestamp, real endTimestamp)
    signal cancelExportTask(var taskID)
    signal retryExportTask(var taskID)
    signal cleanAllExportTasks()
    signal openExportDownloadFolder()
    signal eventTypeListChanged(var eventTypeList)
    signal updateExportSection(real timestamp)
    signal openBookmarkRangeSelector()
    signal closeBookmarkRangeSelector()
    signal eventCompEntered(var context)
    signal eventCompExited()
    signal seekToBookmark(real timestamp)
    signal playOnTimestamp(real timestamp)
    signal rewindOnTimestamp(real timestamp)
    signal addBookmark(real startTimestamp, real endTimestamp)
    signal switchToLive()

    implicitHeight: 62
    color: core.style.backgroundColor || "#1e2124"

    // ---- operations ----

    function setPlayState(status) {
        if ([TimelineStatus.stop, TimelineStatus.pause, TimelineStatus.playing, TimelineStatus.rewinding,
             TimelineStatus.live].indexOf(status) < 0) {
            Logger.error("setPlayState: not a play state: " + status, "TimelinePanel")
            return
        }
        if (status === core.tmlPlayStatus)
            return
        core.tmlPreviousPlayStatus = core.tmlPlayStatus
        core.tmlPlayStatus = status
    }
    function tickTock(timestamp) {
        if (!Ctrl.isTime(timestamp)) {
            Logger.error("tickTock: not a time: " + timestamp, "TimelinePanel")
            return
        }
        Ctrl.hdlrTickTock(timestamp)
    }
    function setSpeed(speed) { controls.setSpeed(speed) }
    function setEventList(list) {
        controls.setEventTypeList(list)
        eventTypeListChanged(list)
    }
    function setZoomTo(scale) { timeline.zoomTo(scale) }
    function resetDefault() {
        timeline.stopMoving()
        core.statusBeforeDragging = TimelineStatus.stop
        core.previousPlayStatusOfDateTimeEditing = TimelineStatus.stop
        setPlayState(TimelineStatus.stop)
        controls.resetSpeed()
        var now = Date.now()
        timeline.setDate(Ctrl.wholeHourBefore(now, SrvDateCtrl.getUtcOffsetSec(now)))
        closeExport()
        resetQryCameraRecInfo()
    }
    function switchToLiveMode() {
        resetDefault()
        setPlayState(TimelineStatus.live)
        controls.resetSyncCtrl()
    }
    function resetQryCameraRecInfo() { qryCameraRecInfo = [{ nodeIDs: [], path: "" }] }
    function closeExport() {
        controls.inactiveExportFunction()
        controls.updateCalendarAndTime(timeline.indicatorTimestamp)
    }
    function stopMoving() { timeline.stopMoving() }
    function show() { core.opened = true }
    function hide() { core.opened = false }
    function addUnderTimelineSection(list) {
        var now = timeline.underTmlCompList.slice()
        ;(list || []).forEach(function (c) { if (now.indexOf(c) < 0) now.push(c) })
        timeline.underTmlCompList = now
    }
    function removeUnderTimelineSection(list) {
        var out = list || []
        timeline.underTmlCompList = timeline.underTmlCompList.filter(function (c) { return out.indexOf(c) < 0 })
    }
    function resetUnderTimelineSection() {
        timeline.underTmlCompList = decorations.intervalLayer ? [decorations.intervalLayer] : []
    }
    function openBookmarkControl() {
        controls.openBookmarkControl()
        decorations.openWith("bookmark")
        openBookmarkRangeSelector()
    }
    function closeBookmarkControl() { controls.closeBookmarkControl() }
    function showExportTaskIsFullTip() { controls.showExportTaskIsFullTip() }
    function redirectPlayButtonClick() { controls.playClick() }
    function redirectRewindButtonClick() { controls.rewindClick() }
    function redirectSynchronousButtonClick() { controls.syncBtnClick() }
    function redirectNextFrameButton() { controls.nextFrameClick() }
    function redirectPreviousFrameButton() { controls.previousFrameClick() }
    function redirectSpeedUpButtonClick() { controls.speedUpClick() }
    function redirectSpeedDownButtonClick() { controls.speedDownClick() }
    function redirectSpeedResetButtonClick() { controls.speedResetClick() }

    QtObject {
        id: core
        property int tmlPlayStatus: TimelineStatus.stop
        property int tmlPreviousPlayStatus: TimelineStatus.stop
        property int statusBeforeDragging: TimelineStatus.stop
        property int previousPlayStatusOfDateTimeEditing: TimelineStatus.stop
        property real updateRuningTimestamp: 0
        property bool stripDragInRange: false
        property bool opened: false
        readonly property int maxSize: 1920
        // the smallest width of the main window
        readonly property int minSize: 1032
        readonly property real tmlRatioInMaxWinSize: 0.75
        readonly property real tmlRatioInMinWinSize: 0.95
        // the timeline's group of the preferences' style
        readonly property var style: (Preferences.settings.style && Preferences.settings.style.common
                                      && Preferences.settings.style.common.timeline) || ({})
    }

    onBgClicked: Ctrl.mouseBehavior(mouse, Qt.point(mouse.x, mouse.y))

    // the panel's background takes left clicks only: right clicks on it open the menu from here
    MouseArea {
        objectName: "timelinePanelRightClickArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: Ctrl.mouseBehavior(mouse, Qt.point(mouse.x, mouse.y))
    }
    onUpdateExportSection: decorations.updateExportSection(timestamp)

    PreviewAgent {
        id: previewAgent
        objectName: "previewAgent"
        onSeek: root.seek(timestamp)
    }

    TimelineDecorations {
        id: decorations
        objectName: "timelineDecorations"
        anchors.fill: timeline
        kvTml: timeline
        previewAgent: previewAgent
        tmlCtrls: controls
        timelinePanel: root
        checkIfExceedBoundaryAndMoveTimelineTo: Ctrl.checkIfExceedBoundaryAndMoveTimelineTo
        tmlPlayStatus: root.ePlayStatus
        bookmarkModel: root.bookmarkModel
        recIntervalModel: root.recIntervalModel
        eventMergeModel: root.eventMergeModel
        onBookmarkClicked: if (!root.isExportActive) root.seekToBookmark(timestamp)
        onPauseViewCell: root.pauseButtonClicked()
        onOpenRightClickMenu: Ctrl.openRightClickMenu(pos)
    }

    RightClickPanel {
        id: menu
        objectName: "timelineMenu"
        onEventTypeListChanged: {
            controls.setEventTypeList(eventTypeList)
            root.eventTypeListChanged(eventTypeList)
        }
        onOpenExportDateTimeSetting: {
            if (controls.isBookmarkActive)
                return
            controls.gotoExportMode()
            controls.openExportSetting(decorations.selectedRangeStart, decorations.selectedRangeEnd)
        }
    }

    TimelineControls {
        id: controls
        objectName: "timelineControls"
        x: timeline.x
        y: 20
        // the tips of the controls stand over the timeline
        z: 1
        width: timeline.width
        hostWindow: root.hostWindow
        eTmlPlayStatus: root.ePlayStatus
        zoomScale: timeline.visualRangeScale
        qryCameraRecInfo: root.qryCameraRecInfo
        isSyncPlaybackAvailable: root.isSyncPlaybackAvailable
        showSwitchToLiveButton: root.showSwitchToLiveButton
        enableSwitchToLiveButtonForcely: root.enableSwitchToLiveButtonForcely
        enabledPreviousFrameButton: root.enabledPreviousFrameButton
        enabledNextFrameButton: root.enabledNextFrameButton
        exportProgress: root.exportProgress
        exportTaskStatus: root.exportTaskStatus
        exportTaskModel: root.exportTaskModel
        onClickPlay: Ctrl.hdlrPlayButton()
        onClickRewind: Ctrl.hdlrRewindButton()
        onClickPause: root.pauseButtonClicked()
        onClickNextFrame: Ctrl.hdlrNextFrameButton()
        onClickPreviousFrame: Ctrl.hdlrPreviousFrameButton()
        onClickSyncPlayback: root.synchronousButtonClicked()
        onClickSpeedUp: root.speedUpButtonClicked(playSpeed)
        onClickSpeedDown: root.speedDownButtonClicked(playSpeed)
        onClickSpeedReset: root.speedResetButtonClicked()
        onClickZoomIn: Ctrl.hdlrZoom(true)
        onClickZoomOut: Ctrl.hdlrZoom(false)
        onStartEditingDateAndTime: Ctrl.hdlrDateTimeStartEditing()
        onHadBeenSetDateAndTime: Ctrl.hdlrDateTimeSet(timestamp)
        // start and end both 0: the range chosen on the timeline
        onClickToExportClips: {
            if (startTimestamp === 0 && endTimestamp === 0)
                root.startToExportVideoClip(decorations.selectedRangeStart, decorations.selectedRangeEnd)
            else
                root.startToExportVideoClip(startTimestamp, endTimestamp)
        }
        onCancelExportTask: root.cancelExportTask(taskID)
        onRetryExportTask: root.retryExportTask(taskID)
        onCleanAllExportTasks: root.cleanAllExportTasks()
        onOpenExportDownloadFolder: root.openExportDownloadFolder()
        onEventTypeListChanged: root.eventTypeListChanged(eventTypeList)
        onApplyBookmark: root.addBookmark(decorations.selectedRangeStart, decorations.selectedRangeEnd)
        onBookmarkControlClosed: {
            decorations.close()
            root.closeBookmarkRangeSelector()
        }
        onSwitchToLive: root.switchToLive()
        onIsExportActiveChanged: {
            if (isExportActive)
                decorations.openWith("export")
            else if (decorations.rangeKind === "export")
                decorations.close()
        }
    }

    KvTimeline {
        id: timeline
        objectName: "timeline"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Ctrl.timelineWidth(root.width, core.maxSize, core.minSize, core.tmlRatioInMaxWinSize,
                                  core.tmlRatioInMinWinSize)
        height: 41
        fontFamily: RobotoRegular.name
        indicatorInfoModel: root.indicatorInfoModel
        enableAdjIndicator: !decorations.isRangeSelecting
        hoverCursorSource: decorations.isRangeSelecting ? "../../img/timeline/cursor_export.svg" : ""
        indicator.running: Ctrl.isRunning()
        indicator.visible: timeline.isIndicatorDragging || !decorations.isRangeSelecting || decorations.showIndicator
                           || Ctrl.isRunning()
        indicator.dragMinX: Ctrl.getIndicatorDragMinX()
        indicator.dragMaxX: Ctrl.getIndicatorDragMaxX()
        onIndicatorTimestampChanged: Ctrl.hdlrIndicatorChanged()
        onDraggingStart: Ctrl.hdlrDragStart()
        onDraggingStopToSetTimeChanged: Ctrl.hdlrDragEnd(timestamp)
        onClickToSetTimeChanged: root.timeSliceClicked()
        onVisualBoundaryChanged: root.updateTimelineContent(visualHeadTimestamp, visualTailTimestamp,
                                                            millisecondPerPixelSize)
        onClicked: Ctrl.mouseBehavior(mouse, timeline.mapToItem(root, pos, mouse.y))
        // the band of the recording intervals
        intervalSectionBackgroundGradient: Gradient {
            GradientStop { position: 0; color: core.style.intervalSectionGradientStart || "transparent" }
            GradientStop {
                position: core.style.intervalSectionGradientMiddlePosition === undefined
                          ? 0.5 : core.style.intervalSectionGradientMiddlePosition
                color: core.style.intervalSectionGradientMiddle || "transparent"
            }
            GradientStop { position: 1; color: core.style.intervalSectionGradientEnd || "transparent" }
        }
        onCompHovered: root.eventCompEntered(context)
        onCompExited: root.eventCompExited()
    }

    // opens and closes the bar
    IconTextButton {
        id: switchButton
        objectName: "timelineSwitchButton"
        anchors.right: parent.right
        anchors.rightMargin: 30
        anchors.top: parent.top
        width: 30
        height: 20
        extraWidth: 0
        extraHeight: 0
        visible: root.enableSwitchButton
        enabled: root.enableSwitchButton
        buttonColor: "transparent"
        activeFocusOnPress: false
        iconSourceSize: Qt.size(24, 20)
        iconSource: core.opened ? (hovered ? "../../img/btn_timeline_panel_back_hover.svg" : "../../img/btn_timeline_panel_back.svg")
                                : (hovered ? "../../img/btn_timeline_panel_hover.svg" : "../../img/btn_timeline_panel.svg")
        onClicked: if (buttonTypeEnum === Qt.LeftButton) core.opened = !core.opened
    }

    Component.onCompleted: {
        resetUnderTimelineSection()
        timeline.aboveTmlCompList = decorations.aboveLayers
        timeline.movingTo(Date.now())
    }
}
