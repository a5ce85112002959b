import QtQuick 2.15
import "../../../../Common/SimplePlayPanel"

// The event search tab's player of one device from an event's time. It opens and closes with the
// view model's `showEventPlayPanel`; its thumbnail-search request goes through the view model.
SimplePlayPanel {
    id: root
    objectName: "eventPlayPanel"

    property var eventViewModel: null

    title: qsTr("Event playback")
    playingMode: ePlayingMode.eStartTimeOnlyPlaying
    showBookmarkCollectionButton: false

    onClosed: if (eventViewModel) eventViewModel.closePlayPanel()
    onOpenThumbnailSearchPanel: if (eventViewModel) eventViewModel.openThumbnailSearchPanel(nodeID, timestamp, resolution)
}
