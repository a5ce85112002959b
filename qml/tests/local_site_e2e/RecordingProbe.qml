import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// The site's recordings in the program: the interval plug-in's model of a cell's timeline, focused
// on camera C_1 over the last hour, lists what the site's recorder recorded (its older recordings
// and the live one); a tile of that camera started two seconds into the live interval plays it back
// from the recorder's storage through the media server. The probe reports the intervals, the
// recordings next to the middle of the one before the live one, the recorded days of this month,
// then the tile's state, time and where its centre is on the screen once it has played a second.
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
            var n = all.length
            probe.report("recording intervals=" + n + " [" + all.join(",") + "] location=" + tile.locId)
            if (n >= 2) {
                var before = probe.intervals.index(n - 2, 0)
                var middle = Math.round((probe.intervals.data(before, 261) + probe.intervals.data(before, 264)) / 2)
                IntervalSearchPlugin.queryNeighborRecTime(probe.uid, tile.locId, middle, 2, "")
            }
            var today = new Date()
            IntervalSearchPlugin.queryRecordingDateOfMonth("probe-days", ["C_1"], today.getFullYear(),
                                                           today.getMonth() + 1, "")
            probe.from = probe.intervals.data(probe.intervals.index(n - 1, 0), 261) + 2000
            tile.startTimestamp = probe.from
            tile.play(KvViewCellPlayType.playback)
            waiting.start()
        }
        function onQueryNeighborRecTimeResp(locationID, uid, nextTime, prevTime) {
            if (uid === probe.uid)
                probe.report("recording neighbours location=" + locationID + " next=" + nextTime + " previous="
                             + prevTime)
        }
        function onQueryRecDaysOfMonthResp(success, reqKey, targetObjName, year, month, days) {
            if (reqKey === "probe-days")
                probe.report("recording days " + year + "-" + month + "=" + success + " [" + days.join(",") + "]")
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
