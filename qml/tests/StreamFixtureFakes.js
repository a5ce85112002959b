.pragma library
// Makes the interval fake answer from the stream fixture, so that what a cell plays and what its
// timeline shows agree: cells maps a cell uid to its location id ("LocN").
//   StreamFixtureFakes.useIntervals(MediaFixture, IntervalSearchPlugin, { "cell-1": "Loc1" })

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

// Makes the timeline's model getters answer from the stream fixture: the recording intervals, the
// bookmarks and the events of the cell's location, each as a real model of the model fixture
// (kinds "interval", "bookmark", "event"; one model per uid, made at the first call; an unknown uid
// gives an empty one). getEventResultMergeModel(uid, filterModel) answers a "mergedEvent" model
// over the given filter view: events whose spans overlap or touch become one item listing its
// source records, rebuilt whenever the view changes. The recent-bookmark model of the cells'
// drop-down (getBookmarkModelForRecent, one model) is refilled by queryBookmarkForRecent(location,
// relayPath, n) with the location's n latest bookmarks (4 when n is not given), newest first, and the
// answer queryBookmarkForRecentResponsed(true) follows on a later turn.
//   StreamFixtureFakes.useTimelineModels(MediaFixture, modelFixture,
//       { interval: IntervalSearchPlugin, bookmark: BookmarkPlugin, event: TimelineEventSearchPlugin },
//       { "cell-1": "Loc1" })

function timedRecord(id, start, end) {
    return { idRole: id, startTimestampRole: start, endTimestampRole: end, endUtcTSRole: end }
}

function timelineRecords(media, kind, loc) {
    if (loc === undefined)
        return []
    if (kind === "interval") {
        return media.locationIntervals(loc).map(function (i, n) { return timedRecord(loc + "-i" + n, i[0], i[1]) })
    }
    if (kind === "bookmark") {
        return media.locationBookmarks(loc).map(function (b) {
            var r = timedRecord(b.id, b.start, b.end)
            r.nameRole = b.name
            r.bookmarkIDRole = b.id
            r.cameraNameRole = b.name
            r.creatorRole = b.creator
            r.descRole = b.description
            r.locationIDRole = loc
            return r
        })
    }
    return media.locationEvents(loc).map(function (e, n) {
        var r = timedRecord(loc + "-e" + n, e.start, e.end)
        r.eventTypeRole = e.type
        return r
    })
}

// Events (rows with eventTypeRole and their times) grouped where their spans overlap or touch,
// in time order: one "mergedEvent" record per group, its type the first source's.
function mergeEvents(rows) {
    var sorted = rows.filter(function (r) { return r && typeof r.startTimestampRole === "number" })
                     .sort(function (a, b) { return a.startTimestampRole - b.startTimestampRole })
    var out = []
    var endOf = function (r) { return typeof r.endTimestampRole === "number" ? r.endTimestampRole : r.endUtcTSRole }
    sorted.forEach(function (r) {
        var last = out.length > 0 ? out[out.length - 1] : null
        var source = { eventTypeRole: r.eventTypeRole, startTimestampRole: r.startTimestampRole,
                       endTimestampRole: endOf(r) }
        if (last && r.startTimestampRole <= last.endTimestampRole) {
            last.endTimestampRole = Math.max(last.endTimestampRole, source.endTimestampRole)
            last.endUtcTSRole = last.endTimestampRole
            last.mergeItemListRole.push(source)
            return
        }
        var m = timedRecord("merged-" + out.length, source.startTimestampRole, source.endTimestampRole)
        m.eventTypeRole = r.eventTypeRole
        m.mergeItemListRole = [source]
        out.push(m)
    })
    return out
}

function rowsOf(model) {
    var out = []
    for (var i = 0; model && i < model.count; ++i)
        out.push(model.get(i))
    return out
}

function useTimelineModels(media, modelFixture, plugins, cells) {
    var made = {}
    var modelOf = function (kind, uid) {
        var key = kind + "\n" + uid
        if (!made[key])
            made[key] = modelFixture.build({ kind: kind, items: timelineRecords(media, kind, cells[uid]) })
        return made[key]
    }
    var answer = function (plugin, method, fn) {
        var r = plugin.returns || {}
        r[method] = fn
        plugin.returns = r
    }
    var recent = null
    var recentModel = function () {
        if (!recent)
            recent = modelFixture.build({ kind: "bookmark", items: [] })
        return recent
    }
    answer(plugins.bookmark, "getBookmarkModelForRecent", recentModel)
    answer(plugins.bookmark, "queryBookmarkForRecent", function (locationID, relayPath, n) {
        var latest = timelineRecords(media, "bookmark", locationID)
            .sort(function (a, b) { return b.startTimestampRole - a.startTimestampRole })
            .slice(0, n > 0 ? n : 4)
        latest.forEach(function (r) { r.relayPathRole = relayPath === undefined ? "" : relayPath })
        modelFixture.refill(recentModel(), { kind: "bookmark", items: latest })
        plugins.bookmark.emitLater("queryBookmarkForRecentResponsed", true)
        return true
    })
    answer(plugins.interval, "getIntervalModel", function (uid) { return modelOf("interval", uid) })
    answer(plugins.bookmark, "getBookmarkModelForTimeline", function (uid) { return modelOf("bookmark", uid) })
    answer(plugins.event, "getEventResultModel", function (uid) { return modelOf("event", uid) })
    answer(plugins.event, "getEventResultMergeModel", function (uid, filterModel) {
        var merged = modelFixture.build({ kind: "mergedEvent", items: mergeEvents(rowsOf(filterModel)) })
        if (!filterModel || !merged)
            return merged
        var rebuild = function () {
            merged.clear()
            mergeEvents(rowsOf(filterModel)).forEach(function (r) { modelFixture.insertRecord(merged, "mergedEvent", r) })
        }
        ;["modelReset", "rowsInserted", "rowsRemoved", "dataChanged", "layoutChanged"].forEach(function (s) {
            if (filterModel[s] && filterModel[s].connect)
                filterModel[s].connect(rebuild)
        })
        return merged
    })
}
