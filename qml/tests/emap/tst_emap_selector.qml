import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"
import "EMapBench.js" as Bench

// The drop-down map selector and its combo-box form over the site's maps.
TestCase {
    id: tc
    name: "EMapSelector"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component { id: selectorComponent; MapSelector { x: 20; y: 20; width: 260 } }
    Component { id: comboComponent; EMapComboBox { x: 20 } }
    Component { id: pageComponent; Item { width: 400; height: 300 } }
    Component { id: spyComponent; SignalSpy {} }
    Item { id: elsewhere; objectName: "elsewhere"; width: 10; height: 10; activeFocusOnTab: true }

    property var fake: null
    function init() { fake = Bench.load(benchControl).fake }
    function cleanup() { benchControl.resetFake("EMapPlugin") }

    function selector(props) {
        var s = createTemporaryObject(selectorComponent, tc, props || {})
        tryVerify(function () { return s.modelCount > 0 })
        return s
    }
    function row(s, id) {
        var r = null
        // rows of the area shown before go on a later turn: find it once the list is laid out
        waitForItemPolished(findChild(s, "mapSelectorItemList"))
        wait(0)
        tryVerify(function () { r = Bench.cell(s, id); return r !== null }, 2000, "no row " + id)
        return r
    }
    // The list shows these rows (once laid out).
    function shows(s, ids) {
        tryVerify(function () { return Bench.shownIds(s).join("|") === ids.join("|") }, 2000,
                  Bench.shownIds(s).join("|"))
    }
    function openList(s) {
        mouseClick(findChild(s, "mapSelectorHeader"))
        verify(s.showList)
    }

    function test_header_and_opening() {
        var s = selector({ mapName: "Lobby" })
        compare(findChild(s, "mapSelectorName").text, "Lobby")
        verify(!s.showList)
        openList(s)
        verify(s.activeFocus)
        verify(findChild(s, "mapSelectorDropdownMenu").visible)
        shows(s, ["/Campus", "/Warehouse", "/Overview", "/Online Map"])
        // losing the focus closes it
        elsewhere.forceActiveFocus()
        verify(!s.showList)
    }

    function test_no_rows_no_list() {
        benchControl.resetFake("EMapPlugin") // hands out no model
        var s = createTemporaryObject(selectorComponent, tc)
        compare(s.modelCount, 0)
        mouseClick(findChild(s, "mapSelectorHeader"))
        verify(!s.showList)
    }

    function test_areas_back_row_and_maps() {
        var s = selector()
        var selected = createTemporaryObject(spyComponent, tc, { target: s, signalName: "mapSelected" })
        openList(s)
        mouseClick(row(s, "/Campus"))
        compare(s.currentAreaId, "/Campus")
        var back = findChild(s, "mapSelectorBackToolbar")
        verify(back.visible)
        compare(findChild(findChild(s, "mapSelectorBackToolbar"), "mapSelectorRowName").text, "Campus")
        shows(s, ["/Campus/North Building", "/Campus/Parking", "/Campus/Site Plan"])
        mouseClick(row(s, "/Campus/North Building"))
        compare(findChild(findChild(s, "mapSelectorBackToolbar"), "mapSelectorRowName").text, "North Building")
        mouseClick(back)
        compare(s.currentAreaId, "/Campus")
        mouseClick(row(s, "/Campus/Parking"))
        compare(s.mapName, "Parking")
        verify(!s.showList)
        compare(selected.count, 1)
        compare(Array.prototype.slice.call(selected.signalArguments[0]), ["/Campus/Parking", "Parking", EMapSubType.normal])
    }

    function test_camera_marked_maps() {
        var s = selector({ mapIdsCameraFocusOn: ["/Overview"] })
        openList(s)
        compare(findChild(row(s, "/Overview"), "mapSelectorRowIcon").source.toString(),
                "qrc:/Kesl2/img/icon_global_map_dark_withCamera.svg")
        compare(findChild(row(s, "/Online Map"), "mapSelectorRowIcon").source.toString(),
                "qrc:/Kesl2/img/icon_global_map.svg")
    }

    function test_online_map_hidden() {
        var s = selector({ googleMapVisible: false })
        verify(s.model.googleMapFilteredOut)
        compare(s.modelCount, 3)
        openList(s)
        shows(s, ["/Campus", "/Warehouse", "/Overview"])
        s.googleMapVisible = true
        verify(!s.model.googleMapFilteredOut)
        compare(s.modelCount, 4)
    }

    function test_select_by_id() {
        var s = selector()
        verify(s.setRootIndexByMapID(Bench.lobby))
        compare(s.currentAreaId, Bench.floor1)
        compare(s.modelCount, 2)
        openList(s)
        shows(s, [Bench.lobby, Bench.floor1 + "/Server Room"])
        verify(s.isMapIdExists(Bench.lobby))
        verify(!s.isMapIdExists("/Campus/none"))
        verify(!s.isMapIdExists(""))
    }

    function test_select_by_id_before_the_model() {
        benchControl.resetFake("EMapPlugin")
        var s = createTemporaryObject(selectorComponent, tc)
        verify(!s.setRootIndexByMapID(Bench.lobby))
        Bench.load(benchControl)
        EMapPluginInterface.requestMapTopology()
        tryCompare(s, "currentAreaId", Bench.floor1)
        compare(s.modelCount, 2)
    }

    function combo(props) {
        var c = createTemporaryObject(comboComponent, tc, props || {})
        tryVerify(function () { return c.model !== null })
        return c
    }

    function test_combo_setup_data() {
        return [
            { tag: "no id", id: "", text: "Select one map", selected: "" },
            { tag: "unknown id", id: "/Campus/none", text: "Select one map", selected: "" },
            { tag: "known id", id: "/Campus/Parking", text: "Parking", selected: "/Campus/Parking", area: "/Campus" }
        ]
    }
    function test_combo_setup(row) {
        var c = combo()
        c.setup(row.id)
        compare(findChild(c, "mapSelectorName").text, row.text)
        compare(c.selectedMapId, row.selected)
        if (row.area)
            compare(c.currentAreaId, row.area)
    }

    function test_combo_without_maps() {
        benchControl.resetFake("EMapPlugin")
        var c = createTemporaryObject(comboComponent, tc)
        c.setup("/Campus/Parking")
        compare(c.mapName, "No existing map")
        verify(!c.enabled)
    }

    function test_combo_opens_upwards_near_the_bottom_data() {
        return [
            { tag: "room below", y: 40, direction: "down" },
            { tag: "no room below", y: 200, direction: "up" }
        ]
    }
    function test_combo_opens_upwards_near_the_bottom(row) {
        var page = createTemporaryObject(pageComponent, tc)
        var c = combo({ parent: page, y: row.y, hostPage: page })
        c.setup("")
        mouseClick(findChild(c, "mapSelectorHeader"))
        verify(c.showList)
        compare(c.dropdownMenuDirection, row.direction)
        var menu = findChild(c, "mapSelectorDropdownMenu")
        compare(menu.y, row.direction === "up" ? -menu.height : c.headerHeight)
        verify(menu.height <= 190)
    }

    // Changes of the tree set the box up again while it shows, not while hidden.
    function test_combo_follows_the_tree() {
        var c = combo()
        c.setup("/Campus/Parking")
        EMapPluginInterface.renameMap("/Campus/Parking", "/Campus/Car Park")
        tryCompare(c, "mapName", "Select one map")
        c.setup("/Overview")
        c.visible = false
        var changes = createTemporaryObject(spyComponent, tc, { target: c, signalName: "mapModelChanged" })
        EMapPluginInterface.deleteMap(["/Overview"])
        tryCompare(changes, "count", 1)
        compare(c.mapName, "Overview")
        c.visible = true
        EMapPluginInterface.deleteMap(["/Campus", "/Warehouse", "/Online Map"])
        tryCompare(c, "mapName", "No existing map")
    }
}
