import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/BookmarkSearch"
import "qrc:/Kesl2/Common/UserPermission"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "BookmarkSearchFixture.js" as Fixture

// Bookmark management over the harness: the bookmark fake answers from the fixture of 120
// bookmarks, the server's clock is UTC, the user may change bookmark settings.
TestCase {
    id: tc
    width: 1600
    height: 1000
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var fixture: null
    property var models: null
    readonly property alias mainPanel: fixturePanel

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: searchComponent
        BookmarkSearch { width: tc.width; height: tc.height }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        benchControl.setContextProperty("uifEnv", true)
        verify(UserPermission.hasBookmarkSettings)
        ServerInfoPlugin.serverVersion = 2
        SnapshotRetrieverPlugin.clearCalls()
        SnapshotRetrieverPlugin.returns = {}
        fixture = Fixture.make(modelFixture)
        Fixture.answer(BookmarkPlugin, fixture)
        benchControl.clearConsole()
        framework.clearRecords()
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        fixturePanel.unload()
    }

    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    // An opened search (the first answer in unless opts.hold) and its panel.
    function openSearch(node, opts) {
        if (opts)
            Fixture.answer(BookmarkPlugin, fixture, opts)
        var s = createTemporaryObject(searchComponent, tc)
        verify(s)
        verify(node === undefined ? s.open() : s.open(node))
        var p = s.searchPanel
        verify(p, "the panel is made")
        if (!(opts && opts.hold))
            tryCompare(p, "searching", false)
        return { search: s, panel: p }
    }
    // The texts the views logged under a module, in order.
    function panelLog(module) {
        return framework.logs.filter(function (l) { return l.module === module }).map(function (l) { return l.text })
    }
    function makeSearch() { return createTemporaryObject(searchComponent, tc) }
    // The page's bookmarks as ids, group by group.
    function pageIds(p) {
        var out = []
        var g = p.groupModel
        for (var i = 0; i < g.count; ++i) {
            var m = g.FindItemValue(i, "childModelRole")
            for (var j = 0; j < m.count; ++j)
                out.push(m.FindItemValue(j, "idRole"))
        }
        return out
    }
    function groupNames(p) {
        var out = []
        for (var i = 0; i < p.groupModel.count; ++i)
            out.push(p.groupModel.FindItemValue(i, "nameRole"))
        return out
    }
    // The time-filtered rows' values of a role, in order.
    function values(model, role) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.FindItemValue(i, role))
        return out
    }
    function recordOf(id) { return Fixture.record(Number(String(id).substring(3))) }
    function thumbnails(p) { return p.resultPanel.thumbnailView }
    function table(p) { return p.resultPanel.listView }
    function row(p, g, i) {
        var r = null
        tryVerify(function () { r = table(p).rowAt(g, i); return r !== null }, 5000, "row " + g + "/" + i)
        return r
    }
    function cell(p, g, i) {
        var c = null
        tryVerify(function () { c = thumbnails(p).cellAt(g, i); return c !== null }, 5000, "cell " + g + "/" + i)
        return c
    }
}
