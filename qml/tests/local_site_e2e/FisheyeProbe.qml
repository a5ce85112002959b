import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPPTZWidget"
import "qrc:/Kesl2/js/Common.js" as Common
import "ProbeItems.js" as ProbeItems

// The fisheye modes over the site's ceiling fisheye camera (its lens facts in the media server's
// answer): the cell's fisheye button opens the pop-up, "1O3R" shows four views with the regions'
// outlines on the circle, "1O" comes back; with area PTZ switched on a drawn circle goes to the
// site's camera-control plug-in. (The live tab's road to the same camera: FisheyeTabProbe.qml.)
Item {
    id: probe
    signal report(string line)
    width: 480
    height: 360

    SiteFisheyeTile {
        id: site
        anchors.fill: parent
    }
    readonly property var tile: site.tile
    readonly property var effects: site.effects

    PPTZControlPanel {
        id: drawing
        anchors.fill: parent
        onDrawCircleComplete: {
            var answer = CameraControlPlugin.setPanoramicPTZ(Common.getCameraId("C_20"), Common.getRelayPath("C_20"),
                                                             effects.getPPTZParameter(Qt.rect(center.x, center.y, radius, radius)))
            probe.report("fisheye ptz centre=" + center.x + "," + center.y + " radius=" + radius + " answer=" + answer)
        }
    }

    Loader {
        id: pptzButton
        active: pptz.buttonWanted
        sourceComponent: ViewCellPPTZEnableButton { onCheckedChanged: pptz.checkedChanged(checked) }
    }

    PPTZButtonLogic {
        id: pptz
        pptzAvailable: true
        isLive: true
        fisheyeLayoutName: effects.fisheyeLayoutName
        nodeID: "C_20"
        pptzButtonLoader: pptzButton
        pptzControlPanel: drawing
    }

    ViewCellFisheyeControl {
        id: control
        anchors.right: parent.right
        width: 30
        height: 30
        layoutName: effects.fisheyeLayoutName
        mountType: FisheyeData.mountOf(tile.fisheyeInfo)
        panelVisualBoundaryParent: probe
        onSetLayoutScheme: effects.setFisheyeLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked)
    }

    function choose(name) {
        var button = ProbeItems.find(control, "fisheyeButton")
        button.checked = true
        button.clicked()
        var panel = control.layoutPanel
        ProbeItems.find(panel.contentItem, "fisheyeMode_" + name).chosen(name)
        return !panel.opened
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            tile.play(KvViewCellPlayType.live)
            waiting.start()
        }
    }
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if ((tile.playState !== KvViewCellPlayState.playing || !tile.isFisheye) && --left > 0)
                return
            stop()
            var closed = probe.choose("1O3R")
            var cover = ProbeItems.find(effects, "fisheyeCover").item
            var views = 0
            while (ProbeItems.find(cover, "fisheyeView_" + views))
                ++views
            probe.report("fisheye regions playing=" + (tile.playState === KvViewCellPlayState.playing)
                         + " layout=" + effects.fisheyeLayoutName + " views=" + views
                         + " outlines=" + ProbeItems.find(cover, "fisheyeOutlines").visible + " closed=" + closed)
            probe.choose("1O")
            pptzButton.item.checked = true
            probe.report("fisheye circle layout=" + effects.fisheyeLayoutName + " drawing="
                         + (drawing.item ? drawing.item.objectName : "none"))
            drawing.item.completed(Qt.point(240, 180), 30)
        }
    }
}
