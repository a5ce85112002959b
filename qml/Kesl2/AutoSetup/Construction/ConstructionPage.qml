import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "../../Common/Loading"
import "../../Common/FailedDeviceTable"
import "../../Common/PageStatus/ProgressStatus"
import "../../Common/RecordingManagement"
import "../../KorvQuick/KvButton"
import "../../js/Logger.js" as Logger
import "../AddDevice/DeviceRows.js" as Rows
import "../AddDevice"
import "../RecordingOptions"
import ".."
import "."

// The wizard's last stage. With the chosen devices, volumes and schedule it changes the server's
// recording groups, inserts every camera channel spread over the groups, and applies the schedule
// to all cameras; each stage that fails stops on a screen that offers going back or on.
Item {
    id: page

    property var insertedDeviceIds: []
    property bool useNtp: true
    property int recScheduleType: RecordingScheduleType.continuous
    property string recScheduleContent: ""
    property var volumeModel: null
    property var recordingGroupModel: null
    property var unusedVolumeIdxList: []
    property var removeVolumeInfo: []

    property int constructionStep: ConstructionStepType.none
    property string reqIdForInsertCamera: ""
    property string reqIdForPrepareCreateSchedule: ""
    property int totalDeviceNum: 0
    property int currentTryInsertedNum: 0
    property var volumeIdxList: []
    property int totalProcessGroupNum: 0
    property int currentProcessGroupNum: 0
    property int failedGroupNum: 0
    property bool removePathFailed: false
    // the recording groups the server reports now (Skip after a group failure needs one)
    property int groupCount: 0

    readonly property var recordings: typeof RecordingManagementPlugin !== "undefined" ? RecordingManagementPlugin : null
    readonly property var schedules: typeof RecordingScheduleSettingPlugin !== "undefined"
                                     ? RecordingScheduleSettingPlugin : null
    readonly property var search: typeof DeviceSearchPlugin !== "undefined" ? DeviceSearchPlugin : null
    readonly property alias retryLogic: retry
    readonly property alias failedDeviceTable: failedTable
    readonly property alias progress: ring
    readonly property alias successState: success

    signal backToSetting()
    signal finished()

    function openAndCreateRecGroup(unusedVolumeIdxList, removeVolumeInfo) {
        page.unusedVolumeIdxList = unusedVolumeIdxList
        page.removeVolumeInfo = removeVolumeInfo
        visible = true
        core.reset()
        volumeIdxList = (unusedVolumeIdxList || []).slice()
        removePathFailed = false
        var groupIds = [], paths = []
        for (var i = 0; i < (removeVolumeInfo || []).length; ++i) {
            groupIds.push(removeVolumeInfo[i].groupID)
            paths.push(removeVolumeInfo[i].path)
        }
        _setProgress(0, 0)
        constructionStep = ConstructionStepType.progressing
        if (groupIds.length === 0 || paths.length === 0) {
            _createRecGroup()
            return
        }
        core.removing = true
        recordings.removePathFromRecordingGroup(groupIds, paths)
    }
    function close() {
        core.reset()
        constructionStep = ConstructionStepType.none
        visible = false
    }

    function _log(text) { Logger.info(text, "AutoSetup") }
    function _setProgress(current, total) {
        if (total <= 0)
            ring.setCurrent(0)
        else if (current <= total)
            ring.setCurrent(Math.round(current * 100 / total))
    }
    function _cameraModel() { return search ? search.getCameraModel() : null }
    function _groupIds() {
        var ids = []
        var n = Rows.count(recordingGroupModel)
        for (var i = 0; i < n; ++i)
            ids.push(Rows.row(recordingGroupModel, i).idRole)
        groupCount = n
        return ids
    }
    // A network volume records at its root; a local one in the "Recordings" folder of its root.
    function _volumePath(idx) {
        var v = Rows.row(volumeModel, idx)
        if (v.isNASRole)
            return { path: v.rootPathRole, type: RecordingPathType.netDomain }
        var root = String(v.rootPathRole)
        if (root.charAt(root.length - 1) === "/")
            root = root.substring(0, root.length - 1)
        return { path: root + "\\\\Recordings", type: RecordingPathType.local }
    }

    // Storage: new volumes join the first group, or with many devices get one group each.
    function _createRecGroup() {
        constructionStep = ConstructionStepType.progressing
        _setProgress(0, 0)
        if (volumeIdxList.length === 0) {
            addingDeviceProcedure(insertedDeviceIds)
            return
        }
        var perVolume = insertedDeviceIds.length >= 16
        var groups = _groupIds()
        if (!perVolume && groups.length === 0) {
            _log("Add path to recording group failed, model count <= 0")
            constructionStep = ConstructionStepType.createRecGroupFailed
            return
        }
        totalProcessGroupNum = volumeIdxList.length
        currentProcessGroupNum = 0
        failedGroupNum = 0
        for (var i = 0; i < volumeIdxList.length; ++i) {
            var p = _volumePath(volumeIdxList[i])
            if (perVolume)
                recordings.addRecordingGroup("Recording Group", p.path, p.type)
            else
                recordings.addPathToRecordingGroup(groups[0], p.path, p.type)
        }
    }
    function _groupAnswered(success) {
        if (totalProcessGroupNum <= 0)
            return
        recordings.getRecordingGroup()
        ++currentProcessGroupNum
        if (!success)
            ++failedGroupNum
        _log("SettingRecordingGroup current:" + currentProcessGroupNum + ", failed:" + failedGroupNum)
        _setProgress(currentProcessGroupNum, totalProcessGroupNum)
        if (currentProcessGroupNum < totalProcessGroupNum)
            return
        var failed = failedGroupNum > 0
        totalProcessGroupNum = 0
        currentProcessGroupNum = 0
        failedGroupNum = 0
        if (failed)
            constructionStep = ConstructionStepType.createRecGroupFailed
        else
            reqIdForInsertCamera = String(recordings.getRecordingGroup())
    }

    // Cameras: every channel of every chosen device, the devices spread over the groups in turn.
    function addingDeviceProcedure(ids) {
        var model = _cameraModel()
        retry.clearFailedDeviceInfo()
        currentTryInsertedNum = 0
        totalDeviceNum = insertLogic.getNumAddedCamera(model, ids)
        constructionStep = ConstructionStepType.progressing
        _setProgress(0, 0)
        if (totalDeviceNum === 0) {
            _prepareSchedule()
            return
        }
        var groups = _noGroupStops()
        if (!groups)
            return
        insertLogic.insertCamera(model, ids, function (i) { return groups[i % groups.length] })
    }
    // The group ids, or null (and the group-failure screen) when the server has none to insert into.
    function _noGroupStops() {
        var groups = _groupIds()
        if (groups.length > 0)
            return groups
        _log("No recording group to insert cameras into")
        totalDeviceNum = 0
        constructionStep = ConstructionStepType.createRecGroupFailed
        return null
    }
    function _insertAnswered() {
        ++currentTryInsertedNum
        _setProgress(currentTryInsertedNum, totalDeviceNum)
        if (currentTryInsertedNum < totalDeviceNum)
            return
        totalDeviceNum = 0
        currentTryInsertedNum = 0
        if (retry.getFailedDeviceCount() > 0) {
            failedTable.setFailedDeviceInfo(retry.failedDeviceInfo)
            constructionStep = ConstructionStepType.addingDeviceFailed
            return
        }
        insertedDeviceIds = []
        _prepareSchedule()
    }
    // Sends the failed channels again; one that cannot be sent (its device is unknown or no
    // longer has the channel) fails again at once with its code, so the pass still completes.
    function tryInsertAgain() {
        var failed = retry.failedDeviceInfo
        var count = retry.getFailedDeviceCount()
        retry.clearFailedDeviceInfo()
        currentTryInsertedNum = 0
        totalDeviceNum = count
        constructionStep = ConstructionStepType.progressing
        _setProgress(0, 0)
        if (count === 0) {
            _prepareSchedule()
            return
        }
        var groups = _noGroupStops()
        if (!groups)
            return
        var model = _cameraModel()
        var getGroup = function (s) { return groups[s % groups.length] }
        var unsent = []
        var s = 0
        for (var i = 0; i < failed.length; ++i) {
            var e = failed[i]
            for (var k = 0; k < e.channels.length; ++k, ++s) {
                if (e.deviceID === undefined
                        || !insertLogic.insertCameraByChannel(model, e.deviceID, e.channels[k], s, getGroup))
                    unsent.push([e.deviceIP, e.devicePort, e.channels[k], e.errorCodes[k]])
            }
        }
        for (var u = 0; u < unsent.length; ++u) {
            retry.composeFailedDeviceInfo(unsent[u][0], unsent[u][1], unsent[u][2], unsent[u][3])
            _insertAnswered()
        }
    }

    // Schedule: once the group model lists the new cameras, every camera gets the chosen schedule.
    function _prepareSchedule() {
        constructionStep = ConstructionStepType.progressing
        reqIdForPrepareCreateSchedule = String(recordings.getRecordingGroup())
    }
    function _createSchedule(reqId) {
        _log("onGetRecordingGroupResponded and prepare to create recording schedule: reqId:" + reqId)
        var pairs = parser.parse(recordingGroupModel)
        _log("Create recording schedule: type = " + recScheduleType + ", [node id : group id] : "
             + parser.toLogString(pairs))
        constructionStep = ConstructionStepType.progressing
        core.awaitingSchedule = true
        switch (recScheduleType) {
        case RecordingScheduleType.continuous:
            schedules.setDefaultContinuousRecording(pairs)
            break
        case RecordingScheduleType.event:
            schedules.setDefaultEventRecording(pairs)
            break
        case RecordingScheduleType.customize:
        case RecordingScheduleType.userDefined:
            schedules.setCustomizeRecording(recScheduleContent, pairs)
            break
        default:
            schedules.setDefaultNotRecording(pairs)
        }
    }
    function _scheduleAnswered(ok) {
        if (!core.awaitingSchedule)
            return
        core.awaitingSchedule = false
        constructionStep = ok ? ConstructionStepType.done : ConstructionStepType.createRecScheduleFailed
        if (ok)
            success.start()
    }

    visible: false

    QtObject {
        id: core
        property bool removing: false
        property bool awaitingSchedule: false
        function reset() {
            removing = false
            awaitingSchedule = false
            page.reqIdForInsertCamera = ""
            page.reqIdForPrepareCreateSchedule = ""
            page.totalDeviceNum = 0
            page.currentTryInsertedNum = 0
            page.totalProcessGroupNum = 0
            page.currentProcessGroupNum = 0
            page.failedGroupNum = 0
        }
    }

    InsertCameraLogic {
        id: insertLogic
        useNtp: page.useNtp
    }
    RetryInsertLogic {
        id: retry
        deviceModel: page.search ? page.search.getCameraSortFilterModel() : null
    }
    RecordingGroupModelParser { id: parser }

    Connections {
        target: page.recordings
        ignoreUnknownSignals: true
        function onRemovePathFromRecordingGroupResp(success, finish) {
            if (!core.removing)
                return
            if (!success) {
                core.removing = false
                page.removePathFailed = true
                page.constructionStep = ConstructionStepType.createRecGroupFailed
            } else if (finish) {
                core.removing = false
                page._createRecGroup()
            }
        }
        function onAddRecordingGroupResponded(ok) { page._groupAnswered(ok) }
        function onAddPathToRecordingGroupResponded(ok) { page._groupAnswered(ok) }
        function onCreateDirectoryResponded(ok) { page._log("createDirectoryResponded: " + ok) }
        function onGetRecordingGroupResponded(reqId) {
            page._groupIds()
            var id = String(reqId)
            if (id === "")
                return
            if (id === page.reqIdForInsertCamera) {
                page.reqIdForInsertCamera = ""
                page.addingDeviceProcedure(page.insertedDeviceIds)
            } else if (id === page.reqIdForPrepareCreateSchedule) {
                page.reqIdForPrepareCreateSchedule = ""
                page._createSchedule(id)
            }
        }
    }
    Connections {
        target: typeof DeviceManagerPlugin !== "undefined" ? DeviceManagerPlugin : null
        ignoreUnknownSignals: true
        function onInsertCameraResp(returnCode, camID, camIP, camPort, channel) {
            if (page.totalDeviceNum <= 0)
                return
            page._log("onInsertCameraResp, returnCode:" + returnCode + ",camID:" + camID + ",camIP:" + camIP
                      + ",channel:" + channel)
            if (String(returnCode) !== "0")
                retry.composeFailedDeviceInfo(camIP, camPort, channel, returnCode)
            page._insertAnswered()
        }
    }
    Connections {
        target: page.schedules
        ignoreUnknownSignals: true
        function onSetDefaultContinuousRecordingResp(success) { page._scheduleAnswered(success) }
        function onSetDefaultEventRecordingResp(success) { page._scheduleAnswered(success) }
        function onSetCustomizeRecordingResp(success) { page._scheduleAnswered(success) }
        function onSetDefaultNotRecordingResp(success) { page._scheduleAnswered(success) }
    }

    // A click anywhere on the page takes the keyboard focus.
    MouseArea {
        anchors.fill: parent
        onPressed: page.forceActiveFocus()
    }

    WizardStepBanner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        step: AutoSetupPageType.recordingOptions
    }

    Item {
        id: progressingState
        objectName: "progressingState"
        anchors.fill: parent
        visible: page.constructionStep === ConstructionStepType.progressing
        ProgressCircle {
            id: ring
            objectName: "constructionProgress"
            radius: 48
            lineWidth: 4
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.round(parent.height * 0.4) - radius
        }
        Text {
            objectName: "progressingText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: ring.bottom
            anchors.topMargin: 24
            text: qsTr("Applying recording options to devices")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 16
        }
    }

    StepFailedScreen {
        objectName: "createRecGroupFailedState"
        anchors.fill: parent
        visible: page.constructionStep === ConstructionStepType.createRecGroupFailed
        title: qsTr("Failed to apply recording options")
        forwardText: qsTr("Skip")
        forwardEnabled: page.groupCount > 0
        onBack: {
            page.recordings.getRecordingGroup()
            page.backToSetting()
        }
        onForward: page.addingDeviceProcedure(page.insertedDeviceIds)
    }

    StepFailedScreen {
        objectName: "addDeviceFailedState"
        anchors.fill: parent
        visible: page.constructionStep === ConstructionStepType.addingDeviceFailed
        title: qsTr("Failed to add")
        forwardText: qsTr("Skip")
        onBack: page.backToSetting()
        onForward: page._prepareSchedule()
        TextButton {
            id: tryAgainButton
            objectName: "btnTryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            minWidth: 110
            text: qsTr("Try again")
            buttonColor: KvButtonAppearance.buttonColor
            onClicked: page.tryInsertAgain()
        }
        FailedDeviceTable {
            id: failedTable
            objectName: "failedDeviceTable"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: tryAgainButton.bottom
            anchors.topMargin: 16
            width: Math.min(720, Math.round(page.width * 0.7))
            height: Math.min(contentHeight, Math.round(page.height * 0.4))
        }
    }

    StepFailedScreen {
        objectName: "createRecScheduleFailedState"
        anchors.fill: parent
        visible: page.constructionStep === ConstructionStepType.createRecScheduleFailed
        title: qsTr("Failed to apply recording options")
        forwardText: qsTr("Finish")
        onBack: page.backToSetting()
        onForward: page.finished()
    }

    SuccessFeedback {
        id: success
        objectName: "successState"
        anchors.fill: parent
        visible: page.constructionStep === ConstructionStepType.done
        landingY: Math.round(height * 0.4)
        onFinish: page.finished()
    }

    Connections {
        target: page.recordingGroupModel
        ignoreUnknownSignals: true
        function onRowsInserted() { page._groupIds() }
        function onRowsRemoved() { page._groupIds() }
        function onModelReset() { page._groupIds() }
    }
    onRecordingGroupModelChanged: _groupIds()
}
