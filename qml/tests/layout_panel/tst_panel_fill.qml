import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "PanelSuite.js" as PanelSuite
import "../overlay/OverlayRecords.js" as OverlayRecords

// A layout panel of real cells over the fixture topology and the video stand-in: cameras and maps
// put into cells, how each cell is started (live, playback, local database), cell switches and
// clearing, and what reaches the operation log.
PanelTestCase {
    id: tc
    name: "LayoutPanelFill"

    function effectOn(c) { return findChild(c, "addedEffect").active }
    function near(a, b, within) { return Math.abs(a - b) <= within }

    function test_drop_fills_from_the_first_empty_cell() {
        var p = makePanel({ enabledAddedEffect: false })
        p.replaceCamerasInCells(["C_1"], 1)
        p.replaceCamerasInCells(["C_3"], 3)
        compare(PanelSuite.nodeIDs(p), ["", "C_1", "", "C_3"])
        p.enabledAddedEffect = true
        PanelSuite.clearLog()
        p.fillCamerasIntoCells(["C_2", "C_4", "S_2/C_7"])
        compare(PanelSuite.nodeIDs(p), ["C_2", "C_4", "S_2/C_7", "C_3"])
        compare(p.selectedCellIdx, 2)
        compare([0, 1, 2, 3].map(function (i) { return effectOn(cell(p, i)) }), [true, true, true, false])
        compare(PanelSuite.operationLog(), [["UpdMonitorCamera", "C_1", "C_2,C_4,S_2/C_7", "C_2,C_4,S_2/C_7,C_3"]])
        wait(0)
        fm.advance(200)
        ;[0, 1, 2].forEach(function (i) { compare(cell(p, i).playState, KvViewCellPlayState.playing) })
    }

    // Making a camera cell's widgets costs far more than starting its stream, so a fill starts
    // every stream first: right after it no cell has its widgets, not even the selected one; they
    // come once the streams show pictures, and a cell whose widgets are needed sooner (its record
    // read, selected by the user) makes them at once.
    function test_streams_start_before_the_widgets() {
        var p = makePanel({ enabledAddedEffect: false })
        fm.clearCallLog()
        p.fillCamerasIntoCells(["C_1", "C_2", "C_3", "C_4"])
        var cells = [0, 1, 2, 3].map(function (i) { return cell(p, i) })
        var made = function () { return cells.map(function (c) { return findChild(c, "cellWidgets").item !== null }) }
        compare(cells.map(function (c) {
            var ext = findChild(c, "viewCellExt")
            return fm.callLog.filter(function (e) { return e.item === ext && e.call === "ConnectDataBroker" }).length
        }), [1, 1, 1, 1])
        compare(p.selectedCellIdx, 3)
        compare(made(), [false, false, false, false])
        compare(cells[1].getCellInfo().dzInfo.launched, false)
        compare(made(), [false, true, false, false])
        p.setSelectedIdxByNodeID("C_1")
        compare(made(), [true, true, false, false])
        // Widgets being made in the idle time between frames and needed meanwhile are finished at once.
        cells[2].makeWidgetsSoon()
        compare(findChild(cells[2], "cellWidgets").status, Loader.Loading)
        compare(made(), [true, true, false, false])
        cells[2].makeWidgetsNow()
        compare(made(), [true, true, true, false])
        // The others once the streams show pictures.
        playing(p, [0, 1, 2, 3])
        tryVerify(function () { return made().every(Boolean) })
    }

    // A cell cleared while its widgets are half made between frames finishes them there, then lets
    // them go (dropped half made, Qt printed the binding errors it held back while making them;
    // finished at once, they held the thread a refill of many cells needs); given a camera again
    // meanwhile, it keeps them. Widgets not begun are dropped.
    function test_half_made_widgets_are_finished_then_let_go() {
        var p = makePanel({ enabledAddedEffect: false })
        p.fillCamerasIntoCells(["C_1", "C_2"])
        var loader = findChild(cell(p, 0), "cellWidgets")
        var loads = 0
        var count = function () { ++loads }
        loader.loaded.connect(count)
        var halfMade = function () {
            var steps = 0
            while (loader.children.length === 0 && ++steps < 100000)
                benchControl.incubationStep()
            compare(loader.status, Loader.Loading)
        }
        benchControl.incubateInSteps(true)
        try {
            cell(p, 0).makeWidgetsSoon()
            compare(loader.status, Loader.Loading)
            p.rmCellContent(0)
            compare([loader.status, loads], [Loader.Null, 0])

            p.replaceCamerasInCells(["C_3"], 0)
            cell(p, 0).makeWidgetsSoon()
            halfMade()
            p.rmCellContent(0)
            verify(cell(p, 0).isEmpty)
            compare(loader.status, Loader.Loading)
            finishIncubation()
            compare([loader.status, loads], [Loader.Null, 1])

            p.replaceCamerasInCells(["C_3"], 0)
            cell(p, 0).makeWidgetsSoon()
            halfMade()
            p.rmCellContent(0)
            p.replaceCamerasInCells(["C_4"], 0)
            finishIncubation()
            compare([loader.status, loads, cell(p, 0).nodeID], [Loader.Ready, 2, "C_4"])
        } finally {
            benchControl.incubateInSteps(false)
        }
        playing(p, [0, 1])
        wait(50)
        compare([loader.item !== null, loads], [true, 2])
        loader.loaded.disconnect(count)
    }

    // Finishes the asynchronous creations under way, stepped (see benchControl.incubateInSteps).
    function finishIncubation() {
        var steps = 0
        while (benchControl.incubationStep() > 0 && ++steps < 100000) {}
        verify(steps < 100000, "creations finished")
    }

    // A cell cleared, or taken away with its panel, at every point of making its widgets between
    // frames: none prints an error.
    function test_cell_left_at_every_point_of_making_its_widgets_data() {
        return [ { tag: "cleared", destroyed: false }, { tag: "taken away", destroyed: true } ]
    }
    function test_cell_left_at_every_point_of_making_its_widgets(data) {
        var p = null
        benchControl.clearConsole()
        benchControl.incubateInSteps(true)
        var steps = 0
        try {
            for (;; ++steps) {
                if (!p)
                    p = makePanel({ enabledAddedEffect: false }, Layout.getLayout_1x1())
                var loader = findChild(cell(p, 0), "cellWidgets")
                p.fillCamerasIntoCells(["C_1"])
                cell(p, 0).makeWidgetsSoon()
                compare(loader.status, Loader.Loading)
                for (var i = 0; i < steps && loader.status === Loader.Loading; ++i)
                    benchControl.incubationStep()
                // made before it was left: every point of the making tried
                if (loader.status !== Loader.Loading)
                    break
                if (data.destroyed) {
                    p.destroy()
                    p = null
                    wait(0)
                } else {
                    p.rmCellContent(0)
                }
                finishIncubation()
                if (!data.destroyed)
                    compare(loader.status, Loader.Null)
            }
        } finally {
            benchControl.incubateInSteps(false)
        }
        verify(steps > 2, steps + " steps")
        compare(benchControl.consoleMessages().filter(function (m) { return /Error/.test(m) }), [])
    }

    // The analytics overlay waits with the widgets (before a picture nothing of it shows); made
    // later, it still draws the rules its camera answered while it waited.
    function test_overlay_comes_with_the_widgets() {
        var p = makePanel({ enabledAddedEffect: false })
        p.fillCamerasIntoCells(["C_1", "C_2"])
        var overlay = function (i) { return findChild(cell(p, i), "overlay") }
        compare([overlay(0).active, overlay(1).active], [false, false])
        var rule = { camID: "C_1", relayPath: "", isJSON: false, rules: OverlayRecords.soapXml }
        CameraProxyPlugin.emitNow("getLiveVcaRulesResp", rule, cell(p, 0).uid)
        playing(p, [0, 1])
        tryVerify(function () { return overlay(0).item !== null && overlay(1).item !== null })
        compare(overlay(0).item._ruleShapes.map(function (s) { return s.kind + " " + s.name }),
                ["LineDetection Gate"])
        compare(overlay(1).item._ruleShapes.length, 0)
    }

    // Cells cleared or taken away while their widgets wait are skipped; nothing fails later.
    function test_cells_gone_before_their_widgets() {
        var p = makePanel({ enabledAddedEffect: false }, Layout.getLayout_3x3())
        p.fillCamerasIntoCells(["C_1", "C_2", "C_3", "C_4", "C_1", "C_2"])
        p.rmCellContent(1)
        p.switchLayout(Layout.getLayout_2x2())
        compare(PanelSuite.nodeIDs(p), ["C_1", "C_3", "C_4", "C_1"])
        tryVerify(function () {
            return p.getAllViewCells().every(function (c) { return findChild(c, "cellWidgets").item !== null })
        })
        wait(50)
        compare(benchControl.consoleMessages().filter(function (m) { return /TypeError|ReferenceError/.test(m) }), [])
    }

    function test_run_ends_at_an_undefined_entry_or_the_last_cell_data() {
        return [
            { tag: "undefined entry", ids: ["C_1", undefined, "C_3"], at: 0, shown: ["C_1", "", "", ""], selected: 0 },
            { tag: "past the last cell", ids: ["C_1", "C_2", "C_3"], at: 2, shown: ["", "", "C_1", "C_2"], selected: 3 },
            { tag: "nothing to fill", ids: [], at: 1, shown: ["", "", "", ""], selected: 1 }
        ]
    }
    function test_run_ends_at_an_undefined_entry_or_the_last_cell(data) {
        var p = makePanel()
        p.replaceCamerasInCells(data.ids, data.at)
        compare(PanelSuite.nodeIDs(p), data.shown)
        compare(p.selectedCellIdx, data.selected)
    }

    function test_one_live_camera_into_a_cell() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_2"], 0)
        PanelSuite.clearLog()
        p.replaceLiveCameraInCell("C_1", 2, 2)
        var c = cell(p, 2)
        compare(PanelSuite.nodeIDs(p), ["C_2", "", "C_1", ""])
        compare(p.selectedCellIdx, 2)
        compare([c.isLive, c.enableAutoStream], [true, false])
        compare(PanelSuite.operationLog(), [["AddMonitorCamera", "C_1", "C_2,C_1"]])
        playing(p, [2])
        compare(c.streamIdx, 2)
    }

    function test_cameras_on_their_default_stream() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_3"], 0)
        p.fillCamerasIntoCellsWithDefaultStream(["C_1", "C_2"])
        compare(PanelSuite.nodeIDs(p), ["C_3", "C_1", "C_2", ""])
        compare(CameraInformationPlugin.callsOf("getCameraStreamID").map(function (c) { return c.args }),
                [["C_1", "", cell(p, 1).uid], ["C_2", "", cell(p, 2).uid]])
        // A camera double-clicked on a map goes to the next cell that is not a map, on its default stream.
        p.replaceEMapsInCells(["M_1"], 3)
        CameraInformationPlugin.clearCalls()
        cell(p, 3).playCameraFromMapCell("C_4")
        compare(PanelSuite.nodeIDs(p), ["C_4", "C_1", "C_2", "map:M_1"])
        compare(CameraInformationPlugin.callsOf("getCameraStreamID")[0].args, ["C_4", "", cell(p, 0).uid])
    }

    function test_reset_clears_every_cell() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1", "C_2", "C_3"], 1)
        p.showHintCells(2)
        p.draggingHoverCellIdx = 2
        p.reset()
        compare(PanelSuite.nodeIDs(p), ["", "", "", ""])
        compare(p.selectedCellIdx, 0)
        compare(p.draggingHoverCellIdx, -1)
        compare(p.getAllViewCells().some(function (c) { return c.showHint }), false)
    }

    function test_clearing_cameras_and_maps() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1", "C_2"], 0)
        p.replaceEMapsInCells(["M_1"], 3)
        compare(PanelSuite.nodeIDs(p), ["C_1", "C_2", "", "map:M_1"])
        compare(PanelSuite.operationLog()[1], ["AddEMap", "Overview", "Overview"])
        var empty = spy(p, "layoutEmpty")
        var updated = spy(p, "oneCellInfoUpdated")
        PanelSuite.clearLog()
        var uid = cell(p, 1).uid
        p.rmCellContent(1)
        compare(PanelSuite.nodeIDs(p), ["C_1", "", "", "map:M_1"])
        // The next shown cell after the cleared one, cyclically.
        compare(p.selectedCellIdx, 3)
        compare(updated.signalArguments[0][0], uid)
        ;[[IntervalSearchPlugin, "cleanInterval"], [TimelineEventSearchPlugin, "cleanEventResult"],
          [BookmarkPlugin, "clearTimelineModel"]].forEach(function (c) {
            compare(c[0].callsOf(c[1]).slice(-1)[0].args, [uid])
        })
        p.rmCellContent(3)
        compare(p.selectedCellIdx, 0)
        compare(empty.count, 0)
        p.rmCellContent(0)
        compare(p.selectedCellIdx, -1)
        compare(empty.count, 1)
        compare(PanelSuite.operationLog(), [["DelMonitorCamera", "C_2", "C_1"], ["DelEMap", "Overview", ""],
                                            ["DelMonitorCamera", "C_1", ""]])
        p.replaceCamerasInCells(["C_1", "C_2"], 0)
        PanelSuite.clearLog()
        p.removeAllCellContent()
        compare(PanelSuite.nodeIDs(p), ["", "", "", ""])
        compare(empty.count, 2)
        compare(PanelSuite.operationLog(), [["DelMonitorCamera", "C_1,C_2", ""]])
    }

    function test_live_start_takes_the_display_settings() {
        var options = { displayOptions: [["camName"], ["status"]], fitRatio: true, showPOSTransactions: false,
                        showExternalData: true, showVCARules: false, showMotionWindows: false, showRuleName: false,
                        showCellMotion: false, showTrackingBlock: false, showExclusiveArea: false,
                        showHumanDetectionArea: false }
        ClientSettingsPlugin.viewCellDisplayOptions = options
        ClientSettingsPlugin.showAllCamInfo = true
        var p = makePanel()
        var c = cell(p, 2)
        c.cameraInfoVisible = false
        var updated = spy(p, "oneCellInfoUpdated")
        // C_1's second stream (numbered from 1).
        p.playLiveCell(2, "C_1", 2)
        compare(c.displayOptions, options.displayOptions)
        compare(c.originalRatio, true)
        ;["showPOSTransactions", "showExternalData", "showVCARules", "showMotionWindows", "showRuleName",
          "showCellMotion", "showTrackingBlock", "showExclusiveArea", "showHumanDetectionArea"].forEach(function (k) {
            compare(c[k], options[k], k)
        })
        compare(c.cameraInfoVisible, true)
        // A fixed stream: the automatic choice is off.
        compare(c.enableAutoStream, false)
        compare(c.isLive, true)
        compare(updated.count, 1)
        compare(updated.signalArguments[0][0], c.uid)
        compare(CameraProxyPlugin.callsOf("getLiveVcaRules")[0].args, ["C_1", "", c.uid])
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        compare(c.resolution, Qt.size(320, 180))
        p.playLiveCell(1, "S_2/C_7")
        compare(CameraProxyPlugin.callsOf("getLiveVcaRules")[1].args, ["C_7", "S_2", cell(p, 1).uid])
    }

    function test_live_start_without_a_stream_keeps_the_automatic_choice() {
        var p = makePanel()
        p.playLiveCell(0, "C_1")
        compare(cell(p, 0).enableAutoStream, true)
        p.playLiveCell(0, "")
        compare(CameraProxyPlugin.callsOf("getLiveVcaRules").length, 1)
    }

    function test_local_database_nodes_data() {
        return [
            { tag: "into the next cell", fill: function (p) { p.fillCamerasIntoCells(["LDB_1/C_4"]) },
              start: function () { return Date.now() - 30000 }, query: 1 /* previous clip */, password: undefined },
            { tag: "from the head", fill: function (p) { p.fillCamerasIntoCellsForLocalDB(["LDB_1/C_4"], "db-pass") },
              start: function () { return 0 }, query: 0 /* next clip */, password: "db-pass" }
        ]
    }
    function test_local_database_nodes(data) {
        var p = makePanel()
        IntervalSearchPlugin.clearCalls()
        data.fill(p)
        var c = cell(p, 0)
        compare(c.nodeID, "LDB_1/C_4")
        compare(c.isLive, false)
        verify(near(c.startTimestamp, data.start(), 2000), String(c.startTimestamp))
        var asked = IntervalSearchPlugin.callsOf("queryNeighborRecTime")
        compare(asked.length, 1)
        compare([asked[0].args[0], asked[0].args[3]], [c.uid, data.query])
        var rules = CameraProxyPlugin.callsOf("getRecordingVCARules")
        compare(rules.length, 1)
        compare(rules[0].args.slice(1), [[], "LDB_1", c.uid])
        if (data.password !== undefined)
            compare(findChild(c, "viewCellExt").password, data.password)
    }

    function test_playback_cell() {
        var p = makePanel()
        var c = cell(p, 1)
        var t = Date.parse("2026-01-05T10:00:10Z")
        p.playbackCell(1, { nodeID: "C_1", playContext: { playSpeed: KvViewCellPlaySpeed.playSpeed_2x } }, t)
        compare([c.nodeID, c.isLive, c.startTimestamp, c.endTimestamp, c.playSpeed],
                ["C_1", false, t, 0, KvViewCellPlaySpeed.playSpeed_2x])
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        compare(CameraProxyPlugin.callsOf("getRecordingVCARules")[0].args, [t, [], "", c.uid])
        // Without a context the cell's own is kept; a cell running backward rewinds.
        c.rewind()
        wait(0)
        fm.advance(200)
        compare(c.playDir, KvViewCellPlayDir.backward)
        fm.clearCallLog()
        p.playbackCell(1, { nodeID: "C_1" }, t)
        compare(c.playSpeed, KvViewCellPlaySpeed.playSpeed_2x)
        var ext = findChild(c, "viewCellExt")
        compare(fm.callLog.filter(function (e) { return e.item === ext && (e.call === "Play" || e.call === "Rewind") })
                  .map(function (e) { return e.call }), ["Rewind"])
        // Nothing for an empty node.
        p.playbackCell(1, { nodeID: "" }, t)
        compare(c.nodeID, "C_1")
    }

    function test_recording_rules_name_the_locations_of_the_node_data() {
        return [
            { tag: "one location", node: "mnt/Loc1", locations: ["Loc1"] },
            { tag: "two locations", node: "mnt/Loc1/Loc23", locations: ["Loc1", "Loc23"] },
            { tag: "not a location", node: "mnt/Location1/LocA", locations: [] }
        ]
    }
    function test_recording_rules_name_the_locations_of_the_node(data) {
        var p = makePanel()
        p.playbackCell(0, { nodeID: data.node }, 1000)
        compare(CameraProxyPlugin.callsOf("getRecordingVCARules")[0].args[1], data.locations)
    }

    function test_synchronised_panel_leaves_the_start_to_its_group() {
        var p = makePanel({ isSync: true })
        fm.clearCallLog()
        p.playbackCell(0, { nodeID: "C_1" }, Date.parse("2026-01-05T10:00:10Z"))
        compare(cell(p, 0).nodeID, "C_1")
        compare(fm.callLog.filter(function (e) { return e.call === "Play" || e.call === "Rewind" }).length, 0)
    }

    function test_cell_switches() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1"], 0)
        var c = cell(p, 0)
        var updated = spy(p, "oneCellInfoUpdated")
        var t = Date.parse("2026-01-05T10:00:10Z")
        p.switchToPlaybackBackward(0, t)
        compare([c.isLive, c.startTimestamp, c.playSpeed], [false, t, KvViewCellPlaySpeed.playSpeed_1x])
        wait(0)
        fm.advance(200)
        compare(c.playDir, KvViewCellPlayDir.backward)
        p.switchToPlayback(0, t + 1000)
        wait(0)
        fm.advance(200)
        compare([c.startTimestamp, c.playDir], [t + 1000, KvViewCellPlayDir.forward])
        p.switchToLive(0)
        compare(c.isLive, true)
        p.instantPlayback(0)
        compare(c.isLive, false)
        verify(near(c.startTimestamp, Date.now() - 30000, 2000))
        compare(updated.count, 4)
        // Nothing for an empty cell or an index without a cell.
        p.switchToLive(1)
        p.instantPlayback(7)
        compare(updated.count, 4)
    }
}
