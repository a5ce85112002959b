import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvComboBox"
import "qrc:/Kesl2/Common/ComboBox" as Product

// The combo boxes over real list models of the fixture builder, driven by keys and pointer.
TestCase {
    id: tc
    name: "ComboBoxes"
    width: 600
    height: 600
    visible: true
    when: windowShown

    function rows(n, kind) {
        var items = []
        for (var i = 0; i < n; ++i) {
            var r = { idRole: String(i), nameRole: "Item " + i }
            if (kind === "classification")
                r.isCategory = i % 3 === 0
            items.push(r)
        }
        return modelFixture.build({ kind: kind || "plain", items: items })
    }

    Item { id: hostItem; anchors.fill: parent }
    Component { id: plainComponent; KvComboBox { x: 20; y: 200 } }
    Component { id: multiComponent; KvComboBoxMultiSelection { x: 20; y: 200 } }
    Component { id: tagComponent; KvComboBoxClassificationTag { x: 20; y: 200 } }
    Component { id: productComponent; Product.ComboBox { x: 20; y: 200; width: 90 } }
    Component { id: spyComponent; SignalSpy {} }

    function make(component, count, props) {
        var p = props || {}
        if (p.host === undefined)
            p.host = hostItem
        var box = createTemporaryObject(component, hostItem, p)
        box.dropList.model = rows(count, p.kind)
        return box
    }
    function open(box) {
        mouseClick(box)
        verify(box.opened)
        verify(box.activeFocus)
        tryVerify(function () { return box.dropList.listInfo.itemAtIndex(topRow(box)) !== null })
    }
    function topRow(box) {
        var l = box.dropList.listInfo
        return Math.round((l.contentY - l.originY) / box.dropList.itemHeight)
    }
    function rowItem(box, row) {
        box.dropList.scrollToItemByRow(row)
        tryVerify(function () { return box.dropList.listInfo.itemAtIndex(row) !== null })
        return box.dropList.listInfo.itemAtIndex(row)
    }

    function test_open_scrolls_to_the_selection_data() {
        return [
            { tag: "row 9 first", selected: ["9"], top: 9, highlight: 9 },
            { tag: "row 18 in the last page", selected: ["18"], top: 14, highlight: 18 },
            { tag: "nothing selected", selected: [], top: 0, highlight: -1 }
        ]
    }
    function test_open_scrolls_to_the_selection(data) {
        var box = make(plainComponent, 20, {})
        box.dropList.setSelectIDList(data.selected)
        open(box)
        compare(topRow(box), data.top)
        compare(box.highlightRow, data.highlight)
        compare(box.dropDownPanel.height, 6 * 30)
        keyClick(Qt.Key_Escape)
        verify(!box.opened)
        compare(topRow(box), 0)
    }

    function test_every_row_selected_highlights_nothing() {
        var box = make(multiComponent, 20, {})
        box.selectAllItem()
        open(box)
        compare(box.highlightRow, -1)
        compare(topRow(box), 0)
    }

    function test_missing_selected_id_is_logged() {
        var box = make(plainComponent, 5, {})
        box.dropList.jsSelectedIDList = ["nope"]
        benchControl.clearConsole()
        open(box)
        verify(benchControl.consoleMessages().indexOf(
                   "[UI][Info][KvComboBox] Selected ID index not found when open ComboBox") >= 0,
               benchControl.consoleMessages().join("|"))
        compare(box.highlightRow, -1)
    }

    function test_keys_move_the_highlight_and_enter_clicks() {
        var box = make(plainComponent, 20, {})
        box.dropList.setSelectIDList(["17"])
        box.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(box.opened)
        compare(box.highlightRow, 17)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(box.highlightRow, 19)
        keyClick(Qt.Key_Down)
        compare(box.highlightRow, 19)
        compare(topRow(box), 14)
        for (var i = 0; i < 6; ++i)
            keyClick(Qt.Key_Up)
        compare(box.highlightRow, 13)
        compare(topRow(box), 13)
        var spy = createTemporaryObject(spyComponent, tc, { target: box, signalName: "enterPressed" })
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
        compare(box.selectedIds, ["13"])
        compare(box.txtInfo.text, "Item 13")
        verify(!box.opened)
    }

    function test_escape_keeps_the_selection() {
        var box = make(plainComponent, 20, {})
        box.dropList.setSelectIDList(["4"])
        open(box)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Escape)
        verify(!box.opened)
        compare(box.selectedIds, ["4"])
    }

    function test_right_click_and_focus_loss() {
        var box = make(plainComponent, 5, {})
        mouseClick(box, 10, 12, Qt.RightButton)
        verify(!box.opened)
        // the pointer position outlives the event it came with
        compare(box.mouseinfo.x, 10)
        compare(box.mouseinfo.y, 12)
        open(box)
        hostItem.forceActiveFocus()
        verify(!box.opened)
    }

    function test_mouse_selection_data() {
        return [
            { tag: "single replaces", toggle: false, single: true, clicks: [1, 3, 3], ids: ["3"], text: "Item 3" },
            { tag: "toggle flips", toggle: true, single: true, clicks: [1, 1], ids: [], text: "" },
            { tag: "multiple joined", toggle: true, single: false, clicks: [2, 0], ids: ["2", "0"], text: "Item 2, Item 0" }
        ]
    }
    function test_mouse_selection(data) {
        var box = make(plainComponent, 5, {})
        box.dropList.beToggle = data.toggle
        box.dropList.singleSelectMode = data.single
        box.dropList.maxSelectAmount = 5
        for (var i = 0; i < data.clicks.length; ++i) {
            if (!box.opened)
                open(box)
            mouseClick(rowItem(box, data.clicks[i]))
            compare(box.highlightRow, data.clicks[i])
        }
        compare(box.selectedIds, data.ids)
        compare(box.txtInfo.text, data.text)
    }

    function test_placement_data() {
        return [{ tag: "below", upsideDown: false }, { tag: "above", upsideDown: true }]
    }
    function test_placement(data) {
        var box = make(plainComponent, 5, { upsideDown: data.upsideDown })
        open(box)
        compare(box.dropDownPanel.parent, hostItem)
        compare(box.dropDownPanel.x, 20)
        compare(box.dropDownPanel.y, data.upsideDown ? 200 - 5 * 30 : 230)
    }

    function test_multi_selection_header() {
        var box = make(multiComponent, 4, {})
        open(box)
        for (var r = 0; r < 3; ++r)
            mouseClick(rowItem(box, r))
        compare(box.txtInfo.text, "Item 0, Item 1, Item 2")
        verify(!box.allSelected)
        mouseClick(rowItem(box, 3))
        verify(box.allSelected)
        compare(box.txtInfo.text, "All")
        verify(box.opened)
        var header = box.dropList.listInfo.headerItem
        verify(Qt.colorEqual(header.color, "#3498db"))
        mouseClick(header)
        compare(box.selectedIds, [])
        compare(box.txtInfo.text, "")
        mouseClick(header)
        verify(box.allSelected)
    }

    function test_multi_selection_keys() {
        var box = make(multiComponent, 4, {})
        box.dropList.setSelectIDList(["1"])
        open(box)
        compare(box.highlightRow, 2)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(box.highlightRow, 0)
        keyClick(Qt.Key_Up)
        compare(box.highlightRow, 0)
        keyClick(Qt.Key_Return)
        verify(box.allSelected)
        verify(box.opened)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Enter)
        compare(box.selectedIds.length, 3)
        verify(box.opened)
    }

    function test_multi_selection_enter_without_highlight_toggles_all() {
        var box = make(multiComponent, 4, {})
        box.selectAllItem()
        open(box)
        compare(box.highlightRow, -1)
        keyClick(Qt.Key_Return)
        compare(box.selectedIds, [])
        keyClick(Qt.Key_Return)
        verify(box.allSelected)
    }

    function test_multi_selection_row_removed() {
        var box = make(multiComponent, 4, {})
        box.dropList.setSelectIDList(["1", "3"])
        compare(box.txtInfo.text, "Item 1, Item 3")
        verify(box.dropList.model.RemoveOne("3"))
        compare(box.selectedIds, ["1"])
        compare(box.txtInfo.text, "")
        box.reset()
        verify(box.allSelected)
        compare(box.txtInfo.text, "All")
    }

    function test_classification_rows_are_dimmed() {
        var box = make(tagComponent, 6, { kind: "classification" })
        open(box)
        verify(Qt.colorEqual(rowItem(box, 0).txtInfo.color, "#99616161"))
        verify(Qt.colorEqual(rowItem(box, 1).txtInfo.color, box.txtInfo.color))
        box.dropDownPanelListTextColor = "#ff0000"
        verify(Qt.colorEqual(rowItem(box, 2).txtInfo.color, "#ff0000"))
        verify(Qt.colorEqual(rowItem(box, 3).txtInfo.color, "#99616161"))
    }

    function test_truncated_name_tip_data() {
        return [{ tag: "enabled", enable: true }, { tag: "disabled", enable: false }]
    }
    function test_truncated_name_tip(data) {
        var items = [{ idRole: "a", nameRole: "A very long camera name that cannot fit" }, { idRole: "b", nameRole: "B" }]
        var box = createTemporaryObject(productComponent, hostItem,
                                        { host: hostItem, enableTooltipWhenNameTruncated: data.enable })
        box.dropList.model = modelFixture.build({ kind: "plain", items: items })
        open(box)
        var row = rowItem(box, 0)
        mouseMove(row, 10, 12)
        var tip = box.truncatedNameTip
        tryCompare(tip, "visible", data.enable)
        if (!data.enable)
            return
        compare(tip.name, items[0].nameRole)
        var at = row.mapToItem(hostItem, 10, 12)
        compare(tip.y, at.y + 15)
        compare(tip.x, at.x)
        mouseMove(rowItem(box, 1), 10, 12)
        verify(!tip.visible)
        mouseMove(row, 10, 12)
        tryCompare(tip, "visible", true)
        keyClick(Qt.Key_Escape)
        verify(!tip.visible)
    }
}
