import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite

// A map in a layout cell, and the live data panel beside a camera's picture.
TestCase {
    id: tc
    name: "MapCell"
    width: 640
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 400; height: 320 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        CellSuite.prepare(panel, fm)
        DataIntegratorPlugin.returns = {}
        benchControl.consoleMessages()
    }
    function cleanup() {
        panel.unload()
        UserManagementPlugin.permissionList = CellSuite.everyPermission
        DataIntegratorPlugin.returns = {}
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_open_map_with_the_right() {
        var c = createTemporaryObject(cellComponent, tc)
        c.openEmap("M_1")
        compare([c.isEmap, c.isEmpty, c.mapID], [true, false, "M_1"])
        var map = findChild(c, "emapViewCell")
        verify(map !== null)
        compare(map.mapID, "M_1")
        compare(findChild(c, "emapSelectionPanel").visible, true)
        compare(findChild(c, "mapNoPermissionCover").active, false)
        compare(findChild(c, "emapTooSmallCover").visible, false)
    }

    function test_open_map_without_the_right() {
        UserManagementPlugin.permissionList = []
        var c = createTemporaryObject(cellComponent, tc)
        c.openEmap("M_1")
        verify(c.isEmap)
        verify(findChild(c, "mapNoPermissionCover").active)
        compare(findChild(c, "emapViewCell"), null)
        // The right given: the map instead of the cover.
        UserManagementPlugin.permissionList = CellSuite.everyPermission
        verify(!findChild(c, "mapNoPermissionCover").active)
        compare(findChild(c, "emapViewCell").mapID, "M_1")
    }

    function test_small_map_cell_data() {
        return [
            { tag: "330 x 300", w: 330, h: 300, small: false },
            { tag: "329 x 300", w: 329, h: 300, small: true },
            { tag: "330 x 299", w: 330, h: 299, small: true }
        ]
    }
    function test_small_map_cell(data) {
        // The map fills the cell less 1 px left and right, 2 px top and bottom.
        var c = createTemporaryObject(cellComponent, tc, { width: data.w + 2, height: data.h + 4 })
        c.openEmap("M_1")
        var cover = findChild(c, "emapTooSmallCover")
        compare(cover.visible, data.small)
        compare(findChild(c, "emapSelectionPanel").visible, !data.small)
        if (data.small)
            compare(cover.text, "Viewcell is too small for E-Map")
    }

    function test_small_map_still_selects_and_drags() {
        var c = createTemporaryObject(cellComponent, tc, { width: 200, height: 150 })
        c.openEmap("M_1")
        var selected = spy(c, "requireSelectedCell")
        var dragInfo = spy(c, "setDragNDropEMapInfo")
        var dragging = spy(c, "createAndDraggingDNDCellItemIfNotInCell")
        var dropped = spy(c, "destroyDragNDropCellItem")
        var cover = findChild(c, "emapTooSmallCover")
        mousePress(cover, 50, 50)
        mouseMove(cover, 80, 60, -1, Qt.LeftButton)
        mouseRelease(cover, 80, 60)
        verify(selected.count >= 1)
        verify(dragInfo.count >= 1)
        verify(dragging.count >= 1)
        // In the cell's coordinates: the map sits 1 px in from the left, 2 px down from the top.
        compare([dragging.signalArguments[0][0], dragging.signalArguments[0][1]], [81, 62])
        // the map's name (a map the tree does not know is named by its id's last part)
        compare(dragInfo.signalArguments[0][0], "M_1")
        verify(dropped.count >= 1)
    }

    function test_camera_double_clicked_on_the_map() {
        var c = createTemporaryObject(cellComponent, tc)
        c.openEmap("M_1")
        var play = spy(c, "playCameraFromMapCell")
        findChild(c, "emapSelectionPanel").cameraWidgetDoubleClicked("S_2/C_7", null)
        compare(play.count, 1)
        compare(play.signalArguments[0][0], "S_2/C_7")
    }

    function test_open_without_an_id_changes_nothing() {
        var c = createTemporaryObject(cellComponent, tc)
        c.openEmap("M_1")
        benchControl.consoleMessages()
        c.openEmap("")
        compare(c.mapID, "M_1")
        var log = benchControl.consoleMessages()
        compare(log.length, 1)
        verify(log[0].indexOf("Map not opened") >= 0, log[0])
    }

    function test_close_map_on_a_camera_cell_does_nothing() {
        var c = createTemporaryObject(cellComponent, tc, { nodeID: "C_1" })
        c.closeEmap()
        compare([c.nodeID, c.isEmap, c.isEmpty], ["C_1", false, false])
        c.openEmap("M_2")
        c.closeEmap()
        compare(c.isEmap, false)
    }

    function test_data_panel_data() {
        return [
            { tag: "500 px", w: 500, shown: true },
            { tag: "499 px", w: 499, shown: false }
        ]
    }
    function test_data_panel(data) {
        DataIntegratorPlugin.returns = { getDataSourceModel: modelFixture.build({ kind: "dataSource", items: [{ idRole: "DS_1", nameRole: "Plates", cameraIDRole: ["C_1"] }] }) }
        var c = createTemporaryObject(cellComponent, tc, { nodeID: "C_1", width: data.w, showExternalData: true })
        var loader = findChild(c, "dataPanel")
        compare(loader.active, data.shown)
        if (data.shown)
            fuzzyCompare(loader.width, 150, 1e-9)
        c.showExternalData = false
        compare(loader.active, false)
    }

    function test_data_panel_needs_a_bound_camera() {
        DataIntegratorPlugin.returns = { getDataSourceModel: modelFixture.build({ kind: "dataSource", items: [{ idRole: "DS_1", nameRole: "Plates", cameraIDRole: ["C_2"] }] }) }
        var c = createTemporaryObject(cellComponent, tc, { nodeID: "C_1", width: 600, showExternalData: true })
        compare(findChild(c, "dataPanel").active, false)
        DataIntegratorPlugin.returns = { getDataSourceModel: modelFixture.build({ kind: "dataSource", items: [{ idRole: "DS_1", nameRole: "Plates", cameraIDRole: ["C_1"] }] }) }
        DataIntegratorPlugin.emitNow("dataSourceModelChanged")
        compare(findChild(c, "dataPanel").active, true)
    }

    // Where a saved view looked at its map comes back with the view; a location that is not three
    // numbers leaves the map where it is.
    function test_map_location_data() {
        return [
            { tag: "a place", location: { x: 120.5, y: -40, zoom: 3 }, kept: true },
            { tag: "a text for a number", location: { x: "120", y: 40, zoom: 3 }, kept: false },
            { tag: "no zoom", location: { x: 120, y: 40 }, kept: false },
            { tag: "not a number", location: { x: NaN, y: 40, zoom: 3 }, kept: false },
            { tag: "infinite", location: { x: 1, y: Infinity, zoom: 3 }, kept: false },
            { tag: "null", location: null, kept: false }
        ]
    }
    function test_map_location(data) {
        var c = createTemporaryObject(cellComponent, tc)
        c.openEmap("M_1")
        c.setEmapLocation({ x: 5, y: 6, zoom: 2 })
        c.setEmapLocation(data.location)
        compare(c.getCellInfo().emapLocation, data.kept ? data.location : { x: 5, y: 6, zoom: 2 })
        compare(c.getCellInfo().emapID, "M_1")
    }

    function test_highlight_on_the_map() {
        var c = createTemporaryObject(cellComponent, tc)
        c.openEmap("M_1")
        c.highlightNodeIDOnEMap("S_2/C_7")
        compare(findChild(c, "emapSelectionPanel").highlightedNodeID, "S_2/C_7")
    }
}
