import QtQuick 2.15
import "../../../../Common/SlidePanel"
import ".."
import "."

// The chosen event at the right of a search view: the device's picture at the event's time, which
// the tile under it plays on request, and the event's type, description, time and station-device
// below. Every new event tells the view to play it (`playbackVideo`): the view fills the timeline
// of the tile.
//   DetailPanel { model: results; logic: resultLogic
//                 onPlaybackVideo: tab.showTimelineOf(nodeId, timestamp)
//                 onOpenPlayPanel: eventViewModel.openPlayPanel(nodeID, timestamp) }
//   detail.openPanelAndPlay(table.currentRow)
SlidePanel {
    id: root
    objectName: "eventDetailPanel"

    property var model: null
    // the search's display logic: `getDisplayText(role, value)` gives the event type's text
    property var logic: null
    property alias retriever: snapshot.retriever
    readonly property alias viewModel: vm
    readonly property alias snapshotView: snapshot
    readonly property alias viewCell: snapshot.viewCell
    readonly property int pictureHeight: 235

    signal playbackVideo(var nodeId, real timestamp)
    signal openPlayPanel(var nodeID, real timestamp)

    function displayText(role, value) {
        if (logic && typeof logic.getDisplayText === "function")
            return String(logic.getDisplayText(role, value))
        return value === undefined || value === null ? "" : String(value)
    }
    // The event of the row: the tile stopped and hidden, the device's picture at the event's time.
    function updatePanel(row) {
        snapshot.reset()
        vm.read(model, row)
        snapshot.showSnapshot(vm.deviceID, vm.timestamp)
        root.playbackVideo(vm.deviceID, vm.timestamp)
    }
    function openPanel(row) {
        updatePanel(row)
        open()
    }
    function openPanelAndPlay(row) {
        openPanel(row)
        play()
    }
    function play() { return snapshot.play() }

    position: SlidePosition.panelRight
    width: 420
    color: "#1f2326"

    DetailPanelViewModel { id: vm }

    Column {
        x: 16
        y: 16
        width: root.width - 32
        spacing: 10

        SnapshotView {
            id: snapshot
            objectName: "detailSnapshotView"
            width: parent.width
            height: root.pictureHeight
            onPlayed: root.playbackVideo(root.viewModel.deviceID, root.viewModel.timestamp)
            onOpenPlayPanel: root.openPlayPanel(nodeID, timestamp)
        }
        DetailInfoText {
            objectName: "detailEventType"
            font.pixelSize: 16
            color: "#ffffff"
            text: vm.row < 0 ? "" : root.displayText(ModelRoles.eventType, vm.eventType)
        }
        DetailInfoText {
            objectName: "detailDescription"
            text: vm.description
        }
        DetailInfoText {
            objectName: "detailTime"
            text: vm.time
        }
        DetailInfoText {
            objectName: "detailStationDevice"
            text: vm.title
        }
    }
}
