import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/DeviceGroup"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite

// The test case of the side-panel suite: the fixture topology (its logical tree through the
// topology fake's sort-filter model), every right given, and on demand a video panel beside the
// side panel as the tab places them. Each test starts with no selection and an empty console.
TestCase {
    id: tc
    width: 1300
    height: 760
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property alias mainPanel: fixturePanel
    property var models: ({})
    readonly property var everyPermission: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                            20, 21, 23, 24, 25, 26, 27, 28, 29]

    FixtureMainPanel { id: fixturePanel }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: videoComponent
        VideoPanel { x: 400; y: 0; width: 900; height: 600 }
    }
    Component {
        id: deviceGroupComponent
        DeviceGroupPanel { width: 380; height: 700 }
    }

    function init() {
        models = PanelSuite.prepare(fixturePanel, fm)
        UserManagementPlugin.permissionList = everyPermission
        ;[TopologyMgtPlugin, ViewManagerPlugin, DeviceManagerPlugin, ClientSettingsPlugin, EMapPlugin].forEach(function (p) {
            p.clearCalls()
        })
        ClientSettingsPlugin.localDBList = []
        benchControl.clearProcessRunnerCalls()
        mouseMove(tc, tc.width - 1, tc.height - 1)
        initMore()
    }
    // What a test file prepares beyond the common start.
    function initMore() {}
    function cleanup() {
        fixturePanel.unload()
        ViewCellSelectionViewModel.unselect()
        ;[ViewManagerPlugin, DeviceManagerPlugin, StandalonePlayerPlugin].forEach(function (p) { p.returns = {} })
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function makeVideo() {
        var v = createTemporaryObject(videoComponent, tc)
        verify(v !== null && v.curLayoutObj !== null)
        return v
    }
    function makeDeviceGroup(props) {
        var p = createTemporaryObject(deviceGroupComponent, tc, props || {})
        verify(p !== null)
        benchControl.waitForFrame(p)
        return p
    }

    // ---- the tree's rows

    // The names of the tree's shown rows in view order.
    function shownNames(tree) {
        var out = []
        var lv = tree.__listView
        for (var r = 0; r < lv.count; ++r) {
            var idx = tree.__model.mapRowToModelIndex(r)
            out.push(String(tree.model.data(idx, 259)))
        }
        return out
    }
    // The item delegate of the shown row whose name is `name` (scrolled into view first).
    function rowOf(tree, name) {
        var lv = tree.__listView
        for (var r = 0; r < lv.count; ++r) {
            var idx = tree.__model.mapRowToModelIndex(r)
            var rec = tree.model.data(idx, 0)
            var n = rec && typeof rec === "object" && rec.name !== undefined ? rec.name : tree.model.data(idx, 259)
            if (String(n) === name) {
                tree.scrollTo(r)
                // the list lays its rows out when it is next polished
                benchControl.waitForFrame(tree)
                var d = shownDelegate(tree, name)
                verify(d !== null, "row " + name + " is drawn")
                return d
            }
        }
        fail("no shown row " + name)
        return null
    }
    // The drawn delegate of a row: a row item inside the tree's viewport with that name.
    function shownDelegate(tree, name) {
        var found = null
        var walk = function (item) {
            for (var i = 0; i < item.children.length && !found; ++i) {
                var c = item.children[i]
                var n = c.nodeName !== undefined ? c.nodeName : c.mapID !== undefined ? c.name : undefined
                if (n === name && c.rowStyleData && c.visible) {
                    var p = c.mapToItem(tree, 0, c.height / 2)
                    if (p.y >= 0 && p.y < tree.height) {
                        found = c
                        return
                    }
                }
                walk(c)
            }
        }
        walk(tree)
        return found
    }
    function findChildNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var f = findChildNamed(item.children[i], name)
            if (f)
                return f
        }
        return null
    }
    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
}
