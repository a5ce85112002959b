.pragma library
// The bookmark fakes of the drop-down suites: a recent-bookmark model of n bookmarks of C_1 (Loc1) a
// minute apart from t0, ten seconds each, that the bookmark fake hands out and refreshes on a later
// turn; and snapshot requests answered on a later turn (the harness draws a picture for the key).
//   var recent = BookmarkFixture.recent(modelFixture, t0, 5)
//   BookmarkFixture.answerRecent(BookmarkPlugin, recent)
//   BookmarkFixture.answerSnapshots(SnapshotRetrieverPlugin, true)

function recent(modelFixture, t0, n) {
    var model = modelFixture.build({ kind: "bookmark", items: [] })
    addBookmarks(modelFixture, model, t0, 0, n)
    return model
}

function addBookmarks(modelFixture, model, t0, from, n) {
    for (var i = from; i < from + n; ++i)
        modelFixture.insertRecord(model, "bookmark", {
            idRole: "bm-" + i, bookmarkIDRole: "bm-" + i, cameraIDRole: "C_1", relayPathRole: "", locationIDRole: "Loc1",
            startTimestampRole: t0 + i * 60000, endTimestampRole: t0 + i * 60000 + 10000, endUtcTSRole: t0 + i * 60000 + 10000 })
}

// onQuery(): called at each query, before the answer
function answerRecent(bookmarkPlugin, model, onQuery) {
    bookmarkPlugin.returns = {
        getBookmarkModelForRecent: function () { return model },
        queryBookmarkForRecent: function () {
            if (onQuery)
                onQuery()
            bookmarkPlugin.emitLater("queryBookmarkForRecentResponsed", true)
            return true
        }
    }
}

function answerSnapshots(snapshotPlugin, success) {
    snapshotPlugin.returns = {
        retrieveSnapshot: function (key) { snapshotPlugin.emitLater("retrieveSnapshotResp", key, success); return true }
    }
}
