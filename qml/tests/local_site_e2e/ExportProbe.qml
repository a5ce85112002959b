import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/PlayControlMediator"
import "ProbeItems.js" as ProbeItems

// A clip export from a cell's timeline over the site: a cell of C_1 with the timeline panel under
// it and the playback mediator between them. Once the site recorder's live recording of C_1 is
// listed, the timeline plays the cell from two seconds into it; after three seconds of playback the
// probe reports where the timeline's export button is (window coordinates) for the test's click,
// then, once export mode shows its start button in place, where that is. The test's click starts
// the export of the selected range; the site's export plug-in writes the clip into the export
// folder, and the probe reports the task's row once it finished or failed.
Item {
    id: probe
    signal report(string line)
    width: 1032
    height: 460

    readonly property string uid: "export-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    readonly property var tasks: ExportMediaPlugin.getTaskModel()
    property real from: 0
    property int step: 0 // 1 export button reported, 2 start button reported, 3 task reported
    // what the last turn saw of the point to click next
    property string lastPoint: ""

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

    function find(name) {
        return ProbeItems.find(panel, name)
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.from > 0 || probe.intervals.rowCount() === 0
                    || cell.playState !== KvViewCellPlayState.playing)
                return
            var live = probe.intervals.index(probe.intervals.rowCount() - 1, 0)
            probe.from = probe.intervals.data(live, 261) + 2000
            probe.report("export recording from=" + probe.intervals.data(live, 261))
            panel.tickTock(probe.from)
            panel.redirectPlayButtonClick()
            watching.start()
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
                    probe.report("export none: state=" + cell.playState + " rows=" + probe.intervals.rowCount())
                return
            }
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
        }
    }
    Timer {
        id: watching
        interval: 100
        repeat: true
        property int played: 0
        property int left: 1200
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("export stuck step=" + probe.step + " state=" + cell.playState + " status="
                             + panel.ePlayStatus + " tasks=" + (probe.tasks ? probe.tasks.count : -1))
                return
            }
            if (probe.step === 0) {
                if (cell.playState === KvViewCellPlayState.playing && !cell.isLive)
                    ++played
                var button = probe.find("exportButton")
                if (played >= 30 && button && button.enabled && ProbeItems.reportSteady(probe, "export button", button))
                    probe.step = 1
            } else if (probe.step === 1) {
                var start = probe.find("exportStartButton")
                var exportButton = probe.find("exportButton")
                // the start button slides into place beside the export button
                if (!panel.isExportActive || !start || !start.enabled || start.opacity < 1
                        || Math.abs(start.x - (exportButton.x - start.width - 5)) > 0.5)
                    return
                var at = ProbeItems.steadyPoint(probe, start)
                if (!at)
                    return
                var d = probe.find("timelineDecorations")
                probe.report("export start at=" + at + " range="
                             + Math.floor(d.selectedRangeStart) + "-" + Math.floor(d.selectedRangeEnd))
                probe.step = 2
            } else if (probe.step === 2) {
                var row = probe.tasks && probe.tasks.count > 0 ? probe.tasks.get(0) : null
                if (!row || (row.statusRole !== 2 && row.statusRole !== 3))
                    return
                stop()
                probe.report("export task status=" + row.statusRole + " err=" + row.errTypeRole + " progress="
                             + row.progressRole + " overall=" + Math.round(ExportMediaPlugin.progress) + "/"
                             + ExportMediaPlugin.taskStatus + " path=" + row.exportPathRole + " name="
                             + row.baseNameRole + " tasks=" + probe.tasks.count)
                probe.step = 3
            }
        }
    }
}
