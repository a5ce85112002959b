import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/PlayControlMediator"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../timeline_panel/PanelSuite.js" as TimelineSuite
import "../StreamFixtureFakes.js" as StreamFixtureFakes

// The real pieces as the live/playback tab puts them together: a 2 x 2 video panel of real layout
// cells over the media stand-in (clock moved by hand), the timeline panel under it and a mediator
// between them; keys reach the mediator from the timeline panel, which takes the focus when clicked. The fixture's
// cameras are recorded at Loc1 (C_1, 10:00-10:01 and 10:05-10:06), Loc5 (C_5, 10:00-10:10), Loc6
// (C_3, 10:05-10:10) and Loc3 (C_2, 10:00-10:01).
TestCase {
    id: tc
    width: 1500
    height: 760
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var cameras: ["C_1", "C_5", "C_3", "C_2"]
    readonly property var locations: ({ "C_1": "Loc1", "C_5": "Loc5", "C_3": "Loc6", "C_2": "Loc3" })
    property var models: null
    // the flash of a camera put into a cell (off for pictures)
    property bool addedEffect: true

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: tabComponent
        FocusScope {
            id: tab
            width: 1480
            height: 740
            property alias video: video
            property alias timeline: timeline
            property alias mediator: mediator
            VideoPanel {
                id: video
                width: 1480
                height: 600
            }
            TimelinePanel {
                id: timeline
                y: 610
                width: 1476
                height: 110
                isSyncPlaybackAvailable: true
                // the timeline takes the keys once clicked
                Keys.onPressed: mediator.keyEventHandler(event)
                enabledPreviousFrameButton: mediator.isPreviousFrameButtonEnable()
                enabledNextFrameButton: mediator.isNextFrameButtonEnable()
            }
            PlayControlMediator {
                id: mediator
                timeline: timeline
                videopanel: video
                statusIconHdlr: video.statusIconHdrl
            }
        }
    }

    function init() {
        // the server's zone and ports as the cells expect them (set again by the preparation)
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, {
            "C_5": { locationRole: "Loc5" }, "C_3": { locationRole: "Loc6" }, "C_2": { locationRole: "Loc3" } }),
               "the cameras' locations")
        benchControl.setContextProperty("uifEnv", true)
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        fixturePanel.unload()
        ViewCellSelectionViewModel.unselect()
    }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    // The tab with the cameras filled in playback from t (all four unless told), the first cell
    // focused, the interval fake answering from the fixture for each cell.
    function makeTab(t, ids) {
        var tab = createTemporaryObject(tabComponent, tc)
        verify(tab)
        TimelineSuite.settle(tc, findChild(tab.timeline, "timeline"))
        tab.video.curLayoutObj.enabledAddedEffect = addedEffect
        tab.video.playback_Fill(ids || cameras, t)
        var uids = {}
        tab.video.getAllViewCells().forEach(function (c) { if (c.nodeID !== "") uids[c.uid] = locations[c.nodeID] })
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, uids)
        wait(0)
        fm.advance(200)
        return tab
    }
    function cell(tab, i) { return tab.video.getAllViewCells()[i] }
    function tile(tab, i) { return findChild(cell(tab, i), "cameraTile") }
    function button(tab, name) {
        var b = findChild(tab.timeline, name)
        verify(b, name)
        return b
    }
    function clickCell(tab, i) {
        var c = cell(tab, i)
        mouseClick(c, c.width / 2, c.height / 2)
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function clickButton(tab, name) {
        var b = button(tab, name)
        mouseClick(b, b.width / 2, b.height / 2)
    }
    // Moves the stand-in's clock by steps of one frame or less, letting the cells take each frame.
    function advance(ms) {
        for (var done = 0; done < ms; done += 40) {
            fm.advance(Math.min(40, ms - done))
            wait(0)
        }
    }
}
