import QtQuick 2.15
import "../../Common/Button"
import "../../Common/NAS"
import "../../Common/Schedule"
import "../../ConfigCommon"
import ".."
import "."

// The wizard's second page: the recording schedule for every new camera (a built-in schedule or a
// saved template, drawn in the schedule editor) and the volumes to record on (the server's or a NAS
// folder). "Ready to use" counts down from 30 seconds as the page opens and presses itself unless
// the user touches the page first: any use of the page makes it dirty, which stops the countdown.
Item {
    id: page

    property var nasServerModel: null
    property var nasServerDirModel: null
    property var volumeModel: null
    property var recordingGroupModel: null
    readonly property int recordingScheduleType: setupPanel.recordingScheduleType
    readonly property string recordingScheduleContent: setupPanel.recordingScheduleContent
    property bool dirty: false
    readonly property int staySec: 30
    readonly property alias recordingSetupPanel: setupPanel
    readonly property alias nasSetupPanel: nasPanel
    readonly property alias schedulePanelLoader: scheduleEditor
    readonly property alias readyButton: readyButton

    signal nasServerAdded(string host, string logonDomain, string username, string password)
    signal nasFolderOpened(string path, string logonDomain, string username, string password)
    signal nasRecordingPathAdded(string path, string logonDomain, string username, string password)
    signal nasSetupPageOpened()
    signal nasAddServerCanceled()
    signal back()
    signal readyToCreate(var unusedVolumeIdxList, var removeVolumeInfo)
    signal cancelBtnClicked()

    function resetRecordingSetup() {
        dirty = false
        readyButton.startCountdown(staySec)
    }
    function addNASResult(result, srvId) { nasPanel.addNASResult(result, srvId) }
    function openNASFolderResult(result, path) { nasPanel.openNASFolderResult(result, path) }
    function markDirty() { dirty = true }
    function closePopupPanel() { nasPanel.close() }

    onDirtyChanged: {
        if (dirty)
            readyButton.stopCountdown()
    }

    QtObject {
        id: core
        // where the NAS panel's top belongs: one pixel under its button
        property real nasTop: 0
        // and the x it is centred on
        property real nasCentre: 0
        property bool nasOpened: false
    }

    // A click anywhere on the page (outside its controls) closes the pop-ups and counts as a use.
    MouseArea {
        objectName: "recordingOptionsBackground"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: {
            page.forceActiveFocus()
            page.markDirty()
        }
    }

    WizardStepBanner {
        id: banner
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        step: AutoSetupPageType.recordingOptions
    }

    ConfigPageScrollArea {
        id: scrollArea
        objectName: "recordingOptionsScrollArea"
        y: banner.y + banner.height + 30
        width: parent.width
        height: Math.max(0, buttons.y - 20 - y)
        onClicked: page.markDirty()
        onScrollStarted: page.markDirty()

        Item {
            width: scrollArea.width
            height: setupPanel.height + 20
            RecordingSetupPanel {
                id: setupPanel
                objectName: "recordingSetupPanel"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(scrollArea.width - page.width * 0.1, 595)
                volumeModel: page.volumeModel
                recordingGroupModel: page.recordingGroupModel
                onManualRevised: page.markDirty()
                onNasSetupPanelOpened: {
                    page.markDirty()
                    var p = page.mapFromItem(null, position.x, position.y)
                    core.nasTop = p.y
                    core.nasCentre = p.x
                    core.nasOpened = true
                    nasPanel.open()
                    page.nasSetupPageOpened()
                }
                onNasSetupPanelClosed: {
                    page.markDirty()
                    nasPanel.close()
                }
                onCustomizePanelOpened: {
                    page.markDirty()
                    scheduleEditor.openPanel(name, content)
                }
                // what the server applies now is checked once the templates are known
                onAllScheduleObtained: getCurrentSchedule()
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: Math.round(parent.width * 0.05)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 6
        TextButton {
            objectName: "btnBack"
            minWidth: 90
            text: qsTr("Back")
            onClicked: {
                page.markDirty()
                page.back()
            }
        }
        CountdownButton {
            id: readyButton
            objectName: "btnReadyToUse"
            minWidth: 110
            text: qsTr("Ready to use")
            enabled: setupPanel.selectedVolumeAmount > 0
            onClicked: {
                // the countdown ends in a click even on a disabled button; that one does nothing
                if (!enabled)
                    return
                page.readyToCreate(setupPanel.getUnusedVolumeIdx(), setupPanel.getRemoveVolumeInfo())
            }
        }
        TextButton {
            objectName: "btnCancel"
            minWidth: 90
            text: qsTr("Cancel")
            onClicked: {
                page.markDirty()
                page.cancelBtnClicked()
            }
        }
    }

    NASSetupPanel {
        id: nasPanel
        objectName: "nasSetupPanel"
        z: 5
        // moved up when it would pass the page's bottom, again whenever its height changes; kept
        // inside the page's sides too (centred on a button near the page's edge it would be cut off)
        x: Math.round(Math.max(0, Math.min(core.nasCentre - width / 2, page.width - width)))
        y: Math.round(Math.max(0, Math.min(core.nasTop, page.height - height)))
        nasServerModel: page.nasServerModel
        nasServerDirModel: page.nasServerDirModel
        onServerAdded: {
            page.markDirty()
            page.nasServerAdded(host, logonDomain, username, password)
        }
        onFolderOpened: {
            page.markDirty()
            page.nasFolderOpened(path, logonDomain, username, password)
        }
        onRecordingPathAdded: {
            page.markDirty()
            page.nasRecordingPathAdded(path, logonDomain, username, password)
        }
        onAddServerCanceled: page.nasAddServerCanceled()
        onVisibleChanged: {
            if (visible || !core.nasOpened)
                return
            core.nasOpened = false
            page.nasAddServerCanceled()
            if (!setupPanel.isNASAdditionButtonFocus)
                setupPanel.setNASAdditionButtonUnchecked()
        }
    }

    MouseEventMask {
        objectName: "recordingScheduleMask"
        visible: scheduleEditor.active
        z: 9
    }
    RecordingSchedulePanelLoader {
        id: scheduleEditor
        anchors.centerIn: parent
        z: 10
        onActiveChanged: {
            if (!active)
                setupPanel.uncheckNewScheduleTemplateButton()
        }
    }

    Component.onCompleted: setupPanel.setDefaultSelection(true)
}
