import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "../common"
import "PanelSuite.js" as PanelSuite

// The test case of the layout-panel suites: the fixture topology, the video stand-in and panels of
// real cells (900 x 600 unless told), made per test; each test starts with no selection.
TestCase {
    id: tc
    width: 1000
    height: 600
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var models
    property alias mainPanel: fixturePanel

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: panelComponent
        LayoutPanel { width: 900; height: 600 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        models = PanelSuite.prepare(fixturePanel, fm)
    }
    function cleanup() {
        fixturePanel.unload()
        ViewCellSelectionViewModel.unselect()
    }

    function makePanel(props, scheme) {
        var p = createTemporaryObject(panelComponent, tc, props || {})
        verify(p !== null)
        if (scheme)
            p.switchLayout(scheme)
        return p
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function cell(p, i) { return p.getViewCellByIndex(i) }
    // A scheme of the layout fixture (qml/tests/fixtures/layouts.json).
    function fixtureLayout(name) {
        var file = Qt.resolvedUrl("../fixtures/layouts.json").toString().replace(/^file:\/\//, "")
        return JSON.parse(benchControl.readTextFile(file))[name]
    }
    // Counts how often the video items of the cells start connecting from now on (read `count`).
    // The stand-in's call log is not read for this: it names items that a layout change deletes.
    function connectCounter(cells) {
        var counter = { count: 0 }
        cells.forEach(function (c) {
            var ext = findChild(c, "viewCellExt")
            ext.connectStatusChanged.connect(function () {
                if (ext.connectStatus === 1)   // connecting
                    counter.count += 1
            })
        })
        return counter
    }
    // The stand-in's clock moves on; the cells at the indexes play.
    function playing(p, indexes) {
        wait(0)
        fm.advance(200)
        indexes.forEach(function (i) { compare(cell(p, i).playState, KvViewCellPlayState.playing, "cell " + i) })
    }
}
