import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/TwoWayAudio"
import "../common"

// Talking to a camera: the microphone's presence, the talk states driven by the talk-control
// plug-in's answers, which cameras allow a talk, mute and volume, and the panel's window.
TestCase {
    id: tc
    name: "TwoWayAudio"
    width: 400
    height: 300
    visible: true
    when: windowShown

    FixtureMainPanel { id: fixture }
    property var models: ({})

    Component {
        id: panelComponent
        MicControlPanel { width: 298; height: 142 }
    }
    Component {
        id: windowComponent
        TwoWayAudioPanel {}
    }

    function logsOf(module) {
        return framework.logs.filter(function (l) { return l.module === module }).map(function (l) { return String(l.text) })
    }
    function calls(name) {
        return TalkControlPlugin.callsOf(name).map(function (c) { return c.args })
    }
    function makePanel() {
        var p = createTemporaryObject(panelComponent, tc)
        benchControl.waitForFrame(p)
        return p
    }
    function stateText(p) {
        return findChild(p, "micStateText").text
    }

    function initTestCase() {
        models = fixture.load("topology")
        var s2 = models.standardTopology.FindItem("S_2", true).getData("childModelRole")
        verify(modelFixture.insertRecord(s2, "topology", { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7", nameRole: "S2 Camera 7",
                                                           nodeTypeRole: 0, camTypeRole: 1, connectedRole: true }))
        verify(modelFixture.insertRecord(models.camera, "camera", { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7",
                                                                    nameRole: "S2 Camera 7", relayPathRole: "S_2" }))
        verify(fixture.decorate(models.camera, { "S_2/C_7": { supportTalkRole: true }, "C_1": { supportTalkRole: true } }))
    }
    function cleanupTestCase() {
        fixture.unload()
    }
    function init() {
        benchControl.resetFake("TalkControlPlugin")
        framework.clearRecords()
    }

    function test_without_a_microphone_no_talk_starts() {
        TalkControlPlugin.audioInDevAvailable = false
        var p = makePanel()
        compare(p.state, "undetected")
        compare(stateText(p), "Microphone is undetected")
        compare(logsOf("Mic Control Panel"), ["Open panel state is:undetected, device available ? false"])
        p.switchToCamera("S_2/C_7", true)
        verify(!p.panelEnabled)
        mouseClick(p.talkButton)
        verify(!p.startTalk())
        compare(calls("startTalk").length, 0)
        compare(p.state, "undetected")

        // a microphone appears
        framework.clearRecords()
        TalkControlPlugin.audioInDevAvailable = true
        compare(p.state, "stopTalking")
        compare(logsOf("Mic Control Panel"), ["Open panel state is:stopTalking, device available ? true"])
        p.switchToCamera("S_2/C_7", true)
        verify(p.panelEnabled)
        // and goes again
        TalkControlPlugin.audioInDevAvailable = false
        compare(p.state, "undetected")
        compare(stateText(p), "Microphone is undetected")
    }

    function test_open_names_the_camera() {
        var p = makePanel()
        p.open("S_2/C_7")
        compare(p.cameraName, "S2 Camera 7")
        compare(findChild(p, "micCameraName").text, "S2 Camera 7")
        verify(logsOf("Mic Control Panel").indexOf("Open mic control panel for nodeId:S_2/C_7") >= 0)
    }

    function test_talk_states() {
        var p = makePanel()
        p.switchToCamera("S_2/C_7", true)
        verify(p.panelEnabled)
        compare(p.state, "stopTalking")
        mouseClick(p.talkButton)
        compare(calls("startTalk"), [["C_7", "S_2"]])
        compare(p.state, "connecting")
        TalkControlPlugin.emitLater("startTalkResponse", true)
        tryCompare(p, "state", "talking")
        TalkControlPlugin.talking = true
        compare(p.state, "talking")
        // the button while talking stops the talk
        mouseClick(p.talkButton)
        compare(calls("stopTalk").length, 1)
        compare(p.state, "stopTalking")
        TalkControlPlugin.talking = false
        compare(p.state, "stopTalking")

        // the talking flag alone also moves the panel
        mouseClick(p.talkButton)
        compare(p.state, "connecting")
        TalkControlPlugin.talking = true
        compare(p.state, "talking")
        TalkControlPlugin.talking = false
        compare(p.state, "stopTalking")

        // a refused talk and a request that could not be sent both end the wait
        mouseClick(p.talkButton)
        TalkControlPlugin.emitNow("startTalkResponse", false)
        compare(p.state, "stopTalking")
        TalkControlPlugin.returns = { startTalk: false }
        mouseClick(p.talkButton)
        compare(p.state, "stopTalking")
        compare(calls("startTalk").length, 4)
        // a camera of the signed-in station has no relay path
        TalkControlPlugin.returns = {}
        p.switchToCamera("C_1", true)
        mouseClick(p.talkButton)
        compare(calls("startTalk")[4], ["C_1", ""])
    }

    function test_switching_cameras_data() {
        return [
            { tag: "live, supported, microphone", node: "S_2/C_7", live: true, mic: true, enabled: true },
            { tag: "playback", node: "S_2/C_7", live: false, mic: true, enabled: false },
            { tag: "live without talk support", node: "C_2", live: true, mic: true, enabled: false },
            { tag: "unknown camera", node: "S_9/C_9", live: true, mic: true, enabled: false },
            { tag: "no microphone", node: "S_2/C_7", live: true, mic: false, enabled: false }
        ]
    }
    function test_switching_cameras(data) {
        var p = makePanel()
        p.switchToCamera("C_1", true)
        verify(p.panelEnabled)
        mouseClick(p.talkButton)
        TalkControlPlugin.emitNow("startTalkResponse", true)
        compare(p.state, "talking")
        TalkControlPlugin.clearCalls()
        framework.clearRecords()
        TalkControlPlugin.audioInDevAvailable = data.mic
        p.switchToCamera(data.node, data.live)
        // any talk stops first (losing the microphone already stops it)
        compare(calls("stopTalk").length, 1)
        compare(p.state, data.mic ? "stopTalking" : "undetected")
        compare(p.panelEnabled, data.enabled)
        compare(p.nodeId, data.node)
        var line = logsOf("Mic Control Panel").filter(function (l) { return l.indexOf("Switch to camera nodeId:" + data.node) === 0 })
        compare(line.length, 1)
        verify(line[0].indexOf("is live ? " + data.live) > 0, line[0])
        mouseClick(p.talkButton)
        compare(calls("startTalk").length, data.enabled ? 1 : 0)
    }

    function test_focused_tile_turning_to_playback_and_back() {
        var p = makePanel()
        p.switchToCamera("S_2/C_7", true)
        mouseClick(p.talkButton)
        TalkControlPlugin.emitNow("startTalkResponse", true)
        // another camera's tile: not this panel's business
        p.disablePanel("C_1")
        compare(p.state, "talking")
        p.disablePanel("S_2/C_7")
        verify(!p.panelEnabled)
        compare(p.state, "stopTalking")
        compare(calls("stopTalk").length, 1)
        p.enablePanel("S_2/C_7")
        verify(p.panelEnabled)
    }

    function test_mute_and_volume() {
        var p = makePanel()
        p.muteSwitch.checked = true
        p.muteSwitch.checked = false
        compare(calls("setMicMute"), [[true], [false]])
        // the slider's first value is not a change of the operator's
        compare(calls("setMicVolume").length, 0)
        var s = p.volumeButton.slider
        s.value = 10
        s.value = 11
        s.value = 80
        compare(calls("setMicVolume"), [[10], [11], [80]])
    }

    function test_destroying_the_panel_stops_the_talk() {
        var p = createTemporaryObject(panelComponent, tc)
        p.switchToCamera("S_2/C_7", true)
        TalkControlPlugin.clearCalls()
        p.destroy()
        wait(0)
        compare(calls("stopTalk").length, 1)
    }

    function test_panel_window() {
        ScreenInfoPlugin.screenInfo = [{ idRole: 0, xRole: 0, yRole: 0, widthRole: 1920, heightRole: 1080 },
                                       { idRole: 1, xRole: 1920, yRole: 0, widthRole: 1920, heightRole: 1080 }]
        var w = createTemporaryObject(windowComponent, tc)
        compare(w.width, 298)
        compare(w.height, 182)
        verify(Qt.colorEqual(w.color, "#1b1c1f"))
        verify(w.flags & Qt.FramelessWindowHint)
        verify(w.flags & Qt.WindowMinimizeButtonHint)
        verify(w.flags & Qt.WindowMaximizeButtonHint)
        w.open("S_2/C_7", 1, null)
        verify(w.visible)
        compare(w.micControlPanel.cameraName, "S2 Camera 7")
        compare(w.x, 1920 + (1920 - 298) / 2)
        w.switchToCamera("S_2/C_7", true)
        verify(w.micControlPanel.panelEnabled)
        w.disablePanel("S_2/C_7")
        verify(!w.micControlPanel.panelEnabled)
        w.enablePanel("S_2/C_7")
        verify(w.micControlPanel.panelEnabled)
        benchControl.resetFake("ScreenInfoPlugin")
    }
}
