import QtQuick 2.15
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/Common/Topology/LogicalTree/ModelUtil.js" as ModelUtil
import "ProbeItems.js" as ProbeItems

// The tab's side panel beside a video panel over the site's logical tree: the device tree lists
// the site's stations and cameras; once it shows, the filter box has the focus and the test types
// into the window; the row of "Camera 2" is then reported in window coordinates for the test's
// double click, which plays the camera into the video panel's first cell.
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
        onLiveviewPlayLive: {
            if (actionType === PlayLiveActionType.playToFill)
                video.playLive_Fill(nodeIDs)
            else
                video.playLive_Drag_Replace(nodeIDs)
        }
    }
    VideoPanel {
        id: video
        x: 390
        width: 760
        height: 428
    }

    readonly property var group: panel.liveSide ? panel.liveSide.deviceGroup : null
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    function cell(i) { return video.curLayoutObj.getViewCellByIndex(i) }

    // The names of the rows the tree shows now, in order.
    function shownNames() {
        var tree = group.tree
        var out = []
        for (var r = 0; r < tree.__listView.count; ++r)
            out.push(String(tree.model.data(tree.__model.mapRowToModelIndex(r), LogicalTreeRoles.nameRole)))
        return out
    }
    function delegateNamed(name) { return ProbeItems.treeRow(group.tree, name) }

    Timer {
        id: shown
        running: true
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if ((!group || shownNames().indexOf("Camera 1") < 0) && --left > 0)
                return
            stop()
            var m = group.tree.model
            var tops = []
            for (var r = 0; r < m.rowCount(); ++r)
                tops.push(String(m.data(m.index(r, 0), LogicalTreeRoles.nameRole)))
            probe.report("side tree top=" + tops.join(",") + " cameras=" + ModelUtil.getChildrenCameraID(m, m.index(-1, -1)).length
                         + " rows=" + shownNames().length)
            group.filterBox.forceActiveFocus()
            probe.report("side ready focus=" + group.filterBox.textInputActiveFocus)
            typed.start()
        }
    }
    Timer {
        id: typed
        interval: 100
        repeat: true
        property int left: 600
        onTriggered: {
            var row = group.filterBox.text === "camera 2" ? delegateNamed("Camera 2") : null
            var at = row ? ProbeItems.steadyPoint(probe, row, 60, row.height / 2) : ""
            if (!at && --left > 0)
                return
            stop()
            probe.report("side filtered text=" + group.filterBox.text + " rows=" + shownNames().join(","))
            probe.report("side row at=" + (at || "none"))
            played.start()
        }
    }
    Timer {
        id: played
        interval: 100
        repeat: true
        property int left: 600
        onTriggered: {
            var c = cell(0)
            if (!(c.nodeID === "C_2" && c.playState === KvViewCellPlayState.playing) && --left > 0)
                return
            stop()
            settled.start()
        }
    }
    // The cell's added effect has faded out by then: the centre shows the picture alone.
    Timer {
        id: settled
        interval: 1500
        onTriggered: {
            var c = cell(0)
            probe.report("side played " + c.nodeID + " playing=" + (c.playState === KvViewCellPlayState.playing)
                         + " centre=" + ProbeItems.screenPoint(c))
        }
    }
}
