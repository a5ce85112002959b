import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTreeView"
import "TreeFixtures.js" as Fx

// The self-drawn tree over real tree models with child models: showing and toggling levels, row
// paths, pointer events and changes made to the models while the tree shows them.
TestCase {
    id: tc
    name: "KvTreeView"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component {
        id: treeComponent
        KvTreeView { width: 300; height: 600 }
    }

    function cleanup() {
        framework.clearRecords()
    }

    function makeTree(props, description) {
        var model = modelFixture.build(description || Fx.topologyTree())
        verify(model !== null)
        var p = props || {}
        p.model = model
        var t = createTemporaryObject(treeComponent, tc, p)
        verify(t !== null)
        return t
    }
    // Each gesture lands a few pixels from the last one: two clicks at one place within the
    // double-click interval of the synthetic clock would make a double click.
    property int gestureX: 0
    function nextX() {
        gestureX = (gestureX + 45) % 225
        return 10 + gestureX
    }
    // (a short pause lets the window take the last gesture's layout changes first)
    function click(item, button) {
        wait(20)
        mouseClick(item, nextX(), item.height / 2, button === undefined ? Qt.LeftButton : button)
    }
    function doubleClick(item) {
        wait(20)
        mouseDoubleClickSequence(item, nextX(), item.height / 2)
    }
    function col(t, path) { return t._findColumn(path) }
    function row(t, path) { return t._findColumn(path).item }
    function shown(t, path) {
        var c = col(t, path)
        return c !== null && c.visible
    }

    function test_flat_rows_do_not_expand() {
        var t = makeTree({}, Fx.flatList(["A", "B", "C"]))
        compare(t.viewerInfo.count, 3)
        for (var i = 0; i < 3; ++i)
            verify(shown(t, String(i)))
        compare(t.getTreeNodeName("1"), "B")
        compare(t.getTreeNodeChildrenCnt("1"), 0)
        click(row(t, "1"))
        compare(col(t, "1").expanded, false)
        click(row(t, "1"))
        compare(col(t, "1").expanded, false)
        verify(shown(t, "2"))
    }

    function test_start_state_data() {
        return [
            { tag: "top level only", props: {}, shown: ["0"], hidden: ["0/2", "0/2/0"], expanded: [],
              collapsed: ["0", "0/2"] },
            { tag: "level 1 listed", props: { defaultExpandLevelList: [1] }, shown: ["0", "0/0", "0/2", "0/6"],
              hidden: ["0/2/0", "0/4/1/0"], expanded: ["0"], collapsed: ["0/2", "0/4"] },
            { tag: "levels 1 and 2 listed", props: { defaultExpandLevelList: [1, 2] }, shown: ["0/2", "0/2/1", "0/4/1"],
              hidden: ["0/4/1/0"], expanded: ["0", "0/2", "0/4"], collapsed: ["0/4/1"] },
            { tag: "every node expanded", props: { defaultExpanded: true }, shown: ["0", "0/2/1", "0/4/1/0", "0/6/0"],
              hidden: [], expanded: ["0", "0/2", "0/4/1", "0/6"], collapsed: [] },
        ]
    }
    function test_start_state(d) {
        var t = makeTree(d.props)
        for (var i = 0; i < d.shown.length; ++i)
            verify(shown(t, d.shown[i]), d.shown[i] + " shown")
        for (i = 0; i < d.hidden.length; ++i)
            verify(!shown(t, d.hidden[i]), d.hidden[i] + " hidden")
        for (i = 0; i < d.expanded.length; ++i)
            verify(col(t, d.expanded[i]).expanded, d.expanded[i] + " expanded")
        for (i = 0; i < d.collapsed.length; ++i)
            verify(!col(t, d.collapsed[i]).expanded, d.collapsed[i] + " collapsed")
    }

    function test_toggle_data() {
        return [{ tag: "click", db: false }, { tag: "double click", db: true }]
    }
    function test_toggle(d) {
        var t = makeTree({ dbClickExpanded: d.db, defaultExpandLevelList: [1] })
        var station = row(t, "0/2")
        click(station)
        compare(col(t, "0/2").expanded, !d.db)
        compare(shown(t, "0/2/0"), !d.db)
        if (d.db) {
            doubleClick(station)
            compare(col(t, "0/2").expanded, true)
            verify(shown(t, "0/2/1"))
            doubleClick(station)
        } else {
            click(station)
        }
        compare(col(t, "0/2").expanded, false)
        verify(!shown(t, "0/2/0"))
        // a right click never toggles
        click(station, Qt.RightButton)
        compare(col(t, "0/2").expanded, false)
    }

    function test_missing_paths_data() {
        return [
            { tag: "row past the end", path: "0/9" },
            { tag: "child past the end", path: "0/2/5" },
            { tag: "below a leaf", path: "0/0/0" },
            { tag: "top row past the end", path: "1" },
            { tag: "not a number", path: "0/x" },
        ]
    }
    function test_missing_paths(d) {
        var t = makeTree()
        framework.clearRecords()
        compare(t.getTreeNodeChildrenCnt(d.path), -1)
        compare(framework.logs.length, 1)
        compare(framework.logs[0], { level: 2, text: "Find item undefined!!", category: "UI", module: "TimeSearch" })
        compare(t.getTreeNodeName(d.path), "")
        compare(t.getTreeNodeConnected(d.path), "")
        compare(t.getTreeNodeProp(d.path, "idx"), "")
        compare(t.treeItemExist(d.path), false)
        compare(t.getTreeItem(d.path), undefined)
    }

    function test_existing_paths_data() {
        return [
            { tag: "root", path: "0", name: "Root Station", children: 7, idx: 0 },
            { tag: "station", path: "0/2", name: "Station 1", children: 2, idx: 2 },
            { tag: "camera", path: "0/2/1", name: "S1 Camera 2", children: 0, idx: 1 },
            { tag: "deep", path: "0/4/1/0", name: "S3 Camera 1", children: 0, idx: 0 },
        ]
    }
    function test_existing_paths(d) {
        var t = makeTree()
        framework.clearRecords()
        compare(t.getTreeNodeName(d.path), d.name)
        compare(t.getTreeNodeChildrenCnt(d.path), d.children)
        compare(t.getTreeNodeProp(d.path, "idx"), d.idx)
        verify(t.treeItemExist(d.path))
        compare(t.getTreeItem(d.path).dataMap.nameRole, d.name)
        compare(framework.logs.length, 0)
    }

    function test_expand_by_path_and_id() {
        var t = makeTree()
        t.expandTreeItem("0/9/0")
        verify(col(t, "0").expanded)
        verify(shown(t, "0/2"))
        verify(!col(t, "0/2").expanded)

        t.expandTreeItem("0/4/1")
        verify(col(t, "0/4").expanded)
        verify(col(t, "0/4/1").expanded)
        verify(shown(t, "0/4/1/0"))
        verify(!col(t, "0/2").expanded)

        t.expandPaths(["S_1", "F_1"])
        verify(col(t, "0/2").expanded)
        verify(col(t, "0/6").expanded)
        verify(shown(t, "0/2/1"))
        verify(!col(t, "0/3").expanded)
        // asking again after a collapse expands again
        click(row(t, "0/2"))
        verify(!col(t, "0/2").expanded)
        t.expandPaths(["S_1"])
        verify(col(t, "0/2").expanded)
    }

    // A node asked to expand by id before the model has it expands when it comes; another node
    // coming later does not expand again a node collapsed since it was asked.
    function test_expand_asked_before_the_node_came() {
        var t = makeTree({ defaultExpandLevelList: [1] })
        var top = col(t, "0").childModel
        t.expandPaths(["S_9"])
        var rec = Fx.station("S_9", "Station 9", [])
        rec.levelRole = 1
        delete rec.children
        verify(modelFixture.insertRecord(top, "tree", rec))
        verify(col(t, "0/7").expanded)
        click(row(t, "0/7"))
        t.expandPaths(["S_1"])
        verify(col(t, "0/2").expanded)
        click(row(t, "0/2"))
        verify(!col(t, "0/2").expanded)
        var late = Fx.cam("C_5", "Camera 5", 1, true, false, "10.0.0.5")
        late.levelRole = 1
        verify(modelFixture.insertRecord(top, "tree", late))
        verify(!col(t, "0/2").expanded)
    }

    function test_scroll_to_item_data() {
        return [
            { tag: "top", path: "0", y: 0 },
            { tag: "first child", path: "0/0", y: 30 },
            { tag: "deep", path: "0/2/1", y: 150 },
        ]
    }
    function test_scroll_to_item(d) {
        var t = makeTree({ defaultExpanded: true, height: 90 })
        compare(t.nodeHeight, 30)
        t.scrollToItem(d.path)
        compare(t.treeViewScrollCtrl.scrollBoundary.contentY, d.y)
    }

    // An expanded node scrolls into view 10 ms later, never past the end of the content.
    function test_anchor_jumper() {
        var t = makeTree({ defaultExpandLevelList: [1], enableAnchorJumper: true, height: 90 })
        var flick = t.treeViewScrollCtrl.scrollBoundary
        t.expandPaths(["S_2"])
        tryCompare(flick, "contentY", 5 * 30)
        t.expandPaths(["F_1"])
        // F_1's row is at 9 x 30, past the last place the content can scroll to
        tryVerify(function () { return flick.contentY > 150 && flick.contentY === t.treeViewScrollCtrl.maxContentY })
        verify(t.treeViewScrollCtrl.maxContentY < 9 * 30)
    }

    function test_max_node_width_follows_shown_rows() {
        var t = makeTree({ defaultExpandLevelList: [1] })
        compare(t.getMaxNodeWidth(), 200)
        var cams = col(t, "0/2").childModel
        cams.FindItem(1).setData("nameRole", "S1 Camera 2 with a name far wider than the node width")
        compare(t.getMaxNodeWidth(), 200)
        click(row(t, "0/2"))
        var wide = row(t, "0/2/1").contentWidth
        verify(wide > 200)
        compare(t.getMaxNodeWidth(), wide)
        click(row(t, "0/2"))
        compare(t.getMaxNodeWidth(), 200)
    }

    SignalSpy { id: clickedSpy; signalName: "nodeClicked" }
    SignalSpy { id: dbSpy; signalName: "nodeDBClicked" }
    SignalSpy { id: pressedSpy; signalName: "nodePressed" }
    SignalSpy { id: releaseSpy; signalName: "nodeRelease" }
    SignalSpy { id: enteredSpy; signalName: "nodeEntered" }
    SignalSpy { id: exitedSpy; signalName: "nodeExited" }

    function test_row_events() {
        var t = makeTree({ defaultExpandLevelList: [1], dbClickExpanded: true })
        var spies = [clickedSpy, dbSpy, pressedSpy, releaseSpy, enteredSpy, exitedSpy]
        for (var i = 0; i < spies.length; ++i) {
            spies[i].target = t
            spies[i].clear()
        }
        var station = row(t, "0/2")
        var at = station.mapToItem(t, 15, 12)

        mouseMove(station, 15, 12)
        verify(enteredSpy.count >= 1)
        compare(enteredSpy.signalArguments[0][0], 2)
        compare(enteredSpy.signalArguments[0][1].idRole, "S_1")
        compare(t.mouseInfo.x, at.x)
        compare(t.mouseInfo.y, at.y)

        wait(20)
        mouseClick(station, 15, 12, Qt.RightButton)
        compare(clickedSpy.count, 1)
        var a = clickedSpy.signalArguments[0]
        compare(a[0], 2)
        compare(a[1].nodeIDRole, "S_1")
        compare(a[2], Qt.RightButton)
        compare(a[3].x, at.x)
        compare(a[3].y, at.y)
        compare(pressedSpy.count, 1)
        compare(pressedSpy.signalArguments[0][2], Qt.RightButton)
        verify(pressedSpy.signalArguments[0][4] === col(t, "0/2"))
        compare(releaseSpy.count, 1)
        compare(releaseSpy.signalArguments[0][0], 2)
        compare(releaseSpy.signalArguments[0][2].y, at.y)

        wait(20)
        mouseDoubleClickSequence(station, 40, 12)
        compare(dbSpy.count, 1)
        compare(dbSpy.signalArguments[0][0], 2)
        compare(dbSpy.signalArguments[0][2], Qt.LeftButton)
        verify(col(t, "0/2").expanded)

        // a row of a child model reports its row in that model
        clickedSpy.clear()
        click(row(t, "0/2/1"))
        compare(clickedSpy.signalArguments[0][0], 1)
        compare(clickedSpy.signalArguments[0][1].idRole, "S_1/C_2")

        mouseMove(tc, 350, 650)
        verify(exitedSpy.count >= 1)
    }

    function test_model_changes_while_shown() {
        var t = makeTree({ defaultExpandLevelList: [1, 2] })
        var cams = col(t, "0/2").childModel
        var rec = Fx.cam("S_1/C_3", "S1 Camera 3", 1, true, false, "10.1.0.3")
        rec.levelRole = 2
        verify(modelFixture.insertRecord(cams, "tree", rec))
        compare(t.getTreeNodeChildrenCnt("0/2"), 3)
        compare(t.getTreeNodeName("0/2/2"), "S1 Camera 3")
        verify(shown(t, "0/2/2"))

        verify(cams.RemoveOne("S_1/C_1"))
        compare(t.getTreeNodeChildrenCnt("0/2"), 2)
        compare(t.getTreeNodeName("0/2/0"), "S1 Camera 2")

        cams.FindItem(0).setData("nameRole", "Renamed camera")
        compare(t.getTreeNodeName("0/2/0"), "Renamed camera")
        compare(row(t, "0/2/0").dataMap.nameRole, "Renamed camera")

        // a plug-in's thread adds a camera: it shows once the model's thread has it
        var late = Fx.cam("S_1/C_4", "S1 Camera 4", 2, true, false, "10.1.0.4")
        late.levelRole = 2
        verify(modelFixture.appendRecordFromWorker(cams, "tree", late))
        tryVerify(function () { return t.getTreeNodeChildrenCnt("0/2") === 3 })
        compare(t.getTreeNodeName("0/2/2"), "S1 Camera 4")
        verify(shown(t, "0/2/2"))

        // a camera added under a collapsed station stays hidden until it expands
        var s3cams = col(t, "0/4/1").childModel
        var hidden = Fx.cam("S_2/S_3/C_2", "S3 Camera 2", 1, true, false, "10.3.0.2")
        hidden.levelRole = 3
        verify(modelFixture.insertRecord(s3cams, "tree", hidden))
        verify(!shown(t, "0/4/1/1"))
        click(row(t, "0/4/1"))
        verify(shown(t, "0/4/1/1"))
    }
}
