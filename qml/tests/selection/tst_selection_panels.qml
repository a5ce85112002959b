import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/CameraSelectionPanel"
import "qrc:/Kesl2/Common/LogicalTreeSelection"
import "qrc:/Kesl2/Common/TreeView/SelectionTree"
import "qrc:/Kesl2/Common/DeviceLogicalTree"
import "SelectionFixtures.js" as Fx

// The pickers over the fixture topology: the plug-in's filtering models, the single-station camera
// picker (through its loader) and the logical-tree picker, driven by the pointer and the keys.
TestCase {
    id: tc
    name: "SelectionPanels"
    width: 700
    height: 700
    visible: true
    when: windowShown

    Component { id: ownerComponent; QtObject {} }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: loaderComponent
        CameraSelectionPanelLoader { width: tc.width; height: tc.height; disabledCamIDList: ["C_2"]; hasShowAllDeviceChooser: true }
    }
    Component { id: logicalComponent; LogicalTreeSelectionPanelWithMask {} }
    Component {
        id: deviceDelegateTree
        SelectionDeviceTree { width: 400; height: 500; showTipInterval: 30; enableCheckBoxByDataRoleValue: "enabledRole" }
    }

    property var models: ({})
    function initTestCase() {
        models = benchControl.loadTopology("topology")
        verify(models.standardTopology)
    }
    function cleanup() { TopologyMgtPlugin.clearCalls() }

    function rowsOf(m, parent) {
        parent = parent || m.index(-1, -1)
        var out = []
        for (var r = 0; r < m.rowCount(parent); ++r) {
            var d = m.data(m.index(r, 0, parent), 258)
            out.push(d.nameRole)
        }
        return out
    }
    function logicalNames(m, parent) {
        parent = parent || m.index(-1, -1)
        var out = []
        for (var r = 0; r < m.rowCount(parent); ++r)
            out.push(m.data(m.index(r, 0, parent), 259))
        return out
    }

    // The filtering models the topology fake hands out.
    function test_1_filter_models() {
        var owner = createTemporaryObject(ownerComponent, tc)
        var ss = TopologyMgtPlugin.getDeviceTreeSingleStationModel(owner, TopologyMgtPlugin.getStandardTopologyModel())
        verify(ss)
        compare(ss.rowCount(), 1)
        var root = ss.index(0, 0)
        // the root station's own devices: no other station, no removed cameras
        compare(rowsOf(ss, root).length, 18)
        verify(rowsOf(ss, root).indexOf("Station 1") < 0)
        verify(rowsOf(ss, root).indexOf("Removed cameras") < 0)
        var idf = TopologyMgtPlugin.getLogicalTreeIDFilterModel(owner, ss)
        ss.filter("CAMERA 1")
        compare(rowsOf(ss, root), ["Camera 1", "Camera 10", "Camera 11"])
        compare(rowsOf(idf, idf.index(0, 0)), ["Camera 1", "Camera 10", "Camera 11"])
        ss.setAvailableIDList(["C_10", "C_4"])
        compare(rowsOf(ss, root), ["Camera 10"])
        ss.clearFilter()
        compare(rowsOf(ss, ss.index(0, 0)).length, 3)
        ss.filter("nothing like it")
        compare(ss.rowCount(), 0)
        ss.filter("")
        compare(rowsOf(ss, ss.index(0, 0)).length, 18)

        // the logical tree in natural name order, filtered by name with the parents kept
        var sf = TopologyMgtPlugin.getLogicalTreeSortFilterModel(TopologyMgtPlugin.getLogicalTreeModel())
        compare(logicalNames(sf), ["Inputs and outputs", "Root Station", "Station 1", "Station 2", "Station 3", "Station 10"])
        var rootNames = logicalNames(sf, sf.index(1, 0))
        compare(rootNames.slice(0, 3), ["Camera 1", "Camera 2", "Camera 3"])
        compare(rootNames[10], "Camera 11")
        compare(rootNames.slice(11), ["Fisheye Ceiling", "Fisheye Floor", "Fisheye Wall", "Interlaced Camera",
                                      "Multi-sensor Camera", "Stereo Camera"])
        sf.filter("s3 camera")
        compare(logicalNames(sf), ["Station 3"])
        compare(logicalNames(sf, sf.index(0, 0)), ["S3 Camera 1", "S3 Camera 2"])

        // each goes with its owner: a deleted object's properties read as undefined
        compare(idf.filterText, "")
        owner.destroy()
        tryVerify(function () { return ss.filterText === undefined && idf.filterText === undefined }, 1000,
                  "the owner's models are deleted with it")
        compare(sf.filterText, "s3 camera")
    }

    // ---- the single-station camera picker --------------------------------------------------------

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
    function rowNamed(item, objectName, text) {
        var hits = findAll(item, objectName).filter(function (t) { return t.visible && t.text === text })
        return hits.length > 0 ? hits[0] : null
    }
    function openCameraPicker(preset) {
        var loader = createTemporaryObject(loaderComponent, tc)
        if (preset)
            loader.setSelectedCameraID(preset)
        compare(loader.item, null)
        loader.active = true
        verify(loader.item)
        benchControl.waitForFrame(loader.item)
        return loader
    }
    // the box selects its text a moment after taking the focus: type after that
    function focusAndType(box, text) {
        mouseClick(box)
        tryVerify(function () { return box.textInputActiveFocus })
        var timer = findChild(box, "selectAllTimer")
        verify(timer)
        tryVerify(function () { return !timer.running })
        typeText(text)
    }
    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i] === " " ? Qt.Key_Space : text[i])
    }
    function pressButton(item, name) {
        var b = findChild(item, name)
        verify(b, name)
        mouseClick(b)
    }

    // [action, argument] -> the ids "Select" hands over and the cancels
    function test_2_camera_picker_data() {
        var allButDisabled = ["C_1", "C_10", "C_11", "C_20", "C_21", "C_22", "C_23", "C_24", "C_25", "C_3", "C_4", "C_5", "C_6", "C_7", "C_8", "C_9"]
        return [
            { tag: "opens with the given cameras", preset: ["C_1", "C_3"], steps: [], ids: ["C_1", "C_3"] },
            { tag: "a camera click adds it", steps: [["click", "Camera 4"]], ids: ["C_4"] },
            { tag: "the station takes all but the disabled", steps: [["click", "Root Station"]], ids: allButDisabled },
            { tag: "a disabled camera ignores clicks", steps: [["click", "Camera 2"]], ids: [] },
            { tag: "second click deselects", preset: ["C_1", "C_3"], steps: [["click", "Camera 3"]], ids: ["C_1"] },
            { tag: "filter then station", steps: [["type", "camera 1"], ["click", "Root Station"]],
              ids: ["C_1", "C_10", "C_11"], filterText: "camera 1" },
            { tag: "a filter keeps what it hides", steps: [["type", "camera 1"], ["click", "Camera 11"], ["clear"],
                                                            ["type", "camera 4"], ["click", "Camera 4"]],
              ids: ["C_11", "C_4"] },
            { tag: "close restores the opening selection", preset: ["C_1"],
              steps: [["click", "Camera 4"], ["close"]], ids: ["C_1"], cancels: 1 },
            { tag: "the mask closes", preset: ["C_5"], steps: [["click", "Camera 5"], ["mask"]], ids: ["C_5"], cancels: 1 },
            { tag: "a click on the panel does not close", steps: [["panel"]], ids: [] }
        ]
    }
    function test_2_camera_picker(data) {
        var loader = openCameraPicker(data.preset)
        var sel = createTemporaryObject(spyComponent, tc, { target: loader, signalName: "selected" })
        var cancels = createTemporaryObject(spyComponent, tc, { target: loader, signalName: "cancel" })
        var panel = loader.item.panel
        data.steps.forEach(function (s) {
            if (s[0] === "click") {
                var row = rowNamed(panel.tree, "stationRowName", s[1])
                verify(row, s[1])
                mouseClick(row)
            } else if (s[0] === "type") {
                focusAndType(panel.filterBox, s[1])
                benchControl.waitForFrame(panel.tree)
            } else if (s[0] === "clear") {
                panel.filterBox.text = ""
            } else if (s[0] === "close") {
                pressButton(panel, "cameraSelectionClose")
            } else if (s[0] === "mask") {
                mouseClick(loader.item, 3, 3)
            } else if (s[0] === "panel") {
                mouseClick(panel, panel.width / 2, panel.height - 5)
            }
        })
        compare(cancels.count, data.cancels || 0)
        if (data.filterText !== undefined)
            compare(loader.singleStationModel.filterText, data.filterText)
        pressButton(panel, "cameraSelectionSelect")
        compare(sel.count, 1)
        compare(sel.signalArguments[0][0].slice().sort(), data.ids)
    }

    function test_3_camera_picker_models_and_size() {
        var loader = openCameraPicker()
        var calls = TopologyMgtPlugin.callsOf("getDeviceTreeSingleStationModel")
        compare(calls.length, 1)
        compare(calls[0].args[0], loader)
        compare(TopologyMgtPlugin.callsOf("getLogicalTreeIDFilterModel")[0].args[1], loader.singleStationModel)
        compare(loader.item.panel.tree.model, loader.devTreeIDFilterModel)
        compare(loader.item.panel.width, Math.max(Screen.width * 0.2, 200))
        compare(loader.item.panel.height, Math.max(tc.Window.height * 0.6, 570))
        compare(String(loader.item.panel.color), "#2a2d31")
        // nothing found: the picture shows
        var none = findChild(loader.item.panel, "cameraSelectionNoResult")
        verify(!none.visible)
        loader.item.panel.filterBox.text = "zzz"
        verify(none.visible)
        loader.item.panel.filterBox.text = ""
        verify(!none.visible)
    }

    // "selected only" restricts the model to the selection, the other state clears it
    function test_4_camera_picker_show_selected() {
        var loader = openCameraPicker(["C_1", "C_3"])
        var panel = loader.item.panel
        var chooser = panel.showAllDevice
        verify(chooser.visible)
        compare(chooser.state, "allShown")
        mouseClick(chooser)
        compare(chooser.state, "")
        compare(loader.singleStationModel.availableIDList, ["", "C_1", "C_3"])
        benchControl.waitForFrame(panel.tree)
        compare(rowsOf(panel.model, panel.model.index(0, 0)), ["Camera 1", "Camera 3"])
        verify(rowNamed(panel.tree, "stationRowName", "Camera 3"))
        mouseClick(chooser)
        compare(loader.singleStationModel.availableIDList, [])
        compare(rowsOf(panel.model, panel.model.index(0, 0)).length, 18)
        // the selection survived the round trip
        compare(panel.tree.getSelectedCameraIDList().sort(), ["C_1", "C_3"])
    }

    // ---- the logical-tree picker ---------------------------------------------------------------------

    function openLogicalPicker() {
        var p = createTemporaryObject(logicalComponent, tc, { showAllVisible: true })
        p.setModel(TopologyMgtPlugin.getLogicalTreeSortFilterModel(TopologyMgtPlugin.getLogicalTreeModel()))
        benchControl.waitForFrame(p)
        return p
    }

    // the name of the row, scrolled into view
    function logicalRow(tree, name) {
        var m = tree.model
        var idx = m.match(m.index(0, 0), 259, name, 1, Qt.MatchExactly | Qt.MatchRecursive)[0]
        verify(idx, name)
        tree.scrollToModelIndex(idx)
        benchControl.waitForFrame(tree)
        var row = rowNamed(tree, "logicalRowName", name)
        verify(row, name)
        return row
    }

    function test_5_logical_picker_data() {
        return [
            { tag: "a station with its cameras", steps: [["click", "Station 3"]], ids: ["LF_S_2/S_3", "LT_23", "LT_24"] },
            { tag: "a camera with its folder", steps: [["click", "Camera 10"]], ids: ["LF_root", "LT_10"] },
            { tag: "out again", steps: [["click", "Camera 10"], ["click", "Camera 10"]], ids: [] },
            { tag: "filtered", steps: [["type", "s1 camera 2"], ["click", "Station 1"]], ids: ["LF_S_1", "LT_19"],
              filterText: "s1 camera 2" },
            { tag: "select all", steps: [["all"]], count: 32 },
            { tag: "selected only", steps: [["click", "Station 3"], ["chooser"]], ids: ["LF_S_2/S_3", "LT_23", "LT_24"],
              available: ["LF_S_2/S_3", "LT_23", "LT_24"] },
            { tag: "and all again", steps: [["click", "Station 3"], ["chooser"], ["chooser"]], ids: ["LF_S_2/S_3", "LT_23", "LT_24"],
              available: [] },
            { tag: "close restores", steps: [["click", "Station 3"], ["close"]], ids: [], cancels: 1 },
            { tag: "the mask closes", steps: [["mask"]], ids: [], cancels: 1 }
        ]
    }
    function test_5_logical_picker(data) {
        var p = openLogicalPicker()
        var sel = createTemporaryObject(spyComponent, tc, { target: p, signalName: "selected" })
        var cancels = createTemporaryObject(spyComponent, tc, { target: p, signalName: "cancel" })
        var body = p.panel.components
        data.steps.forEach(function (s) {
            if (s[0] === "click") {
                mouseClick(logicalRow(body.tree, s[1]))
            } else if (s[0] === "type") {
                focusAndType(body.filterBox, s[1])
                benchControl.waitForFrame(body.tree)
            } else if (s[0] === "all") {
                p.selectAll()
            } else if (s[0] === "chooser") {
                mouseClick(body.showAllDevice)
            } else if (s[0] === "close") {
                pressButton(p.panel, "logicalTreeClose")
            } else if (s[0] === "mask") {
                mouseClick(p, 3, 3)
            }
        })
        compare(cancels.count, data.cancels || 0)
        if (data.filterText !== undefined)
            compare(body.tree.model.filterText, data.filterText)
        if (data.available !== undefined)
            compare(body.tree.model.availableIDList, data.available)
        if (data.count !== undefined)
            compare(body.selectedIDList.length, data.count)
        else
            compare(body.selectedIDList.slice().sort(), data.ids)
        pressButton(p.panel, "logicalTreeSelect")
        compare(sel.count, body.hasSelectedID ? 1 : 0)
        if (sel.count)
            compare(sel.signalArguments[0][0].slice().sort(), body.selectedIDList.slice().sort())
    }

    // the check boxes follow the list; the icons follow the row's type and the look
    function test_6_logical_rows() {
        var p = openLogicalPicker()
        var body = p.panel.components
        var changes = createTemporaryObject(spyComponent, tc, { target: body, signalName: "selectionChanged" })
        mouseClick(logicalRow(body.tree, "Station 2"))
        compare(changes.count, 1)
        verify(body.hasSelectedID)
        var boxes = findAll(body.tree, "logicalRowCheckBox").filter(function (b) { return b.visible })
        var checked = boxes.filter(function (b) { return b.color.toString() === "#3498db" })
        compare(checked.length, 3)
        var icons = findAll(body.tree, "logicalRowIcon").filter(function (i) { return i.visible })
        verify(icons.some(function (i) { return String(i.source).indexOf("btn_global_folder_settings.svg") >= 0 }))
        body.clearSelection()
        verify(!body.hasSelectedID)
        compare(changes.count, 2)
    }

    // ---- the device selection tree's rows ------------------------------------------------------------

    function fxTopology() { return modelFixture.hierarchical(modelFixture.build(Fx.topology())) }

    function test_7_device_delegate_icons_data() {
        return [
            { tag: "station", name: "Station 1", select: "S_1", off: "icon_global_Station_settings.svg", on: "icon_alarm_station_Selected.svg" },
            { tag: "camera", name: "Cam One", select: "S_1/C_1", off: "icon_global_camera.svg", on: "icon_global_camera_Selected.svg" },
            { tag: "folder", name: "Folder 1", select: "F_1/C_1", off: "btn_global_folder.svg", on: "btn_global_folder.svg" },
            { tag: "external device", name: "IO Box", select: "", off: "icon_settings_ioBox_white.svg", on: "icon_settings_ioBox_white.svg" }
        ]
    }
    function test_7_device_delegate_icons(data) {
        var t = createTemporaryObject(deviceDelegateTree, tc)
        t.model = fxTopology()
        t.expandRootItem()
        benchControl.waitForFrame(t)
        var row = rowNamed(t, "selectionRowName", data.name).parent
        var icon = findChild(row, "selectionRowIcon")
        verify(String(icon.source).endsWith("/img/" + data.off), icon.source)
        tryCompare(icon, "status", Image.Ready)
        if (data.select !== "")
            t.selectAll(t.findModelIndexByTreeId(data.select))
        verify(String(icon.source).endsWith("/img/" + data.on), icon.source)
        compare(row.height, 50)
    }

    function test_8_device_delegate_tip_and_single_press() {
        var t = createTemporaryObject(deviceDelegateTree, tc)
        t.model = fxTopology()
        t.expandRootItem()
        benchControl.waitForFrame(t)
        var tips = createTemporaryObject(spyComponent, tc, { target: t, signalName: "showTip" })
        var hides = createTemporaryObject(spyComponent, tc, { target: t, signalName: "hideTip" })
        var name = rowNamed(t, "selectionRowName", "Cam Two")
        mouseMove(name, 5, 5)
        tips.wait(1000)
        compare(tips.signalArguments[0][1], "S_1/C_2")
        var pos = tips.signalArguments[0][0]
        var expected = name.mapToItem(t, 5, 5)
        verify(Math.abs(pos.x - expected.x) <= 1 && Math.abs(pos.y - expected.y) <= 1, pos + " " + expected)
        mouseWheel(name, 5, 5, 0, -120)
        verify(hides.count > 0)
        var before = hides.count
        mouseMove(tc, tc.width - 2, tc.height - 2)
        verify(hides.count > before)

        // in single style a left press on the row is a box click; related style leaves the row alone
        var clicks = createTemporaryObject(spyComponent, tc, { target: t, signalName: "checkBoxClicked" })
        mouseClick(name)
        compare(clicks.count, 0)
        t.checkStyle = CheckStyle.single
        mouseClick(name)
        compare(clicks.count, 1)
        compare(t.getCurrentSelectedIds(), ["S_1/C_2"])
        compare(t.selectionModel.getSelectionType("S_1"), SelectionType.unselected)
        // the disabled row ignores the press
        mouseClick(rowNamed(t, "selectionRowName", "IO Box"))
        compare(clicks.count, 1)
    }
}
