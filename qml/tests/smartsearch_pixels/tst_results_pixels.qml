import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite

// The smart search tab's results drawn, the stills taken by the real retrievers from the stream
// fixture's recording of C_1 (Loc5, 10:00 to 10:10): a page of sixteen smart search I tiles with
// their trigger rectangles and played covers, a smart search II page with its detected cells, the
// detail panel playing with the found intervals under the timeline, and the no-result picture.
TestCase {
    id: tc
    name: "SmartSearchResultsPixels"
    width: 1400
    height: 860
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property color cameraColour: "#c83c28"
    readonly property color background: "#141517"
    property var models: null
    property var motionModel: null

    FixtureMainPanel { id: fixturePanel }
    Component {
        id: viewComponent
        SmartSearchView { width: tc.width; height: tc.height }
    }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    function init() {
        zoneClock.use("UTC")
        models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, { "C_1": { locationRole: "Loc5" } }), "C_1 at Loc5")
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

    function makeView(ii) {
        if (ii) {
            verify(fixturePanel.decorate(models.camera, { "C_1": { vcaVersionRole: "6.1.0", suppSmartMotionRole: true,
                                                                    authWebsocketRole: true } }))
        }
        var v = createTemporaryObject(viewComponent, tc)
        verify(v.select("C_1"))
        if (ii)
            SmartSearchIIPlugin.emitNow("querySupportSmartSearchIIResp", true)
        compare(v.usingSmartSearchII, ii === true)
        return v
    }
    function report(v, status, count) {
        var p = v.usingSmartSearchII ? SmartSearchIIPlugin : MotionPostSearchPlugin
        var r = p.returns
        r.searchStatus = status
        r.resultsCount = count
        p.returns = r
        p.emitNow("resultsCountChanged", v.smartSearchKey)
        p.emitNow("searchStatusChanged", v.smartSearchKey)
    }
    // The media stand-in's clock moved on until every tile of the page has its still.
    function stills(v, n) {
        var model = v.resultPanel.resultModel
        var filled = function () {
            if (model.count < n)
                return false
            for (var i = 0; i < n; ++i)
                if (model.get(i).snapshotImgSrcRole === "")
                    return false
            return true
        }
        for (var k = 0; k < 600 && !filled(); ++k) {
            fm.advance(40)
            wait(5)
        }
        verify(filled(), model.count + " tiles")
        for (var t = 0; t < n; ++t) {
            var img = findChild(tile(v, t), "snapshotImage")
            tryCompare(img, "status", Image.Ready, 5000)
        }
    }
    function tile(v, row) {
        var t = null
        tryVerify(function () { t = findChild(v.resultPanel.grid, "snapshotDelegate" + row); return t !== null },
                  3000, "tile " + row)
        return t
    }
    function grab(v, name) {
        // the result grid fades and grows in (a quarter second) when it first shows
        if (v.resultPanel.visible)
            tryVerify(function () { return v.resultPanel.opacity === 1 && v.resultPanel.scale === 1 }, 2000, "grid opened")
        benchControl.waitForFrame(v)
        var image = grabImage(v)
        image.save(benchControl.screenshotPath(name))
        return image
    }

    function test_1_a_page_of_sixteen_tiles() {
        var v = makeView()
        report(v, 1, 0)
        for (var i = 0; i < 16; ++i) {
            verify(modelFixture.insertRecord(motionModel, "motionResult", {
                motionUtcTSRole: at("10:00:05") + i * 20000, startUtcTSRole: at("10:00:05") + i * 20000,
                endUtcTSRole: at("10:00:05") + i * 20000 + 4000,
                triggerRegionRole: { x: 960, y: 540, width: 192, height: 108 }, srcResolutionRole: { width: 1920, height: 1080 } }))
        }
        stills(v, 16)
        report(v, 2, 16)
        v.resultPanel.setVisitedTS(at("10:00:25"))
        v.resultPanel.setVisitedTS(at("10:00:45"))
        var image = grab(v, "smart_search_sixteen_tiles")
        var grid = v.resultPanel.grid
        var cw = grid.cellWidth, ch = grid.cellHeight
        for (var r = 0; r < 16; ++r) {
            var t = tile(v, r)
            var p = t.mapToItem(grid, 0, 0)
            compare([p.x, p.y, t.width, t.height], [(r % 4) * cw + 5, Math.floor(r / 4) * ch + 5, cw - 10, ch - 10], "tile " + r)
            // the still away from the rectangle and the cover's mark; a played tile is darkened
            var px = Pixels.pixelOf(image, v, t, t.width * 0.8, t.height * 0.25)
            if (r === 1 || r === 2)
                verify(!Pixels.near(px, cameraColour, 24) && Pixels.channels(px)[0] < 160, "tile " + r + " covered: " + px)
            else
                verify(Pixels.near(px, cameraColour, 24), "tile " + r + " shows " + px)
        }
        // the margins between tiles show the tab's background
        var first = tile(v, 0)
        compare(Pixels.mismatch(image, v, first, first.width + 5, first.height / 2, background, 6), "")
        compare(Pixels.mismatch(image, v, first, first.width / 2, first.height + 5, background, 6), "")
        // the trigger rectangle: the middle tenth of the picture
        var rect = findChild(tile(v, 5), "triggerRegionRect")
        verify(rect.visible)
        compare(Pixels.mismatch(image, v, rect, 1, rect.height / 2, "#f23030", 40), "")
    }

    function test_2_a_smart_search_II_page() {
        var v = makeView(true)
        SmartSearchIIPlugin.returns.getSearchResult = function (key, n) {
            var cells = []
            for (var c = 0; c < 64 * 64; ++c)
                cells.push(c % 64 < 16 && Math.floor(c / 64) < 16 ? 1 : 0)
            return { motionUtcTSRole: at("10:01:00") + n * 10000, startUtcTSRole: at("10:01:00") + n * 10000,
                     endUtcTSRole: at("10:01:00") + n * 10000 + 3000, areaListRole: cells, columnsRole: 64, rowsRole: 64 }
        }
        report(v, 1, 0)
        for (var n = 1; n <= 4; ++n)
            report(v, 1, n)
        stills(v, 4)
        report(v, 2, 4)
        var image = grab(v, "smart_search_ii_detected_areas")
        var t = tile(v, 0)
        var area = findChild(t, "detectedResultArea")
        verify(area.visible)
        // the detected quarter is tinted green, the rest shows the picture
        var tinted = Pixels.channels(Pixels.pixelOf(image, v, t, t.width * 0.1, t.height * 0.1))
        var plain = Pixels.channels(Pixels.pixelOf(image, v, t, t.width * 0.8, t.height * 0.8))
        verify(Pixels.within(plain, Pixels.channels(cameraColour), 24), "plain " + plain)
        verify(tinted[1] > plain[1] + 30, "tinted " + tinted + " plain " + plain)
    }

    function test_3_the_detail_panel_plays_with_the_found_intervals() {
        var v = makeView()
        report(v, 1, 0)
        verify(modelFixture.insertRecord(motionModel, "motionResult", {
            motionUtcTSRole: at("10:02:00"), startUtcTSRole: at("10:02:00"), endUtcTSRole: at("10:02:20"),
            triggerRegionRole: { x: 0, y: 0, width: 10, height: 10 }, srcResolutionRole: { width: 1920, height: 1080 } }))
        stills(v, 1)
        report(v, 2, 1)
        MotionPostSearchPlugin.returns.postSearchResultIntervals = [{ startTimestamp: at("10:01:40"), endTimestamp: at("10:02:40") }]
        MotionPostSearchPlugin.emitNow("postSearchResultIntervalsChanged", v.smartSearchKey)
        var t = tile(v, 0)
        mouseMove(t, t.width / 2, t.height / 2)
        mouseClick(findChild(t, "playCover"))
        var detail = v.resultPanel.detailPanel
        var cell = detail.viewCell
        for (var i = 0; i < 100 && cell.playState !== KvViewCellPlayState.playing; ++i) {
            fm.advance(40)
            wait(0)
        }
        compare(cell.playState, KvViewCellPlayState.playing)
        tryCompare(detail, "slideOffset", 0)
        var section = null
        tryVerify(function () { section = findChild(v.timelinePanel, "foundIntervalSection"); return section !== null })
        fm.advance(400)
        wait(50)
        var image = grab(v, "smart_search_detail_playing")
        compare(Pixels.mismatch(image, v, cell, cell.width / 2, cell.height * 0.75, cameraColour, 30), "")
        // the section: 8 pixels of green along the bottom of the strip over the found interval
        var bars = section.bars
        var x = (at("10:02:10") - bars.visualHead) / bars.msPerPx
        verify(x > 0 && x < bars.width, "x " + x)
        for (var y = bars.height - 8; y < bars.height; ++y)
            compare(Pixels.mismatch(image, v, bars, x, y + 0.5, "#30f25a", 12), "", "row " + y)
        verify(!Pixels.near(Pixels.pixelOf(image, v, bars, x, bars.height - 9.5), "#30f25a", 40), "above the section")
    }

    function test_4_no_result() {
        var v = makeView()
        report(v, 1, 0)
        report(v, 2, 0)
        var image = grab(v, "smart_search_no_result")
        var picture = findChild(v, "noResultImage")
        verify(picture.visible)
        tryCompare(picture, "status", Image.Ready)
        var b = Pixels.brightest(image, v, picture, 0, 0, picture.width, picture.height)
        verify(b[0] + b[1] + b[2] > 150, "brightest " + b)
    }
}
