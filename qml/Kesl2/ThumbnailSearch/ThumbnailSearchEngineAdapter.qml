import QtQuick 2.15
import "ThumbnailSearch.js" as Search

// The search state of one thumbnail panel as properties: every call that changes the range
// rebuilds the snapshot times and says searched(); a refused call changes nothing and answers false.
Item {
    id: root

    readonly property alias intervalSec: core.intervalSec
    readonly property alias firstSliceTimestamp: core.first
    readonly property alias lastSliceTimestamp: core.last
    readonly property alias slices: core.slices
    readonly property alias sliceNum: core.sliceNum
    // one record per snapshot time: startTimestampRole and endUtcTSRole both equal to it
    readonly property alias mdSlices: slicesModel
    readonly property var snapshotIntervals: Search.intervals
    readonly property var snapshotIntervalTexts: Search.intervalTexts

    signal searched()

    function init(ts) { return searchByStartTimeAndInterval(ts, 60) }
    function setSliceNum(num) {
        var n = Math.round(Number(num))
        if (!(n > 0))
            return false
        Search.sliceNum = n
        core.sliceNum = n
        return true
    }
    function searchByStartTimeAndInterval(ts, intervalSec) {
        return core.done(Search.byStartAndInterval(ts, intervalSec))
    }
    function searchByStartTime(ts) { return core.done(Search.byStart(ts)) }
    function searchByEndTime(ts) { return core.done(Search.byEnd(ts)) }
    function searchByStartEndTime(start, end) { return core.done(Search.byStartEnd(start, end)) }
    function searchBySnapshotInterval(intervalSec) { return core.done(Search.byInterval(intervalSec)) }
    function searchNextPeriod() { return core.done(Search.nextPeriod()) }
    function searchPreviousPeriod() { return core.done(Search.previousPeriod()) }

    QtObject {
        id: core
        property int sliceNum: Search.sliceNum
        property int intervalSec: Search.srchIntervalSec
        property real first: Search.srchStartTS
        property real last: Search.srchEndTS
        property var slices: []

        function done(ok) {
            if (!ok)
                return false
            intervalSec = Search.srchIntervalSec
            first = Search.srchStartTS
            last = Search.srchEndTS
            slices = Search.slices.slice()
            slicesModel.clear()
            for (var i = 0; i < slices.length; ++i)
                slicesModel.append({ startTimestampRole: slices[i], endUtcTSRole: slices[i] })
            root.searched()
            return true
        }
    }

    ListModel { id: slicesModel }
}
