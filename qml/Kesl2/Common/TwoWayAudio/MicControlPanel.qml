import QtQuick 2.15
import "../../fonts"
import "../Switch"
import "../../js/Common.js" as Common
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/Logger.js" as Logger

// Talking to one camera through the computer's microphone: the camera's name, the talk button,
// the mute switch and the microphone volume. The talk itself runs in the talk-control plug-in;
// the panel follows its answers and its `talking` flag.
Item {
    id: root

    property var talkControlPlugin: (typeof TalkControlPlugin !== "undefined") ? TalkControlPlugin : null
    property string cameraName: ""
    readonly property string nodeId: core.nodeId
    readonly property bool deviceAvailable: !!talkControlPlugin && !!talkControlPlugin.audioInDevAvailable
    readonly property bool panelEnabled: core.panelEnabled
    readonly property alias talkButton: talkButton
    readonly property alias muteSwitch: muteSwitch
    readonly property alias volumeButton: volume
    readonly property string logModule: "Mic Control Panel"

    signal closed()

    state: "stopTalking"
    implicitWidth: 298
    implicitHeight: 142

    states: [
        State { name: "undetected" },
        State { name: "connecting" },
        State { name: "talking" },
        State { name: "stopTalking" }
    ]

    function open(nodeId) {
        Logger.info("Open mic control panel for nodeId:" + nodeId, logModule)
        core.nodeId = nodeId === undefined || nodeId === null ? "" : String(nodeId)
        cameraName = QryCtrl.qryCameraName(core.nodeId)
    }

    function switchToCamera(nodeId, isLive) {
        var support = QryCtrl.isSupportTalk(nodeId)
        Logger.info("Switch to camera nodeId:" + nodeId + ", state:" + state + ", device available ? " + deviceAvailable
                    + ", support talk ? " + support + ", is live ? " + isLive, logModule)
        core.stopAnyTalk()
        open(nodeId)
        core.panelEnabled = !!isLive && !!support && deviceAvailable
    }

    // The focused tile of this camera turned to playback (disable) or back to live (enable).
    function disablePanel(nodeId) {
        if (String(nodeId) !== core.nodeId)
            return
        core.stopAnyTalk()
        core.panelEnabled = false
    }
    function enablePanel(nodeId) {
        if (String(nodeId) !== core.nodeId)
            return
        core.panelEnabled = QryCtrl.isSupportTalk(nodeId) && deviceAvailable
    }

    function startTalk() {
        if (!talkControlPlugin || state !== "stopTalking" || !core.panelEnabled || core.nodeId === "")
            return false
        state = "connecting"
        // A request that was not sent is answered at once, so the button never stays busy.
        if (!talkControlPlugin.startTalk(Common.getCameraId(core.nodeId), Common.getRelayPath(core.nodeId))) {
            state = deviceAvailable ? "stopTalking" : "undetected"
            return false
        }
        return true
    }
    function stopTalk() {
        if (talkControlPlugin)
            talkControlPlugin.stopTalk()
        if (state !== "undetected")
            state = "stopTalking"
    }

    QtObject {
        id: core
        property string nodeId: ""
        property bool panelEnabled: false

        function stopAnyTalk() {
            var plugin = root.talkControlPlugin
            if (root.state === "connecting" || root.state === "talking" || (plugin && plugin.talking))
                root.stopTalk()
        }
        function deviceStateChanged() {
            if (!root.deviceAvailable) {
                stopAnyTalk()
                root.state = "undetected"
            } else if (root.state === "undetected") {
                root.state = root.talkControlPlugin && root.talkControlPlugin.talking ? "talking" : "stopTalking"
            }
            Logger.info("Open panel state is:" + root.state + ", device available ? " + root.deviceAvailable,
                        root.logModule)
        }
    }

    Connections {
        target: root.talkControlPlugin
        ignoreUnknownSignals: true
        function onAudioInDevAvailableChanged() { core.deviceStateChanged() }
        function onStartTalkResponse(success) {
            if (root.state !== "connecting")
                return
            if (success === false)
                root.state = "stopTalking"
            else
                root.state = "talking"
        }
        function onTalkingChanged() {
            if (root.state === "undetected")
                return
            var talking = !!root.talkControlPlugin.talking
            if (talking && (root.state === "connecting" || root.state === "stopTalking"))
                root.state = "talking"
            else if (!talking && (root.state === "talking" || root.state === "connecting"))
                root.state = "stopTalking"
        }
    }

    Component.onCompleted: core.deviceStateChanged()
    Component.onDestruction: if (talkControlPlugin) talkControlPlugin.stopTalk()

    Text {
        id: nameText
        objectName: "micCameraName"
        x: 20; y: 12
        width: root.width - 40
        elide: Text.ElideRight
        text: root.cameraName
        color: "#c5c5c5"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    Rectangle {
        id: talkButton
        objectName: "micTalkButton"
        readonly property bool canStart: root.state === "stopTalking" && root.panelEnabled
        readonly property bool canStop: root.state === "talking" || root.state === "connecting"
        readonly property bool active: canStart || canStop
        x: 20; y: 42
        width: 48; height: 48
        radius: 24
        color: root.state === "talking" ? "#1f6a99" : root.state === "connecting" ? "#34393d" : "#2b3033"
        border.color: talkArea.containsMouse && active ? "#4fb0e6" : "#3e4449"
        opacity: active ? 1 : 0.4
        Image {
            anchors.centerIn: parent
            width: 24; height: 24
            sourceSize: Qt.size(24, 24)
            source: root.state === "talking" ? "../../img/btn_talk_stop.svg" : "../../img/btn_talk_start.svg"
        }
        MouseArea {
            id: talkArea
            anchors.fill: parent
            hoverEnabled: true
            enabled: talkButton.active
            onClicked: {
                if (talkButton.canStop)
                    root.stopTalk()
                else
                    root.startTalk()
            }
        }
    }

    Text {
        objectName: "micStateText"
        anchors.left: talkButton.right
        anchors.leftMargin: 14
        anchors.verticalCenter: talkButton.verticalCenter
        width: root.width - x - 20
        wrapMode: Text.WordWrap
        text: root.state === "undetected" ? qsTr("Microphone is undetected")
              : root.state === "connecting" ? qsTr("Connecting...")
              : root.state === "talking" ? qsTr("Talking")
              : !root.panelEnabled ? qsTr("Two-way audio is unavailable") : qsTr("Click to talk")
        color: root.state === "undetected" ? "#e85a5a" : "#a1a1a1"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }

    Row {
        x: 20; y: 104
        spacing: 10
        height: 30
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Mute")
            color: "#a1a1a1"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
        Switch {
            id: muteSwitch
            objectName: "micMuteSwitch"
            anchors.verticalCenter: parent.verticalCenter
            checked: false
            onCheckedChanged: if (root.talkControlPlugin) root.talkControlPlugin.setMicMute(checked)
        }
        VolumeButton {
            id: volume
            objectName: "micVolume"
            width: 150
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.state !== "undetected"
            onVolumeChanged: if (root.talkControlPlugin) root.talkControlPlugin.setMicVolume(value)
        }
    }
}
