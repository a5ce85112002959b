import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The program's live and playback tab on the site, driven by the test's pointer: the probe only
// reports where things are and what they show. The road (PlaybackRoad.qml) brings the first cell to
// play C_1 live, then back from two seconds into the site recorder's recording under way; once it
// plays back, the probe reports that point of its picture and the search side's bookmark button (the
// test clicks it); last, whether the bookmark search opened.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // the line of the road's hand-over, reported with the bookmark button's point
    property string playedLine: ""
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    PlaybackRoad {
        word: "tab"
        onReport: probe.report(line)
        onPlayed: {
            probe.tab = tab
            probe.playedLine = line
            watching.start()
        }
    }

    Timer {
        id: watching
        interval: 200
        repeat: true
        property int left: 250
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("tab stuck bookmarks")
                return
            }
            if (probe.playedLine !== "") {
                var bm = probe.tab.sidePanel.searchSide ? ProbeItems.find(probe.tab.sidePanel.searchSide, "bookmarkSearchButton") : null
                if (ProbeItems.reportSteady(probe, probe.playedLine + " bookmarks", bm))
                    probe.playedLine = ""
            } else if (probe.tab.bookmarkSearch && probe.tab.bookmarkSearch.isOpened) {
                probe.report("tab bookmarks opened=true toolbarEnabled=" + probe.tab.toolbar.enabled)
                stop()
            }
        }
    }
}
