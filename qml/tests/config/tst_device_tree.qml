import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/ConfigCommon/DeviceTree"
import "qrc:/Kesl2/ConfigCommon/GPSDeviceTree"
import "qrc:/Kesl2/Common/Topology"
import "../common"
import "ConfigTrees.js" as Fx

// The device tree of the settings pages over the fixture topology (real tree models through the
// fixture's hierarchical view): icons by node and processing status, renaming in place, the
// context menu request, tips; the context menu; the GPS tree.
TestCase {
    id: tc
    name: "DeviceTree"
    width: 600
    height: 950
    visible: true
    when: windowShown

    FixtureMainPanel { id: panel }
    Component { id: treeComponent; DeviceTree { width: 400; height: 900 } }
    Component { id: gpsComponent; GPSDeviceTree { width: 400; height: 300 } }
    Component { id: menuComponent; DeviceTreeRightClickMenu { x: 150; y: 120 } }
    Component { id: spyComponent; SignalSpy {} }
    Item { id: elsewhere; x: 450; y: 10; width: 100; height: 30; activeFocusOnTab: true }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }

    function init() {
        var models = panel.load("topology")
        verify(panel.decorate(models.standardTopology, Fx.topologyDecoration))
    }
    function cleanup() {
        panel.unload()
    }

    function makeTree(props) {
        var p = props || {}
        p.model = panel.mdStdTopologyModel
        var t = createTemporaryObject(treeComponent, tc, p)
        t.expandRootItem()
        benchControl.waitForFrame(t)
        return t
    }
    function makeGps() {
        var t = createTemporaryObject(gpsComponent, tc, { model: modelFixture.hierarchical(modelFixture.build(Fx.gpsTree())) })
        t.expandAll(t.model.index(0, 0))
        t.expandAll(t.model.index(1, 0))
        benchControl.waitForFrame(t)
        return t
    }
    // The row item of a node shown in the tree.
    function node(t, id) {
        var index = t.findNode(id)
        verify(index !== null, "no node " + id)
        var d = t.getItemDelegateObj(t._viewRowOf(index))
        verify(d !== null, "node " + id + " not shown")
        return d
    }
    function icon(d) { return findChild(d, "deviceRowIcon") }
    function select(t, id) {
        var d = node(t, id)
        mouseClick(d, d.width - 20, d.height / 2)
        verify(d.isSelected)
        return d
    }

    function test_icons_data() {
        return [
            { tag: "station", id: "", icon: "icon_global_Station.svg" },
            { tag: "station not connected", id: "S_2/S_3", icon: "icon_global_Station_Disconnected_dark.svg" },
            { tag: "redundant-server station", id: "S_1", icon: "icon_global_Station_redundant.svg" },
            { tag: "redundant-server station not connected", id: "S_10",
              icon: "icon_global_Station_redundant_Disconnected_dark.svg" },
            { tag: "camera without status", id: "C_1", icon: "icon_global_camera.svg" },
            { tag: "camera with status none", id: "C_7", icon: "icon_global_camera.svg" },
            { tag: "disconnected camera without status", id: "C_3", icon: "icon_global_camera_Disconnected.svg" },
            { tag: "loading", id: "C_2", icon: "", busy: true },
            { tag: "success", id: "C_4", icon: "icon_global_done.svg" },
            { tag: "failed", id: "C_5", icon: "icon_global_warning.svg" },
            { tag: "failed and not connected", id: "C_6", icon: "icon_global_warning.svg" },
        ]
    }
    function test_icons(d) {
        var t = makeTree()
        var row = node(t, d.id)
        var busy = findChild(row, "deviceRowBusy")
        compare(row.loadingIconVisible, d.busy === true)
        compare(busy.visible, d.busy === true)
        if (d.busy) {
            compare(row.iconSource, "")
            verify(!icon(row).visible)
            return
        }
        verify(String(icon(row).source).endsWith("/img/" + d.icon), String(icon(row).source))
        verify(icon(row).visible)
        compare(icon(row).status, Image.Ready)
    }

    function test_record_values_and_failover_mark() {
        var t = makeTree()
        var cam = node(t, "C_5")
        compare(cam.cameraName, "Camera 5")
        compare(cam.nodeId, "C_5")
        compare(cam.nodeType, TopologyNodeType.camera)
        verify(!cam.connected) // described disconnected: the site serves no stream for it
        compare(cam.relayPath, "")
        verify(findChild(cam, "failoverIcon").visible)
        verify(!findChild(node(t, "C_4"), "failoverIcon").visible)
        verify(findChild(node(t, "S_2"), "deviceRowFailover").isStation)
        // the name is shown as it is, never as markup
        var name = findChild(node(t, "C_8"), "deviceRowName")
        compare(name.text, "<b>Camera 8</b>")
        compare(name.textFormat, Text.PlainText)
    }

    // A record without values reads "", false or -1.
    function test_missing_record_values() {
        var t = makeGps()
        var bare = node(t, "BARE")
        compare(bare.cameraName, "")
        compare(bare.relayPath, "")
        verify(!bare.connected)
        verify(!bare.takenOver)
        compare(bare.nodeType, -1)
        compare(bare.nodeId, -1)
        compare(bare.processingStatus, -1)
    }

    function test_rename_by_f2_data() {
        return [
            { tag: "enter", id: "C_1", text: "Front door", key: Qt.Key_Return, renamed: ["Front door"] },
            { tag: "focus lost", id: "S_1", text: "North", key: -1, renamed: ["North"] },
            { tag: "empty", id: "C_1", text: "", key: Qt.Key_Return, renamed: [] },
            { tag: "unchanged", id: "C_1", text: "Camera 1", key: Qt.Key_Return, renamed: [] },
            { tag: "escape", id: "C_1", text: "Front door", key: Qt.Key_Escape, renamed: [] },
        ]
    }
    function test_rename_by_f2(d) {
        var t = makeTree()
        var renamed = spy(t, "rename")
        var row = select(t, d.id)
        keyClick(Qt.Key_F2)
        verify(row.renameBox.visible)
        var input = findChild(row, "deviceRowRenameInput")
        compare(input.text, row.cameraName)
        verify(input.activeFocus)
        input.text = d.text
        if (d.key >= 0)
            keyClick(d.key)
        else
            elsewhere.forceActiveFocus()
        verify(!row.renameBox.visible)
        compare(renamed.count, d.renamed.length)
        if (d.renamed.length > 0)
            compare(args(renamed, 0), [row.nodeType, d.id, d.renamed[0]])
    }

    function test_rename_refused_data() {
        return [
            { tag: "type not editable", props: { nonEditableNodeType: [TopologyNodeType.station] }, id: "S_1" },
            { tag: "renaming off", props: {}, id: "C_1", canRename: false },
            { tag: "nothing selected", props: {}, id: "" },
        ]
    }
    function test_rename_refused(d) {
        var t = makeTree(d.props)
        var row = null
        if (d.id !== "") {
            row = select(t, d.id)
            if (d.canRename === false)
                row.canRename = false
        } else {
            t.forceActiveFocus()
        }
        keyClick(Qt.Key_F2)
        if (row)
            verify(!row.renameBox.visible)
        compare(t.renameSelected(), false)
    }

    // The right button on a node not selected selects it alone and asks the page for the menu,
    // with a function that opens the rename box.
    function test_right_click_asks_for_the_menu() {
        var t = makeTree()
        var asked = spy(t, "openRightClickMenu")
        var menuSelected = spy(t, "menuSelection")
        select(t, "C_1")
        var row = node(t, "S_1")
        verify(!row.isSelected)
        mouseClick(row, 80, 10, Qt.RightButton)
        verify(row.isSelected)
        compare(t.selection.selectedIndexes.length, 1)
        compare(t.model.data(t.selection.selectedIndexes[0], TopologyTreeRoles.idRole), "S_1")
        compare(menuSelected.count, 1)
        compare(asked.count, 1)
        var a = args(asked, 0)
        compare(a[0], TopologyNodeType.station)
        var expected = row.mapToItem(t, 80, 10)
        compare(a[1].x, expected.x)
        compare(a[1].y, expected.y)
        compare(a[3], "S_1")
        // a second right click on the selected node keeps the selection as it is
        mouseClick(row, 90, 10, Qt.RightButton)
        compare(menuSelected.count, 1)
        compare(asked.count, 2)
        a[2]()
        verify(row.renameBox.visible)
        compare(findChild(row, "deviceRowRenameInput").text, "Station 1")
        keyClick(Qt.Key_Escape)
        verify(!row.renameBox.visible)
    }

    // The id is looked up exactly: "c_1" and "C_" find nothing, "S_1/C_1" is found below its station.
    function test_node_lookup_data() {
        return [
            { tag: "nested", id: "S_1/C_1", found: true },
            { tag: "other case", id: "c_1", found: false },
            { tag: "prefix", id: "C_", found: false },
        ]
    }
    function test_node_lookup(d) {
        var t = makeTree()
        var index = t.findNode(d.id)
        compare(index !== null, d.found)
        if (d.found)
            compare(t.model.data(index, TopologyTreeRoles.idRole), d.id)
        compare(t.selectNode(d.id) !== null, d.found)
    }

    function test_non_editable_type_gets_no_menu() {
        var t = makeTree({ nonEditableNodeType: [TopologyNodeType.station] })
        var asked = spy(t, "openRightClickMenu")
        var row = node(t, "S_1")
        mouseClick(row, 80, 10, Qt.RightButton)
        compare(asked.count, 0)
        verify(!row.isSelected)
        mouseClick(node(t, "C_1"), 80, 10, Qt.RightButton)
        compare(asked.count, 1)
    }

    // Resting the pointer a second asks for the node's tip; leaving, the wheel and scrolling hide it.
    function test_tips() {
        var t = makeTree({ height: 300 })
        var shown = spy(t, "showTip")
        var hidden = spy(t, "hideTip")
        var row = node(t, "C_2")
        var started = Date.now()
        mouseMove(row, 120, 12)
        shown.wait(3000)
        verify(Date.now() - started >= 950, Date.now() - started)
        var a = args(shown, 0)
        compare(a[0], TopologyNodeType.camera)
        var expected = row.mapToItem(t, 120, 12)
        compare(a[1].x, expected.x)
        compare(a[1].y, expected.y)
        compare(a[2], "C_2")
        mouseMove(elsewhere, 5, 5)
        verify(hidden.count >= 1)
        var count = hidden.count
        mouseMove(row, 100, 12)
        mouseWheel(row, 100, 12, 0, -120)
        verify(hidden.count > count)
        count = hidden.count
        t.scrollTo(10)
        verify(hidden.count > count)
    }

    function test_left_press_selects_and_root_expands() {
        var t = makeTree()
        select(t, "C_3")
        compare(t.selection.selectedIndexes.length, 1)
        t.collapseRootItem()
        benchControl.waitForFrame(t)
        compare(t.__listView.count, 1)
        t.expandRootItem()
        benchControl.waitForFrame(t)
        // every node under the root: 33 with the root
        compare(t.__listView.count, 34)
    }

    // ---- the context menu

    function test_menu_entries_data() {
        return [
            { tag: "defaults", props: {}, shown: ["Rename", "Delete"] },
            { tag: "everything", props: { canAdd: true, canEdit: true, showMoreSettings: true },
              shown: ["Add", "Rename", "Edit", "Delete", "More settings on Web"] },
            { tag: "add and edit disabled", props: { canAdd: true, canEdit: true, enabledAdd: false, enabledEdit: false },
              shown: ["Add", "Rename", "Edit", "Delete"], disabled: ["Add", "Edit"] },
        ]
    }
    function test_menu_entries(d) {
        var m = createTemporaryObject(menuComponent, tc, d.props)
        verify(m.open())
        var menu = findChild(m, "deviceTreeRightClickMenu")
        verify(menu.visible)
        verify(menu.activeFocus)
        var names = ["Add", "Rename", "Edit", "Delete", "More settings on Web"]
        var hints = ["Add", "F2", "Edit", "Delete", ""]
        var shown = []
        for (var i = 0; i < names.length; ++i) {
            var o = m.getOptionOfName(names[i])
            compare(o.hintText, hints[i])
            if (o.show)
                shown.push(names[i])
            compare(o.enabled, (d.disabled || []).indexOf(names[i]) < 0)
        }
        compare(shown, d.shown)
        compare(m.getOptionOfName("Paste"), null)
        // it opens where its host put it
        var p = menu.mapToItem(tc, 0, 0)
        compare(p.x, 150)
        compare(p.y, 120)
    }

    function test_menu_choices_data() {
        return [
            { tag: "add", index: 0, signalName: "addClicked" },
            { tag: "rename", index: 1, signalName: "renameClicked" },
            { tag: "edit", index: 2, signalName: "editClicked" },
            { tag: "delete", index: 3, signalName: "removeClicked" },
            { tag: "more settings", index: 4, signalName: "moreSettingsClicked" },
        ]
    }
    function test_menu_choices(d) {
        var m = createTemporaryObject(menuComponent, tc, { canAdd: true, canEdit: true, showMoreSettings: true })
        var chosen = spy(m, d.signalName)
        m.open()
        var menu = findChild(m, "deviceTreeRightClickMenu")
        // the options take their places when the window lays the menu out
        benchControl.waitForFrame(menu)
        mouseClick(menu.getListItem(d.index))
        compare(chosen.count, 1)
        verify(!menu.visible)
        tryCompare(m, "active", false)
    }

    function test_menu_closes_with_its_focus() {
        var m = createTemporaryObject(menuComponent, tc)
        m.open()
        verify(m.opened)
        elsewhere.forceActiveFocus()
        tryCompare(m, "active", false)
        verify(!m.opened)
    }

    function test_menu_with_nothing_allowed_does_not_open() {
        var m = createTemporaryObject(menuComponent, tc, { canRename: false, canRemove: false, showMoreSettings: true })
        compare(m.open(), false)
        verify(!m.active)
        compare(findChild(m, "deviceTreeRightClickMenu"), null)
    }

    // ---- the GPS tree

    function test_gps_rows_data() {
        return [
            { tag: "station", id: "ST_1", icon: "icon_global_Station.svg", renames: true },
            { tag: "station not connected", id: "ST_2", icon: "icon_global_Station_Disconnected_dark.svg", renames: true },
            { tag: "receiver", id: "ST_1/G_1", icon: "icon_tree_gps.svg", renames: false },
            { tag: "receiver done", id: "ST_1/G_2", icon: "icon_global_done.svg", renames: false },
            { tag: "receiver loading", id: "ST_2/G_3", icon: "", renames: false },
        ]
    }
    function test_gps_rows(d) {
        var t = makeGps()
        var row = node(t, d.id)
        compare(row.iconSource === "" ? "" : String(row.iconSource).replace(/.*\/img\//, ""), d.icon)
        if (d.icon !== "")
            compare(icon(row).status, Image.Ready)
        compare(row.isStation, d.id.indexOf("/") < 0)
        compare(row.openRenameBox(), d.renames)
        compare(row.renameBox.visible, d.renames)
    }

    function test_gps_menu_selects() {
        var t = makeGps()
        var selected = spy(t, "selectedItem")
        var asked = spy(t, "openRightClickMenu")
        var row = node(t, "ST_1/G_1")
        mouseClick(row, 80, 10, Qt.RightButton)
        compare(selected.count, 1)
        compare(t.model.data(args(selected, 0)[0], GPSTreeRoles.idRole), "ST_1/G_1")
        compare(asked.count, 1)
        compare(args(asked, 0)[0], GPSTreeNodeType.gps)
        verify(row.isSelected)
    }
}
