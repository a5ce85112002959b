import QtQuick 2.15
import KExtension.Core 1.0
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The snapshot button of a cell playing the site's camera C_1: the camera plays in cell 0, the
// export folder is a new folder of this run, the button is clicked; the tile reports the file it
// wrote and the cell's thumbnail shows it.
Item {
    id: probe
    signal report(string line)
    width: 800
    height: 450

    readonly property string folder: dirs.tempPath() + "/kesl_e2e_snapshots_" + Date.now() + "_"
                                     + Math.floor(Math.random() * 1e9)
    property var saved: null

    KDirectory { id: dirs }

    VideoPanel {
        id: video
        anchors.fill: parent
    }

    function cell(i) { return video.curLayoutObj.getViewCellByIndex(i) }
    function playing(i) { return cell(i).playState === KvViewCellPlayState.playing }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            ClientSettingsPlugin.exportPath = probe.folder
            ClientSettingsPlugin.snapshotFormat = "JPG"
            video.playLive_Fill(["C_1"])
            filling.start()
        }
    }
    Timer {
        id: filling
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if (!probe.playing(0) && --left > 0)
                return
            stop()
            probe.report("snapshot playing=" + probe.playing(0) + " folder=" + probe.folder)
            var tile = ProbeItems.find(cell(0), "cameraTile")
            tile.snapshotSaved.connect(function (ok, path) { probe.saved = { ok: ok, path: path } })
            var button = ProbeItems.find(cell(0), "snapshotButton")
            probe.report("snapshot button=" + (button ? button.enabled : "none"))
            if (!button)
                return
            button.clicked()
            waiting.start()
        }
    }
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            var thumb = ProbeItems.find(cell(0), "snapshotCaptureThumbnail")
            var shown = thumb ? String(thumb.snapshotSource) : ""
            if ((!probe.saved || shown === "") && --left > 0)
                return
            stop()
            probe.report("snapshot saved=" + (probe.saved ? probe.saved.ok : "none")
                         + " file=" + (probe.saved ? probe.saved.path : "") + " thumbnail=" + shown)
        }
    }
}
