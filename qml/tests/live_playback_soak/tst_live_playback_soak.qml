import QtQuick 2.15
import QtTest 1.2
import Qt.labs.folderlistmodel 2.15
import KExtension.Core 1.0
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView"
import "../live_playback_tab"
import "../common/BenchRecords.js" as BenchRecords

// The tab over a long run: tours of 1 s views in full screen and thumbnail searches on C_1 (its
// pictures the stream fixture's clips), one after the other, for ten minutes. Resident memory, read
// after each round once garbage is collected, stays within 10 % of the most it took in the first
// minute; every picture a search asked for is
// dropped when it closes, and once the tab is gone no cache file is left in the temporary folder.
TabTestCase {
    id: tc
    name: "LivePlaybackSoak"

    readonly property int soakMs: 600000
    readonly property int firstMinuteMs: 60000
    readonly property real allowedGrowth: 0.10

    KDirectory { id: kdir }
    Component {
        id: listingComponent
        FolderListModel {
            showDirs: true
            showDotAndDotDot: false
            showHidden: true
        }
    }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    function residentKiB() {
        var m = /VmRSS:\s+(\d+)/.exec(benchControl.readTextFile("/proc/self/status"))
        verify(m !== null, "no VmRSS in /proc/self/status")
        return Number(m[1])
    }
    function argsOf(plugin, method) {
        return plugin.callsOf(method).map(function (c) { return c.args })
    }
    // The entries of a folder ([] when it does not exist).
    function entriesOf(dir) {
        if (!kdir.exists(dir))
            return []
        var listing = createTemporaryObject(listingComponent, tc, { folder: "file://" + dir })
        tryCompare(listing, "status", FolderListModel.Ready, 5000)
        var out = []
        for (var i = 0; i < listing.count; ++i)
            out.push(listing.get(i, "fileName"))
        return out
    }

    // One tour round: views 1, 2, 3 and 1 again, then a click on the screen ends it.
    function tourRound(tab) {
        verify(tab.startTouringById("T_1"))
        ;[1, 2, 0].forEach(function (i) {
            tryCompare(tab.rotationControl, "tourIdx", i, 5000)
            fm.advance(1000)
        })
        tab.cancelTouring()
        verify(!tab.touring)
    }
    // One thumbnail search on C_1, filled, then closed: what it asked for is dropped again.
    function searchRound(tab, start) {
        SnapshotRetrieverPlugin.clearCalls()
        tab.openThumbnailSearch("C_1", start, "1920x1080")
        var s = tab.thumbnailSearch
        verify(s.isOpened)
        tryCompare(s.searchPanel.resultView, "busy", false, 20000)
        var filled = s.searchPanel.resultView.resultModel.count
        verify(filled > 0)
        tab.closeSearchPanel()
        verify(!s.isOpened)
        var asked = argsOf(SnapshotRetrieverPlugin, "retrieveSnapshot").map(function (a) { return a[0] })
        verify(asked.length > 0)
        var dropped = {}
        argsOf(SnapshotRetrieverPlugin, "removeCachedSnapshotList").forEach(function (a) {
            (a[0] || []).forEach(function (k) { dropped[k] = true })
        })
        argsOf(SnapshotRetrieverPlugin, "removeCachedSnapshot").forEach(function (a) { dropped[a[0]] = true })
        if (SnapshotRetrieverPlugin.callsOf("removeAllCachedSnapshot").length === 0) {
            var kept = asked.filter(function (k) { return !dropped[k] })
            compare(kept, [], "pictures left in the cache after the search closed")
        }
        return filled
    }

    function test_tours_and_thumbnail_searches_hold_memory_and_leave_no_cache() {
        verify(panelFixture.decorate(models.location, { "C_1": { locationRole: "Loc5" } }), "C_1 at Loc5")
        useViews(defaultViews(), [{ idRole: "T_1", nameRole: "Tour",
                                    viewListRole: ["V_1", "V_2", "V_3"].map(function (id) {
                                        return { viewID: id, viewDuration: 1 } }) }])
        verify(benchControl.useSnapshotClips(true, 0), "clip mode")
        SnapshotRetrieverPlugin.returns = {
            retrieveSnapshot: function (key, host, port, user, password, https, loc, relay, time, live, size) {
                benchControl.answerSnapshot(SnapshotRetrieverPlugin, key, loc, time, size)
                return true
            }
        }
        var cacheRoot = kdir.tempPath() + "/Korvane"
        var cachedBefore = entriesOf(cacheRoot)
        var tab = tabMaker.createObject(tc)
        verify(tab !== null)
        benchControl.waitForFrame(tab)

        var duration = soakMs
        var began = Date.now()
        var baseline = 0
        var peak = 0
        var rounds = 0
        var samples = []
        // the searches move through C_1's recording, 10:00 to 10:08
        var starts = ["10:00:00", "10:02:00", "10:04:00", "10:06:00", "10:08:00"].map(at)
        while (Date.now() - began < duration) {
            tourRound(tab)
            searchRound(tab, starts[rounds % starts.length])
            ++rounds
            // the harness's own records are not the tab's memory
            BenchRecords.drop(benchControl, framework, fm)
            gc()
            wait(0)
            var kib = residentKiB()
            var elapsed = Date.now() - began
            samples.push(kib)
            // the first minute's rounds set the level: the most any of them took
            if (elapsed < firstMinuteMs || baseline === 0) {
                baseline = Math.max(baseline, kib)
                continue
            }
            peak = Math.max(peak, kib)
            verify(kib <= baseline * (1 + allowedGrowth),
                   "round " + rounds + " at " + Math.round(elapsed / 1000) + " s: " + kib + " KiB, first minute at most "
                   + baseline + " KiB; every 10th round: "
                   + samples.filter(function (k, i) { return i % 10 === 0 }).join(" "))
        }
        console.log("soak: " + rounds + " rounds in " + Math.round((Date.now() - began) / 1000) + " s, resident at most "
                    + baseline + " KiB in the first minute, at most " + peak + " KiB after it ("
                    + (peak > 0 ? ((peak / baseline - 1) * 100).toFixed(1) : "n/a") + " %)")
        console.log("soak: resident KiB every 10th round: "
                    + samples.filter(function (k, i) { return i % 10 === 0 }).join(" "))
        verify(rounds > 1)

        tab.destroy()
        wait(0)
        gc()
        compare(entriesOf(cacheRoot).filter(function (e) { return cachedBefore.indexOf(e) < 0 }), [],
                "cache files left in " + cacheRoot)
        benchControl.useSnapshotClips(false)
    }
}
