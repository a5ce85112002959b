.pragma library
// The bookmark-search fixture: a "bookmark" model of n bookmarks (120 by default) over three
// cameras (C_1 at Loc1, S_2/C_7 behind a relay at Loc9, C_2 at Loc2), two creators ("Camille",
// "admin") and three local days (today, yesterday, the day before); per day 40 bookmarks ten minutes
// apart from 08:00, each a minute long, rows in no particular order. Camera names and descriptions
// never contain "cam". The bookmark fake hands the model out and answers queries and deletions on
// a later turn; a deletion takes the bookmarks out of the model first (but those in failIds).
//   var f = BookmarkSearchFixture.make(modelFixture)
//   BookmarkSearchFixture.answer(BookmarkPlugin, f, { hold: false, failIds: [] })

var cameras = [{ cam: "C_1", relay: "", loc: "Loc1", name: "Lobby" },
               { cam: "C_7", relay: "S_2", loc: "Loc9", name: "Gate" },
               { cam: "C_2", relay: "", loc: "Loc2", name: "Dock" }]
var creators = ["Camille", "admin"]

function dayStart(back) {
    var d = new Date()
    return new Date(d.getFullYear(), d.getMonth(), d.getDate() - back).getTime()
}
function shortDate(t) {
    return new Date(t).toLocaleDateString(Qt.locale(), 1)   // Locale.ShortFormat
}
function two(n) { return n < 10 ? "0" + n : String(n) }

// The record of bookmark i (0 .. n-1): day i % 3, then camera and creator by i.
function record(i) {
    var day = i % 3
    var slot = Math.floor(i / 3)
    var start = dayStart(day) + 8 * 3600000 + slot * 600000
    var cam = cameras[Math.floor(i / 2) % 3]
    var d = new Date(start)
    var dateText = shortDate(start)
    return {
        idRole: "bm-" + i, bookmarkIDRole: "bm-" + i, nameRole: cam.name,
        cameraIDRole: cam.cam, relayPathRole: cam.relay, locationIDRole: cam.loc, cameraNameRole: cam.name,
        creatorRole: creators[i % 2], descRole: "note " + i,
        startTimestampRole: start, endTimestampRole: start + 60000, endUtcTSRole: start + 60000,
        dispDateRole: dateText,
        dispDateTimeRole: dateText + " " + two(d.getHours()) + ":" + two(d.getMinutes()) + ":" + two(d.getSeconds())
    }
}
function records(n) {
    var out = []
    for (var i = 0; i < n; ++i)
        out.push(record(i))
    return out
}
function nodeIdOf(r) { return r.relayPathRole === "" ? r.cameraIDRole : r.relayPathRole + "/" + r.cameraIDRole }

function make(modelFixture, n) {
    var rows = records(n === undefined ? 120 : n)
    return { modelFixture: modelFixture, rows: rows, model: modelFixture.build({ kind: "bookmark", items: rows }) }
}

// Puts the fixture's present rows into its model again (as a plug-in refill does).
function refill(f) {
    f.modelFixture.refill(f.model, { kind: "bookmark", items: f.rows })
}

// opts.hold: queries get no answer (the test answers); opts.failIds: ids the server keeps;
// opts.queryResult: the answer (true unless told).
function answer(plugin, f, opts) {
    var o = opts || {}
    plugin.clearCalls()
    plugin.returns = {
        getAllBookmarksModel: function () { return f.model },
        queryAllBookmarks: function () {
            if (!o.hold) {
                if (o.queryResult !== false)
                    refill(f)
                plugin.emitLater("queryAllBookmarksResponsed", o.queryResult !== false)
            }
            return true
        },
        deleteBookmarks: function (list) {
            var fail = o.failIds || []
            var gone = list.map(function (e) { return e.BookmarkID }).filter(function (id) { return fail.indexOf(id) < 0 })
            f.rows = f.rows.filter(function (r) { return gone.indexOf(r.idRole) < 0 })
            plugin.emitLater("deleteBookmarksResponsed", list.map(function (e) { return e.BookmarkID })
                                                              .filter(function (id) { return fail.indexOf(id) >= 0 }))
            return true
        }
    }
}
