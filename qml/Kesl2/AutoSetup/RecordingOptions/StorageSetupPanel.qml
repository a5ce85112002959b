import QtQuick 2.15
import "../../fonts"
import "../../Common/NAS"
import "Schedule"

// "Storage": the button that opens the NAS set-up and the server's volumes to record on. The NAS
// button's bottom centre (one pixel below, in scene coordinates) tells the page where the panel goes.
Item {
    id: root

    property var volumeModel: null
    property var recordingGroupModel: null
    readonly property alias volumeControl: volumes
    readonly property alias nasAdditionButton: nasButton
    readonly property int selectedVolumeAmount: volumes.selectedVolumeAmount
    readonly property bool isNASAdditionButtonFocus: nasButton.activeFocus

    signal nasSetupPanelOpened(point position)
    signal nasSetupPanelClosed()
    // a click on a volume
    signal manualRevised()

    function getUnusedVolumeIdx() { return volumes.getUnusedVolumeIdx() }
    function getRemoveVolumeInfo() { return volumes.getRemoveVolumeInfo() }
    function selectVolumeInRecGroup() { volumes.selectVolumeInRecGroup() }
    function setDefaultSelection(on) { volumes.setDefaultSelection(on) }
    function setNASAdditionButtonUnchecked() { nasButton.checked = false }

    implicitHeight: volumes.y + Math.max(volumes.height, 60)

    Text {
        objectName: "storageLabel"
        anchors.verticalCenter: nasButton.verticalCenter
        text: qsTr("Storage")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
    WarningTipWithoutBG {
        id: noVolumeTip
        anchors.right: nasButton.left
        anchors.rightMargin: 16
        anchors.verticalCenter: nasButton.verticalCenter
        text: qsTr("Select at least one volume to record on")
    }
    NewNASStorageButton {
        id: nasButton
        anchors.right: parent.right
        checkable: true
        onClicked: {
            if (checked)
                root.nasSetupPanelOpened(mapToItem(null, width / 2, height + 1))
            else
                root.nasSetupPanelClosed()
        }
    }
    VolumeControl {
        id: volumes
        objectName: "volumeControl"
        y: nasButton.height + 14
        width: root.width
        height: implicitHeight
        volumeModel: root.volumeModel
        recordingGroupModel: root.recordingGroupModel
        onManualRevised: {
            root.manualRevised()
            // the click's own toggle is counted once the button has changed
            Qt.callLater(function () {
                if (volumes.selectedVolumeAmount === 0 && volumes.totalVolumeAmount > 0)
                    noVolumeTip.show(noVolumeTip.text)
            })
        }
    }
}
