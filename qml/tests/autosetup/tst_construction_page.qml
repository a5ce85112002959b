import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/Construction"
import "qrc:/Kesl2/AutoSetup/RecordingOptions"
import "qrc:/Kesl2/Common/RecordingManagement"
import "WizardFixtures.js" as Fx
import "WizardBench.js" as Bench

// The wizard's construction page: the recording groups it changes, the cameras it inserts (and
// inserts again), the schedule it applies, and the screens of each outcome.
TestCase {
    id: tc
    name: "ConstructionPage"
    width: 1200
    height: 860
    visible: true
    when: windowShown

    Component { id: pageComponent; ConstructionPage { width: 1200; height: 800 } }
    Component { id: wizardComponent; SetupWizard { } }
    Component { id: spyComponent; SignalSpy { } }

    readonly property string localD: "D:\\\\Recordings"
    readonly property string nasRoot: "\\\\nas1\\rec"

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function argsOf(fake, name) { return fake.callsOf(name).map(function (c) { return c.args }) }
    function logged(prefix) {
        return framework.logs.filter(function (l) { return String(l.text).indexOf(prefix) === 0 })
                .map(function (l) { return String(l.text) })
    }
    function volumes() {
        return { kind: "volume", items: [
            { rootPathRole: "C:/", sizeRole: 1e8, availableSizeRole: 6e7, isSystemRole: true, isNASRole: false, isRecoverRole: false },
            { rootPathRole: "D:/", sizeRole: 5e8, availableSizeRole: 5e7, isSystemRole: false, isNASRole: false, isRecoverRole: false },
            { rootPathRole: nasRoot, sizeRole: 8e6, availableSizeRole: 6e6, isSystemRole: false, isNASRole: true, isRecoverRole: false }
        ] }
    }
    function groups(list) {
        return { kind: "recordingGroup", items: list.map(function (g) {
            return { idRole: g[0], pathListRole: [], nodeIdListRole: g[1] || [] } }) }
    }
    function cams(n) {
        var out = []
        for (var i = 1; i <= n; ++i)
            out.push(Fx.cam(i, "10.1.0." + i, 1))
        return out
    }
    // A four-channel camera with a host name, one named by nothing but its address, an RTSP
    // device and an offline one whose credentials were accepted.
    function kinds() {
        return [Fx.cam(1, "10.2.0.1", 1, 0, { hostNameRole: "Cam", channelNumRole: 4 }),
                Fx.cam(2, "10.2.0.2", 1, 1, { modelRole: "" }),
                Fx.cam(3, "10.2.0.3", 1, 2, { urlRole: "rtsp://10.2.0.3/live", streamingProtocolRole: "UDP" }),
                Fx.cam(4, "10.2.0.4", 5, 0, { useHTTPSRole: true })]
    }

    // The page over found cameras, volumes and groups; getRecordingGroup hands out numbered ids.
    function make(rows, ids, groupList, props) {
        var source = modelFixture.build({ kind: "foundCamera", items: rows })
        DeviceSearchPlugin.returns = { getCameraModel: source,
                                       getCameraSortFilterModel: modelFixture.cameraSortFilterModel(source) }
        var counter = { n: 0 }
        RecordingManagementPlugin.returns = { getRecordingGroup: function () { return "req" + (++counter.n) } }
        var p = { insertedDeviceIds: ids, volumeModel: modelFixture.build(volumes()),
                  recordingGroupModel: modelFixture.build(groups(groupList === undefined ? [["g0"], ["g1"]] : groupList)) }
        for (var k in props || {})
            p[k] = props[k]
        return createTemporaryObject(pageComponent, tc, p)
    }
    function lastReqId() { return "req" + RecordingManagementPlugin.callsOf("getRecordingGroup").length }
    // Opens the page with nothing to change in storage, so that it inserts at once.
    function startInserting(page) {
        page.openAndCreateRecGroup([], [])
    }
    function answer(ip, port, channel, code) {
        DeviceManagerPlugin.emitNow("insertCameraResp", code || "0", "", ip, port, String(channel))
    }
    function tableRows(page) {
        var out = []
        var r = page.failedDeviceTable.rows
        for (var i = 0; i < r.count; ++i) {
            var x = r.get(i)
            out.push([x.deviceIP, x.devicePort, x.channel, x.message])
        }
        return out
    }

    function init() {
        ["DeviceSearchPlugin", "RecordingManagementPlugin", "DeviceManagerPlugin", "RecordingScheduleSettingPlugin"]
            .forEach(function (f) { benchControl.resetFake(f) })
        framework.clearRecords()
    }

    function test_types() {
        compare([ConstructionStepType.none, ConstructionStepType.done, ConstructionStepType.progressing,
                 ConstructionStepType.addingDeviceFailed, ConstructionStepType.createRecGroupFailed,
                 ConstructionStepType.createRecScheduleFailed], [0, 1, 2, 3, 4, 5])
    }

    function test_storage_stage_data() {
        return [
            { tag: "paths removed, then added to the first group", devices: 15, volumes: [1, 2],
              remove: [{ groupID: "g1", path: "E:\\Recordings" }, { groupID: "g0", path: "F:\\Recordings" }],
              removeAnswers: [[true, false], [true, true]], op: "addPathToRecordingGroup",
              sent: [["g0", localD, RecordingPathType.local], ["g0", nasRoot, RecordingPathType.netDomain]],
              answers: [true, true],
              logs: ["SettingRecordingGroup current:1, failed:0", "SettingRecordingGroup current:2, failed:0"] },
            { tag: "removal refused", devices: 3, volumes: [1], remove: [{ groupID: "g1", path: "E:\\Recordings" }],
              removeAnswers: [[false, false]], op: "addPathToRecordingGroup", sent: [],
              step: ConstructionStepType.createRecGroupFailed },
            { tag: "sixteen devices make a group per volume", devices: 16, volumes: [2, 1], remove: [],
              op: "addRecordingGroup",
              sent: [["Recording Group", nasRoot, RecordingPathType.netDomain],
                     ["Recording Group", localD, RecordingPathType.local]],
              answers: [true, false],
              logs: ["SettingRecordingGroup current:1, failed:0", "SettingRecordingGroup current:2, failed:1"],
              step: ConstructionStepType.createRecGroupFailed },
            { tag: "no group to add to", devices: 2, volumes: [1], remove: [], groups: [],
              op: "addPathToRecordingGroup", sent: [], step: ConstructionStepType.createRecGroupFailed, noSkip: true }
        ]
    }
    function test_storage_stage(row) {
        var ids = cams(row.devices).map(function (c) { return c.idRole })
        var page = make(cams(row.devices), ids, row.groups)
        page.openAndCreateRecGroup(row.volumes, row.remove)
        verify(page.visible)
        var removes = argsOf(RecordingManagementPlugin, "removePathFromRecordingGroup")
        compare(removes, row.remove.length ? [[row.remove.map(function (r) { return r.groupID }),
                                               row.remove.map(function (r) { return r.path })]] : [])
        var answers = row.removeAnswers || []
        for (var i = 0; i < answers.length; ++i) {
            if (i === answers.length - 1 || !answers[i][1])
                verify(argsOf(RecordingManagementPlugin, row.op).length === 0, "nothing added before the removal ends")
            RecordingManagementPlugin.emitNow("removePathFromRecordingGroupResp", answers[i][0], answers[i][1])
        }
        compare(argsOf(RecordingManagementPlugin, row.op), row.sent)
        var refreshes = RecordingManagementPlugin.callsOf("getRecordingGroup").length
        var signalName = row.op === "addRecordingGroup" ? "addRecordingGroupResponded" : "addPathToRecordingGroupResponded"
        for (var k = 0; k < (row.answers || []).length; ++k) {
            compare(page.constructionStep, ConstructionStepType.progressing)
            RecordingManagementPlugin.emitNow(signalName, row.answers[k])
        }
        compare(logged("SettingRecordingGroup"), row.logs || [])
        if (row.step !== undefined) {
            compare(page.constructionStep, row.step)
            compare(DeviceManagerPlugin.callsOf("insertCamera").length, 0)
            compare(findChild(findChild(page, "createRecGroupFailedState"), "btnForward").enabled, !row.noSkip)
            return
        }
        // every answer refreshes the groups; the last asks once more, and only that answer inserts
        compare(RecordingManagementPlugin.callsOf("getRecordingGroup").length, refreshes + row.answers.length + 1)
        compare(page.reqIdForInsertCamera, lastReqId())
        RecordingManagementPlugin.emitNow("getRecordingGroupResponded", "req1")
        compare(DeviceManagerPlugin.callsOf("insertCamera").length, 0)
        RecordingManagementPlugin.emitNow("getRecordingGroupResponded", lastReqId())
        compare(DeviceManagerPlugin.callsOf("insertCamera").length, row.devices)
    }

    function test_inserts_every_channel_round_robin() {
        var page = make(kinds(), [1, 2, 3, 4], [["g0"], ["g1"]], { useNtp: true })
        startInserting(page)
        compare(page.totalDeviceNum, 7)
        var a = "cam-secret-1", b = "cam-secret-2", d = "cam-secret-4"
        compare(argsOf(DeviceManagerPlugin, "insertCamera"), [
            ["Cam 1", "10.2.0.1", "admin", a, "00:1A:2B:3C:4D:01", 81, "1", "g0", true, 0, false, "KV-101", false, "TCP"],
            ["Cam 2", "10.2.0.1", "admin", a, "00:1A:2B:3C:4D:01", 81, "2", "g0", true, 0, false, "KV-101", false, "TCP"],
            ["Cam 3", "10.2.0.1", "admin", a, "00:1A:2B:3C:4D:01", 81, "3", "g0", true, 0, false, "KV-101", false, "TCP"],
            ["Cam 4", "10.2.0.1", "admin", a, "00:1A:2B:3C:4D:01", 81, "4", "g0", true, 0, false, "KV-101", false, "TCP"],
            ["10.2.0.2", "10.2.0.2", "admin", b, "00:1A:2B:3C:4D:02", 82, "1", "g1", true, 1, false, "", false, "TCP"],
            ["KV-104", "10.2.0.4", "admin", d, "00:1A:2B:3C:4D:04", 84, "1", "g1", true, 0, true, "KV-104", true, "TCP"]
        ])
        compare(argsOf(DeviceManagerPlugin, "insertCameraByStreamingUrl"), [
            ["10.2.0.3", "10.2.0.3", "admin", "cam-secret-3", 83, "rtsp://10.2.0.3/live", "00:1A:2B:3C:4D:03", "g0",
             false, "UDP"]])
        // the progress follows the answers
        compare(page.progress.current, 0)
        answer("10.2.0.1", 81, 1)
        answer("10.2.0.1", 81, 2)
        answer("10.2.0.1", 81, 3)
        compare(page.progress.current, Math.round(3 * 100 / 7))
        verify(findChild(page, "progressingState").visible)
        compare(findChild(page, "progressingText").text, "Applying recording options to devices")
        // no password reaches the log
        verify(!framework.logs.some(function (l) { return String(l.text).indexOf("cam-secret") >= 0 }))
        // a click anywhere on the page takes the keyboard focus
        verify(!page.activeFocus)
        mouseClick(page, 10, page.height - 10)
        verify(page.activeFocus)
    }

    function test_insert_answers_data() {
        var twin = [Fx.cam(11, "10.3.0.1", 1), Fx.cam(12, "10.3.0.1", 1, 0, { portRole: 92 }),
                    Fx.cam(13, "10.3.0.1", 1, 0, { portRole: 92 })]
        return [
            { tag: "all added", rows: kinds(), ids: [1, 2],
              answers: [["10.2.0.1", 81, 1], ["10.2.0.1", 81, 2], ["10.2.0.1", 81, 3], ["10.2.0.1", 81, 4], ["10.2.0.2", 82, 1]],
              table: [] },
            { tag: "channels failed", rows: kinds(), ids: [1, 2],
              answers: [["10.2.0.1", 81, 1], ["10.2.0.1", 81, 2, "8046000B"], ["10.2.0.1", 81, 3, "80460021"],
                        ["10.2.0.1", 81, 4], ["10.2.0.2", "82", 1, "8046000B"]],
              table: [["10.2.0.1", "81", "2", "Failed to connect"], ["10.2.0.1", "81", "3", "Failed to add"],
                      ["10.2.0.2", "82", "1", "Failed to connect"]],
              record: [{ deviceID: "1", channels: ["2", "3"], errorCodes: ["8046000B", "80460021"] },
                       { deviceID: "2", channels: ["1"], errorCodes: ["8046000B"] }] },
            { tag: "the last row of the same address wins", rows: twin, ids: [11, 12],
              answers: [["10.3.0.1", 92, 1, "1"], ["10.3.0.1", 92, 1]],
              table: [["10.3.0.1", "92", "1", "Failed to add"]],
              record: [{ deviceID: "13", channels: ["1"], errorCodes: ["1"] }] },
            { tag: "a failure of no known device", rows: kinds(), ids: [2],
              answers: [["10.9.9.9", 80, 3, "5"]],
              table: [["10.9.9.9", "80", "3", "Failed to add"]],
              record: [{ deviceID: undefined, channels: ["3"], errorCodes: ["5"] }] }
        ]
    }
    function test_insert_answers(row) {
        var page = make(row.rows, row.ids)
        startInserting(page)
        for (var i = 0; i < row.answers.length; ++i) {
            var a = row.answers[i]
            answer(a[0], a[1], a[2], a[3])
        }
        compare(tableRows(page), row.table)
        if (row.table.length === 0) {
            compare(page.insertedDeviceIds, [])
            compare(page.reqIdForPrepareCreateSchedule, lastReqId())
            // going back and running again inserts nothing twice
            DeviceManagerPlugin.clearCalls()
            page.openAndCreateRecGroup([], [])
            compare(DeviceManagerPlugin.recordedCalls(), [])
            return
        }
        compare(page.constructionStep, ConstructionStepType.addingDeviceFailed)
        verify(findChild(page, "addDeviceFailedState").visible)
        compare(JSON.stringify(page.retryLogic.failedDeviceInfo.map(function (e) {
            return { deviceID: e.deviceID, channels: e.channels, errorCodes: e.errorCodes } })), JSON.stringify(row.record))
        compare(page.retryLogic.getFailedDeviceCount(), row.table.length)
        compare(page.reqIdForPrepareCreateSchedule, "")
    }

    function test_try_again_skip_and_back() {
        var rows = kinds()
        var page = make(rows, [1, 2], [["g0"], ["g1"]])
        startInserting(page)
        answer("10.2.0.1", 81, 1)
        answer("10.2.0.1", 81, 2, "8046000B")
        answer("10.2.0.1", 81, 3, "7")
        answer("10.2.0.1", 81, 4)
        answer("10.2.0.2", 82, 1, "8046000B")
        DeviceManagerPlugin.clearCalls()
        mouseClick(findChild(page, "btnTryAgain"))
        compare(page.retryLogic.failedDeviceInfo, [])
        compare(page.totalDeviceNum, 3)
        compare(argsOf(DeviceManagerPlugin, "insertCamera").map(function (a) { return [a[0], a[6], a[7]] }),
                [["Cam 2", "2", "g0"], ["Cam 3", "3", "g1"], ["10.2.0.2", "1", "g0"]])
        answer("10.2.0.1", 81, 2)
        answer("10.2.0.1", 81, 3, "7")
        answer("10.2.0.2", 82, 1)
        compare(tableRows(page), [["10.2.0.1", "81", "3", "Failed to add"]])

        var back = spy(page, "backToSetting")
        mouseClick(findChild(findChild(page, "addDeviceFailedState"), "btnBack"))
        compare(back.count, 1)
        mouseClick(findChild(findChild(page, "addDeviceFailedState"), "btnForward"))
        compare(page.constructionStep, ConstructionStepType.progressing)
        compare(page.reqIdForPrepareCreateSchedule, lastReqId())
    }

    // A channel the device no longer has, and a failure of no known device, cannot be sent again:
    // each fails again at once, so the pass still completes.
    function test_try_again_with_what_cannot_be_sent() {
        var page = make(kinds(), [1])
        startInserting(page)
        answer("10.2.0.1", 81, 5, "8046000B")
        answer("10.9.9.9", 80, 1, "3")
        answer("10.2.0.1", 81, 2, "8046000B")
        answer("10.2.0.1", 81, 3)
        compare(page.constructionStep, ConstructionStepType.addingDeviceFailed)
        DeviceManagerPlugin.clearCalls()
        page.tryInsertAgain()
        compare(argsOf(DeviceManagerPlugin, "insertCamera").map(function (a) { return [a[6], a[7]] }), [["2", "g1"]])
        compare(page.constructionStep, ConstructionStepType.progressing)
        answer("10.2.0.1", 81, 2)
        compare(page.constructionStep, ConstructionStepType.addingDeviceFailed)
        compare(tableRows(page), [["10.2.0.1", "81", "5", "Failed to connect"], ["10.9.9.9", "80", "1", "Failed to add"]])
    }

    function test_no_group_sends_no_insert() {
        var page = make(kinds(), [1, 2], [])
        startInserting(page)
        compare(DeviceManagerPlugin.recordedCalls(), [])
        compare(page.constructionStep, ConstructionStepType.createRecGroupFailed)
        var state = findChild(page, "createRecGroupFailedState")
        verify(state.visible)
        verify(!findChild(state, "btnForward").enabled)
        // a group appears: Skip inserts into it
        modelFixture.refill(page.recordingGroupModel, groups([["g7"]]))
        verify(findChild(state, "btnForward").enabled)
        mouseClick(findChild(state, "btnForward"))
        compare(DeviceManagerPlugin.callsOf("insertCamera").length, 5)
        // Back refreshes the groups and goes back
        page.constructionStep = ConstructionStepType.createRecGroupFailed
        var back = spy(page, "backToSetting")
        var refreshes = RecordingManagementPlugin.callsOf("getRecordingGroup").length
        mouseClick(findChild(state, "btnBack"))
        compare(back.count, 1)
        compare(RecordingManagementPlugin.callsOf("getRecordingGroup").length, refreshes + 1)
    }

    function test_schedule_data() {
        return [
            { tag: "continuous", type: RecordingScheduleType.continuous, op: "setDefaultContinuousRecording", ok: true },
            { tag: "event", type: RecordingScheduleType.event, op: "setDefaultEventRecording", ok: false },
            { tag: "customize", type: RecordingScheduleType.customize, op: "setCustomizeRecording", content: true, ok: false },
            { tag: "not recording", type: RecordingScheduleType.notRecording, op: "setDefaultNotRecording", ok: false },
            { tag: "none", type: RecordingScheduleType.none, op: "setDefaultNotRecording", ok: false }
        ]
    }
    function test_schedule(row) {
        var content = "{\"week\":[\"1\"]}"
        var page = make(kinds(), [], [["1", ["C_1", "C_2"]], ["2", []], ["3", ["C_3"]]],
                        { recScheduleType: row.type, recScheduleContent: content })
        var finished = spy(page, "finished")
        page.openAndCreateRecGroup([], [])
        compare(page.reqIdForPrepareCreateSchedule, "req1")
        RecordingManagementPlugin.emitNow("getRecordingGroupResponded", "req1")
        var pairs = [{ GrpID: "1", Name: "C_1" }, { GrpID: "1", Name: "C_2" }, { GrpID: "3", Name: "C_3" }]
        var all = RecordingScheduleSettingPlugin.recordedCalls()
        compare(all.length, 1)
        compare(all[0].name, row.op)
        compare(JSON.stringify(all[0].args), JSON.stringify(row.content ? [content, pairs] : [pairs]))
        compare(logged("Create recording schedule"), ["Create recording schedule: type = " + row.type
                 + ", [node id : group id] : [C_1 : 1],[C_2 : 1],[C_3 : 3],"])
        RecordingScheduleSettingPlugin.emitNow(row.op + "Resp", row.ok)
        if (row.ok) {
            compare(page.constructionStep, ConstructionStepType.done)
            verify(page.successState.running)
            compare(finished.count, 0)
            tryCompare(finished, "count", 1, 3000)
            return
        }
        compare(page.constructionStep, ConstructionStepType.createRecScheduleFailed)
        var state = findChild(page, "createRecScheduleFailedState")
        verify(state.visible)
        var back = spy(page, "backToSetting")
        mouseClick(findChild(state, "btnBack"))
        compare(back.count, 1)
        mouseClick(findChild(state, "btnForward"))
        compare(finished.count, 1)
    }

    function test_failed_table_height() {
        var page = make(kinds(), [1])
        startInserting(page)
        answer("10.2.0.1", 81, 1, "1")
        answer("10.2.0.1", 81, 2, "1")
        answer("10.2.0.1", 81, 3, "1")
        answer("10.2.0.1", 81, 4)
        var t = page.failedDeviceTable
        compare(t.contentHeight, 4 * t.viewer.rowHeight + 20)
        compare(t.viewer.columnCount, 4)
        compare([0, 1, 2, 3].map(function (i) { return t.viewer.getColumn(i).title }), ["IP", "Port", "Channel", "Error"])
        verify(!t.viewer.sortIndicatorVisible)
    }

    // The wizard from the device page's Next to its end, against fakes that answer like a server:
    // groups refresh with the inserted cameras, the inserts and the schedule succeed.
    function test_wizard_runs_to_the_end() {
        var groupModel = modelFixture.build(groups([["g0"]]))
        var volumeModel = modelFixture.build(volumes())
        var served = { n: 0, cams: [] }
        RecordingManagementPlugin.returns = {
            getVolumeModel: volumeModel, getRecordingGroupModel: groupModel,
            getRecordingGroup: function () {
                var id = "r" + (++served.n)
                modelFixture.refill(groupModel, groups([["g0", served.cams.slice()]]))
                RecordingManagementPlugin.emitLater("getRecordingGroupResponded", id)
                return id
            },
            addPathToRecordingGroup: function () {
                RecordingManagementPlugin.emitLater("addPathToRecordingGroupResponded", true)
                return true
            }
        }
        DeviceManagerPlugin.returns = {
            insertCamera: function (name, ip, user, pw, mac, port, channel) {
                served.cams.push("C_" + ip + "_" + channel)
                DeviceManagerPlugin.emitLater("insertCameraResp", "0", "", ip, port, channel)
                return true
            }
        }
        RecordingScheduleSettingPlugin.returns = {
            setDefaultContinuousRecording: function () {
                RecordingScheduleSettingPlugin.emitLater("setDefaultContinuousRecordingResp", true)
                return true
            }
        }
        var m = Bench.make(tc, wizardComponent, modelFixture, { search: DeviceSearchPlugin },
                           [Fx.cam(5, "10.0.0.15", 1, 0, { channelNumRole: 2 }), Fx.cam(7, "10.0.0.7", 5)])
        var w = m.wizard
        var done = spy(w, "autoSetupFinished")
        var page = Bench.openPage(tc, w, DeviceSearchPlugin)
        page.setupPanel.table.toggleDevice(5, true, true)
        page.setupPanel.table.toggleDevice(7, true, true)
        page.nextStep()
        var options = w.recordingOptionsLoader.item
        benchControl.waitForFrame(options)
        // untouched, the page presses Ready to use itself (the tick lowered), with continuous
        // recording and the volumes chosen by default: not the system volume
        var ready = findChild(options, "btnReadyToUse")
        verify(/^Ready to use \((30|29|28)s\)$/.test(ready.text), ready.text)
        ready.countdownInterval = 5
        tryVerify(function () { return w.constructionPage.visible }, 5000)
        compare(w.constructionPage.recScheduleType, RecordingScheduleType.continuous)
        compare(w.constructionPage.recScheduleContent, "")
        compare(w.constructionPage.unusedVolumeIdxList, [1, 2])
        tryCompare(done, "count", 1, 5000)
        compare(argsOf(RecordingManagementPlugin, "addPathToRecordingGroup"), [
            ["g0", localD, RecordingPathType.local], ["g0", nasRoot, RecordingPathType.netDomain]])
        compare(served.cams, ["C_10.0.0.15_1", "C_10.0.0.15_2", "C_10.0.0.7_1"])
        compare(JSON.stringify(argsOf(RecordingScheduleSettingPlugin, "setDefaultContinuousRecording")),
                JSON.stringify([[served.cams.map(function (c) { return { GrpID: "g0", Name: c } })]]))
        compare(w.wizardStep, AutoSetupPageType.done)
    }
}
