import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Record"
import "qrc:/Kesl2/Playback/TimelinePanel/Decoration/Thumbnail"
import "../common/Pixels.js" as Pixels
import "../timeline_panel/PanelSuite.js" as PanelSuite

// Screenshots of the timeline panel's decorations over fixture models: recording intervals, a
// bookmark with two recorded parts, a single and a merged event, thumbnail marks; an export range
// past six hours with its text; the event filter's dark pop-up on both pages; the right-click menu
// with its light list.
TestCase {
    id: tc
    name: "TimelineDecorationsPixels"
    width: 1600
    height: 600
    visible: true
    when: windowShown

    readonly property real t10: Date.parse("2024-05-01T10:00:00Z")
    readonly property real minute: 60000
    property var denseIntervals: []

    Rectangle {
        id: background
        anchors.fill: parent
        color: "#202326"
    }
    Component {
        id: panelComponent
        TimelinePanel { x: 62; y: 450; width: 1476; height: 110 }
    }
    Component {
        id: thumbnailLayer
        ThumbnailTimelineDecoration {
            objectName: "thumbnailLayer"
            mdTmlThumbnails: modelFixture.build({ kind: "interval", items: [
                { idRole: "th-1", startTimestampRole: tc.at(-2), endUtcTSRole: tc.at(-2) },
                { idRole: "th-2", startTimestampRole: tc.at(2), endUtcTSRole: tc.at(2) }] })
        }
    }

    Component {
        id: bareTimeline
        KvTimeline { x: 100; y: 100; width: 720; height: 41 }
    }
    Component {
        id: denseLayer
        IntervalTimelineDecoration { objectName: "intervalLayer"; qryIntervals: tc.denseIntervals }
    }

    function at(min) { return t10 + min * minute }
    function timed(id, s, e, more) {
        var r = { idRole: id, startTimestampRole: at(s), endTimestampRole: at(e), endUtcTSRole: at(e) }
        for (var k in (more || {}))
            r[k] = more[k]
        return r
    }
    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        framework.set("isStandalone", false)
    }
    function child(item, name) {
        var c = findChild(item, name)
        verify(c, name)
        return c
    }
    function make() {
        var panel = createTemporaryObject(panelComponent, tc, {
            recIntervalModel: modelFixture.build({ kind: "interval", items: [timed("i1", -5.5, -1), timed("i2", 1, 5.5)] }),
            bookmarkModel: modelFixture.build({ kind: "bookmark", items: [timed("bm-1", -3, 3)] }),
            eventMergeModel: modelFixture.build({ kind: "mergedEvent", items: [
                timed("e1", -4.5, -3.8, { eventTypeRole: 1, mergeItemListRole: [{ eventTypeRole: 1 }] }),
                timed("e2", 3.4, 4.4, { eventTypeRole: 1, mergeItemListRole: [{ eventTypeRole: 1 }, { eventTypeRole: 6 }] }),
                timed("e3", 4.8, 5.3, { eventTypeRole: 7 })] }) })
        verify(panel)
        var tl = child(panel, "timeline")
        PanelSuite.settle(tc, tl)
        tl.setDate(t10)
        panel.setPlayState(TimelineStatus.pause)
        tl.aboveTmlCompList = tl.aboveTmlCompList.concat([thumbnailLayer])
        wait(50) // the layers made before go at the next turn of the event loop
        return { panel: panel, tl: tl }
    }
    function shoot(name) {
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath(name))
        return img
    }
    function shown(root, name) {
        var out = []
        var visit = function (item) {
            for (var i = 0; i < item.children.length; ++i) {
                var c = item.children[i]
                if (c.objectName === name && c.visible)
                    out.push(c)
                visit(c)
            }
        }
        visit(root)
        return out.sort(function (a, b) { return a.mapToItem(tc, 0, 0).x - b.mapToItem(tc, 0, 0).x })
    }
    function colourAt(img, item, x, y, expected, tolerance) {
        var m = Pixels.mismatch(img, tc, item, x, y, expected, tolerance)
        verify(m === "", m)
    }

    // what a painted layer draws within the timeline
    function placed(tl, layer) { return layer.placedBetween(0, tl.width) }

    function test_layers() {
        var o = make()
        var img = shoot("layers")
        var bars = child(o.tl, "intervalLayer").bars
        var intervals = placed(o.tl, bars)
        compare(intervals.length, 2)
        intervals.forEach(function (i) { colourAt(img, bars, i.x + i.width / 2, bars.barY + 8, "#03abd2") })
        // the slices' time labels read above the bars, none drawn over a bar
        var barTop = bars.mapToItem(tc, 0, bars.barY).y
        var labels = []
        ;(function visit(item) {
            if (item.objectName === "timeLabel" && item.visible && item.text !== "")
                labels.push(item)
            for (var k = 0; k < item.children.length; ++k)
                visit(item.children[k])
        })(o.tl)
        var left = o.tl.mapToItem(tc, 0, 0).x, right = left + o.tl.width
        labels = labels.filter(function (l) {
            var at = l.mapToItem(tc, 0, 0)
            return at.x >= left && at.x + l.width <= right
        })
        verify(labels.length >= 4, "labels shown: " + labels.length)
        labels.forEach(function (l) {
            var at = l.mapToItem(tc, 0, 0)
            verify(at.y + l.baselineOffset <= barTop, l.text + ": baseline " + (at.y + l.baselineOffset) + " under the bars' top " + barTop)
            verify(!Pixels.anyNear(img, tc, l, 0, 0, l.width, l.baselineOffset, "#03abd2", 30), l.text + " over a bar")
            verify(Pixels.anyNear(img, tc, l, 0, 0, l.width, l.height, "#919191", 24), l.text + " drawn")
        })
        // the faint white line along the top of a bar
        var top = Pixels.channels(Pixels.pixelOf(img, tc, bars, intervals[0].x + intervals[0].width / 2, bars.barY))
        verify(top[0] > 0x03 + 40, "lighter than the bar: " + top)
        // the bookmark's two recorded parts in the important-hint colour
        var bookmarks = child(o.tl, "bookmarkLayer")
        var marks = bookmarks.marks
        var bm = placed(o.tl, marks)[0]
        compare(bm.parts.length, 2)
        bm.parts.forEach(function (p) {
            colourAt(img, marks, bm.x + p.x + p.width / 2, marks.barY + 7, String(bookmarks.partColor), 12)
        })
        verify(Pixels.near(String(bookmarks.partColor), "#f5a623", 2), String(bookmarks.partColor))
        // a single motion event is red; the merged one carries the gradient
        var eventBars = child(o.tl, "eventLayer").bars
        var events = placed(o.tl, eventBars)
        compare(events.length, 3)
        var y = eventBars.barY + 4
        colourAt(img, eventBars, events[0].x + events[0].width / 2, y, "#d9000e")
        verify(events[1].multiple)
        var left = Pixels.channels(Pixels.pixelOf(img, tc, eventBars, events[1].x + 2, y))
        var right = Pixels.channels(Pixels.pixelOf(img, tc, eventBars, events[1].x + events[1].width - 2, y))
        verify(!Pixels.within(left, right, 30), "the gradient runs across the bar: " + left + " / " + right)
        colourAt(img, eventBars, events[2].x + events[2].width / 2, y, "#bdc3c7")
        // the event icons above their bars
        events.forEach(function (e) {
            var r = e.iconRect
            verify(Pixels.anyNear(img, tc, eventBars, r.x, r.y, r.width, r.height, "#ffffff", 40), "an event icon")
        })
        // thumbnail marks and the bookmark icon are drawn, the icon whole: its lower half shows too
        shown(o.tl, "thumbnailIcon").forEach(function (i) {
            verify(Pixels.anyNear(img, tc, i, 0, 0, i.width, i.height, "#ffffff", 40), "a thumbnail mark")
        })
        var icon = bm.iconRect
        verify(marks.mapToItem(o.tl, 0, icon.y + icon.height).y <= o.tl.height, "within the timeline")
        verify(Pixels.anyNear(img, tc, marks, icon.x, icon.y, icon.width, icon.height / 2, "#f5b800", 40),
               "the bookmark icon")
        verify(Pixels.anyNear(img, tc, marks, icon.x, icon.y + icon.height / 2, icon.width, icon.height / 2,
                              "#f5b800", 40), "the bookmark icon's lower half")
    }

    function test_export_range_past_six_hours() {
        var o = make()
        child(o.panel, "exportControls").gotoExportMode()
        var d = child(o.panel, "timelineDecorations")
        o.tl.zoomTo(6) // a day in view
        d.currentRange.setAttachBoundary(at(-400), at(1))
        var img = shoot("export_invalid")
        var bar = child(d.currentRange, "rangeBar")
        verify(bar.width > 0)
        var text = child(d.currentRange, "rangeInvalidText")
        verify(text.visible)
        verify(Pixels.anyNear(img, tc, text, 0, 0, text.width, text.height, "#f8c066", 30), "the limitation text")
        // the bar darkens what is under it
        var under = Pixels.channels(Pixels.pixelOf(img, tc, bar, 3, 2))
        var bg = Pixels.channels(Pixels.pixelOf(img, tc, o.panel, 4, 4))
        verify(under[0] + under[1] + under[2] <= bg[0] + bg[1] + bg[2], under + " / " + bg)
    }

    function test_event_filter_popup_both_pages() {
        var o = make()
        var button = child(o.panel, "eventFilterButton")
        mouseMove(button, 15, 15)
        mouseClick(button, 15, 15)
        var popup = child(o.panel, "eventFilter").popup
        verify(popup)
        var img = shoot("event_filter_general")
        colourAt(img, popup, 5, 5, "#101010", 4)
        verify(Pixels.anyNear(img, tc, popup, 0, 0, popup.width, popup.height, "#d9000e", 20), "the motion dot")
        var next = child(popup, "vcaNextButton")
        mouseMove(next, 15, 15)
        mouseClick(next, 15, 15)
        tryCompare(child(popup, "vcaEventPage"), "visible", true)
        img = shoot("event_filter_analysis")
        colourAt(img, popup, 5, 5, "#101010", 4)
        verify(Pixels.anyNear(img, tc, popup, 0, 0, popup.width, popup.height, "#ffffff", 30), "the texts")
    }

    function test_menu_with_the_light_list() {
        var o = make()
        var strip = child(o.tl, "timelineStrip")
        mouseMove(strip, 300, 20)
        mouseClick(strip, 300, 20, Qt.RightButton)
        var menu = child(o.panel, "timelineMenu")
        var row = menu.optionMenu.getListItem(1)
        mouseMove(row, 30, row.height / 2)
        tryVerify(function () { return menu.eventList && menu.eventList.visible })
        var img = shoot("menu_light_list")
        colourAt(img, menu.eventList, 4, 4, "#f6f6f6", 4)
        colourAt(img, menu.optionMenu, 4, 4, "#f6f6f6", 4)
        verify(Pixels.anyNear(img, tc, menu.eventList, 0, 0, menu.eventList.width, menu.eventList.height, "#616161", 30),
               "the list's texts")
    }

    // Three days in view: a minute recorded every two minutes is far less than a pixel a row; the
    // recorded days show as one solid band, the day without recordings between them stays empty.
    function test_dense_intervals_at_three_days() {
        var list = []
        var add = function (fromMin, toMin) {
            for (var t = at(fromMin); t < at(toMin); t += 2 * minute)
                list.push({ startTimestamp: t, endTimestamp: t + minute })
        }
        add(-36 * 60, -12 * 60)
        add(12 * 60, 36 * 60)
        denseIntervals = list
        var tl = createTemporaryObject(bareTimeline, tc)
        verify(tl)
        wait(20)
        tl.zoomTo(KvTimelineRange._3day)
        tl.setDate(t10)
        tl.underTmlCompList = [denseLayer]
        wait(50)
        var img = shoot("dense_three_days")
        var bars = child(tl, "intervalLayer").bars
        // the strip's labels are drawn over the bars: a few pixels around each time are looked at
        var near = function (min) {
            return Pixels.anyNear(img, tc, bars, tl.getPosByTimestamp(at(min)) - 4, bars.barY + 1, 8, bars.barHeight - 2,
                                  "#03abd2", 8)
        }
        var recordedHours = [-30, -18, 18, 30]
        recordedHours.forEach(function (h) { verify(near(h * 60), "recorded at " + h + " h") })
        verify(!near(-6 * 60), "nothing where nothing was recorded")
    }
}
