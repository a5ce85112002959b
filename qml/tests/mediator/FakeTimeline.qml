import QtQuick 2.15
import "qrc:/Kesl2/Playback/TimelinePanel"

// What the mediator reads of the timeline panel and calls on it, each call recorded in order as
// { call, args }. The redirect operations record only: the tests emit the panel's signals themselves.
Item {
    id: root

    property int ePlayStatus: TimelineStatus.stop
    property int ePreviousPlayStatus: TimelineStatus.stop
    property real indicatorTimestamp: 0
    property bool dragging: false
    property bool isSyncPlaybackAvailable: true
    property bool enabledPreviousFrameButton: false
    property bool enabledNextFrameButton: false
    property real visualHeadTimestamp: 1000
    property real visualTailTimestamp: 9000
    property real millisecondPerPixelSize: 10
    property int playSpeed: 0
    property var qryCameraRecInfo: [{ nodeIDs: [], path: "" }]
    property var exportTaskModel: null
    property real exportProgress: 0
    property int exportTaskStatus: 0
    property var calls: []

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
    signal eventTypeListChanged(var eventTypeList)
    signal seekToBookmark(real timestamp)
    signal playOnTimestamp(real timestamp)
    signal rewindOnTimestamp(real timestamp)
    signal switchToLive()
    signal addBookmark(real startTimestamp, real endTimestamp)
    signal startToExportVideoClip(real startTimestamp, real endTimestamp)
    signal cancelExportTask(var taskID)
    signal retryExportTask(var taskID)
    signal cleanAllExportTasks()
    signal openExportDownloadFolder()

    function record(call, args) {
        var c = calls.slice()
        c.push({ call: call, args: Array.prototype.slice.call(args) })
        calls = c
    }
    function callNames() { return calls.map(function (c) { return c.call }) }
    function argsOf(call) { return calls.filter(function (c) { return c.call === call }).map(function (c) { return c.args }) }
    function clear() { calls = [] }

    function setPlayState(status) {
        record("setPlayState", arguments)
        if (status === ePlayStatus)
            return
        ePreviousPlayStatus = ePlayStatus
        ePlayStatus = status
    }
    function setSpeed(speed) { record("setSpeed", arguments); playSpeed = speed }
    function tickTock(t) { record("tickTock", arguments) }
    function resetDefault() { record("resetDefault", arguments); setPlayState(TimelineStatus.stop) }
    function switchToLiveMode() { record("switchToLiveMode", arguments); setPlayState(TimelineStatus.live) }
    function setEventList(list) { record("setEventList", arguments) }
    function closeExport() { record("closeExport", arguments) }
    function openBookmarkControl() { record("openBookmarkControl", arguments) }
    function showExportTaskIsFullTip() { record("showExportTaskIsFullTip", arguments) }
    function redirectPlayButtonClick() { record("redirectPlayButtonClick", arguments) }
    function redirectRewindButtonClick() { record("redirectRewindButtonClick", arguments) }
    function redirectSynchronousButtonClick() { record("redirectSynchronousButtonClick", arguments) }
    function redirectNextFrameButton() { record("redirectNextFrameButton", arguments) }
    function redirectPreviousFrameButton() { record("redirectPreviousFrameButton", arguments) }
    function redirectSpeedUpButtonClick() { record("redirectSpeedUpButtonClick", arguments) }
    function redirectSpeedDownButtonClick() { record("redirectSpeedDownButtonClick", arguments) }
    function redirectSpeedResetButtonClick() { record("redirectSpeedResetButtonClick", arguments) }
}
