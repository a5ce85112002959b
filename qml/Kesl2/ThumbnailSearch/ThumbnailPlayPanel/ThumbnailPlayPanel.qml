import QtQuick 2.15
import "../../Common/SimplePlayPanel"
import "../../Playback/TimelinePanel/Decoration/Thumbnail"
import "../../Playback/PlayControlMediator"
import "../../Playback/TimelinePanel"

// The player of the thumbnail search: the clip player positioned on snapshot times, with a mark
// on its timeline at each snapshot that has a picture. A mark clicked plays (or rewinds) from it.
SimplePlayPanel {
    id: root
    objectName: "thumbnailPlayPanel"

    readonly property alias marksModel: marks

    // times: the snapshot times with a picture, in order
    function setSnapshotTimes(times) {
        marks.clear()
        for (var i = 0; i < times.length; ++i)
            marks.append({ idRole: "thumbnail" + i, startTimestampRole: times[i], endUtcTSRole: times[i] })
    }
    function markClicked(timestamp) {
        if (simpleTimelinePlayStatus === TimelineStatus.rewinding)
            rewind(timestamp)
        else
            play(timestamp)
    }

    playingMode: ePlayingMode.eStartTimeOnlyPlaying
    snapshotPostfixNotation: "THUMBNAIL_PLAY_PANEL"
    addonIntervalModel: marks
    addonIntervalCompList: [markLayer]

    ListModel { id: marks }

    Component {
        id: markLayer
        ThumbnailTimelineDecoration {
            objectName: "thumbnailMarks"
            mdTmlThumbnails: marks
            onThumbnailClicked: root.markClicked(timestamp)
        }
    }
}
