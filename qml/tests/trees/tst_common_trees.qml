import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import KExtension.Core 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/TreeView"
import "qrc:/Kesl2/Common/Topology"
import "qrc:/Kesl2/js/TreeViewCtrl.js" as TreeViewCtrl
import "TreeFixtures.js" as Fx

// The product's trees over real tree models: the styled trees and their root hiding, the device
// tree with icons, recording marks, focus and filter bookkeeping, and the tri-state selection tree.
TestCase {
    id: tc
    name: "CommonTrees"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component { id: normalComponent; NormalTreeView { width: 300; height: 600 } }
    Component { id: selectableComponent; SelectableTreeView { width: 300; height: 600 } }
    Component {
        id: treeComponent
        Tree {
            width: 300
            height: 400
            TableViewColumn { role: "nameRole"; width: 260 }
        }
    }
    Component { id: logicComponent; HideRootNodeLogic {} }
    Component { id: branchComponent; BranchDelegate {} }
    KDirectory { id: kdir }

    property int gestureX: 0
    function nextX() {
        gestureX = (gestureX + 45) % 180
        return 60 + gestureX
    }
    // A click a few pixels from the last one, after the window took the last layout change.
    function click(item, x, button) {
        wait(20)
        mouseClick(item, x === undefined ? nextX() : x, item.height / 2, button === undefined ? Qt.LeftButton : button)
    }

    function cleanup() {
        framework.clearRecords()
        benchControl.usePreferences("")
    }

    function makeTree(component, description, props) {
        var p = props || {}
        p.model = modelFixture.build(description || Fx.topologyTree())
        verify(p.model !== null)
        var t = createTemporaryObject(component, tc, p)
        verify(t !== null)
        return t
    }
    function row(t, path) { return t._findColumn(path).item }
    function entry(t, id) { return t.nodeSelectionMap[id] }
    function state(t, id) {
        var e = t.nodeSelectionMap[id]
        return e === undefined ? "missing" : (e.selected ? "selected" : (e.indeterminated ? "indeterminate" : "unselected"))
    }

    // ---- styled trees over hierarchical item models

    // The harness's preferences with the root row hidden.
    function useHideRootPreferences(on) {
        var base = JSON.parse(benchControl.readTextFile(benchControl.importDir() + "/KExtension/Preferences/preferences.json"))
        base.feature.tree.hideRootNode = on
        var file = kdir.tempPath() + "/tst_common_trees_preferences_" + (on ? "hide" : "show") + ".json"
        verify(benchControl.writeTextFile(file, [JSON.stringify(base)]))
        verify(benchControl.usePreferences(file))
    }

    function test_hide_root_node_data() {
        return [
            { tag: "hidden", hide: true, empty: false, rootPath: "0", topRows: 7 },
            { tag: "shown", hide: false, empty: false, rootPath: "", topRows: 1 },
            { tag: "empty model", hide: true, empty: true, rootPath: "", topRows: 0 },
        ]
    }
    function test_hide_root_node(d) {
        useHideRootPreferences(d.hide)
        var model = modelFixture.hierarchical(modelFixture.build(d.empty ? { kind: "tree", items: [] } : Fx.topologyTree()))
        var tree = createTemporaryObject(treeComponent, tc, { model: model })
        var logic = createTemporaryObject(logicComponent, tc, { model: model, tree: tree })
        logic.expandRoot()
        compare(tree.genItemObjectName(tree.rootIndex), d.rootPath)
        compare(tree._rootRowCount(), d.topRows)
        logic.collapseRoot()
        verify(!tree.rootIndex.valid)
        compare(tree._rootRowCount(), d.empty ? 0 : 1)
    }

    function test_branch_icons_data() {
        return [
            { tag: "open", expanded: true, dark: true, icon: "icon_global_folder_open.svg" },
            { tag: "open on a light style", expanded: true, dark: false, icon: "icon_global_folder_open.svg" },
            { tag: "dark closed", expanded: false, dark: true, icon: "icon_global_folder_dark.svg" },
            { tag: "light closed", expanded: false, dark: false, icon: "icon_global_folder.svg" },
        ]
    }
    function test_branch_icons(d) {
        var b = createTemporaryObject(branchComponent, tc, { expanded: d.expanded, darkCollapseBranch: d.dark })
        verify(String(b.source).endsWith("/img/" + d.icon), String(b.source))
        compare(b.children[0].status, Image.Ready)
    }

    Component { id: deepBlueStyle; TreeStyleDeepBlue {} }
    // The styles put the icons beside the real tree's rows with children.
    function test_branch_icons_in_a_tree() {
        var tree = createTemporaryObject(treeComponent, tc,
                                         { model: modelFixture.hierarchical(modelFixture.build(Fx.topologyTree())) })
        tree.expandItem(tree.model.index(0, 0))
        benchControl.waitForFrame(tree)
        var rootBranch = tree.getItemOfRow(0).rowItem.branchDecoration
        verify(String(rootBranch.source).endsWith("icon_global_folder_open.svg"))
        verify(String(tree.getItemOfRow(3).rowItem.branchDecoration.source).endsWith("icon_global_folder_dark.svg"))
        tree.style = deepBlueStyle
        benchControl.waitForFrame(tree)
        verify(String(tree.getItemOfRow(3).rowItem.branchDecoration.source).endsWith("img/icon_global_folder.svg"))
        compare(tree.__style.indentation, 30)
        compare(tree.__style.scrollbarSize, 19)
        compare(tree.__style.handleColor, "#32ffffff")
    }

    // Extended selection: a click selects one row and frames it, Ctrl adds a row, Shift a range.
    function test_tree_selection() {
        var tree = createTemporaryObject(treeComponent, tc,
                                         { model: modelFixture.hierarchical(modelFixture.build(Fx.topologyTree())) })
        tree.expandRootItem()
        benchControl.waitForFrame(tree)
        var lv = tree.__listView
        var y = function (row) { return tree.getItemOfRow(row).mapToItem(tree, 0, 0).y + 15 }
        mouseClick(tree, 100, y(1))
        compare(tree.selection.selectedIndexes.length, 1)
        compare(tree.genItemObjectName(tree.selection.selectedIndexes[0]), "0/0")
        benchControl.waitForFrame(tree)
        var frame = tree.getItemOfRow(1).rowItem.children[0].item
        compare(frame.border.width, 1)
        verify(Qt.colorEqual(frame.border.color, "#44a8f6"))
        compare(tree.getItemOfRow(2).rowItem.children[0].item.border.width, 0)
        wait(20)
        mouseClick(tree, 140, y(3), Qt.LeftButton, Qt.ControlModifier)
        compare(tree.selection.selectedIndexes.length, 2)
        wait(20)
        mouseClick(tree, 60, y(5), Qt.LeftButton, Qt.ShiftModifier)
        compare(tree.selection.selectedIndexes.length, 5)
        tree.unselectAll()
        compare(tree.selection.selectedIndexes.length, 0)
    }

    // ---- NormalTreeView

    function test_normal_node_icons_data() {
        var n = TopologyNodeType
        return [
            { tag: "root station expanded", path: "0", type: n.station, cam: -1, connected: true, expanded: true },
            { tag: "camera", path: "0/0", type: n.camera, cam: 1, connected: true, expanded: false },
            { tag: "disconnected camera", path: "0/2/1", type: n.camera, cam: 4, connected: false, expanded: false },
            { tag: "station collapsed", path: "0/2", type: n.station, cam: -1, connected: true, expanded: false },
            { tag: "group", path: "0/5", type: n.group, cam: -1, connected: false, expanded: false },
            { tag: "folder", path: "0/6", type: n.folder, cam: -1, connected: false, expanded: false },
        ]
    }
    function test_normal_node_icons(d) {
        var t = makeTree(normalComponent)
        var r = row(t, d.path)
        var expected = TreeViewCtrl.getNodeIcon(d.type, d.cam, d.connected, false, d.expanded)
        compare(String(r.nodeIcon.source), expected)
        t.isPlayback = true
        compare(String(r.nodeIcon.source), TreeViewCtrl.getNodeIcon(d.type, d.cam, d.connected, true, d.expanded))
    }

    function test_recording_mark_data() {
        return [
            { tag: "recording camera", path: "0/0", live: true },
            { tag: "idle camera", path: "0/1", live: false },
            { tag: "station", path: "0/2", live: false },
            { tag: "recording camera of a sub-station", path: "0/2/0", live: true },
        ]
    }
    function test_recording_mark(d) {
        var t = makeTree(normalComponent, undefined, { defaultExpanded: true })
        var mark = row(t, d.path).recordingMark
        compare(mark.visible, d.live)
        compare(mark.radius, 4)
        verify(Qt.colorEqual(mark.color, "#e02020"))
        t.isPlayback = true
        compare(mark.visible, false)
    }

    function test_focus_by_left_click() {
        var t = makeTree(normalComponent)
        compare(t.focusID, "undefined")
        click(row(t, "0/2"), 40, Qt.RightButton)
        compare(t.focusID, "undefined")
        click(row(t, "0/2"), 40)
        compare(t.focusID, "S_1")
        verify(row(t, "0/2").focusFrame.visible)
        verify(Qt.colorEqual(row(t, "0/2").focusFrame.border.color, "#44a8f6"))
        verify(!row(t, "0/0").focusFrame.visible)
        click(row(t, "0/0"), 40)
        compare(t.focusID, "C_1")
        verify(!row(t, "0/2").focusFrame.visible)
        t.defocusItem()
        compare(t.focusID, "undefined")
        verify(!row(t, "0/0").focusFrame.visible)
    }

    function test_is_match_data() {
        return [
            { tag: "empty filter", filter: "", at: -1 },
            { tag: "start", filter: "camera", at: 0 },
            { tag: "other case", filter: "ERA 1", at: 3 },
            { tag: "absent", filter: "door", at: -1 },
        ]
    }
    function test_is_match(d) {
        var t = makeTree(normalComponent)
        t.filterText = d.filter
        compare(row(t, "0/0").isMatch(), d.at)
    }

    SignalSpy { id: textEnteredSpy; signalName: "textEntered" }
    SignalSpy { id: textExitedSpy; signalName: "textExited" }
    function test_text_enter_and_exit() {
        var t = makeTree(normalComponent)
        textEnteredSpy.target = t
        textExitedSpy.target = t
        textEnteredSpy.clear()
        textExitedSpy.clear()
        var name = row(t, "0/1").nodeNameInfo
        mouseMove(name, 5, name.height / 2)
        compare(textEnteredSpy.count, 1)
        var a = textEnteredSpy.signalArguments[0]
        compare([a[0], a[1], a[2], a[3]], [1, "Camera 2", "C_2", "10.0.0.2"])
        verify(t.mouseInfo !== undefined)
        mouseMove(tc, 390, 690)
        compare(textExitedSpy.count, 1)
        // presses on the name reach the row
        click(name, 5)
        compare(t.focusID, "C_2")
    }

    function test_loaded_rows_are_listed_once() {
        var t = makeTree(normalComponent)
        compare(t.curTreeNodeList.length, Fx.depthFirstIds.length)
        compare(t.filterNodeIDList.length, Fx.depthFirstIds.length)
        verify(t.curTreeNodeList.indexOf("S_2/S_3/C_1") >= 0)
        verify(t.curTreeNodeList.indexOf("") >= 0)
        t.clearFilterNodeIDList()
        compare(t.filterNodeIDList, [])
        var cams = t._findColumn("0/2").childModel
        cams.FindItem(0).setData("nameRole", "Renamed")
        var rec = Fx.cam("S_1/C_3", "S1 Camera 3", 1, true, false, "10.1.0.3")
        rec.levelRole = 2
        verify(modelFixture.insertRecord(cams, "tree", rec))
        compare(t.filterNodeIDList, ["S_1/C_3"])
        compare(t.curTreeNodeList.length, Fx.depthFirstIds.length + 1)
    }

    // The tree shown again over a new model of the same nodes and one more: only the new node
    // joins the lists; a node given twice is listed once.
    function test_nodes_listed_once_across_models() {
        var t = makeTree(normalComponent)
        var n = t.curTreeNodeList.length
        var d = Fx.topologyTree()
        d.items[0].children.items.push(Fx.cam("C_7", "Camera 7", 1, true, false, ""))
        d.items[0].children.items.push(Fx.cam("C_7", "Camera 7 again", 1, true, false, ""))
        t.model = modelFixture.build(d)
        compare(t.curTreeNodeList.length, n + 1)
        compare(t.curTreeNodeList[n], "C_7")
        compare(t.filterNodeIDList.length, n + 1)
        t.clearFilterNodeIDList()
        t.model = modelFixture.build(Fx.topologyTree())
        compare(t.filterNodeIDList.length, n)
        compare(t.curTreeNodeList.length, n + 1)
    }

    function test_sorted_check_data() {
        return [
            { tag: "cameras in order", path: "0", cam: true, rename: null, sorted: true },
            { tag: "stations in order", path: "0", cam: false, rename: null, sorted: true },
            { tag: "cameras after a rename", path: "0", cam: true, rename: ["0", 1, "A camera"], sorted: false },
            { tag: "stations ignore a camera rename", path: "0", cam: false, rename: ["0", 1, "A camera"], sorted: true },
            { tag: "stations after a rename", path: "0", cam: false, rename: ["0", 2, "Zeta station"], sorted: false },
            { tag: "sub-station cameras", path: "0/2", cam: true, rename: null, sorted: true },
            { tag: "removed cameras count as cameras", path: "0/5", cam: true, rename: null, sorted: true },
        ]
    }
    function test_sorted_check(d) {
        var trees = [makeTree(normalComponent), makeTree(selectableComponent)]
        for (var i = 0; i < trees.length; ++i) {
            var t = trees[i]
            if (d.rename)
                t._findColumn(d.rename[0]).childModel.FindItem(d.rename[1]).setData("nameRole", d.rename[2])
            compare(t.checkIfTreeNodeSorted(d.path, d.cam), d.sorted, t.objectName)
        }
        // a station row named before its neighbour but shown after it
        var n = trees[0]
        n._findColumn("0/5").childModel.FindItem(0).setData("nameRole", "Old Camera 90")
        verify(n.checkIfTreeNodeSorted("0/5", true))
    }

    // ---- SelectableTreeView

    function test_tri_state_of_folders() {
        var t = makeTree(selectableComponent, undefined, { defaultExpanded: true })
        click(row(t, "0/2/0").chkBox, 8)
        compare(state(t, "S_1/C_1"), "selected")
        compare(state(t, "S_1"), "indeterminate")
        verify(!row(t, "0/2").chkBox.checked)
        compare(String(row(t, "0/2").chkBox.uncheckedIcon), _GProperty_.chkBoxIndeterminateImg)
        click(row(t, "0/2/1").chkBox, 8)
        compare(state(t, "S_1"), "selected")
        verify(row(t, "0/2").chkBox.checked)
        compare(String(row(t, "0/2").chkBox.uncheckedIcon), "")

        // the folder's parent follows: S_2 holds a camera and the station S_2/S_3
        click(row(t, "0/4/1/0").chkBox, 8)
        compare(state(t, "S_2/S_3"), "selected")
        compare(state(t, "S_2"), "indeterminate")
        click(row(t, "0/4/0").chkBox, 8)
        compare(state(t, "S_2"), "selected")
        click(row(t, "0/4/1/0").chkBox, 8)
        compare(state(t, "S_2/S_3"), "unselected")
        compare(state(t, "S_2"), "indeterminate")
        compare(t.getCheckStatus("0/4"), false)
        compare(t.getCheckStatus("0/4/0"), true)
        compare(t.getChildrenCnt("0/4"), 2)
        compare(t.getChildrenCnt("0/4/1"), 1)
    }

    // A station's children are exactly its id, "/" and one more part: "S_10" and its camera are
    // no children of "S_1".
    function test_prefix_sibling_is_no_child() {
        var t = makeTree(selectableComponent, { kind: "tree", items: [Fx.station("R", "Root", [
            Fx.station("S_1", "Station 1", [Fx.cam("S_1/C_1", "S1 Camera 1", 1, true, false, "")]),
            Fx.station("S_10", "Station 10", [Fx.cam("S_10/C_1", "S10 Camera 1", 1, true, false, "")])
        ])] }, { defaultExpanded: true })
        compare(Object.keys(t.nodeSelectionMap).sort(), ["R", "S_1", "S_1/C_1", "S_10", "S_10/C_1"])
        click(row(t, "0/0/0").chkBox, 8)
        compare(state(t, "S_1"), "selected")
        compare(state(t, "S_10"), "unselected")
        compare(state(t, "S_10/C_1"), "unselected")
        verify(row(t, "0/0").chkBox.checked)
        verify(!row(t, "0/1").chkBox.checked)
        compare(String(row(t, "0/1").chkBox.uncheckedIcon), "")
        // and the other way round
        click(row(t, "0/1/0").chkBox, 8)
        click(row(t, "0/0/0").chkBox, 8)
        compare(state(t, "S_1"), "unselected")
        compare(state(t, "S_10"), "selected")
    }

    function test_folder_checks_every_descendant_key() {
        var t = makeTree(selectableComponent)
        // an entry of a row not loaded (filtered out) still follows its folder
        t.nodeSelectionMap["S_2/S_9/C_1"] = { selected: false, indeterminated: false }
        t.setNodeSelectionStatus(row(t, "0/4").dataMap, true)
        compare(state(t, "S_2/S_9/C_1"), "selected")
        compare(state(t, "S_2/S_3/C_1"), "selected")
        compare(state(t, "S_1"), "unselected")
        verify(t.verifyChildrenCheckStatus("0/4", true))
        verify(!t.verifyChildrenCheckStatus("0/2", true))
        compare(t.selectedCamIDList, ["S_2/C_1", "S_2/S_3/C_1"])
        t.setNodeSelectionStatus(row(t, "0/4").dataMap, false)
        compare(state(t, "S_2/S_9/C_1"), "unselected")
        verify(t.verifyChildrenCheckStatus("0/4", false))
        compare(t.selectedCamIDList, [])
    }

    function test_row_clicks() {
        var t = makeTree(selectableComponent, undefined, { defaultExpandLevelList: [1] })
        // a folder's name: focus (and the tree's toggle) only
        click(row(t, "0/2").nodeNameInfo, 5)
        compare(t.focusID, "S_1")
        compare(state(t, "S_1"), "unselected")
        verify(!row(t, "0/2").chkBox.checked)
        verify(t._findColumn("0/2").expanded)
        // a camera row flips its box
        click(row(t, "0/2/0"))
        compare(t.focusID, "S_1/C_1")
        verify(row(t, "0/2/0").chkBox.checked)
        compare(state(t, "S_1"), "indeterminate")
        click(row(t, "0/2/0"))
        verify(!row(t, "0/2/0").chkBox.checked)
        compare(state(t, "S_1"), "unselected")
        // right clicks do nothing here
        click(row(t, "0/2/1"), undefined, Qt.RightButton)
        compare(t.focusID, "S_1/C_1")
        verify(!row(t, "0/2/1").chkBox.checked)
        // the group row's name
        compare(row(t, "0/5").nodeNameInfo.text, "Removed cameras")
    }

    function test_selected_camera_list_order() {
        var t = makeTree(selectableComponent, undefined, { defaultExpanded: true })
        click(row(t, "0/1").chkBox, 8)
        click(row(t, "0/0").chkBox, 8)
        compare(t.selectedCamIDList, ["C_2", "C_1"])
        click(row(t, "0/2").chkBox, 8)
        compare(t.selectedCamIDList, ["C_2", "C_1", "S_1/C_1", "S_1/C_2"])
        click(row(t, "0/1").chkBox, 8)
        compare(t.selectedCamIDList, ["C_1", "S_1/C_1", "S_1/C_2"])
        // checking a folder again adds nothing twice; a removed camera counts as a camera
        t.setNodeSelectionStatus(row(t, "0/2").dataMap, true)
        click(row(t, "0/5/0").chkBox, 8)
        compare(t.selectedCamIDList, ["C_1", "S_1/C_1", "S_1/C_2", "C_90"])
        click(row(t, "0/2/0").chkBox, 8)
        compare(t.selectedCamIDList, ["C_1", "S_1/C_2", "C_90"])
        // folders never enter the list
        verify(t.selectedCamIDList.indexOf("S_1") < 0)
    }

    function test_missing_node_changes_nothing() {
        var t = makeTree(selectableComponent)
        var keys = Object.keys(t.nodeSelectionMap).sort()
        framework.clearRecords()
        t.setNodeSelectionStatus({ nodeIDRole: "S_404", nameRole: "Gone" }, true)
        compare(framework.logs, [{ level: 3, text: "nodeID:S_404, selection map is undefined", category: "UI",
                                   module: "loginPanel" }])
        compare(Object.keys(t.nodeSelectionMap).sort(), keys)
        compare(t.selectedCamIDList, [])
        verify(t.verifyAllCheckStatus(false))
    }

    function test_root_check_and_clearing() {
        var t = makeTree(selectableComponent, undefined, { defaultExpanded: true })
        verify(t.verifyAllCheckStatus(false))
        click(row(t, "0").chkBox, 8)
        verify(t.verifyAllCheckStatus(true))
        compare(t.selectedCamIDList.length, 8)
        click(row(t, "0/4/1/0").chkBox, 8)
        verify(!t.verifyAllCheckStatus(true))
        compare(state(t, "S_2"), "indeterminate")

        t.removeSelectedNode()
        verify(t.verifyAllCheckStatus(false))
        compare(state(t, "S_2"), "unselected")

        t.clearAllSelection()
        compare(t.nodeSelectionMap, {})
        compare(t.selectedCamIDList, [])
        compare(t.filterNodeIDList, [])
    }

    function test_filter_list_and_map_update() {
        var t = makeTree(selectableComponent)
        compare(t.filterNodeIDList.length, Fx.depthFirstIds.length)
        t.clearFilterNodeList()
        var cams = t._findColumn("0/2").childModel
        var rec = Fx.cam("S_1/C_3", "S1 Camera 3", 1, true, false, "10.1.0.3")
        rec.levelRole = 2
        verify(modelFixture.insertRecord(cams, "tree", rec))
        compare(t.filterNodeIDList, ["S_1/C_3"])
        t.updatNodeSelectionMap()
        compare(Object.keys(t.nodeSelectionMap), ["S_1/C_3"])
        compare(t.filterNodeIDList, [])
        // the parent index follows the removal: S_1 is gone, so its camera's parent is not found
        framework.clearRecords()
        t.parentSelectionCheck("S_1/C_3")
        compare(framework.logs[0].text, "keyIdx not found")
    }

    function test_entries_of_rows_added_later() {
        var t = makeTree(selectableComponent, undefined, { defaultExpandLevelList: [1, 2] })
        t.selectedCamIDList = ["S_1/C_4"]
        var cams = t._findColumn("0/2").childModel
        var late = Fx.cam("S_1/C_4", "S1 Camera 4", 1, true, false, "10.1.0.4")
        late.levelRole = 2
        verify(modelFixture.appendRecordFromWorker(cams, "tree", late))
        tryVerify(function () { return t.nodeSelectionMap["S_1/C_4"] !== undefined })
        compare(state(t, "S_1/C_4"), "selected")
        verify(row(t, "0/2/2").chkBox.checked)
        compare(t.selectedCamIDList, ["S_1/C_4"])
        t.checkSelectedParentNodeStatus()
        compare(state(t, "S_1"), "indeterminate")
        compare(String(row(t, "0/2").chkBox.uncheckedIcon), _GProperty_.chkBoxIndeterminateImg)
    }

    // The states are the tree model's: a camera joining a checked station leaves it partly
    // checked, in the map and on its row; checking the camera completes it again.
    function test_states_follow_the_tree() {
        var t = makeTree(selectableComponent, undefined, { defaultExpandLevelList: [1, 2] })
        t.setNodeSelectionStatus(row(t, "0/2").dataMap, true)
        compare(t.selectedCamIDList, ["S_1/C_1", "S_1/C_2"])
        var rec = Fx.cam("S_1/C_3", "S1 Camera 3", 1, true, false, "10.1.0.3")
        rec.levelRole = 2
        verify(modelFixture.insertRecord(t._findColumn("0/2").childModel, "tree", rec))
        compare(state(t, "S_1/C_3"), "unselected")
        compare(state(t, "S_1"), "indeterminate")
        compare(state(t, ""), "indeterminate")
        verify(!row(t, "0/2").chkBox.checked)
        compare(String(row(t, "0/2").chkBox.uncheckedIcon), _GProperty_.chkBoxIndeterminateImg)
        click(row(t, t.flatModel.pathOfId("S_1/C_3")).chkBox, 8)
        compare(state(t, "S_1"), "selected")
        verify(row(t, "0/2").chkBox.checked)
        compare(t.selectedCamIDList, ["S_1/C_1", "S_1/C_2", "S_1/C_3"])
    }

    function test_expand_all_paths() {
        var t = makeTree(selectableComponent, undefined, { defaultExpandLevelList: [1] })
        verify(!t._findColumn("0/4/1").expanded)
        t.expandAllPaths()
        var paths = ["0/2", "0/3", "0/4", "0/4/1", "0/5", "0/6"]
        for (var i = 0; i < paths.length; ++i)
            verify(t._findColumn(paths[i]).expanded, paths[i])
        verify(t._findColumn("0/4/1/0").visible)
    }

    function test_id_helpers_data() {
        return [
            { tag: "camera of the station", id: "C_1", suffixless: "", slashes: 0 },
            { tag: "camera of a sub-station", id: "S_2/C_1", suffixless: "S_2", slashes: 1 },
            { tag: "deep", id: "S_2/S_3/C_1", suffixless: "S_2/S_3", slashes: 2 },
        ]
    }
    function test_id_helpers(d) {
        var t = makeTree(selectableComponent, Fx.flatList(["A"]))
        compare(t.removeSuffix(d.id), d.suffixless)
        compare(t.getBackslashCnt(d.id), d.slashes)
    }
}
