import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/PlayControlMediator"

// A camera cell of the site with the timeline panel under it and the playback mediator between
// them, as the clip player puts them together (no video panel). The cell plays C_1 live; once the
// interval plug-in lists the site recorder's live recording of C_1, the timeline is moved two
// seconds into it and its play button is clicked: the mediator switches the cell to playback
// there. The probe reports the timeline's and the cell's states, the start time and the cell's
// playing time one and three seconds later, and where the cell's centre is on the screen.
Item {
    id: probe
    signal report(string line)
    width: 1032
    height: 460

    readonly property string uid: "mediator-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real from: 0
    property var times: []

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
    // the cell's playing time once it plays, then a second and three seconds later (20 s at most)
    Timer {
        id: sampling
        interval: 100
        repeat: true
        property int left: 200
        property int played: 0
        onTriggered: {
            if (cell.playState === KvViewCellPlayState.playing && !cell.isLive)
                ++played
            if (played === 10 || played === 30)
                probe.times = probe.times.concat([Math.round(cell.playingTime)])
            if (played < 30 && --left > 0)
                return
            stop()
            var centre = cell.mapToGlobal(cell.width / 2, cell.height / 2)
            probe.report("mediator playing status=" + panel.ePlayStatus + " state=" + cell.playState
                         + " live=" + cell.isLive + " from=" + probe.from + " times=" + probe.times.join(",")
                         + " centre=" + Math.round(centre.x) + "," + Math.round(centre.y))
        }
    }
}
