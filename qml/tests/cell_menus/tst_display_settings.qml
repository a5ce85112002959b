import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/VideoPanel/ViewDisplaySettingsPanel"
import "qrc:/Kesl2/VideoPanel/ViewDisplaySettingsPanel/DisplayInfo"

// The display-information editor: what it reads of a cell, the switches and the time choice, moving
// bar fields by dragging them, the rights and features that hide switches, and what "Apply" and
// "Cancel" give back.
MenuTestCase {
    id: tc
    name: "DisplaySettings"

    readonly property var cellValues: [[true, true], "Gate", "2026/12/14 11:00:00", "2026/12/14 10:00:00", "H265",
                                       "2560x1440", "25.00 fps 4.00 Mbit/s"]

    Component {
        id: dialogComponent
        ViewDisplaySettingsPanel { hostWindow: null }
    }
    Component {
        id: dialogCellComponent
        Item {
            property string nodeID: "C_1"
            property bool isConnected: true
            property bool fromLocalDB: false
            property var values: []
            property var asked: []
            property var displayOptions: [["status", "camName", "cameraTime"], ["codec"]]
            property bool originalRatio: true
            property bool showPOSTransactions: false
            property bool showExternalData: true
            property bool showVCARules: false
            property bool showMotionWindows: true
            property bool showRuleName: false
            property bool showCellMotion: true
            property bool showTrackingBlock: false
            property bool showExclusiveArea: true
            property bool showHumanDetectionArea: false
            function getViewCellInfo(keys) {
                asked = keys
                return values
            }
        }
    }
    Component { id: modelComponent; ListModel {} }

    function dialogCell(props) {
        var all = props || {}
        if (all.values === undefined)
            all.values = cellValues
        return createTemporaryObject(dialogCellComponent, tc, all)
    }
    function openDialog(cell) {
        var d = createTemporaryObject(dialogComponent, tc)
        verify(d !== null)
        d.run(cell)
        verify(d.window.visible)
        // Rows, bars and buttons have their places once the window has drawn.
        benchControl.waitForFrame(d.window.contentItem)
        return d
    }
    function names(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i).name + (model.get(i).visible ? "" : "(hidden)"))
        return out
    }
    function keys(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i).key)
        return out
    }
    function page(d) { return findChild(d.window.contentItem, "displaySettingsPage") }
    // A point of an item in the dialog page's coordinates.
    function at(d, item, x, y) { return item.mapToItem(page(d), x, y) }
    // Moves the pressed pointer to a page point in steps; a dragged item tells the drop areas of its
    // moves on the next turn of the event loop, which each step gives it.
    function moveTo(d, from, to) {
        for (var i = 1; i <= 8; ++i) {
            mouseMove(page(d), from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8, -1, Qt.LeftButton)
            wait(0)
        }
        return to
    }
    // Presses a bar field and drags it through the page points given, without releasing.
    function dragThrough(d, slot, points) {
        var from = at(d, slot, slot.width / 2, slot.height / 2)
        mousePress(page(d), from.x, from.y)
        var last = from
        points.forEach(function (p) { last = moveTo(d, last, p) })
        return last
    }
    function centre(d, item) { return at(d, item, item.width / 2, item.height / 2) }

    function test_reads_a_connected_cell() {
        var c = dialogCell()
        var d = openDialog(c)
        var vm = d.viewModel
        compare(c.asked, ["status", "camName", "cameraTime", "serverTime", "codec", "resolution", "throughput"])
        compare(vm.entry("timeField").selectedOption, 1)
        compare(names(vm.topRegionListModel), ["LIVE", "Gate", "2026/12/14 11:00:00"])
        compare(names(vm.bottomRegionListModel), ["H265"])
        compare(vm.entry("status").checked, true)
        compare(vm.entry("resolution").checked, false)
        // The switches are the cell's.
        compare(vm.entry("fitRatio").checked, true)
        compare(vm.entry("showExternalData").checked, true)
        compare(vm.entry("showVCARules").checked, false)
        // Shown in the bars.
        compare(findChild(d.displayPanel.topBar.fieldItem("camName"), "displayField_camName").width > 0, true)
        var applied = spy(d, "apply")
        var closed = spy(d, "close")
        mouseClick(findChild(d.footerPanel, "btnApplyDisplaySettings"))
        compare(applied.count, 1)
        compare(closed.count, 1)
        compare(d.displayOptions, [["status", "camName", "cameraTime"], ["codec"]])
        compare(d.fitRatio, true)
        compare(d.showHumanDetectionArea, false)
        compare(d.applyToAll, false)
    }

    function test_disconnected_cell_shows_samples() {
        var c = dialogCell({ isConnected: false, displayOptions: [["status", "camName", "serverTime", "codec"],
                                                                  ["resolution", "throughput"]] })
        var d = openDialog(c)
        var vm = d.viewModel
        compare(c.asked, [])
        compare(names(vm.topRegionListModel), ["LIVE", "Camera name", "2018/01/01 00:00:00", "H264"])
        compare(names(vm.bottomRegionListModel), ["1920x1080", "30.00 fps 1.00 Mbit/s"])
        compare(vm.entry("timeField").selectedOption, 0)
    }

    function test_picture_request_data() {
        return [
            { tag: "camera", cell: { nodeID: "C_1" }, asked: "C_1" },
            { tag: "no node", cell: { nodeID: "" }, asked: "" },
            { tag: "local database", cell: { nodeID: "LDB_1/C_4", fromLocalDB: true }, asked: "" }
        ]
    }
    function test_picture_request(data) {
        var d = openDialog(dialogCell(data.cell))
        compare(d.displayPanel.snapshotView.retriever.nodeID, data.asked)
    }

    function test_switches_and_time_choice() {
        var d = openDialog(dialogCell())
        var vm = d.viewModel
        var resolution = findChild(d.settingsPanel, "setting_resolution")
        mouseClick(resolution)
        compare(keys(vm.topRegionListModel), ["status", "camName", "timeField", "resolution"])
        compare(vm.entry("resolution").checked, true)
        // Off removes it from whichever bar holds it.
        vm.setFieldChecked("resolution", false)
        vm.setFieldChecked("resolution", true, vm.bottomRegionListModel)
        compare(keys(vm.bottomRegionListModel), ["codec", "resolution"])
        mouseClick(resolution)
        compare(keys(vm.bottomRegionListModel), ["codec"])
        compare(keys(vm.topRegionListModel), ["status", "camName", "timeField"])
        // Server time renames the field in both bars.
        vm.setFieldChecked("timeField", false)
        vm.setFieldChecked("timeField", true, vm.bottomRegionListModel)
        vm.setFieldOption("timeField", 0)
        compare(names(vm.bottomRegionListModel), ["H265", "2026/12/14 10:00:00"])
        compare(vm.serialize().displayOptions, [["status", "camName"], ["codec", "serverTime"]])
        // Switching a field on that a bar holds adds nothing.
        vm.setFieldChecked("codec", true)
        compare(keys(vm.topRegionListModel), ["status", "camName"])
    }

    function test_drag_to_the_other_bar() {
        var d = openDialog(dialogCell())
        var vm = d.viewModel
        var top = d.displayPanel.topBar
        var codec = d.displayPanel.bottomBar.fieldItem("codec")
        var target = top.fieldItem("camName")
        var end = dragThrough(d, codec, [centre(d, target)])
        verify(d.displayPanel.draggingViewModel.isDragging)
        var lifted = findChild(page(d), "displayField_codec")
        compare(lifted.parent, page(d))
        compare(lifted.border.width, 2)
        compare(names(vm.topRegionListModel), ["LIVE", "H265(hidden)", "Gate", "2026/12/14 11:00:00"])
        mouseRelease(page(d), end.x, end.y)
        compare(names(vm.topRegionListModel), ["LIVE", "H265", "Gate", "2026/12/14 11:00:00"])
        compare(names(vm.bottomRegionListModel), [])
        verify(!d.displayPanel.draggingViewModel.isDragging)
        mouseClick(findChild(d.footerPanel, "btnApplyDisplaySettings"))
        compare(d.displayOptions, [["status", "codec", "camName", "cameraTime"], []])
    }

    function test_drag_there_and_back() {
        var d = openDialog(dialogCell())
        var vm = d.viewModel
        vm.setFieldChecked("resolution", true, vm.bottomRegionListModel)
        var bottom = d.displayPanel.bottomBar
        var codec = bottom.fieldItem("codec")
        var resolution = bottom.fieldItem("resolution")
        var over = centre(d, d.displayPanel.topBar.fieldItem("camName"))
        var last = dragThrough(d, codec, [over])
        compare(keys(vm.bottomRegionListModel), ["resolution", "codec"])
        // The field left behind slides into place before the pointer comes back to it.
        tryCompare(resolution, "x", 0)
        var back = moveTo(d, over, centre(d, resolution))
        compare(keys(vm.bottomRegionListModel), ["codec", "resolution"])
        mouseRelease(page(d), back.x, back.y)
        compare(names(vm.topRegionListModel), ["LIVE", "Gate", "2026/12/14 11:00:00"])
        compare(keys(vm.bottomRegionListModel), ["codec", "resolution"])
    }

    function test_dragging_model_moves() {
        var top = createTemporaryObject(modelComponent, tc)
        var bottom = createTemporaryObject(modelComponent, tc)
        ;["a", "b", "c"].forEach(function (k) { top.append({ key: k, name: k.toUpperCase(), visible: true }) })
        bottom.append({ key: "x", name: "X", visible: true })
        var dvm = createTemporaryObject(draggingComponent, tc)
        dvm.startDragging(top, "a")
        // Past the last index: the last.
        dvm.enterDropArea(top, { itemIndex: 99 })
        compare(keys(top), ["b", "c", "a"])
        dvm.enterDropArea(top, { itemIndex: 2 })
        compare(keys(top), ["b", "c", "a"])
        // The other bar's end: a hidden copy appended; the field waits at its own bar's end.
        dvm.enterDropArea(bottom)
        compare(names(bottom), ["X", "A(hidden)"])
        dvm.enterDropArea(bottom, { itemIndex: 0 })
        compare(names(bottom), ["A(hidden)", "X"])
        dvm.finishDragging()
        compare(keys(top), ["b", "c"])
        compare(names(bottom), ["A", "X"])
        // Released without entering anything: nothing moves.
        dvm.startDragging(bottom, "x")
        dvm.finishDragging()
        compare(keys(bottom), ["a", "x"])
    }
    Component { id: draggingComponent; DraggingViewModel {} }

    function test_rights_and_features_hide_switches() {
        UserManagementPlugin.permissionList = everyPermission.filter(function (p) { return p !== 7 })
        usePreferencesWith("nopos", function (s) { s.feature.viewCellDisplayOptions.pos = false })
        var d = openDialog(dialogCell({ showExternalData: true }))
        var vm = d.viewModel
        compare(vm.entry("showExternalData").visible, false)
        compare(vm.entry("showPOSTransactions").visible, false)
        compare(d.settingsPanel.rowOf("showExternalData").height, 0)
        compare(vm.serialize().showExternalData, true)
    }

    function test_switches_stay_with_the_right_and_feature() {
        var d = openDialog(dialogCell())
        compare(d.viewModel.entry("showExternalData").visible, true)
        compare(d.viewModel.entry("showPOSTransactions").visible, true)
        compare(d.settingsPanel.rowOf("showPOSTransactions").height, 40)
    }

    // Through the panel: one cell, every cell and the stored defaults, or nothing on "Cancel".
    function test_apply_to_cells_data() {
        return [
            { tag: "one cell", all: false },
            { tag: "all cells", all: true },
            { tag: "cancel", cancel: true }
        ]
    }
    function test_apply_to_cells(data) {
        var p = makePanel()
        p.playLiveCell(0, "C_1")
        p.playLiveCell(1, "C_2")
        playing(p, [0, 1])
        var logic = logicOf(p)
        var before = cell(p, 1).displayOptions
        logic.openDisplaySettings(cell(p, 0))
        var d = logic.displaySettingsLoader.item
        benchControl.waitForFrame(d.window.contentItem)
        var vm = d.viewModel
        vm.setFieldChecked("throughput", true, vm.bottomRegionListModel)
        vm.setFieldChecked("fitRatio", true)
        vm.setFieldChecked("showMotionWindows", false)
        vm.setFieldChecked("showExternalData", true)
        if (data.all)
            mouseClick(d.footerPanel.applyToAllBox)
        mouseClick(findChild(d.footerPanel, data.cancel ? "btnCancelDisplaySettings" : "btnApplyDisplaySettings"))
        tryCompare(logic.displaySettingsLoader, "item", null)
        var changed = data.cancel ? [] : (data.all ? [0, 1, 2, 3] : [0])
        p.getAllViewCells().forEach(function (c, i) {
            var hit = changed.indexOf(i) >= 0
            compare(c.originalRatio, hit, "cell " + i)
            compare(c.showExternalData, hit, "cell " + i)
            if (hit) {
                compare(c.displayOptions[1], ["throughput"], "cell " + i)
                compare(c.showMotionWindows, false)
            }
        })
        if (!data.all)
            compare(cell(p, 1).displayOptions, before)
        compare(DataIntegratorPlugin.callsOf("subscribeLiveExternalData").length, data.cancel ? 0 : 1)
        if (data.all) {
            var stored = ClientSettingsPlugin.viewCellDisplayOptions
            compare(stored.displayOptions, cell(p, 0).displayOptions)
            compare(stored.fitRatio, true)
            compare(Object.keys(stored).sort(), ["displayOptions", "fitRatio", "showCellMotion", "showExclusiveArea",
                                                 "showExternalData", "showHumanDetectionArea", "showMotionWindows",
                                                 "showPOSTransactions", "showRuleName", "showTrackingBlock",
                                                 "showVCARules"])
        } else {
            compare(ClientSettingsPlugin.viewCellDisplayOptions, [])
        }
    }
}
