import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Schedule"
import "qrc:/Kesl2/Common/Schedule/ScheduleContent"
import "qrc:/Kesl2/Common/Schedule/ScheduleContent/ScheduleMath.js" as M

// The weekly schedule surface on a grid of 100 x 20 pixel cells (706 x 504 with the lines):
// positions to times and days, drawing, moving, resizing, focus, the context menu, the region's
// label and colours, and the content text written and read back, bad contents included.
TestCase {
    id: tc
    name: "ScheduleGrid"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component { id: surfaceComponent; ScheduleSettingArea { x: 10; y: 10; width: 706; height: 504 } }
    Component { id: contentComponent; ScheduleContent { x: 0; y: 0; width: 750; height: 536 } }


    function surface(props) {
        var s = createTemporaryObject(surfaceComponent, tc, props || {})
        benchControl.waitForFrame(s)
        return s
    }
    function drag(s, x0, y0, x1, y1) {
        mousePress(s, x0, y0, Qt.LeftButton)
        mouseMove(s, (x0 + x1) / 2, (y0 + y1) / 2)
        mouseMove(s, x1, y1)
        mouseRelease(s, x1, y1, Qt.LeftButton)
    }
    function recordsOf(s) { return JSON.parse(s.getAllScheduleInfo()).Rectangles }
    function box(r) { return [r.Left, r.Right, r.Top, r.Bottom] }
    function regionBox(r) { return [r.startDay, r.endDay, r.startTime, r.endTime] }
    function content(records) { return JSON.stringify({ Rectangles: records }) }
    function rec(l, r, t, b, mode) {
        return { Left: l, Right: r, Top: t, Bottom: b, RecordingMode: mode || "Continuous",
                 triggerEvents: M.defaultTriggerEvents() }
    }

    function test_singletons_data() {
        return [
            { tag: "ScheduleType", s: ScheduleType,
              v: { recording: "RecordingSchedule", alarm: "AlarmSchedule", backup: "BackupSchedule" } },
            { tag: "RecordingType", s: RecordingType, v: { continuous: 0, event: 1 } },
            { tag: "ScheduleCategory", s: ScheduleCategory, v: { add: 0, editable: 1, nonEditable: 2 } },
            { tag: "ScheduleTemplateResultCode", s: ScheduleTemplateResultCode,
              v: { unknown: -1, noError: 0, alreadyExist: 1, addFail: 2, deleteFail: 3, updateFail: 4, getFail: 5,
                   rollbackFailed: 6 } },
            { tag: "DefaultTemplateName", s: DefaultTemplateName, v: { customize: "Customize" } }
        ]
    }
    function test_singletons(data) {
        Object.keys(data.v).forEach(function (k) { compare(data.s[k], data.v[k], k) })
    }

    function test_positions_data() {
        return [
            { tag: "time y0", f: "timeAt", pos: 0, want: 0 },
            { tag: "time y10", f: "timeAt", pos: 10, want: 0.5 },
            { tag: "time y21", f: "timeAt", pos: 21, want: 1 },
            { tag: "time y26", f: "timeAt", pos: 26, want: 1.5 },
            { tag: "time y37", f: "timeAt", pos: 37, want: 2 },
            { tag: "time past the grid", f: "timeAt", pos: 900, want: 24 },
            { tag: "time above the grid", f: "timeAt", pos: -30, want: 0 },
            { tag: "start y0", f: "startTimeAt", pos: 0, want: 0 },
            { tag: "start y10", f: "startTimeAt", pos: 10, want: 0 },
            { tag: "start y26", f: "startTimeAt", pos: 26, want: 1 },
            { tag: "start y37", f: "startTimeAt", pos: 37, want: 1.5 },
            { tag: "day x0", f: "dayAt", pos: 0, want: 0 },
            { tag: "day x50 (half)", f: "dayAt", pos: 50, want: 0 },
            { tag: "day x51 (past half)", f: "dayAt", pos: 51, want: 1 },
            { tag: "day x152", f: "dayAt", pos: 152, want: 2 },
            { tag: "day past the grid", f: "dayAt", pos: 2000, want: 7 },
            { tag: "resize x0", f: "dayWhileResizing", pos: 0, want: 0 },
            { tag: "resize x1", f: "dayWhileResizing", pos: 1, want: 1 },
            { tag: "resize x101", f: "dayWhileResizing", pos: 101, want: 1 },
            { tag: "resize x102", f: "dayWhileResizing", pos: 102, want: 2 },
            { tag: "resize past the grid", f: "dayWhileResizing", pos: 5000, want: 7 },
            { tag: "resize before the grid", f: "dayWhileResizing", pos: -40, want: 0 }
        ]
    }
    function test_positions(data) {
        var size = data.f === "dayAt" || data.f === "dayWhileResizing" ? 100 : 20
        compare(M[data.f](data.pos, size), data.want)
    }

    function test_cell_size() {
        var s = surface()
        compare(s.cellWidth, 100)
        compare(s.cellHeight, 20)
        compare(s.columnNum, 7)
    }

    // Monday 08:00-08:30 to Wednesday 11:30-12:00, either way round, gives one record.
    function test_draw_data() {
        return [
            { tag: "forward", from: [151, 173], to: [353, 246], want: [1, 4, 8, 12] },
            { tag: "backward", from: [353, 246], to: [151, 173], want: [1, 4, 8, 12] },
            { tag: "whole week", from: [0, 0], to: [900, 700], want: [0, 7, 0, 24] },
            { tag: "to midnight", from: [620, 440], to: [700, 503], want: [6, 7, 20.5, 24] },
            { tag: "inside one half hour", from: [120, 170], to: [160, 175], want: [1, 2, 8, 8.5] }
        ]
    }
    function test_draw(data) {
        var s = surface()
        drag(s, data.from[0], data.from[1], data.to[0], data.to[1])
        compare(s.regionCount, 1)
        compare(box(recordsOf(s)[0]), data.want)
        verify(s.hasDirty)
        verify(s.regions[0].visible)
        compare(s.focusedRegion, s.regions[0])
    }

    function test_press_without_drag_and_line_drags_create_nothing() {
        var s = surface()
        mouseClick(s, 151, 173)
        compare(s.regionCount, 0)
        // along a day line: no column
        drag(s, 101, 100, 101, 300)
        compare(s.regionCount, 0)
        verify(!s.hasDirty)
        compare(recordsOf(s), [])
    }

    function test_new_region_takes_defaults_and_goes_first() {
        var s = surface()
        drag(s, 20, 20, 80, 100)
        s.defaultRecordingType = RecordingType.event
        drag(s, 420, 300, 480, 400)
        var records = recordsOf(s)
        compare(records.length, 2)
        compare(box(records[0]), [4, 5, 14, 19.5])
        compare(records[0].RecordingMode, "Event")
        compare(records[1].RecordingMode, "Continuous")
        compare(records[0].triggerEvents, M.defaultTriggerEvents())
        compare(s.regions[0].z > s.regions[1].z, true)
    }

    function test_move_snaps_inside_the_surface() {
        var s = surface()
        s.setAllScheduleInfo(content([rec(1, 3, 8, 10)]))
        verify(!s.hasDirty)
        var r = s.regions[0]
        benchControl.waitForFrame(s)
        // 130 px right and 47 px down: a column and 2 hours and a bit -> Tuesday, 10:00
        mousePress(s, 141, 188)
        mouseMove(s, 200, 200)
        mouseMove(s, 271, 235)
        mouseRelease(s, 271, 235)
        compare(regionBox(r), [2, 4, 10, 12])
        verify(s.hasDirty)
        compare(r.x, 202)
        compare(r.y, 210)
        // far past the bottom right: the region keeps its size at the corner
        mousePress(s, r.x + 40, r.y + 20)
        mouseMove(s, 500, 600)
        mouseMove(s, 900, 900)
        mouseRelease(s, 900, 900)
        compare(regionBox(r), [5, 7, 22, 24])
    }

    function test_resize_data() {
        return [
            { tag: "top up", edge: "top", to: [250, 100], want: [2, 4, 4.5, 12] },
            { tag: "top past the surface", edge: "top", to: [250, -200], want: [2, 4, 0, 12] },
            { tag: "bottom down", edge: "bottom", to: [250, 300], want: [2, 4, 8, 14.5] },
            { tag: "bottom past the surface", edge: "bottom", to: [250, 900], want: [2, 4, 8, 24] },
            { tag: "left by columns", edge: "left", to: [190, 200], want: [1, 4, 8, 12] },
            { tag: "left past the surface", edge: "left", to: [-100, 200], want: [0, 4, 8, 12] },
            { tag: "right any remainder", edge: "right", to: [410, 200], want: [2, 5, 8, 12] },
            { tag: "right past the surface", edge: "right", to: [2000, 200], want: [2, 7, 8, 12] }
        ]
    }
    function test_resize(data) {
        var s = surface()
        s.setAllScheduleInfo(content([rec(2, 4, 8, 12)]))
        var r = s.regions[0]
        var handle = findChild(r, "scheduleRegionEdge_" + data.edge)
        verify(handle)
        benchControl.waitForFrame(s)
        var start = handle.mapToItem(s, handle.width / 2, handle.height / 2)
        mousePress(s, start.x, start.y)
        mouseMove(s, (start.x + data.to[0]) / 2, (start.y + data.to[1]) / 2)
        mouseMove(s, data.to[0], data.to[1])
        mouseRelease(s, data.to[0], data.to[1])
        compare(regionBox(r), data.want)
        verify(s.hasDirty)
        compare(s.regionCount, 1)
    }

    function test_resize_below_minimum_removes() {
        var s = surface()
        s.setAllScheduleInfo(content([rec(2, 4, 8, 12), rec(0, 1, 0, 1)]))
        var handle = findChild(s.regions[0], "scheduleRegionEdge_bottom")
        benchControl.waitForFrame(s)
        var start = handle.mapToItem(s, handle.width / 2, handle.height / 2)
        mousePress(s, start.x, start.y)
        mouseMove(s, 250, 200)
        mouseMove(s, 250, 100)
        mouseRelease(s, 250, 100)
        compare(s.regionCount, 1)
        compare(box(recordsOf(s)[0]), [0, 1, 0, 1])
        verify(s.hasDirty)
    }

    function test_focus_delete_and_menu() {
        var s = surface()
        s.setAllScheduleInfo(content([rec(0, 1, 0, 2), rec(2, 3, 4, 6), rec(4, 5, 8, 10)]))
        compare(s.focusedRegion, null)
        var second = s.regions[1]
        mouseClick(second, 50, 20)
        compare(s.regions[0], second)
        compare(s.focusedRegion, second)
        verify(second.z > s.regions[1].z && second.z > s.regions[2].z)
        verify(second.activeFocus)
        keyClick(Qt.Key_Delete)
        compare(s.regionCount, 2)
        verify(s.hasDirty)
        compare(s.regions.map(function (r) { return r.startDay }), [0, 4])

        // "Clear": only inside the focused region
        var last = s.regions[1]
        mouseClick(last, 50, 20)
        mouseClick(s, last.x + 60, last.y + 15, Qt.RightButton)
        var menu = findChild(s, "scheduleRightClickMenu")
        verify(menu && menu.visible)
        benchControl.waitForFrame(menu)
        verify(menu.menuModel[0].enabled && menu.menuModel[1].enabled)
        verify(menu.x + menu.width <= s.width && menu.y + menu.height <= s.height)
        mouseClick(menu.getListItemByName("Clear"))
        tryCompare(s, "regionCount", 1)
        compare(s.regions[0].startDay, 0)

        // outside a focused region: "Clear" is offered, "Clear all" not
        mouseClick(s, 650, 480, Qt.RightButton)
        menu = findChild(s, "scheduleRightClickMenu")
        verify(!menu.menuModel[0].enabled)
        verify(menu.menuModel[1].enabled)
        // the menu stays inside the surface
        verify(menu.x + menu.width <= s.width && menu.y + menu.height <= s.height, menu.x + "," + menu.y)
        benchControl.waitForFrame(menu)
        mouseClick(menu.getListItemByName("Clear all"))
        tryCompare(s, "regionCount", 0)
        mouseClick(s, 300, 300, Qt.RightButton)
        menu = findChild(s, "scheduleRightClickMenu")
        verify(!menu.menuModel[0].enabled && !menu.menuModel[1].enabled)
    }

    function test_label_type_and_colours() {
        var s = surface()
        s.setAllScheduleInfo(content([rec(1, 4, 8.5, 12), rec(5, 6, 0, 3, "Event")]))
        var c = s.regions[0], e = s.regions[1]
        verify(Qt.colorEqual(c.color, "#2f87c2"))
        verify(Qt.colorEqual(e.color, "#04bf6b"))
        // an unfocused region makes no controls
        compare(findChild(c, "scheduleRegionSettings"), null)
        mouseClick(c, 150, 40)
        verify(findChild(c, "scheduleRegionSettings").visible)
        compare(findChild(c, "scheduleRegionSpan").text, "08:30~12:00")
        verify(Qt.colorEqual(c.color, "#3598DB"))
        verify(findChild(c, "scheduleRegionTypeList").visible)
        verify(!findChild(c, "scheduleTriggerEventsButton").visible)
        // choosing event recording: the colour, the trigger button and the default for new regions
        mouseClick(findChild(c, "scheduleTypeEvent"))
        compare(c.recordingType, RecordingType.event)
        verify(Qt.colorEqual(c.color, "#1eda85"))
        compare(s.defaultRecordingType, RecordingType.event)
        verify(s.hasDirty)
        var trigger = findChild(c, "scheduleTriggerEventsButton")
        verify(trigger.visible)
        // the trigger button asks for the events and stores the answer
        var asked = []
        s.triggerEventsRequested.connect(function (old, callback) { asked.push(old); callback({ di: false }) })
        mouseClick(trigger)
        compare(asked.length, 1)
        compare(asked[0], M.defaultTriggerEvents())
        compare(c.triggerEvents.di, false)
        compare(c.triggerEvents.traditional, true)
        mouseClick(e, 20, 20)
        verify(Qt.colorEqual(e.color, "#1eda85"))
        verify(Qt.colorEqual(c.color, "#04bf6b"))
        // alarm and backup schedules have no type list
        s.state = ScheduleType.alarm
        verify(!findChild(e, "scheduleRegionTypeList").visible)
        verify(!findChild(e, "scheduleTriggerEventsButton").visible)
        s.state = ScheduleType.backup
        verify(!findChild(e, "scheduleRegionTypeList").visible)
    }

    function test_content_round_trip() {
        var s = surface()
        drag(s, 151, 173, 353, 246)
        s.defaultRecordingType = RecordingType.event
        drag(s, 620, 440, 700, 503)
        var text = s.getAllScheduleInfo()
        var records = JSON.parse(text).Rectangles
        compare(records.length, 2)
        compare(Object.keys(records[0]), ["Left", "Right", "Top", "Bottom", "RecordingMode", "triggerEvents"])
        compare(records[0], { Left: 6, Right: 7, Top: 20.5, Bottom: 24, RecordingMode: "Event",
                              triggerEvents: M.defaultTriggerEvents() })
        compare(box(records[1]), [1, 4, 8, 12])
        compare(records[1].RecordingMode, "Continuous")
        var other = surface()
        other.setAllScheduleInfo(text)
        verify(!other.hasInvalidSchedule)
        verify(!other.hasDirty)
        compare(other.getAllScheduleInfo(), text)
        // a new content replaces the regions
        other.setAllScheduleInfo(content([rec(0, 7, 0, 24)]))
        compare(other.regionCount, 1)
    }

    // Records off the grid are skipped and flagged; the others load; nothing throws.
    function test_bad_content_data() {
        return [
            { tag: "-1 record", records: [rec(1, 2, 3, 4), rec(-1, -1, -1, -1)], kept: 1 },
            { tag: "Right 9", records: [rec(1, 9, 3, 4), rec(0, 1, 0, 1)], kept: 1 },
            { tag: "Left 3 with Right 2", records: [rec(3, 2, 3, 4)], kept: 0 },
            { tag: "Top 8.25", records: [rec(1, 2, 8.25, 9)], kept: 0 },
            { tag: "Bottom x", records: [rec(1, 2, 8, "x")], kept: 0 },
            { tag: "Left 1.5", records: [rec(1.5, 3, 8, 9)], kept: 0 },
            { tag: "Bottom 25", records: [rec(1, 2, 8, 25)], kept: 0 },
            { tag: "empty span", records: [rec(1, 2, 8, 8)], kept: 0 },
            { tag: "record not an object", records: [3, null, "a", rec(0, 1, 0, 1)], kept: 1 },
            { tag: "no Rectangles", text: '{"Rects": []}', kept: 0 },
            { tag: "Rectangles not a list", text: '{"Rectangles": {"Left": 1}}', kept: 0 },
            { tag: "not json", text: "not json", kept: 0 },
            { tag: "null", text: "null", kept: 0 }
        ]
    }
    function test_bad_content(data) {
        var s = surface()
        s.setAllScheduleInfo(content([rec(0, 7, 0, 24)]))
        s.setAllScheduleInfo(data.text !== undefined ? data.text : content(data.records))
        verify(s.hasInvalidSchedule)
        compare(s.regionCount, data.kept)
        verify(!s.hasDirty)
        s.setAllScheduleInfo(content([rec(0, 1, 0, 1)]))
        verify(!s.hasInvalidSchedule)
    }

    // Seeded random contents: wrong types, missing keys, extreme numbers, long lists; every region
    // read lies on the grid. Every content is read as the surface reads it; one in twenty is loaded
    // on the surface itself (regions are made for those only, to keep the case short).
    function test_random_contents() {
        var seed = 20261213
        function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
        function pick(list) { return list[Math.floor(rnd() * list.length)] }
        var odd = [-1, 0, 0.5, 1, 3, 7, 7.5, 8, 24, 24.5, 25, -0, 1e308, -1e308, 1e-9, "3", true, null, [], {},
                   NaN, Infinity]
        function value() { return rnd() < 0.6 ? Math.floor(rnd() * 26) / (rnd() < 0.5 ? 1 : 2) : pick(odd) }
        function record() {
            if (rnd() < 0.05)
                return pick([null, 5, "x", []])
            var r = {}
            ;["Left", "Right", "Top", "Bottom"].forEach(function (k) { if (rnd() < 0.95) r[k] = value() })
            if (rnd() < 0.8)
                r.RecordingMode = pick(["Continuous", "Event", 3, null])
            if (rnd() < 0.8)
                r.triggerEvents = pick([M.defaultTriggerEvents(), null, [], { traditional: true,
                                        activatedToNormal: true }, "x"])
            return r
        }
        // checked in script, reported once: a check call per region would make the case slow
        function onGrid(r) {
            var t = r.triggerEvents
            return r.left >= 0 && r.left < r.right && r.right <= 7 && r.top >= 0 && r.top < r.bottom
                   && r.bottom <= 24 && [t.traditional, t.activatedToNormal, t.normalToActivated]
                      .filter(Boolean).length === 1
        }
        // contents are put together from a pool of record texts: making each record anew would take
        // most of the case's time
        var pool = []
        for (var p = 0; p < 500; ++p)
            pool.push(JSON.stringify(record()))
        var s = surface()
        var read = 0, loaded = 0, bad = []
        for (var i = 0; i < 2000; ++i) {
            var n = i === 1999 ? 10000 : Math.floor(rnd() * (rnd() < 0.05 ? 300 : 6))
            var records = []
            for (var k = 0; k < n; ++k)
                records.push(pool[Math.floor(rnd() * pool.length)])
            var list = "[" + records.join(",") + "]"
            var text = rnd() < 0.05 ? pick([list, '{"Rectangles":"x"}', '{"Rectangles":null}', "7"])
                                    : '{"Rectangles":' + list + "}"
            if (rnd() < 0.02)
                text = text.slice(0, -1)
            var parsed = M.parseContent(text)
            if (!parsed.regions.every(onGrid))
                bad.push("read " + i)
            read += parsed.regions.length
            if (i % 20 !== 0)
                continue
            s.setAllScheduleInfo(text)
            if (s.regionCount !== parsed.regions.length || s.hasInvalidSchedule !== parsed.invalid)
                bad.push("loaded " + i)
            for (var j = 0; j < s.regionCount; ++j) {
                var r = s.regions[j]
                if (!onGrid(r.record()) || r.x < 0 || r.y < 0 || r.x + r.width > s.width || r.y + r.height > s.height)
                    bad.push("region " + i + "/" + j)
            }
            loaded += s.regionCount
        }
        compare(bad, [])
        verify(read > 0 && loaded > 0, read + " " + loaded)
    }

    function test_trigger_map_normalised_data() {
        return [
            { tag: "two options", map: { motion: false, traditional: false, activatedToNormal: true,
                                         normalToActivated: true, recordingStateTrigger: false },
              want: { motion: false, traditional: true, activatedToNormal: false, normalToActivated: false,
                      recordingStateTrigger: true, recordingStateNormal: true } },
            { tag: "no option", map: { di: true, traditional: false },
              want: { di: true, traditional: true, activatedToNormal: false, normalToActivated: false,
                      recordingStateTrigger: true, recordingStateNormal: true } },
            { tag: "one option kept", map: { normalToActivated: true, recordingStateNormal: false },
              want: { normalToActivated: true, recordingStateNormal: false } },
            { tag: "not a map", map: "x", want: M.defaultTriggerEvents() }
        ]
    }
    function test_trigger_map_normalised(data) {
        compare(M.normalisedTriggerEvents(data.map), data.want)
    }

    function test_default_trigger_map() {
        var t = M.defaultTriggerEvents()
        var on = Object.keys(t).filter(function (k) { return t[k] === true })
        compare(on.sort(), ["crowdDetection", "di", "fieldDetection", "lineDetection", "loitering", "motion", "pir",
                            "pptz", "recordingStateNormal", "recordingStateTrigger", "tampering", "traditional"])
        compare(t.activatedToNormal, false)
        compare(t.normalToActivated, false)
        compare(Object.keys(t).length, 14)
        var s = surface()
        compare(s.defaultTriggerEvents, t)
    }

    function test_content_frame_labels() {
        var c = createTemporaryObject(contentComponent, tc)
        benchControl.waitForFrame(c)
        compare(findChild(c, "scheduleHour0").text, "00:00")
        compare(findChild(c, "scheduleHour24").text, "24:00")
        compare(findChild(c, "scheduleDay0").text, "Sun")
        compare(findChild(c, "scheduleDay6").text, "Sat")
        verify(!c.hasRegion)
        c.setAllScheduleInfo(content([rec(1, 2, 3, 4)]))
        verify(c.hasRegion)
        compare(c.scheduleType, ScheduleType.recording)
        c.scheduleType = ScheduleType.alarm
        compare(c.settingArea.state, ScheduleType.alarm)
    }
}
