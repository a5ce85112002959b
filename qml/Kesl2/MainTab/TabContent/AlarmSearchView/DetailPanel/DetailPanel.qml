import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../fonts"
import "../Component"
import "."

// The focused alarm at the right of the alarm list tab, until its full form comes: the alarm's
// snapshots (which play its cameras), its name, trigger source and status. Closing it pauses the
// gallery's video.
SlidePanel {
    id: root
    objectName: "alarmDetailPanel"

    property var alarmViewModel: null
    readonly property alias viewModel: vm
    readonly property alias gallery: gallery

    position: SlidePosition.panelRight
    color: "#1f2326"

    DetailPanelViewModel {
        id: vm
        viewModel: root.alarmViewModel
    }
    onIsOpenedChanged: if (!isOpened && alarmViewModel) alarmViewModel.pauseVideo()

    Column {
        x: 16
        y: 16
        width: root.width - 32
        spacing: 10
        visible: vm.showDetailPanel && !(root.alarmViewModel && root.alarmViewModel.multipleSelection)
        Gallery {
            id: gallery
            width: parent.width
            height: width * 9 / 16
            viewModel: root.alarmViewModel
            playbackEnabled: true
            alarmId: vm.focusAlarmID
            relayPath: vm.alarmRelayPath
        }
        Repeater {
            model: [{ name: "detailAlarmName", text: vm.alarmName, size: 16 },
                    { name: "detailTriggerSource", text: vm.triggerSourceName, size: 14 },
                    { name: "detailStatus", text: vm.alarmProcessingStatusString, size: 14 }]
            Text {
                objectName: modelData.name
                width: parent.width
                elide: Text.ElideRight
                text: modelData.text
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: modelData.size
            }
        }
    }
}
