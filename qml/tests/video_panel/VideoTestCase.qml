import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite

// The test case of the video-panel suite: the fixture topology, the video stand-in and video panels
// of real layout panels (900 x 600 unless told), made per test; each test starts in the client
// (not standalone), with no selection and an empty console.
TestCase {
    id: tc
    width: 1000
    height: 650
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property alias mainPanel: fixturePanel

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: videoComponent
        VideoPanel { width: 900; height: 600 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        PanelSuite.prepare(fixturePanel, fm)
        ;[ViewManagerPlugin, BookmarkPlugin].forEach(function (p) {
            p.clearCalls()
            p.returns = {}
        })
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        framework.set("isStandalone", false)
        fixturePanel.unload()
        ViewCellSelectionViewModel.unselect()
    }

    function makeVideo(props) {
        var v = createTemporaryObject(videoComponent, tc, props || {})
        verify(v !== null)
        verify(v.curLayoutObj !== null)
        return v
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function cell(v, i) { return v.curLayoutObj.getViewCellByIndex(i) }
    function nodeIDs(v) { return PanelSuite.nodeIDs(v.curLayoutObj) }
    // The console lines of a module at a level ("Error", "Info"), the prefix cut off.
    function logged(level, module) {
        var prefix = "[UI][" + level + "][" + module + "] "
        return benchControl.consoleMessages().filter(function (m) { return m.indexOf(prefix) === 0 })
                                             .map(function (m) { return m.slice(prefix.length) })
    }
    // The stand-in's clock moves on; the cells at the indexes play.
    function playing(v, indexes) {
        wait(0)
        fm.advance(200)
        indexes.forEach(function (i) { compare(cell(v, i).playState, KvViewCellPlayState.playing, "cell " + i) })
    }
}
