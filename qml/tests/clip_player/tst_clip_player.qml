import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../snapshots/SnapshotSuite.js" as SnapshotSuite

// The clip player: the clip of a time, play, interval playing and its jumps, previous and next clip,
// keys, layout and full screen, the cell's settings, its menu and badges, hiding and showing.
ClipPlayerTestCase {
    name: "ClipPlayer"

    KDirectory { id: kdir }

    function clipModel(endRole) {
        var items = clipList().map(function (c, i) {
            var r = { idRole: "clip-" + i, startTimestampRole: c.startTimestamp }
            r[endRole] = c.endTimestamp
            return r
        })
        return modelFixture.build({ kind: "interval", items: items })
    }

    // ---- the clip of a time ----

    function test_clip_rows_data() {
        var rows = []
        ;[["list", "list"], ["model", "endTimestampRole"], ["model with the other end name", "endUtcTSRole"]].forEach(function (form) {
            ;[["10:12:00", 1], ["09:55:00", 0], ["10:25:00", 2], ["10:10:00", 1]].forEach(function (c) {
                rows.push({ tag: form[0] + " " + c[0], form: form[1], t: c[0], row: c[1], count: 3 })
            })
        })
        rows.push({ tag: "no clips", form: "null", t: "10:12:00", row: -1, count: 0 })
        rows.push({ tag: "a number", form: "number", t: "10:12:00", row: -1, count: 0 })
        rows.push({ tag: "a record without a start", form: "record", t: "10:12:00", row: -1, count: 0 })
        return rows
    }
    function test_clip_rows(data) {
        var clips = { list: clipList(), "null": null, number: 7, record: { endTimestamp: at("10:05:00") } }
        var p = makePlayer({ addonIntervalModel: data.form in clips ? clips[data.form] : clipModel(data.form) })
        var visited = spy(p, "visited")
        benchControl.clearConsole()
        p.play(at(data.t))
        compare(p.intervalCnt, data.count)
        compare(p.curPlayRow, data.row)
        compare(visited.count, data.row < 0 ? 0 : 1)
        if (data.row >= 0)
            compare(visited.signalArguments[0][0], clipList()[data.row].startTimestamp)
        compare(benchControl.consoleMessages().filter(function (m) { return m.indexOf("[SimplePlayPanel]") >= 0 }), [])
    }

    // ---- play ----

    function test_play_sets_the_cell_and_plays_forward() {
        var p = makePlayer()
        var visited = spy(p, "visited")
        p.nodeID = "C_2"
        p.play(at("10:12:00"))
        compare(p.viewCell.nodeID, "C_2")
        compare(p.viewCell.startTimestamp, at("10:12:00"))
        compare(p.viewCell.endTimestamp, 0)
        compare(p.curPlayRow, 1)
        compare(visited.count, 1)
        compare(visited.signalArguments[0][0], at("10:10:00"))
        // the mediator read the cell as its focus: the plug-ins know which camera the timeline shows
        var focus = IntervalSearchPlugin.callsOf("setTimelineFocusInfo")
        compare(focus[focus.length - 1].args, [p.viewCell.uid, "C_2"])
        wait(0)
        advance(400)
        compare(p.viewCell.playState, KvViewCellPlayState.playing)
        compare(p.viewCell.playDir, KvViewCellPlayDir.forward)
        verify(p.viewCell.playingTime >= at("10:12:00"), p.viewCell.playingTime)
        compare(p.timelinePanel.ePlayStatus, TimelineStatus.playing)
        // the timeline shows the cell's recordings, bookmarks and events
        compare(p.timelinePanel.recIntervalModel, IntervalSearchPlugin.getIntervalModel(p.viewCell.uid))
        compare(p.timelinePanel.bookmarkModel, BookmarkPlugin.getBookmarkModelForTimeline(p.viewCell.uid))
        verify(p.timelinePanel.eventMergeModel !== null)
        compare(p.timelinePanel.showSwitchToLiveButton, false)
        compare(p.timelinePanel.enableSwitchButton, true)
        compare(p.timelinePanel.height, 140)
    }

    function test_play_without_a_time_changes_nothing_data() {
        return [{ tag: "text", t: "10:12" }, { tag: "undefined", t: undefined }, { tag: "not a number", t: NaN },
                { tag: "null", t: null }]
    }
    function test_play_without_a_time_changes_nothing(data) {
        var p = makePlayer()
        p.nodeID = "C_2"
        benchControl.clearConsole()
        var before = calls(p).length
        p.play(data.t)
        compare(p.viewCell.nodeID, "")
        compare(p.curPlayRow, -1)
        compare(calls(p).length, before)
        var logged = benchControl.consoleMessages().filter(function (m) { return m.indexOf("[SimplePlayPanel]") >= 0 })
        compare(logged.length, 1)
        verify(logged[0].indexOf("play: not a time") >= 0, logged[0])
    }

    // ---- interval playing ----

    function test_end_of_a_clip_data() {
        return [
            { tag: "middle clip: on to the next one", from: "10:04:57", end: "10:05:00", mode: 0, jumpTo: "10:10:00", row: 1 },
            { tag: "middle clip, a model ending in endUtcTSRole", from: "10:04:57", end: "10:05:00", mode: 0, model: "endUtcTSRole",
              jumpTo: "10:10:00", row: 1 },
            { tag: "second clip: on to the last one", from: "10:14:58", end: "10:15:00", mode: 0, jumpTo: "10:20:00", row: 2 },
            { tag: "last clip: pauses at its end", from: "10:24:58", end: "10:25:00", mode: 0, pauseAt: "10:25:00", row: 2 },
            { tag: "start-time-only playing goes on", from: "10:04:57", end: "10:05:00", mode: 1, row: 0 }
        ]
    }
    function test_end_of_a_clip(data) {
        var p = makePlayer({ playingMode: data.mode })
        if (data.model)
            p.addonIntervalModel = clipModel(data.model)
        playing(p, at(data.from))
        playUntil(p, at(data.end))
        if (data.jumpTo) {
            tryCompare(p.viewCell, "startTimestamp", at(data.jumpTo))
            compare(p.curPlayRow, data.row)
            compare(p.timelinePanel.ePlayStatus, TimelineStatus.playing)
            advance(400)
            verify(p.viewCell.playingTime >= at(data.jumpTo) && p.viewCell.playingTime < at(data.jumpTo) + 1000,
                   "plays from the next clip's start: " + p.viewCell.playingTime)
            compare(p.viewCell.playState, KvViewCellPlayState.playing)
        } else if (data.pauseAt) {
            tryCompare(p.viewCell, "playState", KvViewCellPlayState.paused)
            tryCompare(p.timelinePanel, "ePlayStatus", TimelineStatus.pause)
            compare(p.timelinePanel.indicatorTimestamp, at(data.pauseAt))
            compare(p.curPlayRow, data.row)
            compare(p.viewCell.startTimestamp, at(data.from))
        } else {
            advance(2000)
            compare(p.viewCell.startTimestamp, at(data.from))
            verify(p.viewCell.playingTime > at("10:05:01"), "plays on past the clip's end: " + p.viewCell.playingTime)
            compare(p.curPlayRow, data.row)
        }
    }

    // While the timeline is paused, stopped or rewinding, the end of a clip moves nothing: only the
    // row follows the playing time (the cell plays on here to show it). The second clip starts 2 s
    // after the first one ends.
    function test_only_forward_play_jumps_data() {
        return [
            { tag: "playing", state: TimelineStatus.playing, jumps: true },
            { tag: "paused", state: TimelineStatus.pause, jumps: false },
            { tag: "stopped", state: TimelineStatus.stop, jumps: false },
            { tag: "rewinding", state: TimelineStatus.rewinding, jumps: false }
        ]
    }
    function test_only_forward_play_jumps(data) {
        var p = makePlayer({ addonIntervalModel: [
            { startTimestamp: at("10:00:00"), endTimestamp: at("10:05:00") },
            { startTimestamp: at("10:05:02"), endTimestamp: at("10:06:00") },
            { startTimestamp: at("10:20:00"), endTimestamp: at("10:25:00") }] })
        playing(p, at("10:04:58"))
        p.timelinePanel.setPlayState(data.state)
        playUntil(p, at("10:05:01"))
        if (data.jumps) {
            tryCompare(p.viewCell, "startTimestamp", at("10:05:02"))
            compare(p.curPlayRow, 1)
            return
        }
        wait(20)
        compare(p.viewCell.startTimestamp, at("10:04:58"))
        compare(p.curPlayRow, 0)
        playUntil(p, at("10:05:02") + 500)
        compare(p.curPlayRow, 1)
        compare(p.viewCell.startTimestamp, at("10:04:58"))
    }

    function test_a_jump_while_rewinding_rewinds() {
        var p = playing(makePlayer(), at("10:12:00"))
        p.rewind(at("10:12:00"))
        p.timelinePanel.setPlayState(TimelineStatus.rewinding)
        advance(200)
        compare(p.viewCell.playDir, KvViewCellPlayDir.backward)
        fm.clearCallLog()
        p.playNextVideo()
        compare(p.curPlayRow, 2)
        compare(p.viewCell.startTimestamp, at("10:20:00"))
        compare(p.timelinePanel.ePlayStatus, TimelineStatus.rewinding)
        verify(calls(p).indexOf("Rewind") >= 0, calls(p))
        verify(calls(p).indexOf("Play") < 0, calls(p))
        advance(200)
        compare(p.viewCell.playDir, KvViewCellPlayDir.backward)
        verify(p.viewCell.playingTime <= at("10:20:00"), p.viewCell.playingTime)
    }

    // ---- previous and next ----

    // The player paused on a row (played from `from`) with the timeline's indicator at `indicator`.
    function pausedAt(p, from, indicator) {
        playing(p, at(from))
        p.mediator.runPlaybackAction("pause")
        tryCompare(p.viewCell, "playState", KvViewCellPlayState.paused)
        p.timelinePanel.tickTock(indicator)
    }
    function click(button, which) {
        mouseClick(button, button.width / 2, button.height / 2, which === undefined ? Qt.LeftButton : which)
    }

    function test_previous_and_next_data() {
        var ms = function (hms, extra) { return at(hms) + (extra || 0) }
        return [
            { tag: "Previous 0.5 s into a clip: the clip before", from: "10:10:00", indicator: ms("10:10:00", 500),
              button: "previous", row: 0, start: "10:00:00" },
            { tag: "Previous 5 s into a clip: its own start", from: "10:10:00", indicator: ms("10:10:05"),
              button: "previous", row: 1, start: "10:10:00" },
            { tag: "Next on the first row before its start: its start", from: "10:01:00", indicator: ms("09:59:30"),
              button: "next", row: 0, start: "10:00:00" },
            { tag: "Next inside the first clip", from: "10:01:00", indicator: ms("10:01:00"),
              button: "next", row: 1, start: "10:10:00" },
            { tag: "Next from the gap after the first clip", from: "10:07:00", indicator: ms("10:07:00"),
              button: "next", row: 1, start: "10:10:00" }
        ]
    }
    function test_previous_and_next(data) {
        var p = makePlayer({ clipDurationInMs: 1000 })
        pausedAt(p, data.from, data.indicator)
        var b = data.button === "previous" ? p.clipControls.previousButton : p.clipControls.nextButton
        compare(b.opacity, 1)
        click(b)
        compare(p.curPlayRow, data.row)
        compare(p.viewCell.startTimestamp, at(data.start))
        compare(p.timelinePanel.ePlayStatus, TimelineStatus.playing)
        advance(200)
        compare(p.viewCell.playState, KvViewCellPlayState.playing)
    }

    function test_buttons_show_only_where_a_clip_is_data() {
        return [
            { tag: "0.5 s into the first clip", from: "10:00:00", indicator: 500, previous: false, next: true },
            { tag: "1 s into the first clip", from: "10:00:00", indicator: 1000, previous: true, next: true },
            { tag: "before the first clip", from: "10:00:30", indicator: -30000, previous: false, next: true },
            { tag: "on the last clip", from: "10:20:30", indicator: 20 * 60000 + 30000, previous: true, next: false }
        ]
    }
    function test_buttons_show_only_where_a_clip_is(data) {
        var p = makePlayer({ clipDurationInMs: 1000 })
        pausedAt(p, data.from, at("10:00:00") + data.indicator)
        ;[[p.clipControls.previousButton, data.previous], [p.clipControls.nextButton, data.next]].forEach(function (pair) {
            compare(pair[0].opacity, pair[1] ? 1 : 0)
            compare(pair[0].visible, pair[1])
        })
        compare(p.hasPreviousVideo(), data.previous)
        compare(p.hasNextVideo(), data.next)
    }

    function test_right_button_does_not_step() {
        var p = makePlayer()
        pausedAt(p, "10:10:00", at("10:10:05"))
        ;[p.clipControls.previousButton, p.clipControls.nextButton].forEach(function (b) {
            click(b, Qt.RightButton)
            compare(p.viewCell.startTimestamp, at("10:10:00"))
            compare(p.curPlayRow, 1)
        })
    }

    function test_without_clips_no_buttons_and_no_arrow_steps() {
        var p = makePlayer({ addonIntervalModel: null })
        playing(p, at("10:12:00"))
        compare(p.clipControls.previousButton.opacity, 0)
        compare(p.clipControls.nextButton.opacity, 0)
        p.forceActiveFocus()
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Left)
        compare(p.viewCell.startTimestamp, at("10:12:00"))
        compare(p.viewCell.playState, KvViewCellPlayState.playing)
    }

    // ---- keys ----

    function test_keys() {
        var p = makePlayer()
        ClientSettingsPlugin.exportPath = SnapshotSuite.freshFolder(kdir, "clip_player")
        playing(p, at("10:10:30"))
        var closed = spy(p, "closed")
        p.forceActiveFocus()
        // the mediator's table first: Space pauses and plays
        keyClick(Qt.Key_Space)
        compare(p.timelinePanel.ePlayStatus, TimelineStatus.pause)
        keyClick(Qt.Key_Space)
        compare(p.timelinePanel.ePlayStatus, TimelineStatus.playing)
        // Right and Left step clips
        keyClick(Qt.Key_Right)
        compare(p.viewCell.startTimestamp, at("10:20:00"))
        advance(200)
        keyClick(Qt.Key_Left)
        compare(p.viewCell.startTimestamp, at("10:10:00"))
        advance(200)
        // bookmark at the playing time
        var t = p.viewCell.playingTime
        keyClick(Qt.Key_B, Qt.ControlModifier | Qt.ShiftModifier)
        var added = BookmarkPlugin.callsOf("addBookmarks")
        compare(added.length, 1)
        verify(Math.abs(added[0].args[1] - t) < 200, added[0].args[1] + " near " + t)
        // snapshot
        keyClick(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(p.statusIcon, "state", "SaveSnapshotDone", 5000)
        // digital zoom on and off
        keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
        verify(p.viewCell.digitalZoomLaunched)
        keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
        verify(!p.viewCell.digitalZoomLaunched)
        // Esc leaves full screen, then closes
        p.fullscreen = true
        keyClick(Qt.Key_Escape)
        compare(p.fullscreen, false)
        compare(closed.count, 0)
        keyClick(Qt.Key_Escape)
        compare(closed.count, 1)
        // the close button at the top right
        var close = findChild(p, "simplePlayPanelClose")
        compare(close.mapToItem(p, close.width, 0).x, p.width - 10)
        mouseClick(close, close.width / 2, close.height / 2)
        compare(closed.count, 2)
        kdir.removeRecursively(ClientSettingsPlugin.exportPath)
    }

    // ---- layout ----

    function test_layout_data() {
        return [
            { tag: "1600 x 1000", w: 1600, h: 1000, cw: 1226.67, ch: 690, inside: false },
            { tag: "1920 x 1080", w: 1920, h: 1080, cw: 1326.22, ch: 746, inside: false },
            { tag: "1400 x 500: at least 800 wide", w: 1400, h: 500, cw: 800, ch: 340, inside: true },
            { tag: "1000 x 700: 80 % of the panel's width", w: 1000, h: 700, cw: 800, ch: 450, inside: true },
            { tag: "900 x 900: 80 % of a narrow panel", w: 900, h: 900, cw: 720, ch: 405, inside: true }
        ]
    }
    function test_layout(data) {
        var p = makePlayer({ width: data.w, height: data.h })
        var c = p.viewCell
        fuzzyCompare(c.width, data.cw, 0.01)
        fuzzyCompare(c.height, data.ch, 0.01)
        verify(c.height <= data.h * 0.7 - 10 + 0.01)
        // centred in the space above the timeline
        verify(Math.abs(c.x + c.width / 2 - data.w / 2) <= 1, c.x)
        verify(Math.abs(c.y + c.height / 2 - (data.h - 140) / 2) <= 1, c.y)
        var title = findChild(p, "simplePlayPanelTitle")
        compare(title.x, c.x)
        verify(title.y + title.height <= c.y, "the title above the cell")
        compare(title.font.pixelSize, 18)
        var prev = p.clipControls.previousButton, next = p.clipControls.nextButton
        var pl = prev.mapToItem(p, 0, 0), nl = next.mapToItem(p, 0, 0)
        compare([prev.width, prev.height, next.width, next.height], [70, 70, 70, 70])
        if (data.inside) {
            compare(pl.x, c.x + 50)
            compare(nl.x + next.width, c.x + c.width - 50)
            compare(String(prev.buttonColor), "#4d000000")
        } else {
            compare(pl.x + prev.width, c.x - 20)
            compare(nl.x, c.x + c.width + 20)
            compare(prev.buttonColor.a, 0)
        }
        verify(Math.abs(pl.y + 35 - (c.y + c.height / 2)) <= 1, "level with the cell's middle")
    }

    function test_double_click_toggles_full_screen_and_the_content_follows_the_timeline() {
        var p = makePlayer()
        playing(p, at("10:12:00"))
        var c = p.viewCell
        mouseDoubleClickSequence(c, c.width / 2, c.height / 2)
        compare(p.fullscreen, true)
        compare([c.x, c.y, c.width], [0, 0, p.width])
        tryCompare(c, "height", p.height - 140)
        compare(String(p.clipControls.previousButton.buttonColor), "#4d000000")
        compare(p.clipControls.previousButton.mapToItem(p, 0, 0).x, 50)
        // the timeline closes with its own button: the cell grows over half a second
        var sw = findChild(p.timelinePanel, "timelineSwitchButton")
        var heights = []
        c.heightChanged.connect(function () { heights.push(c.height) })
        click(sw)
        verify(!p.timelinePanel.isOpened)
        // not at once: the animation moves it on later frames
        compare(c.height, p.height - 140)
        tryCompare(c, "height", p.height, 3000)
        verify(heights.length >= 1 && heights.every(function (h, i) { return i === 0 || h >= heights[i - 1] }), heights)
        mouseDoubleClickSequence(c, c.width / 2, c.height / 2)
        compare(p.fullscreen, false)
    }

    // ---- the cell ----

    function test_cell_settings() {
        var p = makePlayer()
        playing(p, at("10:12:00"))
        var c = p.viewCell
        var expected = { cellSelected: true, showCellMotion: true, showTrackingBlock: true, showMotionWindows: false,
                         showVCARules: false, showRuleName: false, showHumanDetectionArea: false,
                         showExclusiveArea: false, showSmartSearch: false, hideMergedBorder: true,
                         playTypeCtrlVisible: false }
        for (var key in expected)
            compare(c[key], expected[key], key)
        var collection = spy(p, "openBookmarkCollection")
        var thumbs = spy(p, "openThumbnailSearchPanel")
        c.openBookmarkSearchPanel()
        compare(collection.count, 1)
        c.openThumbnailSearch()
        compare(thumbs.count, 1)
        compare(thumbs.signalArguments[0][0], "C_2")
        compare(thumbs.signalArguments[0][1], c.playbackTime)
        compare(thumbs.signalArguments[0][2], c.resolution)
        // a bookmark's play request jumps there
        c.playBookmark("bm-9", at("10:21:00"))
        compare(c.startTimestamp, at("10:21:00"))
        advance(200)
        compare(p.curPlayRow, 2)
    }

    // ---- menu and badges ----

    function openMenu(p, x, y) {
        mouseClick(p.viewCell, x, y, Qt.RightButton)
        return p.rightClickMenu
    }
    function entry(menu, text) {
        for (var i = 0; i < menu.menuModel.length; ++i)
            if (menu.menuModel[i].text === text)
                return menu.menuModel[i]
        return null
    }

    function test_menu_entries_data() {
        return [
            { tag: "point-of-sale camera", pos: [{ idRole: "P1", nameRole: "Till", cameraIdRole: "C_2", highlightRole: [] }],
              posShown: true },
            { tag: "another camera's machine", pos: [{ idRole: "P1", nameRole: "Till", cameraIdRole: "C_1", highlightRole: [] }],
              posShown: false },
            { tag: "no point-of-sale list", pos: null, posShown: false }
        ]
    }
    function test_menu_entries(data) {
        if (data.pos)
            mainPanel.loadPosMachines(data.pos)
        var p = makePlayer()
        playing(p, at("10:12:00"))
        var m = openMenu(p, 100, 100)
        verify(m.visible)
        var hints = { "Digital zoom": "Ctrl+Shift+Z", "Bookmark": "Ctrl+Shift+B", "Snapshot": "Ctrl+Shift+C" }
        for (var text in hints) {
            verify(entry(m, text).show, text)
            compare(entry(m, text).hintText, hints[text])
        }
        compare(entry(m, "Digital zoom").checked, false)
        compare(entry(m, "Show transaction details").show, data.posShown)
        // at the pointer
        var at0 = p.viewCell.mapToItem(m.parent, 100, 100)
        compare([m.x, m.y], [at0.x, at0.y])
        // checked while digital zoom is on
        verify(m.choose("Digital zoom"))
        verify(!m.visible)
        verify(p.viewCell.digitalZoomLaunched)
        // the keys reach the player again
        keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
        verify(!p.viewCell.digitalZoomLaunched)
        keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
        m = openMenu(p, 100, 100)
        compare(entry(m, "Digital zoom").checked, true)
        m.close()
    }

    function test_menu_stays_inside_the_cell_and_closes_on_focus_loss() {
        var p = makePlayer()
        playing(p, at("10:12:00"))
        var c = p.viewCell
        var m = openMenu(p, c.width - 5, c.height - 5)
        verify(m.visible)
        var corner = c.mapToItem(m.parent, c.width, c.height)
        compare(m.x + m.width, corner.x)
        compare(m.y + m.height, corner.y)
        p.timelinePanel.forceActiveFocus()
        verify(!m.visible)
    }

    function test_no_menu_while_connecting() {
        var p = makePlayer()
        fm.connectDelay(5000)
        p.playVideo("C_2", at("10:12:00"))
        wait(0)
        compare(p.viewCell.playState, KvViewCellPlayState.connecting)
        var m = openMenu(p, 100, 100)
        verify(!m.visible)
    }

    function test_badges_data() {
        return [
            { tag: "bookmark from the menu", act: function (p) { verify(openMenu(p, 100, 100).choose("Bookmark")) },
              state: "BookmarkMode" },
            { tag: "bookmarks added", act: function () { BookmarkPlugin.emitNow("addBookmarksResponsed", []) },
              state: "BookmarkMode" },
            { tag: "bookmarks failed", act: function () { BookmarkPlugin.emitNow("addBookmarksResponsed", ["Camera 2"]) },
              state: "CantBookmarkMode" },
            { tag: "snapshot into a read-only folder", act: function (p) {
                ClientSettingsPlugin.exportPath = "/proc/self"
                verify(openMenu(p, 100, 100).choose("Snapshot"))
            }, state: "SaveSnapshotFailed" }
        ]
    }
    function test_badges(data) {
        var p = makePlayer()
        playing(p, at("10:12:00"))
        var states = []
        p.statusIcon.stateChanged.connect(function () { if (p.statusIcon.state !== "") states.push(p.statusIcon.state) })
        data.act(p)
        tryVerify(function () { return states.length > 0 }, 5000)
        compare(states[0], data.state)
    }

    // ---- hiding and showing ----

    Component { id: layerComponent; Item { objectName: "clipLayer" } }

    function test_hiding_resets_and_showing_again_opens() {
        var layer = layerComponent
        var p = makePlayer({ addonIntervalCompList: [layer] })
        var strip = findChild(p.timelinePanel, "timeline")
        verify(strip.underTmlCompList.indexOf(layer) >= 0)
        verify(p.timelinePanel.isOpened)
        playing(p, at("10:12:00"))
        p.timelinePanel.redirectSpeedUpButtonClick()
        compare(p.viewCell.playSpeed, KvViewCellPlaySpeed.playSpeed_2x)
        p.fullscreen = true
        p.visible = false
        tryCompare(p.viewCell, "playState", KvViewCellPlayState.stopped)
        compare(p.curPlayRow, -1)
        verify(!p.timelinePanel.isOpened)
        compare(p.timelinePanel.ePlayStatus, TimelineStatus.stop)
        verify(strip.underTmlCompList.indexOf(layer) < 0)
        compare(p.fullscreen, false)
        compare(p.viewCell.playSpeed, KvViewCellPlaySpeed.playSpeed_1x)
        compare(p.timelinePanel.playSpeed, KvViewCellPlaySpeed.playSpeed_1x)
        p.visible = true
        verify(p.timelinePanel.isOpened)
        verify(strip.underTmlCompList.indexOf(layer) >= 0)
    }

    // The cell's star asks for the bookmark settings: their dialog is made then, not with the player
    // (a window made and never shown keeps its render context).
    function test_bookmark_settings_made_when_asked() {
        var p = makePlayer()
        compare(findChild(p, "bookmarkSettingsDialog"), null)
        p.viewCell.openBookmarkSettings()
        var dialog = findChild(p, "bookmarkSettingsDialog")
        verify(dialog !== null)
        verify(dialog.visible)
        dialog.close()
        tryCompare(dialog, "visible", false)
        p.viewCell.openBookmarkSettings()
        compare(findChild(p, "bookmarkSettingsDialog"), dialog, "made once")
        verify(dialog.visible)
        dialog.close()
    }
}
