import QtQuick 2.15
import QtTest 1.2

// The plug-in fakes and the fake host object expose what the views use, answer like the real
// objects, and can be left out.
TestCase {
    name: "PluginFakes"

    readonly property var table: JSON.parse(benchControl.readTextFile(benchControl.fakesDir() + "/fakes.json"))

    function test_presence_table_data() {
        return table.map(function (p) { return { tag: p.name, p: p } })
    }
    function test_presence_table(row) {
        var obj = benchControl.contextProperty(row.p.name)
        verify(obj !== undefined && obj !== null, row.p.name + " is published")
        compare(obj.objectName, row.p.name)
        for (var i = 0; i < row.p.properties.length; ++i)
            verify(row.p.properties[i] in obj, row.p.name + "." + row.p.properties[i])
        for (i = 0; i < row.p.methods.length; ++i)
            compare(typeof obj[row.p.methods[i]], "function", row.p.name + "." + row.p.methods[i])
        for (i = 0; i < row.p.signals.length; ++i)
            compare(typeof obj[row.p.signals[i]], "function", row.p.name + "." + row.p.signals[i])
    }

    function test_every_object_the_shell_names_has_a_fake() {
        var names = table.map(function (p) { return p.name })
        var wanted = ["TopologyMgtPlugin", "ClientSettingsPlugin", "ServerInfoPlugin", "BookmarkPlugin",
                      "IntervalSearchPlugin", "TimelineEventSearchPlugin", "CameraControlPlugin", "EMapPlugin",
                      "SmartSearchIIPlugin", "MotionPostSearchPlugin", "AlarmSearchPlugin", "AlarmManagerPlugin",
                      "EventSearchPlugin", "POSManagerPlugin", "GPSManagerPlugin", "StandalonePlayerPlugin",
                      "ViewManagerPlugin", "LayoutManagerPlugin", "LogManagerPlugin", "ExportMediaPlugin",
                      "DataIntegratorPlugin", "SystemMonitorPlugin", "JoystickPlugin", "DeviceManagerPlugin",
                      "DeviceSearchPlugin", "RecordingManagementPlugin", "RecordingScheduleSettingPlugin",
                      "ScheduleTemplatePlugin", "CameraProxyPlugin", "CameraInformationPlugin",
                      "UserManagementPlugin", "ScreenInfoPlugin", "UIRemoteControlPlugin", "DevicePackPlugin",
                      "AutoStartupPlugin", "PeopleCountingPlugin", "SnapshotSaverPlugin", "SnapshotRetrieverPlugin",
                      "TalkControlPlugin", "MatrixClientPlugin"]
        for (var i = 0; i < wanted.length; ++i)
            verify(names.indexOf(wanted[i]) >= 0, wanted[i])
    }

    // The PTZ motion calls a cell sends: each is recorded and answers that it was sent.
    function test_camera_control_motion_calls() {
        var fake = benchControl.resetFake("CameraControlPlugin")
        var calls = ["continuousPanTilt", "stopContinuousPanTilt", "startPan", "stopPan", "setFocusFar", "setFocusNear",
                     "setFocusAuto", "setFocusSpeed", "moveToHome", "zoomIn", "zoomOut", "stopZoom", "stopPatrol",
                     "moveToPresetName", "moveToPreset", "startPatrol", "startPatrolName", "startTrack", "setIrisOpen",
                     "setIrisClose", "setIrisAuto"]
        calls.forEach(function (name) {
            compare(fake[name]("C_7", "S_2", 2), true, name)
            compare(fake.callsOf(name)[0].args, ["C_7", "S_2", 2], name)
        })
        compare(fake.recordedCalls().length, calls.length)
    }

    function test_calls_are_recorded_and_answers_come_later() {
        var topo = benchControl.resetFake("TopologyMgtPlugin")
        topo.returns = {
            getCameraStatus: function (cameraId, relayPath) {
                topo.emitLater("getCameraStatusResp", cameraId, { isRecording: true })
                return true
            }
        }
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"getCameraStatusResp\" }", this)
        spy.target = topo
        compare(TopologyMgtPlugin.getCameraStatus("cam7", "/st2"), true)
        compare(spy.count, 0, "the answer never comes inside the call")
        spy.wait(1000)
        compare(spy.signalArguments[0][0], "cam7")
        compare(spy.signalArguments[0][1].isRecording, true)
        var calls = TopologyMgtPlugin.callsOf("getCameraStatus")
        compare(calls.length, 1)
        compare(calls[0].args, ["cam7", "/st2"])
        TopologyMgtPlugin.clearCalls()
        compare(TopologyMgtPlugin.recordedCalls().length, 0)
    }

    // The input/output status signals and the output command's answer carry their named arguments.
    function test_signal_arguments_data() {
        var rows = ["camera", "externalDevice", "station"].reduce(function (all, device) {
            return all.concat(["DI", "DO"].map(function (kind) {
                return { tag: device + kind, object: "TopologyMgtPlugin", signal: device + kind + "StatusChanged",
                         args: ["S_2/C_1", 2, true] }
            }))
        }, [])
        rows.push({ tag: "setDOResp", object: "DeviceManagerPlugin", signal: "setDOResp", args: [false, "C_1", "S_2", 2] })
        return rows
    }
    function test_signal_arguments(row) {
        var fake = benchControl.resetFake(row.object)
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy {}", this)
        spy.target = fake
        spy.signalName = row.signal
        fake.emitNow.apply(fake, [row.signal].concat(row.args))
        compare(spy.count, 1)
        compare(spy.signalArguments[0].length, row.args.length)
        for (var i = 0; i < row.args.length; ++i)
            compare(spy.signalArguments[0][i], row.args[i])
    }

    function test_defaults_and_emit_now() {
        var cs = benchControl.resetFake("ClientSettingsPlugin")
        compare(cs.language, 31)
        compare(cs.isNVR(), false)
        compare(cs.getBookmarkSetting(), null)
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"addLocalDBResp\" }", this)
        spy.target = cs
        cs.emitNow("addLocalDBResp", true, "/db/one")
        compare(spy.count, 1)
        var threw = false
        try { cs.emitNow("noSuchSignal") } catch (e) { threw = true }
        verify(threw)
    }

    function test_missing_fake_is_undefined_and_views_skip_it() {
        benchControl.removeContextProperty("UIRemoteControlPlugin")
        benchControl.removeContextProperty("ClientSettingsPlugin")
        compare(typeof UIRemoteControlPlugin, "undefined")
        compare(typeof ClientSettingsPlugin, "undefined")
        benchControl.clearConsole()
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        var win = c.createObject(null)
        verify(win !== null)
        verify(win.visible)
        var errors = benchControl.consoleMessages().filter(function (m) {
            return m.indexOf("Error") >= 0 || m.indexOf("undefined") >= 0 })
        compare(errors, [])
        win.destroy()
        benchControl.resetFake("UIRemoteControlPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
    }

    // The members of the host object that the QML uses (the host's own test compares the real one).
    function test_fake_framework_members() {
        var props = ["host", "port", "username", "password", "passwordHashed", "authType", "isStandalone",
                     "standaloneIniPath", "loginByKeyscan", "cameraId", "operationMode", "startTimestamp",
                     "uiRemoteCtrlPort", "arch", "localeLanguage", "localeCountry"]
        for (var i = 0; i < props.length; ++i)
            verify(props[i] in framework, props[i])
        var fns = ["startMessenger", "stopMessenger", "LogFatal", "LogError", "LogInfo", "LogDebug", "LogTrace",
                   "clearQMLComponentCache", "messengerConnecting", "messengerConnected",
                   "messengerAuthenticationFailed", "messengerError", "messengerDisconnected", "restarted",
                   "hostChanged", "portChanged", "usernameChanged", "passwordChanged", "authTypeChanged",
                   "passwordHashedChanged", "isStandaloneChanged", "standaloneIniPathChanged"]
        for (i = 0; i < fns.length; ++i)
            compare(typeof framework[fns[i]], "function", fns[i])
        compare(framework.arch, "x64")
    }

    function test_fake_framework_start_messenger() {
        framework.clearRecords()
        framework.set("host", "10.0.0.1")
        var hostSpy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"hostChanged\" }", this)
        hostSpy.target = framework
        var portSpy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"portChanged\" }", this)
        portSpy.target = framework
        verify(framework.startMessenger("", 4433, "admin", "", "", false))
        compare(framework.host, "10.0.0.1", "empty arguments keep the stored value")
        compare(hostSpy.count, 0)
        compare(framework.port, 4433)
        compare(portSpy.count, 1)
        framework.startMessenger("", 4433)
        compare(portSpy.count, 1, "no change signal for an unchanged value")
        compare(framework.username, "admin")
        framework.messengerResult = false
        verify(!framework.stopMessenger())
        framework.messengerResult = true
        // read-only from the QML
        var threw = false
        try { framework.host = "x" } catch (e) { threw = true }
        verify(threw)
        compare(framework.host, "10.0.0.1")
    }
}
