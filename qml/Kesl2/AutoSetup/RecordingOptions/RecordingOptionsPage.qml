import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "../../js/Logger.js" as Logger
import "../../Playback/TimelinePanel/Placeholders/Record.js" as Record
import ".."
import "."

// Holds the place of the recording-options page: its interface, the step banner and the Back,
// Ready to use and Cancel buttons, which report as the finished page will (all volumes are offered
// for recording, none is removed); the NAS answers it gets are logged.
Item {
    id: page

    property var nasServerModel: null
    property var nasServerDirModel: null
    property var volumeModel: null
    property var recordingGroupModel: null
    readonly property int recordingScheduleType: RecordingScheduleType.continuous
    readonly property string recordingScheduleContent: ""
    property bool dirty: false

    signal nasServerAdded(string host, string logonDomain, string username, string password)
    signal nasFolderOpened(string path, string logonDomain, string username, string password)
    signal nasRecordingPathAdded(string path, string logonDomain, string username, string password)
    signal nasSetupPageOpened()
    signal nasAddServerCanceled()
    signal back()
    signal readyToCreate(var unusedVolumeIdxList, var removeVolumeInfo)
    signal cancelBtnClicked()

    // What the frame hands the page's NAS panel goes to the log, under "AutoSetupPlaceholder".
    function _record(operation, args) { Record.call(Logger, "recording options", operation, args, "AutoSetupPlaceholder") }

    function resetRecordingSetup() { dirty = false }
    function addNASResult(result, srvId) { _record("addNASResult", arguments) }
    function openNASFolderResult(result, path) { _record("openNASFolderResult", arguments) }
    function markDirty() { dirty = true }
    // The frame closes the page's pop-ups when it leaves the page; this page opens none yet.
    function closePopupPanel() { }

    WizardStepBanner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        step: AutoSetupPageType.recordingOptions
    }
    Text {
        anchors.centerIn: parent
        text: qsTr("Recording options")
        color: "#8a8f94"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Math.round(parent.width * 0.05)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 6
        TextButton {
            objectName: "btnBack"
            minWidth: 90
            text: qsTr("Back")
            onClicked: page.back()
        }
        TextButton {
            objectName: "btnReadyToUse"
            minWidth: 110
            text: qsTr("Ready to use")
            onClicked: {
                var all = []
                for (var i = 0; page.volumeModel && i < (page.volumeModel.count || 0); ++i)
                    all.push(i)
                page.readyToCreate(all, [])
            }
        }
        TextButton {
            objectName: "btnCancel"
            minWidth: 90
            text: qsTr("Cancel")
            onClicked: page.cancelBtnClicked()
        }
    }
}
