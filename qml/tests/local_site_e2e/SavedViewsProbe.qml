import QtQuick 2.15
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "ProbeItems.js" as ProbeItems

// The side panel's "View" section beside a video panel, as the tab places them: the section lists
// the saved views the site's server keeps; the row of "Entrance" is reported in window coordinates
// for the test's double click, and the applied view (its layout and its cells' cameras, read from
// the view's record as the tab reads it) then plays in the video panel.
Item {
    id: probe
    signal report(string line)
    width: 1150
    height: 560

    Rectangle { anchors.fill: parent; color: "#232629" }
    LivePlaybackCtrlPanel {
        id: panel
        width: 380
        height: parent.height
        onViewItemApplied: {
            var m = ViewManagerPlugin.getViewModel()
            var data = m.FindItemValue(viewId, "dataRole")
            probe.report("views applied " + viewId + " cells=" + data.layoutType.cellnumber)
            video.switchLayout(data.layoutType)
            video.setCellsInfo(data.cellsInfo)
            played.start()
        }
    }
    VideoPanel {
        id: video
        x: 390
        width: 760
        height: 428
    }

    readonly property var section: panel.liveSide ? panel.liveSide.viewSection : null
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    function rows() {
        var out = []
        if (!section)
            return out
        var m = section.list.model
        for (var r = 0; r < section.list.count; ++r)
            out.push(String(m.data(m.index(r, 0), 258)))
        return out
    }
    function rowNamed(name) {
        var items = section.list.contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].viewName === name)
                return items[i]
        return null
    }

    Timer {
        running: true
        interval: 100
        repeat: true
        property int left: 600
        onTriggered: {
            if (!section)
                panel.switchToViewManagement()
            var row = section ? rowNamed("Entrance") : null
            var at = row ? ProbeItems.steadyPoint(probe, row, 60, row.height / 2) : ""
            if (!at && --left > 0)
                return
            stop()
            probe.report("views listed " + rows().join(",") + " filter=" + section.filterBox.visible
                         + " add=" + section.saveBtnOnListVisible)
            probe.report("views row at=" + (at || "none"))
        }
    }
    Timer {
        id: played
        interval: 100
        repeat: true
        property int left: 300
        function playing() {
            var out = []
            for (var i = 0; i < video.getMaxCellNum(); ++i) {
                var c = video.curLayoutObj.getViewCellByIndex(i)
                if (c.playState === KvViewCellPlayState.playing)
                    out.push(c.nodeID)
            }
            return out
        }
        onTriggered: {
            if (playing().length < 4 && --left > 0)
                return
            stop()
            var cells = []
            for (var i = 0; i < video.getMaxCellNum(); ++i) {
                var c = video.curLayoutObj.getViewCellByIndex(i)
                cells.push(c.nodeID + "/" + c.streamIdx + "/" + c.playState)
            }
            probe.report("views cells " + cells.join(","))
            probe.report("views played cells=" + video.getMaxCellNum() + " playing=" + playing().join(","))
        }
    }
}
