import QtQuick 2.15
import "qrc:/Kesl2/ThumbnailSearch"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The thumbnail search over the main panel on the site recorder's first older recording of C_1 (as
// the interval plug-in lists it): 100 seconds from its first whole second, a second apart. Once the grid
// is full, the probe reports how many cells have a picture, where a recorded and an empty cell are on
// the screen and where the first snapshot is for the test's click (Return then plays it, once the
// test has looked at the grid); it reports where the player's cell is once it plays the recording.
Item {
    id: probe
    signal report(string line)
    width: 1200
    height: 760

    readonly property string uid: "thumbnail-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real first: 0
    property int step: 0 // 1 the grid reported, 2 the player reported
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    ThumbnailSearch {
        id: search
        anchors.fill: parent
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            // the older recordings and the live one
            if (uid !== probe.uid || probe.first > 0 || probe.intervals.rowCount() < 2)
                return
            // snapshot times name seconds: the first whole second inside the recording
            probe.first = Math.ceil(probe.intervals.data(probe.intervals.index(0, 0), 261) / 1000) * 1000
            search.open("C_1", probe.first, "640x360")
            search.searchPanel.setEnd(probe.first + 100000)
            watching.start()
        }
    }

    // on a later turn: the plug-ins listen once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: asking.start()
    }
    Timer {
        id: asking
        interval: 500
        repeat: true
        property int left: 60
        onTriggered: {
            if (probe.first > 0 || --left <= 0) {
                stop()
                if (probe.first <= 0)
                    probe.report("thumbnail stuck: rows=" + probe.intervals.rowCount())
                return
            }
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 3600000, Date.now() + 60000, 1000, 0)
        }
    }
    Timer {
        id: watching
        interval: 100
        repeat: true
        property int played: 0
        property int left: 900
        onTriggered: {
            var view = search.searchPanel.resultView
            var player = search.playPanel
            if (--left <= 0) {
                stop()
                probe.report("thumbnail stuck step=" + probe.step + " cells=" + view.resultModel.count
                             + " busy=" + view.busy + " state=" + (player ? player.viewCell.playState : "no player"))
                return
            }
            if (probe.step === 0) {
                if (view.busy || view.resultModel.count < 100)
                    return
                var recorded = view.recordedTimes()
                var shown = view.grid.cellAt(0), empty = view.grid.cellAt(12)
                if (!shown || !empty)
                    return
                var box = empty.cover
                // the click selects the snapshot, above the strip of buttons its cover shows under the pointer
                if (ProbeItems.reportSteady(probe, "thumbnail filled recorded=" + recorded.length + " step="
                                            + search.searchPanel.adapter.intervalSec + " firstRecorded="
                                            + (recorded[0] - probe.first) + " picture="
                                            + ProbeItems.screenPoint(shown.cover, shown.cover.width / 2, shown.cover.height * 0.8)
                                            + " placeholder=" + ProbeItems.screenPoint(box, 6, 6) + " emptyCell=" + empty.empty
                                            + " select", shown.cover, shown.cover.width / 2, shown.cover.height * 0.3))
                    probe.step = 1
            } else if (probe.step === 1) {
                var cell = player ? player.viewCell : null
                if (!cell || !player.visible || cell.playState !== KvViewCellPlayState.playing || cell.isLive || ++played < 10)
                    return
                probe.report("thumbnail played start=" + (cell.startTimestamp - probe.first) + " marks=" + player.marksModel.count
                             + " centre=" + ProbeItems.screenPoint(cell))
                probe.step = 2
                stop()
            }
        }
    }
}
