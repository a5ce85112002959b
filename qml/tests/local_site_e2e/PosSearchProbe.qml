import QtQuick 2.15
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "ProbeItems.js" as ProbeItems

// The tab's side panel on its search side beside a video panel: the point-of-sale search loads the
// site's machines, searches the site's transactions of 4 and 5 January 2026 and reports them; the
// row of transaction 1001 is reported in window coordinates for the test's double click, whose
// first click plays the machine's camera from 3 s before the transaction in the video panel.
Item {
    id: probe
    signal report(string line)
    width: 1150
    height: 700

    Rectangle { anchors.fill: parent; color: "#232629" }
    LivePlaybackCtrlPanel {
        id: panel
        width: 525
        height: parent.height
        Component.onCompleted: openSearchCtrlPanel()
        onPosSearchPlayback: {
            probe.report("pos played " + nodeIDs.join(",") + " at=" + new Date(timestamp).toISOString()
                         + " fill=" + (actionType === PlaybackActionType.playToFill))
            video.playback_Fill(nodeIDs, timestamp)
            cellShown.start()
        }
    }
    VideoPanel {
        id: video
        x: 535
        width: 600
        height: 400
    }

    readonly property var search: panel.searchSide ? panel.searchSide.posSearchPanel : null

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function rowTexts() {
        var out = []
        var g = search.groupModel
        for (var i = 0; g && i < g.count; ++i) {
            var members = g.FindItemValue(i, "childModelRole")
            var nos = []
            for (var r = 0; members && r < members.count; ++r)
                nos.push(members.FindItemValue(r, "transactionNoRole") + "@" + members.FindItemValue(r, "idRole"))
            out.push(g.FindItemValue(i, "nameRole") + ":" + nos.join(","))
        }
        return out.join(" ")
    }

    Timer {
        id: machines
        running: true
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if ((!search || search.criteria.mdPosMachine.count < 3) && --left > 0)
                return
            stop()
            var c = search.criteria
            var ids = []
            for (var i = 0; i < c.mdPosMachine.count; ++i)
                ids.push(c.mdPosMachine.get(i).idRole + "@" + c.mdPosMachine.get(i).camIdRole)
            probe.report("pos machines=" + ids.join(",") + " box=" + c.machineBox.txtInfo.text)
            var f = c.timeFilter
            f.openPanel()
            var setting = ProbeItems.find(f.settingPanel, "dateTimePeriodSetting")
            if (setting)
                setting.setDateTimeAndEmitDefaultSignals("2026/01/04", "00:00:00", "2026/01/06", "00:00:00")
            f.closePanel()
            probe.report("pos range=" + f.hasSelectionRange + " valid=" + f.isValid + " enabled=" + c.searchButton.enabled)
            c.searchButton.clicked()
            found.start()
        }
    }
    Timer {
        id: found
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if (!(search.hasPOSQryResp && search.posTransCount > 0) && --left > 0)
                return
            stop()
            probe.report("pos found " + search.posTransCount + " " + rowTexts())
            pointAt.start()
        }
    }
    // The row is placed once the list laid out its groups.
    Timer {
        id: pointAt
        interval: 100
        repeat: true
        property int left: 250
        onTriggered: {
            var row = null
            for (var g = 0; g < 3 && !row; ++g)
                for (var r = 0; r < 3 && !row; ++r) {
                    var item = ProbeItems.find(search, "posRow_" + g + "_" + r)
                    if (item && item.record.transactionNoRole === "1001")
                        row = item
                }
            var at = row ? ProbeItems.steadyPoint(probe, row, 40, row.height / 2) : ""
            if (!at && --left > 0)
                return
            stop()
            probe.report("pos row at=" + (at || "none"))
        }
    }
    Timer {
        id: cellShown
        interval: 500
        onTriggered: {
            var c = video.curLayoutObj.getViewCellByIndex(0)
            probe.report("pos cell " + c.nodeID + " playback=" + (c.isLive === false))
        }
    }
}
