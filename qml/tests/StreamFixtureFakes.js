.pragma library
// Makes the interval fake answer from the stream fixture, so that what a cell plays and what its
// timeline shows agree: cells maps a cell uid to its location id ("LocN").
//   StreamFixtureFakes.useIntervals(FakeMedia, IntervalSearchPlugin, { "cell-1": "Loc1" })

function intervalsOf(media, cells, uid) {
    var loc = cells[uid]
    return loc === undefined ? [] : media.locationIntervals(loc)
}

function useIntervals(media, intervalPlugin, cells) {
    var r = intervalPlugin.returns || {}
    r.hasRecordData = function (uid, t) {
        return intervalsOf(media, cells, uid).some(function (i) { return t >= i[0] && t < i[1] })
    }
    r.hasBeforeData = function (uid, t) {
        return intervalsOf(media, cells, uid).some(function (i) { return i[0] < t })
    }
    r.hasFutureData = function (uid, t) {
        return intervalsOf(media, cells, uid).some(function (i) { return i[1] > t })
    }
    intervalPlugin.returns = r
}
