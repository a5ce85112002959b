import QtQuick 2.15
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The video panel over the site's cameras: C_1 and C_2 fill the first two cells of its 2 x 2 layout;
// cell 0's content is dragged onto cell 1 as the cell's pointer handling reports a drag (press,
// moves, release) and the two swap; both still play, and their centres are reported in screen
// coordinates for the test to read the pictures' colours. Then the layout is saved as a custom
// layout: the site's layout plug-in answers and the status badge confirms.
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
    function playing(i) { return cell(i).playState === KvViewCellPlayState.playing }
    function centre(i) {
        var c = cell(i)
        var p = c.mapToGlobal(c.width / 2, c.height / 2)
        return Math.round(p.x) + "," + Math.round(p.y)
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            video.playLive_Fill(["C_1", "C_2"])
            filling.start()
        }
    }
    Timer {
        id: filling
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if (!(probe.playing(0) && probe.playing(1)) && --left > 0)
                return
            stop()
            probe.report("video filled " + cell(0).nodeID + "," + cell(1).nodeID + " playing="
                         + probe.playing(0) + "," + probe.playing(1))
            // What the cell's pointer handling reports while its content is dragged to cell 1.
            var from = cell(0), to = cell(1)
            var target = to.mapToItem(from, to.width / 2, to.height / 2)
            from.setDragNDropCellInfo(100, 100)
            from.createAndDraggingDNDCellItem(103, 102)
            var made = ProbeItems.find(video, "viewCellDragNDropDevice") !== null
            from.createAndDraggingDNDCellItem(Math.round(target.x / 2), Math.round(target.y / 2))
            from.createAndDraggingDNDCellItem(Math.round(target.x), Math.round(target.y))
            var picture = ProbeItems.find(video, "viewCellDragNDropDevice")
            probe.report("video dragging small=" + made + " picture=" + (picture !== null) + " swap="
                         + (picture !== null && picture.swap) + " hovered=" + video.draggingHoverCellIdx)
            from.destroyDragNDropCellItem()
            swapped.start()
        }
    }
    Timer {
        id: swapped
        interval: 100
        repeat: true
        property int left: 100
        onTriggered: {
            if (ProbeItems.find(video, "viewCellDragNDropDevice") !== null && --left > 0)
                return
            if (!(probe.playing(0) && probe.playing(1)) && --left > 0)
                return
            stop()
            probe.report("video swapped " + cell(0).nodeID + "," + cell(1).nodeID + " playing="
                         + probe.playing(0) + "," + probe.playing(1) + " selected=" + video.curLayoutObj.selectedCellIdx
                         + " focus=" + video.activeFocus + " centres=" + probe.centre(0) + ";" + probe.centre(1))
            video.forceActiveFocus()
            video.statusIconHdrl.stateChanged.connect(function () {
                if (video.statusIconHdrl.state !== "")
                    probe.report("video badge " + video.statusIconHdrl.state)
            })
            LayoutManagerPlugin.customLayoutAdded.connect(function (success) {
                probe.report("video layout answered success=" + success + " focus=" + video.activeFocus)
            })
            probe.report("video layout sent=" + (typeof LayoutManagerPlugin !== "undefined") + " focus=" + video.activeFocus)
            video.curLayoutObj.saveLayoutTemplate()
        }
    }
}
