import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/UserPermission"
import "BookmarkSearchFixture.js" as Fixture

// Bookmark management: the model chain and its filters, grouping and sorting, paging, selection and
// deleting. The result views, the player and the road by pointer and keys are in the suite's other
// documents.
BookmarkSearchTestCase {
    name: "BookmarkSearch"

    readonly property string panelCategory: "Bookmark SearchResultPanel"

    // ---- the model chain ----

    function test_camera_filter_data() {
        return [{ tag: "camera behind a relay", node: "S_2/C_7", cam: "C_7", relay: "S_2", count: 40 },
                { tag: "camera of the server", node: "C_1", cam: "C_1", relay: "", count: 40 },
                { tag: "every camera", node: undefined, cam: "", relay: "", count: 120 }]
    }
    function test_camera_filter(data) {
        var p = openSearch(data.node).panel
        compare(p.camID, data.cam)
        compare(p.relayPath, data.relay)
        compare(p.resultCount, data.count)
        compare(p.cameraFilterModel.count, data.count)
        if (data.cam !== "") {
            compare(values(p.cameraFilterModel, "cameraIDRole").filter(function (c) { return c !== data.cam }), [])
            compare(values(p.cameraFilterModel, "relayPathRole").filter(function (r) { return r !== data.relay }), [])
        }
        compare(p.controlBar.countText.text, data.count + " results")
    }

    function test_busy_until_the_answer() {
        var p = openSearch(undefined, { hold: true }).panel
        compare(BookmarkPlugin.callsOf("queryAllBookmarks").length, 1)
        compare(p.searching, true)
        verify(findChild(p.controlBar, "bookmarkSearchBusy").visible)
        verify(!p.controlBar.countText.visible)
        compare(panelLog(panelCategory), [])
        BookmarkPlugin.emitLater("queryAllBookmarksResponsed", true)
        tryCompare(p, "searching", false)
        verify(!findChild(p.controlBar, "bookmarkSearchBusy").visible)
        verify(p.controlBar.countText.visible)
        compare(panelLog(panelCategory), ["onQueryAllBookmarksResponded done ? true"])
    }

    function test_a_failed_query_keeps_the_rows() {
        var p = openSearch().panel
        var before = pageIds(p)
        Fixture.answer(BookmarkPlugin, fixture, { queryResult: false })
        fixture.rows = fixture.rows.slice(10)
        verify(p.query())
        compare(p.searching, true)
        tryCompare(p, "searching", false)
        compare(p.resultCount, 120)
        compare(pageIds(p), before)
        compare(panelLog(panelCategory).pop(), "onQueryAllBookmarksResponded done ? false")
    }

    function test_pages_of_fifty() {
        var p = openSearch().panel
        compare(p.pagingModel.totalPage, 3)
        var sizes = []
        for (var page = 0; page < 3; ++page) {
            p.setPage(page)
            sizes.push(p.pagingModel.count)
            compare(p.controlBar.countText.text, "120 results")
        }
        compare(sizes, [50, 50, 20])
        compare(p.resultPanel.pageSwitch.currentPage, 3)
        compare(p.resultPanel.pageSwitch.totalPage, 3)
    }

    function test_a_page_change_clears_the_selection_and_scrolls_to_the_top() {
        var p = openSearch().panel
        var views = [thumbnails(p).listView, table(p).listView]
        p.resultPanel.selection.press(0, 3, Qt.LeftButton, Qt.NoModifier)
        views.forEach(function (v) { v.contentY = 300 })
        mouseClick(findChild(p.resultPanel.pageSwitch, "pageNext"))
        compare(p.pagingModel.page, 1)
        compare(p.resultPanel.pageSwitch.currentPage, 2)
        verify(!p.resultPanel.selection.isSelected)
        views.forEach(function (v) { compare(v.contentY, v.originY) })
        mouseClick(findChild(p.resultPanel.pageSwitch, "pagePrevious"))
        compare(p.pagingModel.page, 0)
    }

    // ---- filters ----

    function test_text_filter_data() {
        return [{ tag: "creator (the box's text in another case)", text: "cam", count: 60,
                  check: function (r) { return r.creatorRole.indexOf("Cam") >= 0 } },
                { tag: "bookmark name", text: "GATE", count: 40, check: function (r) { return r.cameraNameRole === "Gate" } },
                { tag: "description", text: "note 11", count: 11, check: function (r) { return r.descRole.indexOf("note 11") === 0 } },
                { tag: "display time", text: "08:00:00", count: 3, check: function (r) { return r.dispDateTimeRole.indexOf("08:00:00") > 0 } },
                { tag: "one matches", text: "note 110", count: 1, check: function (r) { return r.descRole === "note 110" } },
                { tag: "nothing matches", text: "zzz", count: 0, check: function (r) { return false } },
                { tag: "an empty box", text: "", count: 120, check: function (r) { return true } }]
    }
    function test_text_filter(data) {
        var p = openSearch().panel
        p.resultPanel.selection.press(0, 1, Qt.LeftButton, Qt.NoModifier)
        p.controlBar.filterBox.text = "x"
        p.resultPanel.selection.press(0, 1, Qt.LeftButton, Qt.NoModifier)
        p.controlBar.filterBox.text = data.text
        verify(!p.resultPanel.selection.isSelected, "a filter change clears the selection")
        compare(p.resultCount, data.count)
        var ids = values(p.timeFilterModel, "idRole")
        compare(ids.filter(function (id) { return !data.check(recordOf(id)) }), [])
        compare(p.controlBar.countText.text, data.count === 1 ? "1 result" : data.count + " results")
    }

    function test_time_filter_keeps_both_ends() {
        var p = openSearch().panel
        var s = Fixture.record(3).startTimestampRole, e = Fixture.record(30).startTimestampRole
        var expected = fixture.rows.filter(function (r) { return r.startTimestampRole >= s && r.startTimestampRole <= e })
                                   .map(function (r) { return r.idRole }).sort()
        verify(expected.indexOf("bm-3") >= 0 && expected.indexOf("bm-30") >= 0)
        p.resultPanel.selection.press(0, 1, Qt.LeftButton, Qt.NoModifier)
        p.controlBar.timeRangeChanged(true, s, e)
        verify(!p.resultPanel.selection.isSelected)
        compare(values(p.timeFilterModel, "idRole").sort(), expected)
        compare(p.resultCount, expected.length)
        // with the text filter too: the count is what both leave
        p.controlBar.filterBox.text = "cam"
        compare(p.resultCount, expected.filter(function (id) { return recordOf(id).creatorRole === "Camille" }).length)
        p.controlBar.timeRangeChanged(false, 0, 0)
        compare(p.resultCount, 60)
    }

    // ---- grouping and sorting ----

    function isSorted(list, ascending) {
        for (var i = 1; i < list.length; ++i)
            if (ascending ? list[i - 1] > list[i] : list[i - 1] < list[i])
                return false
        return true
    }
    function test_grouping_and_sorting_data() {
        return [{ tag: "time, newest first", role: "dispDateTimeRole", ascending: false, group: "dispDateRole" },
                { tag: "time, oldest first", role: "dispDateTimeRole", ascending: true, group: "dispDateRole" },
                { tag: "creator, descending", role: "creatorRole", ascending: false, group: "creatorRole" },
                { tag: "bookmark name, ascending", role: "cameraNameRole", ascending: true, group: "cameraNameRole" }]
    }
    function test_grouping_and_sorting(data) {
        var p = openSearch().panel
        verify(p.changeGroupAndSorting(data.role, data.ascending))
        compare(p.groupRole, data.group)
        var starts = values(p.timeFilterModel, "startTimestampRole")
        if (data.group === "dispDateRole") {
            verify(isSorted(starts, data.ascending), "by start")
        } else {
            // runs of one value, each newest first
            var keys = values(p.timeFilterModel, data.role)
            var runs = keys.filter(function (k, i) { return i === 0 || keys[i - 1] !== k })
            compare(runs.length, data.role === "creatorRole" ? 2 : 3)
            for (var i = 1; i < keys.length; ++i)
                if (keys[i] === keys[i - 1])
                    verify(starts[i] <= starts[i - 1], "newest first within " + keys[i])
            compare(groupNames(p)[0], keys[0])
        }
        // every group of the page holds its own value of the group role
        for (var g = 0; g < p.groupModel.count; ++g) {
            var m = p.groupModel.FindItemValue(g, "childModelRole")
            for (var j = 0; j < m.count; ++j)
                compare(String(m.FindItemValue(j, data.group)), p.groupModel.FindItemValue(g, "nameRole"))
        }
        compare(pageIds(p).length, 50)
    }

    function test_sort_by_creator_twice_flips() {
        var p = openSearch().panel
        var bar = p.controlBar
        var firsts = []
        for (var n = 0; n < 2; ++n) {
            mouseClick(bar.sortButton)
            verify(bar.sortDropDown.visible)
            mouseClick(findChild(bar, "bookmarkSortEntry_2"))
            verify(!bar.sortDropDown.visible)
            compare(p.sortRole, "creatorRole")
            compare(bar.sortButton.text, "Sort by creator")
            firsts.push({ ascending: p.sortAscending, first: values(p.timeFilterModel, "creatorRole")[0] })
        }
        compare(firsts[0].ascending, false)
        compare(firsts[1].ascending, true)
        verify(firsts[0].first !== firsts[1].first, JSON.stringify(firsts))
    }

    function test_a_missing_argument_changes_nothing_data() {
        return [{ tag: "no role", role: undefined, ascending: true }, { tag: "no direction", role: "creatorRole", ascending: undefined }]
    }
    function test_a_missing_argument_changes_nothing(data) {
        var p = openSearch().panel
        var before = values(p.timeFilterModel, "idRole")
        benchControl.clearConsole()
        framework.clearRecords()
        compare(p.changeGroupAndSorting(data.role, data.ascending), false)
        compare(p.sortRole, "dispDateTimeRole")
        compare(values(p.timeFilterModel, "idRole"), before)
        compare(panelLog(panelCategory), ["roleName or ascending is undefined"])
        // at error level: printed too
        compare(benchControl.consoleMessages().filter(function (m) { return m.indexOf("[Error][" + panelCategory + "] roleName or ascending is undefined") >= 0 }).length, 1)
    }

    function test_the_choice_survives_a_refill() {
        var p = openSearch().panel
        p.changeGroupAndSorting("creatorRole", true)
        fixture.rows = fixture.rows.slice().reverse()
        verify(p.query())
        tryCompare(p, "searching", false)
        compare(p.groupRole, "creatorRole")
        compare(groupNames(p).length, 1)
        var keys = values(p.timeFilterModel, "creatorRole")
        compare(keys.filter(function (k, i) { return i === 0 || keys[i - 1] !== k }).length, 2)
        compare(keys[0], values(p.timeFilterModel, "creatorRole")[0])
    }

    function test_opening_again_resets() {
        var o = openSearch("C_1")
        var p = o.panel
        mouseClick(findChild(p.controlBar, "bookmarkListViewButton"))
        verify(!p.resultPanel.thumbnailMode)
        p.changeGroupAndSorting("creatorRole", true)
        p.controlBar.filterBox.text = "cam"
        p.controlBar.timeRangeChanged(true, 0, 1)
        compare(p.resultCount, 0)
        o.search.close()
        verify(!o.search.isOpened)
        verify(o.search.open())
        p = o.search.searchPanel
        tryCompare(p, "searching", false)
        verify(p.resultPanel.thumbnailMode)
        verify(p.controlBar.thumbnailMode)
        compare(p.sortRole, "dispDateTimeRole")
        compare(p.sortAscending, false)
        compare(p.controlBar.filterBox.text, "")
        verify(!p.controlBar.timeFilter.hasSelectionRange)
        compare(p.resultCount, 120)
        compare(p.camID, "")
    }

    function test_outside_the_host_nothing_opens() {
        benchControl.setContextProperty("uifEnv", undefined)
        var s = makeSearch()
        compare(s.open("C_1"), false)
        verify(!s.isOpened)
        compare(s.searchPanel, null)
        compare(BookmarkPlugin.callsOf("queryAllBookmarks").length, 0)
    }

    // ---- selection ----

    // The page sorted newest first: group 0 is today (40 bookmarks), group 1 yesterday (10).
    function test_selection_data() {
        var span = function (a, b) { var o = []; for (var i = a; i <= b; ++i) o.push(i); return o }
        var L = Qt.LeftButton, R = Qt.RightButton, C = Qt.ControlModifier, S = Qt.ShiftModifier, N = Qt.NoModifier
        return [{ tag: "a press selects one", presses: [[0, 3, L, N], [0, 5, L, N]], selected: [[0, [5]]] },
                { tag: "ctrl toggles", presses: [[0, 3, L, N], [0, 5, L, C], [1, 2, L, C], [0, 3, L, C]], selected: [[0, [5]], [1, [2]]] },
                { tag: "shift from the third of a day to the second of the next", presses: [[0, 2, L, N], [1, 1, L, S]],
                  selected: [[0, span(2, 39)], [1, [0, 1]]] },
                { tag: "shift backwards across days", presses: [[1, 1, L, N], [0, 37, L, S]], selected: [[0, [37, 38, 39]], [1, [0, 1]]] },
                { tag: "shift within a day, the anchor stays", presses: [[0, 7, L, N], [0, 4, L, S], [0, 9, L, S]], selected: [[0, [7, 8, 9]]] },
                { tag: "a right press selects one", presses: [[0, 3, L, N], [0, 4, L, C], [1, 0, R, N]], selected: [[1, [0]]] },
                { tag: "a right press on the selection keeps it", presses: [[0, 3, L, N], [0, 4, L, C], [0, 4, R, N]], selected: [[0, [3, 4]]] }]
    }
    function test_selection(data) {
        var p = openSearch().panel
        var sel = p.resultPanel.selection
        data.presses.forEach(function (x) { sel.press(x[0], x[1], x[2], x[3]) })
        var got = []
        sel.selection2DArray.forEach(function (cols, g) { if (cols && cols.length > 0) got.push([g, cols]) })
        compare(got, data.selected)
        compare(sel.isSelected, true)
        compare(p.controlBar.deleteButton.enabled, true)
    }

    function test_selections_show_in_both_views() {
        var p = openSearch().panel
        mouseClick(cell(p, 0, 1), 5, 5)
        mouseClick(cell(p, 0, 4), 5, 5, Qt.LeftButton, Qt.ControlModifier)
        compare(p.resultPanel.selection.selection2DArray[0], [1, 4])
        ;[0, 1, 2, 4].forEach(function (i) {
            compare(findChild(cell(p, 0, i), "selectionFrame").visible, i === 1 || i === 4, "frame of cell " + i)
        })
        mouseClick(findChild(p.controlBar, "bookmarkListViewButton"))
        var rows = [0, 1, 4].map(function (i) { return table(p).rowAt(0, i) })
        compare(rows.map(function (r) { return r.selected }), [false, true, true])
        // and a press in the table shows in the thumbnails
        mouseClick(rows[0], 400, 10)
        compare(p.resultPanel.selection.selection2DArray[0], [0])
        mouseClick(findChild(p.controlBar, "bookmarkThumbnailViewButton"))
        compare(findChild(cell(p, 0, 0), "selectionFrame").visible, true)
        compare(findChild(cell(p, 0, 1), "selectionFrame").visible, false)
    }

    // ---- deleting ----

    function test_who_may_delete_data() {
        return [{ tag: "the right on a plain server", right: true, version: 2, shown: true },
                { tag: "without the right", right: false, version: 2, shown: false },
                { tag: "on a redundant server", right: true, version: 6, shown: false }]
    }
    function test_who_may_delete(data) {
        if (!data.right)
            UserManagementPlugin.permissionList = [UserPermission.key.playback]
        ServerInfoPlugin.serverVersion = data.version
        var p = openSearch().panel
        compare(p.canDelete, data.shown)
        compare(p.controlBar.deleteButton.visible, data.shown)
        compare(p.controlBar.deleteButton.enabled, false)
        mousePress(cell(p, 0, 2), 5, 5, Qt.RightButton)
        mouseRelease(cell(p, 0, 2), 5, 5, Qt.RightButton)
        compare(p.resultPanel.selection.selection2DArray[0], [2])
        compare(p.resultPanel.menu.visible, data.shown)
        compare(p.askDelete(), data.shown)
        compare(p.confirmBox.visible, data.shown)
        if (!data.shown) {
            compare(p.deleteSelected(), false)
            compare(BookmarkPlugin.callsOf("deleteBookmarks").length, 0)
        }
    }

    function deleteThrough(p, how) {
        if (how === "button") {
            mouseClick(p.controlBar.deleteButton)
        } else {
            var c = cell(p, 0, 4)
            mousePress(c, 5, 5, Qt.RightButton)
            mouseRelease(c, 5, 5, Qt.RightButton)
            verify(p.resultPanel.menu.visible)
            mouseClick(p.resultPanel.menu.getListItemByName("Delete"))
            verify(!p.resultPanel.menu.visible)
        }
        verify(p.confirmBox.visible)
    }
    function test_delete_data() {
        return [{ tag: "the button", how: "button" }, { tag: "the menu", how: "menu" }]
    }
    function test_delete(data) {
        var p = openSearch().panel
        var sel = p.resultPanel.selection
        var m = p.groupModel.FindItemValue(0, "childModelRole")
        var chosen = [m.FindItemValue(4, "idRole"), m.FindItemValue(7, "idRole")]
        sel.press(0, 4, Qt.LeftButton, Qt.NoModifier)
        sel.press(0, 7, Qt.LeftButton, Qt.ControlModifier)
        // Cancel sends nothing
        deleteThrough(p, data.how)
        mouseClick(p.confirmBox.cancelButton)
        verify(!p.confirmBox.visible)
        compare(BookmarkPlugin.callsOf("deleteBookmarks").length, 0)
        compare(sel.selection2DArray[0], [4, 7])

        BookmarkPlugin.clearCalls()
        framework.clearRecords()
        deleteThrough(p, data.how)
        compare(p.confirmBox.actionButton.text, "Delete")
        compare(p.confirmBox.cancelButton.text, "Cancel")
        mouseClick(p.confirmBox.actionButton)
        var calls = BookmarkPlugin.callsOf("deleteBookmarks")
        compare(calls.length, 1)
        compare(calls[0].args[0], chosen.map(function (id) { return { BookmarkID: id, relayPath: recordOf(id).relayPathRole } }))
        compare(panelLog(panelCategory), chosen.map(function (id) {
            return "Delete Bookmark, ID:" + id + ", relay: " + recordOf(id).relayPathRole
        }))
        verify(!sel.isSelected)
        compare(p.searching, true)
        tryCompare(p, "searching", false)
        compare(BookmarkPlugin.callsOf("queryAllBookmarks").length, 1)
        compare(p.resultCount, 118)
        compare(values(p.timeFilterModel, "idRole").filter(function (id) { return chosen.indexOf(id) >= 0 }), [])
    }

    function test_ids_the_server_kept_stay_listed() {
        var p = openSearch().panel
        var m = p.groupModel.FindItemValue(0, "childModelRole")
        var chosen = [m.FindItemValue(0, "idRole"), m.FindItemValue(1, "idRole")]
        Fixture.answer(BookmarkPlugin, fixture, { failIds: [chosen[1]] })
        p.resultPanel.selection.press(0, 0, Qt.LeftButton, Qt.NoModifier)
        p.resultPanel.selection.press(0, 1, Qt.LeftButton, Qt.ControlModifier)
        verify(p.askDelete())
        mouseClick(p.confirmBox.actionButton)
        tryCompare(p, "searching", false)
        var ids = values(p.timeFilterModel, "idRole")
        compare(ids.indexOf(chosen[0]), -1)
        verify(ids.indexOf(chosen[1]) >= 0)
        compare(p.resultCount, 119)
    }

    function test_the_menu_closes_data() {
        return [{ tag: "a flick", how: "flick" }, { tag: "a drag", how: "drag" }, { tag: "focus elsewhere", how: "focus" }]
    }
    function test_the_menu_closes(data) {
        var p = openSearch().panel
        var c = cell(p, 0, 2)
        mousePress(c, 5, 5, Qt.RightButton)
        mouseRelease(c, 5, 5, Qt.RightButton)
        var menu = p.resultPanel.menu
        verify(menu.visible)
        var view = thumbnails(p).listView
        if (data.how === "flick") {
            view.flick(0, -2000)
        } else if (data.how === "drag") {
            mouseDrag(view, 300, 600, 0, -200)
        } else {
            p.controlBar.filterBox.forceActiveFocus()
        }
        tryCompare(menu, "visible", false)
    }
}
