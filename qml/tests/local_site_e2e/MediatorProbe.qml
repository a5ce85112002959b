import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/PlayControlMediator"

// A camera cell of the site with the timeline panel under it and the playback mediator between
// them, as the clip player puts them together (no video panel). The cell plays C_1 live; once the
// interval plug-in lists the site recorder's live recording of C_1, the timeline is moved two
// seconds into it and its play button is clicked: the mediator switches the cell to playback
// there. The probe reports the timeline's and the cell's states, the start time, the cell's playing
// time once it has played a second and again once it has moved on by a second at least two seconds
// later, the wall time passed since the click at each of those samples, and where the cell's centre
// is on the screen.
Item {
    id: probe
    signal report(string line)
    width: 1032
    height: 460

    readonly property string uid: "mediator-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real from: 0
    property real clicked: 0
    property var times: []
    property var elapsed: []

    LayoutPanelViewCell {
        id: cell
        nodeID: "C_1"
        width: 640
        height: 360
    }
    TimelinePanel {
        id: panel
        anchors.top: cell.bottom
        width: probe.width
        height: 100
    }
    PlayControlMediator {
        id: mediator
        timeline: panel
        viewcell: cell
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.from > 0 || probe.intervals.rowCount() === 0
                    || cell.playState !== KvViewCellPlayState.playing)
                return
            var live = probe.intervals.index(probe.intervals.rowCount() - 1, 0)
            probe.from = probe.intervals.data(live, 261) + 2000
            probe.report("mediator before status=" + panel.ePlayStatus + " live=" + cell.isLive)
            // the user brings the timeline to the recording and clicks play
            panel.tickTock(probe.from)
            probe.clicked = Date.now()
            panel.redirectPlayButtonClick()
            sampling.start()
        }
    }

    // on a later turn: the plug-ins listen once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            cell.play(KvViewCellPlayType.live)
            asking.start()
        }
    }
    // asks for the recordings of the last ten minutes until the live cell plays and they come
    Timer {
        id: asking
        interval: 500
        repeat: true
        property int left: 60
        onTriggered: {
            if (probe.from > 0 || --left <= 0) {
                stop()
                if (probe.from === 0)
                    probe.report("mediator playing none: state=" + cell.playState + " rows=" + probe.intervals.rowCount())
                return
            }
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
        }
    }
    // The samples follow the wall clock, not the count of ticks: a loaded machine fires a timer late.
    // The first once the cell has played for a second, the second once two more seconds have passed
    // and the playing time has moved on by a second (30 s after the click at most).
    Timer {
        id: sampling
        interval: 100
        repeat: true
        property real playingSince: 0
        function sample() {
            probe.times = probe.times.concat([Math.round(cell.playingTime)])
            probe.elapsed = probe.elapsed.concat([Date.now() - probe.clicked])
        }
        onTriggered: {
            var now = Date.now()
            if (playingSince === 0 && cell.playState === KvViewCellPlayState.playing && !cell.isLive)
                playingSince = now
            if (probe.times.length === 0 && playingSince > 0 && now - playingSince >= 1000)
                sample()
            else if (probe.times.length === 1 && now - probe.clicked - probe.elapsed[0] >= 2000
                     && cell.playingTime - probe.times[0] >= 1000)
                sample()
            if (probe.times.length < 2 && now - probe.clicked < 30000)
                return
            stop()
            var centre = cell.mapToGlobal(cell.width / 2, cell.height / 2)
            probe.report("mediator playing status=" + panel.ePlayStatus + " state=" + cell.playState
                         + " live=" + cell.isLive + " from=" + probe.from + " times=" + probe.times.join(",")
                         + " elapsed=" + probe.elapsed.join(",")
                         + " centre=" + Math.round(centre.x) + "," + Math.round(centre.y))
        }
    }
}
