import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "ProbeItems.js" as ProbeItems

// The timeline as the program runs it, made in the program's engine by the remote-control test
// plug-in: placed at an instant around the 2024 spring change of the clocks in Berlin and at a
// midnight, it reports the labels it shows, which come from the site's server-information plug-in.
Item {
    id: probe
    signal report(string line)
    width: 600
    height: 41

    KvTimeline { id: timeline; anchors.fill: parent }

    function find(item, name) { return ProbeItems.find(item, name) }
    // Labels of the slices from..to (UTC ms), and the date shown above a slice, if any.
    function shown(from, to) {
        var slices = find(timeline, "timelineSlices")
        var labels = [], dates = []
        for (var i = 0; i < slices.count; ++i) {
            var slice = slices.itemAt(i)
            if (slice.utcTimestamp < from || slice.utcTimestamp > to)
                continue
            labels.push(find(slice, "timeLabel").text)
            var date = find(slice, "dateLabel")
            if (date.visible)
                dates.push(find(slice, "timeLabel").text + "=" + date.text)
        }
        return "labels=" + labels.join(",") + " dates=[" + dates.join(",") + "]"
    }

    // on a later turn: the plug-in listens once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: probe.run()
    }
    function run() {
        timeline.setDate(Date.parse("2024-03-31T01:01:00Z"))
        report("timeline change span=" + (timeline.visualTailTimestamp - timeline.visualHeadTimestamp) + " "
               + shown(Date.parse("2024-03-31T00:50:00Z"), Date.parse("2024-03-31T01:10:00Z")))
        timeline.zoomTo(KvTimelineRange._6hr)
        timeline.setDate(Date.parse("2024-05-01T22:30:00Z"))
        report("timeline midnight " + shown(Date.parse("2024-05-01T20:00:00Z"), Date.parse("2024-05-02T00:00:00Z")))
    }
}
