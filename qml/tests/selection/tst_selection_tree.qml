import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/TreeView/SelectionTree"
import "SelectionFixtures.js" as Fx

// The three-state selection beside a real topology model: related and single styles, refusals,
// rows the model gains and loses, reserving and restoring, look-ups.
TestCase {
    id: tc
    name: "SelectionTree"
    width: 400
    height: 500
    visible: true
    when: windowShown

    Component { id: treeComponent; SelectionTree { width: 300; height: 450 } }
    Component { id: checkComponent; SelectionCheckControl {} }

    readonly property int sel: SelectionType.selected
    readonly property int uns: SelectionType.unselected
    readonly property int part: SelectionType.partialSelected

    property var source: null

    function makeTree(props, description) {
        source = modelFixture.build(description || Fx.topology())
        verify(source !== null)
        var t = createTemporaryObject(treeComponent, tc, props || {})
        t.model = modelFixture.hierarchical(source)
        verify(t.model !== null)
        return t
    }
    function idx(t, id) {
        var i = t.findModelIndexByTreeId(id)
        verify(i !== null, id)
        return i
    }
    function types(t, ids) { return ids.map(function (id) { return t.selectionModel.getSelectionType(id) }) }

    function test_table_follows_the_model() {
        var t = makeTree()
        compare(t.selectionModel.selectionTable.map(function (e) { return e.treeId }),
                ["R", "S_1", "S_1/C_1", "S_1/C_2", "S_1/C_3", "F_1", "F_1/C_1", "F_1/E_1", "C_9"])
        verify(t.selectionModel.selectionTable.every(function (e) { return e.selectionType === uns }))
        compare(t.selectionModel.getSelectionType("nope"), uns)
        t.selectionModel.setSelectionType("nope", sel)
        compare(t.selectionModel.getCurrentSelectedIds(), [])
    }

    // related style: [selected cameras] -> station, root
    function test_related_data() {
        return [
            { tag: "one of three", ids: ["S_1/C_1"], station: 3, root: 3 },
            { tag: "two of three", ids: ["S_1/C_1", "S_1/C_3"], station: 3, root: 3 },
            { tag: "all three", ids: ["S_1/C_1", "S_1/C_2", "S_1/C_3"], station: 1, root: 3 }
        ]
    }
    function test_related(data) {
        var t = makeTree()
        data.ids.forEach(function (id) { t.selectOne(idx(t, id)) })
        compare(types(t, ["S_1", "R"]), [data.station, data.root])
    }

    function test_check_box_clicks() {
        var t = makeTree()
        t.selectOne(idx(t, "F_1/C_1"))
        compare(t.selectionModel.getSelectionType("F_1"), part)
        // a click on the partly selected folder selects the whole folder
        verify(t.handleClickCheckBox(part, idx(t, "F_1")))
        compare(types(t, ["F_1", "F_1/C_1", "F_1/E_1"]), [sel, sel, sel])
        verify(!t.handleClickCheckBox(sel, idx(t, "F_1")))
        compare(types(t, ["F_1", "F_1/C_1", "F_1/E_1", "R"]), [uns, uns, uns, uns])
        verify(t.handleClickCheckBox(uns, idx(t, "C_9")))
        compare(t.selectionModel.getSelectionType("R"), part)
    }

    function test_single_style() {
        var t = makeTree({ checkStyle: CheckStyle.single })
        verify(t.handleClickCheckBox(uns, idx(t, "S_1")))
        compare(types(t, ["S_1", "S_1/C_1", "R"]), [sel, uns, uns])
        t.selectOne(idx(t, "S_1/C_2"))
        compare(types(t, ["S_1", "R"]), [sel, uns])
        verify(!t.handleClickCheckBox(sel, idx(t, "S_1")))
        compare(types(t, ["S_1", "S_1/C_2"]), [uns, sel])
    }

    function test_can_select_refuses_selecting_only() {
        var t = makeTree()
        t.selectAll(idx(t, "S_1"))
        t.canSelect = function (index) { return false }
        t.selectOne(idx(t, "C_9"))
        compare(t.selectionModel.getSelectionType("C_9"), uns)
        t.unselectOne(idx(t, "S_1/C_2"))
        compare(types(t, ["S_1/C_2", "S_1"]), [uns, part])
        // a refusal for one camera only: its station stays partly selected
        t.canSelect = function (index) { return t.model.data(index, 257) !== "F_1/C_1" }
        t.selectAll(idx(t, "F_1"))
        compare(types(t, ["F_1", "F_1/C_1", "F_1/E_1"]), [part, uns, sel])
    }

    function test_rows_inserted_and_removed() {
        var t = makeTree({}, Fx.tree())
        t.selectAll(idx(t, "S_1"))
        var station = t.model.index(0, 0, t.model.index(0, 0))
        var cams = t.model.data(station, 259)   // the station row's child model
        verify(cams !== null && cams !== undefined)
        verify(modelFixture.insertRecord(cams, "tree", { idRole: "S_1/C_4", nameRole: "Cam Four" }))
        compare(t.selectionModel.getSelectionType("S_1/C_4"), uns)
        compare(t.selectionModel.getSelectionType("S_1/C_1"), sel)
        t.selectionModel.updateSelectionTable()
        compare(types(t, ["S_1/C_1", "S_1/C_4"]), [sel, uns])
        verify(cams.RemoveOne("S_1/C_1"))
        var ids = t.getCurrentSelectedIds()
        verify(ids.indexOf("S_1/C_1") < 0, ids)
        verify(ids.indexOf("S_1/C_2") >= 0, ids)
    }

    function test_reserve_and_revert() {
        var t = makeTree()
        t.selectOne(idx(t, "S_1/C_1"))
        t.reserveSelectionIds()
        t.selectAll(idx(t, "F_1"))
        t.selectOne(idx(t, "C_9"))
        t.revertSelectionIds()
        compare(t.getCurrentSelectedIds(), ["S_1/C_1"])
        compare(types(t, ["S_1", "R"]), [part, part])
        t.cleanReservedSelectionId()
        t.revertSelectionIds()
        compare(t.getCurrentSelectedIds(), [])
    }

    function test_look_ups() {
        var t = makeTree({ verifyNodeIdRole: 257 })
        compare(t.findModelIndexByTreeId("unknown"), null)
        compare(t.findModelIndexByCameraNodeID("unknown"), null)
        t.selectTreeItemById("S_1")
        compare(types(t, ["S_1", "S_1/C_1", "S_1/C_3", "R", "F_1"]), [sel, sel, sel, part, uns])
        t.unselectTreeItemById("S_1")
        compare(t.getCurrentSelectedIds(), [])
        t.selectTreeItemById("unknown")
        compare(t.getCurrentSelectedIds(), [])
    }

    function test_check_control_follows() {
        var t = makeTree()
        var c = createTemporaryObject(checkComponent, tc, { treeId: "S_1", selectionModel: t.selectionModel })
        compare(c.checkState, Qt.Unchecked)
        t.selectOne(idx(t, "S_1/C_1"))
        compare(c.checkState, Qt.PartiallyChecked)
        t.selectAll(idx(t, "S_1"))
        compare(c.checkState, Qt.Checked)
        t.unselectFromRoot()
        compare(c.checkState, Qt.Unchecked)
    }
}
