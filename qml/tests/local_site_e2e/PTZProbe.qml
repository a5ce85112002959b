import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// PTZ in a layout cell over the site's camera C_1. The site has no PTZ camera: the probe marks C_1
// as one in the program's camera model, standing for the site. The cell's PTZ button opens the
// panel; its Home button, a click on the picture and the preset pop-up go to the site's
// camera-control plug-in (which does not steer cameras yet).
Item {
    id: probe
    signal report(string line)
    width: 640
    height: 400

    LayoutPanelViewCell {
        id: cell
        anchors.fill: parent
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            var camera = kesl2MainPanel.mdCamInfoModel.FindItem("C_1", true)
            if (camera)
                camera.setData("suppMechPtzRole", true)
            cell.nodeID = "C_1"
            cell.play(KvViewCellPlayType.live)
            waiting.start()
        }
    }
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if (cell.playState !== KvViewCellPlayState.playing && --left > 0)
                return
            stop()
            var button = ProbeItems.find(cell, "ptzButton")
            var panel = ProbeItems.find(cell, "ptzControlPanel")
            var offered = !!button && button.item !== null
            if (offered)
                button.item.checked = true
            probe.report("ptz playing=" + (cell.playState === KvViewCellPlayState.playing) + " button=" + offered
                         + " panel=" + (!!panel && panel.visible) + " control=" + (cell.ptzControl !== null))
            if (!offered)
                return
            ProbeItems.find(panel, "ptzHome").clicked()
            ProbeItems.find(panel, "ptzPresets").clicked()
            probe.report("ptz commands popup=" + panel.openPopup)
        }
    }
}
