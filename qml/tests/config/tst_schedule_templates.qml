import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Schedule"

// The schedule-template plug-in wrapper: what each request sends, a refused request answered at
// once with `unknown`, and every plug-in answer turned into its result code.
TestCase {
    id: tc
    name: "ScheduleTemplates"

    property var fake: null

    Component { id: wrapperComponent; ScheduleTemplatePluginWrapper {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() { fake = benchControl.resetFake("ScheduleTemplatePlugin") }
    function cleanupTestCase() { benchControl.resetFake("ScheduleTemplatePlugin") }

    function wrapper() { return createTemporaryObject(wrapperComponent, tc) }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    // request -> the plug-in call it makes and the result a refusal gives
    function test_requests_data() {
        return [
            { tag: "add", call: ["addScheduleTemplate", "Night", "{}", "RecordingSchedule"],
              sent: ["addScheduleTemplate", "Night", "{}", "RecordingSchedule"],
              result: "addScheduleTemplateResult", refused: [-1, "Night", "{}"] },
            { tag: "update", call: ["updateScheduleTemplate", "Night", "Late", "{}", "AlarmSchedule"],
              sent: ["updScheduleTemplate", "Night", "Late", "{}", "AlarmSchedule"],
              result: "updateScheduleTemplateResult", refused: [-1, "Night", "Late", "{}"] },
            { tag: "delete", call: ["delScheduleTemplate", "Night", "BackupSchedule"],
              sent: ["delScheduleTemplate", "Night", "BackupSchedule"],
              result: "delScheduleTemplateResult", refused: [-1, "Night"] },
            { tag: "rollback", call: ["rollbackScheduleTemplate", "Late", "Night", "{}", "RecordingSchedule"],
              sent: ["rollbackScheduleTemplate", "Late", "Night", "{}", "RecordingSchedule"],
              result: "rollbackScheduleTemplateResult", refused: [-1] },
            { tag: "list", call: ["getAllScheduleTemplate", "RecordingSchedule"],
              sent: ["getAllScheduleTemplate", "RecordingSchedule"],
              result: "getAllScheduleTemplateResult", refused: [-1, null] },
            { tag: "customize", call: ["customizeContentUpdate", "{\"Rectangles\":[]}"],
              sent: ["updateCustomizeTemplateContent", "Customize", "{\"Rectangles\":[]}"],
              result: "updateScheduleTemplateResult", refused: [-1, "Customize", "Customize", "{\"Rectangles\":[]}"] }
        ]
    }
    function test_requests(data) {
        var w = wrapper()
        var results = spy(w, data.result)
        w[data.call[0]].apply(w, data.call.slice(1))
        var calls = fake.callsOf(data.sent[0])
        compare(calls.length, 1)
        compare(calls[0].args, data.sent.slice(1))
        compare(results.count, 0)

        // refused by the plug-in: answered at once
        var r = {}
        r[data.sent[0]] = false
        fake.returns = r
        w[data.call[0]].apply(w, data.call.slice(1))
        compare(results.count, 1)
        compare(results.signalArguments[0].length, data.refused.length)
        for (var i = 0; i < data.refused.length; ++i)
            compare(results.signalArguments[0][i], data.refused[i], "argument " + i)
    }

    function test_without_plugin() {
        benchControl.removeContextProperty("ScheduleTemplatePlugin")
        var w = wrapper()
        var results = spy(w, "addScheduleTemplateResult")
        w.addScheduleTemplate("Night", "{}", "RecordingSchedule")
        compare(results.count, 1)
        compare(results.signalArguments[0][0], ScheduleTemplateResultCode.unknown)
    }

    // plug-in answer -> result signal and its arguments
    function test_answers_data() {
        var c = ScheduleTemplateResultCode
        return [
            { tag: "added", answer: ["addScheduleTemplateResponded", true, "Night", "{}"],
              result: "addScheduleTemplateResult", want: [c.noError, "Night", "{}"] },
            { tag: "add failed", answer: ["addScheduleTemplateResponded", false, "Night", "{}"],
              result: "addScheduleTemplateResult", want: [c.addFail, "Night", "{}"] },
            { tag: "add exists", answer: ["addScheduleTemplateAlreadyExist"],
              result: "addScheduleTemplateResult", want: [c.alreadyExist, "", ""] },
            { tag: "updated", answer: ["updScheduleTemplateResponded", true, "A", "B", "{}"],
              result: "updateScheduleTemplateResult", want: [c.noError, "A", "B", "{}"] },
            { tag: "update failed", answer: ["updScheduleTemplateResponded", false, "A", "B", "{}"],
              result: "updateScheduleTemplateResult", want: [c.updateFail, "A", "B", "{}"] },
            { tag: "update exists", answer: ["updScheduleTemplateAlreadyExist"],
              result: "updateScheduleTemplateResult", want: [c.alreadyExist, "", "", ""] },
            { tag: "deleted", answer: ["delScheduleTemplateResponded", true, "A"],
              result: "delScheduleTemplateResult", want: [c.noError, "A"] },
            { tag: "delete failed", answer: ["delScheduleTemplateResponded", false, "A"],
              result: "delScheduleTemplateResult", want: [c.deleteFail, "A"] },
            { tag: "rolled back", answer: ["rollbackScheduleTemplateResponded", true],
              result: "rollbackScheduleTemplateResult", want: [c.noError] },
            { tag: "rollback failed", answer: ["rollbackScheduleTemplateResponded", false],
              result: "rollbackScheduleTemplateResult", want: [c.rollbackFailed] }
        ]
    }
    function test_answers(data) {
        var w = wrapper()
        var results = spy(w, data.result)
        fake.emitLater.apply(fake, data.answer)
        results.wait(2000)
        compare(results.count, 1)
        compare(results.signalArguments[0].length, data.want.length)
        for (var i = 0; i < data.want.length; ++i)
            compare(results.signalArguments[0][i], data.want[i], "argument " + i)
    }

    function test_template_list() {
        var model = modelFixture.build({ kind: "scheduleTemplate", items: [
            { nameRole: "Customize", contentRole: "{\"Rectangles\":[]}" },
            { nameRole: "Night", contentRole: "{\"Rectangles\":[{\"Left\":0,\"Right\":7,\"Top\":20,\"Bottom\":24}]}" }
        ] })
        verify(model)
        fake.returns = { getAllScheduleTemplateModel: model }
        var w = wrapper()
        var results = spy(w, "getAllScheduleTemplateResult")
        w.getAllScheduleTemplate("RecordingSchedule")
        fake.emitLater("getAllScheduleTemplateResponded", true)
        results.wait(2000)
        compare(results.signalArguments[0][0], ScheduleTemplateResultCode.noError)
        var got = results.signalArguments[0][1]
        compare(got, model)
        compare(got.rowCount(), 2)
        compare(got.data(got.index(1, 0), 257), "Night")

        // a failed listing hands out an empty list
        fake.emitLater("getAllScheduleTemplateResponded", false)
        results.wait(2000)
        compare(results.signalArguments[1][0], ScheduleTemplateResultCode.getFail)
        verify(results.signalArguments[1][1] !== null)
        compare(results.signalArguments[1][1].count, 0)
    }
}
