import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup/RecordingOptions"
import "qrc:/Kesl2/AutoSetup/RecordingOptions/Schedule"
import "RecordingOptionsBench.js" as R

// The recording-options page's schedule choices: the built-ins, the saved templates as the plug-in
// lists, adds, renames and deletes them, the clicks, and the server's current schedule.
TestCase {
    id: tc
    name: "ScheduleTemplates"
    width: 900
    height: 400
    visible: true
    when: windowShown

    Component { id: viewComponent; ScheduleTemplateView { width: 900 } }
    Component { id: spyComponent; SignalSpy { } }

    readonly property int continuous: RecordingScheduleType.continuous
    readonly property int event: RecordingScheduleType.event
    readonly property int customize: RecordingScheduleType.customize
    readonly property int notRecording: RecordingScheduleType.notRecording
    readonly property var builtIns: ["Continuous recordings", "Events only", "None", "Customize"]
    readonly property string cb: R.content(0, 1)
    readonly property string cd: R.content(2, 3)

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    // The view, answered with the saved templates `list` unless it is undefined.
    function make(list) {
        var v = createTemporaryObject(viewComponent, tc)
        if (list !== undefined)
            R.answerList(ScheduleTemplatePlugin, modelFixture, list)
        return v
    }
    function saved() { return [["b", cb], ["d", cd]] }
    function button(v, i) { return R.button(tc, v, i) }

    function init() {
        benchControl.resetFake("ScheduleTemplatePlugin")
        benchControl.resetFake("RecordingScheduleSettingPlugin")
    }

    function test_built_ins() {
        var v = make()
        compare(R.names(v), builtIns)
        compare(R.column(v, "scheduleTemplateType"), [continuous, event, notRecording, customize])
        compare(R.column(v, "isEditable"), [false, false, false, false])
        compare(R.column(v, "content"), ["", "", "", ""])
        compare(R.checkedRows(v), [0])
        compare(R.choice(v), [continuous, "Continuous recordings", ""])
        compare(DefaultScheduleTemplateModel.defaultScheduleName(event), "Events only")
        compare(DefaultScheduleTemplateModel.defaultScheduleName(RecordingScheduleType.userDefined), "")
        compare(DefaultScheduleTemplateModel.model.length, 4)
        verify(button(v, 0).checked && !button(v, 1).checked)
    }

    function test_template_list_data() {
        return [
            { tag: "listed", list: [["b", "cb"], ["Continuous recordings", "cc"], ["d", "cd"]],
              names: builtIns.concat(["b", "d"]), contents: ["cc", "", "", "", "cb", "cd"], obtained: 1 },
            { tag: "a saved Events only fills its row", list: [["Events only", "ce"]],
              names: builtIns, contents: ["", "ce", "", ""], obtained: 1 },
            { tag: "unsorted answer", list: [["Nights", "n"], ["Lunch", "l"], ["office", "o"]],
              names: builtIns.concat(["Lunch", "Nights", "office"]), contents: ["", "", "", "", "l", "n", "o"], obtained: 1 },
            { tag: "failed", list: null, names: builtIns, contents: ["", "", "", ""], obtained: 0 },
            { tag: "refused", refuse: true, names: builtIns, contents: ["", "", "", ""], obtained: 0 }
        ]
    }
    function test_template_list(row) {
        if (row.refuse)
            ScheduleTemplatePlugin.returns = { getAllScheduleTemplate: false }
        var v = createTemporaryObject(viewComponent, tc)
        var obtained = spy(v, "allScheduleObtained")
        compare(ScheduleTemplatePlugin.callsOf("getAllScheduleTemplate").map(function (c) { return c.args }),
                [["RecordingSchedule"]])
        if (!row.refuse)
            R.answerList(ScheduleTemplatePlugin, modelFixture, row.list)
        compare(R.names(v), row.names)
        compare(R.column(v, "content"), row.contents)
        compare(R.checkedRows(v), [0])
        compare(R.choice(v), [continuous, "Continuous recordings", ""])
        compare(obtained.count, row.obtained)
        compare(ScheduleTemplatePlugin.callsOf("getAllScheduleTemplate").length, 1)
        // saved templates are editable customized schedules
        for (var i = 4; i < row.names.length; ++i) {
            compare(v.scheduleTemplateModel.get(i).isEditable, true)
            compare(v.scheduleTemplateModel.get(i).scheduleTemplateType, customize)
        }
    }

    function test_sorted_insertion() {
        var v = make(saved())
        var changed = spy(v, "scheduleChanged")
        ScheduleTemplatePlugin.emitNow("addScheduleTemplateResponded", true, "c", "cc")
        compare(R.names(v), builtIns.concat(["b", "c", "d"]))
        compare(R.checkedRows(v), [5])
        compare(R.choice(v), [customize, "c", "cc"])
        ScheduleTemplatePlugin.emitNow("addScheduleTemplateResponded", true, "a", "ca")
        compare(R.names(v), builtIns.concat(["a", "b", "c", "d"]))
        compare(R.checkedRows(v), [4])
        compare(R.choice(v), [customize, "a", "ca"])
        // failures and refusals add nothing
        ScheduleTemplatePlugin.emitNow("addScheduleTemplateResponded", false, "e", "ce")
        ScheduleTemplatePlugin.emitNow("addScheduleTemplateAlreadyExist")
        compare(R.names(v).length, 8)
        compare(R.choice(v), [customize, "a", "ca"])
        compare(changed.count, 0)
    }

    function test_update_data() {
        return [
            { tag: "the customized schedule", answer: [true, "Customize", "Customize", "cx"],
              names: builtIns.concat(["b", "d"]), checked: [3], choice: [customize, "Customize", "cx"], customized: true },
            { tag: "renamed", answer: [true, "b", "z", "cz"],
              names: builtIns.concat(["d", "z"]), checked: [5], choice: [customize, "z", "cz"] },
            { tag: "content changed", answer: [true, "d", "d", "cd2"],
              names: builtIns.concat(["b", "d"]), checked: [5], choice: [customize, "d", "cd2"] },
            { tag: "failed", answer: [false, "b", "z", "cz"],
              names: builtIns.concat(["b", "d"]), checked: [1], choice: [event, "Events only", ""] }
        ]
    }
    function test_update(row) {
        var v = make(saved())
        mouseClick(button(v, 1))
        ScheduleTemplatePlugin.emitNow.apply(ScheduleTemplatePlugin, ["updScheduleTemplateResponded"].concat(row.answer))
        compare(R.names(v), row.names)
        compare(R.checkedRows(v), row.checked)
        compare(R.choice(v), row.choice)
        var custom = v.scheduleTemplateModel.get(3)
        compare(custom.isEditable, !!row.customized)
        compare(custom.content, row.customized ? "cx" : "")
        compare(String(custom.iconImgSource).indexOf(row.customized ? "icon_schedule_customized" : "icon_schedule_customize_new") >= 0, true)
        if (row.tag === "content changed")
            compare(v.scheduleTemplateModel.get(5).content, "cd2")
    }

    function test_delete_data() {
        return [
            { tag: "listed", list: saved(), name: "b", names: builtIns.concat(["d"]) },
            { tag: "not listed, no saved templates", list: [], name: "zzz", names: builtIns },
            { tag: "not listed, two saved", list: saved(), name: "zzz", names: builtIns.concat(["b", "d"]) },
            { tag: "a built-in's name", list: saved(), name: "Customize", names: builtIns.concat(["b", "d"]) },
            { tag: "failed", list: saved(), name: "b", ok: false, names: builtIns.concat(["b", "d"]) }
        ]
    }
    function test_delete(row) {
        var v = make(row.list)
        mouseClick(button(v, 2))
        compare(R.checkedRows(v), [2])
        ScheduleTemplatePlugin.emitNow("delScheduleTemplateResponded", row.ok !== false, row.name)
        compare(R.names(v), row.names)
        if (row.ok === false) {
            compare(R.checkedRows(v), [2])
            compare(R.choice(v), [notRecording, "None", ""])
            return
        }
        compare(R.checkedRows(v), [0])
        compare(R.choice(v), [continuous, "Continuous recordings", ""])
    }

    function test_choosing() {
        var v = make(saved())
        var changed = spy(v, "scheduleChanged")
        var opened = spy(v, "customizePanelOpened")
        // the checked button stays checked
        mouseClick(button(v, 0))
        compare(R.checkedRows(v), [0])
        compare(changed.count, 0)
        // the built-in Customize has nothing to choose yet: it opens the editor instead
        mouseClick(button(v, 3))
        compare(R.checkedRows(v), [0])
        compare(opened.count, 1)
        compare(opened.signalArguments[0][0], "Customize")
        compare(opened.signalArguments[0][1], "")
        compare(changed.count, 0)
        // any other button is chosen alone
        mouseClick(button(v, 1))
        compare(R.checkedRows(v), [1])
        compare(R.choice(v), [event, "Events only", ""])
        mouseClick(button(v, 5))
        compare(R.checkedRows(v), [5])
        compare(R.choice(v), [customize, "d", cd])
        compare(changed.count, 2)
        verify(button(v, 5).checked && !button(v, 1).checked)
        // the pencil shows on an editable button under the pointer and opens its template
        var pencil = findChild(button(v, 4), "scheduleTemplateEditButton")
        verify(!pencil.visible)
        mouseMove(button(v, 4), 50, 50)
        tryVerify(function () { return pencil.visible })
        mouseMove(pencil, 10, 10)
        verify(pencil.visible)
        mouseClick(pencil)
        compare(opened.count, 2)
        compare(opened.signalArguments[1][0], "b")
        compare(opened.signalArguments[1][1], cb)
        compare(R.checkedRows(v), [5])
        // built-ins have none
        mouseMove(button(v, 1), 50, 50)
        verify(!findChild(button(v, 1), "scheduleTemplateEditButton").visible)
        // once customized, the built-in Customize is chosen like the others
        ScheduleTemplatePlugin.emitNow("updScheduleTemplateResponded", true, "Customize", "Customize", "cx")
        mouseClick(button(v, 1))
        mouseClick(button(v, 3))
        compare(R.checkedRows(v), [3])
        compare(R.choice(v), [customize, "Customize", "cx"])
    }

    function test_current_schedule_data() {
        return [
            { tag: "continuous", type: RecordingScheduleType.continuous, checked: 0 },
            { tag: "event", type: RecordingScheduleType.event, checked: 1 },
            { tag: "not recording", type: RecordingScheduleType.notRecording, checked: 2 },
            { tag: "a saved template's content", type: RecordingScheduleType.customize, content: R.content(2, 3), checked: 5 },
            { tag: "other content", type: RecordingScheduleType.customize, content: "{\"Rectangles\":[]}", checked: 3,
              written: true },
            { tag: "the type as text", type: "1", checked: 1 },
            { tag: "another type", type: RecordingScheduleType.userDefined, checked: 0 },
            { tag: "failed", type: RecordingScheduleType.event, failed: true, checked: 2 }
        ]
    }
    function test_current_schedule(row) {
        var v = make(saved())
        var obtained = spy(v, "currentScheduleObtained")
        var changed = spy(v, "scheduleChanged")
        mouseClick(button(v, 2))
        v.getCurrentSchedule()
        compare(RecordingScheduleSettingPlugin.callsOf("getCurrentSchedule").length, 1)
        RecordingScheduleSettingPlugin.emitNow("getCurrentScheduleResp", !row.failed, row.type, row.content || "")
        compare(R.checkedRows(v), [row.checked])
        compare(obtained.count, row.failed ? 0 : 1)
        compare(changed.count, 1)
        var r = v.scheduleTemplateModel.get(row.checked)
        compare(R.choice(v), [r.scheduleTemplateType, row.checked === 3 ? "Customize" : r.name, r.content])
        compare(v.scheduleTemplateModel.get(3).content, row.written ? row.content : "")
        compare(v.scheduleTemplateModel.get(3).isEditable, !!row.written)
        compare(v.scheduleTemplateModel.count, 6)
    }
}
