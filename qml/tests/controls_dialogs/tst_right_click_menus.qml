import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvRightClickMenu"
import "qrc:/Kesl2/Common/RightClickMenu"

// Right-click menus: sizing from the visible options, check options, disabled options, the
// sub-menu hover delays, and the product menu closing with its focus.
TestCase {
    id: tc
    name: "RightClickMenus"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component {
        id: menuComponent
        KvRightClickMenu {
            x: 20
            y: 20
            subMenuDelay: 60
            menuModel: [
                OptionElement { text: "Open" },
                OptionElement { text: "Show names"; toggled: true; hasCheckBox: true },
                OptionElement { isSeparationLine: true },
                OptionElement { text: "Remove"; enabled: false },
                OptionElement { text: "Layouts"; hasSubMenu: true }
            ]
        }
    }
    Component {
        id: hiddenComponent
        KvRightClickMenu {
            menuModel: [OptionElement { text: "A"; show: false }, OptionElement { isSeparationLine: true; show: false }]
        }
    }
    Component { id: productComponent; RightClickMenu { menuModel: [OptionElement { text: "A" }] } }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }

    function test_all_hidden_is_the_minimum() {
        var m = createTemporaryObject(hiddenComponent, tc)
        compare(m.width, 250)
        compare(m.height, 30)
    }

    function test_size_follows_the_visible_options() {
        var m = createTemporaryObject(menuComponent, tc)
        compare(m.height, 30 + 4 * 30 + 21)
        compare(m.getListItem(2).height, 21)
        compare(m.width, 250)
        m.menuModel[0].text = "A rather long option text that needs much more room than the rest"
        m.menuModel[0].hintText = "Ctrl+O"
        var item = m.getListItem(0)
        tryCompare(m, "width", 40 + item.textWidth + 10 + item.hintWidth + 30)
        verify(m.width > 250)
        m.menuModel[0].show = false
        tryCompare(m, "width", 250)
        compare(m.height, 30 + 3 * 30 + 21)
    }

    function test_toggled_option_flips() {
        var m = createTemporaryObject(menuComponent, tc)
        var s = spy(m, "optionSelected")
        mouseClick(m.getListItem(1))
        mouseClick(m.getListItem(1))
        mouseClick(m.getListItem(0))
        compare(s.count, 3)
        compare(args(s, 0), [true, 1])
        compare(args(s, 1), [false, 1])
        compare(args(s, 2), [true, 0])
    }

    function test_disabled_option_ignores_the_mouse() {
        var m = createTemporaryObject(menuComponent, tc)
        var s = spy(m, "optionSelected")
        var entered = spy(m, "optionEntered")
        compare(m.getListItem(3).opacity, 0.3)
        mouseMove(m.getListItem(3), 50, 10)
        mouseClick(m.getListItem(3))
        compare(s.count, 0)
        compare(entered.count, 0)
    }

    function test_sub_menu_opens_and_closes_after_resting() {
        var m = createTemporaryObject(menuComponent, tc)
        var opened = spy(m, "openSubMenu")
        var closed = spy(m, "closeSubMenu")
        mouseMove(m.getListItem(4), 50, 10)
        opened.wait(2000)
        compare(args(opened, 0), [4])
        compare(closed.count, 0)
        mouseMove(m, m.width / 2, m.height + 40)
        closed.wait(2000)
        compare(args(closed, 0), [4])
        tryCompare(m, "containMouse", false)
    }

    function test_sub_menu_delay_default() {
        var m = createTemporaryObject(hiddenComponent, tc)
        compare(m.subMenuDelay, 500)
        compare(m.outOfBoundsDelay, 50)
        verify(Qt.colorEqual(m.color, "#f6f6f6"))
    }

    function test_product_menu_closes_with_its_focus() {
        var m = createTemporaryObject(productComponent, tc)
        verify(!m.visible)
        m.open()
        verify(m.visible)
        verify(m.activeFocus)
        tc.forceActiveFocus()
        verify(!m.visible)
    }
}
