import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/TreeView/SelectionTree"
import "qrc:/Kesl2/Common/LogicalTreeSelection"
import "qrc:/Kesl2/Common/CameraSelectionPanel"
import QtQml.Models 2.15
import "SelectionFixtures.js" as Fx
import "qrc:/Kesl2/Common/DeviceLogicalTree/DeviceLogicalTreeIcons.js" as Icons

// The device form of the selection tree (rows its data map disables, its boxes clicked) and the
// plain subtree-and-ancestors selection of the logical-tree picker.
TestCase {
    id: tc
    name: "SelectionPickers"
    width: 400
    height: 500
    visible: true
    when: windowShown

    Component { id: deviceTreeComponent; SelectionDeviceTree { width: 300; height: 450 } }
    Component { id: ctrlComponent; SelectionCtrl {} }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: imageComponent; Image {} }

    function test_logical_tree_icons_data() {
        return [
            { tag: "box", type: 1, connected: true, dark: false, name: "icon_global_camera.svg" },
            { tag: "box dark", type: 1, connected: true, dark: true, name: "icon_settings_camera.svg" },
            { tag: "box dark off", type: 1, connected: false, dark: true, name: "icon_global_camera_Disconnected_dark.svg" },
            { tag: "bullet off", type: 2, connected: false, dark: false, name: "icon_global_camera_Bullets_Disconnected.svg" },
            { tag: "ptz dark", type: 4, connected: true, dark: true, name: "icon_global_camera_PTZ_dark.svg" },
            { tag: "fisheye", type: 7, connected: true, dark: false, name: "icon_global_camera_PanoramicFishEye.svg" },
            { tag: "video server off dark", type: 9, connected: false, dark: true, name: "icon_global_camera_VideoServer_or_NVR_Disconnected_dark.svg" },
            { tag: "multi-angle", type: 11, connected: true, dark: false, name: "icon_global_camera_ma.svg" },
            { tag: "external device", type: 10, connected: true, dark: false, name: "icon_settings_ioBox_white.svg" },
            { tag: "unknown type", type: 42, connected: true, dark: false, name: "icon_global_camera_Disconnected_dark.svg" }
        ]
    }
    function test_logical_tree_icons(data) {
        var path = Icons.cameraIcon(data.type, data.connected, data.dark)
        compare(path, "../../img/" + data.name)
        var img = createTemporaryObject(imageComponent, tc, { source: "qrc:/Kesl2/img/" + data.name })
        tryCompare(img, "status", Image.Ready)
    }

    // every name of the table is in the resource
    function test_logical_tree_icon_set_complete() {
        var names = []
        for (var t in Icons.cameraIcons)
            names = names.concat(Icons.cameraIcons[t])
        compare(names.length, 40)
        names.forEach(function (n) {
            var img = createTemporaryObject(imageComponent, tc, { source: "qrc:/Kesl2/" + n.replace("../../", "") })
            tryCompare(img, "status", Image.Ready, 2000, n)
        })
    }
    Component { id: itemSelectionComponent; ItemSelectionModel {} }
    Component { id: stationCtrlComponent; SingleStationTreeSelectionCtrl {} }

    // the single-station picker's selection: the tree toggles the clicked row, the control spreads it
    function stationPicker(disabled) {
        var m = hierarchical()
        var sel = createTemporaryObject(itemSelectionComponent, tc, { model: m })
        var ctrl = createTemporaryObject(stationCtrlComponent, tc, { selection: sel, disabledCamIDList: disabled || [] })
        return { m: m, sel: sel, ctrl: ctrl,
                 at: function (id) { return m.match(m.index(0, 0), 257, id, 1, Qt.MatchExactly | Qt.MatchRecursive)[0] },
                 click: function (id) {
                     var i = this.at(id)
                     sel.select(i, ItemSelectionModel.Toggle)
                     ctrl.rowClicked(i)
                 },
                 ids: function () { return ctrl.getSelectedIDList().sort() } }
    }

    function test_station_picker_disabled_camera() {
        var p = stationPicker(["N_S_1/C_2"])
        p.click("S_1")
        compare(p.ids(), ["R", "S_1", "S_1/C_1", "S_1/C_3"])
        compare(p.ctrl.getSelectedCameraIDList().sort(), ["N_S_1/C_1", "N_S_1/C_3"])
        verify(p.ctrl.hasCameraSelected)
        // a click on the disabled camera changes nothing
        p.click("S_1/C_2")
        compare(p.ids(), ["R", "S_1", "S_1/C_1", "S_1/C_3"])
    }

    function test_station_picker_deselecting() {
        var p = stationPicker(["N_S_1/C_2"])
        p.click("S_1")
        p.click("S_1/C_1")
        compare(p.ids(), ["R", "S_1", "S_1/C_3"])
        p.click("S_1/C_3")
        compare(p.ids(), [])
        verify(!p.ctrl.hasCameraSelected)
    }

    function test_station_picker_by_node_id() {
        var p = stationPicker()
        p.ctrl.selectionByNodeId(["N_F_1", "N_S_1/C_1", "N_C_9"])
        // only rows just below the root count
        compare(p.ids(), ["C_9", "F_1", "F_1/C_1", "F_1/E_1", "R"])
        compare(p.ctrl.getSelectedCameraIDList().sort(), ["N_C_9", "N_F_1/C_1"])
        p.sel.clear()
        p.ctrl.selectAll()
        compare(p.ids().length, 9)
    }

    function hierarchical() { return modelFixture.hierarchical(modelFixture.build(Fx.topology())) }
    function findAll(item, name, out) {
        out = out || []
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (c.objectName === name)
                out.push(c)
            findAll(c, name, out)
        }
        return out
    }
    // the check box of the shown row with that name
    function boxOf(t, name) {
        var boxes = findAll(t, "selectionCheckBox")
        for (var i = 0; i < boxes.length; ++i) {
            var texts = boxes[i].parent.children
            for (var k = 0; k < texts.length; ++k)
                if (texts[k].text === name && boxes[i].visible)
                    return boxes[i]
        }
        return null
    }

    function test_disabled_rows_by_data_key() {
        var t = createTemporaryObject(deviceTreeComponent, tc, { enableCheckBoxByDataRoleValue: "enabledRole" })
        t.model = hierarchical()
        t.selectAll(t.findModelIndexByTreeId("F_1"))
        compare(t.selectionModel.getSelectionType("F_1/E_1"), SelectionType.unselected)
        compare(t.selectionModel.getSelectionType("F_1/C_1"), SelectionType.selected)
        compare(t.selectionModel.getSelectionType("F_1"), SelectionType.partialSelected)
        // without the key every row can be checked
        t.enableCheckBoxByDataRoleValue = ""
        t.selectAll(t.findModelIndexByTreeId("F_1"))
        compare(t.selectionModel.getSelectionType("F_1"), SelectionType.selected)
    }

    function test_box_clicks() {
        var t = createTemporaryObject(deviceTreeComponent, tc, { enableCheckBoxByDataRoleValue: "enabledRole" })
        t.model = hierarchical()
        t.expandRootItem()
        benchControl.waitForFrame(t)
        var clicks = createTemporaryObject(spyComponent, tc, { target: t, signalName: "checkBoxClicked" })
        var box = boxOf(t, "Station 1")
        verify(box !== null)
        mouseClick(box)
        compare(clicks.count, 1)
        compare(clicks.signalArguments[0][0], true)
        compare(clicks.signalArguments[0][2].nameRole, "Station 1")
        compare(t.getCurrentSelectedIds().sort(), ["S_1", "S_1/C_1", "S_1/C_2", "S_1/C_3"])
        mouseClick(box)
        compare(clicks.signalArguments[1][0], false)
        compare(t.getCurrentSelectedIds(), [])
        // the disabled row's box ignores clicks
        var io = boxOf(t, "IO Box")
        verify(io !== null)
        verify(!io.usable)
        mouseClick(io)
        compare(clicks.count, 2)
    }

    function test_filter_string_and_tip() {
        // tall enough to show every row (the tree makes only the rows in view)
        var t = createTemporaryObject(deviceTreeComponent, tc)
        t.model = hierarchical()
        t.expandRootItem()
        t.filterString = "cam t"
        benchControl.waitForFrame(t)
        var names = findAll(t, "selectionRowName").filter(function (n) { return n.visible && n.text !== "" })
        var bold = names.filter(function (n) { return n.matched }).map(function (n) { return n.text }).sort()
        compare(bold, ["Cam Three", "Cam Two"])
        names.forEach(function (n) { compare(n.font.bold, n.matched, n.text) })
        // clearing the filter brings the regular face back
        t.filterString = ""
        names.forEach(function (n) { verify(!n.font.bold, n.text) })
        compare(names[0].font.family, names[names.length - 1].font.family)
        var hides = createTemporaryObject(spyComponent, tc, { target: t, signalName: "hideTip" })
        t.flickableItem.contentY = 40
        verify(hides.count > 0)
    }

    // logical tree: [clicked ids in order] -> selected ids
    function test_logical_selection_data() {
        return [
            { tag: "camera takes its ancestors", clicks: ["S_1/C_2"], ids: ["R", "S_1", "S_1/C_2"] },
            { tag: "station takes its subtree", clicks: ["S_1"], ids: ["R", "S_1", "S_1/C_1", "S_1/C_2", "S_1/C_3"] },
            { tag: "last camera out takes the ancestors", clicks: ["S_1/C_2", "S_1/C_2"], ids: [] },
            { tag: "a sibling keeps the station", clicks: ["S_1/C_1", "S_1/C_2", "S_1/C_1"], ids: ["R", "S_1", "S_1/C_2"] },
            { tag: "another branch keeps the root", clicks: ["S_1/C_1", "C_9", "S_1/C_1"], ids: ["C_9", "R"] },
            { tag: "deselecting a station drops its subtree", clicks: ["S_1", "S_1"], ids: [] }
        ]
    }
    function test_logical_selection(data) {
        var m = hierarchical()
        var ctrl = createTemporaryObject(ctrlComponent, tc, { model: m, idRole: 257 })
        var changes = createTemporaryObject(spyComponent, tc, { target: ctrl, signalName: "selectedIDListChanged" })
        data.clicks.forEach(function (id) {
            ctrl.toggle(m.match(m.index(0, 0), 257, id, 1, Qt.MatchExactly | Qt.MatchRecursive)[0])
        })
        compare(ctrl.selectedIDList.slice().sort(), data.ids)
        compare(changes.count, data.clicks.length)
        ctrl.clear()
        compare(ctrl.selectedIDList, [])
    }
}
