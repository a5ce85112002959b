import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "../common"
import "../common/Making.js" as Making
import "../layout_panel/PanelSuite.js" as PanelSuite
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl
import "qrc:/Kesl2/Common/Topology/LogicalTree/ModelUtil.js" as ModelUtil

// The smart search tab over the fixture topology and the stream fixture (C_1 recorded at Loc5 from
// 10:00 to 10:10): its key and cache, the layout by the search's state, changing camera and engine,
// the queue of stills (scripted retrievers answering in any order), the tiles, the detail panel,
// the timeline with the found intervals and the separate player.
TestCase {
    id: tc
    name: "SmartSearchResults"
    when: windowShown
    visible: true
    width: 1400
    height: 900

    readonly property var fm: MediaFixture
    readonly property var guidPattern: /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/
    property var models: null
    // every still asked for: {retriever, nodeID, width, height, timestamp}, in the order asked
    property var asks: []
    property var motionModel: null

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: viewComponent
        SmartSearchView { width: tc.width; height: tc.height; snapshotRetriever: scripted }
    }
    // The tab with the program's own snapshot retrievers: they ask the map for the tab's cache too.
    Component {
        id: ownRetrieversComponent
        SmartSearchView { width: tc.width; height: tc.height }
    }
    // A retriever that answers when the test says so.
    Component {
        id: scripted
        Item {
            id: r
            property bool idle: true
            signal snapshotRetrieved(string imageSource, var originalResolution)
            function saveSnapshot(nodeID, width, height, timestamp) {
                idle = false
                tc.asks.push({ retriever: r, nodeID: nodeID, width: width, height: height, timestamp: timestamp })
            }
            function clearSnapshot() { idle = true }
            function answer(source) {
                idle = true
                snapshotRetrieved(source, Qt.size(0, 0))
            }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    function init() {
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, { "C_1": { locationRole: "Loc5" } }), "C_1 at Loc5")
        asks = []
        motionModel = modelFixture.build({ kind: "motionResult", items: [] })
        ;[MotionPostSearchPlugin, SmartSearchIIPlugin].forEach(function (p) {
            p.clearCalls()
            p.returns = {}
        })
        MotionPostSearchPlugin.returns = { getMotionResultModel: motionModel, currentPage: 1, pagesCount: 1 }
        SmartSearchIIPlugin.returns = { currentPage: 1, pagesCount: 1 }
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        fixturePanel.unload()
    }

    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function supportII(node) {
        var f = {}
        f[node] = { vcaVersionRole: "6.1.0", suppSmartMotionRole: true, authWebsocketRole: true }
        verify(fixturePanel.decorate(models.camera, f), "smart search II on " + node)
    }
    // A tab with C_1 chosen (smart search II when `ii`), the plug-ins' calls so far forgotten.
    function makeView(ii) {
        if (ii)
            supportII("C_1")
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        verify(v.select("C_1"))
        compare(v.nodeID, "C_1")
        if (ii)
            SmartSearchIIPlugin.emitNow("querySupportSmartSearchIIResp", true)
        compare(v.usingSmartSearchII, ii === true)
        MotionPostSearchPlugin.clearCalls()
        SmartSearchIIPlugin.clearCalls()
        return v
    }
    function pluginOf(v) { return v.usingSmartSearchII ? SmartSearchIIPlugin : MotionPostSearchPlugin }

    // A closed tab deletes the cache helper it made: the map keeps no object for it. The tab's
    // retrievers share the tab's one helper, whichever of them asked first.
    function test_closed_tab_deletes_its_cache_helper_data() {
        return [{ tag: "scripted retrievers", view: viewComponent }, { tag: "own retrievers", view: ownRetrieversComponent }]
    }
    function test_closed_tab_deletes_its_cache_helper(data) {
        var helpers = CacheHelperMap.children.length
        var v = createTemporaryObject(data.view, tc)
        compare(CacheHelperMap.children.length, helpers + 1)
        v.destroy()
        tryCompare(CacheHelperMap.children, "length", helpers)
    }
    // A tab closed at any point of the making of its rows prints no error. (A row its camera tree
    // was making between frames was dropped half made, and Qt printed the error it had held back for
    // it: the base table's row reads its row item before its completion sets it.)
    function test_tab_closed_at_every_point_of_its_rows_making() {
        compare(Making.errorsWhenGoneAtEveryStep(tc, benchControl, function () {
            return createTemporaryObject(viewComponent, tc)
        }), [])
    }
    // The plug-in in use reports the status and count for a key (the tab's unless told).
    function report(v, status, count, key) {
        var p = pluginOf(v)
        var r = p.returns
        r.searchStatus = status
        r.resultsCount = count
        p.returns = r
        p.emitNow("resultsCountChanged", key === undefined ? v.smartSearchKey : key)
        p.emitNow("searchStatusChanged", key === undefined ? v.smartSearchKey : key)
    }
    function names(p) { return p.recordedCalls().map(function (c) { return c.name }) }
    function motionRecord(i, extra) {
        var r = { motionUtcTSRole: at("10:00:00") + i * 1000 + 500, startUtcTSRole: String(at("10:00:00") + i * 1000),
                  endUtcTSRole: String(at("10:00:00") + i * 1000 + 2500),
                  triggerRegionRole: { x: 960, y: 540, width: 192, height: 108 },
                  srcResolutionRole: { width: 1920, height: 1080 } }
        for (var k in extra)
            r[k] = extra[k]
        return r
    }
    function addMotion(i, extra) { verify(modelFixture.insertRecord(motionModel, "motionResult", motionRecord(i, extra))) }
    // Smart search II's results: record n of all results.
    function useIIResults() {
        var r = SmartSearchIIPlugin.returns
        r.getSearchResult = function (key, n) {
            var cells = []
            for (var c = 0; c < 64 * 64; ++c)
                cells.push(c === n || c === 64 * 2 + 3 ? 1 : 0)
            return { motionUtcTSRole: at("10:00:00") + n * 1000 + 500, startUtcTSRole: at("10:00:00") + n * 1000,
                     endUtcTSRole: at("10:00:00") + n * 1000 + 1001, areaListRole: cells, columnsRole: 64, rowsRole: 64 }
        }
        SmartSearchIIPlugin.returns = r
    }
    function timestamps() { return tc.asks.map(function (a) { return a.timestamp }) }
    // Lets the 1 ms queue timer hand out everything it can.
    function settle(v) {
        tryVerify(function () { return !v.resultPanel.logic.timer.running }, 3000)
    }
    function tile(v, row) {
        var t = null
        tryVerify(function () { t = findChild(v.resultPanel.grid, "snapshotDelegate" + row); return t !== null },
                  3000, "tile " + row)
        return t
    }
    // The media stand-in's clock moved on until the tile plays.
    function playing(cell) {
        for (var i = 0; i < 100 && cell.playState !== KvViewCellPlayState.playing; ++i) {
            fm.advance(40)
            wait(0)
        }
        compare(cell.playState, KvViewCellPlayState.playing)
    }
    // A search of C_1 that found `count` results and is done, the first tile (smart search I) filled.
    function doneWithATile(v) {
        report(v, 1, 1)
        addMotion(0)
        settle(v)
        tc.asks[0].retriever.answer("qrc:/Kesl2/img/btn_global_noImage.svg")
        report(v, 2, 1)
        compare(v.searchState, "done")
        benchControl.waitForFrame(v)
    }

    // ---- key, cache and life ----------------------------------------------------------------

    function test_key_cache_and_release() {
        var v = createTemporaryObject(viewComponent, tc)
        var key = v.smartSearchKey
        verify(tc.guidPattern.test(key), key)
        verify(CacheHelperMap.get(key) !== undefined)
        verify(v.criteriaPanel.isOpened)
        verify(v.select("C_1"))
        MotionPostSearchPlugin.clearCalls()
        SmartSearchIIPlugin.clearCalls()
        v.destroy()
        tryVerify(function () { return CacheHelperMap.get(key) === undefined })
        compare(names(MotionPostSearchPlugin), ["cancelSearching", "clearSearchResults", "releaseData"])
        compare(names(SmartSearchIIPlugin), ["releaseData"])
        MotionPostSearchPlugin.recordedCalls().concat(SmartSearchIIPlugin.recordedCalls()).forEach(function (c) {
            compare(c.args[0], key, c.name)
        })
    }

    // ---- layout by state ----------------------------------------------------------------------

    function test_layout_by_state_data() {
        return [
            { tag: "initial", status: 0, count: 0, tiles: 0, shown: "setup", timeline: false, back: false, indicator: false },
            { tag: "searching, no tile yet", status: 1, count: 3, tiles: 0, shown: "searching", timeline: false, back: false,
              indicator: true },
            { tag: "searching with a tile", status: 1, count: 3, tiles: 1, shown: "results", timeline: false, back: false,
              indicator: true },
            { tag: "done", status: 2, count: 3, tiles: 1, shown: "results", timeline: true, back: true, indicator: true },
            { tag: "no result", status: 2, count: 0, tiles: 0, shown: "noResult", timeline: false, back: true, indicator: true }
        ]
    }
    function test_layout_by_state(data) {
        var v = makeView()
        verify(v.setupPanel.enablePolygonRegionSetup)
        if (data.status !== 0)
            report(v, 1, 0)
        if (data.tiles > 0) {
            addMotion(0)
            settle(v)
            tc.asks[0].retriever.answer("")
        }
        report(v, data.status, data.count)
        compare(v.searchState, data.tag === "no result" ? "noResult" : data.tag.split(",")[0].split(" ")[0])
        var shown = { setup: v.setupPanel.visible, searching: findChild(v, "smartSearchSearchingAnimation").visible,
                      results: v.resultPanel.visible, noResult: findChild(v, "smartSearchNoResult").visible }
        for (var k in shown)
            compare(shown[k], k === data.shown, k)
        compare(v.timelinePanel.visible, data.timeline)
        compare(v.criteriaPanel.state, data.timeline ? "collapse" : "extend")
        compare(findChild(v.titlePanel, "backButton").visible, data.back)
        compare(findChild(v.titlePanel, "smartSearchTitle").text, "Smart search II")
        var indicator = v.titlePanel.indicator
        compare(indicator.visible, data.indicator)
        compare(indicator.maxSearchCount, 5000)
        compare(indicator.results, data.count)
        if (data.shown === "noResult")
            compare(String(findChild(v, "noResultImage").source).split("/").pop(), "btn_global_not_found_2.svg")
        // the criteria end where the timeline begins
        tryCompare(v.criteriaPanel, "height", data.timeline ? v.timelinePanel.y : v.height, 2000)
    }

    function test_no_camera_no_region() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(!v.setupPanel.enablePolygonRegionSetup)
        verify(v.setupPanel.visible)
    }

    function test_back_button_resets() {
        var v = makeView()
        doneWithATile(v)
        mouseClick(findChild(v.titlePanel, "backButton"))
        compare(names(MotionPostSearchPlugin).slice(-2), ["cancelSearching", "clearSearchResults"])
        compare(v.resultPanel.retrievedResultCount, 0)
        verify(!v.timelinePanel.isOpened)
    }

    // ---- camera and engine changes -------------------------------------------------------------

    function treeIndexOf(v, node) {
        var m = v.criteriaPanel.cameraTree.model
        var found = ModelUtil.indexFromID(m, ModelUtil.treeIdFromCameraNodeID(m, node))
        verify(found !== undefined && found !== null && found.valid, node)
        return found
    }

    function test_camera_change_data() {
        return [
            { tag: "initial: taken at once", done: false, answer: "", node: "C_2", asked: false, reset: true },
            { tag: "done, switched", done: true, answer: "btnAction", node: "C_2", asked: true, reset: true },
            { tag: "done, cancelled", done: true, answer: "btnCancel", node: "C_1", asked: true, reset: false }
        ]
    }
    function test_camera_change(data) {
        var v = makeView()
        if (data.done)
            doneWithATile(v)
        MotionPostSearchPlugin.clearCalls()
        v.criteriaPanel.cameraTree.selectTreeIndex(treeIndexOf(v, "C_2"))
        var box = v.cameraChangeBox
        // the question's box is made when it is first asked
        compare(box !== null, data.asked)
        compare(box !== null && box.visible, data.asked)
        if (data.asked) {
            compare(box.messageTxtInfo.text, "Results will be cleared. Are you sure you want to switch to another camera?")
            compare(box.actionBtnInfo.text, "Switch")
            compare(v.nodeID, "C_1")
            mouseClick(findChild(box.contentItem, data.answer))
            verify(!box.visible)
        }
        compare(v.nodeID, data.node)
        compare(v.criteriaPanel.cameraTree.selectedCamera, data.node)
        compare(names(MotionPostSearchPlugin), data.reset ? ["cancelSearching", "clearSearchResults"] : [])
        if (data.reset)
            compare(MotionPostSearchPlugin.recordedCalls()[0].args, [v.smartSearchKey])
    }

    function test_engine_change_resets_the_engine_left() {
        var v = makeView(true)
        v.criteriaPanel.criteriaForm.setSwitcherStateTo(false)
        v.criteriaPanel.setUsingSmartSearchII(false)
        verify(!v.usingSmartSearchII)
        compare(SmartSearchIIPlugin.recordedCalls().map(function (c) { return [c.name].concat(c.args) }),
                [["cancelSearch", v.smartSearchKey, ""], ["backToInitStatus", v.smartSearchKey]])
        v.criteriaPanel.setUsingSmartSearchII(true)
        compare(names(MotionPostSearchPlugin).filter(function (n) { return n.indexOf("Search") > 0 }),
                ["cancelSearching", "clearSearchResults"])
    }

    function test_searching_disables_the_tree_and_search_again_stops() {
        var v = makeView()
        report(v, 1, 1)
        addMotion(0)
        settle(v)
        tc.asks[0].retriever.answer("")
        verify(!v.criteriaPanel.cameraTree.enabled)
        verify(v.isSearching())
        MotionPostSearchPlugin.clearCalls()
        mouseClick(findChild(v.criteriaPanel, "searchButton"))
        compare(names(MotionPostSearchPlugin), ["cancelSearching"])
        report(v, 3, 1)
        compare(v.searchState, "done")
        compare(v.resultPanel.retrievedResultCount, 1)
    }

    // ---- the queue of stills -------------------------------------------------------------------

    function test_smart_search_I_queue_and_answers_in_any_order() {
        var v = makeView()
        report(v, 1, 0)
        for (var i = 0; i < 3; ++i)
            addMotion(i)
        // a record without a trigger region, and one without a picture size
        addMotion(3, { triggerRegionRole: null })
        addMotion(4, { srcResolutionRole: null })
        settle(v)
        // three retrievers: the first three asked at once, the others when they are free
        compare(timestamps(), [0, 1, 2].map(function (i) { return at("10:00:00") + i * 1000 + 500 }))
        compare(tc.asks[0].nodeID, "C_1")
        verify(tc.asks[0].width > 100 && tc.asks[0].height > 50, tc.asks[0].width + "x" + tc.asks[0].height)
        var model = v.resultPanel.resultModel
        tc.asks[2].retriever.answer("file:///c.jpg")
        compare(model.count, 3)
        compare([model.get(0).snapshotImgSrcRole, model.get(1).snapshotImgSrcRole, model.get(2).snapshotImgSrcRole],
                ["", "", "file:///c.jpg"])
        compare(model.get(0).durationSecRole, 0)
        compare(model.get(2).durationSecRole, 3)
        compare(model.get(2).triggerStartTimestampRole, at("10:00:02"))
        compare(model.get(2).triggerRegionRole.width, 192)
        compare(model.get(2).srcResolutionRole.height, 1080)
        tc.asks[0].retriever.answer("file:///a.jpg")
        compare(model.get(0).snapshotImgSrcRole, "file:///a.jpg")
        settle(v)
        compare(timestamps(), [0, 1, 2, 3, 4].map(function (i) { return at("10:00:00") + i * 1000 + 500 }))
        tc.asks[3].retriever.answer("file:///d.jpg")
        tc.asks[4].retriever.answer("file:///e.jpg")
        tc.asks[1].retriever.answer("file:///b.jpg")
        compare(model.count, 3, "records without trigger data set nothing")
        compare(model.get(1).snapshotImgSrcRole, "file:///b.jpg")
        verify(!v.resultPanel.logic.timer.running)
    }

    // A search that ends goes from "searching" straight to "done": the stills asked for while it
    // searched fill the page (passing through "initial" emptied the page and dropped the queries,
    // and the count stood over an empty page).
    function test_results_found_while_searching_stay_when_it_ends() {
        var v = makeView()
        report(v, 1, 0)
        for (var i = 0; i < 3; ++i) {
            addMotion(i)
            report(v, 1, i + 1)
        }
        settle(v)
        compare(timestamps().length, 3)
        var states = []
        var record = function () { states.push(v.searchState) }
        v.viewModel.stateChanged.connect(record)
        report(v, 2, 3)
        v.viewModel.stateChanged.disconnect(record)
        compare(states, ["done"])
        tc.asks.forEach(function (a, n) { a.retriever.answer("file:///" + n + ".jpg") })
        var model = v.resultPanel.resultModel
        compare(model.count, 3)
        compare(model.get(2).snapshotImgSrcRole, "file:///2.jpg")
    }

    function test_smart_search_II_queue_by_page_data() {
        return [
            { tag: "page 1: counts 1 to 16 queue rows 0 to 15", page: 1, counts: [1, 2, 16], rows: [0, 1, 15] },
            { tag: "page 1: count 17 queues nothing", page: 1, counts: [17], rows: [] },
            { tag: "page 2: counts of page 1 queue nothing", page: 2, counts: [5, 17, 18], rows: [0, 1] }
        ]
    }
    function test_smart_search_II_queue_by_page(data) {
        var v = makeView(true)
        useIIResults()
        var r = SmartSearchIIPlugin.returns
        r.currentPage = data.page
        SmartSearchIIPlugin.returns = r
        report(v, 1, 0)
        data.counts.forEach(function (c) { report(v, 1, c); settle(v) })
        var first = (data.page - 1) * 16
        compare(timestamps(), data.rows.map(function (row) { return at("10:00:00") + (first + row) * 1000 + 500 }))
        var asked = SmartSearchIIPlugin.callsOf("getSearchResult").map(function (c) { return c.args[1] })
        data.rows.forEach(function (row) { verify(asked.indexOf(first + row) >= 0, "result " + (first + row)) })
        // another key's count queues nothing
        var before = tc.asks.length
        report(v, 1, first + 1, "another-key")
        settle(v)
        compare(tc.asks.length, before)
    }

    function test_paging_clears_then_queues_the_new_page() {
        var v = makeView(true)
        useIIResults()
        report(v, 1, 0)
        report(v, 2, 20)
        for (var c = 1; c <= 3; ++c)
            report(v, 2, c)
        settle(v)
        tc.asks[0].retriever.answer("file:///x.jpg")
        compare(v.resultPanel.retrievedResultCount, 1)
        var stale = tc.asks[1].retriever
        SmartSearchIIPlugin.clearCalls()
        var r = SmartSearchIIPlugin.returns
        r.pagesCount = 2
        r.resultsCount = 20
        SmartSearchIIPlugin.returns = r
        SmartSearchIIPlugin.emitNow("pagesCountChanged", v.smartSearchKey)
        mouseClick(findChild(v.resultPanel.pageSwitcher, "pageNext"))
        compare(SmartSearchIIPlugin.callsOf("nextPage")[0].args, [v.smartSearchKey])
        compare(v.resultPanel.retrievedResultCount, 0)
        compare(v.resultPanel.logic.snapshotQryIDList, [])
        stale.answer("file:///late.jpg")
        compare(v.resultPanel.retrievedResultCount, 0, "an answer of the page left fills nothing")
        // the plug-in shows page 2: its four results queued
        tc.asks = []
        r.currentPage = 2
        SmartSearchIIPlugin.returns = r
        SmartSearchIIPlugin.emitNow("currentPageChanged", v.smartSearchKey)
        settle(v)
        compare(v.resultPanel.logic.snapshotQryIDList.length, 4)
        compare(SmartSearchIIPlugin.callsOf("getSearchResult").slice(0, 4).map(function (c) { return c.args[1] }),
                [16, 17, 18, 19])
    }

    // ---- tiles ---------------------------------------------------------------------------------

    function test_tile_region_scaling_data() {
        return [
            { tag: "centre quarter", region: { x: 960, y: 540, width: 192, height: 108 }, size: { width: 1920, height: 1080 },
              tile: [320, 180], rect: [160, 90, 32, 18] },
            { tag: "whole picture", region: { x: 0, y: 0, width: 640, height: 480 }, size: { width: 640, height: 480 },
              tile: [200, 100], rect: [0, 0, 200, 100] },
            { tag: "unknown size", region: { x: 10, y: 10, width: 10, height: 10 }, size: { width: 0, height: 0 },
              tile: [320, 180], rect: [0, 0, 0, 0] }
        ]
    }
    function test_tile_region_scaling(data) {
        var logic = createTemporaryQmlObject("import QtQuick 2.15; import \"qrc:/Kesl2/MainTab/TabContent/SmartSearchView\"; SnapshotLogic {}", tc)
        var r = logic.scaledRegion(data.region, data.size, data.tile[0], data.tile[1])
        compare([r.x, r.y, r.width, r.height], data.rect)
    }

    function test_tiles_draw_where_activity_was() {
        var v = makeView()
        report(v, 1, 0)
        addMotion(0)
        settle(v)
        tc.asks[0].retriever.answer("qrc:/Kesl2/img/btn_global_noImage.svg")
        var t = tile(v, 0)
        var rect = findChild(t, "triggerRegionRect")
        verify(rect.visible)
        compare([rect.x, rect.y, rect.width, rect.height],
                [t.width / 2, t.height / 2, t.width / 10, t.height / 10])
        verify(!findChild(t, "detectedResultArea").visible)
        // smart search II: one rectangle per cell set
        var ii = makeView(true)
        useIIResults()
        report(ii, 1, 0)
        report(ii, 1, 1)
        settle(ii)
        tc.asks[1].retriever.answer("qrc:/Kesl2/img/btn_global_noImage.svg")
        var t2 = tile(ii, 0)
        var area = findChild(t2, "detectedResultArea")
        verify(area.visible)
        compare(area.activeCells, [0, 131])
        verify(!findChild(t2, "triggerRegionRect").visible)
    }

    function test_hover_and_missing_pictures_data() {
        return [
            { tag: "a picture", source: "qrc:/Kesl2/img/btn_global_noImage.svg", noImage: false },
            { tag: "no picture", source: "", noImage: true },
            { tag: "a picture that does not load", source: "file:///nowhere/none.jpg", noImage: true }
        ]
    }
    function test_hover_and_missing_pictures(data) {
        if (data.source.indexOf("file:") === 0)
            ignoreWarning(new RegExp("SnapshotDelegate\\.qml:\\d+:\\d+: QML Image: Cannot open: " + data.source))
        var v = makeView()
        report(v, 1, 0)
        addMotion(0, { endUtcTSRole: at("10:01:05") })
        settle(v)
        tc.asks[0].retriever.answer(data.source)
        var t = tile(v, 0)
        tryCompare(t, "showsNoImage", data.noImage)
        var cover = findChild(t, "playCover")
        verify(!cover.visible)
        mouseMove(t, 10, 10)
        tryCompare(cover, "visible", true)
        compare(String(cover.source).split("/").pop(), "btn_smartsearch_play.svg")
        compare(findChild(t, "durationText").text, "1m 5s")
        if (data.noImage)
            compare(String(findChild(t, "snapshotNoImage").source).split("/").pop(), "btn_global_noImage.svg")
    }

    function test_tile_pointer_data() {
        return [
            { tag: "click selects", act: "click", visited: false, still: false, playing: false },
            { tag: "double click shows the still", act: "double", visited: true, still: true, playing: false },
            { tag: "play cover plays", act: "cover", visited: true, still: false, playing: true }
        ]
    }
    function test_tile_pointer(data) {
        var v = makeView()
        report(v, 1, 0)
        addMotion(0)
        addMotion(1)
        settle(v)
        tc.asks[0].retriever.answer("qrc:/Kesl2/img/btn_global_noImage.svg")
        tc.asks[1].retriever.answer("qrc:/Kesl2/img/btn_global_noImage.svg")
        report(v, 2, 2)
        benchControl.waitForFrame(v)
        var t = tile(v, 1)
        var detail = v.resultPanel.detailPanel
        // away from the play cover in the middle
        if (data.act === "click")
            mouseClick(t, 10, 10)
        else if (data.act === "double")
            mouseDoubleClickSequence(t, 10, 10)
        else {
            mouseMove(t, 10, 10)
            tryCompare(findChild(t, "playCover"), "visible", true)
            mouseClick(findChild(t, "playCover"))
        }
        verify(t.selected)
        verify(!tile(v, 0).selected)
        compare(detail.startTimestamp, at("10:00:01"))
        compare(t.visited, data.visited)
        compare(detail.isOpened, data.act !== "click")
        compare(detail.imageSource !== "", data.still)
        compare(detail.viewCell !== null, data.playing)
        if (data.playing) {
            compare(detail.viewCell.nodeID, "C_1")
            compare(detail.viewCell.startTimestamp, at("10:00:01"))
        }
        // a new search forgets what was played
        v.criteriaPanel.startSearching("C_1", 0, 1, 2, 0, 0, 0, 0)
        compare(v.resultPanel.visitedTSList, [])
    }

    // ---- detail panel, timeline and player -----------------------------------------------------

    function test_detail_panel_width_data() {
        return [
            { tag: "narrow tab: 320", width: 1000, detail: 320 },
            { tag: "wide tab: a quarter", width: 1600, detail: 400 }
        ]
    }
    function test_detail_panel_width(data) {
        var v = makeView()
        v.width = data.width
        compare(v.resultPanel.detailPanelWidth, data.detail)
    }

    // The detail panel plays the tile's result: a layout tile of C_1 from its start, the timeline
    // with the tile's models and the found intervals; the view's reset takes the section away.
    function test_detail_panel_plays_with_the_found_intervals() {
        var v = makeView()
        doneWithATile(v)
        var detail = v.resultPanel.detailPanel
        var played = spy(detail, "playVideo")
        detail.startTimestamp = at("10:02:00")
        detail.open()
        compare(findChild(detail, "detailTime").text, "2026/01/05 10:02:00")
        var name = findChild(detail, "detailCameraName").text
        compare(name, String(QryCtrl.qryCameraName("C_1")))
        verify(name !== "")
        verify(findChild(v.timelinePanel, "foundIntervalSection") === null)
        IntervalSearchPlugin.clearCalls()
        detail.play()
        compare(played.count, 1)
        var cell = detail.viewCell
        verify(cell !== null)
        compare(cell.objectName, "detailViewCell")
        compare(cell.displayOptions[0], ["status", "serverTime"])
        compare(cell.nodeID, "C_1")
        compare(cell.startTimestamp, at("10:02:00"))
        playing(cell)
        compare(IntervalSearchPlugin.callsOf("getIntervalModel").pop().args, [cell.uid])
        compare(BookmarkPlugin.callsOf("getBookmarkModelForTimeline").pop().args, [cell.uid])
        var tl = v.timelinePanel
        verify(tl.isOpened)
        verify(!tl.showSwitchToLiveButton)
        var section = findChild(tl, "foundIntervalSection")
        verify(section !== null)
        compare(String(section.bars.barColor), "#30f25a")
        compare(section.bars.barHeight, 8)
        // pause, and a still shown again drops the tile
        var button = findChild(detail, "detailPlayButtonMouse")
        tryCompare(detail, "slideOffset", 0)
        mouseMove(button, 5, 5)
        compare(String(button.parent.source).split("/").pop(), "btn_timeliner_pause.svg")
        mouseClick(button)
        for (var i = 0; i < 50 && cell.playState !== KvViewCellPlayState.paused; ++i) {
            fm.advance(40)
            wait(0)
        }
        compare(cell.playState, KvViewCellPlayState.paused)
        compare(String(button.parent.source).split("/").pop(), "btn_timeliner_play.svg")
        detail.show("qrc:/Kesl2/img/btn_global_noImage.svg")
        compare(detail.viewCell, null)
        v.reset()
        // the section goes on a later turn (destroyed)
        tryVerify(function () { return findChild(tl, "foundIntervalSection") === null })
        verify(!tl.isOpened)
    }

    function test_switch_button_follows_the_playback_permission_data() {
        return [
            { tag: "may play back", list: [0, 1, 2], enabled: true },
            { tag: "live only", list: [0, 2], enabled: false }
        ]
    }
    function test_switch_button_follows_the_playback_permission(data) {
        UserManagementPlugin.permissionList = data.list
        var v = makeView()
        compare(v.timelinePanel.enableSwitchButton, data.enabled)
    }

    function test_found_intervals_data() {
        return [
            { tag: "smart search II: three changes, one read", ii: true, signal: "searchResultIntervalsChanged",
              read: "searchResultIntervals", at_once: 0 },
            { tag: "smart search I: read at once", ii: false, signal: "postSearchResultIntervalsChanged",
              read: "postSearchResultIntervals", at_once: 3 }
        ]
    }
    function test_found_intervals(data) {
        var v = makeView(data.ii)
        var p = pluginOf(v)
        var list = [{ startTimestamp: at("10:01:00"), endTimestamp: at("10:01:30") }]
        var r = p.returns
        r[data.read] = list
        p.returns = r
        p.emitNow(data.signal, "another-key")
        for (var i = 0; i < 3; ++i)
            p.emitNow(data.signal, v.smartSearchKey)
        compare(p.callsOf(data.read).length, data.at_once)
        if (data.ii) {
            tryCompare(v.intervalTimer, "running", false, 2000)
            compare(p.callsOf(data.read).length, 1)
        }
        compare(p.callsOf(data.read)[0].args, [v.smartSearchKey])
        compare(v.searchResultIntervals, list)
        compare(v.timelinePanel.qryIntervals, list)
    }

    // A double click on the playing tile opens the player from the result's start; closing it
    // unloads it.
    function test_separate_player() {
        var v = makeView()
        doneWithATile(v)
        var detail = v.resultPanel.detailPanel
        detail.startTimestamp = at("10:03:00")
        detail.open()
        detail.play()
        playing(detail.viewCell)
        tryCompare(detail, "slideOffset", 0)
        verify(benchControl.drawNow(v), "a frame drawn")
        mouseDoubleClickSequence(findChild(detail, "detailMouse"), 20, 20)
        var loader = v.playPanelLoader
        verify(loader.active)
        var player = loader.item
        verify(player.visible)
        compare(player.snapshotPostfixNotation, "SMART_SRCH_PLAY_PANEL")
        verify(!player.showThumbnailCtrl)
        verify(!player.showBookmarkCollectionButton)
        compare(player.addonIntervalCompList.length, 1)
        compare(player.viewCell.nodeID, "C_1")
        compare(player.viewCell.startTimestamp, at("10:03:00"))
        verify(findChild(player.timelinePanel, "foundIntervalSection") !== null)
        mouseClick(findChild(player, "simplePlayPanelClose"))
        verify(!loader.active)
    }

    // ---- the toolbar's calls -------------------------------------------------------------------

    function test_select_first_node_and_select() {
        var v = createTemporaryObject(viewComponent, tc)
        v.selectFirstNode()
        // the fixture tree's first camera
        compare(v.nodeID, "C_1")
        compare(v.criteriaPanel.cameraTree.selectedCamera, "C_1")
        verify(v.select("C_2"))
        compare(v.nodeID, "C_2")
        verify(!v.select("C_404"))
        compare(v.nodeID, "C_2")
    }
}
