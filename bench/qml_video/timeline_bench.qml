import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Record"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Bookmark"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Event"

// The timeline following playback with interval bars in its under layer, against its peer: a stock
// horizontal ListView of the same intervals, each delegate as wide as the time to the next interval
// (so that its bar falls at its time), scrolled by contentX. One shown at a time; a small spinner
// keeps the window drawing every frame, so that a late frame is a step that held the GUI thread.
// The subject "layers" is the timeline with the panel's decoration layers instead of the plain
// bars: as many recording intervals (a list), bookmarks over them and events (models).
Item {
    id: root
    width: 1200
    height: 120

    property string subject: "timeline"
    property int itemCount: 1000
    property int level: KvTimelineRange._1hr
    property real startTime: Date.parse("2024-05-01T12:00:00Z")
    // every interval lies within 15 days either side of the start, half of it recorded
    readonly property real spread: 30 * 24 * 3600000
    readonly property real pxPerMs: 1 / timeline.millisecondPerPixelSize
    property var intervals: []
    property var recordList: []
    property real peerTime: startTime

    function setUp(subjectName, count, zoomLevel) {
        subject = subjectName
        itemCount = count
        level = zoomLevel
        var list = []
        var step = spread / count
        for (var i = 0; i < count; ++i) {
            var s = startTime - spread / 2 + i * step
            list.push({ start: s, end: s + step / 2, next: s + step })
        }
        intervals = list
        timeline.underTmlCompList = []
        timeline.aboveTmlCompList = []
        peer.model = []
        bookmarkModel.clear()
        eventModel.clear()
        timeline.zoomTo(zoomLevel)
        if (subject === "timeline") {
            timeline.setDate(startTime)
            timeline.underTmlCompList = [bars]
        } else if (subject === "layers") {
            recordList = list.map(function (i) { return { startTimestamp: i.start, endTimestamp: i.end } })
            list.forEach(function (i, n) {
                // a bookmark across the end of its recording, an event inside it
                bookmarkModel.append({ idRole: "b" + n, startTimestampRole: i.start + step / 4, endTimestampRole: i.next })
                eventModel.append({ eventTypeRole: 1 + n % 7, startTimestampRole: i.start,
                                    endTimestampRole: i.start + step / 8 })
            })
            timeline.setDate(startTime)
            timeline.underTmlCompList = [recordLayer]
            timeline.aboveTmlCompList = [bookmarkLayer, eventLayer]
        } else {
            peer.model = intervals
            peerTime = startTime
            peer.contentX = (startTime - intervals[0].start) * pxPerMs - timeline.width / 2
        }
    }

    // One step of playback on the subject shown.
    function step(t) {
        if (subject !== "listview") {
            timeline.movingTo(t)
        } else {
            peer.contentX += (t - peerTime) * pxPerMs
            peerTime = t
        }
    }

    // The decorations shown re-placed; on the peer, every delegate re-laid at the same scale.
    function replaceAll() {
        if (subject !== "listview")
            timeline.repaint()
        else
            peer.forceLayout()
    }

    Component {
        id: bars
        TimelineDecorationWrapper {
            id: barLayer
            Repeater {
                model: root.intervals
                delegate: BaseDecorationItem {
                    hostTml: barLayer.timelineHost
                    start: modelData.start
                    end: modelData.end
                    y: 30
                    height: 8
                    Rectangle { anchors.fill: parent; color: "#2ecc71" }
                }
            }
        }
    }

    ListModel { id: bookmarkModel }
    ListModel { id: eventModel }
    Component {
        id: recordLayer
        IntervalTimelineDecoration { qryIntervals: root.recordList }
    }
    Component {
        id: bookmarkLayer
        BookmarkTimelineDecoration { mdTmlBookmarks: bookmarkModel; qryIntervals: root.recordList }
    }
    Component {
        id: eventLayer
        EventTimelineDecoration { mdTmlEvents: eventModel }
    }

    KvTimeline {
        id: timeline
        visible: root.subject !== "listview"
        width: root.width
        height: 41
    }

    ListView {
        id: peer
        visible: root.subject === "listview"
        width: root.width
        height: 41
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        delegate: Item {
            width: (modelData.next - modelData.start) * root.pxPerMs
            height: 41
            Rectangle {
                y: 30
                width: (modelData.end - modelData.start) * root.pxPerMs
                height: 8
                color: "#2ecc71"
            }
        }
    }

    BenchSpinner {
        x: root.width - 20
        y: 100
    }
}
