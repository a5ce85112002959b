import QtQuick 2.15
import QtTest 1.2
import "BookmarkSearchFixture.js" as Fixture

// Bookmark management: the table and the thumbnails with their pictures, the player of a bookmark,
// and the road by pointer and keys only.
BookmarkSearchTestCase {
    name: "BookmarkViews"

    function todayText() { return Fixture.shortDate(Fixture.dayStart(0)) }
    function yesterdayText() { return Fixture.shortDate(Fixture.dayStart(1)) }
    function hms(t) { return zoneClock.dateTimeString(t, "hh:mm:ss") }
    // Snapshot requests held until answered by the test: the keys in the order asked.
    function holdSnapshots() {
        var asked = []
        SnapshotRetrieverPlugin.returns = { retrieveSnapshot: function (key) { asked.push(key); return true } }
        return asked
    }

    // ---- the table ----

    function test_the_table() {
        var p = openSearch().panel
        mouseClick(findChild(p.controlBar, "bookmarkListViewButton"))
        var t = table(p)
        verify(t.visible)
        verify(!thumbnails(p).visible)
        var widths = [0, 1, 2, 3].map(function (i) { return findChild(t.header, "groupCtrl_" + i).width })
        compare(widths, [300, 240, 244, t.width - 784])
        var titles = []
        for (var i = 0; i < t.header.groupList.length; ++i)
            titles.push(t.header.groupList[i].title)
        compare(titles, ["Time", "Bookmark name", "Creator", "Description"])
        compare(findChild(t, "listGroupTitle_0").text, todayText() + " (Today)")
        t.listView.positionViewAtIndex(1, ListView.Beginning)
        compare(row(p, 1, 0).width, t.width)
        compare(findChild(t, "listGroupTitle_1").text, yesterdayText() + " (Yesterday)")
        t.scrollToTop()
        compare(t.listView.spacing, 20)
        // a row: its texts, the play button only while hovered
        var r0 = row(p, 0, 0)
        var id = p.groupModel.FindItemValue(0, "childModelRole").FindItemValue(0, "idRole")
        var r = recordOf(id)
        compare(r0.timeCell.text, r.dispDateTimeRole)
        verify(findChild(r0, "rowPlayButton") && !findChild(r0, "rowPlayButton").visible)
        mouseMove(r0, 500, 20)
        tryCompare(findChild(r0, "rowPlayButton"), "visible", true)
        mouseMove(row(p, 0, 2), 500, 20)
        tryCompare(findChild(r0, "rowPlayButton"), "visible", false)
        // a header click sorts by its column
        mouseClick(findChild(t.header, "groupCtrl_2"))
        compare(p.sortRole, "creatorRole")
        compare(p.groupRole, "creatorRole")
        tryVerify(function () { var x = findChild(t, "listGroupTitle_0"); return x && x.text === values(p.timeFilterModel, "creatorRole")[0] },
                  5000, "the first group is the first creator")
        mouseClick(findChild(t.header, "groupCtrl_0"))
        compare(p.groupRole, "dispDateRole")
    }

    // ---- the thumbnails ----

    function test_the_grid() {
        var p = openSearch().panel
        var v = thumbnails(p)
        compare(v.cellWidth, (v.width - 40) / 6)
        compare(v.cellHeight, v.height / 4)
        var cells = [0, 1, 5, 6].map(function (i) { return cell(p, 0, i) })
        compare(cells.map(function (c) { return c.width }), [v.cellWidth, v.cellWidth, v.cellWidth, v.cellWidth])
        var at = cells.map(function (c) { return c.mapToItem(v, 0, 0) })
        compare(at[0].x, 40)
        compare(at[1].x, 40 + v.cellWidth)
        compare(at[2].y, at[0].y)
        compare(at[3].y, at[0].y + v.cellHeight)
        compare(at[3].x, 40)
        var r = recordOf(cells[0].bookmarkID)
        compare(findChild(cells[0], "cellTime").text, hms(r.startTimestampRole) + " - " + hms(r.endTimestampRole))
        compare(findChild(cells[0], "cellPlayIcon").width, v.cellWidth * 0.18)
        compare(findChild(v, "thumbnailGroupTitle_0").text, todayText() + " (Today)")
        compare(findChild(cells[0], "timeBand").color, Qt.rgba(0, 0, 0, 0x4C / 255))
    }

    function test_the_title_floats_while_its_group_scrolls() {
        var p = openSearch().panel
        var v = thumbnails(p)
        verify(!v.floatingTitle.visible)
        v.listView.contentY = v.cellHeight * 2
        tryCompare(v.floatingTitle, "visible", true)
        compare(v.floatingTitle.text, todayText() + " (Today)")
        compare(v.floatingTitle.y, 0)
        v.listView.contentY = v.listView.originY
        tryCompare(v.floatingTitle, "visible", false)
    }

    function test_pictures_come_one_at_a_time() {
        var asked = holdSnapshots()
        var p = openSearch().panel
        var v = thumbnails(p)
        tryCompare(asked, "length", 1)
        wait(50)
        compare(asked.length, 1, "the next waits for the answer")
        var first = asked[0]
        verify(first.indexOf("bookmarkRecUIDPrefix_") === 0, first)
        var id = first.substring("bookmarkRecUIDPrefix_".length)
        var call = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot")[0]
        var r = recordOf(id)
        compare(call.args[6], r.locationIDRole)
        compare(call.args[7], r.relayPathRole)
        compare(call.args[10], Math.ceil(Math.round(v.cellWidth) / 16) * 16 + "x" + Math.ceil(Math.round(v.cellHeight) / 16) * 16)
        // a bookmark already queued is not queued again
        compare(v.snapshotCtrl.getSnapshot(0, 0, id, "Loc1", "", r.startTimestampRole, Qt.size(10, 10)), false)
        // the answer finds its cell by id, even after the rows moved
        var where = v.locate(id)
        SnapshotRetrieverPlugin.retrieveSnapshotResp(first, true)
        var c = cell(p, where.groupIdx, where.bookmarkIdx)
        compare(c.bookmarkID, id)
        compare(c.snapshotSource, "image://camera_snapshot/" + first)
        tryCompare(asked, "length", 2)
        verify(asked[1] !== first)
        // a failed picture: the placeholder
        var second = asked[1].substring("bookmarkRecUIDPrefix_".length)
        where = v.locate(second)
        SnapshotRetrieverPlugin.retrieveSnapshotResp(asked[1], false)
        c = cell(p, where.groupIdx, where.bookmarkIdx)
        compare(c.snapshotSource, "failed")
        verify(findChild(c, "noSnapshot").visible)
        tryCompare(asked, "length", 3)
        // another view's answers are not ours
        SnapshotRetrieverPlugin.retrieveSnapshotResp("thumbnailSearch_" + id, true)
        compare(asked.length, 3)
    }

    function test_a_stereo_camera_asks_its_own_size() {
        verify(mainPanel.decorate(models.camera, { "C_2": { camModelRole: "SC-8131" } }))
        var asked = holdSnapshots()
        fixture = Fixture.make(modelFixture, 120)
        fixture.rows = fixture.rows.filter(function (r) { return r.cameraIDRole === "C_2" })
        Fixture.refill(fixture)
        Fixture.answer(BookmarkPlugin, fixture)
        var p = openSearch().panel
        tryCompare(asked, "length", 1)
        compare(SnapshotRetrieverPlugin.callsOf("retrieveSnapshot")[0].args[10], "")
        SnapshotRetrieverPlugin.retrieveSnapshotResp(asked[0], true)
        var where = thumbnails(p).locate(asked[0].substring("bookmarkRecUIDPrefix_".length))
        var c = cell(p, where.groupIdx, where.bookmarkIdx)
        verify(c.stereo)
        compare(c.picture.width, c.width * 2)
        var overlay = findChild(c, "snapshotOverlay")
        tryVerify(function () { return overlay.visible }, 5000, "the picture loads and its right view is covered")
        compare(overlay.x, c.picture.paintedWidth / 2)
        compare(overlay.x + overlay.width, c.width)
        compare(overlay.color, "#34393d")
    }

    function test_closing_removes_only_its_own_pictures() {
        var asked = holdSnapshots()
        var o = openSearch()
        tryCompare(asked, "length", 1)
        SnapshotRetrieverPlugin.retrieveSnapshotResp(asked[0], true)
        tryCompare(asked, "length", 2)
        SnapshotRetrieverPlugin.clearCalls()
        o.search.close()
        var removed = SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList")
        compare(removed.length, 1)
        compare(removed[0].args[0].slice().sort(), asked.slice().sort())
        compare(SnapshotRetrieverPlugin.callsOf("removeAllCachedSnapshot").length, 0)
    }

    // ---- the player ----

    function test_play_opens_the_player_on_the_camera_s_bookmarks() {
        var o = openSearch()
        var p = o.panel
        var c = cell(p, 0, 3)
        var r = recordOf(c.bookmarkID)
        mouseClick(c.playButton)
        var player = o.search.playPanel
        verify(player)
        verify(player.visible)
        compare(player.playingMode, player.ePlayingMode.eStartTimeOnlyPlaying)
        compare(player.snapshotPostfixNotation, "BMK_PLAY_PANEL")
        compare(player.nodeID, Fixture.nodeIdOf(r))
        compare(player.viewCell.nodeID, Fixture.nodeIdOf(r))
        compare(player.viewCell.startTimestamp, r.startTimestampRole)
        var clips = player.addonIntervalModel
        var expected = fixture.rows.filter(function (x) { return x.cameraIDRole === r.cameraIDRole && x.relayPathRole === r.relayPathRole })
                                   .map(function (x) { return x.startTimestampRole }).sort(function (a, b) { return a - b })
        compare(values(clips, "startTimestampRole"), expected)
        compare(player.intervalCnt, 40)
        compare(player.curPlayRow, expected.indexOf(r.startTimestampRole))
        player.closed()
        compare(o.search.playPanel, null)
        verify(o.search.isOpened)
    }

    function test_play_from_the_table() {
        var o = openSearch("S_2/C_7")
        mouseClick(findChild(o.panel.controlBar, "bookmarkListViewButton"))
        var r1 = row(o.panel, 0, 1)
        mouseMove(r1, 500, 20)
        var button = findChild(r1, "rowPlayButton")
        tryCompare(button, "visible", true)
        var plays = spy(o.panel, "playVideoClips")
        mouseClick(button)
        compare(plays.count, 1)
        var player = o.search.playPanel
        verify(player && player.visible)
        compare(player.nodeID, "S_2/C_7")
        compare(player.viewCell.startTimestamp, recordOf(o.panel.groupModel.FindItemValue(0, "childModelRole").FindItemValue(1, "idRole")).startTimestampRole)
    }

    function test_an_empty_node_id_plays_nothing() {
        var o = openSearch()
        o.panel.playVideoClips("C_1", Fixture.record(0).startTimestampRole)
        var player = o.search.playPanel
        framework.clearRecords()
        compare(player.playVideoClips("", 1000), false)
        compare(panelLog("BookmarkPlayPanel"), ["Play video clips error, nodeID is empty."])
    }

    function test_replies_while_playing_data() {
        return [{ tag: "added", signal: "addBookmarkResponsed", arg: true, query: true },
                { tag: "not added", signal: "addBookmarkResponsed", arg: false, query: false },
                { tag: "added to every camera", signal: "addBookmarksResponsed", arg: [], query: true },
                { tag: "not added to one", signal: "addBookmarksResponsed", arg: ["Gate"], query: false },
                { tag: "deleted", signal: "deleteBookmarkResponsed", arg: true, query: true },
                { tag: "updated", signal: "updateBookmarkResponsed", arg: true, query: true },
                { tag: "not updated", signal: "updateBookmarkResponsed", arg: false, query: false }]
    }
    function test_replies_while_playing(data) {
        var o = openSearch()
        o.panel.playVideoClips("C_1", Fixture.record(0).startTimestampRole)
        BookmarkPlugin.clearCalls()
        framework.clearRecords()
        BookmarkPlugin.emitLater(data.signal, data.arg)
        tryVerify(function () { return panelLog("Bookmark Search Panel").length === 1 }, 5000, "the reply is logged")
        compare(BookmarkPlugin.callsOf("queryAllBookmarks").length, data.query ? 1 : 0)
        if (data.query)
            tryCompare(o.panel, "searching", false)
    }

    function test_the_player_hands_over_data() {
        return [{ tag: "to the thumbnail search", how: "thumbnail" }, { tag: "back to the list", how: "list" }]
    }
    function test_the_player_hands_over(data) {
        var o = openSearch()
        var handed = spy(o.search, "openThumbnailSearchPanel")
        var t = Fixture.record(1).startTimestampRole
        o.panel.playVideoClips("S_2/C_7", t)
        var player = o.search.playPanel
        if (data.how === "thumbnail")
            player.openThumbnailSearchPanel("S_2/C_7", t + 5000, "1920x1080")
        else
            player.openBookmarkCollection()
        tryCompare(o.search, "playPanel", null)
        verify(o.search.isOpened)
        compare(handed.count, data.how === "thumbnail" ? 1 : 0)
        if (data.how === "thumbnail")
            compare([0, 1, 2].map(function (i) { return handed.signalArguments[0][i] }), ["S_2/C_7", t + 5000, "1920x1080"])
    }

    // ---- the road ----

    function test_the_road_by_pointer_and_keys() {
        var o = openSearch()
        var p = o.panel
        mouseClick(p.controlBar.filterBox)
        keyClick(Qt.Key_C)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_M)
        compare(p.controlBar.countText.text, "60 results")
        mouseClick(findChild(p.resultPanel.pageSwitch, "pageNext"))
        compare(p.pagingModel.page, 1)
        var a = cell(p, 0, 1), b = cell(p, 0, 3)
        var ids = [a.bookmarkID, b.bookmarkID]
        mouseClick(a, 5, 5, Qt.LeftButton, Qt.ControlModifier)
        mouseClick(b, 5, 5, Qt.LeftButton, Qt.ControlModifier)
        mousePress(b, 5, 5, Qt.RightButton)
        mouseRelease(b, 5, 5, Qt.RightButton)
        var menu = p.resultPanel.menu
        verify(menu.visible)
        mouseClick(menu.getListItemByName("Delete"))
        verify(p.confirmBox.visible)
        mouseClick(p.confirmBox.actionButton)
        tryCompare(p.controlBar.countText, "text", "58 results")
        compare(values(p.timeFilterModel, "idRole").filter(function (id) { return ids.indexOf(id) >= 0 }), [])
        compare(BookmarkPlugin.callsOf("deleteBookmarks")[0].args[0].map(function (e) { return e.BookmarkID }).sort(), ids.sort())
    }
}
