.import "DeviceQueryTypes.js" as T

// The state of a play-status icon from a play speed, the sync mode or the timeline's play state.
// A null icon is left alone; a value without a state leaves the icon's state as it is.

var _speedStates = ["Speed_1/64X", "Speed_1/32X", "Speed_1/16X", "Speed_1/8X", "Speed_1/4X", "Speed_1/2X",
                    "Speed_1X", "Speed_2X", "Speed_4X", "Speed_8X", "Speed_16X", "Speed_32X", "Speed_64X"]

function _set(statusIcon, state) {
    if (statusIcon && state !== undefined)
        statusIcon.state = state
}

function setStatusIconStateByPlaySpeed(statusIcon, playSpeed) {
    var s = T.KvViewCellPlaySpeed
    if (typeof playSpeed !== "number" || playSpeed % 1 !== 0
            || playSpeed < s.playSpeed_1_64x || playSpeed > s.playSpeed_64x)
        return
    _set(statusIcon, _speedStates[playSpeed - s.playSpeed_1_64x])
}

function setStatusIconStateBySyncStatus(statusIcon, syncStatus) {
    _set(statusIcon, syncStatus ? "SyncMode" : "AsyncMode")
}

function setStatusIconStateByTimelineStatus(statusIcon, timelineStatus) {
    var t = T.TimelineStatus
    var states = {}
    states[t.playing] = "Play"
    states[t.rewinding] = "Rewind"
    states[t.pause] = "Pause"
    _set(statusIcon, states[timelineStatus])
}
