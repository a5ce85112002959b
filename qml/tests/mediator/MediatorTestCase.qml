import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/PlayControlMediator"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite

// The test case of the mediator suites over recording fakes: the fixture topology (C_1 recorded at
// Loc1), the host context present, the three timeline plug-ins cleared, and per test a fake timeline,
// fake cells and, when asked, a fake video panel with a mediator over them.
TestCase {
    id: tc
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var models: null

    FixtureMainPanel { id: fixturePanel }
    Component { id: timelineComponent; FakeTimeline {} }
    Component { id: cellComponent; FakeCell {} }
    Component { id: panelComponent; FakeVideoPanel {} }
    Component { id: mediatorComponent; PlayControlMediator {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        models = CellSuite.prepare(fixturePanel, fm)
        benchControl.setContextProperty("uifEnv", true)
        benchControl.clearConsole()
    }
    function cleanup() {
        fixturePanel.unload()
    }

    function makeTimeline(props) { return createTemporaryObject(timelineComponent, tc, props || {}) }
    function makeCell(props) { return createTemporaryObject(cellComponent, tc, props || {}) }
    function makePanel(cells, focus) {
        return createTemporaryObject(panelComponent, tc, { cells: cells, focusViewCell: focus === undefined ? null : focus })
    }
    // A mediator over the timeline and cell (or video panel), the fakes' records emptied after it started.
    function makeMediator(props) {
        var m = createTemporaryObject(mediatorComponent, tc, props)
        verify(m !== null)
        if (props.timeline)
            props.timeline.clear()
        if (m.viewcell)
            m.viewcell.clear()
        ;[IntervalSearchPlugin, BookmarkPlugin, TimelineEventSearchPlugin].forEach(function (p) { p.clearCalls() })
        return m
    }
    // A stand-in for the video panel's badge: its state and whether it is enabled.
    function makeBadge() { return createTemporaryQmlObject("import QtQuick 2.15; Item { property string state: '' }", tc) }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function argsOf(plugin, name) { return plugin.callsOf(name).map(function (c) { return c.args }) }
    // The console lines of a module at a level ("Error", "Info"), the prefix cut off.
    function logged(level, module) {
        var prefix = "[UI][" + level + "][" + module + "] "
        return benchControl.consoleMessages().filter(function (m) { return m.indexOf(prefix) === 0 })
                                             .map(function (m) { return m.slice(prefix.length) })
    }
    // A playback cell of C_1 (recorded at Loc1) paused at t, as most tests start from.
    function playbackCell(props) {
        var p = { nodeID: "C_1", playState: KvViewCellPlayState.paused, playingTime: 5000, playbackTime: 5000 }
        for (var k in (props || {}))
            p[k] = props[k]
        return makeCell(p)
    }
}
