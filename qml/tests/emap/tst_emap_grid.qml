import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"
import "EMapBench.js" as Bench

// The map browser over the site's maps: start, clicks, the trail, changes of the tree made
// elsewhere, thumbnails and renaming in place.
TestCase {
    id: tc
    name: "EMapGrid"
    width: 1600
    height: 900
    visible: true
    when: windowShown

    Component { id: gridComponent; EMapGridView { width: 1600; height: 900 } }
    Component { id: spyComponent; SignalSpy {} }

    property var fake: null
    property var grid: null

    function init() {
        fake = Bench.load(benchControl).fake
        grid = createTemporaryObject(gridComponent, tc)
        EMapPluginInterface.requestMapTopology()
        tryVerify(function () { return grid.model !== null && grid.modelCount === 4 })
    }
    function cleanup() { benchControl.resetFake("EMapPlugin") }

    function cell(id) {
        var c = null
        tryVerify(function () { c = Bench.cell(grid, id); return c !== null }, 2000, "no cell " + id)
        // the flow places new cells when it is next polished: click them where they show
        waitForItemPolished(findChild(grid, "emapGrid"))
        return c
    }
    function open(ids) {
        for (var i = 0; i < ids.length; ++i) {
            // each at another point: presses at one point close in time would make one double click
            mouseDoubleClick(cell(ids[i]), 20 + 15 * i, 20)
            tryCompare(grid.breadcrumbs, "currentAreaMapId", ids[i])
        }
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_start_takes_the_model_and_sizes_the_cells() {
        verify(!grid.isModelEmpty)
        compare(grid.modelCount, 4)
        // the flow places new cells when it is next polished: wait for the places, not the model
        tryVerify(function () { return Bench.shownIds(grid).join() === ["/Campus", "/Warehouse", "/Overview", "/Online Map"].join() }, 5000, Bench.shownIds(grid).join())
        compare(fake.callsOf("getSortFilterModel").length, 1)
        compare(fake.callsOf("getSortFilterModel")[0].args[0], grid)
        var expected = (1600 - Math.max(Screen.width * 0.2, 80)) / 6
        var c = cell("/Overview")
        fuzzyCompare(c.width, expected, 0.01)
        fuzzyCompare(c.height, expected * 3 / 4, 0.01)
        // a later change of the tree keeps the model, and an empty tree says so
        EMapPluginInterface.deleteMap(["/Campus", "/Warehouse", "/Overview", "/Online Map"])
        tryVerify(function () { return grid.isModelEmpty })
        compare(fake.callsOf("getSortFilterModel").length, 1)
    }

    function test_single_clicks_select_one_cell_at_a_time() {
        mouseClick(cell("/Campus"), 20, 20)
        compare(grid.selectionModel.selectedIndexes.length, 1)
        verify(cell("/Campus").selected)
        mouseClick(cell("/Overview"), 20, 20)
        compare(grid.selectionModel.selectedIndexes.length, 1)
        verify(!cell("/Campus").selected)
        verify(cell("/Overview").selected)
        mouseClick(cell("/Overview"), 20, 20)
        compare(grid.selectionModel.selectedIndexes.length, 0)
    }

    function test_double_clicks_open_areas_and_report_maps() {
        var clicked = spy(grid, "mapClicked")
        mouseClick(cell("/Warehouse"), 20, 20)
        open(["/Campus"])
        compare(grid.selectionModel.selectedIndexes.length, 0)
        compare(grid.breadcrumbs.count, 2)
        // the flow places new cells when it is next polished: wait for the places, not the model
        tryVerify(function () { return Bench.shownIds(grid).join() === ["/Campus/North Building", "/Campus/Parking", "/Campus/Site Plan"].join() }, 5000, Bench.shownIds(grid).join())
        mouseDoubleClick(cell("/Campus/Parking"), 20, 20)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "Parking")
        compare(clicked.signalArguments[0][1], "/Campus/Parking")
        compare(clicked.signalArguments[0][2], EMapSubType.normal)
    }

    function test_back_button_and_home() {
        var back = findChild(grid, "emapBackButton")
        verify(!back.visible)
        open(["/Campus", "/Campus/North Building", Bench.floor1])
        verify(back.visible)
        mouseClick(back)
        compare(grid.breadcrumbs.currentAreaMapId, "/Campus/North Building")
        // the flow places new cells when it is next polished: wait for the places, not the model
        tryVerify(function () { return Bench.shownIds(grid).join() === [Bench.floor1, "/Campus/North Building/Roof"].join() }, 5000, Bench.shownIds(grid).join())
        mouseClick(findChild(grid, "crumbHome"))
        compare(grid.breadcrumbs.count, 1)
        compare(grid.breadcrumbs.currentAreaMapId, "")
        verify(!back.visible)
        compare(grid.modelCount, 4)
    }

    function test_crumbs() {
        open(["/Campus", "/Campus/North Building", Bench.floor1])
        var clicked = spy(grid.breadcrumbs, "crumbClicked")
        // the last crumb: nothing changes, nothing is reported
        mouseClick(findChild(grid, "crumb3"))
        compare(grid.breadcrumbs.count, 4)
        compare(clicked.count, 0)
        // the flow places new cells when it is next polished: wait for the places, not the model
        tryVerify(function () { return Bench.shownIds(grid).join() === [Bench.lobby, Bench.floor1 + "/Server Room"].join() }, 5000, Bench.shownIds(grid).join())
        // an earlier one drops those after it and shows its area
        mouseClick(findChild(grid, "crumb1"))
        compare(grid.breadcrumbs.count, 2)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "/Campus")
        // the flow places new cells when it is next polished: wait for the places, not the model
        tryVerify(function () { return Bench.shownIds(grid).join() === ["/Campus/North Building", "/Campus/Parking", "/Campus/Site Plan"].join() }, 5000, Bench.shownIds(grid).join())
        compare(findChild(grid, "crumb0").text, "All Maps")
        compare(findChild(grid, "crumb1").text, "Campus")
    }

    function test_open_area_deleted_elsewhere() {
        open(["/Campus", "/Campus/North Building"])
        EMapPluginInterface.deleteMap(["/Campus/North Building"])
        tryCompare(grid.breadcrumbs, "currentAreaMapId", "/Campus")
        compare(grid.breadcrumbs.count, 2)
        tryVerify(function () { return Bench.shownIds(grid).join() === "/Campus/Parking,/Campus/Site Plan" }, 3000,
                  Bench.shownIds(grid).join())
        // no area of the trail left: the top alone
        EMapPluginInterface.deleteMap(["/Campus"])
        tryCompare(grid.breadcrumbs, "count", 1)
        compare(grid.breadcrumbs.currentAreaMapId, "")
        compare(findChild(grid, "crumb0").text, "All Maps")
        tryVerify(function () { return Bench.shownIds(grid).join() === "/Warehouse,/Overview,/Online Map" })
    }

    function test_thumbnails() {
        open(["/Campus"])
        var parking = cell("/Campus/Parking")
        tryCompare(findChild(parking, "mapPicture"), "source", "image://emap//Campus/Parking")
        compare(fake.callsOf("getMapImage").filter(function (c) { return c.args[0] === "/Campus/Parking" }).length, 1)
        // areas ask nothing
        compare(fake.callsOf("getMapImage").filter(function (c) { return c.args[0] === "/Campus/North Building" }).length, 0)
        tryCompare(findChild(parking, "mapPicture"), "status", Image.Ready)
        verify(!findChild(parking, "mapPictureMissing").visible)
    }

    function test_thumbnail_refused() {
        fake.returns.getMapImage = function (id) { fake.emitLater("receivedImage", id, false); return true }
        var answers = spy(fake, "receivedImage")
        open(["/Warehouse"])
        var dock = cell("/Warehouse/Loading Dock")
        tryVerify(function () { return answers.count >= 2 })
        compare(findChild(dock, "mapPicture").source, "")
        verify(findChild(dock, "mapPictureMissing").visible)
    }

    function test_name_box_editable_data() {
        return [
            { tag: "map of an editable grid", editable: true, id: "/Campus/Parking", expected: true },
            { tag: "area of an editable grid", editable: true, id: "/Campus/North Building", expected: true },
            { tag: "persistent map", editable: true, id: "/Campus/Site Plan", expected: false },
            { tag: "grid not editable", editable: false, id: "/Campus/Parking", expected: false }
        ]
    }
    function test_name_box_editable(row) {
        grid.editable = row.editable
        open(["/Campus"])
        var box = findChild(cell(row.id), "mapNameBox")
        compare(box.editable, row.expected)
        compare(box.inputBoxTxtInfo.readOnly, !row.expected)
    }

    function typeName(id, text) {
        var box = findChild(cell(id), "mapNameBox")
        mouseClick(box)
        verify(box.inputBoxTxtInfo.activeFocus)
        box.inputBoxTxtInfo.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        keyClick(Qt.Key_Return)
        // a rename that went through has replaced the cells
        if (box && box.inputBoxTxtInfo)
            verify(!box.inputBoxTxtInfo.activeFocus)
        return box
    }

    function test_rename_data() {
        return [
            { tag: "map", id: "/Campus/Parking", text: "Car Park", call: "renameMap", to: "/Campus/Car Park" },
            { tag: "area", id: "/Campus/North Building", text: "Main Building", call: "renameArea",
              to: "/Campus/Main Building" }
        ]
    }
    function test_rename(row) {
        grid.editable = true
        open(["/Campus"])
        typeName(row.id, row.text)
        var calls = fake.callsOf(row.call)
        compare(calls.length, 1)
        compare(calls[0].args, [row.id, row.to])
        var renamed = cell(row.to)
        compare(findChild(renamed, "mapNameBox").text, row.text)
        verify(Bench.cell(grid, row.id) === null)
    }

    // A name is a step of the map's path: texts that would name another place are never sent.
    function test_rename_refused_data() {
        return [
            { tag: "same text", text: "Parking" },
            { tag: "empty", text: "" },
            { tag: "dot", text: "." },
            { tag: "two dots", text: ".." },
            { tag: "slash", text: "x/y" },
            { tag: "backslash", text: "x\\y" }
        ]
    }
    function test_rename_refused(row) {
        grid.editable = true
        open(["/Campus"])
        var box = typeName("/Campus/Parking", row.text)
        compare(fake.callsOf("renameMap").length, 0)
        compare(fake.callsOf("renameArea").length, 0)
        compare(box.text, "Parking")
    }
}
