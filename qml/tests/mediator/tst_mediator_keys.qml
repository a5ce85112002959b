import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Playback/TimelinePanel"

// The key table and the action table over a fake timeline: which key runs which redirected click.
MediatorTestCase {
    name: "MediatorKeys"

    function keyEvent(key, modifiers) { return { key: key, modifiers: modifiers, accepted: false } }

    function test_keys_data() {
        var ts = TimelineStatus, K = Qt.KeypadModifier, C = Qt.ControlModifier
        return [
            { tag: "space in stop", key: Qt.Key_Space, mods: 0, status: [ts.stop, ts.stop], calls: [] },
            { tag: "space in live", key: Qt.Key_Space, mods: 0, status: [ts.live, ts.stop], calls: [] },
            { tag: "space playing", key: Qt.Key_Space, mods: 0, status: [ts.playing, ts.pause], calls: ["redirectPlayButtonClick"] },
            { tag: "space after pause from playing", key: Qt.Key_Space, mods: 0, status: [ts.pause, ts.playing],
              calls: ["redirectPlayButtonClick"] },
            { tag: "space after pause from rewinding", key: Qt.Key_Space, mods: 0, status: [ts.pause, ts.rewinding],
              calls: ["redirectRewindButtonClick"] },
            { tag: "ctrl left", key: Qt.Key_Left, mods: C, status: [ts.pause, ts.stop], calls: ["redirectRewindButtonClick"] },
            { tag: "ctrl left keypad", key: Qt.Key_Left, mods: C | K, status: [ts.pause, ts.stop], calls: ["redirectRewindButtonClick"] },
            { tag: "ctrl left while rewinding", key: Qt.Key_Left, mods: C, status: [ts.rewinding, ts.stop], calls: [] },
            { tag: "ctrl right", key: Qt.Key_Right, mods: C, status: [ts.pause, ts.stop], calls: ["redirectPlayButtonClick"] },
            { tag: "ctrl right keypad", key: Qt.Key_Right, mods: C | K, status: [ts.pause, ts.stop], calls: ["redirectPlayButtonClick"] },
            { tag: "ctrl up", key: Qt.Key_Up, mods: C, status: [ts.playing, ts.stop], calls: ["redirectSpeedUpButtonClick"] },
            { tag: "ctrl up keypad", key: Qt.Key_Up, mods: C | K, status: [ts.playing, ts.stop], calls: ["redirectSpeedUpButtonClick"] },
            { tag: "ctrl down", key: Qt.Key_Down, mods: C, status: [ts.playing, ts.stop], calls: ["redirectSpeedDownButtonClick"] },
            { tag: "ctrl down keypad", key: Qt.Key_Down, mods: C | K, status: [ts.playing, ts.stop], calls: ["redirectSpeedDownButtonClick"] },
            { tag: "ctrl shift s", key: Qt.Key_S, mods: C | Qt.ShiftModifier, status: [ts.pause, ts.stop],
              calls: ["redirectSynchronousButtonClick"] },
            { tag: "ctrl 1", key: Qt.Key_1, mods: C, status: [ts.pause, ts.stop], calls: ["redirectSpeedResetButtonClick"] },
            { tag: "shift left enabled", key: Qt.Key_Left, mods: Qt.ShiftModifier, status: [ts.pause, ts.stop], prev: true,
              calls: ["redirectPreviousFrameButton"] },
            { tag: "shift left disabled", key: Qt.Key_Left, mods: Qt.ShiftModifier, status: [ts.pause, ts.stop], calls: [] },
            { tag: "shift right enabled", key: Qt.Key_Right, mods: Qt.ShiftModifier, status: [ts.pause, ts.stop], next: true,
              calls: ["redirectNextFrameButton"] },
            { tag: "shift right disabled", key: Qt.Key_Right, mods: Qt.ShiftModifier, status: [ts.pause, ts.stop], calls: [] },
            { tag: "unbound ctrl x", key: Qt.Key_X, mods: C, status: [ts.playing, ts.stop], calls: [], accepted: false },
            { tag: "plain left", key: Qt.Key_Left, mods: 0, status: [ts.playing, ts.stop], calls: [], accepted: false }
        ]
    }
    function test_keys(data) {
        var t = makeTimeline({ enabledPreviousFrameButton: !!data.prev, enabledNextFrameButton: !!data.next })
        var m = makeMediator({ timeline: t, viewcell: playbackCell() })
        t.ePlayStatus = data.status[0]
        t.ePreviousPlayStatus = data.status[1]
        var e = keyEvent(data.key, data.mods)
        m.keyEventHandler(e)
        compare(t.callNames(), data.calls)
        // a matched key is accepted even when its action had nothing to do
        compare(e.accepted, data.accepted === undefined ? true : data.accepted)
    }

    function test_keys_without_timeline() {
        var m = makeMediator({ viewcell: playbackCell() })
        var e = keyEvent(Qt.Key_Space, 0)
        m.keyEventHandler(e)
        compare(e.accepted, false)
        verify(m.runPlaybackAction("play"))
    }

    function test_actions_data() {
        var ts = TimelineStatus
        return [
            { tag: "playpause stop", action: "playpause", status: [ts.stop, ts.playing], calls: [] },
            { tag: "playpause pause after live", action: "playpause", status: [ts.pause, ts.live], calls: [] },
            { tag: "playpause rewinding", action: "playpause", status: [ts.rewinding, ts.stop], calls: ["redirectRewindButtonClick"] },
            { tag: "pause playing", action: "pause", status: [ts.playing, ts.stop], calls: ["redirectPlayButtonClick"] },
            { tag: "pause rewinding", action: "pause", status: [ts.rewinding, ts.stop], calls: ["redirectRewindButtonClick"] },
            { tag: "pause paused", action: "pause", status: [ts.pause, ts.playing], calls: [] },
            { tag: "pause live", action: "pause", status: [ts.live, ts.stop], calls: [] },
            { tag: "play paused", action: "play", status: [ts.pause, ts.stop], calls: ["redirectPlayButtonClick"] },
            { tag: "play live", action: "play", status: [ts.live, ts.stop], calls: ["redirectPlayButtonClick"] },
            { tag: "play playing", action: "play", status: [ts.playing, ts.stop], calls: [] },
            { tag: "rewind playing", action: "rewind", status: [ts.playing, ts.stop], calls: ["redirectRewindButtonClick"] },
            { tag: "rewind rewinding", action: "rewind", status: [ts.rewinding, ts.stop], calls: [] }
        ]
    }
    function test_actions(data) {
        var t = makeTimeline()
        var m = makeMediator({ timeline: t, viewcell: playbackCell() })
        t.ePlayStatus = data.status[0]
        t.ePreviousPlayStatus = data.status[1]
        m.playbackAction[data.action]()
        compare(t.callNames(), data.calls)
    }

    function test_unknown_action_logs_and_changes_nothing() {
        var t = makeTimeline()
        var m = makeMediator({ timeline: t, viewcell: playbackCell() })
        t.ePlayStatus = TimelineStatus.playing
        compare(m.runPlaybackAction("fastForward"), false)
        compare(m.runPlaybackAction("toString"), false)
        compare(t.callNames(), [])
        compare(logged("Error", "PlayControlMediator"), ["Unknown playback action: fastForward",
                                                         "Unknown playback action: toString"])
    }
}
