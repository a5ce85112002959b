import QtQuick 2.15
import "../Common"
import "../Common/Failover"
import "../Common/UserPermission"
import "../js/Common.js" as Common
import "../js/QryCtrl.js" as QryCtrl
import "../js/SrvDateCtrl.js" as SrvDate
import "../js/isSideBySide.js" as SideBySide
import "AlarmSearch.js" as AS

// What the alarm card shows and when: a triggered alarm (with the alarm-operation permission), a
// fail-over take-over and joystick connections. For camera alarms it asks a live snapshot, then the
// camera's recording status, which enables the play button.
QtObject {
    id: logic

    // the loader: openPanel(...) and the signal alarmNotifyPlayback(nodeID, timestamp)
    property var loader: null
    // the live snapshot retriever: getLiveSnapshot(nodeID, width, height), clearSnapshot(),
    // snapshotRetrieved(imageSource, originalResolution)
    property var snapshotRetriever: null
    // false while signed out: notices are not shown
    property bool active: true

    property var alarmInfo: ({})
    property bool recodingIntervalAvailable: false
    readonly property bool enablePlayback: recodingIntervalAvailable && UserPermission.hasPlayback
    property bool isSideBySide: false
    // the node whose snapshot, then whose recording status, is awaited ("" when none)
    property string snapshotNodeId: ""
    property string statusNodeId: ""

    readonly property var cameraTriggerTypes: ["CamEvent", "RecStatus", "CamConn"]
    readonly property var systemTriggerTypes: ["StorageConn", "StorageCap", "StorageCapacity", "SysNetwork", "SysVirMem",
                                               "FanStatus", "GpsConn", "GpsSpeed", "Gsensor", "SysVcaAreaReport"]
    readonly property url cameraIcon: Qt.resolvedUrl("../img/illustration_alarm_notify_camera.svg")
    readonly property url stationIcon: Qt.resolvedUrl("../img/illustration_alarm_notify_station.svg")
    readonly property url systemIcon: Qt.resolvedUrl("../img/illustration_alarm_notify_system.svg")
    readonly property url stationIOIcon: Qt.resolvedUrl("../img/illustration_alarm_notify_station_io.svg")
    readonly property url noImageIcon: Qt.resolvedUrl("../img/illustration_alarm_notify_no_image.svg")
    readonly property url joystickIcon: Qt.resolvedUrl("../img/illustration_alarm_notify_joystick.svg")

    function iconFor(triggerType) {
        var t = triggerType === undefined || triggerType === null ? "" : String(triggerType)
        if (cameraTriggerTypes.indexOf(t) >= 0)
            return cameraIcon
        if (t === "StationConn")
            return stationIcon
        if (systemTriggerTypes.indexOf(t) >= 0)
            return systemIcon
        if (t === "ExtIODevice" || t === "DIOStatus")
            return stationIOIcon
        return noImageIcon
    }

    function timeText(utc) {
        var s = SrvDate.getFormattedStr(utc, "hh:mm:ss")
        return s === undefined || s === null ? "" : String(s)
    }

    function description(deviceName, triggerType, triggerEvent, triggerValue) {
        AS.qryCtrl = QryCtrl
        return AS.getTriggerTypeDescription(deviceName, triggerType, triggerEvent, triggerValue)
    }

    function _resetCamera() {
        // a picture still awaited for the shown alarm is no longer wanted: its hidden stream closes
        if (snapshotNodeId !== "" && snapshotRetriever && typeof snapshotRetriever.clearSnapshot === "function")
            snapshotRetriever.clearSnapshot()
        recodingIntervalAvailable = false
        isSideBySide = false
        snapshotNodeId = ""
        statusNodeId = ""
    }

    // AlarmManagerPlugin.alarmTriggered: the trigger type comes as eventType, the event as type.
    function alarmTriggered(alarmId, name, nodeID, serverTime, deviceName, eventType, eventIndex, type, eventValue) {
        if (!UserPermission.hasAlarmOperation)
            return false
        _resetCamera()
        alarmInfo = {
            alarmId: alarmId === undefined || alarmId === null ? "" : String(alarmId),
            alarmName: name === undefined || name === null ? "" : String(name),
            nodeId: nodeID === undefined || nodeID === null ? "" : String(nodeID),
            timestamp: serverTime,
            triggerDeviceName: deviceName,
            triggerType: eventType,
            triggerEvent: type,
            triggerValue: eventValue,
            triggerIndex: parseInt(eventIndex, 10)
        }
        if (loader)
            loader.openPanel(alarmInfo.alarmName, iconFor(eventType), description(deviceName, eventType, type, eventValue),
                             timeText(serverTime), alarmInfo.alarmId)
        if (cameraTriggerTypes.indexOf(String(eventType)) >= 0 && alarmInfo.nodeId !== "" && snapshotRetriever) {
            snapshotNodeId = alarmInfo.nodeId
            snapshotRetriever.getLiveSnapshot(alarmInfo.nodeId, 320, 240)
        }
        return true
    }

    function snapshotRetrieved(imageSource, originalResolution) {
        var node = snapshotNodeId
        snapshotNodeId = ""
        if (node === "" || node !== alarmInfo.nodeId)
            return
        var src = imageSource === undefined || imageSource === null ? "" : String(imageSource)
        if (src === "")
            return
        var panel = loader ? loader.panel : null
        if (panel)
            panel.setImageSource(src)
        var w = originalResolution ? Number(originalResolution.width) : 0
        var h = originalResolution ? Number(originalResolution.height) : 0
        isSideBySide = QryCtrl.isStereoCamera(node) && w > 0 && h > 0 && SideBySide.isSideBySide(w, h)
        if (typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin) {
            statusNodeId = node
            TopologyMgtPlugin.getCameraStatus(Common.getCameraId(node), Common.getRelayPath(node))
        }
    }

    // Answers for another node (another caller's, or an earlier alarm's) are dropped.
    function cameraStatusResponse(nodeID, camStatus) {
        if (statusNodeId === "" || String(nodeID) !== statusNodeId)
            return
        statusNodeId = ""
        recodingIntervalAvailable = !!camStatus && camStatus.isRecording === true
    }

    // Notices other than alarms: no alarm id, the time is now.
    function openNotice(snapshotImageSrc, title, text) {
        _resetCamera()
        alarmInfo = ({})
        if (loader)
            loader.openPanel(title, snapshotImageSrc, text, timeText(Date.now()), "")
    }

    function failoverStatusChanged(status, activeServerId, redundantServerId) {
        if (status !== FailoverStatus.running)
            return
        openNotice(systemIcon, qsTr("Failover"),
                   qsTr("#%1 is down\n#%2 is backing up data.")
                   .arg(AS.escapeText(QryCtrl.qryDeviceName(activeServerId)))
                   .arg(AS.escapeText(QryCtrl.qryDeviceName(redundantServerId))))
    }

    function playback() {
        if (loader && alarmInfo.nodeId !== undefined)
            loader.alarmNotifyPlayback(alarmInfo.nodeId, alarmInfo.timestamp)
    }

    property list<QtObject> _connections: [
        Connections {
            target: typeof AlarmManagerPlugin !== "undefined" ? AlarmManagerPlugin : null
            enabled: logic.active
            ignoreUnknownSignals: true
            function onAlarmTriggered(alarmId, name, nodeID, serverTime, deviceName, eventType, eventIndex, type, eventValue) {
                logic.alarmTriggered(alarmId, name, nodeID, serverTime, deviceName, eventType, eventIndex, type, eventValue)
            }
        },
        Connections {
            target: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
            enabled: logic.active
            ignoreUnknownSignals: true
            function onFailoverStatusChanged(status, activeServerId, redundantServerId) {
                logic.failoverStatusChanged(status, activeServerId, redundantServerId)
            }
            function onGetCameraStatusResp(nodeID, camStatus) {
                logic.cameraStatusResponse(nodeID, camStatus)
            }
        },
        Connections {
            target: typeof JoystickPlugin !== "undefined" ? JoystickPlugin : null
            enabled: logic.active
            ignoreUnknownSignals: true
            function onNotifyJoystickAdded() {
                logic.openNotice(logic.joystickIcon, "", qsTr("A joystick is connected"))
            }
            function onNotifyJoystickRemoved() {
                logic.openNotice(logic.joystickIcon, "", qsTr("A joystick is removed"))
            }
        },
        Connections {
            target: logic.snapshotRetriever
            ignoreUnknownSignals: true
            function onSnapshotRetrieved(imageSource, originalResolution) {
                logic.snapshotRetrieved(imageSource, originalResolution)
            }
        }
    ]
}
