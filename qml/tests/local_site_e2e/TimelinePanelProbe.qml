import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "ProbeItems.js" as ProbeItems

// The timeline panel under a camera of the site, made in the program's window by the remote-control
// test plug-in: the camera plays live, the panel below it switches to live mode, then shows a fixed
// instant paused. It reports where the panel stands and what its date and time fields show, which
// come from the site's server-information plug-in (the server's zone, not the computer's).
Item {
    id: probe
    signal report(string line)
    width: 1032
    height: 460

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
        qryCameraRecInfo: [{ nodeIDs: ["C_1"], path: "" }]
    }

    function find(item, name) { return ProbeItems.find(item, name) }
    function fields() {
        var f = find(panel, "dateTimeControl")
        return "date=" + f.shownDate + " time=" + f.shownTime
    }

    // on a later turn: the plug-in listens once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            cell.play(0) // live
            panel.switchToLiveMode()
            waitForCamera.start()
        }
    }
    // the camera plays, or the probe reports what it has after 20 s
    Timer {
        id: waitForCamera
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if (cell.playState !== KvViewCellPlayState.playing && --left > 0)
                return
            stop()
            probe.run()
        }
    }
    function run() {
        var shown = probe.Window.window !== null && panel.visible && panel.width > 0
        report("timeline panel camera=" + cell.playState + " shown=" + (shown ? 1 : 0)
               + " under=" + (panel.mapToItem(cell, 0, 0).y >= cell.height ? 1 : 0)
               + " state=" + panel.ePlayStatus + " at=" + panel.indicatorTimestamp + " " + fields())
        panel.setPlayState(TimelineStatus.pause)
        panel.tickTock(Date.parse("2024-05-01T10:07:30Z"))
        report("timeline panel paused " + fields())
    }
}
