import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../KorvQuick/KvScrollArea"
import "../../../../fonts"
import "../Component"
import "."

// The focused alarm at the right of the alarm list tab: its snapshots (which play its cameras), its
// facts and status; for an alarm of the local server also its history, a comment and the
// acknowledge button. Several alarms selected show the multiple-selection picture. Closing the
// panel pauses the gallery's video.
SlidePanel {
    id: root
    objectName: "alarmDetailPanel"

    property var alarmViewModel: null
    readonly property alias viewModel: vm
    readonly property alias gallery: gallery
    readonly property alias statusBox: statusBox
    readonly property alias historyList: history
    readonly property alias acknowledgment: ack
    readonly property bool multipleShown: multiple.visible

    // the newest change in sight
    function scrollHistoryToEnd() {
        if (history.followEnd)
            history.positionViewAtEnd()
    }

    position: SlidePosition.panelRight
    color: "#1f2326"

    DetailPanelViewModel {
        id: vm
        viewModel: root.alarmViewModel
    }
    onIsOpenedChanged: if (!isOpened && alarmViewModel) alarmViewModel.pauseVideo()

    Image {
        id: multiple
        objectName: "detailMultipleSelection"
        anchors.centerIn: parent
        visible: !!root.alarmViewModel && root.alarmViewModel.multipleSelection
        source: "../../../../img/illustration_alarm_multiple_selection.svg"
    }
    Column {
        id: content
        objectName: "detailContent"
        x: 16
        y: 16
        width: root.width - 32
        height: root.height - 32
        spacing: 12
        visible: vm.showDetailPanel && !multiple.visible
        Gallery {
            id: gallery
            width: parent.width
            height: width * 9 / 16
            viewModel: root.alarmViewModel
            playbackEnabled: true
            alarmId: vm.focusAlarmID
            relayPath: vm.alarmRelayPath
        }
        BasicInfoPanel {
            width: parent.width
            viewModel: vm
        }
        // a sub-station's alarm: its status as text
        BasicInfoText {
            objectName: "detailStatusText"
            width: parent.width
            visible: vm.isSubstation
            caption: qsTr("Status")
            value: qsTranslate("VariableTrans", vm.alarmProcessingStatusString)
        }
        Row {
            objectName: "detailStatusRow"
            visible: !vm.isSubstation
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 80
                text: qsTr("Status")
                color: "#c5cace"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            StatusComboBox {
                id: statusBox
                objectName: "detailStatusBox"
                width: content.width - 90
                host: root
                status: vm.alarmProcessingStatus
                onChosen: vm.alarmProcessingStatus = status
            }
        }
        HistoryDivider {
            width: parent.width
            visible: !vm.isSubstation
        }
        Item {
            width: parent.width
            height: Math.max(60, content.height - y - ack.height - content.spacing)
            visible: !vm.isSubstation
            ListView {
                id: history
                objectName: "historyList"
                anchors.fill: parent
                clip: true
                model: vm.historyDataModel
                delegate: HistoryItemDelegate {
                    width: history.width
                    record: modelData
                }
                // the entries measure themselves once made: the list stays at its end while
                // they do, until the user moves it
                property bool followEnd: false
                onCountChanged: {
                    followEnd = true
                    Qt.callLater(root.scrollHistoryToEnd)
                }
                onContentHeightChanged: if (followEnd) Qt.callLater(root.scrollHistoryToEnd)
                onMovementStarted: followEnd = false
            }
            Image {
                objectName: "detailNoHistory"
                anchors.centerIn: parent
                visible: vm.showNoHistory
                source: "../../../../img/illustration_alarm_no_history.svg"
            }
        }
        AcknowledgmentPanel {
            id: ack
            width: parent.width
            visible: !vm.isSubstation
            viewModel: vm
        }
    }
}
