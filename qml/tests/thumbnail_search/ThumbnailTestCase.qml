import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/ThumbnailSearch"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../StreamFixtureFakes.js" as StreamFixtureFakes

// The thumbnail search over the real grid, player and timeline, the media stand-in's clock moved by
// hand. Camera C_1 is recorded at Loc5 from 10:00 to 10:10 (stream fixture); the snapshot fake
// answers a request with a picture when its time lies in a recording of the asked location and
// with a failure otherwise, at once (or when answerHeld() is called, while `hold` is set). After
// useClips() the pictures are the camera's clip at the asked time and size.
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
    property bool hold: false
    // the pictures come from the stream fixture's clips (useClips)
    property bool clips: false
    // the requests answered later by answerHeld()
    property var held: []

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: searchComponent
        ThumbnailSearch { width: tc.width; height: tc.height }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        benchControl.resetFake("SnapshotRetrieverPlugin")
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, { "C_1": { locationRole: "Loc5" } }), "C_1 at Loc5")
        benchControl.setContextProperty("uifEnv", true)
        framework.clearRecords()
        hold = false
        held = []
        clips = false
        SnapshotRetrieverPlugin.returns = {
            retrieveSnapshot: function (key, host, port, user, password, https, loc, relay, time, live, size) {
                var h = [key, recorded(loc, timeOf(time)), loc, time, size]
                if (tc.hold)
                    tc.held.push(h)
                else
                    answer(h)
                return true
            }
        }
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        // a fill still running asks on until the search goes
        clips = false
        benchControl.useSnapshotClips(false)
        fixturePanel.unload()
    }
    // The snapshots from now on: the clip's picture at the asked time, answered after delayMs.
    function useClips(delayMs) {
        verify(benchControl.useSnapshotClips(true, delayMs === undefined ? 0 : delayMs), "clip mode")
        clips = true
    }
    // An answer [key, recorded, location, time, size] to a request.
    function answer(h) {
        if (clips)
            compare(benchControl.answerSnapshot(SnapshotRetrieverPlugin, h[0], h[2], h[3], h[4]), h[1], h[3])
        else
            SnapshotRetrieverPlugin.emitNow("retrieveSnapshotResp", h[0], h[1])
    }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    // "yyyyMMdd_hhmmss" (UTC) as milliseconds
    function timeOf(text) {
        var m = /^(\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})$/.exec(String(text))
        return m ? Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : NaN
    }
    function recorded(loc, t) {
        return fm.locationIntervals(String(loc)).some(function (i) { return t >= i[0] && t < i[1] })
    }
    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function answerHeld() {
        var list = held
        held = []
        list.forEach(answer)
    }
    function logs(module) {
        return framework.logs.filter(function (l) { return module === undefined || l.module === module })
                             .map(function (l) { return l.text })
    }

    // A search on C_1 open at t (10:00 unless told), its grid filled (unless `unfilled`: then its
    // requests are held); the player's models answer from the stream fixture.
    function openSearch(t, resolution, unfilled) {
        var s = createTemporaryObject(searchComponent, tc)
        verify(s)
        // the player is made at the first play: its cell takes the location then
        compare(s.playPanel, null)
        var cells = {}
        s.playPanelChanged.connect(function () { if (s.playPanel) cells[s.playPanel.viewCell.uid] = "Loc5" })
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, cells)
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, plugins, cells)
        hold = unfilled === true
        s.open("C_1", t === undefined ? at("10:00:00") : t, resolution === undefined ? "1920x1080" : resolution)
        if (!hold)
            filled(s)
        return s
    }
    // A search on C_1 over [start, end], filled once.
    function openRange(start, end) {
        var s = openSearch(start, "", true)
        held = []
        hold = false
        verify(s.searchPanel.setEnd(end))
        filled(s)
        return s
    }
    function filled(s) {
        tryCompare(s.searchPanel.resultView, "busy", false, 10000)
        compare(s.searchPanel.resultView.resultModel.count, s.searchPanel.adapter.slices.length)
    }
    // Cell i shows C_1's clip (its camera colour) at the size the request asked for.
    function showsClip(s, i) {
        var c = cell(s, i)
        var img = findChild(c, "thumbnailImage")
        tryCompare(img, "status", Image.Ready)
        var asked = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").filter(function (a) {
            return a.args[0] === "thumbnail_" + i }).pop().args[10]
        compare(img.sourceSize.width + "x" + img.sourceSize.height, asked)
        compare(findChild(c, "noRecordSnapshot").visible, false)
        compare(String(img.source), "image://camera_snapshot/thumbnail_" + i)
        // the camera's colour, away from the frame number drawn at the top left
        var colour = benchControl.snapshotColour("thumbnail_" + i, 0.75, 0.75)
        verify(Pixels.near(colour, "#c83c28", 12), "cell " + i + " shows " + colour)
    }
    // Cell i shows the placeholder.
    function showsPlaceholder(s, i) {
        var c = cell(s, i)
        compare(view(s).resultModel.get(i).snapshotImgSrcRole, "")
        compare(findChild(c, "noRecordSnapshot").visible, true)
    }
    function view(s) { return s.searchPanel.resultView }
    function grid(s) { return view(s).grid }
    function cell(s, i) {
        var g = grid(s)
        view(s).showCell(i)
        // the grid makes the cells scrolled into view on its next layout
        tryVerify(function () { return g.cellAt(i) !== null }, 5000, "cell " + i)
        return g.cellAt(i)
    }
    // Turns the mouse wheel over the grid until cell i is whole in the window; the cell.
    function wheelTo(s, i) {
        var g = grid(s)
        var p = centreOf(view(s))
        for (var k = 0; k < 50; ++k) {
            var c = g.cellAt(i)
            var top = c ? c.mapToItem(tc, 0, 0).y : -1
            if (c && top >= view(s).mapToItem(tc, 0, 0).y && top + c.height <= tc.height)
                return c
            mouseWheel(tc, p.x, p.y, 0, !c || top > 0 ? -120 : 120)
            // the view glides after each turn
            tryVerify(function () { return !view(s).scroller.moving }, 3000)
        }
        fail("cell " + i + " not brought into view")
    }
    // The centre of a cell in the test window.
    function centreOf(item) { return item.mapToItem(tc, item.width / 2, item.height / 2) }
    // A time as the cover writes it.
    function coverText(t) { return zoneClock.dateTimeString(t, _GProperty_.sysDateFmt + " hh:mm:ss") }
    function advance(ms) {
        for (var done = 0; done < ms; done += 40) {
            fm.advance(Math.min(40, ms - done))
            wait(0)
        }
    }
}
