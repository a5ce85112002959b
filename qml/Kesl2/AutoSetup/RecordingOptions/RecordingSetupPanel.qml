import QtQuick 2.15
import "../../Common/Divider"

// The page's content: the schedule choice above the storage choice.
Column {
    id: root

    property var volumeModel: null
    property var recordingGroupModel: null
    readonly property alias scheduleSetupPanel: schedule
    readonly property alias storageSetupPanel: storage
    readonly property int recordingScheduleType: schedule.recordingScheduleType
    readonly property string recordingScheduleContent: schedule.recordingScheduleContent
    readonly property int selectedVolumeAmount: storage.selectedVolumeAmount
    readonly property bool isNASAdditionButtonFocus: storage.isNASAdditionButtonFocus

    signal nasSetupPanelOpened(point position)
    signal nasSetupPanelClosed()
    signal customizePanelOpened(string name, string content)
    // a user's change of the schedule or the volumes
    signal manualRevised()
    signal allScheduleObtained()
    signal currentScheduleObtained()

    function getUnusedVolumeIdx() { return storage.getUnusedVolumeIdx() }
    function getRemoveVolumeInfo() { return storage.getRemoveVolumeInfo() }
    function selectVolumeInRecGroup() { storage.selectVolumeInRecGroup() }
    function setDefaultSelection(on) { storage.setDefaultSelection(on) }
    function setNASAdditionButtonUnchecked() { storage.setNASAdditionButtonUnchecked() }
    function uncheckNewScheduleTemplateButton() { schedule.uncheckNewScheduleTemplateButton() }
    function getCurrentSchedule() { schedule.getCurrentSchedule() }

    spacing: 24

    ScheduleSetupPanel {
        id: schedule
        objectName: "scheduleSetupPanel"
        width: root.width
        height: implicitHeight
        onScheduleChanged: root.manualRevised()
        onCustomizePanelOpened: root.customizePanelOpened(name, content)
        onAllScheduleObtained: root.allScheduleObtained()
        onCurrentScheduleObtained: root.currentScheduleObtained()
    }
    HorizontalDivider {
        objectName: "recordingSetupDivider"
        width: root.width
    }
    StorageSetupPanel {
        id: storage
        objectName: "storageSetupPanel"
        width: root.width
        height: implicitHeight
        volumeModel: root.volumeModel
        recordingGroupModel: root.recordingGroupModel
        onNasSetupPanelOpened: root.nasSetupPanelOpened(position)
        onNasSetupPanelClosed: root.nasSetupPanelClosed()
        onManualRevised: root.manualRevised()
    }
}
