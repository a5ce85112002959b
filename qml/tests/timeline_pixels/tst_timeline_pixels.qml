import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "../common/Pixels.js" as Pixels

// Screenshots of the timeline: _12min across the Berlin change of the clocks, _3day with interval
// bars under the strip, the hover cursor with a three-entry tip, the date at midnight and the play
// head while running, each with the colours of known places checked.
TestCase {
    id: tc
    name: "KvTimelinePixels"
    width: 900
    height: 560
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 900
        height: 560
        color: "#2a2d31"
    }

    Component {
        id: timelineComponent
        KvTimeline { x: 150; width: 600; height: 41 }
    }
    Component {
        id: intervals
        TimelineDecorationWrapper {
            id: bars
            Repeater {
                model: [["2024-05-01T00:00:00Z", "2024-05-01T20:00:00Z"], ["2024-05-02T02:00:00Z", "2024-05-02T09:30:00Z"]]
                delegate: BaseDecorationItem {
                    objectName: "interval" + index
                    hostTml: bars.timelineHost
                    start: Date.parse(modelData[0])
                    end: Date.parse(modelData[1])
                    y: 31
                    height: 8
                    Rectangle { anchors.fill: parent; color: "#2ecc71" }
                }
            }
        }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
    }

    function make(y, props) {
        var p = props || {}
        p.y = y
        var tl = createTemporaryObject(timelineComponent, scene, p)
        verify(tl)
        wait(20)
        return tl
    }
    function near(c, expected, step) { return Pixels.near(c, expected, step) }
    function shoot(name) {
        benchControl.waitForFrame(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath(name))
        return img
    }
    function pixelOf(img, item, x, y) { return Pixels.pixelOf(img, scene, item, x, y) }
    function anyNear(img, item, x, y, w, h, colour, step) { return Pixels.anyNear(img, scene, item, x, y, w, h, colour, step) }
    function slice(tl, at) {
        var r = findChild(tl, "timelineSlices")
        for (var i = 0; i < r.count; ++i)
            if (r.itemAt(i).utcTimestamp === Date.parse(at))
                return r.itemAt(i)
        return null
    }

    function test_twelve_minutes_across_the_change_of_the_clocks() {
        zoneClock.use("Europe/Berlin")
        var tl = make(80)
        tl.setDate(Date.parse("2024-03-31T01:01:00Z"))
        var img = shoot("timeline_12min_berlin")
        // 01:58 CET is followed by 03:00 CEST, both with their labels and ticks in #919191
        var before = slice(tl, "2024-03-31T00:58:00Z"), after = slice(tl, "2024-03-31T01:00:00Z")
        compare(findChild(before, "timeLabel").text, "01:58:00")
        compare(findChild(after, "timeLabel").text, "03:00:00")
        ;[before, after].forEach(function (s) {
            var label = findChild(s, "timeLabel")
            verify(anyNear(img, label, 0, 0, label.width, label.height, "#919191", 24), label.text)
            verify(anyNear(img, s, -1, 0, 3, 3, "#919191", 40), "tick of " + label.text)
        })
        // the play head: a white bar 2 px wide, below the labels
        var row = [], centre = tl.indicator.centerX
        for (var x = centre - 5; x < centre + 5; ++x)
            row.push(near(pixelOf(img, tl, x, 36), "#ffffff", 4) ? 1 : 0)
        compare(row.reduce(function (a, b) { return a + b }, 0), 2, row.join(""))
        verify(near(pixelOf(img, tl, centre, 36), "#ffffff", 4))
    }

    function test_three_days_with_intervals() {
        var tl = make(180)
        tl.zoomTo(KvTimelineRange._3day)
        tl.setDate(Date.parse("2024-05-01T12:00:00Z"))
        tl.underTmlCompList = [intervals]
        var img = shoot("timeline_3day_intervals")
        var first = findChild(tl, "interval0"), second = findChild(tl, "interval1")
        verify(first.visible && second.visible)
        // 20 hours and 7.5 hours at 432 s a pixel
        fuzzyCompare(first.width, 20 * 3600000 / tl.millisecondPerPixelSize, 1e-6)
        fuzzyCompare(second.width, 7.5 * 3600000 / tl.millisecondPerPixelSize, 1e-6)
        verify(near(pixelOf(img, first, first.width / 2, 4), "#2ecc71", 4), pixelOf(img, first, first.width / 2, 4))
        verify(near(pixelOf(img, second, 2, 4), "#2ecc71", 4))
        // between them the background shows
        var gap = tl.getPosByTimestamp(Date.parse("2024-05-02T01:00:00Z"))
        verify(near(pixelOf(img, tl, gap, 35), "#2a2d31", 4), pixelOf(img, tl, gap, 35))
        compare(findChild(slice(tl, "2024-05-01T12:00:00Z"), "timeLabel").text, "12:00:00")
    }

    function test_hover_cursor_with_its_tip() {
        var tl = make(320)
        tl.setDate(Date.parse("2024-05-01T10:07:30Z"))
        tl.indicatorInfoModel.append({ nameRole: "Recording", colorRole: "#2ecc71" })
        tl.indicatorInfoModel.append({ nameRole: "Event", colorRole: "#e5484d" })
        tl.indicatorInfoModel.append({ nameRole: "Bookmark", colorRole: "#f5b800" })
        mouseMove(findChild(tl, "timelineStrip"), 200, 20)
        verify(tl.isHoverCursorVisibled)
        var tip = findChild(tl, "hoverTip")
        compare(findChild(tl, "hoverTime").text, "10:05:30")
        var img = shoot("timeline_hover_tip")
        verify(near(pixelOf(img, tip, 3, tip.height / 2), "#1a1d1f", 2), pixelOf(img, tip, 3, tip.height / 2))
        verify(near(pixelOf(img, tip, tip.width - 3, tip.height / 2), "#1a1d1f", 2))
        // the tip stands above the timeline, centred on the cursor
        verify(tip.mapToItem(tl, 0, tip.height).y <= 0)
        fuzzyCompare(tip.mapToItem(tl, tip.width / 2, 0).x, 200, 1)
        // the three dots in their colours
        var entries = findChild(tl, "hoverEntries")
        ;["#2ecc71", "#e5484d", "#f5b800"].forEach(function (colour) {
            verify(anyNear(img, entries, 0, 0, entries.width, entries.height, colour, 12), colour)
        })
        verify(anyNear(img, findChild(tl, "hoverTime"), 0, 0, 60, 12, "#ffffff", 40))
        mouseMove(scene, 10, 10)
    }

    function test_date_at_midnight_and_the_running_head() {
        var tl = make(440)
        tl.setDate(Date.parse("2024-05-01T23:57:00Z"))
        tl.indicator.running = true
        var img = shoot("timeline_midnight_running")
        var midnight = slice(tl, "2024-05-02T00:00:00Z")
        var date = findChild(midnight, "dateLabel")
        verify(date.visible)
        verify(date.text.length > 0)
        verify(anyNear(img, date, 0, 0, date.width, date.height, "#fcfcfc", 40), "the date in #fcfcfc")
        // on the time's row, after it and short of the next slice's time
        var time = findChild(midnight, "timeLabel")
        compare(date.y, time.y)
        verify(date.x >= time.x + time.contentWidth, "after the time")
        var next = findChild(slice(tl, "2024-05-02T00:02:00Z"), "timeLabel")
        verify(date.mapToItem(tl, date.width, 0).x <= next.mapToItem(tl, 0, 0).x, "short of the next slice's time")
        verify(!findChild(slice(tl, "2024-05-01T23:58:00Z"), "dateLabel").visible)
        // the head of a running play head is drawn in the accent colour
        var head = findChild(tl.indicator, "indicatorHead")
        verify(anyNear(img, head, 0, 0, head.width, head.height, _GProperty_.iconColor.accent, 16))
        tl.indicator.running = false
        img = shoot("timeline_midnight_still")
        verify(!anyNear(img, head, 0, 0, head.width, head.height, _GProperty_.iconColor.accent, 16))
        verify(anyNear(img, head, 0, 0, head.width, head.height, "#ffffff", 4))
    }
}
