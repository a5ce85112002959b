import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// What the mediator and the synchronised group read of a cell and call on it, each call recorded in
// order as { call, args }. The calls change nothing: the tests set the state they need.
Item {
    id: root

    property string nodeID: ""
    property string uid: "cell-" + Math.random().toString(36).slice(2)
    property bool isLive: false
    readonly property bool isEmpty: nodeID === ""
    readonly property bool isEmap: false
    property bool isNVRDevice: false
    property int playState: KvViewCellPlayState.stopped
    property var playDir: KvViewCellPlayDir.forward
    property int playSpeed: 0
    property real playingTime: 0
    property real playbackTime: 0
    property real oneFrameRecordingTime: 0
    property var eventTypeList: []
    property real startTimestamp: 0
    property var syncPBGrp: null
    property var calls: []

    signal addBookmark(var timestamp)
    signal queryBookmarkList(var callback)
    signal deleteBookmark(var bmkID, var updateFunc)

    function record(call, args) {
        var c = calls.slice()
        c.push({ call: call, args: Array.prototype.slice.call(args) })
        calls = c
    }
    function callNames() { return calls.map(function (c) { return c.call }) }
    function clear() { calls = [] }

    function play(playType) { record("play", arguments) }
    function pause() { record("pause", arguments) }
    function stop() { record("stop", arguments) }
    function rewind() { record("rewind", arguments) }
    function seek(dir, t) { record("seek", arguments) }
    function seekForward(t) { record("seekForward", arguments) }
    function seekBackward(t) { record("seekBackward", arguments) }
    function nextFrame(t) { record("nextFrame", arguments) }
    function previousFrame(t) { record("previousFrame", arguments) }
    function changeToPlaybackAt(t) { record("changeToPlaybackAt", arguments) }
    function changeToPlaybackRewindAt(t) { record("changeToPlaybackRewindAt", arguments) }
    function changeToLive() { record("changeToLive", arguments) }
}
