import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "../bookmark_search"
import "../bookmark_search/BookmarkSearchFixture.js" as Fixture
import "../common/Pixels.js" as Pixels

// Bookmark management as drawn: the thumbnails of two days with a selection across them (the group
// titles, the time band over each picture, the selection frames), the table, and the bookmark
// player over the search playing C_1.
BookmarkSearchTestCase {
    id: tc
    name: "BookmarkSearchPixels"

    function grab(name) {
        var image = grabImage(tc)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function answerSnapshots() {
        SnapshotRetrieverPlugin.returns = {
            retrieveSnapshot: function (key) { SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, true); return true }
        }
    }
    // 30 bookmarks: ten a day; the page shows today's two rows of pictures, then yesterday's.
    function openSmall() {
        fixture = Fixture.make(modelFixture, 30)
        Fixture.answer(BookmarkPlugin, fixture)
        answerSnapshots()
        var p = openSearch().panel
        var sel = p.resultPanel.selection
        sel.press(0, 8, Qt.LeftButton, Qt.NoModifier)
        sel.press(1, 1, Qt.LeftButton, Qt.ShiftModifier)
        compare(sel.selection2DArray[0], [8, 9])
        compare(sel.selection2DArray[1], [0, 1])
        return p
    }
    function pictureShown(c) {
        return c.picture.status === Image.Ready
    }

    function test_thumbnails_of_two_days_with_a_selection_across_them() {
        var p = openSmall()
        var cells = [[0, 0], [0, 8], [0, 9], [1, 0], [1, 1], [1, 2]].map(function (gi) { return cell(p, gi[0], gi[1]) })
        tryVerify(function () { return cells.every(pictureShown) }, 10000, "the pictures are in")
        benchControl.waitForFrame(cells[5])
        var image = grab("bookmark_search_thumbnails")
        var v = thumbnails(p)
        ;[0, 1].forEach(function (g) {
            var title = findChild(v, "thumbnailGroupTitle_" + g)
            Pixels.expectAt(tc, image, title, title.width - 20, 20, "#34393d", "group " + g + "'s title", 4)
            Pixels.expectAt(tc, image, title, title.width - 20, 39, "#464646", "group " + g + "'s title line", 4)
            verify(Pixels.anyNear(image, tc, title, 12, 10, 200, 20, "#ffffff", 60), "the title's white text")
        })
        cells.forEach(function (c, n) {
            // the band keeps 70 % of the picture (0x4C of black over it); the frame is blue
            var picture = Pixels.channels(Pixels.pixelOf(image, tc, c, 12, 12))
            var band = Pixels.channels(Pixels.pixelOf(image, tc, c, 12, c.height - 6))
            verify(Pixels.within(band, picture.map(function (x) { return x * (1 - 0x4C / 255) }), 6),
                   "cell " + n + ": the band " + band + " over the picture " + picture)
            var selected = n > 0 && n < 5
            var edge = Pixels.channels(Pixels.pixelOf(image, tc, c, c.width / 3, 1))
            compare(Pixels.within(edge, Pixels.channels("#3498db"), 10), selected, "cell " + n + "'s frame " + edge)
        })
    }

    function test_the_table() {
        var p = openSmall()
        mouseClick(findChild(p.controlBar, "bookmarkListViewButton"))
        var rows = [[0, 7], [0, 8], [1, 1], [1, 2]].map(function (gi) { return row(p, gi[0], gi[1]) })
        benchControl.waitForFrame(rows[3])
        var image = grab("bookmark_search_table")
        rows.forEach(function (r, n) {
            var selected = n === 1 || n === 2
            var at = Pixels.channels(Pixels.pixelOf(image, tc, r, r.width - 10, r.height / 2))
            compare(Pixels.within(at, Pixels.channels("#3498db"), 10), selected, "row " + n + " " + at)
            verify(Pixels.anyNear(image, tc, r, 40, 5, 250, 30, "#e6e6e6", 40), "row " + n + "'s time text")
        })
    }

    function test_the_player_over_the_search() {
        // C_1 is recorded at Loc1 from 10:00 to 10:01 on 5 January 2026
        var t0 = Date.parse("2026-01-05T10:00:10Z")
        fixture = Fixture.make(modelFixture, 3)
        fixture.rows.forEach(function (r, i) {
            r.cameraIDRole = "C_1"
            r.relayPathRole = ""
            r.locationIDRole = "Loc1"
            r.startTimestampRole = t0 + i * 15000
            r.endTimestampRole = r.endUtcTSRole = r.startTimestampRole + 5000
            r.dispDateRole = "2026/01/05"
            r.dispDateTimeRole = "2026/01/05 10:00:" + (10 + i * 15)
        })
        Fixture.refill(fixture)
        Fixture.answer(BookmarkPlugin, fixture)
        var o = openSearch()
        var c = cell(o.panel, 0, 2)
        mouseClick(c.playButton)
        var player = o.search.playPanel
        verify(player && player.visible)
        for (var i = 0; i < 20 && player.viewCell.playState !== KvViewCellPlayState.playing; ++i) {
            fm.advance(40)
            wait(0)
        }
        for (var j = 0; j < 10; ++j) {
            fm.advance(40)
            wait(0)
        }
        tryCompare(player.viewCell, "playState", KvViewCellPlayState.playing)
        compare(player.viewCell.startTimestamp, t0)
        benchControl.waitForFrame(player)
        var image = grab("bookmark_search_player")
        var cellItem = player.viewCell
        Pixels.expectAt(tc, image, cellItem, cellItem.width / 4, cellItem.height / 2, "#c83c28", "C_1's picture", 12)
    }
}
