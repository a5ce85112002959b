import QtQuick 2.15
import "../../fonts"
import "../RecordingOptions"
import ".."

// Holds the place of the construction page: it keeps what the frame hands it and shows while it
// runs; finishing or going back is reported through finished and backToSetting.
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
    property int constructionStep: 0

    signal backToSetting()
    signal finished()

    function openAndCreateRecGroup(unusedVolumeIdxList, removeVolumeInfo) {
        page.unusedVolumeIdxList = unusedVolumeIdxList
        page.removeVolumeInfo = removeVolumeInfo
        constructionStep = 2
        visible = true
    }
    function close() {
        constructionStep = 0
        visible = false
    }

    visible: false

    WizardStepBanner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        step: AutoSetupPageType.recordingOptions
    }
    Text {
        anchors.centerIn: parent
        text: qsTr("Applying recording options to devices")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
}
