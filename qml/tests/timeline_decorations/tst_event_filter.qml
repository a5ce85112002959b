import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"
import "qrc:/Kesl2/Playback/TimelinePanel/RightClickPanel"

// The timeline's event filter: the filter rules and the hover tip of an event type list, the two
// pages of the event list, the pop-up of the filter button and the right-click menu with its light
// list, driven with the pointer.
TestCase {
    id: tc
    name: "EventFilter"
    width: 1200
    height: 700
    visible: true
    when: windowShown

    readonly property int eq: ModelComparisonOperator.eq
    readonly property var general: ["motion", "cameraDIDO", "vca", "pir", "tampering", "pptz"]

    Component { id: listComponent; EventSelectionList {} }
    Component {
        id: controlComponent
        Item {
            anchors.fill: parent
            property alias control: control
            EventControl { id: control; x: 800; y: 600; width: 30; height: 30 }
        }
    }
    Component {
        id: panelComponent
        Rectangle { color: "#202020"; y: 400; width: 1200; height: 300 }
    }
    Component { id: menuComponent; RightClickPanel {} }
    Component { id: listModelComponent; ListModel {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() { framework.clearRecords() }
    function child(parentItem, name) {
        var c = findChild(parentItem, name)
        verify(c, name)
        return c
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    // A click as the pointer makes it: moved onto the item first, so that the window knows the
    // pointer is there and tells the item when it leaves.
    function click(item, x, y) {
        var px = x === undefined ? item.width / 2 : x, py = y === undefined ? item.height / 2 : y
        mouseMove(item, px, py)
        mouseClick(item, px, py)
    }
    function values(rules) {
        rules.forEach(function (r) {
            compare(r.RoleName, "eventTypeRole")
            compare(r.Rule, eq)
        })
        return rules.map(function (r) { return r.Value })
    }
    function errorLogged(part) {
        return framework.logs.some(function (l) { return String(l.text).indexOf(part) >= 0 })
    }

    // ---- the rules and the hover tip ----

    function test_filter_rules_data() {
        var t = EventType.type
        return [
            { tag: "general", list: ["none", "motion", "cameraDIDO"], values: ["None", t.motion, t.di, t.doo] },
            { tag: "every general kind", list: ["none"].concat(general),
              values: ["None", t.motion, t.di, t.doo, t.pir, t.tampering, t.pptz] },
            { tag: "analysis without vca", list: ["none", "lineDetection"], values: ["None"] },
            { tag: "analysis with vca", list: ["none", "vca", "lineDetection", "faceDetection"],
              values: ["None", t.lineDetection, t.faceDetection] },
            { tag: "nothing chosen", list: ["none"], values: ["None"] },
            { tag: "undefined", list: undefined, values: ["None"], logged: true },
            { tag: "a number", list: 7, values: ["None"], logged: true },
            { tag: "unknown names", list: ["none", "smoke", "fire"], values: ["None"], logged: true },
        ]
    }
    function test_filter_rules(data) {
        compare(values(EventUtil.getFilterRules(data.list)), data.values)
        compare(errorLogged("getFilterRules"), data.logged === true)
    }

    function test_hover_tip_model() {
        var model = createTemporaryObject(listModelComponent, tc)
        model.append({ nameRole: "old", colorRole: "#ffffff" })
        EventUtil.setEventModel(model, [1, 2, 11, 6, 99])
        var got = []
        for (var i = 0; i < model.count; ++i)
            got.push(model.get(i).nameRole + " " + model.get(i).colorRole)
        compare(got, ["Motion detection #d9000e", "Camera DI/DO #89c4f4", "VCA - Line crossing detection #8e44ad",
                      "PIR #f97d0e"])
        EventUtil.setEventModel(model, "motion")
        compare(model.count, 0, "a list that is not one clears the tip")
        EventUtil.setEventModel(null, [1]) // no model: nothing to fill, no failure
    }

    // ---- the pages ----

    function entry(list, name) { return child(list, "eventEntry_" + name) }
    function checkedKinds(list) {
        return general.filter(function (n) { return entry(list, n).checked })
    }

    function test_general_page_first_click_shows_that_kind_alone() {
        var list = createTemporaryObject(listComponent, tc)
        list.setup(["none"].concat(EventType.allEvent()))
        var all = child(list, "allEventsEntry")
        verify(all.checked)
        var clicks = spyOn(list, "clicked")
        click(entry(list, "pir"))
        compare(clicks.count, 1)
        compare(checkedKinds(list), ["pir"])
        verify(!all.checked)
        compare(list.getEventTypeList().slice(0, 2), ["none", "pir"])
        compare(child(list, "generalEventPage").getEventTypeList(), ["none", "pir"])
        // checking every other kind checks the all-events entry again
        general.forEach(function (n) { if (n !== "pir") click(entry(list, n)) })
        verify(all.checked)
        // the all-events entry clears everything, then checks everything
        click(all)
        compare(checkedKinds(list), [])
        verify(!all.checked)
        click(all)
        compare(checkedKinds(list), general)
    }

    function test_setup_checks_the_all_events_entry_data() {
        return [
            { tag: "six general names", list: ["motion", "cameraDIDO", "vca", "pir", "tampering", "pptz"], all: true },
            { tag: "five", list: ["motion", "cameraDIDO", "vca", "pir", "tampering"], all: false },
            { tag: "not a list", list: "motion", all: false },
        ]
    }
    function test_setup_checks_the_all_events_entry(data) {
        var list = createTemporaryObject(listComponent, tc)
        list.setup(data.list)
        compare(child(list, "allEventsEntry").checked, data.all)
    }

    function test_analysis_page() {
        var list = createTemporaryObject(listComponent, tc)
        list.setup(["none", "vca", "loitering"])
        var generalHeight = list.height
        click(child(list, "vcaNextButton"))
        verify(list.vcaPageShown)
        var vca = child(list, "vcaEventPage")
        tryCompare(vca, "visible", true)
        compare(list.height, vca.contentHeight + 2 * list.appearance.margin)
        verify(list.height !== generalHeight)
        compare(vca.getEventTypeList(), ["loitering"])
        click(child(list, "vcaEntry_lineDetection"))
        click(child(list, "vcaEntry_faceDetection"))
        click(child(list, "vcaEntry_loitering"))
        compare(vca.getEventTypeList(), ["lineDetection", "faceDetection"])
        compare(list.getEventTypeList(), ["none", "vca", "lineDetection", "faceDetection"])
        click(child(list, "vcaBackEntry"))
        verify(!list.vcaPageShown)
    }

    // ---- the pop-up of the filter button ----

    function test_popup_opens_above_its_button_and_closes_by_itself() {
        var holder = createTemporaryObject(controlComponent, tc)
        var control = holder.control
        control.autoCloseDelay = 300
        var changes = spyOn(control, "eventTypeListChanged")
        var button = child(control, "eventFilterButton")
        click(button)
        verify(control.opened)
        var popup = control.popup
        compare(popup.color, "#101010")
        // bottom-right corner at the button's top right
        var corner = control.mapToItem(popup.parent, control.width, 0)
        compare(popup.x + popup.width, corner.x)
        compare(popup.y + popup.height, corner.y)
        verify(popup.activeFocus)
        // a click in it: the new list stored and told
        click(entry(popup, "pir"))
        compare(changes.count, 1)
        compare(changes.signalArguments[0][0].slice(0, 2), ["none", "pir"])
        compare(control.getEventTypeList().slice(0, 2), ["none", "pir"])
        // the pointer on it keeps it open; leaving starts the wait again
        mouseMove(popup, 20, 20)
        wait(450)
        verify(control.opened, "open while the pointer is on it")
        mouseMove(tc, 10, 10)
        tryVerify(function () { return !control.opened }, 2000, "closed after the pointer left")
        verify(!button.checked)
        // losing the focus closes it too
        click(button)
        verify(control.opened)
        tc.forceActiveFocus()
        verify(!control.opened)
        verify(!button.checked)
    }

    // ---- the right-click menu ----

    function openMenu(at) {
        var panel = createTemporaryObject(panelComponent, tc)
        var menu = createTemporaryObject(menuComponent, tc)
        menu.setEventTypeList(["none", "motion", "pir"])
        menu.openOn(panel, at)
        verify(menu.opened)
        return { panel: panel, menu: menu }
    }
    function optionRow(menu, index) { return menu.optionMenu.getListItem(index) }

    function test_menu_customize_export_time_frame() {
        var m = openMenu(Qt.point(100, 100))
        var asked = spyOn(m.menu, "openExportDateTimeSetting")
        click(optionRow(m.menu, 0))
        compare(asked.count, 1)
        verify(!m.menu.opened)
    }

    function test_menu_keeps_inside_its_panel() {
        var m = openMenu(Qt.point(1190, 290))
        var options = m.menu.optionMenu
        compare(options.x, 1200 - options.width)
        compare(options.y, 300 - options.height)
    }

    function test_menu_event_list_beside_it_data() {
        return [
            { tag: "room on the right", at: Qt.point(100, 150), right: true },
            { tag: "no room on the right", at: Qt.point(1000, 150), right: false },
        ]
    }
    function test_menu_event_list_beside_it(data) {
        var m = openMenu(data.at)
        var options = m.menu.optionMenu
        compare(m.menu.eventList, null, "made when it first opens")
        mouseMove(optionRow(m.menu, 1), 20, 10)
        tryVerify(function () { return m.menu.eventList && m.menu.eventList.visible })
        var list = m.menu.eventList
        compare(list.color, "#f6f6f6")
        compare(list.x, data.right ? options.x + options.width : options.x - list.width)
        compare(list.y + list.height, options.y + options.height, "bottom-aligned with the menu")
        compare(list.getEventTypeList(), ["none", "motion", "pir"])
        // a click in the list says its new selection
        var changes = spyOn(m.menu, "eventTypeListChanged")
        mouseMove(list, 30, 30)
        click(child(list, "eventEntry_motion"))
        compare(changes.count, 1)
        compare(changes.signalArguments[0][0], ["none", "pir"])
        // back on the entry and off to the other entry: gone after the delay
        mouseMove(optionRow(m.menu, 1), 20, 10)
        mouseMove(optionRow(m.menu, 0), 20, 10)
        verify(list.visible, "not at once")
        tryCompare(list, "visible", false, 2000)
        verify(m.menu.opened, "the menu stays")
        // the next rest on the entry shows the same list again
        mouseMove(optionRow(m.menu, 1), 20, 10)
        tryCompare(list, "visible", true)
        compare(m.menu.eventList, list)
    }

    function test_menu_list_stays_while_the_pointer_is_on_it() {
        var m = openMenu(Qt.point(100, 150))
        mouseMove(optionRow(m.menu, 1), 20, 10)
        tryVerify(function () { return m.menu.eventList && m.menu.eventList.visible })
        var list = m.menu.eventList
        mouseMove(list, 40, list.height - 20)
        wait(m.menu.listCloseDelay + 200)
        verify(list.visible)
        // the menu hiding closes everything
        m.menu.optionMenu.close()
        verify(!list.visible)
        verify(!m.menu.opened)
    }
}
