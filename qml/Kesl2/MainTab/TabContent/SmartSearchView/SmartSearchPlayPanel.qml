import QtQuick 2.15
import "../../../Common/SimplePlayPanel"
import "."

// The smart search's player of a result: the clip player from the result's start, with the found
// intervals under its timeline.
SimplePlayPanel {
    id: root
    objectName: "smartSearchPlayPanel"

    property var qryIntervals: []

    title: qsTr("Smart search II")
    playingMode: ePlayingMode.eStartTimeOnlyPlaying
    snapshotPostfixNotation: "SMART_SRCH_PLAY_PANEL"
    showThumbnailCtrl: false
    showBookmarkCollectionButton: false
    addonIntervalCompList: [foundSection]

    Component {
        id: foundSection
        FoundIntervalDecoration {
            objectName: "foundIntervalSection"
            qryIntervals: root.qryIntervals
        }
    }
}
