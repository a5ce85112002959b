import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Common/EMap"
import "qrc:/Kesl2/Common/EMap/FOVLib.js" as FOVLib
import "qrc:/Kesl2/js/DiDoQryCtrl.js" as DiDoQryCtrl
import "../common"
import "EMapBench.js" as Bench

// The map canvas as the user drives it: panning, tilting and locations, clicks and links, the
// inputs and outputs following the status signals, and the fields of view with their handles.
TestCase {
    id: tc
    name: "EMapItems"
    width: 800
    height: 600
    visible: true
    when: windowShown

    readonly property string overview: "/Overview"

    FixtureMainPanel { id: mainPanel }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: mapComponent; WidgetMap { width: 800; height: 600 } }

    property var fake: null
    property var topology: null
    property var devices: null
    function initTestCase() { Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"]) }
    function cleanupTestCase() { mainPanel.unload() }
    function init() {
        fake = Bench.load(benchControl).fake
        topology = benchControl.resetFake("TopologyMgtPlugin")
        devices = benchControl.resetFake("DeviceManagerPlugin")
        framework.clearRecords()
    }
    function cleanup() {
        benchControl.resetFake("EMapPlugin")
        benchControl.resetFake("TopologyMgtPlugin")
        benchControl.resetFake("DeviceManagerPlugin")
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function serve(text) {
        var r = fake.returns
        r.requestWidgetsInfo = function () { return text }
        fake.returns = r
    }
    // A canvas at scale 1 showing `mapId` with its items.
    function canvas(mapId, props) {
        var m = createTemporaryObject(mapComponent, tc, props || {})
        m.map.initUseDefaultScale = true
        var ready = spy(m, "widgetsReady")
        m.mapId = mapId
        tryCompare(ready, "count", 1)
        tryVerify(function () { return m.map.hasSource })
        m.update()
        benchControl.waitForFrame(m)
        return m
    }
    // The item of a node, panned into the middle of the view (the pointer reaches only what shows).
    function item(m, nodeID) {
        var w = m.getWidgetObjByID(nodeID)
        verify(w !== null, nodeID)
        reveal(m, w)
        return w
    }
    function reveal(m, w) {
        var p = w.mapToItem(m, w.width / 2, w.height)
        m.holder.contentX += p.x - m.width / 2
        m.holder.contentY += p.y - m.height / 2
    }
    // The field of view of the document's first camera, in view.
    function firstShape(m) {
        reveal(m, m.widgetList[0])
        return m.widgetList[0].flatItem
    }

    // ---- panning, tilt, locations -----------------------------------------------------------

    function test_starts_centred_off_by_30_and_80() {
        var m = canvas(overview)
        var pic = m.map
        var mid = pic.mapToItem(m, pic.width / 2, pic.height / 2)
        fuzzyCompare(mid.x, m.width / 2 - 30, 0.5)
        fuzzyCompare(mid.y, m.height / 2 - 80, 0.5)
    }

    function test_fifty_pixels_stay_after_dragging_far_out_data() {
        return [{ tag: "right and down", dx: 3000, dy: 3000 }, { tag: "left and up", dx: -3000, dy: -3000 }]
    }
    function test_fifty_pixels_stay_after_dragging_far_out(row) {
        var m = canvas(overview)
        var moved = spy(m, "dragEnded")
        for (var i = 0; i < 4; ++i)
            mouseDrag(m.holder, 400, 300, row.dx / 4, row.dy / 4, Qt.LeftButton, Qt.NoModifier, 5)
        tryVerify(function () { return !m.holder.moving })
        var a = m.map.mapToItem(m, 0, 0), b = m.map.mapToItem(m, m.map.width, m.map.height)
        if (row.dx > 0) {
            fuzzyCompare(a.x, m.width - 50, 0.5)
            fuzzyCompare(a.y, m.height - 50, 0.5)
        } else {
            fuzzyCompare(b.x, 50, 0.5)
            fuzzyCompare(b.y, 50, 0.5)
        }
    }

    // A press on the picture (not on an item) and the moves while pressed are reported; a drag of
    // the view reports its start and end.
    function test_pointer_on_the_picture() {
        var m = canvas(overview)
        var pressed = spy(m, "pressed"), moved = spy(m, "positionChanged")
        var started = spy(m, "dragStarted"), ended = spy(m, "dragEnded")
        mouseDrag(m, 400, 500, 120, 0, Qt.LeftButton, Qt.NoModifier, 5)
        compare(pressed.count, 1)
        verify(moved.count > 0)
        tryCompare(ended, "count", 1)
        compare(started.count, 1)
    }

    function test_location_round_trip() {
        var m = canvas(overview)
        m.translateXValue = 20
        m.imageScale = 1.25
        m.holder.contentX = 333
        m.holder.contentY = 222
        var loc = m.getLocation()
        compare(loc, { slope: 20, x: 333, y: 222, zoom: 1.25 })
        m.translateXValue = 0
        m.imageScale = 1
        m.holder.contentX = 10
        m.holder.contentY = 10
        verify(m.setLocation(loc))
        compare(m.getLocation(), loc)

        verify(!m.setLocation({ slope: 5, x: 0, y: 0, zoom: 3 }), "never moved")
        compare(m.getLocation(), loc)
    }

    function test_location_before_the_picture_changes_nothing() {
        var m = createTemporaryObject(mapComponent, tc)
        var before = m.getLocation()
        verify(!m.setLocation({ slope: 30, x: 100, y: 100, zoom: 2 }))
        compare(m.getLocation(), before)
        verify(findChild(m, "emptyMap").visible)
        compare(fake.callsOf("getMapImage").length, 0)
    }

    // Items and fields of view far outside the view are hidden while the view is flat; panning
    // brings them back, and a tilted view shows them all.
    function test_items_outside_the_view_are_hidden() {
        var m = canvas(overview)
        function hidden() {
            return m.widgetList.filter(function (w) { return !w.visible }).map(function (w) { return w.widgetInfo.props.nodeID || w.widgetInfo.props.mapID })
        }
        // dragged to the top left corner, the view shows the picture's first 50 x 50 pixels: no
        // item and no field of view is near
        m.holder.contentX = 0
        m.holder.contentY = 0
        compare(hidden().length, m.widgetList.length)
        verify(m.widgetList.every(function (w) { return !w.flatItem || !w.flatItem.visible }))
        var far = m.getWidgetObjByID("C_1")
        reveal(m, far)
        verify(far.visible)
        verify(far.flatItem.visible)
        m.translateXValue = 10
        compare(hidden(), [])
    }

    // Panning in small steps re-hides only every few steps: at every step, each item and field of
    // view that reaches into the view shows.
    function test_panning_never_hides_what_is_in_view() {
        var m = canvas(overview)
        var h = m.holder
        h.contentX = 0
        h.contentY = 0
        var zoom = m.map.scale * m.map.width / m.map.implicitWidth
        for (var step = 0; step < 120; ++step) {
            h.contentX += 12
            h.contentY += 8
            for (var i = 0; i < m.widgetList.length; ++i) {
                var w = m.widgetList[i], f = w.flatItem
                var inView = w.x + w.width > h.contentX && w.x < h.contentX + h.width
                        && w.y + w.height > h.contentY && w.y < h.contentY + h.height
                verify(!inView || w.visible, "step " + step + ", item " + i)
                if (!f)
                    continue
                var r = f.distance * zoom, fx = w.x + w.width / 2, fy = w.y + w.height
                var fovInView = fx + r > h.contentX && fx - r < h.contentX + h.width
                        && fy + r > h.contentY && fy - r < h.contentY + h.height
                verify(!fovInView || f.visible, "step " + step + ", field of view " + i)
            }
        }
        verify(m.widgetList.some(function (w) { return w.visible }), "the walk crossed the items")
    }

    // A map of more than `eagerLimit` items makes only those near the view: 64 links in an 8 x 8
    // grid over the picture and one input in its far corner, loaded after the picture.
    function largeMap() {
        var m = canvas(overview)
        m.map.eagerLimit = 10
        var W = m.map.implicitWidth, H = m.map.implicitHeight
        var items = []
        for (var i = 0; i < 8; ++i)
            for (var j = 0; j < 8; ++j)
                items.push({ widgetType: "RegionDragItem", originalX: W * (i + 0.5) / 8, originalY: H * (j + 0.5) / 8,
                             props: { mapID: "/L_" + i + "_" + j, mapName: "L " + i + " " + j } })
        items.push({ widgetType: "DIDODragItem", originalX: W - 5, originalY: H - 5,
                     props: { sourceNodeId: "C_1", nodeID: "C_1_DI_1", didoIndex: 0, didoType: 0,
                              iconColor: "#3ca050", alarmColor: "#e5484d", iconShapeName: "IOShapeDI" } })
        serve(JSON.stringify({ itemlist: items }))
        var ready = spy(m, "widgetsReady")
        m.holder.contentX = 0
        m.holder.contentY = 0
        fake.emitNow("receivedWidgetsInfo", overview)
        compare(ready.count, 1)
        compare(m.map.itemCount, 65)
        return m
    }
    // Whether an entry's anchor lies in the view, as the widget panel has it.
    function anchorInView(m, e) {
        var p = m.map.pictureLayer.mapToItem(findChild(m, "widgetPanel"), e.anchor.x, e.anchor.y)
        var h = m.holder
        return p.x > h.contentX && p.x < h.contentX + h.width && p.y > h.contentY && p.y < h.contentY + h.height
    }

    function test_a_large_map_makes_the_items_near_the_view() {
        var m = largeMap()
        verify(m.widgetList.length < 65, "not every item is made: " + m.widgetList.length)
        var names = m.widgetList.map(function (w) { return w.widgetInfo.props.mapID })
        var sorted = names.slice().sort(function (a, b) { return names.indexOf(a) - names.indexOf(b) })
        compare(names, sorted)
        // walking the picture: whatever comes into view is made and shows, with its foot on its anchor
        var h = m.holder
        for (var step = 0; step < 200 && h.contentX + h.width < h.contentWidth; ++step) {
            h.contentX += 15
            h.contentY = Math.min(h.contentY + 9, h.contentHeight - h.height)
            for (var i = 0; i < m.map.entries.length; ++i) {
                var e = m.map.entries[i]
                if (!anchorInView(m, e))
                    continue
                verify(e.widget !== null, "step " + step + ", entry " + i + " is made")
                verify(e.widget.visible, "step " + step + ", entry " + i + " shows")
                var foot = e.widget.mapToItem(m.map.pictureLayer, e.widget.width / 2, e.widget.height)
                fuzzyCompare(foot.x, e.anchor.x, 0.5)
                fuzzyCompare(foot.y, e.anchor.y, 0.5)
            }
        }
        verify(m.widgetList.length > 8, "the walk made more items")
        // a tilted view shows everything: every item is made
        m.translateXValue = 10
        compare(m.widgetList.length, 65)
        compare(m.widgetList.map(function (w) { return m.map.nodeIdOf(w) }).indexOf("C_1_DI_1"), 64, "document order")
    }

    // An item asked for by node id is made wherever it is; a status signal that came before an
    // input was made shows once it is.
    function test_a_large_map_makes_an_item_when_asked() {
        var m = largeMap()
        verify(m.widgetList.every(function (w) { return m.map.nodeIdOf(w) !== "C_1_DI_1" }), "the far corner is not made")
        topology.emitNow("cameraDIStatusChanged", "C_1", 1, true)
        var n = m.widgetList.length
        var input = m.getWidgetObjByID("C_1_DI_1")
        verify(input !== null)
        compare(m.widgetList.length, n + 1)
        verify(input.triggered, "the signal before it was made")
        compare(String(marker(input).fillColor), "#e5484d")
        compare(m.getWidgetObjByID("C_1_DI_1"), input, "made once")
        m.highlightWidgetByID("/L_7_0")
        var link = m.getWidgetObjByID("/L_7_0")
        verify(link.selected)
        compare(m.widgetList.filter(function (w) { return w.selected }).length, 1)
        // removing an item made late drops its record; a new document starts from the models again
        link.killSelf(link)
        compare(m.map.itemCount, 64)
        compare(m.getWidgetObjByID("/L_7_0"), null)
        fake.emitNow("receivedWidgetsInfo", overview)
        compare(m.getWidgetObjByID("C_1_DI_1").triggered, DiDoQryCtrl.qryDiDoValue("C_1_DI_1") === 1)
        verify(!m.getWidgetObjByID("C_1_DI_1").triggered, "the models' value, not the earlier signal")
    }

    // A large map's fields of view are drawn from the start, those of items not made yet included,
    // and panning over the whole picture (making items, hiding those far out) leaves what the layer
    // draws as it was: cameras with sectors and circles (some with the default distance, angle and
    // rotation), a camera with a link's type (none), links with squares, in a 6 x 6 grid.
    function test_a_large_map_draws_every_field_of_view_from_the_start() {
        var m = canvas(overview)
        m.map.eagerLimit = 10
        var W = m.map.implicitWidth, H = m.map.implicitHeight
        var items = [], fields = 0
        for (var i = 0; i < 6; ++i) {
            for (var j = 0; j < 6; ++j) {
                var x = W * (i + 0.5) / 6, y = H * (j + 0.5) / 6, k = i * 6 + j
                if (k % 4 === 3) {
                    items.push({ widgetType: "RegionDragItem", originalX: x, originalY: y,
                                 props: { mapID: "/L_" + k, fov_type: 3, fov_distance: 35 } })
                } else {
                    // every eighth one takes the defaults
                    var type = k === 4 ? 3 : k % 2 + 1
                    var props = k % 8 === 0 ? { nodeID: "C_1", fov_type: type }
                                            : { nodeID: "C_1", fov_type: type, fov_distance: 40 + k, fov_angle: 20 + k,
                                                fov_rotation: k * 25 }
                    items.push({ widgetType: "CameraDragItem", originalX: x, originalY: y, props: props })
                }
                if (k !== 4)
                    ++fields
            }
        }
        serve(JSON.stringify({ itemlist: items }))
        var h = m.holder
        h.contentX = 0
        h.contentY = 0
        fake.emitNow("receivedWidgetsInfo", overview)
        var layer = m.map.pictureLayer
        function drawn() { return layer.drawnShapes().map(function (s) { return s.join(",") }).join(";") }
        var before = drawn()
        compare(layer.drawnShapes().length, fields)
        var made = m.widgetList.length
        verify(made < 36, "not every item is made: " + made)
        for (var step = 0; step < 200 && h.contentX + h.width < h.contentWidth; ++step) {
            h.contentX += 15
            h.contentY = Math.min(h.contentY + 9, h.contentHeight - h.height)
        }
        verify(m.widgetList.length > made, "the walk made more items")
        verify(m.widgetList.some(function (w) { return w.flatItem && !w.flatItem.visible }), "some field of view is hidden")
        compare(drawn(), before)
        m.translateXValue = 10
        compare(m.widgetList.length, 36)
        compare(drawn(), before)
        // each field of view stands in its record's place
        for (var e = 0; e < m.map.entries.length; ++e) {
            var f = m.map.entries[e].widget.flatItem
            verify(e === 4 ? f === null : f.slot === e, "entry " + e)
        }
    }

    // Tilting turns the content about the view's middle: the picture's top comes nearer it.
    function test_tilt() {
        var m = canvas(overview)
        var flat = m.map.mapToItem(m, m.map.width / 2, 0)
        m.translateXValue = 20
        var tilted = m.map.mapToItem(m, m.map.width / 2, 0)
        verify(Math.abs(tilted.y - m.height / 2) < Math.abs(flat.y - m.height / 2), flat.y + " -> " + tilted.y)
    }

    // ---- clicks and links ---------------------------------------------------------------------

    function test_camera_and_io_clicks_select_data() {
        return [{ tag: "camera", id: "C_2" }, { tag: "input", id: "C_1_DI_1" }]
    }
    function test_camera_and_io_clicks_select(row) {
        var m = canvas(overview)
        var clicked = spy(m, "widgetClicked")
        var other = item(m, "C_3")
        other.select()
        var w = item(m, row.id)
        mouseClick(w, w.width / 2, w.height - 4)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], w)
        verify(w.selected)
        verify(!other.selected)
    }

    function test_link_click_waits_and_double_click_wins() {
        var m = canvas(overview)
        var clicked = spy(m, "widgetClicked"), doubled = spy(m, "widgetDoubleClicked")
        var link = item(m, "/Overview")
        mouseClick(link, link.width / 2, link.height - 4)
        compare(clicked.count, 0, "not at once")
        tryCompare(clicked, "count", 1, 1000)
        mouseDoubleClickSequence(link, link.width / 2, link.height - 4)
        compare(doubled.count, 1)
        wait(250)
        compare(clicked.count, 1, "the double click took the place of the click")
        compare(m.mapId, overview, "a link to this map opens nothing")
        compare(fake.callsOf("getMapWidgetsInfo").length, 1)
    }

    function test_double_click_on_a_link_opens_its_map() {
        var m = canvas(overview)
        var ready = spy(m, "widgetsReady")
        var link = item(m, Bench.lobby)
        mouseDoubleClickSequence(link, link.width / 2, link.height - 4)
        compare(m.mapId, Bench.lobby)
        tryCompare(ready, "count", 1)
        compare(m.widgetList.length, 1)
        compare(m.widgetList[0].widgetInfo.props.nodeID, "C_1")
    }

    // ---- inputs and outputs -----------------------------------------------------------------

    function marker(w) { return findChild(w, "ioMarker") }

    function test_initial_values() {
        var m = canvas(overview)
        compare(item(m, "C_1_DI_1").triggered, DiDoQryCtrl.qryDiDoValue("C_1_DI_1") === 1)
        compare(item(m, "C_1_DO_1").triggered, DiDoQryCtrl.qryDiDoValue("C_1_DO_1") === 1)
        verify(item(m, "C_1_DO_1").triggered, "the site's output is high")
        compare(String(marker(item(m, "C_1_DO_1")).fillColor), "#e5484d")
        verify(marker(item(m, "C_1_DO_1")).highlighted)
        compare(String(marker(item(m, "C_1_DI_1")).fillColor), "#3ca050")
    }

    function test_status_signals_data() {
        return [
            { tag: "camera DI", signal: "cameraDIStatusChanged", args: ["C_1", 1, true], id: "C_1_DI_1", now: true },
            { tag: "DO signal for an input", signal: "cameraDOStatusChanged", args: ["C_1", 1, true], id: "C_1_DI_1", now: false },
            { tag: "another device", signal: "cameraDIStatusChanged", args: ["C_2", 1, true], id: "C_1_DI_1", now: false },
            { tag: "another index", signal: "cameraDIStatusChanged", args: ["C_1", 2, true], id: "C_1_DI_1", now: false },
            { tag: "camera DO low", signal: "cameraDOStatusChanged", args: ["C_1", 1, false], id: "C_1_DO_1", now: false },
            { tag: "DI signal for an output", signal: "cameraDIStatusChanged", args: ["C_1", 1, false], id: "C_1_DO_1", now: true },
            { tag: "external device DI", signal: "externalDeviceDIStatusChanged", args: ["E_1", 1, true], id: "E_1_DI_1", now: true },
            { tag: "external device DO", signal: "externalDeviceDOStatusChanged", args: ["E_1", 1, true], id: "E_1_DO_1", now: true },
            { tag: "station DI for a device", signal: "stationDIStatusChanged", args: ["E_1", 1, true], id: "E_1_DI_1", now: true },
            { tag: "station DO for a camera", signal: "stationDOStatusChanged", args: ["C_1", 1, false], id: "C_1_DO_1", now: false }
        ]
    }
    function test_status_signals(row) {
        var m = canvas(overview)
        var w = item(m, row.id)
        topology.emitNow.apply(topology, [row.signal].concat(row.args))
        compare(w.triggered, row.now)
        compare(String(marker(w).fillColor), row.now ? String(w.props.alarmColor) : String(w.props.iconColor))
        compare(marker(w).highlighted, row.now)
    }

    function test_caption_follows_the_device() {
        var m = canvas(overview)
        var w = item(m, "C_1_DI_1")
        compare(w.caption, "Camera 1 input")
        verify(mainPanel.decorate(mainPanel.models.cameraDiDo, { "C_1_DI_1": { nameRole: "Gate contact" } }))
        topology.emitNow("didoNodeChanged", "E_1")
        compare(w.caption, "Camera 1 input")
        topology.emitNow("didoNodeChanged", "C_1")
        compare(w.caption, "Gate contact")
        verify(mainPanel.decorate(mainPanel.models.cameraDiDo, { "C_1_DI_1": { nameRole: "Camera 1 input" } }))
    }

    function test_hover_shows_the_facts() {
        var m = canvas(overview)
        var w = item(m, "C_1_DI_1")
        function tip() { return findChild(w, "factsTip") }
        verify(!tip())
        var made = Timing.watch(w, "factsTip")   // made when first shown
        var moved = Date.now()
        mouseMove(w, w.width / 2, w.height - 4)
        tryVerify(function () { return tip() && tip().visible }, 10000)
        var after = Timing.after(made, moved)
        verify(after >= 600, "not before a second: shown after " + after + " ms")
        compare(tip().text, "Camera 1 input\nCamera 1\n10.0.0.1\nStatus: Low")
        topology.emitNow("cameraDIStatusChanged", "C_1", 1, true)
        compare(tip().text, "Camera 1 input\nCamera 1\n10.0.0.1\nStatus: High")
        mouseMove(m, 5, 5)
        verify(!tip().visible)
    }

    // The device manager numbers outputs after the device's inputs: only the output it names shows
    // the warning, and only for a failure.
    function test_refused_output_command() {
        var inputs = DiDoQryCtrl.qryDiNum("C_1")
        function output(n) {
            return { widgetType: "DIDODragItem", originalX: 100 * n, originalY: 100,
                     props: { sourceNodeId: "C_1", nodeID: "C_1_" + (inputs + n - 1), didoIndex: n - 1, didoType: 1 } }
        }
        serve(JSON.stringify({ itemlist: [output(1), output(2)] }))
        var m = canvas(overview)
        function shown(w) {
            var tip = findChild(w, "doFailedTip")
            return tip !== null && tip.visible
        }
        reveal(m, m.widgetList[1])
        devices.emitNow("setDOResp", true, "C_1", "", 2)
        verify(!shown(m.widgetList[1]), "a success")
        devices.emitNow("setDOResp", false, "C_1", "S_2", 2)
        verify(!shown(m.widgetList[1]), "another relay path")
        devices.emitNow("setDOResp", false, "C_1", "", 2)
        verify(shown(m.widgetList[1]))
        compare(findChild(m.widgetList[1], "doFailedTip").text, "Failed to apply")
        verify(!shown(m.widgetList[0]))
    }

    // ---- fields of view -----------------------------------------------------------------------

    function camera(props, x, y) {
        var p = { nodeID: "C_1", cameraType: 1 }
        for (var k in props)
            p[k] = props[k]
        return { widgetType: "CameraDragItem", originalX: x || 400, originalY: y || 400, props: p }
    }

    function test_shape_by_type_and_limits_data() {
        return [
            { tag: "sector", props: { fov_type: 1, fov_distance: 150, fov_angle: 60 }, shape: "sector", distance: 150, angle: 60 },
            { tag: "circle", props: { fov_type: 2, fov_distance: 70 }, shape: "circle", distance: 70 },
            { tag: "none", props: { fov_type: 0 }, shape: "" },
            { tag: "a link's type on a camera", props: { fov_type: 3 }, shape: "" },
            { tag: "unknown", props: { fov_type: 9 }, shape: "" },
            { tag: "narrow", props: { fov_type: 1, fov_angle: 2 }, shape: "sector", distance: 110, angle: 10 },
            { tag: "wide", props: { fov_type: 1, fov_angle: 240 }, shape: "sector", angle: 175 },
            { tag: "short sector", props: { fov_type: 1, fov_distance: 5 }, shape: "sector", distance: 20 },
            { tag: "small circle", props: { fov_type: 2, fov_distance: 5 }, shape: "circle", distance: 20 },
            { tag: "circle default", props: { fov_type: 2 }, shape: "circle", distance: 50 }
        ]
    }
    function test_shape_by_type_and_limits(row) {
        serve(JSON.stringify({ itemlist: [camera(row.props),
                                          { widgetType: "RegionDragItem", originalX: 50, originalY: 50,
                                            props: { mapID: "/Warehouse", fov_distance: 10 } }] }))
        var m = canvas(overview)
        var f = m.widgetList[0].flatItem
        if (row.shape === "") {
            compare(f, null)
        } else {
            compare(f.fovType, row.shape === "sector" ? 1 : 2)
            if (row.distance !== undefined)
                compare(f.distance, row.distance)
            if (row.angle !== undefined)
                compare(f.angle, row.angle)
        }
        compare(m.widgetList[1].flatItem.distance, 30, "a link's area is at least 30")
    }

    function test_dial_quadrants_data() {
        return [
            { tag: "up right", dx: 10, dy: 10, r: -45 },
            { tag: "down right", dx: 10, dy: -10, r: 45 },
            { tag: "up left", dx: -10, dy: 10, r: 225 },
            { tag: "down left", dx: -10, dy: -10, r: 135 },
            { tag: "shallow up right", dx: 20, dy: 10, r: -Math.atan(0.5) * 180 / Math.PI }
        ]
    }
    function test_dial_quadrants(row) {
        fuzzyCompare(FOVLib.rotationFromDial(row.dx, row.dy), row.r, 1e-9)
        serve(JSON.stringify({ itemlist: [camera({ fov_type: 1, fov_distance: 150, fov_angle: 60, fov_rotation: 0 })] }))
        var m = canvas(overview, { configMode: true })
        var f = firstShape(m)
        var dial = findChild(f, "rotator")
        verify(dial.visible)
        // on the ring, clear of the camera's icon
        var k = (dial.radius - 2) / Math.sqrt(row.dx * row.dx + row.dy * row.dy)
        mousePress(dial, dial.radius + row.dx * k, dial.radius - row.dy * k)
        mouseRelease(dial, dial.radius + row.dx * k, dial.radius - row.dy * k)
        fuzzyCompare(f.rotationAngle, row.r, 1e-6)
        fuzzyCompare(m.widgetList[0].widgetInfo.props.fov_rotation, row.r, 1e-6)
    }

    function test_edit_handles() {
        serve(JSON.stringify({ itemlist: [camera({ fov_type: 1, fov_distance: 150, fov_angle: 60, fov_rotation: 0 })] }))
        var m = canvas(overview, { configMode: true })
        var f = firstShape(m)
        var far = findChild(f, "distanceHandle")
        verify(far.visible)
        mousePress(far, 5, 5)
        mouseMove(far, 35, 5)
        mouseRelease(far, 35, 5)
        fuzzyCompare(f.distance, 180, 0.5)
        mousePress(far, 5, 5)
        mouseMove(far, -1000, 5)
        mouseRelease(far, -1000, 5)
        compare(f.distance, 20, "never under the minimum")

        f.distance = 100
        var upper = findChild(f, "upperHandle")
        var y0 = upper.cy
        mousePress(upper, 5, 5)
        mouseMove(upper, 5, 5 - 30)
        mouseRelease(upper, 5, 5 - 30)
        fuzzyCompare(f.angle, 2 * Math.atan(Math.abs(y0 - 30) / 100) * 180 / Math.PI, 0.5)
        compare(m.widgetList[0].widgetInfo.props.fov_angle, f.angle)
        var lower = findChild(f, "lowerHandle")
        mousePress(lower, 5, 5)
        mouseMove(lower, 5, 5 + 20000)
        mouseRelease(lower, 5, 5 + 20000)
        compare(f.angle, 175)
    }

    function test_press_inside_the_shape() {
        serve(JSON.stringify({ itemlist: [camera({ fov_type: 1, fov_distance: 150, fov_angle: 60, fov_rotation: 0 })] }))
        var m = canvas(overview)
        var f = firstShape(m)
        var inside = spy(f, "clickInsideFOV"), pressed = spy(m, "pressed")
        // in the sector's own frame: the camera point at 0,0, the far edge at x = distance
        mouseClick(f.frame, f.distance - 19, 0)
        compare(inside.count, 1)
        compare(pressed.count, 0, "the press is the shape's, not the picture's")
        mouseClick(f.frame, f.distance - 4, -f.halfSpan + 2)
        compare(inside.count, 1, "outside the triangle, inside its box")
        compare(pressed.count, 1, "a press outside the shape reaches the picture")
    }

    function test_delete_badge() {
        var m = canvas(overview, { configMode: true })
        var w = item(m, "C_2")
        var n = m.widgetList.length
        var badge = findChild(w, "deleteBadge")
        verify(!badge.visible)
        mouseMove(w, w.width / 2, w.height - 4)
        tryVerify(function () { return badge.visible })
        var killed = spy(w, "killSelf")
        mouseClick(badge)
        compare(killed.count, 1)
        compare(m.widgetList.length, n - 1)
        compare(m.getWidgetObjByID("C_2"), null)
    }

    function test_shape_follows_a_dragged_item() {
        var m = canvas(overview, { configMode: true })
        var w = item(m, "C_1")
        var f = w.flatItem
        var x0 = w.originalX, y0 = w.originalY
        // steps given in the view's coordinates: the item moves under the pointer
        var p = w.mapToItem(m, w.width / 2, w.height - 4)
        mousePress(m, p.x, p.y)
        mouseMove(m, p.x + 20, p.y + 10)
        mouseMove(m, p.x + 60, p.y + 40)
        mouseRelease(m, p.x + 60, p.y + 40)
        fuzzyCompare(w.originalX, x0 + 60, 2)
        fuzzyCompare(w.originalY, y0 + 40, 2)
        compare(f.x, w.originalX)
        compare(f.y, w.originalY)
        compare(w.widgetInfo.originalX, w.originalX)
    }

    // The item is its own mouse area: what it tells of the pointer (pressed, clicked, entered,
    // exited, double clicked, containsMouse) reaches whoever listens to the item, with the
    // pointer's place in the item.
    function test_item_tells_of_the_pointer() {
        var m = canvas(overview)
        var w = item(m, "C_2")
        var names = ["pressed", "clicked", "doubleClicked", "entered", "exited"]
        var spies = {}
        names.forEach(function (n) { spies[n] = spy(w, n) })
        var x = w.width / 2, y = w.height - 4
        mouseMove(w, x, y)
        tryCompare(spies.entered, "count", 1)
        verify(w.containsMouse)
        mouseClick(w, x, y)
        compare(spies.pressed.count, 1)
        compare(spies.clicked.count, 1)
        compare(spies.clicked.signalArguments[0][0].x, x)
        compare(spies.clicked.signalArguments[0][0].y, y)
        mouseDoubleClickSequence(w, x, y)
        compare(spies.doubleClicked.count, 1)
        mouseMove(m, 2, 2)
        tryCompare(spies.exited, "count", 1)
        verify(!w.containsMouse)
    }

    // A field of view makes its handles on entering edit mode and drops them on leaving it, as
    // often as the mode changes.
    function test_edit_handles_follow_edit_mode() {
        serve(JSON.stringify({ itemlist: [camera({ fov_type: 1, fov_distance: 150, fov_angle: 60, fov_rotation: 0 })] }))
        var m = canvas(overview)
        var w = m.widgetList[0]
        var f = firstShape(m)
        var parts = ["distanceHandle", "upperHandle", "lowerHandle", "rotator"]
        function shown() { return parts.filter(function (n) { return findChild(f, n) !== null }) }
        compare(shown(), [], "none outside edit mode")
        for (var round = 0; round < 2; ++round) {
            w.editMode = true
            compare(shown(), parts, "made on entering edit mode, round " + round)
            w.editMode = false
            tryVerify(function () { return shown().length === 0 }, 1000, "dropped on leaving it, round " + round)
        }
    }
}
