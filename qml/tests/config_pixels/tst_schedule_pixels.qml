import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Schedule"
import "qrc:/Kesl2/Common/Schedule/ScheduleContent"
import "qrc:/Kesl2/Common/Schedule/SelectTriggerEvent"
import "../common/Pixels.js" as Px

// Screenshots of the weekly schedule: the week grid with continuous and event regions, one focused
// with its label and controls, and the context menu over it; the trigger chooser with the digital
// input's options. Region colours and the 1-pixel lines between cells are checked on the picture.
TestCase {
    id: tc
    name: "SchedulePixels"
    width: 1400
    height: 900
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#2e3236" }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function check(img, item, x, y, colour, what, tolerance) {
        var m = Px.mismatch(img, tc, item, x, y, colour, tolerance)
        verify(m === "", what + " " + m)
    }
    function rec(l, r, t, b, mode) { return { Left: l, Right: r, Top: t, Bottom: b, RecordingMode: mode } }

    ScheduleContent {
        id: content
        x: 20
        y: 20
        // cells of 100 x 20 pixels
        timeTextWidth: 44
        weekNamesHeight: 24
        width: 44 + 706
        height: 24 + 504 + 8
    }
    SelectTriggerEventPanel { id: chooser; x: 800; y: 20 }

    function test_1_week_grid_regions_and_menu() {
        mouseMove(tc, tc.width - 2, tc.height - 2)
        content.setAllScheduleInfo(JSON.stringify({ Rectangles: [
            rec(1, 4, 8, 12, "Continuous"), rec(5, 6, 0, 3, "Event"), rec(0, 2, 14, 18, "Continuous"),
            rec(3, 5, 18, 22, "Event")] }))
        var surface = content.settingArea
        compare(surface.cellWidth, 100)
        compare(surface.cellHeight, 20)
        var regions = surface.regions.slice()
        var focused = regions[3]
        mouseClick(focused, 20, 60)
        compare(surface.focusedRegion, focused)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "schedule_grid")
        // region bodies away from their labels
        check(img, regions[0], 150, 70, "#2f87c2", "continuous region", 6)
        check(img, regions[1], 50, 50, "#04bf6b", "event region", 6)
        check(img, regions[2], 180, 70, "#2f87c2", "second continuous region", 6)
        check(img, focused, focused.width - 10, focused.height - 10, "#1eda85", "focused event region", 6)
        // its label and controls
        var span = findChild(focused, "scheduleRegionSpan")
        compare(span.text, "18:00~22:00")
        verify(Px.anyNear(img, tc, span, 0, 0, span.width, span.height, "#ffffff", 40), "the label's text")
        verify(findChild(focused, "scheduleTriggerEventsButton").visible)
        var grid = findChild(content, "scheduleGrid")
        // Saturday 05:00-06:00 is an empty cell: its inside, the line between it and Friday, the line over it
        check(img, grid, 6 * 101 + 50, 5 * 21 + 10, grid.cellColor, "empty cell", 4)
        check(img, grid, 6 * 101 - 1, 5 * 21 + 10, grid.lineColor, "day line", 4)
        check(img, grid, 6 * 101 - 2, 5 * 21 + 10, grid.cellColor, "left of the day line", 4)
        check(img, grid, 6 * 101 + 50, 5 * 21 - 1, grid.lineColor, "hour line", 4)
        check(img, grid, 6 * 101 + 50, 5 * 21, grid.cellColor, "under the hour line", 4)
        check(img, grid, 6 * 101 + 50, 5 * 21 - 2, grid.cellColor, "over the hour line", 4)
        verify(!Qt.colorEqual(grid.cellColor, grid.lineColor))

        // the context menu in the focused region
        mouseClick(surface, focused.x + 40, focused.y + 60, Qt.RightButton)
        var menu = findChild(surface, "scheduleRightClickMenu")
        verify(menu.visible)
        benchControl.waitForFrame(tc)
        img = grabImage(tc)
        save(img, "schedule_grid_menu")
        check(img, menu, menu.width - 4, 4, "#f6f6f6", "menu panel", 6)
        verify(Px.anyNear(img, tc, menu.getListItem(0), 0, 0, menu.width, 30, "#616161", 60), "Clear")
        verify(Px.anyNear(img, tc, menu.getListItem(1), 0, 0, menu.width, 30, "#616161", 60), "Clear all")
        mouseClick(menu.getListItemByName("Clear"))
        tryCompare(surface, "regionCount", 3)
    }

    Component { id: addComponent; AddSchedulePanel { x: 20; y: 20 } }
    Component { id: editComponent; EditSchedulePanel { x: 20; y: 20; templateName: "Night" } }

    // The add panel refused by the plug-in: its warning beside the buttons; the edit panel of a
    // template in use asking before a change.
    function test_3_panels() {
        benchControl.resetFake("ScheduleTemplatePlugin").returns = { addScheduleTemplate: false }
        var add = createTemporaryObject(addComponent, tc)
        add.scheduleContent.setAllScheduleInfo(JSON.stringify({ Rectangles: [rec(1, 4, 8, 12, "Continuous")] }))
        findChild(add, "scheduleTemplateName").text = "Night"
        var s = add.scheduleContent.settingArea
        mousePress(s, 451, 300)
        mouseMove(s, 500, 330)
        mouseMove(s, 560, 380)
        mouseRelease(s, 560, 380)
        verify(findChild(add, "btnApplySchedule").enabled)
        benchControl.waitForFrame(add)
        mouseClick(findChild(add, "btnApplySchedule"))
        var tip = findChild(add, "scheduleWarningTip")
        verify(tip.visible)
        mouseMove(tc, tc.width - 2, tc.height - 2)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "schedule_add_panel")
        var text = findChild(tip, "scheduleWarningText")
        compare(text.text, "Failed to add")
        verify(Px.anyNear(img, tc, text, 0, 0, text.width, text.height, "#f5b800", 60), "warning text")
        check(img, add, 4, add.height - 4, "#2b2f33", "panel", 4)
        add.destroy()

        var edit = createTemporaryObject(editComponent, tc, { state: "TemplateBeUsed" })
        edit.scheduleContent.setAllScheduleInfo(JSON.stringify({ Rectangles: [rec(0, 7, 0, 6, "Event")] }))
        findChild(edit, "scheduleTemplateName").text = "Late"
        benchControl.waitForFrame(edit)
        mouseClick(findChild(edit, "btnApplySchedule"))
        var box = findChild(edit, "scheduleConfirmBox")
        verify(box.visible)
        mouseMove(tc, tc.width - 2, tc.height - 2)
        benchControl.waitForFrame(tc)
        img = grabImage(tc)
        save(img, "schedule_edit_in_use")
        check(img, box, box.width - 6, 6, "#34393d", "question box", 4)
        var q = findChild(box, "scheduleConfirmText")
        verify(Px.anyNear(img, tc, q, 0, 0, q.width, q.height, "#ffffff", 60), "question text")
        // the grid under the mask is darkened
        var grid = findChild(edit, "scheduleGrid")
        check(img, grid, 6 * 101 + 50, 20 * 21 + 10, "#7b7b7b", "masked cell", 12)
        benchControl.resetFake("ScheduleTemplatePlugin")
    }

    function test_2_trigger_chooser() {
        chooser.open({ di: true, traditional: true, activatedToNormal: false, normalToActivated: false,
                       recordingStateTrigger: true, recordingStateNormal: true }, function () {})
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "schedule_trigger_chooser")
        check(img, chooser, chooser.width - 6, 6, "#33393d", "chooser panel", 4)
        var options = findChild(chooser, "triggerDigitalInputOptions")
        verify(options.visible)
        // the chosen option's dot
        var traditional = findChild(chooser, "triggerOption_traditional")
        verify(Px.anyNear(img, tc, traditional, 0, 0, 20, traditional.height, "#3498db", 30), "traditional option")
        var other = findChild(chooser, "triggerOption_activatedToNormal")
        verify(!Px.anyNear(img, tc, other, 0, 0, 20, other.height, "#3498db", 30), "option not chosen")
        chooser.close()
    }
}
