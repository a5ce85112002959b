import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/ThumbnailSearch"
import "qrc:/Kesl2/ThumbnailSearch/ThumbnailSearch.js" as Search
import "qrc:/Kesl2/Playback/TimelinePanel"

// The search arithmetic as tables, then the grid, its cover, the zoom history, the date fields and
// the player over the real components.
ThumbnailTestCase {
    id: tc
    name: "ThumbnailSearch"

    Component { id: adapterComponent; ThumbnailSearchEngineAdapter {} }

    function adapter() {
        var a = createTemporaryObject(adapterComponent, tc)
        verify(a)
        return a
    }

    // ---- the arithmetic ----

    function test_slices_data() {
        return [
            { tag: "minute steps", start: at("10:00:00"), step: 60, i: [0, 1, 99], times: [at("10:00:00"), at("10:01:00"), at("11:39:00")] },
            { tag: "one second", start: at("10:00:00"), step: 1, i: [0, 50, 99], times: [at("10:00:00"), at("10:00:50"), at("10:01:39")] },
            { tag: "three days", start: 0, step: 259200, i: [0, 99], times: [0, 259200 * 99 * 1000] }
        ]
    }
    function test_slices(data) {
        var a = adapter()
        verify(a.searchByStartTimeAndInterval(data.start, data.step))
        compare(a.slices.length, 100)
        compare(a.mdSlices.count, 100)
        for (var k = 0; k < data.i.length; ++k) {
            compare(a.slices[data.i[k]], data.times[k])
            compare(a.mdSlices.get(data.i[k]).startTimestampRole, data.times[k])
            compare(a.mdSlices.get(data.i[k]).endUtcTSRole, data.times[k])
        }
        compare(a.firstSliceTimestamp, data.start)
        compare(a.lastSliceTimestamp, data.times[data.times.length - 1])
        compare(a.intervalSec, data.step)
    }

    // Each row: a search from 10:00 at 60 s, then `call(a)`; `ok` whether it was taken, then the step,
    // first and last snapshot, and the log lines of the thumbnail search.
    function test_range_changes_data() {
        return [
            { tag: "ten minutes", call: function (a) { return a.searchByStartEndTime(at("10:00:00"), at("10:10:00")) },
              ok: true, step: 6, first: at("10:00:00"), last: at("10:09:54"), log: ["Adjust time, change interval to: 6"] },
            { tag: "fifty seconds", call: function (a) { return a.searchByStartEndTime(at("10:00:00"), at("10:00:50")) },
              ok: true, step: 1, first: at("10:00:00"), last: at("10:01:39"),
              log: ["The period between start and end is too small (< 100 secs)", "Adjust time, change interval to: 1"] },
            { tag: "end before start", call: function (a) { return a.searchByStartEndTime(at("10:10:00"), at("10:00:00")) },
              ok: false, step: 60, first: at("10:00:00"), last: at("11:39:00"), log: ["Start time is equal and large than end tiem"] },
            { tag: "end at start", call: function (a) { return a.searchByStartEndTime(at("10:00:00"), at("10:00:00")) },
              ok: false, step: 60, first: at("10:00:00"), last: at("11:39:00"), log: ["Start time is equal and large than end tiem"] },
            { tag: "new start keeps the end", call: function (a) { return a.searchByStartTime(at("11:29:00")) },
              ok: true, step: 6, first: at("11:29:00"), last: at("11:38:54"), log: ["Adjust time, change interval to: 6"] },
            { tag: "new end keeps the start", call: function (a) { return a.searchByEndTime(at("12:00:00")) },
              ok: true, step: 72, first: at("10:00:00"), last: at("11:58:48"), log: ["Adjust time, change interval to: 72"] },
            { tag: "new step keeps the start", call: function (a) { return a.searchBySnapshotInterval(300) },
              ok: true, step: 300, first: at("10:00:00"), last: at("18:15:00"), log: [] },
            { tag: "next range", call: function (a) { return a.searchNextPeriod() },
              ok: true, step: 60, first: at("11:39:00"), last: at("13:18:00"), log: [] },
            { tag: "previous range", call: function (a) { return a.searchPreviousPeriod() },
              ok: true, step: 60, first: at("08:21:00"), last: at("10:00:00"), log: [] },
            { tag: "start not a number", call: function (a) { return a.searchByStartTime("soon") },
              ok: false, step: 60, first: at("10:00:00"), last: at("11:39:00"), log: ["Not a start or end time: soon, " + at("11:39:00")] },
            { tag: "end not a number", call: function (a) { return a.searchByEndTime(NaN) },
              ok: false, step: 60, first: at("10:00:00"), last: at("11:39:00"), log: ["Not a start or end time: " + at("10:00:00") + ", NaN"] },
            { tag: "step not a number", call: function (a) { return a.searchBySnapshotInterval("x") },
              ok: false, step: 60, first: at("10:00:00"), last: at("11:39:00"), log: ["Not a start time or interval: " + at("10:00:00") + ", x"] }
        ]
    }
    function test_range_changes(data) {
        var a = adapter()
        verify(a.init(at("10:00:00")))
        compare(a.intervalSec, 60)
        var searched = spy(a, "searched")
        framework.clearRecords()
        compare(data.call(a), data.ok)
        compare(searched.count, data.ok ? 1 : 0)
        compare(a.intervalSec, data.step)
        compare(a.firstSliceTimestamp, data.first)
        compare(a.lastSliceTimestamp, data.last)
        compare(a.slices[99], data.last)
        compare(logs("Thumbnail search"), data.log)
    }

    function test_step_display_data() {
        return [
            { tag: "a choice", step: 300, index: 5, text: "5min" },
            { tag: "90 s", step: 90, index: 5, text: "1min30s" },
            { tag: "5400 s", step: 5400, index: 9, text: "1h30min" },
            { tag: "above three days", step: 300000, index: 13, text: "3d11h20min" },
            { tag: "one second", step: 1, index: 0, text: "1s" },
            { tag: "every part", step: 90061, index: 13, text: "1d1h1min1s" }
        ]
    }
    function test_step_display(data) {
        compare(Search.sliderIndexOf(data.step), data.index)
        compare(Search.stepText(data.step), data.text)
    }

    function test_geometry_data() {
        return [
            { tag: "size 0", f: function () { return Search.cellsPerRow(0) }, v: 6 },
            { tag: "size 1", f: function () { return Search.cellsPerRow(1) }, v: 5 },
            { tag: "size 2", f: function () { return Search.cellsPerRow(2) }, v: 4 },
            { tag: "no resolution", f: function () { return Search.cellRatio("", false) }, v: 16 / 9 },
            { tag: "4:3 camera", f: function () { return Search.cellRatio("640x480", false) }, v: 4 / 3 },
            { tag: "stereo camera", f: function () { return Search.cellRatio("2560x960", true) }, v: 1280 / 960 },
            { tag: "wide box in a square", f: function () { return Search.fitRatio(100, 100, 2) }, v: { width: 100, height: 50 } },
            { tag: "narrow box in a wide space", f: function () { return Search.fitRatio(300, 100, 1) }, v: { width: 100, height: 100 } },
            { tag: "icon 20 % of the width", f: function () { return Search.placeholderIconSide(150, 100) }, v: 30 },
            { tag: "icon at most 42", f: function () { return Search.placeholderIconSide(400, 300) }, v: 42 },
            { tag: "low placeholder", f: function () { return Search.placeholderIconSide(300, 40) }, v: 30 },
            { tag: "preview of 600 s", f: function () { return Search.previewPlan(0, 600000) }, v: { start: 0, interval: 120, count: 5 } },
            { tag: "preview of 4 s", f: function () { return Search.previewPlan(0, 4000) }, v: { start: 0, interval: 1, count: 4 } },
            { tag: "band at the left edge", f: function () { return Search.bandAt(0, 100, 4) }, v: 0 },
            { tag: "band at 25", f: function () { return Search.bandAt(25, 100, 4) }, v: 0 },
            { tag: "band at 26", f: function () { return Search.bandAt(26, 100, 4) }, v: 1 },
            { tag: "band at the right edge", f: function () { return Search.bandAt(100, 100, 4) }, v: 3 },
            { tag: "no bands", f: function () { return Search.bandAt(10, 100, 0) }, v: -1 }
        ]
    }
    function test_geometry(data) {
        compare(data.f(), data.v)
    }

    // ---- the grid ----

    function test_fill_asks_in_order_and_shows_placeholders() {
        var s = openSearch(at("10:05:00"))
        var v = view(s)
        // a one-minute step from 10:05: recorded until 10:10, nothing after
        compare(s.searchPanel.adapter.intervalSec, 60)
        compare(logs("Thumbnail Search")[0], "SrchCtrl panel - set inital datetime, start: " + at("10:05:00")
                + ", end: " + at("11:44:00"))
        var asks = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot")
        compare(asks.length, 100)
        var g = grid(s)
        compare(g.cellsPerRow, 5)
        var size = (Math.ceil((g.cellWidth - 4) / 16) * 16) + "x" + (Math.ceil((g.cellHeight - 4) / 16) * 16)
        for (var i = 0; i < 100; ++i) {
            compare(asks[i].args[0], "thumbnail_" + i)
            compare(asks[i].args[6], "Loc5")
            compare(asks[i].args[7], "")
            compare(timeOf(asks[i].args[8]), at("10:05:00") + i * 60000)
            compare(asks[i].args[10], size)
        }
        var m = v.resultModel
        compare(m.get(0).timestampRole, at("10:05:00"))
        compare(m.get(0).nextTimestampRole, at("10:06:00"))
        compare(m.get(0).snapshotImgSrcRole, "image://camera_snapshot/thumbnail_0")
        compare(m.get(4).snapshotImgSrcRole, "image://camera_snapshot/thumbnail_4")
        compare(m.get(5).snapshotImgSrcRole, "")
        compare(findChild(cell(s, 0), "noRecordSnapshot").visible, false)
        var ph = findChild(cell(s, 5), "noRecordSnapshot")
        compare(ph.visible, true)
        compare(ph.color, "#24272a")
        // the grid's ratio box: 16:9 inside the cell less 2 px each side
        var box = findChild(cell(s, 0), "ratioBox")
        var fit = Search.fitRatio(g.cellWidth - 4, g.cellHeight - 4, 16 / 9)
        verify(fit.width > 0)
        compare(box.width, fit.width)
        compare(box.height, fit.height)
        compare(v.recordedTimes(), [0, 1, 2, 3, 4].map(function (k) { return at("10:05:00") + k * 60000 }))
        // the clearing names the grid's own pictures only
        var removed = SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList")
        verify(removed.length >= 1)
        compare(removed[removed.length - 1].args[0].length, 100)
        compare(removed[removed.length - 1].args[0][99], "thumbnail_99")
        compare(SnapshotRetrieverPlugin.callsOf("removeAllCachedSnapshot").length, 0)
    }

    // The pictures are the camera's clip at each asked time: the recorded steps show it, the rest
    // the placeholder, whether the answers come at once or later.
    function test_fill_with_clip_pictures_data() {
        return [{ tag: "answers at once", delay: 0 }, { tag: "answers later", delay: 15 }]
    }
    function test_fill_with_clip_pictures(data) {
        useClips(data.delay)
        var s = openSearch(at("10:05:00"))
        compare(s.searchPanel.adapter.intervalSec, 60)
        compare(view(s).recordedTimes(), [0, 1, 2, 3, 4].map(function (k) { return at("10:05:00") + k * 60000 }))
        var shown = [0, 4], empty = [5, 6, 99]
        shown.forEach(function (i) { showsClip(s, i) })
        empty.forEach(function (i) { showsPlaceholder(s, i) })
    }

    // A cell whose picture comes is never empty, not even while the grid makes it: each cell made is
    // watched from the moment it joins the grid, before its bindings run.
    function test_cells_with_pictures_are_never_empty() {
        var s = openSearch(at("10:05:00"), undefined, true)
        var g = grid(s)
        var watched = []
        var emptied = []
        function watch(c) {
            watched.push(c)
            c.emptyChanged.connect(function () {
                if (c.empty)
                    emptied.push(c.cellIndex)
            })
        }
        g.contentItem.childrenChanged.connect(function () {
            for (var i = 0; i < g.contentItem.children.length; ++i) {
                var c = g.contentItem.children[i]
                if (c.objectName === "thumbnailCell" && watched.indexOf(c) < 0)
                    watch(c)
            }
        })
        hold = false
        answerHeld()
        filled(s)
        verify(cell(s, 5).empty)
        // the steps from 10:05 to 10:09 have pictures; the watch saw the placeholders come
        compare(view(s).recordedTimes(), [0, 1, 2, 3, 4].map(function (k) { return at("10:05:00") + k * 60000 }))
        verify(emptied.indexOf(5) >= 0, "cell 5 seen empty: " + emptied)
        compare(emptied.filter(function (i) { return i < 5 }), [])
    }

    function test_fill_waits_for_each_answer_and_drops_stale_ones() {
        var s = openSearch(at("10:00:00"), "", true)
        held = []
        verify(s.searchPanel.nextRange())
        var v = view(s)
        compare(v.busy, true)
        compare(findChild(v, "thumbnailBusy").visible, true)
        // one request at a time
        compare(held.length, 1)
        // an answer for another position (an earlier fill's) changes nothing
        SnapshotRetrieverPlugin.emitNow("retrieveSnapshotResp", "thumbnail_7", true)
        wait(20)
        compare(v.resultModel.count, 0)
        compare(held.length, 1)
        answerHeld()
        tryCompare(v.resultModel, "count", 1)
        compare(held.length, 1)
        hold = false
        answerHeld()
        filled(s)
        compare(findChild(v, "thumbnailBusy").visible, false)
    }

    function test_bad_start_leaves_the_grid() {
        var s = openSearch(at("10:00:00"), "", true)
        answerHeld()
        tryCompare(view(s).resultModel, "count", 1)
        var before = s.searchPanel.adapter.slices.slice()
        SnapshotRetrieverPlugin.clearCalls()
        framework.clearRecords()
        compare(s.searchPanel.setStart("x"), false)
        compare(s.searchPanel.setEnd(undefined), false)
        compare(s.searchPanel.adapter.slices, before)
        // the fill goes on where it was
        compare(view(s).resultModel.count, 1)
        compare(view(s).busy, true)
        compare(SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").length, 0)
        compare(logs("Thumbnail search").length, 2)
    }

    // ---- the cover ----

    function test_cover_strip_selection_and_enter() {
        var s = openSearch()
        var c = cell(s, 2)
        var cover = c.cover
        var p = centreOf(cover)
        // the preview's pictures do not come: the cell's own time shows
        hold = true
        mouseMove(tc, p.x, p.y)
        tryVerify(function () { return cover.strip !== null })
        tryCompare(cover.strip, "state", "peek")
        tryCompare(findChild(cover, "coverTime"), "visible", true)
        compare(findChild(cover, "coverTime").text, coverText(at("10:02:00")))
        compare(findChild(cover.strip, "playButton").enabled, true)
        compare(findChild(cover.strip, "zoomButton").enabled, true)
        // 10 px of the strip peek in; on them, the buttons show
        tryCompare(cover.strip, "y", cover.height - 10)
        var sp = cover.strip.mapToItem(tc, cover.strip.width / 2, 5)
        mouseMove(tc, sp.x, sp.y)
        tryCompare(cover.strip, "state", "show")
        tryCompare(cover.strip, "y", cover.height - 40)
        // away: hidden
        mouseMove(tc, tc.width - 1, tc.height - 1)
        tryCompare(cover.strip, "state", "hide")
        // a click selects with a frame and gives the grid the keys
        mouseClick(tc, p.x, p.y)
        compare(grid(s).selectedIndex, 2)
        compare(findChild(c, "selectionFrame").visible, true)
        compare(findChild(c, "selectionFrame").border.width, 2)
        verify(grid(s).activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(s.playPanel, "visible", true)
        compare(s.playPanel.viewCell.startTimestamp, at("10:02:00"))
        // the player took the keys: the selection is gone
        tryCompare(grid(s), "selectedIndex", -1)
    }

    function test_empty_cell_cannot_play() {
        var s = openSearch(at("10:09:00"))
        var c = cell(s, 3)
        compare(c.empty, true)
        var p = centreOf(c.cover)
        mouseMove(tc, p.x, p.y)
        tryVerify(function () { return c.cover.strip !== null })
        tryCompare(c.cover.strip, "state", "peek")
        compare(findChild(c.cover, "coverTime").visible, false)
        compare(findChild(c.cover.strip, "playButton").enabled, false)
        mouseClick(tc, p.x, p.y)
        keyClick(Qt.Key_Enter)
        wait(20)
        compare(s.playPanel, null, "no player made")
    }

    function test_preview_bands() {
        // a 6-s step: 5 preview pictures 1 s apart
        var s = openRange(at("10:00:00"), at("10:10:00"))
        compare(s.searchPanel.adapter.intervalSec, 6)
        var c = cell(s, 10)
        var cover = c.cover
        var left = cover.mapToItem(tc, 1, cover.height / 2)
        SnapshotRetrieverPlugin.clearCalls()
        // the move comes before the answers: it is shown when they arrive
        mouseMove(tc, left.x, left.y)
        tryVerify(function () { return cover.preview !== null && cover.preview.complete })
        var asks = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot")
        compare(asks.length, 5)
        verify(asks[0].args[0].indexOf("thumbnailpreview") === 0)
        compare(timeOf(asks[4].args[8]), at("10:01:04"))
        compare(cover.preview.pictureCount, 5)
        tryCompare(cover.preview, "shownTimestamp", at("10:01:00"))
        compare(findChild(cover, "coverTime").visible, false)
        var right = cover.mapToItem(tc, cover.width - 1, cover.height / 2)
        mouseMove(tc, right.x, right.y)
        tryCompare(cover.preview, "shownTimestamp", at("10:01:04"))
        compare(findChild(cover.preview, "previewTime").text, coverText(at("10:01:04")))
        var prefix = cover.preview.prefix
        mouseMove(tc, tc.width - 1, tc.height - 1)
        tryCompare(cover, "preview", null)
        var removed = SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList")
        compare(removed[removed.length - 1].args[0][0], prefix + "_0")
    }

    function test_preview_without_pictures_logs() {
        // 10:09:54's step reaches past the recording's end at 10:10
        var s = openSearch(at("10:09:58"))
        verify(s.searchPanel.setInterval(5))
        filled(s)
        var c = cell(s, 0)
        compare(c.empty, false)
        hold = true
        var p = centreOf(c.cover)
        mouseMove(tc, p.x, p.y)
        tryVerify(function () { return held.length === 1 })
        // every preview answer fails
        for (var i = 0; i < 5 && held.length > 0; ++i) {
            held[0][1] = false
            answerHeld()
            wait(0)
        }
        tryVerify(function () { return c.cover.preview.complete })
        compare(c.cover.preview.showing, false)
        verify(logs("Thumbnail preview").indexOf("No any preview snapshot image") >= 0)
    }

    // ---- zooming ----

    function test_zoom_in_and_out() {
        var s = openRange(at("10:00:00"), at("10:10:00"))
        var panel = s.searchPanel
        compare(panel.zoomOutButton.visible, false)
        var c = cell(s, 30)
        var p = centreOf(c.cover)
        // the flash may be over by the time the new range is seen (the grid's first frame on a
        // loaded machine): it is counted as it starts
        tryCompare(panel.controlBar.dateTime.startFlash, "running", false)
        var flashes = spy(panel.controlBar.dateTime.startFlash, "runningChanged")
        mouseDoubleClickSequence(tc, p.x, p.y)
        verify(view(s).enlarged.running)
        tryCompare(panel.adapter, "firstSliceTimestamp", at("10:03:00"), 2000)
        compare(panel.adapter.intervalSec, 1)
        compare(panel.zoomHistoryDepth, 1)
        compare(panel.zoomOutButton.visible, true)
        verify(flashes.count >= 1)
        compare(panel.controlBar.dateTime.startFlash.color, "#99d6ff")
        filled(s)
        // one second: no deeper
        var d = cell(s, 0)
        var q = centreOf(d.cover)
        mouseMove(tc, q.x, q.y)
        tryVerify(function () { return d.cover.strip !== null })
        compare(findChild(d.cover.strip, "zoomButton").enabled, false)
        mouseDoubleClickSequence(tc, q.x, q.y)
        compare(view(s).statusIcon.state, "ThumbnailDisableZoomIn")
        compare(view(s).enlarged.running, false)
        compare(panel.zoomHistoryDepth, 1)
        var z = centreOf(panel.zoomOutButton)
        mouseClick(tc, z.x, z.y)
        compare(panel.adapter.firstSliceTimestamp, at("10:00:00"))
        compare(panel.adapter.lastSliceTimestamp, at("10:09:54"))
        compare(panel.adapter.intervalSec, 6)
        compare(panel.zoomOutButton.visible, false)
    }

    function test_changes_by_hand_clear_the_history_data() {
        return [
            { tag: "next range", f: function (p) { return p.nextRange() }, log: "SrchCtrl panel - Next section of DateTime, start: " },
            { tag: "previous range", f: function (p) { return p.previousRange() }, log: "SrchCtrl panel - Previous section of DateTime, start: " },
            { tag: "step", f: function (p) { return p.setInterval(30) }, log: "SrchCtrl panel - Set interval: 30 , start: " },
            { tag: "start", f: function (p) { return p.setStart(at("09:00:00")) }, log: null },
            { tag: "end", f: function (p) { return p.setEnd(at("12:00:00")) }, log: null }
        ]
    }
    function test_changes_by_hand_clear_the_history(data) {
        var s = openSearch(at("10:00:00"), "", true)
        var panel = s.searchPanel
        verify(panel.zoomIn(at("10:03:00"), at("10:04:00")))
        compare(panel.zoomHistoryDepth, 1)
        framework.clearRecords()
        verify(data.f(panel))
        compare(panel.zoomHistoryDepth, 0)
        compare(panel.zoomOutButton.visible, false)
        if (data.log !== null)
            verify(logs("Thumbnail Search")[0].indexOf(data.log) === 0, logs("Thumbnail Search")[0])
        verify(panel.controlBar.dateTime.startFlash.running || panel.controlBar.dateTime.endFlash.running)
    }

    function test_interval_slider_follows_and_searches() {
        var s = openSearch(at("10:00:00"), "", true)
        var bar = s.searchPanel.controlBar
        var slider = bar.intervalSlider
        compare(slider.slider.text, "1min")
        compare(findChild(slider, "intervalText").text, "1min")
        verify(s.searchPanel.setInterval(90))
        compare(slider.slider.text, "5min")
        compare(findChild(slider, "intervalText").text, "1min30s")
        // a step chosen on the slider searches by it, from the same start
        slider.slider.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(s.searchPanel.adapter.intervalSec, 600)
        compare(s.searchPanel.adapter.firstSliceTimestamp, at("10:00:00"))
    }

    function test_date_fields() {
        var s = openSearch(at("10:00:00"), "", true)
        var dt = s.searchPanel.controlBar.dateTime
        var times = dt.fieldTimes()
        compare(times.start, at("10:00:00"))
        compare(times.end, at("11:39:00"))
        framework.clearRecords()
        // an end before the start: refused with the tip
        dt.period.endTimePicker.setTime("09:00:00")
        tryCompare(dt, "valid", false)
        compare(dt.tipText, "End time should be later than starting time")
        compare(s.searchPanel.adapter.lastSliceTimestamp, at("11:39:00"))
        // a valid end searches by it
        dt.period.endTimePicker.setTime("10:10:00")
        tryCompare(dt, "valid", true)
        tryCompare(s.searchPanel.adapter, "intervalSec", 6)
        verify(logs("Thumbnail Search").indexOf("SrchCtrl panel - End DateTime timestamp: " + at("10:10:00")) >= 0)
        compare(dt.fieldTimes().end, at("10:09:54"))
    }

    // ---- the player ----

    function test_player_marks_and_requests() {
        var s = openSearch(at("10:05:00"))
        verify(view(s).playAt(2))
        var player = s.playPanel
        tryCompare(player, "visible", true)
        compare(player.playingMode, player.ePlayingMode.eStartTimeOnlyPlaying)
        compare(player.snapshotPostfixNotation, "THUMBNAIL_PLAY_PANEL")
        compare(player.nodeID, "C_1")
        // only the snapshots with a picture: 10:05 .. 10:09
        compare(player.intervalCnt, 5)
        compare(player.marksModel.get(4).startTimestampRole, at("10:09:00"))
        var marks = findChild(player.timelinePanel, "thumbnailMarks")
        verify(marks, "mark layer")
        // a mark clicked plays from it
        marks.thumbnailClicked("thumbnail1", at("10:06:00"))
        compare(player.viewCell.startTimestamp, at("10:06:00"))
        var bookmarks = spy(s, "openBookmarkSearchPanel")
        player.openBookmarkCollection()
        compare(bookmarks.count, 1)
        compare(bookmarks.signalArguments[0][0], "C_1")
        player.openThumbnailSearchPanel("C_1", at("10:06:00"), "")
        compare(player.visible, false)
        compare(s.isOpened, true)
    }

    // The road with the pointer and keys only.
    // Each size asks again for every snapshot at its own cell size, the same times in order.
    function test_size_change_asks_again_at_the_new_size() {
        var s = openSearch(at("10:05:00"))
        var slider = s.searchPanel.controlBar.scaleSlider.slider
        var g = grid(s)
        // [key, cells per row after it]
        var steps = [[null, 5], [Qt.Key_Left, 6], [Qt.Key_Right, 5], [Qt.Key_Right, 4]]
        var widths = []
        for (var k = 0; k < steps.length; ++k) {
            if (steps[k][0] !== null) {
                slider.forceActiveFocus()
                keyClick(steps[k][0])
            }
            compare(g.cellsPerRow, steps[k][1])
            tryVerify(function () { return SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").length === 100 * (k + 1) },
                      10000, "fill " + k)
            filled(s)
            var size = (Math.ceil((g.cellWidth - 4) / 16) * 16) + "x" + (Math.ceil((g.cellHeight - 4) / 16) * 16)
            var asks = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").slice(100 * k)
            for (var i = 0; i < 100; ++i) {
                compare(timeOf(asks[i].args[8]), at("10:05:00") + i * 60000)
                compare(asks[i].args[10], size)
            }
            compare(view(s).recordedTimes().length, 5)
            widths.push(parseInt(size))
        }
        // fewer cells per row: bigger pictures
        verify(widths[1] < widths[0] && widths[2] === widths[0] && widths[3] > widths[0], widths)
    }

    function test_road_pointer_and_keys() {
        useClips(2)
        var s = openRange(at("10:00:00"), at("10:10:00"))
        var panel = s.searchPanel
        // drag the size slider's handle to the left end, then one step right: five per row
        var slider = panel.controlBar.scaleSlider.slider
        mouseClick(slider, 2, slider.height / 2)
        tryCompare(grid(s), "cellsPerRow", 6)
        keyClick(Qt.Key_Right)
        tryCompare(grid(s), "cellsPerRow", 5)
        filled(s)
        var c = wheelTo(s, 30)
        compare(c.cover.timestamp, at("10:03:00"))
        showsClip(s, 30)
        var p = centreOf(c.cover)
        mouseClick(tc, p.x, p.y)
        keyClick(Qt.Key_Return)
        var player = s.playPanel
        tryCompare(player, "visible", true)
        compare(player.viewCell.startTimestamp, at("10:03:00"))
        advance(200)
        var close = findChild(player, "simplePlayPanelClose")
        var cp = centreOf(close)
        mouseClick(tc, cp.x, cp.y)
        tryCompare(player, "visible", false)
        c = wheelTo(s, 30)
        p = centreOf(c.cover)
        mouseDoubleClickSequence(tc, p.x, p.y)
        tryCompare(panel.adapter, "firstSliceTimestamp", at("10:03:00"), 2000)
        compare(panel.zoomOutButton.visible, true)
        filled(s)
        // a second apart from 10:03 the clip shows throughout
        showsClip(s, 0)
        showsClip(s, 5)
        var z = centreOf(panel.zoomOutButton)
        mouseClick(tc, z.x, z.y)
        compare(panel.adapter.firstSliceTimestamp, at("10:00:00"))
        compare(panel.adapter.lastSliceTimestamp, at("10:09:54"))
    }
}
