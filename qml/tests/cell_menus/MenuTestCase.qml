import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KExtension.Core 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/VideoPanel/LayoutMenu"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite

// The test case of the cell-menu suite: the fixture topology, the video stand-in, layout panels of
// real cells (900 x 600) and stand-in cells for the menus' entry rules; each test starts in the
// client (not a video-wall client, not standalone) at server generation 2 with every right, the
// stock preferences and no point-of-sale machines.
TestCase {
    id: tc
    width: 1000
    height: 650
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property alias mainPanel: fixturePanel
    property var matrixPlugin: null
    property var models
    readonly property var everyPermission: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                            20, 21, 23, 24, 25, 26, 27, 28, 29]

    KDirectory { id: kdir }
    FixtureMainPanel { id: fixturePanel }
    Component {
        id: panelComponent
        LayoutPanel { width: 900; height: 600 }
    }
    Component { id: spyComponent; SignalSpy {} }
    readonly property Component loaderComponent: Component { LayoutMenuLoader { hostWindow: tc.Window.window } }
    readonly property Component subLoaderComponent: Component { LayoutSubMenuLoader { hostWindow: tc.Window.window } }
    // What the menus read of a layout cell.
    readonly property Component stubCellComponent: Component {
        Item {
            width: 400
            height: 300
            property string nodeID: "C_1"
            property bool isEmpty: nodeID === "" && !isEmap
            property bool isEmap: false
            property bool isFisheye: false
            property bool isLive: true
            property int playState: KvViewCellPlayState.playing
            property bool digitalZoomAvailable: true
            property bool digitalZoomLaunched: false
            property bool snapshotAvailable: true
            property bool bookmarkAvailable: true
            property bool hasTalkSupport: true
            property bool showPOSTransactions: true
            property bool hasRecording: true
            property bool isSync: false
            property real playbackTime: Date.UTC(2026, 11, 14, 10, 0, 5)
            property bool fromLocalDB: false
            property bool cameraInfoVisible: true
            property bool showExternalData: false
            property int streamIdx: 1
            property bool enableAutoStream: true
            property bool posMachineBinding: false
            property var streamCalls: []
            function setStreamID(id) { streamCalls = streamCalls.concat([id]) }
        }
    }

    function init() {
        models = PanelSuite.prepare(fixturePanel, fm)
        // The management server is of this generation: its cameras take bookmarks.
        verify(fixturePanel.decorate(models.standardTopology, { "": { isKesl2Role: true } }))
        ;[ViewManagerPlugin, LogManagerPlugin, CameraInformationPlugin, DataIntegratorPlugin].forEach(function (p) {
            p.clearCalls()
            p.returns = {}
        })
        verify(benchControl.usePreferences(""))
        ServerInfoPlugin.serverVersion = 2
        UserManagementPlugin.permissionList = everyPermission
        zoneClock.use("UTC")
        if (benchControl.contextProperty("MatrixClientPlugin")) {
            matrixPlugin = benchControl.contextProperty("MatrixClientPlugin")
            benchControl.removeContextProperty("MatrixClientPlugin")
        }
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        framework.set("isStandalone", false)
        fixturePanel.unload()
        ViewCellSelectionViewModel.unselect()
        matrixClient(false)
        verify(benchControl.usePreferences(""))
    }

    // The video-wall plug-in present or not.
    function matrixClient(on) {
        if (on && matrixPlugin)
            benchControl.setContextProperty("MatrixClientPlugin", matrixPlugin)
        else if (!on && benchControl.contextProperty("MatrixClientPlugin"))
            benchControl.removeContextProperty("MatrixClientPlugin")
    }
    // The stock preferences changed by `change(settings)`.
    function usePreferencesWith(tag, change) {
        var base = JSON.parse(benchControl.readTextFile(benchControl.importDir() + "/KExtension/Preferences/preferences.json"))
        change(base)
        var file = kdir.tempPath() + "/tst_cell_menus_" + tag + "_" + Date.now() + "_"
                   + Math.floor(Math.random() * 1e9) + ".json"
        verify(benchControl.writeTextFile(file, [JSON.stringify(base)]))
        verify(benchControl.usePreferences(file))
    }

    // The harness's own main window is never shown: menus open in the test's window.
    readonly property var testWindow: tc.Window.window

    function makePanel(props) {
        var all = props || {}
        all.hostWindow = testWindow
        var p = createTemporaryObject(panelComponent, tc, all)
        verify(p !== null)
        return p
    }
    function stubCell(props) {
        var c = createTemporaryObject(stubCellComponent, tc, props || {})
        verify(c !== null)
        return c
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function logicOf(p) { return findChild(p, "layoutPanelLogic") }
    function menuOf(p) { return logicOf(p).menuLoader.item }
    function subMenuOf(p) { return logicOf(p).subMenuLoader.item }
    function cell(p, i) { return p.getViewCellByIndex(i) }

    // The shown entries of a menu, separators as "|".
    function shownEntries(menu) {
        var out = []
        for (var i = 0; i < menu.menuModel.length; ++i) {
            var o = menu.menuModel[i]
            if (o.show)
                out.push(o.isSeparationLine ? "|" : o.text)
        }
        return out
    }
    function option(menu, text) {
        for (var i = 0; i < menu.menuModel.length; ++i) {
            if (menu.menuModel[i].text === text)
                return menu.menuModel[i]
        }
        return null
    }
    // The row of an entry, to point at.
    function row(menu, text) {
        var item = menu.getListItemByName(text)
        verify(item !== null, text)
        return item
    }
    function clickEntry(menu, text) {
        var r = row(menu, text)
        mouseMove(r, r.width / 2, r.height / 2)
        mouseClick(r, r.width / 2, r.height / 2)
    }
    function hoverEntry(menu, text) {
        var r = row(menu, text)
        mouseMove(r, r.width / 2, r.height / 2)
    }

    // The stream fixture's clock moves on; the cells at the indexes play.
    function playing(p, indexes) {
        wait(0)
        fm.advance(200)
        indexes.forEach(function (i) { compare(cell(p, i).playState, KvViewCellPlayState.playing, "cell " + i) })
    }
}
