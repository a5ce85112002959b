import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvSelectionList"

// The selection list over a real list model of the fixture builder.
TestCase {
    id: tc
    name: "SelectionList"
    width: 400
    height: 400
    visible: true
    when: windowShown

    function plainModel() {
        var items = []
        for (var i = 1; i <= 10; ++i)
            items.push({ idRole: String(i), nameRole: "Item " + i })
        return modelFixture.build({ kind: "plain", items: items })
    }

    Component { id: listComponent; KvSelectionList { x: 20; y: 20; height: 150 } }
    Component {
        id: editableComponent
        KvSelectionList {
            id: host
            x: 20
            y: 20
            height: 310
            delegate: EditableListDelegate { hostID: host }
        }
    }
    Component { id: orphanComponent; BasicListDelegate { property var model: ({ idRole: "x", nameRole: "x" }); property int index: 0 } }
    Component { id: spyComponent; SignalSpy {} }

    function make(props, component) {
        var l = createTemporaryObject(component || listComponent, tc, props)
        l.model = plainModel()
        tryVerify(function () { return l.listInfo.itemAtIndex(0) !== null })
        return l
    }
    function row(l, r) {
        l.listInfo.positionViewAtIndex(r, ListView.Contain)
        return l.listInfo.itemAtIndex(r)
    }

    function test_limit_in_multiple_mode() {
        var l = make({ singleSelectMode: false, maxSelectAmount: 1 })
        var spy = createTemporaryObject(spyComponent, tc, { target: l, signalName: "itemClicked" })
        mouseClick(row(l, 0))
        compare(l.jsSelectedIDList, ["1"])
        mouseClick(row(l, 1))
        compare(spy.count, 2)
        compare(spy.signalArguments[1][0], false)
        compare(spy.signalArguments[1][1], "2")
        compare(spy.signalArguments[1][2], 1)
        compare(l.jsSelectedIDList, ["1"])
        verify(row(l, 0).selected)
        verify(!row(l, 1).selected)
    }

    function test_single_mode_moves_the_selection() {
        var l = make({})
        mouseClick(row(l, 0))
        mouseClick(row(l, 2))
        compare(l.jsSelectedIDList, ["3"])
        verify(Qt.colorEqual(row(l, 2).color, "#3498db"))
        verify(Qt.colorEqual(row(l, 0).color, "#313131"))
    }

    function test_toggle_data() {
        return [{ tag: "can empty", canEmpty: true, after: [] }, { tag: "cannot empty", canEmpty: false, after: ["1"] }]
    }
    function test_toggle(data) {
        var l = make({ beToggle: true, canEmpty: data.canEmpty })
        mouseClick(row(l, 0))
        compare(l.jsSelectedIDList, ["1"])
        mouseClick(row(l, 0))
        compare(l.jsSelectedIDList, data.after)
        compare(row(l, 0).selected, data.after.length === 1)
    }

    function test_set_select_list_keeps_model_order_and_limit() {
        var l = make({ singleSelectMode: false, maxSelectAmount: 2 })
        l.setSelectIDList(["9", "5", "2"])
        compare(l.jsSelectedIDList, ["2", "5"])
        compare(l.findSelectedIDIdx(), [1, 4])
        l.selectItemByRows([7, 3])
        compare(l.jsSelectedIDList, ["4", "8"])
        l.cleanSelectIDList(false)
        compare(l.getSelectedIdRoleList(), [])
    }

    function test_mouse_buttons_data() {
        return [
            { tag: "right ignored", pass: Qt.LeftButton, clicks: 0, selected: [] },
            { tag: "right passed, not selecting", pass: Qt.LeftButton | Qt.RightButton, clicks: 1, selected: [] }
        ]
    }
    function test_mouse_buttons(data) {
        var l = make({ passMouseBtnType: data.pass })
        var spy = createTemporaryObject(spyComponent, tc, { target: l, signalName: "itemClicked" })
        mouseClick(row(l, 1), 10, 10, Qt.RightButton)
        compare(spy.count, data.clicks)
        compare(l.jsSelectedIDList, data.selected)
        if (data.clicks)
            compare(spy.signalArguments[0][4], Qt.RightButton)
    }

    function test_edit_in_place() {
        var l = make({}, editableComponent)
        var accepted = createTemporaryObject(spyComponent, tc, { target: l, signalName: "editableInputAccept" })
        l.editListItem("7")
        var r = row(l, 6)
        var editor = findChild(r, "rowEditor")
        verify(editor.visible)
        compare(editor.text, "Item 7")
        editor.text = "Renamed"
        editor.inputBoxTxtInfo.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(accepted.count, 1)
        compare(accepted.signalArguments[0][0], "7")
        compare(accepted.signalArguments[0][1], 6)
        compare(accepted.signalArguments[0][2], "Renamed")
        compare(l.currentEditID, "-1")
        verify(!editor.visible)

        l.editListItem("2")
        verify(findChild(row(l, 1), "rowEditor").visible)
        mouseClick(row(l, 4))
        compare(l.currentEditID, "-1")
        compare(accepted.count, 1)
    }

    function test_lookups() {
        var l = make({})
        compare(l.getIdByName("Item 4"), "4")
        compare(l.getIdByName("Nope"), "")
        compare(l.getNameByID("9"), "Item 9")
        compare(l.getNameByID("99"), "")
        var names = []
        for (var i = 1; i <= 10; ++i)
            names.push("Item " + i)
        verify(l.namesEqual(names))
        verify(!l.namesEqual(names.slice(1)))
        compare(l.getAllIDList().length, 10)
        compare(l.getListItemByName("Item 3").idRole, "3")
        l.scrollToItem("Item 10")
        verify(l.listInfo.contentY > 0)
    }

    function test_model_changes() {
        var l = make({ singleSelectMode: false, maxSelectAmount: 3 })
        l.setSelectIDList(["2", "3"])
        verify(l.model.RemoveOne("2"))
        compare(l.jsSelectedIDList, ["3"])
        verify(modelFixture.insertRecord(l.model, "plain", { idRole: "11", nameRole: "Item 11" }))
        compare(l.listInfo.count, 10)
        compare(l.getNameByID("11"), "Item 11")
    }

    function test_row_appended_from_a_worker_thread() {
        var l = make({})
        verify(modelFixture.appendRecordFromWorker(l.model, "plain", { idRole: "12", nameRole: "From a worker" }))
        tryCompare(l.listInfo, "count", 11)
        compare(l.getNameByID("12"), "From a worker")
        l.scrollToItemByRow(10)
        tryVerify(function () { return l.listInfo.itemAtIndex(10) !== null })
        compare(l.listInfo.itemAtIndex(10).name, "From a worker")
    }

    function test_delegate_without_host_cautions() {
        benchControl.clearConsole()
        var d = createTemporaryObject(orphanComponent, tc)
        verify(benchControl.consoleMessages().join("\n")
               .indexOf("[Caution] Remember to assign KvSelectionList id to hostID of delegate") >= 0)
    }
}
