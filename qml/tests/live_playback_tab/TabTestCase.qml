import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite

// The test case of the tab's suite: the fixture topology with every right, the media stand-in
// (clock moved by hand), saved views and tours of the view-management fake, and a tab made per
// test. The host's log is on so the tab's log lines can be read.
TestCase {
    id: tc
    width: 1500
    height: 860
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var everyPermission: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                            20, 21, 23, 24, 25, 26, 27, 28, 29]
    readonly property var grid4: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    readonly property var one: [[0, 0, 1, 1]]
    readonly property var two: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]]
    property var models: null
    property var viewModel: null
    // the video-wall plug-in, taken away: the tab is the desktop client's
    property var matrixPlugin: null
    readonly property Component tabMaker: tabComponent
    readonly property alias panelFixture: fixturePanel

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: tabComponent
        LivePlaybackView { width: 1480; height: 840 }
    }
    Component { id: spyComponent; SignalSpy {} }

    // A saved view of the fake: { idRole, nameRole, dataRole: { layoutType, cellsInfo } }.
    function viewRow(id, name, rects, cams) {
        return { idRole: id, nameRole: name,
                 dataRole: { layoutType: { cellnumber: rects.length, cellRect: rects },
                             cellsInfo: cams.map(function (c) { return { nodeID: c } }) } }
    }
    function defaultViews() {
        return [viewRow("V_1", "View", grid4, ["C_1", "C_2", "C_3", "C_5"]),
                viewRow("V_2", "View 2", one, ["C_2"]),
                viewRow("V_3", "Yard", two, ["C_3", "C_1"])]
    }
    function useViews(views, tours) {
        viewModel = modelFixture.build({ kind: "view", items: views })
        ViewManagerPlugin.returns = { getViewModel: viewModel,
                                      getTourModel: modelFixture.build({ kind: "tour", items: tours || [] }) }
    }

    function initTestCase() {
        matrixPlugin = benchControl.contextProperty("MatrixClientPlugin")
        if (matrixPlugin)
            benchControl.removeContextProperty("MatrixClientPlugin")
    }
    function cleanupTestCase() {
        if (matrixPlugin)
            benchControl.setContextProperty("MatrixClientPlugin", matrixPlugin)
    }
    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        benchControl.resetFake("StandalonePlayerPlugin")
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        UserManagementPlugin.permissionList = everyPermission
        benchControl.setContextProperty("uifEnv", true)
        ;[ViewManagerPlugin, TopologyMgtPlugin, TimelineEventSearchPlugin, BookmarkPlugin, IntervalSearchPlugin].forEach(function (p) {
            p.clearCalls()
        })
        useViews(defaultViews())
        framework.clearRecords()
        FullScreenViewModel.setFullScreen(false)
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        FullScreenViewModel.setFullScreen(false)
        ViewManagerPlugin.returns = {}
        TopologyMgtPlugin.returns = {}
        framework.set("isStandalone", false)
        fixturePanel.unload()
        ViewCellSelectionViewModel.unselect()
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function makeTab(props) {
        var tab = createTemporaryObject(tabComponent, tc, props || {})
        verify(tab !== null)
        verify(tab.videoPanel.curLayoutObj !== null)
        benchControl.waitForFrame(tab)
        return tab
    }
    function cell(tab, i) { return tab.videoPanel.getAllViewCells()[i] }
    function nodeIDs(tab) { return PanelSuite.nodeIDs(tab.videoPanel) }
    function scheme(tab) { return tab.videoPanel.layout.cellRect }
    function logged(text) {
        return framework.logs.some(function (l) { return String(l.text).indexOf(text) >= 0 })
    }
    function logLines(prefix) {
        return framework.logs.map(function (l) { return String(l.text) })
                             .filter(function (t) { return t.indexOf(prefix) === 0 })
    }
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var f = findNamed(item.children[i], name)
            if (f)
                return f
        }
        return null
    }
    function near(a, b, slack) { return Math.abs(a - b) <= slack }
}
