import QtQuick 2.15
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The cell menu over the site's camera C_1: the camera plays in cell 0; a right click on it (as the
// cell's pointer handling reports one) opens the live menu, which asks the site for the camera's
// streams; resting on "Viewing quality" opens the stream sub-menu with the streams the site's
// server describes. Choosing the second stream stores it with the site's plug-in and the cell plays
// it from the media server.
Item {
    id: probe
    signal report(string line)
    width: 800
    height: 450

    VideoPanel {
        id: video
        anchors.fill: parent
    }

    function cell(i) { return video.curLayoutObj.getViewCellByIndex(i) }
    function logic() { return ProbeItems.find(video.curLayoutObj, "layoutPanelLogic") }
    function playing(i) { return cell(i).playState === KvViewCellPlayState.playing }
    function entryIndex(menu, text) {
        for (var i = 0; i < menu.menuModel.length; ++i) {
            if (menu.menuModel[i].text === text)
                return i
        }
        return -1
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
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
            probe.report("menu playing=" + probe.playing(0))
            // What the cell's pointer handling reports for a right click at (40, 30).
            cell(0).requireRightClickMenu({ x: 40, y: 30, button: Qt.RightButton, buttons: Qt.RightButton,
                                            modifiers: Qt.NoModifier, accepted: true })
            var menu = logic().menuLoader.item
            probe.report("menu opened=" + (menu ? menu.objectName : "none"))
            if (!menu)
                return
            // The pointer rests on the stream entry.
            menu.optionEntered(probe.entryIndex(menu, "Viewing quality"))
            listed.start()
        }
    }
    Timer {
        id: listed
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            var sub = logic().subMenuLoader.item
            if ((!sub || sub.count === 0) && --left > 0)
                return
            stop()
            var menu = logic().menuLoader.item
            var option = menu ? menu.menuModel[probe.entryIndex(menu, "Viewing quality")] : null
            var texts = [], tips = []
            for (var i = 0; sub && i < sub.count; ++i) {
                texts.push(ProbeItems.find(sub.entry(i), "resolutionText").text)
                tips.push(sub.entry(i).tooltip)
            }
            probe.report("menu streams sub=" + (sub ? sub.objectName : "none") + " hint=" + (option ? option.hintText : "")
                         + " entries=" + texts.join(";") + " tips=" + tips.join(";")
                         + " auto=" + (sub ? sub.autoEntry().checked : false))
            if (!sub || sub.count < 2)
                return
            sub.setResolution(1)
            sub.clicked()
            chosen.start()
        }
    }
    Timer {
        id: chosen
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if (!(cell(0).streamIdx === 2 && probe.playing(0)) && --left > 0)
                return
            stop()
            probe.report("menu chose stream=" + cell(0).streamIdx + " auto=" + cell(0).enableAutoStream
                         + " playing=" + probe.playing(0) + " closed=" + (logic().menuLoader.item === null))
        }
    }
}
