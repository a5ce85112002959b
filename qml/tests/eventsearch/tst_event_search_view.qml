import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import KExtension.Core 1.0
import KExtension.ExportTool 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"
import "../StreamFixtureFakes.js" as StreamFixtureFakes
import "ResultTableFixtures.js" as Fx

// The event search tab: its view model, its cache folder, the flavour drop-down and the flavour it
// loads, and the timeline of the playing tile that a flavour's playback brings in.
TestCase {
    id: tc
    name: "EventSearchView"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var plugins: ({ interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                      event: TimelineEventSearchPlugin })

    KDirectory { id: dir }
    ExportTool { id: exportTool }
    Component { id: viewComponent; EventSearchView { uid: "tab-1"; width: 1000; height: 700 } }
    Component { id: modelComponent; EventSearchViewModel {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        ;["IntervalSearchPlugin", "BookmarkPlugin", "TimelineEventSearchPlugin", "UserManagementPlugin"].forEach(function (f) {
            benchControl.resetFake(f)
        })
        verify(fm.backend === "fixture", "the stream fixture is loaded: " + fm.lastError)
    }
    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function makeView(props) {
        var v = createTemporaryObject(viewComponent, tc, props || {})
        verify(v !== null)
        tryVerify(function () { return v.flavourView !== null })
        return v
    }
    function callUids(plugin, method) {
        return plugin.callsOf(method).map(function (c) { return c.args[0] })
    }

    function test_view_model_flavours_data() {
        return [
            { tag: "general", type: 0, source: "./GeneralEventSearchView/GeneralEventSearchView.qml", timeline: true },
            { tag: "smart analytics", type: 1, source: "./SmartVcaSearchView/SmartVcaSearchView.qml", timeline: true },
            { tag: "security events", type: 2, source: "./TrendMicroEventSearchView/TrendMicroEventSearchView.qml", timeline: false },
            { tag: "id text", type: "1", source: "./SmartVcaSearchView/SmartVcaSearchView.qml", timeline: true },
            { tag: "unknown keeps the last", type: 7, source: "./SmartVcaSearchView/SmartVcaSearchView.qml", timeline: true, first: 1 }
        ]
    }
    function test_view_model_flavours(data) {
        var vm = createTemporaryObject(modelComponent, tc)
        compare(vm.searchType, EventSearchType.general)
        if (data.first !== undefined)
            vm.setSearchType(data.first)
        vm.setSearchType(data.type)
        compare(vm.searchViewSource, data.source)
        compare(vm.showTimeline, data.timeline)
    }

    function test_view_model_panels() {
        var vm = createTemporaryObject(modelComponent, tc)
        var thumbs = spy(vm, "showThumbnailSearchPanel")
        var openAtThumbs = []
        vm.showThumbnailSearchPanel.connect(function () { openAtThumbs.push(vm.showEventPlayPanel) })
        verify(!vm.showEventPlayPanel)
        vm.openPlayPanel("C_1", 1000)
        verify(vm.showEventPlayPanel)
        compare([vm.playPanelNodeID, vm.playPanelTimestamp], ["C_1", 1000])
        vm.closePlayPanel()
        verify(!vm.showEventPlayPanel)
        vm.openPlayPanel("C_1", 1000)
        vm.openThumbnailSearchPanel("C_2", 2000, "1920x1080")
        compare(thumbs.count, 1)
        compare([thumbs.signalArguments[0][0], thumbs.signalArguments[0][1], thumbs.signalArguments[0][2]],
                ["C_2", 2000, "1920x1080"])
        compare(openAtThumbs, [false], "the play panel closes before the thumbnail search opens")
    }

    // Each tab registers a cache of its own; closing it removes the folder, the entry and its helper.
    function test_cache_folder() {
        var a = makeView()
        var b = makeView({ uid: "tab-2" })
        var helpers = CacheHelperMap.children.length
        verify(a.cacheKey !== b.cacheKey)
        compare(CacheHelperMap.get(a.cacheKey), a.cacheHelper)
        var folder = a.cacheHelper.cacheDir()
        verify(folder.indexOf(a.cacheKey) > 0, folder)
        verify(exportTool.mkpath(folder + "grid"))
        verify(dir.exists(folder))
        a.destroy()
        tryVerify(function () { return CacheHelperMap.get(a.cacheKey) === undefined })
        verify(!dir.exists(folder))
        verify(CacheHelperMap.get(b.cacheKey) !== undefined, "the other tab's cache stays")
        // the closed tab's helper object goes with it
        tryCompare(CacheHelperMap.children, "length", helpers - 1)
    }

    function test_drop_down_width_data() {
        return [
            { tag: "1000 wide", width: 1000, box: 320 },
            { tag: "2000 wide", width: 2000, box: 380 },
            { tag: "1727 wide", width: 1727, box: 320 },
            { tag: "3000 wide", width: 3000, box: 600 }
        ]
    }
    function test_drop_down_width(data) {
        var v = makeView({ width: data.width })
        var box = findChild(v, "eventSearchTypeBox")
        verify(box !== null)
        compare(box.width, data.box)
    }

    function test_drop_down_loads_the_flavour() {
        var v = makeView()
        var box = findChild(v, "eventSearchTypeBox")
        compare(box.selectedIds, ["0"])
        var ids = []
        for (var i = 0; i < box.dropList.model.count; ++i)
            ids.push(box.dropList.model.get(i).idRole)
        compare(ids, ["0", "1", "2"])
        compare(v.flavourView.eventViewModel, v.viewModel)
        compare(v.flavourView.title, "General event search")
        box.dropList.setSelectIDList(["2"])
        compare(v.viewModel.searchType, EventSearchType.trendMicro)
        tryCompare(v.flavourView, "title", "Trend Micro IoT Security event search")
        compare(v.flavourView.eventViewModel, v.viewModel)
        box.dropList.setSelectIDList(["1"])
        tryCompare(v.flavourView, "title", "Smart VCA event search")
    }

    function playOn(v, nodeId, t) {
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, plugins, (function () {
            var cells = {}
            cells[v.flavourView.viewCell.uid] = "Loc1"
            return cells
        })())
        v.flavourView.playbackVideo(nodeId, t)
    }

    // A flavour plays an event: the timeline asks the four models of its tile and slides in.
    function test_playback_brings_the_timeline() {
        var v = makeView()
        compare(v.timelinePanel, null, "the timeline is made when an event first plays")
        var played = spy(v.viewModel, "playbackEvent")
        var uid = v.flavourView.viewCell.uid
        verify(uid !== "")
        var started = Date.now()
        playOn(v, "C_1", 1767607200000)
        compare(played.count, 1)
        var timeline = v.timelinePanel
        var slide = Timing.watch(timeline, "y")
        compare(callUids(IntervalSearchPlugin, "getIntervalModel"), [uid])
        compare(callUids(BookmarkPlugin, "getBookmarkModelForTimeline"), [uid])
        compare(callUids(TimelineEventSearchPlugin, "getEventResultModel"), [uid])
        compare(callUids(TimelineEventSearchPlugin, "getEventResultMergeModel"), [uid])
        compare(timeline.recIntervalModel, IntervalSearchPlugin.getIntervalModel(uid))
        compare(timeline.bookmarkModel, BookmarkPlugin.getBookmarkModelForTimeline(uid))
        verify(timeline.eventMergeModel !== null)
        verify(timeline.visible)
        verify(timeline.activeFocus)
        compare(timeline.height, 140)
        // it slides in over half a second
        verify(timeline.y > v.height - 140)
        tryCompare(timeline, "y", v.height - 140, 10000)
        verify(Timing.values(slide).some(function (y) { return y > v.height - 140 && y < v.height }),
               "on its way: " + Timing.values(slide))
        var after = Timing.after(slide, started, function (y) { return Math.abs(y - (v.height - 140)) < 0.5 })
        verify(after >= 250, "in after " + after + " ms: " + JSON.stringify(slide.changes))
        compare(timeline.width, v.width)
        compare(v.flavourView.mapToItem(v, 0, v.flavourView.height).y, v.height - 140, "the results end above the timeline")
        var live = findChild(timeline, "switchToLiveButton")
        verify(live === null || !live.visible, "no switch-to-live button")
        compare(timeline.showSwitchToLiveButton, false)
    }

    // The play panel's thumbnail request closes it and opens the tab's thumbnail search on that camera,
    // time and picture size; the search is made only then.
    function test_thumbnail_search_opens_over_the_tab() {
        var v = makeView()
        compare(v.thumbnailSearch, null)
        compare(v.playPanel, null, "the player is made when first needed")
        v.viewModel.openPlayPanel("C_1", 1767607200000)
        verify(v.playPanel.visible)
        v.viewModel.openThumbnailSearchPanel("C_1", 1767607200000, "1920x1080")
        verify(!v.playPanel.visible)
        verify(v.thumbnailSearch !== null)
        verify(v.thumbnailSearch.isOpened)
        verify(v.thumbnailSearch.visible)
        compare(v.thumbnailSearch.nodeID, "C_1")
        compare(v.thumbnailSearch.width, v.width)
        v.thumbnailSearch.close()
        verify(!v.thumbnailSearch.visible)
        v.viewModel.openThumbnailSearchPanel("C_2", 1767607260000, "1920x1080")
        compare(v.thumbnailSearch.nodeID, "C_2")
        verify(v.thumbnailSearch.visible)
        v.thumbnailSearch.close()
    }

    function test_switch_button_follows_the_playback_permission_data() {
        return [{ tag: "with playback", list: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], on: true }, { tag: "without", list: [], on: false }]
    }
    function test_switch_button_follows_the_playback_permission(data) {
        UserManagementPlugin.permissionList = data.list
        var v = makeView()
        playOn(v, "C_1", 1767607200000)
        compare(v.timelinePanel.enableSwitchButton, data.on)
    }

    function test_security_flavour_hides_the_timeline() {
        var v = makeView()
        playOn(v, "C_1", 1767607200000)
        tryCompare(v.timelinePanel, "y", v.height - 140, 1000)
        v.viewModel.setSearchType(EventSearchType.trendMicro)
        tryCompare(v.timelinePanel, "visible", false, 1000)
        v.viewModel.setSearchType(EventSearchType.general)
        tryCompare(v.timelinePanel, "visible", true, 1000)
    }

    // The timeline's event kinds re-filter the tile's event model.
    function test_event_types_refilter_the_events() {
        var v = makeView()
        playOn(v, "C_1", 1767607200000)
        var view = v.eventFilterModel
        verify(view !== null)
        var all = view.count
        verify(all > 1, "the fixture location has events: " + all)
        v.timelinePanel.eventTypeListChanged(["none", "tampering"])
        verify(view.count < all && view.count > 0, view.count + " of " + all)
        v.timelinePanel.eventTypeListChanged(["none"].concat(EventType.allEvent()))
        compare(view.count, all)
    }
}
