import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LogSearchView"
import "../common"
import "../common/Pixels.js" as Pixels
import "../logsearch/LogFixtures.js" as Fx

// Screenshots of the log search tab with colour checks: the criteria panel open with stations,
// fields and two criteria; a page of results with station and camera names and the page switcher,
// the export button done; and the closed panel wholly out of the tab.
TestCase {
    id: tc
    name: "LogSearchPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    property var failover: null
    property var topologyReturns: ({})

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; LogSearchView { uid: "log-px"; width: 1280; height: 720 } }

    function initTestCase() {
        var before = TopologyMgtPlugin.returns || {}
        for (var k in before)
            topologyReturns[k] = before[k]
        failover = benchControl.loadTopology("topology").failoverTopology
        verify(failover)
    }
    function init() {
        fixturePanel.load("topology")
        ;["LogManagerPlugin", "ClientSettingsPlugin", "ServerInfoPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        var answers = {}
        for (var k in topologyReturns)
            answers[k] = topologyReturns[k]
        var stations = failover
        answers.getFailoverTopologyModelWithoutRedundantServer = function (owner) {
            return modelFixture.filteredTopologyTree(owner, stations)
        }
        TopologyMgtPlugin.returns = answers
        var logs = modelFixture.logModel(Fx.logs(50, function (i) { return "Play S_{S_2}/C_1 in view " + i },
                                                 function (i) { return "bob@S_2" }))
        LogManagerPlugin.returns = { getDataModel: function () { return logs } }
        LogManagerPlugin.logAmount = 0
        zoneClock.use("UTC")
        ServerInfoPlugin.returns = { getDateTimeString: function (utc, fmt) { return zoneClock.dateTimeString(utc, fmt) } }
        mouseMove(tc, tc.width - 2, tc.height - 2)
    }
    function cleanup() { fixturePanel.unload() }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        v.criteriaPanel.slideDuration = 0
        v.titlePanel.exportButton.doneAnimationDuration = 1
        tryCompare(v.criteriaPanel, "isRunning", false)
        return v
    }

    function test_1_criteria_panel_open() {
        var empty = modelFixture.logModel({ kind: "log", items: [] })
        LogManagerPlugin.returns = { getDataModel: function () { return empty } }
        var v = makeView()
        var p = v.criteriaPanel
        // the divider at its highest: the fields and both criteria in view
        p.divider.y = p.divider.minimumY
        p.addButton.clicked()
        benchControl.waitForFrame(v)
        p.rules.itemAt(0).tagBox.setTagList(["bob"])
        p.rules.itemAt(1).tagBox.setTagList(["door"])
        compare(p.rules.count, 2)
        tryVerify(function () { return p.stationSelection.currentSelectedIDs.length > 0 })
        // scrolled to the criteria
        var scroll = findChild(p, "criteriaScrollArea"), flick = scroll.scrollBoundary
        waitForItemPolished(scroll.column)   // the criteria laid out: the column at its height
        flick.contentY = Math.max(0, flick.contentHeight - flick.height)
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "log_criteria_open")
        var sel = p.stationSelection
        verify(Pixels.anyNear(img, tc, sel.tree, 0, 0, sel.tree.width, sel.tree.height / 2, "#ffffff", 40), "the stations' names")
        var label = findChild(p.statusField, "fieldLabel")
        verify(Pixels.anyNear(img, tc, label, 0, 0, label.width, label.height, "#ffffff", 40), "the field's label")
        verify(Pixels.near(Pixels.pixelOf(img, tc, p, p.width / 2, p.divider.y + 3), "#2a2d31", 6), "the divider")
        var tags = p.rules.itemAt(1).tagBox
        verify(tags.mapToItem(p, 0, tags.height).y <= p.searchButton.y, "the second criterion in view")
    }
    function test_2_results_page_and_export_done() {
        var v = makeView()
        v.criteriaPanel.hide()
        tryCompare(v.criteriaPanel, "isRunning", false)
        v.criteriaPanel.search()
        LogManagerPlugin.logAmount = 120
        LogManagerPlugin.emitNow("queryLogResponse", true, true)
        compare(v.logTable.state, "done")
        v.logic.exportLogs()
        LogManagerPlugin.emitNow("exportCSVResponse", true)
        tryCompare(v.titlePanel.exportButton, "exportStatus", "3")
        var t = v.logTable.table
        tryVerify(function () { return Fx.cellText(t, 0, 6) !== null })
        compare(Fx.cellText(t, 0, 6).text, "Play Station 2/S2 Camera 1 in view 0")
        compare(Fx.cellText(t, 0, 5).text, "bob@Station 2")
        verify(v.logTable.pageSwitcher.visible)
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "log_results_page")
        var cell = Fx.cellText(t, 0, 6)
        verify(Pixels.anyNear(img, tc, cell, 0, 0, cell.width, cell.height, "#e0e0e0", 40), "the description's text")
        var folder = findChild(v.titlePanel.exportButton, "exportFolderButton")
        verify(folder.visible)
        var pages = v.logTable.pageSwitcher
        verify(Pixels.anyNear(img, tc, pages, 0, 0, pages.width, pages.height, "#ffffff", 60), "the page switcher")
    }
    // closed, the panel's right edge is at the tab's left edge: nothing of it shows over the logs
    function test_3_closed_panel_slides_fully_out() {
        var v = makeView()
        var p = v.criteriaPanel
        p.hide()
        tryCompare(p, "isRunning", false)
        compare(p.mapToItem(v, p.width, 0).x, 0)
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "log_criteria_closed")
        // the row just right of the tab's left edge is the tab's ground, not the panel's
        var y = p.height / 2
        var ground = Pixels.pixelOf(img, tc, v, 2, v.titlePanel.height + y)
        verify(!Pixels.near(ground, p.color, 2), "no panel colour at the left edge")
        verify(p.switchButton.visible)
        compare(p.switchButton.mapToItem(v, 0, 0).x, 0)
    }
}
