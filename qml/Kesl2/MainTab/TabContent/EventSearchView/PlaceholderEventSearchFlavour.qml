import QtQuick 2.15
import "DetailPanel"

// Stands in for an event search flavour that is not built yet: the tab's view model, the detail
// panel whose tile plays the chosen event (`viewCell`) and the signal a flavour sends when it plays
// one. Its owner gives the panel a result model and a row.
Item {
    id: flavour

    property var eventViewModel: null
    property string title: ""
    readonly property alias detailPanel: detail
    readonly property var viewCell: detail.viewCell

    signal playbackVideo(var nodeId, real timestamp)

    Text {
        anchors.centerIn: parent
        color: "#8a8f94"
        font.pixelSize: 16
        text: flavour.title
    }

    DetailPanel {
        id: detail
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        onPlaybackVideo: flavour.playbackVideo(nodeId, timestamp)
        onOpenPlayPanel: if (flavour.eventViewModel) flavour.eventViewModel.openPlayPanel(nodeID, timestamp)
    }
}
