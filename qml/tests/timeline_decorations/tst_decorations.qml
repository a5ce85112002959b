import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Record"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Bookmark"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Event"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Thumbnail"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"
import Kesl2.Timeline 1.0

// The decoration layers of the timeline on a real timeline: recording intervals from a list or a
// model, bookmarks with their recorded parts, events coloured by type (merged ones with the
// multiple-events look) and thumbnail marks, each placed where the timeline shows its time. A
// painted layer tells what it draws where (placedBetween); the pixels suite checks the drawing.
TestCase {
    id: tc
    name: "Decorations"
    width: 900
    height: 200
    visible: true
    when: windowShown

    readonly property real t10: Date.parse("2024-05-01T10:00:00Z")
    readonly property real minute: 60000
    property var intervals: null
    property var bookmarks: null
    property var events: null
    property var thumbnails: null

    Component {
        id: timelineComponent
        KvTimeline { x: 100; y: 100; width: 720; height: 41 }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: listModelComponent; ListModel {} }
    Component { id: spanLayerComponent; KvSpanLayer {} }
    Component {
        id: intervalLayer
        IntervalTimelineDecoration { objectName: "intervalLayer"; qryIntervals: tc.intervals }
    }
    Component {
        id: bookmarkLayer
        BookmarkTimelineDecoration { objectName: "bookmarkLayer"; mdTmlBookmarks: tc.bookmarks; qryIntervals: tc.intervals }
    }
    Component {
        id: eventLayer
        EventTimelineDecoration { objectName: "eventLayer"; mdTmlEvents: tc.events }
    }
    Component {
        id: thumbnailLayer
        ThumbnailTimelineDecoration { objectName: "thumbnailLayer"; mdTmlThumbnails: tc.thumbnails }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        intervals = null
        bookmarks = null
        events = null
        thumbnails = null
    }
    function at(min) { return t10 + min * minute }
    function model(rows) {
        var m = createTemporaryObject(listModelComponent, tc)
        rows.forEach(function (r) { m.append(r) })
        return m
    }
    // A timeline at 10:00 with the given layers under and above its strip.
    function make(under, above) {
        var tl = createTemporaryObject(timelineComponent, tc)
        verify(tl)
        wait(20)
        tl.setDate(t10)
        tl.underTmlCompList = under || []
        tl.aboveTmlCompList = above || []
        return tl
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function shown(tl, name) {
        var out = []
        var visit = function (item) {
            for (var i = 0; i < item.children.length; ++i) {
                var c = item.children[i]
                if (c.objectName === name && c.visible)
                    out.push(c)
                visit(c)
            }
        }
        visit(tl)
        return out.sort(function (a, b) { return a.x - b.x })
    }
    function xOf(tl, t) { return tl.getPosByTimestamp(t) }
    // what a painted layer draws over the slices the timeline holds (12 either side of the 6 shown)
    function placed(tl, layer) { return layer.placedBetween(-2 * tl.width, 3 * tl.width) }

    // ---- recording intervals ----

    function test_interval_forms_data() {
        return [
            { tag: "null", value: null, bars: 0 },
            { tag: "undefined", value: undefined, bars: 0 },
            { tag: "neither form", value: { a: 1 }, bars: 0 },
            { tag: "list", value: "list", bars: 2 },
            { tag: "model", value: "model", bars: 2 },
            { tag: "model with endUtcTSRole only", value: "utc", bars: 2 },
        ]
    }
    function test_interval_forms(data) {
        var v = data.value
        if (v === "list")
            v = [{ startTimestamp: at(-5), endTimestamp: at(2) }, { startTimestamp: at(5), endTimestamp: at(20) }]
        else if (v === "model")
            v = model([{ startTimestampRole: at(-5), endTimestampRole: at(2) },
                       { startTimestampRole: at(5), endTimestampRole: at(20) }])
        else if (v === "utc")
            v = model([{ startTimestampRole: at(-5), endUtcTSRole: at(2) },
                       { startTimestampRole: at(5), endUtcTSRole: at(20) }])
        intervals = v
        var tl = make([intervalLayer])
        var layer = findChild(tl, "intervalLayer").bars
        var bars = placed(tl, layer)
        compare(bars.length, data.bars)
        if (data.bars === 0)
            return
        fuzzyCompare(bars[0].x, xOf(tl, at(-5)), 1)
        fuzzyCompare(bars[0].width, xOf(tl, at(2)) - xOf(tl, at(-5)), 1)
        fuzzyCompare(bars[1].x, xOf(tl, at(5)), 1)
        compare(layer.barHeight, 14)
        compare(bars[0].color, "#03abd2")
        compare(layer.barRadius, 3)
        // centred on the strip: the 14 px bar in the middle of the 41 px timeline
        fuzzyCompare(layer.mapToItem(tl, 0, layer.barY).y, (tl.height - 14) / 2, 0.5)
    }

    function test_interval_rows_come_and_go() {
        var m = model([{ startTimestampRole: at(-5), endTimestampRole: at(2) }])
        intervals = m
        var tl = make([intervalLayer])
        var layer = findChild(tl, "intervalLayer").bars
        compare(placed(tl, layer).length, 1)
        m.append({ startTimestampRole: at(5), endTimestampRole: at(8) })
        compare(placed(tl, layer).length, 2)
        m.remove(0)
        var bars = placed(tl, layer)
        compare(bars.length, 1)
        fuzzyCompare(bars[0].x, xOf(tl, at(5)), 1)
    }

    // ---- bookmarks ----

    function parts(tl) {
        var bm = placed(tl, findChild(tl, "bookmarkLayer").marks)[0]
        return bm.parts.map(function (p) {
            return [Math.round(100 * p.x / bm.width), Math.round(100 * (p.x + p.width) / bm.width)]
        })
    }

    function test_bookmark_recorded_parts_data() {
        return [
            { tag: "endTimestampRole", endRole: "endTimestampRole" },
            { tag: "endUtcTSRole", endRole: "endUtcTSRole" },
        ]
    }
    function test_bookmark_recorded_parts(data) {
        var rec = function (s, e) {
            var r = { startTimestampRole: at(s) }
            r[data.endRole] = at(e)
            return r
        }
        // an interval ending exactly at the bookmark's start adds nothing
        var m = model([rec(-10, 0), rec(-5, 2), rec(5, 20)])
        intervals = m
        var b = { idRole: "bm-1", startTimestampRole: at(0) }
        b[data.endRole] = at(10)
        bookmarks = model([b])
        var tl = make([], [bookmarkLayer])
        var layer = findChild(tl, "bookmarkLayer")
        compare(layer.bookmarkCnt, 1)
        compare(parts(tl), [[0, 20], [50, 100]])
        // parts follow the interval model
        m.append(rec(3, 4))
        compare(parts(tl), [[0, 20], [30, 40], [50, 100]])
        m.remove(2)
        compare(parts(tl), [[0, 20], [30, 40]])
    }

    // the parts as [from %, to %] of a span 100 wide, for intervals given as [start, end]
    function test_recorded_parts_data() {
        return [
            { tag: "covers the span", intervals: [[0, 1000]], span: [100, 200], parts: [[0, 100]] },
            { tag: "ends at the start, begins at the end", intervals: [[0, 100], [200, 300]], span: [100, 200], parts: [] },
            { tag: "in, across each edge, unsorted", intervals: [[190, 250], [120, 130], [50, 110]], span: [100, 200],
              parts: [[0, 10], [20, 30], [90, 100]] },
            { tag: "a long one under later short ones", intervals: [[0, 1000], [5, 6], [7, 8]], span: [500, 600],
              parts: [[0, 100]] },
            { tag: "empty span", intervals: [[0, 1000]], span: [100, 100], parts: [] },
        ]
    }
    function test_recorded_parts(data) {
        // a pixel a millisecond: the spans here are 100 long
        var layer = createTemporaryObject(spanLayerComponent, tc, {
            width: 900, height: 41, msPerPx: 1,
            rows: [{ startTimestamp: data.span[0], endTimestamp: data.span[1] }],
            cover: data.intervals.map(function (i) { return { startTimestamp: i[0], endTimestamp: i[1] } }) })
        var bars = layer.placedBetween(0, 900)
        compare(bars.length, 1)
        compare(bars[0].parts.map(function (p) { return [Math.round(p.x), Math.round(p.x + p.width)] }), data.parts)
    }

    function test_bookmark_count_without_a_model() {
        var tl = make([], [bookmarkLayer])
        compare(findChild(tl, "bookmarkLayer").bookmarkCnt, 0)
    }

    function test_bookmark_icon_click() {
        bookmarks = model([{ idRole: "bm-7", startTimestampRole: at(2), endTimestampRole: at(4) }])
        var tl = make([], [bookmarkLayer])
        var layer = findChild(tl, "bookmarkLayer")
        var clicked = spyOn(layer, "bookmarkClicked")
        var marks = layer.marks
        var icon = placed(tl, marks)[0].iconRect
        fuzzyCompare(marks.mapToItem(tl, icon.x + icon.width / 2, 0).x, xOf(tl, at(2)), 1)
        // above the bar and wholly within the timeline, small and large
        compare(icon.y, 12)
        verify(icon.y + icon.height <= marks.barY, icon.y + icon.height)
        // the pointer on the bar beside the icon is the strip's: it shows the hover cursor
        mouseMove(marks, icon.x + icon.width / 2 + 30, marks.barY + 7)
        tryVerify(function () { return findChild(tl, "hoverCursor").visible })
        compare(placed(tl, marks)[0].icon.indexOf("bookmark_large"), -1)
        mouseMove(marks, icon.x + icon.width / 2, icon.y + icon.height / 2)
        tryVerify(function () { return placed(tl, marks)[0].icon.indexOf("bookmark_large") >= 0 })
        var large = placed(tl, marks)[0].iconRect
        compare(large.y, 9)
        verify(large.y + large.height <= marks.barY && large.height > icon.height, JSON.stringify(large))
        mouseClick(marks, icon.x + icon.width / 2, icon.y + icon.height / 2)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "bm-7")
        compare(clicked.signalArguments[0][1], at(2))
    }

    // ---- thumbnails ----

    function test_thumbnail_mark() {
        thumbnails = model([{ idRole: "th-3", startTimestampRole: at(1), endUtcTSRole: at(1) }])
        var tl = make([], [thumbnailLayer])
        var clicked = spyOn(findChild(tl, "thumbnailLayer"), "thumbnailClicked")
        var icon = findChild(shown(tl, "thumbnailDelegate")[0], "thumbnailIcon")
        verify(String(icon.source).indexOf("icon_timeline_thumbnail.svg") >= 0)
        compare(icon.y, 12)
        mouseMove(icon, icon.width / 2, icon.height / 2)
        tryVerify(function () { return String(icon.source).indexOf("icon_timeline_thumbnail_large.svg") >= 0 })
        compare(icon.y, 9)
        mouseClick(icon, icon.width / 2, icon.height / 2)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "th-3")
        compare(clicked.signalArguments[0][1], at(1))
    }

    // ---- events ----

    function test_event_colours_data() {
        var t = EventType.type
        return [
            { tag: "motion", type: t.motion, colour: "#d9000e", icon: "event_motion" },
            { tag: "di", type: t.di, colour: "#89c4f4", icon: "event_dido" },
            { tag: "doo", type: t.doo, colour: "#89c4f4", icon: "event_dido" },
            { tag: "pir", type: t.pir, colour: "#f97d0e", icon: "event_pir" },
            { tag: "tampering", type: t.tampering, colour: "#bdc3c7", icon: "event_tampering" },
            { tag: "pptz", type: t.pptz, colour: "#f5d76e", icon: "event_pptz" },
            { tag: "lineDetection", type: t.lineDetection, colour: "#8e44ad", icon: "event_vca" },
            { tag: "fieldDetection", type: t.fieldDetection, colour: "#8e44ad", icon: "event_vca" },
            { tag: "loitering", type: t.loitering, colour: "#8e44ad", icon: "event_vca" },
            { tag: "crowdDetection", type: t.crowdDetection, colour: "#8e44ad", icon: "event_vca" },
            { tag: "missingObject", type: t.missingObject, colour: "#8e44ad", icon: "event_vca" },
            { tag: "abandonObject", type: t.abandonObject, colour: "#8e44ad", icon: "event_vca" },
            { tag: "faceDetection", type: t.faceDetection, colour: "#8e44ad", icon: "event_vca" },
            { tag: "videoSignal", type: t.videoSignal, colour: "#000000", icon: "" },
            { tag: "unknown", type: 99, colour: "#000000", icon: "" },
        ]
    }
    function test_event_colours(data) {
        events = model([{ eventTypeRole: data.type, startTimestampRole: at(1), endTimestampRole: at(3) }])
        var tl = make([], [eventLayer])
        var layer = findChild(tl, "eventLayer").bars
        var ev = placed(tl, layer)
        compare(ev.length, 1)
        compare(ev[0].color, data.colour)
        verify(!ev[0].multiple)
        compare(ev[0].icon !== "", data.icon !== "")
        if (data.icon !== "")
            verify(ev[0].icon.indexOf("/" + data.icon + ".svg") >= 0, ev[0].icon)
        compare(layer.barHeight, 8)
    }

    // an event model that names its end endUtcTSRole only
    function test_event_end_from_either_role_data() {
        return [
            { tag: "endTimestampRole", endRole: "endTimestampRole" },
            { tag: "endUtcTSRole", endRole: "endUtcTSRole" },
        ]
    }
    function test_event_end_from_either_role(data) {
        var r = { eventTypeRole: 1, startTimestampRole: at(1) }
        r[data.endRole] = at(3)
        events = model([r])
        var tl = make([], [eventLayer])
        var ev = placed(tl, findChild(tl, "eventLayer").bars)[0]
        fuzzyCompare(ev.x, xOf(tl, at(1)), 1)
        fuzzyCompare(ev.width, xOf(tl, at(3)) - xOf(tl, at(1)), 1)
    }

    function test_merged_events_data() {
        var t = EventType.type
        return [
            { tag: "motion and PIR", sources: [t.motion, t.pir], multiple: true, types: [t.motion, t.pir] },
            { tag: "two motions", sources: [t.motion, t.motion], multiple: false, types: [t.motion],
              colour: "#d9000e" },
        ]
    }
    function test_merged_events(data) {
        events = model([{ eventTypeRole: data.sources[0], startTimestampRole: at(1), endTimestampRole: at(4),
                          mergeItemListRole: data.sources.map(function (s) { return { eventTypeRole: s } }) }])
        var tl = make([], [eventLayer])
        var layer = findChild(tl, "eventLayer").bars
        var ev = placed(tl, layer)[0]
        compare(ev.kinds, data.types)
        compare(ev.multiple, data.multiple)
        if (data.multiple) {
            compare(ev.color, "", "a gradient, not one colour")
            verify(ev.icon.indexOf("event_multiple") >= 0, ev.icon)
        } else {
            compare(ev.color, data.colour)
        }
        // the pointer on the bar tells the timeline the types there; leaving tells it so
        var hovered = spyOn(tl, "compHovered"), exited = spyOn(tl, "compExited")
        mouseMove(tc, 5, 5)
        mouseMove(layer, ev.x + ev.width / 2, layer.barY + layer.barHeight / 2)
        tryVerify(function () { return hovered.count > 0 })
        compare(hovered.signalArguments[0][0], data.types)
        compare(hovered.signalArguments[0][1], at(1))
        verify(findChild(tl, "hoverCursor").visible, "the timeline's hover cursor shows the time")
        mouseMove(tc, 5, 5)
        tryVerify(function () { return exited.count > 0 })
    }
}
