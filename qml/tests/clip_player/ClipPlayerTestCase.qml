import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/SimplePlayPanel"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../timeline_panel/PanelSuite.js" as TimelineSuite
import "../StreamFixtureFakes.js" as StreamFixtureFakes

// The clip player over the real layout cell, timeline panel and mediator, the media stand-in's
// clock moved by hand. Camera C_2 is recorded at Loc40 from 10:00 to 10:30 without a gap; the clips
// 10:00-10:05, 10:10-10:15 and 10:20-10:25 lie inside that recording.
TestCase {
    id: tc
    width: 1600
    height: 1000
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var plugins: ({ interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                      event: TimelineEventSearchPlugin })
    property var models: null
    readonly property alias mainPanel: fixturePanel

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: playerComponent
        SimplePlayPanel { width: 1600; height: 1000; title: "Clips of Camera 2" }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, { "C_2": { locationRole: "Loc40" } }), "C_2 at Loc40")
        benchControl.setContextProperty("uifEnv", true)
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        fixturePanel.unload()
    }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    function clipList() {
        return [{ startTimestamp: at("10:00:00"), endTimestamp: at("10:05:00") },
                { startTimestamp: at("10:10:00"), endTimestamp: at("10:15:00") },
                { startTimestamp: at("10:20:00"), endTimestamp: at("10:25:00") }]
    }
    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }

    // A shown player (the timeline settled) with the clips (the list above unless told); the interval,
    // bookmark and event fakes answer from the stream fixture for its cell.
    function makePlayer(props) {
        var p = createTemporaryObject(playerComponent, tc, props || {})
        verify(p)
        var cells = {}
        cells[p.viewCell.uid] = "Loc40"
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, cells)
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, plugins, cells)
        if (p.addonIntervalModel === null && !(props && props.hasOwnProperty("addonIntervalModel")))
            p.addonIntervalModel = clipList()
        p.visible = true
        TimelineSuite.settle(tc, findChild(p.timelinePanel, "timeline"))
        return p
    }
    // The player playing C_2 from t, its first frames taken.
    function playing(p, t) {
        p.playVideo("C_2", t)
        wait(0)
        advance(200)
        tryCompare(p.viewCell, "playState", KvViewCellPlayState.playing)
        tryCompare(p.timelinePanel, "ePlayStatus", TimelineStatus.playing)
        return p
    }
    // Moves the stand-in's clock by steps of one frame or less, letting the cells take each frame.
    function advance(ms) {
        for (var done = 0; done < ms; done += 40) {
            fm.advance(Math.min(40, ms - done))
            wait(0)
        }
    }
    // Plays on until the cell's playing time reaches t (at most `limit` ms of media time).
    function playUntil(p, t, limit) {
        for (var done = 0; done < (limit || 10000) && p.viewCell.playingTime < t; done += 40) {
            fm.advance(40)
            wait(0)
        }
        verify(p.viewCell.playingTime >= t, "reached " + t + ": " + p.viewCell.playingTime)
    }
    function ext(p) { return findChild(p.viewCell, "viewCellExt") }
    function calls(p) {
        var item = ext(p)
        return fm.callLog.filter(function (e) { return e.item === item }).map(function (e) { return e.call })
    }
}
