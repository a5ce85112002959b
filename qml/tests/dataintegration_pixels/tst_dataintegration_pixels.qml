import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/DataIntegratorView"
import "qrc:/Kesl2/Common/DataIntegrator"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../dataintegration/DataFixtures.js" as Fx

// Screenshots of the data integration tab with colour checks: results with a picture column (its
// rows 60 pixels high, the red pictures drawn), the criteria with a camera criterion, the detail
// panel on the second of three cameras with its picture and page, and a live tile's data panel of
// three records with their dividers.
TestCase {
    id: tc
    name: "DataIntegrationPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property string uid: "data-px"
    property var failover: null
    property var topologyReturns: ({})
    property var records: null

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; DataIntegratorView { uid: "data-px"; width: 1280; height: 720 } }
    Component { id: panelComponent; ExternalDataPanel { x: 20; y: 20; width: 240; height: 500 } }

    function initTestCase() {
        var before = TopologyMgtPlugin.returns || {}
        for (var k in before)
            topologyReturns[k] = before[k]
        failover = benchControl.loadTopology("topology").failoverTopology
        verify(failover)
    }
    function init() {
        PanelSuite.prepare(fixturePanel, fm)
        ;["ClientSettingsPlugin", "ServerInfoPlugin", "SnapshotRetrieverPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        verify(fixturePanel.decorate(fixturePanel.mdLocation, { "S_2/C_7": { locationRole: "Loc9" } }))
        var stations = failover
        var answers = {}
        for (var k in topologyReturns)
            answers[k] = topologyReturns[k]
        answers.getFailoverTopologyModelWithoutRedundantServer = function (owner) {
            return modelFixture.filteredTopologyTree(owner, stations)
        }
        TopologyMgtPlugin.returns = answers
        ServerInfoPlugin.returns = {
            getDateTimeString: function (utc, fmt) { return Qt.formatDateTime(new Date(Number(utc)), fmt) },
            getTimestamp: function (date) { return date instanceof Date && !isNaN(date.getTime()) ? [date.getTime()] : [] }
        }
        UserManagementPlugin.permissionList = [0, 1, 2, 3]
        records = modelFixture.recordList(Fx.records(0))
        var list = records
        DataIntegratorPlugin.returns = { getDataModel: function () { return list } }
        mouseMove(tc, tc.width - 2, tc.height - 2)
    }
    function cleanup() { fixturePanel.unload() }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function child(item, name) {
        var c = findChild(item, name)
        verify(c !== null, name)
        return c
    }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        v.criteriaPanel.slideDuration = 0
        v.detailPanel.slideDuration = 0
        tryCompare(v.criteriaPanel, "isOpened", true)
        // the first slide in started before the test could shorten it
        tryCompare(v.criteriaPanel, "isRunning", false)
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, true, ["Plates"])
        tryVerify(function () { return DataIntegratorPlugin.callsOf("getTableFields").length === 1 })
        DataIntegratorPlugin.emitLater("getTableFieldsResp", uid, true, ["camera", "plate"])
        tryCompare(v.criteriaPanel.logic, "fields", ["camera", "plate"])
        tryVerify(function () { return v.criteriaPanel.canSearch })
        return v
    }
    function searchWithPictures(v) {
        verify(v.criteriaPanel.search())
        var d = Fx.records(4)
        d.items[0].camera = "C_1,S_2/C_7,C_7"
        d.items[1].picture = Fx.png
        d.items[2].picture = Fx.png
        verify(modelFixture.refill(records.rows, d))
        DataIntegratorPlugin.emitLater("searchResp", uid, true)
        DataIntegratorPlugin.emitLater("querySearchAmountResp", uid, true, 4, true)
        tryCompare(v.table.logic, "state", "done")
        tryVerify(function () { return findChild(v.table.table, "resultCell_1_3") !== null })
    }

    function test_1_results_with_pictures() {
        var v = makeView()
        v.criteriaPanel.hide()
        tryCompare(v.criteriaPanel, "isOpened", false)
        searchWithPictures(v)
        var t = v.table.table
        var cell = findChild(t, "resultCell_1_3")
        var image = child(cell, "resultCellImage")
        tryCompare(image, "status", Image.Ready)
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "dataintegration_results")
        // picture rows are 60 pixels: two cells of a column 60 apart
        var first = child(t, "resultCell_0_2").mapToItem(tc, 0, 0)
        var second = child(t, "resultCell_1_2").mapToItem(tc, 0, 0)
        compare(Math.round(second.y - first.y), 60)
        compare(cell.height, 60)
        Pixels.expectDrawn(tc, img, image, "#dc1e1e", 40, "the red picture")
    }

    function test_2_criteria_with_a_camera_criterion() {
        var v = makeView()
        var row = v.criteriaPanel.rows.itemAt(0)
        verify(row.fieldBox.selectField("camera"))
        row.tagBox.setTagList(["Camera 1", "door"])
        row.commit()
        v.criteriaPanel.addButton.clicked()
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "dataintegration_criteria")
        compare(v.criteriaPanel.rows.count, 2)
        compare(row.fieldBox.txtInfo.text, "camera")
        compare(row.tagBox.getTagList(), ["Camera 1", "door"])
        // the panel's grey ground left of the table
        Pixels.expectAt(tc, img, v.criteriaPanel, 4, v.criteriaPanel.height - 4, "#34393d", "the panel's ground", 12)
    }

    function test_3_detail_panel_on_the_second_camera() {
        var v = makeView()
        v.criteriaPanel.hide()
        tryCompare(v.criteriaPanel, "isOpened", false)
        searchWithPictures(v)
        SnapshotRetrieverPlugin.clearCalls()
        v.viewLogic.openDetail("C_1,S_2/C_7,C_7", Fx.t0)
        tryCompare(v.detailPanel, "isOpened", true)
        var video = v.detailPanel.videoView
        video.nextButton.clicked()
        compare(v.detailPanel.viewLogic.currentNodeId, "S_2/C_7")
        var calls = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot")
        compare(calls.length, 2)
        var key = calls[1].args[0]
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, true)
        var cover = video.snapshotCover
        tryCompare(cover.logic, "state", "image")
        var picture = child(cover, "dataSnapshotImage")
        tryCompare(picture, "status", Image.Ready)
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "dataintegration_detail")
        compare(child(video, "dataCameraPage").text, "2 / 3")
        compare(child(video, "dataCameraName").text, "S2 Camera 7")
        // above the key the harness writes across the picture's middle
        var expected = benchControl.snapshotColour(key, 0.5, 0.15)
        Pixels.expectAt(tc, img, picture, picture.width / 2, picture.height * 0.15, expected, "the snapshot", 40)
    }

    function test_4_live_data_panel() {
        var p = createTemporaryObject(panelComponent, tc, { nodeID: "C_1" })
        verify(p !== null)
        for (var i = 0; i < 3; ++i)
            DataIntegratorPlugin.emitNow("receiveData", [{ key: "timestamp", value: Fx.t0 + i * 1000 },
                                                         { key: "camera", value: "C_1" },
                                                         { key: "plate", value: "KA-" + i }])
        compare(p.externalDataModel.length, 3)
        tryVerify(function () { return p.list.count === 3 && p.list.contentHeight > 0 })
        verify(benchControl.drawNow(p), "a frame drawn")
        var img = grabImage(tc)
        save(img, "dataintegration_live_panel")
        // each record ends in a divider
        var dividers = []
        for (var r = 0; r < 3; ++r) {
            var item = p.list.itemAtIndex(r)
            verify(item !== null, "record " + r)
            var divider = child(item, "externalDataDivider")
            dividers.push(divider)
            Pixels.expectAt(tc, img, divider, divider.width / 2, 0, "#43484c", "divider " + r, 12)
        }
        verify(dividers[1].mapToItem(tc, 0, 0).y > dividers[0].mapToItem(tc, 0, 0).y)
    }
}
