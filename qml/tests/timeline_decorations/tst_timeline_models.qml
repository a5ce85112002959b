import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"
import "../StreamFixtureFakes.js" as StreamFixtureFakes
import "../timeline_panel/PanelSuite.js" as PanelSuite

// The timeline's models as the plug-in fakes hand them out from the stream fixture (Loc1: two
// recordings, a bookmark over both, two overlapping motion events with a PIR event touching them
// and a tampering event), the event filter's rules on a real filter view, and the road a user
// takes: a right click on the paused timeline, the event list, "Motion detection".
TestCase {
    id: tc
    name: "TimelineModels"
    width: 1920
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var cells: ({ "cell-1": "Loc1" })
    readonly property real t10: Date.parse("2026-01-05T10:00:00Z")
    readonly property var plugins: ({ interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                      event: TimelineEventSearchPlugin })

    SignalSpy { id: recentSpy; target: BookmarkPlugin; signalName: "queryBookmarkForRecentResponsed" }

    Component {
        id: panelComponent
        TimelinePanel { y: 250; width: 1476; height: 110 }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        ;["IntervalSearchPlugin", "BookmarkPlugin", "TimelineEventSearchPlugin"].forEach(function (f) {
            benchControl.resetFake(f)
        })
        zoneClock.use("UTC")
        framework.set("isStandalone", false)
        verify(fm.backend === "fixture", "the stream fixture is loaded: " + fm.lastError)
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, plugins, cells)
    }
    function child(item, name) {
        var c = findChild(item, name)
        verify(c, name)
        return c
    }
    function rows(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i))
        return out
    }
    function typesOf(model) { return rows(model).map(function (r) { return r.eventTypeRole }) }

    // ---- the fakes ----

    function test_models_per_uid_data() {
        return [
            { tag: "the cell's location", uid: "cell-1", intervals: 2, bookmarks: 1, events: 4 },
            { tag: "an unknown uid", uid: "cell-9", intervals: 0, bookmarks: 0, events: 0 },
        ]
    }
    function test_models_per_uid(data) {
        var intervals = IntervalSearchPlugin.getIntervalModel(data.uid)
        var bookmarks = BookmarkPlugin.getBookmarkModelForTimeline(data.uid)
        var events = TimelineEventSearchPlugin.getEventResultModel(data.uid)
        compare([intervals.count, bookmarks.count, events.count], [data.intervals, data.bookmarks, data.events])
        verify(IntervalSearchPlugin.getIntervalModel(data.uid) === intervals, "one model per uid")
        if (data.bookmarks === 0)
            return
        var b = bookmarks.get(0)
        compare([b.idRole, b.nameRole, b.creatorRole, b.descRole], ["bm-1", "Front door", "admin",
                                                                   "Delivery at the front door"])
        compare([b.startTimestampRole, b.endTimestampRole, b.endUtcTSRole],
                [t10 + 30000, t10 + 330000, t10 + 330000])
        var i = intervals.get(1)
        compare([i.startTimestampRole, i.endTimestampRole], [t10 + 300000, t10 + 360000])
        compare(typesOf(events), [1, 1, 6, 7])
    }

    // The drop-down's query refills the one recent model with the location's latest bookmarks and
    // answers on a later turn. A location with six bookmarks shows the limit and the order.
    function test_recent_bookmarks_data() {
        var six = { locationBookmarks: function (loc) {
            // stored out of time order: b2 is the newest, b3 the oldest
            return loc !== "Loc7" ? [] : [3, 1, 5, 0, 4, 2].map(function (minute, i) {
                return { id: "b" + i, start: t10 + minute * 60000, end: t10 + minute * 60000 + 1000,
                         name: "B" + i, creator: "op", description: "" }
            })
        } }
        return [
            { tag: "the fixture's location", media: null, loc: "Loc1", n: 4, ids: ["bm-1"] },
            { tag: "an unknown location", media: null, loc: "Loc9", n: 4, ids: [] },
            { tag: "four latest of six, newest first", media: six, loc: "Loc7", n: 4, ids: ["b2", "b4", "b0", "b5"] },
            { tag: "no count given", media: six, loc: "Loc7", n: undefined, ids: ["b2", "b4", "b0", "b5"] },
            { tag: "two asked", media: six, loc: "Loc7", n: 2, ids: ["b2", "b4"] }
        ]
    }
    function test_recent_bookmarks(data) {
        if (data.media)
            StreamFixtureFakes.useTimelineModels(data.media, modelFixture, plugins, cells)
        var model = BookmarkPlugin.getBookmarkModelForRecent()
        verify(model)
        var spy = recentSpy
        spy.clear()
        verify(BookmarkPlugin.queryBookmarkForRecent(data.loc, "S_2", data.n))
        compare(spy.count, 0, "answered later")
        spy.wait(2000)
        compare(spy.signalArguments[0][0], true)
        verify(BookmarkPlugin.getBookmarkModelForRecent() === model, "one model, refilled")
        compare(rows(model).map(function (r) { return r.idRole }), data.ids)
        if (data.ids.length > 0)
            compare([model.get(0).locationIDRole, model.get(0).relayPathRole], [data.loc, "S_2"])
    }

    function test_merging_follows_the_filter_view() {
        var events = TimelineEventSearchPlugin.getEventResultModel("cell-1")
        var view = events.GetFilterModel(EventUtil.getFilterRules(["none", "motion", "pir"]), true)
        verify(view)
        var merged = TimelineEventSearchPlugin.getEventResultMergeModel("cell-1", view)
        // two overlapping motions and a PIR event touching them: one item of three sources
        compare(merged.count, 1)
        var m = merged.get(0)
        compare(m.mergeItemListRole.map(function (s) { return s.eventTypeRole }), [1, 1, 6])
        compare([m.startTimestampRole, m.endTimestampRole], [t10 + 5000, t10 + 40000])
        // PIR out of the view: nothing splits, PIR goes
        view.UpdateFilterRules(EventUtil.getFilterRules(["none", "motion"]), true)
        compare(merged.count, 1)
        m = merged.get(0)
        compare(m.mergeItemListRole.map(function (s) { return s.eventTypeRole }), [1, 1])
        compare(m.endTimestampRole, t10 + 30000)
        // everything: the tampering event stands alone
        view.UpdateFilterRules(EventUtil.getFilterRules(["none"].concat(EventType.allEvent())), true)
        compare(typesOf(merged), [1, 7])
    }

    // ---- the rules on a real filter view ----

    function test_filter_view_keeps_the_chosen_types_data() {
        return [
            { tag: "motion and PIR", list: ["none", "motion", "pir"], types: [1, 1, 6] },
            { tag: "tampering", list: ["none", "tampering"], types: [7] },
            { tag: "every kind", list: ["none"].concat(EventType.allEvent()), types: [1, 1, 6, 7] },
            { tag: "nothing chosen", list: ["none"], types: [] },
            { tag: "analysis kind without vca", list: ["none", "lineDetection"], types: [] },
            { tag: "not a list", list: 3, types: [] },
        ]
    }
    function test_filter_view_keeps_the_chosen_types(data) {
        var events = TimelineEventSearchPlugin.getEventResultModel("cell-1")
        var view = events.GetFilterModel(EventUtil.getFilterRules(["none", "pptz"]), true)
        compare(view.count, 0)
        verify(view.UpdateFilterRules(EventUtil.getFilterRules(data.list), true))
        compare(typesOf(view), data.types)
    }

    // ---- the road ----

    function test_road_right_click_menu_highlights_motion_only() {
        var panel = createTemporaryObject(panelComponent, tc, {
            recIntervalModel: IntervalSearchPlugin.getIntervalModel("cell-1"),
            bookmarkModel: BookmarkPlugin.getBookmarkModelForTimeline("cell-1") })
        verify(panel)
        // the owning view's part: the chosen kinds become the rules of its event filter view
        var view = TimelineEventSearchPlugin.getEventResultModel("cell-1")
                   .GetFilterModel(EventUtil.getFilterRules(["none"].concat(EventType.allEvent())), true)
        panel.eventMergeModel = TimelineEventSearchPlugin.getEventResultMergeModel("cell-1", view)
        panel.eventTypeListChanged.connect(function (list) { view.UpdateFilterRules(EventUtil.getFilterRules(list), true) })
        var tl = child(panel, "timeline")
        PanelSuite.settle(tc, tl)
        tl.setDate(t10 + 20000)
        panel.setPlayState(TimelineStatus.pause)
        // the events drawn over the slices the timeline holds (12 either side of the 6 shown)
        var bars = function () {
            return child(tl, "eventLayer").bars.placedBetween(-2 * tl.width, 3 * tl.width)
                    .map(function (e) { return e.kinds })
        }
        compare(bars(), [[1, 6], [7]])
        // a right click on the strip: the menu at the pointer
        var strip = child(tl, "timelineStrip")
        mouseMove(strip, 400, 20)
        mouseClick(strip, 400, 20, Qt.RightButton)
        var menu = child(panel, "timelineMenu")
        verify(menu.opened)
        var options = menu.optionMenu
        var at = strip.mapToItem(panel, 400, 20)
        fuzzyCompare(options.x, at.x, 1)
        fuzzyCompare(options.y, Math.min(at.y, panel.height - options.height), 1)
        // resting on the second entry opens the list; "Motion detection" alone
        var row = options.getListItem(1)
        mouseMove(row, 30, row.height / 2)
        tryVerify(function () { return menu.eventList && menu.eventList.visible })
        var motion = child(menu.eventList, "eventEntry_motion")
        mouseMove(motion, motion.width / 2, motion.height / 2)
        mouseClick(motion, motion.width / 2, motion.height / 2)
        compare(bars(), [[1]])
        // the general page's choice, then the analysis page's (which needs "vca" to count)
        var list = child(panel, "timelineControls").getEventTypeList()
        compare(list.slice(0, 2), ["none", "motion"])
        verify(list.indexOf("pir") < 0 && list.indexOf("vca") < 0)
    }
}
