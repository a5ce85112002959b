import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Schedule"

// The schedule chooser: the edit button for editable rows, the list opening up near the boundary,
// and the signals of each pick.
TestCase {
    id: tc
    name: "ScheduleCombo"
    width: 600
    height: 500
    visible: true
    when: windowShown

    readonly property var rows: [
        { idRole: "add", typeRole: ScheduleCategory.add, name: "Add a schedule" },
        { idRole: "always", typeRole: ScheduleCategory.nonEditable, name: "Always" },
        { idRole: "night", typeRole: ScheduleCategory.editable, name: "Night" },
        { idRole: "weekend", typeRole: ScheduleCategory.editable, name: "Weekend" }
    ]

    Component { id: comboComponent; ScheduleSelectionComboBox { x: 40 } }
    Component { id: listModelComponent; ListModel {} }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function combo(props) {
        var c = createTemporaryObject(comboComponent, tc, Object.assign({ host: tc, scheduleModel: rows }, props))
        benchControl.waitForFrame(c)
        return c
    }
    function open(c) {
        mouseClick(findChild(c, "scheduleComboBox"))
        var list = findChild(tc, "scheduleComboList")
        verify(list && list.visible)
        benchControl.waitForFrame(list)
        return list
    }

    function test_edit_button_for_editable_rows_data() {
        return [
            { tag: "editable", id: "night", shown: true, name: "Night" },
            { tag: "fixed", id: "always", shown: false, name: "Always" },
            { tag: "unknown", id: "gone", shown: false, name: "" }
        ]
    }
    function test_edit_button_for_editable_rows(data) {
        var c = combo({ y: 40 })
        c.setCurrentSchedule(data.id)
        compare(findChild(c, "scheduleEditButton").visible, data.shown)
        compare(c.getSelectedScheduleName(), data.name)
        compare(findChild(c, "scheduleComboText").text, data.name)
    }

    function test_picks() {
        var c = combo({ y: 40 })
        var added = spy(c, "addSchedule"), changed = spy(c, "changeSchedule"), edited = spy(c, "editSchedule")
        c.setCurrentSchedule("always")
        var list = open(c)
        verify(!c.opensUpwards)
        verify(list.y >= c.y + c.height)
        mouseClick(findChild(list, "scheduleComboRow2"))
        verify(!list.visible)
        compare(changed.count, 1)
        compare(changed.signalArguments[0][0], "night")
        compare(c.selectedScheduleId, "night")
        mouseClick(findChild(c, "scheduleEditButton"))
        compare(edited.count, 1)
        compare(edited.signalArguments[0][0], "night")
        // the add row asks for a new schedule and keeps the choice
        list = open(c)
        mouseClick(findChild(list, "scheduleComboRow0"))
        compare(added.count, 1)
        compare(c.selectedScheduleId, "night")
        // the chosen row again: nothing
        list = open(c)
        mouseClick(findChild(list, "scheduleComboRow2"))
        compare(changed.count, 1)
        c.restoreToCurrentSchedule()
        compare(c.selectedScheduleId, "always")
        c.selectSchedule("weekend")
        compare(c.getSelectedScheduleName(), "Weekend")
        open(c)
        c.closeDropDownList()
        verify(!c.opened)
    }

    function test_opens_upwards_near_the_boundary_data() {
        return [
            { tag: "room below", y: 40, boundary: 0, up: false },
            { tag: "at the bottom", y: 420, boundary: 0, up: true },
            { tag: "boundary reached", y: 250, boundary: 200, up: true },
            { tag: "boundary not reached", y: 100, boundary: 200, up: false }
        ]
    }
    function test_opens_upwards_near_the_boundary(data) {
        var c = combo({ y: data.y, bottomHeightOfBoundary: data.boundary })
        var list = open(c)
        compare(c.opensUpwards, data.up)
        if (data.up)
            compare(list.y + list.height, c.y)
        else
            compare(list.y, c.y + c.height)
        c.closeDropDownList()
    }

    function test_list_model_rows() {
        var m = createTemporaryObject(listModelComponent, tc)
        rows.forEach(function (r) { m.append(r) })
        var c = combo({ y: 40, scheduleModel: m })
        c.setCurrentSchedule("weekend")
        verify(findChild(c, "scheduleEditButton").visible)
        var changed = spy(c, "changeSchedule")
        var list = open(c)
        mouseClick(findChild(list, "scheduleComboRow1"))
        compare(changed.signalArguments[0][0], "always")
        verify(!findChild(c, "scheduleEditButton").visible)
    }
}
