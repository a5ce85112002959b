import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common/EMap"
import "qrc:/Kesl2/Common/Topology"
import "qrc:/Kesl2/MainTab/TabContent/EMapView"
import "qrc:/Kesl2/MainTab/TabContent/EMapView/ViewCellPosCtrl.js" as ViewCellPosCtrl
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "EMapBench.js" as Bench

// The e-map tab over the site's maps: the start page, opening maps, camera windows placed beside
// their items and joined to them by lines, outputs, alarms opening a map and playing its cameras,
// and the windows' focus, dragging and sizing.
TestCase {
    id: tc
    name: "EMapTab"
    width: 1600
    height: 1000
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property string overview: "/Overview"

    FixtureMainPanel { id: mainPanel }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: viewComponent; EMapView { width: 1600; height: 1000; uid: "T1" } }
    Component { id: resizeComponent; ResizeLogic {} }

    property var fake: null
    function init() {
        CellSuite.prepare(mainPanel, fm)
        Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"])
        fake = Bench.load(benchControl).fake
        ;[GPSManagerPlugin, DeviceManagerPlugin].forEach(function (p) { p.clearCalls() })
        framework.clearRecords()
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        UserManagementPlugin.permissionList = CellSuite.everyPermission
        benchControl.resetFake("EMapPlugin")
        mainPanel.unload()
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        wait(0)
        return v
    }
    // A tab showing `mapId` once the map's items are there.
    function viewOn(mapId) {
        var v = makeView()
        v.setMap(mapId)
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        return v
    }
    function item(v, nodeId) { return v.panel.selectionPanel.map.getWidgetObjByID(nodeId) }
    function windowOf(v, nodeId) { return v.panel.videoPanel.getCell(v.panel.slotNameOf(nodeId)) }
    function nodeIdsOfWindows(v) {
        return v.panel.videoPanel.getActiveCells().map(function (w) { return w.viewCell.nodeID })
    }
    function clickItem(v, nodeId) {
        var it = item(v, nodeId)
        verify(it, nodeId)
        mouseClick(it, it.width / 2, it.height - 4)
    }

    // ---- start page ------------------------------------------------------------------------------

    function test_start_page_data() {
        return [
            { tag: "maps", maps: true },
            { tag: "no maps", maps: false }
        ]
    }
    function test_start_page(row) {
        if (!row.maps)
            benchControl.resetFake("EMapPlugin")
        var v = makeView()
        compare(EMapPlugin.callsOf("requestMapTopology").length, 1)
        verify(!v.panelLoader.active)
        verify(findChild(v, "emapGridView").visible)
        var tip = findChild(v, "emapEmptyTip")
        tryCompare(tip, "visible", !row.maps)
        compare(findChild(v, "emapEmptyTipText").text, "Import maps on Settings > E-Map > Import & Setup")
    }

    function test_grid_opens_a_map_and_close_unloads_it() {
        var v = makeView()
        var cell = null
        tryVerify(function () { cell = Bench.cell(v, overview); return cell !== null })
        mouseDoubleClick(cell, 20, 20)
        tryVerify(function () { return v.panelLoader.active })
        compare(v.panel.currentMapId, overview)
        compare(v.panel.mapSubType, EMapSubType.normal)
        compare(v.panel.selectionPanel.selector.mapName, "Overview")
        verify(!findChild(v, "emapGridView").visible)
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        var close = findChild(v.panel, "emapCloseButton")
        verify(close.visible)
        compare(close.tipText, "Close")
        mouseClick(close)
        verify(!v.panelLoader.active)
        verify(findChild(v, "emapGridView").visible)
    }

    function test_open_map_sub_type_and_same_map_again() {
        var v = makeView()
        v.setMap(overview)
        var vm = v.panel.viewModel
        var changed = spy(vm, "mapChangeTo")
        // the online map comes with its sub-type, a map the tree does not know as a picture map
        v.setMap("/Online Map")
        compare(v.panel.mapSubType, EMapSubType.googlemap)
        v.setMap("/Not In The Tree")
        compare(v.panel.mapSubType, EMapSubType.normal)
        compare(v.panel.selectionPanel.selector.mapName, "Not In The Tree")
        v.setMap("/Not In The Tree")
        compare(changed.count, 2)
    }

    // ---- panel start -----------------------------------------------------------------------------

    function test_panel_start_and_end() {
        var v = makeView()
        v.setMap(overview)
        compare(GPSManagerPlugin.callsOf("retrieveGPS").length, 1)
        var mask = findChild(v.panel, "emapPanelMask")
        verify(mask.visible)
        tryCompare(mask, "visible", false)
        var ran = false
        compare(v.panel.actionDirtyCheck(function () { ran = true }), false)
        verify(ran)
        framework.clearRecords()
        v.closeMap()
        tryVerify(function () { return framework.calls.some(function (c) { return c.name === "clearQMLComponentCache" }) })
    }

    // ---- camera clicks ---------------------------------------------------------------------------

    function test_single_click_waits_and_double_click_acts_once() {
        var v = viewOn(overview)
        var acted = spy(v.panel.ctrl, "act")
        clickItem(v, "C_1")
        compare(nodeIdsOfWindows(v), [], "a single click waits for a double click")
        tryCompare(acted, "count", 1)
        compare(nodeIdsOfWindows(v), ["C_1"])
        var it = item(v, "C_2")
        mouseDoubleClickSequence(it, it.width / 2, it.height - 4)
        compare(nodeIdsOfWindows(v), ["C_1", "C_2"])
        wait(400)
        compare(acted.count, 2, "the double click's first click was dropped")
        // a second click on an open camera opens no second window
        clickItem(v, "C_1")
        tryCompare(acted, "count", 3)
        compare(nodeIdsOfWindows(v), ["C_1", "C_2"])
    }

    function test_camera_plays_by_permission_data() {
        return [
            { tag: "live and playback", perms: [0, 1, 5], live: true },
            { tag: "live only", perms: [0, 5], live: true },
            { tag: "playback only", perms: [1, 5], live: false }
        ]
    }
    function test_camera_plays_by_permission(row) {
        UserManagementPlugin.permissionList = row.perms
        var v = viewOn(overview)
        var before = Date.now()
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        var cell = windowOf(v, "C_1").viewCell
        compare(cell.nodeID, "C_1")
        compare(cell.isLive, row.live)
        if (!row.live) {
            verify(cell.startTimestamp >= before - 30000 && cell.startTimestamp <= Date.now() - 30000,
                   String(cell.startTimestamp - before))
        }
    }

    function test_clicks_need_the_tab_and_a_slot() {
        var v = viewOn(overview)
        // an item without a slot (not a camera of this map) opens nothing
        v.panel.viewModel.cameraWidgetDoubleClicked("C_404", null)
        compare(nodeIdsOfWindows(v), [])
    }

    // ---- placement -------------------------------------------------------------------------------

    function test_placement_data() {
        var item = { x: 100, y: 100, width: 40, height: 50 }
        return [
            { tag: "beside the item", item: item, windows: [], expect: { x: 145, y: 155 } },
            { tag: "near the right edge", item: { x: 900, y: 100, width: 40, height: 50 }, windows: [],
              expect: { x: 700, y: 155 } },
            { tag: "near the bottom", item: { x: 100, y: 700, width: 40, height: 50 }, windows: [],
              expect: { x: 145, y: 500 } },
            { tag: "near both", item: { x: 980, y: 780, width: 40, height: 50 }, windows: [],
              expect: { x: 700, y: 500 } },
            { tag: "under another window's caption", item: { x: 110, y: 110, width: 40, height: 50 },
              windows: [{ x: 145, y: 155, width: 300, height: 300 }], expect: { x: 155, y: 185 } },
            { tag: "beside another window", item: { x: 500, y: 110, width: 40, height: 50 },
              windows: [{ x: 145, y: 155, width: 300, height: 300 }], expect: { x: 545, y: 165 } },
            { tag: "below another window's caption already", item: { x: 110, y: 200, width: 40, height: 50 },
              windows: [{ x: 145, y: 155, width: 300, height: 300 }], expect: { x: 155, y: 255 } }
        ]
    }
    function test_placement(row) {
        ViewCellPosCtrl.setCellSize(300, 300)
        compare(ViewCellPosCtrl.initPosition(row.item, 1000, 800, row.windows), row.expect)
    }

    // Two cameras close together: the second window opens with the default size, beside its item,
    // and covers no part of the first window's caption.
    function test_windows_of_close_items_leave_captions_free() {
        var v = viewOn(overview)
        v.panel.ctrl.doubleClicked("C_5", item(v, "C_5"))
        v.panel.ctrl.doubleClicked("C_6", item(v, "C_6"))
        var a = windowOf(v, "C_5"), b = windowOf(v, "C_6")
        var defaults = createTemporaryQmlObject("import QtQuick 2.15; import \"qrc:/Kesl2/MainTab/TabContent/EMapView\"; DefaultViewCellProperties {}", tc)
        compare([a.width, a.height], [defaults.width, defaults.height])
        var it = item(v, "C_5")
        var p = it.mapToItem(v.panel.videoPanel, 0, 0)
        compare([a.x, a.y], [Math.min(p.x + it.width + 5, v.panel.videoPanel.width - a.width),
                             Math.min(p.y + it.height + 5, v.panel.videoPanel.height - a.height)])
        verify(b.z > a.z)
        var coversCaption = b.y < a.y + 30 && b.y + b.height > a.y && b.x + b.width > a.x && b.x < a.x + a.width
        verify(!coversCaption, JSON.stringify([a.x, a.y, b.x, b.y]))
    }

    // A window opened for an item low on the map ends above the timeline's top once the timeline
    // is open: opened before the timeline (the first window), while it is open, or while the tab
    // was hidden (no timeline yet) and then shown.
    function test_windows_stay_above_the_timeline_data() {
        return [
            { tag: "the first window", before: [], hidden: false },
            { tag: "with the timeline open", before: ["C_1"], hidden: false },
            { tag: "opened while the tab was hidden", before: [], hidden: true }
        ]
    }
    function test_windows_stay_above_the_timeline(row) {
        var v = viewOn(overview)
        var loader = v.panel.timelineLoader
        var floor = v.panel.height - loader.height
        var defaults = createTemporaryQmlObject("import QtQuick 2.15; import \"qrc:/Kesl2/MainTab/TabContent/EMapView\"; DefaultViewCellProperties {}", tc)
        row.before.forEach(function (id) { v.panel.ctrl.doubleClicked(id, item(v, id)) })
        // the map moved up until C_5's window, opened beside it, would reach 40 pixels under the
        // timeline's top; the item itself stays above it
        var it = item(v, "C_5")
        var target = floor + 40 - defaults.height - 5 - it.height
        var holder = v.panel.selectionPanel.map.widgetMap.holder
        holder.contentY -= target - it.mapToItem(v.panel.videoPanel, 0, 0).y
        tryVerify(function () { return Math.abs(it.mapToItem(v.panel.videoPanel, 0, 0).y - target) < 1 })
        verify(target + it.height < floor)
        if (row.hidden) {
            v.visible = false
            verify(!loader.active)
        }
        v.panel.ctrl.doubleClicked("C_5", it)
        var w = windowOf(v, "C_5")
        compare([w.width, w.height], [defaults.width, defaults.height])
        v.visible = true
        tryVerify(function () { return loader.active && loader.y === floor }, 5000, "the timeline open")
        verify(w.y + w.height <= floor, (w.y + w.height) + " under the timeline's top " + floor)
        verify(w.y >= 2)
    }

    // ---- lines -----------------------------------------------------------------------------------

    function test_lines_follow_items_and_windows() {
        var v = viewOn(overview)
        compare(String(v.panel.lineColor), "#49000000")
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        v.panel.ctrl.doubleClicked("C_9", item(v, "C_9"))
        function check() {
            var segs = v.panel.lineSegments
            var active = v.panel.videoPanel.getActiveCells()
            compare(segs.length, active.length)
            for (var i = 0; i < active.length; ++i) {
                var w = active[i], it = item(v, w.viewCell.nodeID)
                var foot = it.mapToItem(v.panel.lineCanvas, it.width / 2, it.height)
                fuzzyCompare(segs[i][0].x, foot.x, 0.01)
                fuzzyCompare(segs[i][0].y, foot.y, 0.01)
                compare([segs[i][1].x, segs[i][1].y], [w.x + w.width / 2, w.y + w.height / 2])
            }
        }
        check()
        var w = windowOf(v, "C_1")
        w.x += 40
        check()
        w.width = 200
        check()
        // the map panned: the items moved
        var holder = v.panel.selectionPanel.map.widgetMap.holder
        holder.contentX += 25
        check()
        w.close()
        compare(v.panel.lineSegments.length, 1)
        check()
    }

    // ---- outputs ---------------------------------------------------------------------------------

    function test_output_click_sets_the_opposite() {
        var v = viewOn(overview)
        var out = item(v, "C_1_DO_1")
        verify(out)
        out.value = DIDOModeItemValue.falling
        mouseClick(out, out.width / 2, out.height - 4)
        tryCompare(DeviceManagerPlugin.callsOf("setDO"), "length", 1)
        // the output control's own addressing of the item's node, high
        compare(DeviceManagerPlugin.callsOf("setDO")[0].args.slice(0, 3), ["C_1_DO_1", 2, true])
        out.value = DIDOModeItemValue.rising
        mouseClick(out, out.width / 2, out.height - 4)
        tryCompare(DeviceManagerPlugin.callsOf("setDO"), "length", 2)
        compare(DeviceManagerPlugin.callsOf("setDO")[1].args.slice(0, 3), ["C_1_DO_1", 2, false])
        // an input is not toggled
        var input = item(v, "C_1_DI_1")
        mouseClick(input, input.width / 2, input.height - 4)
        wait(50)
        compare(DeviceManagerPlugin.callsOf("setDO").length, 2)
    }

    function test_unknown_output_sends_nothing() {
        var v = viewOn(overview)
        var fakeItem = { widgetInfo: { widgetType: "DIDODragItem",
                                       props: { didoType: DIDOModeItemType.digitalOutput, nodeID: "C_99_3" } },
                         value: DIDOModeItemValue.falling }
        compare(v.panel.viewModel.toggleCameraDO(fakeItem), false)
        compare(DeviceManagerPlugin.callsOf("setDO").length, 0)
    }

    // ---- map and play ----------------------------------------------------------------------------

    function test_map_and_play_queues_until_the_items_come() {
        var v = makeView()
        v.setMapAndPlay(["C_3", "C_404", "C_1"], overview)
        compare(nodeIdsOfWindows(v), [])
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        compare(nodeIdsOfWindows(v), ["C_3", "C_1"], "in the order asked; not on the map: nothing")
        verify(windowOf(v, "C_3").alarming)
        verify(windowOf(v, "C_1").alarming)
        // the map open and ready: at once
        v.setMapAndPlay(["C_2"], overview)
        compare(nodeIdsOfWindows(v), ["C_3", "C_1", "C_2"])
        verify(windowOf(v, "C_2").alarming)
    }

    function test_changing_the_map_empties_the_queue_and_closes_windows() {
        var v = viewOn(overview)
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        var closed = spy(v.panel.videoPanel, "cellDestruction")
        v.setMapAndPlay(["C_1"], Bench.lobby)
        compare(closed.count, 1)
        compare(v.panel.ctrl.pending, ["C_1"])
        v.setMap(overview)
        compare(v.panel.ctrl.pending, [])
        compare(v.panel.selectionPanel.selector.mapName, "Overview")
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        compare(nodeIdsOfWindows(v), [])
    }

    // ---- windows ---------------------------------------------------------------------------------

    function test_focus_raises_and_close_focuses_the_top() {
        var v = makeView()
        v.setMapAndPlay(["C_1", "C_2", "C_3"], overview)
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        var a = windowOf(v, "C_1"), b = windowOf(v, "C_2"), c = windowOf(v, "C_3")
        compare([a.z, b.z, c.z], [1, 2, 3])
        mouseClick(findChild(a, "mapVideoCaptionArea"), 10, 10)
        compare([a.z, b.z, c.z], [3, 1, 2])
        verify(!a.alarming)
        verify(b.alarming)
        compare(v.panel.videoPanel.focusPanel, a)
        compare(a.state, "selected")
        var closed = spy(v.panel.videoPanel, "cellDestruction")
        var pressed = spy(v.panel.videoPanel, "closeBtnClicked")
        var uid = a.uid
        mouseClick(a.closeButton)
        compare(closed.count, 1)
        compare(closed.signalArguments[0][0], uid)
        compare(pressed.count, 1, "the close button reported")
        compare(v.panel.videoPanel.focusPanel, c)
        compare(nodeIdsOfWindows(v), ["C_2", "C_3"])
        compare([b.z, c.z], [1, 2])
        verify(!c.alarming, "the focused window's blink stops")
        // closed otherwise than by its button: not reported as pressed
        b.close()
        compare(closed.count, 2)
        compare(pressed.count, 1)
    }

    function test_event_filter_models_per_window() {
        var v = viewOn(overview)
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        v.panel.ctrl.doubleClicked("C_2", item(v, "C_2"))
        var a = windowOf(v, "C_1"), b = windowOf(v, "C_2")
        mouseClick(findChild(a, "mapVideoCaptionArea"), 10, 10)
        mouseClick(findChild(b, "mapVideoCaptionArea"), 10, 10)
        var calls = TimelineEventSearchPlugin.callsOf("getEventResultModel").map(function (c) { return c.args[0] })
        compare(calls.sort(), [a.uid, b.uid].sort(), "once per window")
        var uid = a.uid
        verify(uid in v.panel.eventFilterModels)
        a.close()
        verify(!(uid in v.panel.eventFilterModels))
    }

    function test_timeline_follows_the_focused_window_data() {
        return [
            { tag: "live and playback", perms: [0, 1, 5], switchButton: true, liveButton: true },
            { tag: "playback only", perms: [1, 5], switchButton: true, liveButton: false },
            { tag: "live only", perms: [0, 5], switchButton: false, liveButton: true }
        ]
    }
    function test_timeline_follows_the_focused_window(row) {
        UserManagementPlugin.permissionList = row.perms
        var v = viewOn(overview)
        var loader = v.panel.timelineLoader
        verify(loader.item)
        var timeline = loader.item.timeline
        compare(timeline.enableSwitchButton, row.switchButton)
        compare(timeline.showSwitchToLiveButton, row.liveButton)
        IntervalSearchPlugin.clearCalls()
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        var uid = windowOf(v, "C_1").uid
        var asked = IntervalSearchPlugin.callsOf("getIntervalModel")
        verify(asked.length >= 1)
        compare(asked[asked.length - 1].args, [uid])
        verify(BookmarkPlugin.callsOf("getBookmarkModelForTimeline").some(function (c) { return c.args[0] === uid }))
        verify(TimelineEventSearchPlugin.callsOf("getEventResultMergeModel").some(function (c) { return c.args[0] === uid }))
        windowOf(v, "C_1").close()
        compare(timeline.recIntervalModel, null)
    }

    function test_caption_drag_keeps_the_window_reachable() {
        var v = viewOn(overview)
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        var w = windowOf(v, "C_1")
        var area = findChild(w, "mapVideoCaptionArea")
        w.x = 400
        w.y = 300
        mousePress(area, 100, 10)
        mouseMove(area, -2000, -2000, -1, Qt.LeftButton)
        mouseRelease(area, -2000, -2000)
        compare([w.x, w.y], [50 - w.width, 2])
        w.x = 400
        mousePress(area, 100, 10)
        mouseMove(area, 4000, 10, -1, Qt.LeftButton)
        mouseRelease(area, 4000, 10)
        compare(w.x, v.panel.videoPanel.width - 50)
    }

    function test_resize_bounds_data() {
        var g = { x: 100, y: 100, width: 300, height: 200 }
        return [
            { tag: "left past the edge", edge: "left", dx: -500, dy: 0, expect: { x: 2, y: 100, width: 398, height: 200 } },
            { tag: "left past the right", edge: "left", dx: 500, dy: 0, expect: { x: 368, y: 100, width: 32, height: 200 } },
            { tag: "top past the edge", edge: "top", dx: 0, dy: -500, expect: { x: 100, y: 2, width: 300, height: 298 } },
            { tag: "right past the host", edge: "right", dx: 900, dy: 0, expect: { x: 100, y: 100, width: 700, height: 200 } },
            { tag: "right past the left", edge: "right", dx: -900, dy: 0, expect: { x: 100, y: 100, width: 32, height: 200 } },
            { tag: "bottom past the host", edge: "bottom", dx: 0, dy: 900, expect: { x: 100, y: 100, width: 300, height: 500 } },
            { tag: "bottom past the top", edge: "bottom", dx: 0, dy: -900, expect: { x: 100, y: 100, width: 300, height: 32 } },
            { tag: "a corner", edge: "top-left", dx: -20, dy: -30, expect: { x: 80, y: 70, width: 320, height: 230 } }
        ].map(function (r) { r.g = g; return r })
    }
    function test_resize_bounds(row) {
        var logic = createTemporaryObject(resizeComponent, tc)
        compare(logic.resizeTo(row.edge, row.g, row.dx, row.dy, 800, 600), row.expect)
    }

    function test_border_drag_and_reset() {
        var v = viewOn(overview)
        v.panel.ctrl.doubleClicked("C_1", item(v, "C_1"))
        var w = windowOf(v, "C_1")
        var defaultSize = [w.width, w.height]
        w.x = 300
        w.y = 200
        var left = findChild(w, "resize_left")
        mousePress(left, 2, 50)
        mouseMove(left, -1000, 50, -1, Qt.LeftButton)
        mouseRelease(left, -1000, 50)
        compare(w.x, 2)
        compare(w.width, defaultSize[0] + 298)
        var bottom = findChild(w, "resize_bottom")
        mousePress(bottom, 50, 2)
        mouseMove(bottom, 50, -2000, -1, Qt.LeftButton)
        mouseRelease(bottom, 50, -2000)
        compare(w.height, 32)
        var closed = spy(v.panel.videoPanel, "viewCellClosed")
        w.resetAndClose()
        compare([w.width, w.height], defaultSize)
        compare(closed.count, 1)
    }

    // ---- map controls ----------------------------------------------------------------------------

    function test_tilt_and_zoom() {
        var v = viewOn(overview)
        var map = v.panel.selectionPanel.map
        map.tiltSlider.value = 50
        compare(map.widgetMap.translateXValue, 40)
        var scale = map.widgetMap.imageScale
        mouseClick(findChild(map, "emapZoomIn"))
        fuzzyCompare(map.widgetMap.imageScale, scale + 0.035, 1e-9)
        mouseClick(findChild(map, "emapZoomOut"))
        fuzzyCompare(map.widgetMap.imageScale, scale, 1e-9)
        tryVerify(function () { return map.widgetMap.map.hasSource })
        verify(map.setLocation({ slope: 20, x: 30, y: 40, zoom: 1 }))
        compare(map.tiltSlider.value, 25)
    }

    // ---- the online map ----------------------------------------------------------------------------

    // The online map's one window: a camera of the bound viewer plays in it at the viewer's place,
    // joined to the focused marker; another marker's click, or the focused marker hidden or removed,
    // closes it; its return-to-map stops the playback and shows the viewer there.
    function test_gps_marker_window() {
        var v = makeView()
        v.setMap("/Online Map")
        compare(v.panel.mapSubType, EMapSubType.googlemap)
        tryVerify(function () { return v.panel.itemsReady }, 10000)
        verify(v.panel.videoPanel.hasSlot("gpsMarker"))
        var map = v.panel.selectionPanel.map
        var info = { widgetType: "CameraDragItem", props: { nodeID: "C_1" } }
        function open() {
            map.gMapWidgetClicked(info, "/Campus/Parking", 120, 90)
            return v.panel.videoPanel.getCell("gpsMarker")
        }
        map.googleMap.focusMarkerKey = "G_1"
        var w = open()
        verify(w)
        compare([w.x, w.y], [120, 90])
        compare(w.mapId, "/Campus/Parking")
        compare(w.viewCell.nodeID, "C_1")
        verify(w.viewCell.isLive)
        compare(v.panel.lineSegments.length, 1)
        compare([v.panel.lineSegments[0][0].x, v.panel.lineSegments[0][0].y], [map.focusGpsMarkerX + 2, map.focusGpsMarkerY + 2])
        compare(String(v.panel.lineColor), "#49000000")

        // a click on another marker closes it; the focused one hidden or removed too
        map.gpsMarkerClicked("G_1", "G_1")
        verify(v.panel.videoPanel.getCell("gpsMarker"), "the focused marker again")
        map.gpsMarkerClicked("G_2", "G_2")
        compare(v.panel.videoPanel.getCell("gpsMarker"), null)
        open()
        map.gpsMarkerDisplayed("G_2", false)
        map.gpsRemoved("G_2")
        verify(v.panel.videoPanel.getCell("gpsMarker"), "another marker hidden or removed")
        map.gpsMarkerDisplayed("G_1", false)
        compare(v.panel.videoPanel.getCell("gpsMarker"), null)
        open()
        map.gpsRemoved("G_1")
        compare(v.panel.videoPanel.getCell("gpsMarker"), null)
        compare(v.panel.lineSegments.length, 0)

        // return to the map
        w = open()
        w.returnToEmap("C_1")
        compare(v.panel.videoPanel.getCell("gpsMarker"), null)
    }

    function test_grab_content_image_only_for_the_online_map() {
        var v = viewOn(overview)
        var never = benchControl.screenshotPath("emap_tab_never_" + Date.now())
        compare(v.grabContentImage(never), false)
        v.setMap("/Online Map")
        var path = benchControl.screenshotPath("emap_tab_grab_" + Date.now() + "_" + Math.round(Math.random() * 1e6))
        verify(v.grabContentImage(path))
        // written on a later turn
        tryVerify(function () { return benchControl.readTextFile(path) !== "" }, 5000)
        var picture = createTemporaryQmlObject("import QtQuick 2.15; Image { cache: false }", tc)
        picture.source = "file://" + path
        tryCompare(picture, "status", Image.Ready)
        compare([picture.sourceSize.width, picture.sourceSize.height], [v.width, v.height])
        compare(benchControl.readTextFile(never), "")
    }
}
