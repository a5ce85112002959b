import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchSetup"
import "../common"
import "../CameraTopology.js" as CameraTopology

// The smart search engine over the fixture topology (a camera for each way its recordings are
// reached): the region's cell mask against the C++ sampling, the smart search II record, the
// eighteen arguments of smart search I, the station Wi-Fi map, refused starts and the log.
TestCase {
    id: tc
    name: "SmartSearchEngine"
    when: windowShown

    readonly property real start: Date.parse("2026-01-05T10:00:00Z")
    readonly property real end: Date.parse("2026-01-05T11:00:00Z")
    property var models

    FixtureMainPanel { id: panel }

    Component {
        id: engineComponent
        SmartSearchEngine {}
    }
    Component {
        id: canvasComponent
        SearchRegionsCanvas { width: 640; height: 360 }
    }

    function init() {
        models = CameraTopology.load(panel, modelFixture, CameraTopology.connectionModeStations)
        framework.clearRecords()
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        benchControl.clearConsole()
        ServerInfoPlugin.rtspPort = 8554
        ServerInfoPlugin.returns = {
            getDateTimeString: function (utc, fmt) {
                return fmt === "yyyyMMdd_hhmmss" ? (utc === tc.start ? "20260105_100000" : "20260105_110000") : ""
            }
        }
        MotionPostSearchPlugin.clearCalls()
        SmartSearchIIPlugin.clearCalls()
    }

    function cleanup() {
        ServerInfoPlugin.returns = {}
        ServerInfoPlugin.rtspPort = 554
        panel.unload()
    }

    function makeEngine(props) {
        var e = createTemporaryObject(engineComponent, tc, props || {})
        verify(e !== null)
        return e
    }
    function makeCanvas() {
        var c = createTemporaryObject(canvasComponent, tc)
        verify(c !== null)
        return c
    }
    function ones() { var a = []; for (var i = 0; i < 4096; ++i) a.push(1); return a }
    function zeros() { var a = []; for (var i = 0; i < 4096; ++i) a.push(0); return a }
    function pointList(points, uid, closed) {
        return points.map(function (p, i) {
            return { uid: uid, x: p.x, y: p.y, isFirst: i === 0, isLast: closed && i === points.length - 1,
                     canvasW: 640, canvasH: 360 }
        })
    }
    function square(x, y, side) {
        return [{ x: x, y: y }, { x: x + side, y: y }, { x: x + side, y: y + side }, { x: x, y: y + side }]
    }
    // Starts one search with the defaults of the forms, `over` replacing any of them.
    function search(engine, over) {
        var a = { key: "key-1", node: "C_1", sensitivity: 2, exclusion: 3, interval: 5, cells: zeros(), points: [],
                  size: Qt.size(640, 360), minActivity: "500", merge: "1500" }
        for (var k in over)
            a[k] = over[k]
        engine.startSearch(a.key, a.node, start, end, a.sensitivity, a.exclusion, a.interval, a.cells, a.points,
                           a.size, a.minActivity, a.merge)
    }
    function lastRecord() {
        var calls = SmartSearchIIPlugin.callsOf("startSearch")
        verify(calls.length > 0, "smart search II was not started")
        return calls[calls.length - 1].args[2]
    }
    function lastMotionArgs() {
        var calls = MotionPostSearchPlugin.callsOf("searchMotionPeriod")
        verify(calls.length > 0, "smart search I was not started")
        return calls[calls.length - 1].args
    }

    // ---- the region's cell mask ----------------------------------------------------------

    function test_mask_matches_the_cpp_sampling() {
        var canvas = makeCanvas()
        var triangle = [{ x: 103, y: 47 }, { x: 511, y: 122 }, { x: 217, y: 301 }]
        // a closed triangle and the start of a second polygon, left unfinished
        canvas.restorePolygon(pointList(triangle, "0", true).concat(pointList([{ x: 600, y: 20 }, { x: 630, y: 300 }], "1", false)))
        var cells = canvas.getActiveCells()
        var expected = cellsReference.activeCells([triangle], 640, 360)
        compare(cells.length, 4096)
        var set = cells.filter(function (v) { return v === 1 }).length
        verify(set > 200 && set < 4096, "the triangle covers part of the grid: " + set)
        compare(JSON.stringify(cells), JSON.stringify(expected))
        // row-major with row 0 at the top: the triangle's top corner is in row 8, its bottom in row 53
        verify(cells[8 * 64 + 10] === 1 || cells[9 * 64 + 11] === 1, "the top corner's cells are set")
        compare(cells[2 * 64 + 10], 0)
        compare(cells[60 * 64 + 20], 0)
    }

    function test_unfinished_polygon_is_dropped() {
        var canvas = makeCanvas()
        mouseClick(canvas, 100, 100)
        mouseClick(canvas, 300, 100)
        mouseClick(canvas, 300, 250)
        compare(JSON.stringify(canvas.getActiveCells()), JSON.stringify(zeros()))
        compare(canvas.getPolygonPointList().length, 0)
    }

    function test_no_region_searches_the_whole_picture_data() {
        return [{ tag: "smart search I", two: false }, { tag: "smart search II", two: true }]
    }
    function test_no_region_searches_the_whole_picture(data) {
        var engine = makeEngine({ usingSmartSearchII: data.two })
        var canvas = makeCanvas()
        search(engine, { cells: canvas.getActiveCells() })
        var sent = data.two ? lastRecord()["ActiveCells"] : lastMotionArgs()[6]
        compare(JSON.stringify(sent), JSON.stringify(ones()))
    }

    // ---- smart search II -----------------------------------------------------------------

    function test_smart_search_ii_record_data() {
        var drawn = pointList([{ x: 64, y: 36 }, { x: 320, y: 36 }, { x: 320, y: 180 }], "0", true)
        return [
            { tag: "time filter on, people off, drawn", human: false, min: "500", merge: "1500", points: drawn,
              polygon: [] },
            { tag: "time filter off", human: false, min: "0", merge: "0", points: drawn, polygon: [] },
            { tag: "people on, nothing drawn", human: true, min: "500", merge: "1500", points: [],
              polygon: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }] },
            { tag: "people on, drawn", human: true, min: "500", merge: "1500", points: drawn,
              polygon: [{ x: 0.1, y: 0.1 }, { x: 0.5, y: 0.1 }, { x: 0.5, y: 0.5 }] }
        ]
    }
    function test_smart_search_ii_record(data) {
        var engine = makeEngine({ usingSmartSearchII: true, humanDetection: data.human })
        compare(engine.motionPostSearch, SmartSearchIIPlugin)
        search(engine, { node: "S_2/C_7", points: data.points, minActivity: data.min, merge: data.merge })
        var calls = SmartSearchIIPlugin.callsOf("startSearch")
        compare(calls.length, 1)
        compare(calls[0].args[0], "key-1")
        compare(calls[0].args[1], "S_2")
        var r = calls[0].args[2]
        compare(Object.keys(r).sort(), ["ActiveCells", "ActiveCellsColumn", "ActiveCellsRow", "ActivityMergeInterval",
                                        "EndTimestamp", "IsHumanDetection", "LocalMountPath", "LocationID",
                                        "MinActivityDuration", "NoramlizedPolygon", "Sensitivity", "StartTimestamp"])
        compare(r["ActiveCellsColumn"], 64)
        compare(r["ActiveCellsRow"], 64)
        compare(r["LocalMountPath"], "")
        compare(r["LocationID"], "Loc9")
        compare(r["MinActivityDuration"], data.min)
        compare(r["ActivityMergeInterval"], data.merge)
        compare(r["IsHumanDetection"], data.human)
        compare(r["StartTimestamp"], start)
        compare(r["EndTimestamp"], end)
        var polygon = r["NoramlizedPolygon"]
        compare(polygon.length, data.polygon.length)
        for (var i = 0; i < polygon.length; ++i) {
            fuzzyCompare(polygon[i].x, data.polygon[i].x, 1e-9)
            fuzzyCompare(polygon[i].y, data.polygon[i].y, 1e-9)
        }
        compare(MotionPostSearchPlugin.recordedCalls().length, 0)
    }

    function test_sensitivity_to_item_size_data() {
        return [0, 1, 2, 3, 4].map(function (s) { return { tag: "level " + s, level: s, size: Math.pow(3, s) } })
    }
    function test_sensitivity_to_item_size(data) {
        var engine = makeEngine({ usingSmartSearchII: true })
        // the stand-in's size of a square of side 162 is 162: (162 / 2) ^ (s / 4) = 3 ^ s
        search(engine, { sensitivity: data.level, points: pointList(square(100, 50, 162), "0", true) })
        compare(lastRecord()["Sensitivity"], data.size)
    }

    // ---- smart search I ------------------------------------------------------------------

    function test_smart_search_i_connection_data() {
        var tail = "&STIME=20260105_100000&ETIME=20260105_110000&LOCTIME=true&knowgoodbye=true&normalpost=true&iframeonly=true"
        return [
            { tag: "management server", node: "C_1", wifi: false, loc: "Loc1", host: "127.0.0.1", clip: "",
              relayPath: "", port: 8554, protocol: 1, user: "", password: "" },
            { tag: "relayed sub-station", node: "S_2/S_3/C_1", wifi: false, loc: "Loc1", host: "127.0.0.1",
              clip: "/Media/Database/Download/S_2/S_3?LOCATION=Loc1" + tail, relayPath: "", port: 8554,
              protocol: 1, user: "admin", password: "Adm1n-pass" },
            { tag: "direct station", node: "S_2/C_7", wifi: false, loc: "Loc9", host: "10.0.2.254",
              clip: "/Media/Database/Download?LOCATION=Loc9" + tail, relayPath: "", port: 3455, protocol: 0,
              user: "$$StationUser$$", password: "st2-pass" },
            { tag: "direct station over Wi-Fi", node: "S_2/C_7", wifi: true, loc: "Loc9", host: "10.0.20.254",
              clip: "/Media/Database/Download?LOCATION=Loc9" + tail, relayPath: "", port: 3455, protocol: 0,
              user: "$$StationUser$$", password: "st2-pass" }
        ]
    }
    function test_smart_search_i_connection(data) {
        var engine = makeEngine()
        compare(engine.motionPostSearch, MotionPostSearchPlugin)
        if (data.wifi)
            TopologyMgtPlugin.emitNow("stationWifiConnectionStatusChanged", "S_2", true)
        var drawn = pointList(square(100, 50, 162), "0", true)
        var cells = zeros()
        cells[5] = 1
        search(engine, { key: "key-7", node: data.node, sensitivity: 4, cells: cells, points: drawn })
        var names = MotionPostSearchPlugin.recordedCalls().map(function (c) { return c.name })
        compare(names, ["cancelSearching", "clearSearchResults", "searchMotionPeriod"])
        compare(MotionPostSearchPlugin.callsOf("cancelSearching")[0].args, ["key-7"])
        compare(MotionPostSearchPlugin.callsOf("clearSearchResults")[0].args, ["key-7"])
        var a = lastMotionArgs()
        compare(a.length, 18)
        compare(a[0], "key-7")
        compare(a[1], data.host)
        compare(a[2], data.loc)
        compare(a[3], data.relayPath)
        compare(a[4], start)
        compare(a[5], end)
        compare(JSON.stringify(a[6]), JSON.stringify(cells))
        compare(a[7], drawn)
        compare(a[8], Qt.size(64, 64))
        compare(a[9], 4)
        compare(a[10], 3000)
        compare(a[11], 5000)
        compare(a[12], 1)
        compare(a[13], data.clip)
        compare(a[14], data.port)
        compare(a[15], data.protocol)
        compare(a[16], data.user)
        compare(a[17], data.password)
        compare(SmartSearchIIPlugin.recordedCalls().length, 0)
    }

    function test_clip_path_digits_are_ascii() {
        var engine = makeEngine()
        // a formatter in an Arabic locale: Arabic-Indic digits
        var arabic = function (text) {
            return text.replace(/[0-9]/g, function (d) { return String.fromCharCode(0x0660 + Number(d)) })
        }
        ServerInfoPlugin.returns = {
            getDateTimeString: function (utc, fmt) { return arabic(utc === tc.start ? "20260105_100000" : "20260105_110000") }
        }
        search(engine, { node: "S_2/S_3/C_1" })
        compare(lastMotionArgs()[13], "/Media/Database/Download/S_2/S_3?LOCATION=Loc1&STIME=20260105_100000"
                + "&ETIME=20260105_110000&LOCTIME=true&knowgoodbye=true&normalpost=true&iframeonly=true")
    }

    // What the canvas or a caller hands over may be malformed: the search still covers the whole
    // picture, the record keeps its shape, nothing throws.
    function test_malformed_region_data() {
        return [
            { tag: "no mask, no points, no size", cells: undefined, points: null, size: undefined },
            { tag: "text for a mask", cells: "1111", points: "x", size: Qt.size(0, 0) },
            { tag: "short mask, points without numbers", cells: [1, "1", null], points: [{ x: "a" }, {}], size: Qt.size(-5, 10) }
        ]
    }
    function test_malformed_region(data) {
        var engine = makeEngine({ usingSmartSearchII: true, humanDetection: true })
        search(engine, { cells: data.cells, points: data.points, size: data.size })
        var r = lastRecord()
        var sent = r["ActiveCells"]
        compare(sent.length, 4096)
        // the one well-formed set cell of the short mask counts; otherwise the whole picture
        compare(sent.filter(function (v) { return v === 1 }).length, Array.isArray(data.cells) ? 1 : 4096)
        verify(isFinite(r["Sensitivity"]))
        verify(Array.isArray(r["NoramlizedPolygon"]))
        r["NoramlizedPolygon"].forEach(function (p) { verify(isFinite(p.x) && isFinite(p.y), JSON.stringify(p)) })
    }

    // ---- the station Wi-Fi map -----------------------------------------------------------

    function test_wifi_map() {
        var engine = makeEngine()
        TopologyMgtPlugin.emitNow("stationWifiConnectionStatusChanged", "S_2", true)
        compare(engine.getConnectionInfo()["S_2"], "10.0.20.254")
        search(engine, { node: "S_2/C_7" })
        compare(lastMotionArgs()[1], "10.0.20.254")

        TopologyMgtPlugin.emitNow("stationWifiConnectionStatusChanged", "S_2", false)
        verify(engine.getConnectionInfo().hasOwnProperty("S_2"))
        compare(engine.getConnectionInfo()["S_2"], undefined)
        search(engine, { node: "S_2/C_7" })
        compare(lastMotionArgs()[1], "10.0.2.254")

        // a link reported up without an address counts as down
        TopologyMgtPlugin.emitNow("stationWifiConnectionStatusChanged", "S_2", true)
        verify(panel.decorate(models.standardTopology, { "S_2": { wifiAddressRole: "" } }))
        TopologyMgtPlugin.emitNow("stationWifiConnectionStatusChanged", "S_2", true)
        compare(engine.getConnectionInfo()["S_2"], undefined)
        search(engine, { node: "S_2/C_7" })
        compare(lastMotionArgs()[1], "10.0.2.254")
    }

    // ---- refused starts and the log ------------------------------------------------------

    function test_refused_starts_data() {
        return [
            { tag: "no camera", two: false, key: "key-1", node: "", line: "Start smart search nodeID is empty" },
            { tag: "no camera, II", two: true, key: "key-1", node: "", line: "Start smart search nodeID is empty" },
            { tag: "no key", two: false, key: "", node: "C_1", line: "Start smart search without searchkey() or locID(Loc1)" },
            { tag: "no location", two: true, key: "key-1", node: "C_99",
              line: "Start smart search without searchkey(key-1) or locID()" }
        ]
    }
    function test_refused_starts(data) {
        var engine = makeEngine({ usingSmartSearchII: data.two })
        search(engine, { key: data.key, node: data.node })
        compare(MotionPostSearchPlugin.recordedCalls().length, 0)
        compare(SmartSearchIIPlugin.recordedCalls().length, 0)
        compare(framework.logs.length, 1)
        compare(framework.logs[0].text, data.line)
        compare(framework.logs[0].module, "Smart Search Engine")
    }

    function test_start_is_logged_without_the_password() {
        framework.set("password", "S3cret-Pw!")
        var engine = makeEngine()
        search(engine, { node: "S_2/S_3/C_1" })
        compare(lastMotionArgs()[17], "S3cret-Pw!")
        var lines = framework.logs.filter(function (l) { return l.module === "Smart Search Engine" })
        compare(lines.length, 1)
        compare(lines[0].text, "SearchKey:key-1, locID:Loc1, relayPath:S_2/S_3, startTimestamp:" + start
                + ", endTimestamp:" + end)
        verify(JSON.stringify(framework.logs).indexOf("S3cret-Pw!") < 0)
        verify(benchControl.consoleMessages().join("\n").indexOf("S3cret-Pw!") < 0)
    }

    // ---- the last criteria ---------------------------------------------------------------

    function test_same_criteria_data() {
        var cells = zeros()
        cells[77] = 1
        var other = zeros()
        other[78] = 1
        var base = { start: start, end: end, sensitivity: 2, exclusion: 3, interval: 5, cells: cells }
        function changed(k, v) { var o = {}; for (var n in base) o[n] = base[n]; o[k] = v; return o }
        return [
            { tag: "same", args: base, same: true },
            { tag: "start", args: changed("start", start + 1000), same: false },
            { tag: "end", args: changed("end", end - 1000), same: false },
            { tag: "sensitivity", args: changed("sensitivity", 3), same: false },
            { tag: "exclusion", args: changed("exclusion", 4), same: false },
            { tag: "interval", args: changed("interval", 6), same: false },
            { tag: "cells", args: changed("cells", other), same: false }
        ]
    }
    function test_same_criteria(data) {
        var engine = makeEngine()
        var cells = zeros()
        cells[77] = 1
        MotionPostSearchPlugin.startTime = start
        MotionPostSearchPlugin.endTime = end
        MotionPostSearchPlugin.sensitivity = 2
        MotionPostSearchPlugin.lastInterval = 3000
        MotionPostSearchPlugin.skipInterval = 5000
        MotionPostSearchPlugin.activeCells = cells
        var a = data.args
        compare(engine.isSameCriteriaSetting(a.start, a.end, a.sensitivity, a.exclusion, a.interval, a.cells), data.same)
    }
}
