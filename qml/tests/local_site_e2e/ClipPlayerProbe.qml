import QtQuick 2.15
import "qrc:/Kesl2/Common/SimplePlayPanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The clip player over the main panel on the first three of the site recorder's older recordings of
// C_1 (as the interval plug-in lists them), playing from a second into the first. Once it plays,
// the probe reports where its "Next" button is (window coordinates) for the test's click; once the
// cell plays the second recording, what it shows: the cell's start, the timeline's indicator and
// where the cell's centre is on the screen. The test's Esc then closes the player.
Item {
    id: probe
    signal report(string line)
    width: 1200
    height: 760

    readonly property string uid: "clip-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property var clips: []
    property int step: 0 // 1 "Next" reported, 2 the second recording reported
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    SimplePlayPanel {
        id: player
        anchors.fill: parent
        title: "Clips of Camera 1"
        // the recordings are ten seconds long: a slow machine could reach the first one's end (and
        // move on by itself) before the test's click
        playingMode: ePlayingMode.eStartTimeOnlyPlaying
        onClosed: {
            probe.report("clip closed fullscreen=" + fullscreen)
            visible = false
        }
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            // three older recordings and the live one
            if (uid !== probe.uid || probe.clips.length > 0 || probe.intervals.rowCount() < 4)
                return
            var list = []
            for (var i = 0; i < 3; ++i) {
                var at = probe.intervals.index(i, 0)
                list.push({ startTimestamp: probe.intervals.data(at, 261), endTimestamp: probe.intervals.data(at, 264) })
            }
            probe.clips = list
            player.addonIntervalModel = list
            player.visible = true
            player.playVideo("C_1", list[0].startTimestamp + 1000)
            watching.start()
        }
    }

    // on a later turn: the plug-ins listen once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: asking.start()
    }
    // asks for the recordings of the last hour until they come
    Timer {
        id: asking
        interval: 500
        repeat: true
        property int left: 60
        onTriggered: {
            if (probe.clips.length > 0 || --left <= 0) {
                stop()
                if (probe.clips.length === 0)
                    probe.report("clip stuck: rows=" + probe.intervals.rowCount())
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
        property int left: 600
        onTriggered: {
            var cell = player.viewCell
            if (--left <= 0) {
                stop()
                probe.report("clip stuck step=" + probe.step + " state=" + cell.playState + " start=" + cell.startTimestamp
                             + " time=" + cell.playingTime + " row=" + player.curPlayRow)
                return
            }
            var second = probe.clips[1].startTimestamp
            if (probe.step === 0) {
                if (cell.playState === KvViewCellPlayState.playing && !cell.isLive)
                    ++played
                // the cell takes its height once the player's timeline has slid in
                var timeline = player.timelinePanel
                var placed = timeline.isOpened && timeline.y === player.height - timeline.height
                var at = played < 10 || !placed ? "" : ProbeItems.steadyPoint(probe, player.clipControls.nextButton)
                if (!at)
                    return
                probe.report("clip next at=" + at + " clips=" + probe.clips.map(function (c) {
                    return c.startTimestamp + "-" + c.endTimestamp }).join(","))
                probe.step = 1
                played = 0
            } else if (probe.step === 1) {
                if (cell.startTimestamp !== second || cell.playState !== KvViewCellPlayState.playing
                        || cell.playingTime < second || ++played < 10)
                    return
                player.forceActiveFocus()
                probe.report("clip shown start=" + cell.startTimestamp + " second=" + second + " row=" + player.curPlayRow
                             + " state=" + cell.playState + " indicator=" + Math.round(player.timelinePanel.indicatorTimestamp)
                             + " centre=" + ProbeItems.screenPoint(cell))
                probe.step = 2
                stop()
            }
        }
    }
}
