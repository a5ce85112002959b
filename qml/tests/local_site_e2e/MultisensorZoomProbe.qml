import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMultisensorWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellDigitalZoomWidget"
import "ProbeItems.js" as ProbeItems

// The multi-sensor modes over the site's multi-sensor camera (C_24, its facts in the media server's
// answer): the cell's button opens the pop-up and "1P3R" shows the panorama over three regions with
// their outlines. Beside it a listed camera (C_1) is zoomed digitally: opened, then four steps in
// (200 %), the layer under it at the stream's size.
Item {
    id: probe
    signal report(string line)
    width: 960
    height: 360

    SiteFisheyeTile {
        id: site
        width: 480
        height: 360
        cameraId: "C_24"
    }
    readonly property var tile: site.tile
    readonly property var effects: site.effects

    ViewCellMultisensorControl {
        id: control
        x: 450
        width: 30
        height: 30
        multisensorLayoutName: effects.multisensorLayoutName
        panelVisualBoundaryParent: probe
        onSetMultisensorLayoutScheme: effects.setMultisensorLayoutScheme(name, cellNum, cellRect, panoramaIdx)
    }

    SiteFisheyeTile {
        id: plain
        x: 480
        width: 480
        height: 360
        cameraId: "C_1"
    }
    Binding {
        target: plain.effects
        property: "digitalZoomLaunched"
        value: zoom.launched
    }
    ViewCellDigitalZoomCover {
        id: zoom
        anchors.fill: plain
        videoSource: plain.effects
        showDigitalZoomCtrl: true
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            tile.play(KvViewCellPlayType.live)
            plain.tile.play(KvViewCellPlayType.live)
            waiting.start()
        }
    }
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            var ready = tile.playState === KvViewCellPlayState.playing && tile.isMultisensor
                        && plain.tile.playState === KvViewCellPlayState.playing
            if (!ready && --left > 0)
                return
            stop()
            var button = ProbeItems.find(control, "multisensorButton")
            button.checked = true
            button.clicked()
            var panel = control.layoutPanel
            ProbeItems.find(panel.contentItem, "multisensorMode_1P3R").chosen("1P3R")
            var cover = ProbeItems.find(effects, "multisensorCover").item
            var views = 0
            while (ProbeItems.find(cover, "multisensorView_" + views))
                ++views
            probe.report("multisensor regions playing=" + (tile.playState === KvViewCellPlayState.playing)
                         + " layout=" + effects.multisensorLayoutName + " views=" + views
                         + " outlines=" + ProbeItems.find(cover, "multisensorOutlines").visible
                         + " pans=" + JSON.stringify(cover.getLayoutInfo().panLocList) + " closed=" + !panel.opened)
            zoom.open()
            zoom.zoomIn()
            zoom.zoomIn()
            zoom.zoomIn()
            zoom.zoomIn()
            var dz = zoom.getDZInfo()
            probe.report("zoom launched=" + dz.launched + " percentage=" + dz.percentage
                         + " centre=" + dz.ROICenterRatioOfGV.x + "," + dz.ROICenterRatioOfGV.y
                         + " layer=" + plain.effects.width + "x" + plain.effects.height)
        }
    }
}
