import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// The site's recordings in the program: the interval plug-in's model of a cell's timeline, focused
// on camera C_1 over the last hour, lists what the site's recorder recorded; a tile of that camera
// started two seconds into the first interval plays it back from the recorder's storage through the
// media server. The probe reports the intervals, then the tile's state, time and where its centre is
// on the screen once it has played a second.
Item {
    id: probe
    signal report(string line)
    width: 480
    height: 270

    readonly property string uid: "recording-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real from: 0

    ViewCell {
        id: tile
        nodeID: "C_1"
        anchors.fill: parent
    }

    function rows() {
        var out = []
        for (var i = 0; i < intervals.rowCount(); ++i) {
            var at = intervals.index(i, 0)
            out.push(intervals.data(at, 261) + "-" + intervals.data(at, 264))
        }
        return out
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.from > 0 || probe.intervals.rowCount() === 0)
                return
            var all = probe.rows()
            probe.report("recording intervals=" + all.length + " [" + all.join(",") + "] location=" + tile.locId)
            probe.from = probe.intervals.data(probe.intervals.index(0, 0), 261) + 2000
            tile.startTimestamp = probe.from
            tile.play(KvViewCellPlayType.playback)
            waiting.start()
        }
    }

    // on a later turn: the plug-in listens once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 3600000, Date.now() + 60000, 1000, 0)
        }
    }
    // the tile plays for a second, or the probe reports what it has after 20 s
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        property int played: 0
        onTriggered: {
            if (tile.playState === KvViewCellPlayState.playing)
                ++played
            if (played < 10 && --left > 0)
                return
            stop()
            var centre = tile.mapToGlobal(tile.width / 2, tile.height / 2)
            probe.report("recording tile state=" + tile.playState + " from=" + probe.from
                         + " at=" + Math.round(tile.playbackTime) + " centre=" + Math.round(centre.x) + ","
                         + Math.round(centre.y))
        }
    }
}
