import QtQuick 2.15
import QtTest 1.2
import "LayoutChooserSuite.js" as Suite

// Custom layouts in the chooser: adding the chosen layout and the plug-in's answer, renaming in
// place, deleting from the menu or by a drop on the delete target, the top strip that scrolls
// while a picture is held over it, and a redundant server, which keeps them read-only.
LayoutChooserTestCase {
    id: tc
    name: "LayoutChooserEditing"

    function test_adding_stores_the_chosen_layout() {
        var c = makeChooser(2)
        var rect = Suite.fixtureLayouts()["1+7"].cellRect
        c.setCurrentLayoutContext("focus_1+7", 8, rect)
        mouseClick(c.selfDefineBlock.addButton)
        compare(callsOf("addCustomLayout"), [["layout", 8, 1, 1, rect, []]])
    }

    function test_answer_to_an_addition_data() {
        return [
            { tag: "stored", args: [true, "C_7"], selected: "C_7" },
            { tag: "refused", args: [false, ""], selected: "focus_1+7" },
            { tag: "refused with an id", args: [false, "C_8"], selected: "focus_1+7" },
            { tag: "stored without an id", args: [true, ""], selected: "focus_1+7" }
        ]
    }
    function test_answer_to_an_addition(data) {
        var c = makeChooser(2)
        var rect = Suite.fixtureLayouts()["1+7"].cellRect
        c.setCurrentLayoutContext("focus_1+7", 8, rect)
        var changed = spy(c, "layoutChanged")
        mouseClick(c.selfDefineBlock.addButton)
        LayoutManagerPlugin.emitLater.apply(LayoutManagerPlugin, ["customLayoutAdded"].concat(data.args))
        wait(0)
        wait(0)
        compare(c.selectedLayoutId, data.selected)
        compare([c.selectedLayoutCellNum, c.selectedLayoutCellRect], [8, rect])
        compare(changed.count, 0)
    }

    function test_renaming_data() {
        return [
            { tag: "a new name", typed: "Garage", shown: "Garage", calls: [["C_2", "Garage"]] },
            { tag: "emptied: the old name comes back", typed: "", shown: "Custom 2", calls: [] }
        ]
    }
    function test_renaming(data) {
        var c = makeChooser(3)
        var box = picture(c, "C_2").nameBox
        verify(box.enabled)
        mouseClick(box)
        verify(box.textInputActiveFocus)
        box.text = ""
        data.typed.split("").forEach(function (ch) { keyClick(ch) })
        mouseClick(c, 700, 650)
        verify(!box.textInputActiveFocus)
        compare(box.text, data.shown)
        compare(box.inputBoxTxtInfo.cursorPosition, 0)
        compare(callsOf("updateCustomLayout"), data.calls)
    }

    function test_menu_deletes() {
        var c = makeChooser(3)
        var area = pictureArea(c, "C_3")
        mouseClick(area, 12, 8, Qt.RightButton)
        verify(c.layoutMenu.opened)
        var at = area.mapToItem(c, 12, 8)
        compare([c.layoutMenu.x, c.layoutMenu.y], [at.x, at.y])
        var menu = findChild(c, "layoutRightClickMenu")
        var option = menu.getListItemByName("Delete")
        mouseClick(option)
        compare(callsOf("removeCustomLayout"), [["C_3"]])
        tryCompare(c.layoutMenu, "opened", false)
        // The picture stays until the plug-in lists the layouts again; nothing is chosen.
        compare(c.selectedLayoutId, "equal_2x2.json")
    }

    function test_menu_closes_when_leaving_or_scrolling() {
        var c = makeChooser(40)
        mouseClick(pictureArea(c, "C_1"), 5, 5, Qt.RightButton)
        verify(c.layoutMenu.opened)
        c.scrollArea.addContentYPosition(30)
        tryCompare(c.layoutMenu, "opened", false)
        mouseClick(pictureArea(c, "C_2"), 5, 5, Qt.RightButton)
        verify(c.layoutMenu.opened)
        mouseClick(c, 700, 650)
        tryCompare(c.layoutMenu, "opened", false)
        compare(callsOf("removeCustomLayout"), [])
    }

    function test_no_menu_for_a_family_layout() {
        var c = makeChooser(1)
        mouseClick(pictureArea(c, "focus_1+5"), 5, 5, Qt.RightButton)
        verify(!c.layoutMenu.opened)
        compare(c.selectedLayoutId, "equal_2x2.json")
    }

    function test_drop_on_the_delete_target() {
        var c = makeChooser(3)
        var target = c.selfDefineBlock.deleteTarget
        var to = centreOf(c, target)
        // The hot spot is the picture's top right corner: the pointer stays left of and below it.
        dragPicture(c, "C_2", to.x - 19, to.y + 15)
        var proxy = findChild(c, "layoutDragProxy")
        verify(proxy !== null && proxy.Drag.active, "a drag of the custom picture")
        compare(proxy.opacity, 0.3)
        verify(picture(c, "C_2").dragging)
        tryCompare(target, "lit", true)
        verify(Qt.colorEqual(findChild(target, "layoutDeleteCircle").color, "#c0392b"))
        mouseRelease(c, to.x - 19, to.y + 15)
        compare(callsOf("removeCustomLayout"), [["C_2"]])
        verify(!target.lit)
        verify(Qt.colorEqual(findChild(target, "layoutDeleteCircle").color, "transparent"))
        verify(!picture(c, "C_2").dragging)
        // A drop elsewhere deletes nothing.
        LayoutManagerPlugin.clearCalls()
        dragPicture(c, "C_1", 300, 500)
        mouseRelease(c, 300, 500)
        compare(callsOf("removeCustomLayout"), [])
    }

    function test_family_pictures_cannot_be_dragged() {
        var c = makeChooser(3)
        var to = centreOf(c, c.selfDefineBlock.deleteTarget)
        dragPicture(c, "focus_1+5", to.x - 19, to.y + 15)
        verify(!picture(c, "focus_1+5").dragging)
        verify(!c.selfDefineBlock.deleteTarget.lit)
        mouseRelease(c, to.x - 19, to.y + 15)
        compare(callsOf("removeCustomLayout"), [])
    }

    function test_a_drag_over_the_top_strip_scrolls_up() {
        var c = makeChooser(40)
        var scroll = c.scrollArea
        verify(scroll.maxContentY > 100)
        scroll.scrollToEnd()
        var bottom = scroll.scrollBoundary.contentY
        // The last picture, held over the top strip.
        var id = "C_40"
        dragPicture(c, id, 300, 20)
        var timer = findChild(c, "layoutScrollUpTimer")
        tryCompare(timer, "running", true)
        compare(timer.interval, 50)
        tryVerify(function () { return scroll.scrollBoundary.contentY <= bottom - 30 })
        // 10 pixels a step.
        compare((bottom - scroll.scrollBoundary.contentY) % 10, 0)
        // Leaving the strip stops it.
        mouseMove(c, 300, 200)
        mouseMove(c, 300, 210)
        tryCompare(timer, "running", false)
        var stopped = scroll.scrollBoundary.contentY
        wait(150)
        compare(scroll.scrollBoundary.contentY, stopped)
        mouseRelease(c, 300, 210)
        compare(callsOf("removeCustomLayout"), [])
    }

    function test_a_drop_on_the_top_strip_stops_scrolling() {
        var c = makeChooser(40)
        c.scrollArea.scrollToEnd()
        dragPicture(c, "C_40", 300, 20)
        var timer = findChild(c, "layoutScrollUpTimer")
        tryCompare(timer, "running", true)
        mouseRelease(c, 300, 20)
        verify(!timer.running)
        compare(callsOf("removeCustomLayout"), [])
    }

    function test_redundant_server_data() {
        return [
            { tag: "no custom layout: the block is hidden", count: 0, block: false },
            { tag: "custom layouts: shown read-only", count: 3, block: true }
        ]
    }
    function test_redundant_server(data) {
        ServerInfoPlugin.serverVersion = 6
        var c = makeChooser(data.count)
        var block = c.selfDefineBlock
        compare(block.visible, data.block)
        verify(!block.addButton.visible)
        verify(!block.deleteTarget.visible)
        // The families move up to where the block would be.
        compare(c.families.y, data.block ? 35 + block.height + 30 : 30)
        if (!data.count)
            return
        mouseClick(pictureArea(c, "C_1"), 5, 5, Qt.RightButton)
        verify(!c.layoutMenu.opened)
        // Still chosen by a click.
        mouseClick(pictureArea(c, "C_1"))
        compare(c.selectedLayoutId, "C_1")
    }
}
