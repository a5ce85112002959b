import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import com.korvane.kvtreefiltersortmodel 1.0
import "qrc:/Kesl2/KorvQuick/KvTreeView"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/js/IODeviceTreeUtil.js" as IODeviceTreeUtil
import "TreeFixtures.js" as Fx
import "../common/Making.js" as Making

// The Quick Controls 1 tree over the hierarchical view of real tree models: walks, row paths,
// expansion and scrolling, its delegate base, and the input/output tree's helpers on it.
TestCase {
    id: tc
    name: "KvTreeView2"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component {
        id: treeComponent
        KvTreeView2 {
            width: 300
            height: 600
            headerVisible: false
            TableViewColumn { role: "jsonValueRole"; width: 280 }
            rowDelegate: Item { height: 30 }
            itemDelegate: BaseTreeNode2 {
                view: styleData.row >= 0 ? tc.currentTree : null
                Text { text: parent.value("nameRole") || "" }
            }
        }
    }
    property var currentTree: null

    function makeTree(description, extra) {
        var model = modelFixture.hierarchical(modelFixture.build(description || Fx.topologyTree()))
        verify(model !== null)
        var p = extra || {}
        p.model = model
        var t = createTemporaryObject(treeComponent, tc, p)
        verify(t !== null)
        currentTree = t
        return t
    }
    function indexAt(t, path) {
        var idx = t.model.index(-1, -1)
        var parts = path.split("/")
        for (var i = 0; i < parts.length; ++i)
            idx = t.model.index(Number(parts[i]), 0, idx)
        return idx
    }
    function cleanup() {
        currentTree = null
    }

    function test_row_paths_data() {
        return [
            { tag: "root", path: "0", pos: 0 },
            { tag: "first camera", path: "0/0", pos: 1 },
            { tag: "station camera", path: "0/2/1", pos: 5 },
            { tag: "deep", path: "0/4/1/0", pos: 11 },
            { tag: "last", path: "0/6/0", pos: 15 },
        ]
    }
    function test_row_paths(d) {
        var t = makeTree()
        var idx = indexAt(t, d.path)
        verify(idx.valid)
        compare(t.genItemObjectName(idx), d.path)
        compare(t.modelIndxToRow(idx), d.pos)
    }

    function test_invalid_index() {
        var t = makeTree()
        var invalid = t.model.index(-1, -1)
        compare(t.genItemObjectName(invalid), "")
        compare(t.genItemObjectName(undefined), "")
        compare(t.modelIndxToRow(invalid), -1)
        compare(t.modelIndxToRow(t.model.index(5, 0)), -1)
    }

    function test_traversal_visits_parents_first() {
        var t = makeTree()
        var ids = []
        t.traversalAll(t.model.index(-1, -1), function (idx) { ids.push(t.model.data(idx, 257)) })
        compare(ids, Fx.depthFirstIds)
        var below = []
        t.traversalAll(indexAt(t, "0/4"), function (idx) { below.push(t.model.data(idx, 257)) })
        compare(below, ["S_2/C_1", "S_2/S_3", "S_2/S_3/C_1"])
    }

    function test_expand_and_collapse() {
        var t = makeTree()
        compare(t._rootRowCount(), 1)
        compare(t.__listView.count, 1)
        t.expandRootItem()
        compare(t.__listView.count, Fx.depthFirstIds.length)
        verify(t.isExpanded(indexAt(t, "0/4/1")))
        t.collapseAll(indexAt(t, "0/4"))
        verify(!t.isExpanded(indexAt(t, "0/4")))
        verify(!t.isExpanded(indexAt(t, "0/4/1")))
        compare(t.__listView.count, Fx.depthFirstIds.length - 3)
        t.expandItem(indexAt(t, "0/4"))
        compare(t.__listView.count, Fx.depthFirstIds.length - 1)
        t.collapseAll(indexAt(t, "0"))
        compare(t.__listView.count, 1)
        t.expandAll(indexAt(t, "0/2"))
        compare(t.__listView.count, 1)
        t.expandItem(indexAt(t, "0"))
        compare(t.__listView.count, 1 + 7 + 2)
    }

    // A tree that goes at any point of the making of its rows, after a scroll, prints no error (a
    // live tab closed while its device tree was making rows). The list made the rows it keeps
    // beyond the view between frames; a row dropped half made there made Qt print the error it had
    // held back for it: the base table's row reads its row item before its completion sets it.
    function test_tree_gone_at_every_point_of_its_rows_making() {
        var cams = []
        for (var c = 0; c < 80; ++c)
            cams.push(Fx.cam("C_" + c, "Camera " + c, 1, true, false, "10.0.0." + c))
        var tallTree = { kind: "tree", items: [Fx.station("R", "Root", cams)] }
        // three rows shown of eighty, scrolled down a page
        var make = function () {
            var t = makeTree(tallTree, { height: 90 })
            t.expandRootItem()
            verify(benchControl.drawNow(t))
            t.__listView.contentY = 400
            return t
        }
        compare(Making.errorsWhenGoneAtEveryStep(tc, benchControl, make), [])
        // the rows scrolled in are made within the frame
        var t = make()
        verify(benchControl.drawNow(t))
        verify(t.__listView.itemAt(10, t.__listView.contentY + 10) !== null)
    }

    // The hierarchical view carries changes of any list model to the shown tree, also an append
    // made from a worker thread.
    function test_model_changes_while_shown() {
        var t = makeTree()
        t.expandRootItem()
        var total = Fx.depthFirstIds.length
        compare(t.__listView.count, total)
        var s1 = t.model.index(2, 0, t.model.index(0, 0))
        var cams = t.model.data(s1, 259)
        verify(cams !== null && cams !== undefined)
        var rec = Fx.cam("S_1/C_3", "S1 Camera 3", 1, true, false, "10.1.0.3")
        verify(modelFixture.insertRecord(cams, "tree", rec, 0))
        compare(t.__listView.count, total + 1)
        compare(t.model.data(t.model.index(0, 0, s1), 257), "S_1/C_3")
        compare(t.modelIndxToRow(indexAt(t, "0/2/0")), 4)
        verify(cams.RemoveOne("S_1/C_1"))
        compare(t.__listView.count, total)
        var late = Fx.cam("S_1/C_4", "S1 Camera 4", 1, true, false, "10.1.0.4")
        verify(modelFixture.appendRecordFromWorker(cams, "tree", late))
        tryVerify(function () { return t.__listView.count === total + 1 })
        compare(t.genItemObjectName(t.model.match(t.model.index(0, 0), 257, "S_1/C_4", 1, Qt.MatchRecursive)[0]),
                "0/2/2")
    }

    function test_scroll_to_row_data() {
        return [{ tag: "middle", row: 5 }, { tag: "later", row: 8 }, { tag: "first", row: 0 }]
    }
    function test_scroll_to_row(d) {
        var t = makeTree(undefined, { height: 120 })
        t.expandRootItem()
        // the rows lay out when the window draws
        benchControl.waitForFrame(t)
        t.scrollTo(d.row)
        var lv = t.__listView
        compare(lv.indexAt(5, lv.contentY + 5), d.row)
        t.scrollToTop()
        compare(lv.indexAt(5, lv.contentY + 5), 0)
        t.scrollToModelIndex(indexAt(t, "0/4/1/0"))
        compare(lv.indexAt(5, lv.contentY + 5), 11)
    }

    Component { id: bareNode; BaseTreeNode2 {} }

    SignalSpy { id: scrollingSpy; signalName: "scrolling" }

    // The keys of the Quick Controls tree: down and up move the current row, right expands, left
    // collapses; moving the content reports scrolling.
    function test_keyboard_and_scrolling() {
        var t = makeTree(undefined, { height: 120 })
        benchControl.waitForFrame(t)
        t.forceActiveFocusTo(indexAt(t, "0"))
        compare(t.__currentRow, 0)
        keyClick(Qt.Key_Right)
        verify(t.isExpanded(indexAt(t, "0")))
        compare(t.__listView.count, 8)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(t.genItemObjectName(t.currentIndex), "0/2")
        keyClick(Qt.Key_Right)
        verify(t.isExpanded(indexAt(t, "0/2")))
        compare(t.__listView.count, 10)
        keyClick(Qt.Key_Left)
        verify(!t.isExpanded(indexAt(t, "0/2")))
        scrollingSpy.target = t
        scrollingSpy.clear()
        t.scrollTo(5)
        verify(scrollingSpy.count > 0)
    }

    function test_delegate_base() {
        var bare = createTemporaryObject(bareNode, tc)
        verify(bare !== null)
        compare(bare.childrenRowCount(), -1)
        compare(bare.value("nameRole"), undefined)

        var t = makeTree()
        t.expandRootItem()
        benchControl.waitForFrame(t)
        var rootCell = t.getItemDelegateObj(0)
        verify(rootCell !== null)
        compare(rootCell.value("nameRole"), "Root Station")
        compare(rootCell.childrenRowCount(), 7)
        var station = t.getItemDelegateObj(3)
        compare(station.value("idRole"), "S_1")
        compare(station.childrenRowCount(), 2)
        compare(t.getItemDelegateObj(1).childrenRowCount(), 0)
        verify(t.getItemOfRow(3) !== null)
        t.forceActiveFocusTo(indexAt(t, "0/2"))
        compare(t.__currentRow, 3)
    }

    // Input/output tree: a folder-and-camera tree whose inputs and outputs hang under different
    // levels (the logical tree's own role table).
    function ioTree() {
        function n(id, type, children) {
            var r = { idRole: id, nameRole: id, typeRole: type }
            if (children)
                r.children = { items: children }
            return r
        }
        var T = LogicalTreeTypes
        return { kind: "logicalTree", items: [
            n("Root", T.folder, [
                n("CamA", T.camera, [n("CamA/DI", T.digitalInput)]),
                n("Folder1", T.folder, [
                    n("CamB", T.camera),
                    n("Folder2", T.folder, [n("Folder2/DO", T.digitalOutput), n("Folder2/Cam", T.camera)])
                ]),
                n("Folder3", T.folder, [n("CamC", T.camera, [n("CamC/Sub", T.folder, [n("CamC/Sub/DI", T.digitalInput)])])])
            ])
        ] }
    }
    function test_collapse_parents_of_inputs_and_outputs() {
        var t = makeTree(ioTree())
        t.expandRootItem()
        IODeviceTreeUtil.collapseAllDIDOParentNodes(t)
        var collapsed = []
        t.traversalAll(t.model.index(-1, -1), function (idx) {
            if (t.model.rowCount(idx) > 0 && !t.isExpanded(idx))
                collapsed.push(t.model.data(idx, LogicalTreeRoles.idRole))
        })
        compare(collapsed, ["CamA", "Folder2", "CamC/Sub"])
    }

    Component {
        id: filteredTree
        KvTreeView2 {
            width: 300
            height: 300
            TableViewColumn { role: "nameRole" }
            model: KvTreeFilterSortModel {
                // the input/output panel's models filter by the text typed
                function setFilter(text) { setStringFilter("nameRole", text) }
            }
        }
    }
    QtObject { id: noResult; property bool show: false }

    function test_filter_and_no_result_picture_data() {
        return [
            { tag: "a camera matches", text: "camb", show: false, top: 1 },
            { tag: "nothing matches", text: "lift", show: true, top: 0 },
            { tag: "empty filter", text: "", show: false, top: 1 },
        ]
    }
    function test_filter_and_no_result_picture(d) {
        var t = createTemporaryObject(filteredTree, tc)
        // the proxy filters the tree shape's name (its data role 258)
        var description = ioTree()
        description.kind = "tree"
        t.model.sourceModel = modelFixture.hierarchical(modelFixture.build(description))
        noResult.show = !d.show
        IODeviceTreeUtil.setFilterAndNoResultImageStatus(t, d.text, noResult)
        compare(noResult.show, d.show)
        compare(t.model.rowCount(), d.top)
        // the root is expanded again after the filter
        if (d.top > 0)
            verify(t.isExpanded(t.model.index(0, 0)))
    }
}
