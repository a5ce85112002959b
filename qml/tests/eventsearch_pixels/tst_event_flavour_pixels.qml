import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/GeneralEventSearchView"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/SmartVcaSearchView"
import "../common/Pixels.js" as Pixels
import "../eventsearch/EventFlavourFixtures.js" as Fx

// Screenshots with colour and size checks of the device and analytics event searches: each
// flavour's criteria panel with three criteria and tags; the table on page 2 with a marked row; the
// grid with pictures, loading rings and no-image cells (its pictures measured 16:9, the current
// cell framed in the preferences' global colour); the export button done with its folder button.
TestCase {
    id: tc
    name: "EventFlavourPixels"
    width: 1500
    height: 900
    visible: true
    when: windowShown

    property var state: ({})
    property string pictureUrl: ""

    Component { id: generalComponent; GeneralEventSearchView { width: 1500; height: 900 } }
    Component { id: smartComponent; SmartVcaSearchView { width: 1500; height: 900 } }
    Component {
        id: scriptedRetriever
        Item {
            property string smartSearchKey: ""
            property int asked: 0
            signal snapshotRetrieved(string imageSource, var originalResolution)
            function saveSnapshot(nodeID, width, height, timestamp) { ++asked }
            function answer(source) { snapshotRetrieved(source, Qt.size(1600, 900)) }
        }
    }
    // a 16:9 picture of one colour, saved once for the grid's answers
    Rectangle { id: swatch; x: 0; y: 0; width: 320; height: 180; color: "#c83c28"; z: -1 }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function initTestCase() {
        var img = grabImage(swatch)
        var path = benchControl.screenshotPath("event_flavour_swatch.png")
        img.save(path)
        pictureUrl = "file://" + path
        swatch.visible = false
    }
    function init() {
        ;["EventSearchPlugin", "TopologyMgtPlugin", "ClientSettingsPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        state = { rows: 0, settings: {}, exportPath: "/home/op/Reports" }
    }
    function makeView(component) {
        Fx.install({ event: EventSearchPlugin, topology: TopologyMgtPlugin, settings: ClientSettingsPlugin }, modelFixture, state)
        var v = createTemporaryObject(component, tc)
        verify(v !== null)
        v.detailPanel.slideDuration = 0
        benchControl.waitForFrame(v)
        return v
    }
    function clickItem(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function search(v, rows) {
        state.rows = rows
        clickItem(v.criteriaPanel.searchButton)
        tryCompare(v.viewModel, "state", "done")
    }

    function test_1_criteria_and_table_data() {
        return [{ tag: "general", component: generalComponent, name: "event_general" },
                { tag: "smart analytics", component: smartComponent, name: "event_smart_vca" }]
    }
    function test_1_criteria_and_table(data) {
        var v = makeView(data.component)
        var criteria = v.criteriaPanel.criteria
        clickItem(criteria.addButton)
        clickItem(criteria.addButton)
        benchControl.waitForFrame(criteria)
        criteria.rows.itemAt(0).tagBox.setTagList(["door"])
        criteria.rows.itemAt(1).tagBox.setTagList(["x y", "a.b"])
        criteria.rows.itemAt(2).tagBox.setTagList(["é", "1", "2"])
        search(v, 120)
        clickItem(Fx.find(v.resultPanel.pageSwitcher, "pageNext"))
        var table = v.resultPanel.table
        mouseClick(table, 60, table.titleHeight + 3 * table.rowHeight + table.rowHeight / 2)
        mouseMove(tc, tc.width - 2, 2)
        benchControl.waitForFrame(v)
        var img = grabImage(v)
        save(img, data.name + "_table")
        // the marked row's frame in the table's selection colour, the add button gone at three
        var frame = Fx.find(table.getRowItem(3), "resultRowFrame")
        verify(frame && frame.visible)
        verify(Pixels.anyNear(img, v, frame, 0, 0, frame.width, 3, table.selectedFrameColor, 30), "row frame")
        verify(!criteria.addButton.visible)
    }

    function test_2_grid() {
        state.settings.general = true
        var v = makeView(generalComponent)
        var results = v.resultPanel
        results.retrieverComponent = scriptedRetriever
        search(v, 12)
        var grid = results.grid
        verify(grid.visible)
        tryVerify(function () { return grid.cellAt(7) !== null })
        var rs = results.snapshotRetriever.retrievers
        // the first three cells' requests handed out, one to each retriever
        tryVerify(function () {
            return [0, 1, 2].every(function (i) { return grid.cellAt(i).queryId > 0 && rs[i].asked === 1 })
        }, 3000)
        // cells 0 and 2 get the picture, cell 1 none; the rest are still loading
        rs[0].answer(pictureUrl)
        rs[1].answer("")
        rs[2].answer(pictureUrl)
        var picture = Fx.find(grid.cellAt(0), "cellPicture")
        tryCompare(picture, "status", Image.Ready)
        tryCompare(Fx.find(grid.cellAt(2), "cellPicture"), "status", Image.Ready)
        clickItem(grid.cellAt(5))
        compare(grid.currentIndex, 5)
        mouseMove(tc, tc.width - 2, 2)
        benchControl.waitForFrame(v)
        var img = grabImage(v)
        save(img, "event_general_grid")

        // the picture painted over the whole 16:9 area: measure its colour's extent along the middle
        var area = picture.mapToItem(v, 0, 0)
        var cx = Math.round(area.x + picture.width / 2), cy = Math.round(area.y + picture.height / 2)
        function red(x, y) { return Pixels.near(img.pixel(x, y), "#c83c28", 24) }
        verify(red(cx, cy), "the picture is drawn")
        var left = cx, right = cx, top = cy, bottom = cy
        while (red(left - 1, cy)) --left
        while (red(right + 1, cy)) ++right
        while (red(cx, top - 1)) --top
        while (red(cx, bottom + 1)) ++bottom
        var w = right - left + 1, h = bottom - top + 1
        fuzzyCompare(w / h, 16 / 9, 0.03, "measured " + w + " x " + h)
        fuzzyCompare(w, grid.cellWidth - 5, 2)
        // the current cell's frame in the global colour
        var globalColor = Preferences.settings.style.common.globalColor
        verify(String(globalColor) !== "")
        var frame = Fx.find(grid.cellAt(5), "cellFrame")
        verify(frame.visible)
        verify(Pixels.anyNear(img, v, frame, frame.width / 2 - 10, 0, 20, 3, globalColor, 24), "frame colour")
        verify(!Fx.find(grid.cellAt(4), "cellFrame").visible)
        // no image for the empty answer, rings for the unanswered
        verify(Fx.find(grid.cellAt(1), "cellNoImage").visible)
        verify(Fx.find(grid.cellAt(6), "cellLoading").visible)
    }

    function test_3_export_done() {
        var v = makeView(smartComponent)
        search(v, 3)
        var exporter = v.titlePanel.exportButton
        exporter.doneAnimationDuration = 1
        state.exportOk = true
        clickItem(Fx.find(v, "exportButton"))
        tryCompare(exporter, "exportStatus", "3")
        var folder = Fx.find(v, "exportFolderButton")
        verify(folder.visible)
        mouseMove(tc, tc.width - 2, tc.height - 2)
        verify(benchControl.drawNow(v), "a frame drawn")
        // the whole view: a grab of an item is cut at its place in its parent, not in the window
        var img = grabImage(v)
        save(img, "event_smart_vca_export_done")
        verify(Pixels.brightest(img, v, folder, 0, 0, folder.width, folder.height).reduce(function (a, b) { return a + b }) > 300,
               "the folder button is drawn")
    }

    // Scrolled, the table's rows pass under its title: none of their text shows through it.
    function test_4_scrolled_table_title() {
        var v = makeView(generalComponent)
        search(v, 50)
        var table = v.resultPanel.table
        var list = table.flickableItem
        tryVerify(function () { return list.contentHeight > list.height + 10 * table.rowHeight }, 5000, "rows to scroll")
        list.contentY = list.contentY + 10 * table.rowHeight
        mouseMove(tc, tc.width - 2, 2)
        benchControl.waitForFrame(v)
        var img = grabImage(v)
        save(img, "event_table_scrolled")
        for (var c = 0; c < table.columnCount; ++c) {
            var cell = table.getTitleItem(c)
            var text = Fx.find(cell, "tableTitleText")
            var from = text.x + text.contentWidth + 8
            if (cell.width - 12 - from < 8)
                continue
            verify(!Pixels.anyNear(img, v, cell, from, 2, cell.width - 12 - from, cell.height - 4, table.txtColorUnselect, 60),
                   "row text under the title of column " + c)
        }
    }
}
