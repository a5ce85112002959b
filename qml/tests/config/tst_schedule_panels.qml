import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Schedule"

// The schedule-template panels over the plug-in fake: when each offers its action, what it sends,
// how it reports every answer, and the frame's closing and busy mark.
TestCase {
    id: tc
    name: "SchedulePanels"
    width: 900
    height: 800
    visible: true
    when: windowShown

    property var fake: null

    Component { id: addComponent; AddSchedulePanel { requestTimeout: 300 } }
    Component { id: plainAddComponent; AddSchedulePanel {} }
    Component { id: editComponent; EditSchedulePanel { templateName: "Night"; requestTimeout: 300 } }
    Component { id: customizeComponent; CustomizeSchedulePanel { requestTimeout: 300 } }
    Component { id: spyComponent; SignalSpy {} }

    function init() { fake = benchControl.resetFake("ScheduleTemplatePlugin") }
    function cleanupTestCase() { benchControl.resetFake("ScheduleTemplatePlugin") }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function make(component, props) {
        var p = createTemporaryObject(component, tc, props || {})
        benchControl.waitForFrame(p)
        return p
    }
    function draw(p) {
        var s = p.scheduleContent.settingArea
        mousePress(s, 151, 173)
        mouseMove(s, 250, 200)
        mouseMove(s, 353, 246)
        mouseRelease(s, 353, 246)
        verify(p.scheduleContent.hasRegion)
    }
    function typeName(p, text) {
        var box = findChild(p, "scheduleTemplateName")
        box.text = text
    }
    function applyButton(p) { return findChild(p, "btnApplySchedule") }
    function warning(p) {
        var tip = findChild(p, "scheduleWarningTip")
        return tip.visible ? findChild(tip, "scheduleWarningText").text : ""
    }
    function confirm(p) { return findChild(p, "scheduleConfirmBox") }
    function content() {
        return JSON.stringify({ Rectangles: [{ Left: 1, Right: 4, Top: 8, Bottom: 12, RecordingMode: "Continuous",
                                               triggerEvents: {} }] })
    }

    function test_add_enabled_with_region_name_and_change() {
        var p = make(addComponent)
        compare(findChild(p, "schedulePanelTitle").text, "Add a schedule template")
        compare(applyButton(p).text, "Add")
        verify(!applyButton(p).enabled)
        typeName(p, "Night")
        verify(!applyButton(p).enabled)
        draw(p)
        verify(applyButton(p).enabled)
        typeName(p, "")
        verify(!applyButton(p).enabled)
        typeName(p, "x".repeat(300))
        compare(findChild(p, "scheduleTemplateName").text.length, 256)
    }

    function test_add_sends_and_closes_on_success() {
        var p = make(addComponent)
        var closed = spy(p, "closed"), cancelled = spy(p, "cancel")
        draw(p)
        typeName(p, "Customize")
        mouseClick(applyButton(p))
        compare(fake.recordedCalls().length, 0)
        typeName(p, "Night")
        mouseClick(applyButton(p))
        var calls = fake.callsOf("addScheduleTemplate")
        compare(calls.length, 1)
        compare(calls[0].args[0], "Night")
        compare(calls[0].args[1], p.scheduleContent.getAllScheduleInfo())
        compare(calls[0].args[2], "RecordingSchedule")
        verify(p.requestRunning)
        // not closed while the request runs
        mouseClick(findChild(p, "schedulePanelClose"))
        compare(closed.count, 0)
        fake.emitLater("addScheduleTemplateResponded", true, "Night", calls[0].args[1])
        tryVerify(function () { return findChild(p, "commandButtonsTick").visible }, 2000)
        closed.wait(3000)
        compare(cancelled.count, 0)
        compare(warning(p), "")
    }

    function test_add_failures_data() {
        return [
            { tag: "exists", answer: ["addScheduleTemplateAlreadyExist"], want: "A schedule template already exists" },
            { tag: "failed", answer: ["addScheduleTemplateResponded", false, "Night", ""], want: "Failed to add" },
            { tag: "refused", refuse: true, want: "Failed to add" }
        ]
    }
    function test_add_failures(data) {
        var p = make(addComponent)
        var closed = spy(p, "closed")
        draw(p)
        typeName(p, "Night")
        if (data.refuse)
            fake.returns = { addScheduleTemplate: false }
        mouseClick(applyButton(p))
        if (data.answer)
            fake.emitLater.apply(fake, data.answer)
        tryCompare(p, "requestRunning", false)
        compare(warning(p), data.want)
        compare(closed.count, 0)
        verify(applyButton(p).enabled)
    }

    function test_edit_apply_and_delete() {
        var p = make(editComponent)
        p.scheduleContent.setAllScheduleInfo(content())
        compare(findChild(p, "schedulePanelTitle").text, "Edit schedule template")
        compare(findChild(p, "scheduleTemplateName").text, "Night")
        verify(!applyButton(p).enabled)
        typeName(p, "Late")
        verify(applyButton(p).enabled)
        mouseClick(applyButton(p))
        var calls = fake.callsOf("updScheduleTemplate")
        compare(calls.length, 1)
        compare(calls[0].args, ["Night", "Late", p.scheduleContent.getAllScheduleInfo(), "RecordingSchedule"])
        fake.emitLater("updScheduleTemplateResponded", false, "Night", "Late", "")
        tryCompare(p, "requestRunning", false)
        compare(warning(p), "Failed to apply")

        mouseClick(findChild(p, "btnDeleteSchedule"))
        verify(confirm(p).visible)
        compare(findChild(p, "scheduleConfirmText").text, "Delete this template?")
        compare(findChild(p, "btnScheduleConfirmAction").text, "Delete")
        compare(fake.callsOf("delScheduleTemplate").length, 0)
        mouseClick(findChild(p, "btnScheduleConfirmAction"))
        verify(!confirm(p).visible)
        compare(fake.callsOf("delScheduleTemplate")[0].args, ["Night", "RecordingSchedule"])
        fake.emitLater("delScheduleTemplateResponded", false, "Night")
        tryCompare(p, "requestRunning", false)
        compare(warning(p), "Failed to delete")

        // the question's cancel sends nothing
        mouseClick(findChild(p, "btnDeleteSchedule"))
        mouseClick(findChild(p, "btnScheduleConfirmCancel"))
        compare(fake.callsOf("delScheduleTemplate").length, 1)
    }

    function test_edit_template_in_use_data() {
        return [
            { tag: "recording", type: "RecordingSchedule", who: "camera" },
            { tag: "alarm", type: "AlarmSchedule", who: "alarms" }
        ]
    }
    function test_edit_template_in_use(data) {
        var p = make(editComponent, { scheduleType: data.type, state: "TemplateBeUsed" })
        p.scheduleContent.setAllScheduleInfo(content())
        var updated = spy(p, "updateTemplate"), deleted = spy(p, "deleteTemplate"), closed = spy(p, "closed")
        typeName(p, "Late")
        mouseClick(applyButton(p))
        compare(findChild(p, "scheduleConfirmText").text,
                "This template is also used by other " + data.who + ".\nDo you want to apply changes to all related "
                + data.who + "?")
        compare(findChild(p, "btnScheduleConfirmAction").text, "Apply all")
        compare(fake.callsOf("updScheduleTemplate").length, 0)
        mouseClick(findChild(p, "btnScheduleConfirmAction"))
        compare(fake.callsOf("updScheduleTemplate")[0].args[3], data.type)
        fake.emitLater("updScheduleTemplateResponded", true, "Night", "Late", "")
        updated.wait(2000)
        compare(updated.signalArguments[0][0], "Night")
        compare(updated.signalArguments[0][1], "Late")
        compare(updated.signalArguments[0][2], fake.callsOf("updScheduleTemplate")[0].args[2])
        // the owner ends it once the schedules have the change
        verify(p.requestRunning)
        p.updateFinish()
        closed.wait(3000)

        mouseClick(findChild(p, "btnDeleteSchedule"))
        compare(findChild(p, "scheduleConfirmText").text,
                "This template is also used by other " + data.who + ".\nDeleting this template will reset schedules"
                + " of all related " + data.who + ".\nDo you want to delete this template?")
        mouseClick(findChild(p, "btnScheduleConfirmAction"))
        compare(fake.callsOf("delScheduleTemplate")[0].args, ["Night", data.type])
        fake.emitLater("delScheduleTemplateResponded", true, "Night")
        deleted.wait(2000)
        compare(deleted.signalArguments[0][0], "Night")
    }

    function test_customize_named_and_customize() {
        var named = make(customizeComponent, { templateName: "Night" })
        named.scheduleContent.setAllScheduleInfo(content())
        compare(findChild(named, "schedulePanelTitle").text, "Night")
        verify(!findChild(named, "btnSaveScheduleAsTemplate").visible)
        verify(!applyButton(named).enabled)
        draw(named)
        mouseClick(applyButton(named))
        var text = named.scheduleContent.getAllScheduleInfo()
        compare(fake.callsOf("updScheduleTemplate")[0].args, ["Night", "Night", text, "RecordingSchedule"])
        fake.emitLater("updScheduleTemplateResponded", false, "Night", "Night", text)
        tryCompare(named, "requestRunning", false)
        compare(warning(named), "Failed to apply")

        var p = make(customizeComponent, { scheduleType: "AlarmSchedule" })
        compare(findChild(p, "schedulePanelTitle").text, "Customize schedule")
        var save = findChild(p, "btnSaveScheduleAsTemplate")
        verify(save.visible && !save.enabled)
        draw(p)
        verify(save.enabled)
        mouseClick(applyButton(p))
        compare(fake.callsOf("updateCustomizeTemplateContent")[0].args,
                ["Customize", p.scheduleContent.getAllScheduleInfo()])
        fake.emitLater("updScheduleTemplateResponded", true, "Customize", "Customize", "")
        tryCompare(p, "requestRunning", false)

        mouseClick(save)
        compare(findChild(p, "scheduleConfirmText").text, "Save current schedule as a template?")
        var action = findChild(p, "btnScheduleConfirmAction")
        compare(action.text, "Save")
        verify(!action.enabled)
        var nameBox = findChild(confirm(p), "scheduleTemplateName")
        nameBox.text = "Weekend"
        verify(action.enabled)
        mouseClick(action)
        compare(fake.callsOf("addScheduleTemplate")[0].args,
                ["Weekend", p.scheduleContent.getAllScheduleInfo(), "AlarmSchedule"])
    }

    function test_frame_close_and_busy_timeout() {
        var p = make(addComponent)
        var order = []
        p.cancel.connect(function () { order.push("cancel") })
        p.closed.connect(function () { order.push("closed") })
        mouseClick(findChild(p, "schedulePanelClose"))
        compare(order, ["cancel", "closed"])
        p.startRequest()
        verify(findChild(p, "commandButtonsBusy").visible)
        mouseClick(findChild(p, "btnCancelSchedule"))
        keyClick(Qt.Key_Escape)
        compare(order.length, 2)
        // no answer: the mark stops after the timeout, and closing works again
        tryCompare(p, "requestRunning", false, 2000)
        verify(!findChild(p, "commandButtonsBusy").visible)
        mouseClick(findChild(p, "btnCancelSchedule"))
        compare(order, ["cancel", "closed", "cancel", "closed"])
        // the mark's own wait, which the other cases lower
        compare(make(plainAddComponent).requestTimeout, 10000)
    }

    function test_panels_open_the_trigger_chooser() {
        var p = make(addComponent)
        p.scheduleContent.setAllScheduleInfo(JSON.stringify({ Rectangles: [
            { Left: 1, Right: 4, Top: 8, Bottom: 12, RecordingMode: "Event", triggerEvents: {} }] }))
        var region = p.scheduleContent.settingArea.regions[0]
        mouseClick(region, 200, 60)
        mouseClick(findChild(region, "scheduleTriggerEventsButton"))
        var chooser = findChild(p, "selectTriggerEventPanel")
        verify(chooser.visible)
        verify(findChild(p, "scheduleMouseMask").visible)
        benchControl.waitForFrame(chooser)
        mouseClick(findChild(chooser, "triggerEvent_pir"))
        mouseClick(findChild(chooser, "btnApplyTriggerEvents"))
        verify(!chooser.visible)
        compare(region.triggerEvents.pir, false)
        verify(p.hasDirty)
    }
}
