import QtQuick 2.15
import "../../../KorvQuick/KvTimeline"
import "ExportControl"
import "EventControl"
import ".."
import "."

// The row of controls above the timeline: date and time, the live and synchronised-playback
// buttons, the four play buttons, the speed, the export controls (or, while a bookmark range is
// chosen, the bookmark buttons), the event filter and the zoom buttons. It turns clicks into its own
// signals, which the timeline panel passes on, and keeps the speed, the sync flag and the shown
// time. What is usable follows the panel's play state (eTmlPlayStatus).
Item {
    id: root

    readonly property bool isExportActive: exportControls.active
    readonly property bool isExportSettingOpened: exportControls.isSettingOpened
    readonly property bool isSynchronous: syncButton.isSynchronous
    readonly property int playSpeed: speedControl.speed
    readonly property bool isBookmarkActive: bookmarkControl.isActive
    property var hostWindow: typeof keslWin === "undefined" ? null : keslWin
    property bool invalidExport: false
    property bool isSyncPlaybackAvailable: false
    property bool showSwitchToLiveButton: true
    property bool enableSwitchToLiveButtonForcely: false
    property int eTmlPlayStatus: TimelineStatus.stop
    property int zoomScale: KvTimelineRange._3day
    property int exportProgress: 0
    property int exportTaskStatus: 0
    property var exportTaskModel: null
    property var qryCameraRecInfo: [{ nodeIDs: [], path: "" }]
    property alias enabledPreviousFrameButton: playControl.enabledPreviousFrameButton
    property alias enabledNextFrameButton: playControl.enabledNextFrameButton
    readonly property bool isStandalone: typeof uifEnv !== "undefined" && typeof framework !== "undefined"
                                         && framework !== null && framework.isStandalone === true
    // neither stopped nor live: there is a recording being played
    readonly property bool isPlayback: eTmlPlayStatus !== TimelineStatus.stop && eTmlPlayStatus !== TimelineStatus.live

    signal startEditingDateAndTime()
    signal hadBeenSetDateAndTime(real timestamp)
    signal clickPlay()
    signal clickPause()
    signal clickRewind()
    signal clickNextFrame()
    signal clickPreviousFrame()
    signal clickToExportClips(real startTimestamp, real endTimestamp)
    signal clickSyncPlayback()
    signal clickSpeedUp()
    signal clickSpeedDown()
    signal clickSpeedReset()
    signal clickZoomIn()
    signal clickZoomOut()
    signal eventTypeListChanged(var eventTypeList)
    signal cancelExportTask(var taskID)
    signal retryExportTask(var taskID)
    signal cleanAllExportTasks()
    signal openExportDownloadFolder()
    signal applyBookmark()
    signal bookmarkControlClosed()
    signal switchToLive()

    height: 30

    function playClick() { playControl.playClick() }
    function rewindClick() { playControl.rewindClick() }
    function previousFrameClick() { playControl.previousFrameClick() }
    function nextFrameClick() { playControl.nextFrameClick() }
    function syncBtnClick() { if (syncButton.visible && syncButton.enabled) syncButton.clicked() }
    function speedUpClick() { speedControl.speedUp() }
    function speedDownClick() { speedControl.speedDown() }
    function speedResetClick() { speedControl.speedReset() }

    function updateCalendarAndTime(timestamp) { dateTime.updateCalendarAndTime(timestamp) }
    function inactiveExportFunction() { exportControls.inactiveExport() }
    function setSpeed(speed) { return speedControl.setSpeed(speed) }
    function resetSpeed() { speedControl.resetSpeed() }
    function resetSyncCtrl() { syncButton.reset() }
    function showExportTaskIsFullTip() { exportControls.showTaskFullTip() }
    function gotoExportMode() { exportControls.gotoExportMode() }
    function openExportSetting(start, end) { exportControls.openSetting(start, end) }
    function getEventTypeList() { return eventFilter.getEventTypeList() }
    function setEventTypeList(list) { eventFilter.setEventTypeList(list) }
    function openBookmarkControl() {
        if (exportControls.active)
            exportControls.inactiveExport()
        bookmarkControl.open()
    }
    function closeBookmarkControl() { bookmarkControl.close() }

    DateTimeControl {
        id: dateTime
        objectName: "dateTimeControl"
        // its warning stands over the buttons beside it
        z: 1
        anchors.verticalCenter: parent.verticalCenter
        qryCameraRecInfo: root.qryCameraRecInfo
        onStartEditingDateAndTime: root.startEditingDateAndTime()
        onHadBeenSetDateAndTime: root.hadBeenSetDateAndTime(timestamp)
    }

    Row {
        objectName: "liveSyncRow"
        anchors.left: dateTime.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        SwitchToLiveControl {
            objectName: "switchToLiveButton"
            visible: !root.isStandalone && ((root.isPlayback && root.showSwitchToLiveButton)
                                            || root.enableSwitchToLiveButtonForcely)
            onClicked: root.switchToLive()
        }
        // a disabled button's mouse catcher stays in here, out of the row's layout
        Item {
            width: 30
            height: 30
            visible: root.isSyncPlaybackAvailable
            SyncPlaybackControl {
                id: syncButton
                objectName: "syncPlaybackButton"
                enabled: root.isPlayback
                onSyncClicked: root.clickSyncPlayback()
            }
        }
    }

    PlayControl {
        id: playControl
        objectName: "playControl"
        anchors.centerIn: parent
        eTmlPlayStatus: root.eTmlPlayStatus
        isStandalone: root.isStandalone
        onClickPlay: root.clickPlay()
        onClickPause: root.clickPause()
        onClickRewind: root.clickRewind()
        onClickNextFrame: root.clickNextFrame()
        onClickPreviousFrame: root.clickPreviousFrame()
    }

    Row {
        objectName: "rightRow"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        SpeedControl {
            id: speedControl
            objectName: "speedControl"
            enabled: root.isPlayback
            onClickSpeedUp: root.clickSpeedUp()
            onClickSpeedDown: root.clickSpeedDown()
            onClickSpeedReset: root.clickSpeedReset()
        }
        ExportControl {
            id: exportControls
            objectName: "exportControls"
            showControls: !bookmarkControl.isActive
            // nothing to export while stopped or live; the task list stays reachable
            disableExport: !root.isPlayback
            invalid: root.invalidExport
            progress: root.exportProgress
            taskStatus: root.exportTaskStatus
            exportTaskModel: root.exportTaskModel
            qryCameraRecInfo: root.qryCameraRecInfo
            hostWindow: root.hostWindow
            onClickToStartExport: root.clickToExportClips(startTimestamp, endTimestamp)
            onCancelTask: root.cancelExportTask(taskID)
            onRetryTask: root.retryExportTask(taskID)
            onCleanAllTasks: root.cleanAllExportTasks()
            onOpenDownloadFolder: root.openExportDownloadFolder()
        }
        BookmarkControl {
            id: bookmarkControl
            objectName: "bookmarkControl"
            onApplyBookmark: root.applyBookmark()
            onClosed: root.bookmarkControlClosed()
        }
        EventControl {
            id: eventFilter
            objectName: "eventFilter"
            hostWindow: root.hostWindow
            visible: !root.isStandalone
            enabled: root.isPlayback
            onEventTypeListChanged: root.eventTypeListChanged(eventTypeList)
        }
        ZoomControl {
            id: zoomControl
            objectName: "zoomControl"
            zoomScale: root.zoomScale
            hostWindow: root.hostWindow
            onClickZoomIn: root.clickZoomIn()
            onClickZoomOut: root.clickZoomOut()
        }
    }
}
