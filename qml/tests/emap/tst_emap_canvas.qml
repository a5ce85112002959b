import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"
import "qrc:/Kesl2/Common/Topology"
import "qrc:/Kesl2/Common/EMap/EMapLibrary.js" as EMapLibrary
import "../common"
import "EMapBench.js" as Bench

// The map canvas over the site's "/Overview" document: loading, which items show, the correction
// of the item type, bad documents, placement and wheel zoom.
TestCase {
    id: tc
    name: "EMapCanvas"
    width: 1600
    height: 1200
    visible: true
    when: windowShown

    readonly property string overview: "/Overview"
    // the Overview document's items that show, in document order: C_404 is not in the tree
    readonly property var shownTypes: ["CameraDragItem", "CameraDragItem", "CameraDragItem", "CameraDragItem",
                                       "CameraDragItem", "CameraDragItem", "CameraDragItem", "CameraDragItem",
                                       "CameraDragItem", "CameraDragItem", "CameraDragItem"]

    FixtureMainPanel { id: mainPanel }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: baseComponent; WidgetMapBase {} }

    property var fake: null
    function initTestCase() { Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"]) }
    function cleanupTestCase() { mainPanel.unload() }
    function init() {
        fake = Bench.load(benchControl).fake
        framework.clearRecords()
    }
    function cleanup() { benchControl.resetFake("EMapPlugin") }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    // A canvas showing `mapId`, once its picture and items are there.
    function canvas(mapId, props) {
        var m = createTemporaryObject(baseComponent, tc, props || {})
        var ready = spy(m, "widgetsReady")
        m.mapId = mapId
        tryCompare(ready, "count", 1)
        tryVerify(function () { return m.hasSource })
        return m
    }
    // The document the plug-in hands out from now on.
    function serve(text) {
        var r = fake.returns
        r.requestWidgetsInfo = function () { return text }
        fake.returns = r
    }
    function errorLines() {
        return framework.logs.filter(function (l) { return l.level === 2 && l.module === "EMap" })
    }
    function nodeIds(m) {
        return m.widgetList.map(function (w) { return w.widgetInfo.props.nodeID || w.widgetInfo.props.mapID })
    }

    function test_singletons_data() {
        return [
            { tag: "EMapType", s: EMapType, v: { map: 0, area: 1, others: 2 } },
            { tag: "EMapSubType", s: EMapSubType, v: { none: 0, normal: 1, googlemap: 2 } },
            { tag: "EMapWidgetType", s: EMapWidgetType,
              v: { device: "deviceType", map: "mapType", gps: "gpsType", ioDevice: "ioDeviceType" } },
            { tag: "EMapModelItemRoles", s: EMapModelItemRoles,
              v: { levelRole: 257, nameRole: 258, mapTypeRole: 259, mapSubTypeRole: 260, mapIDRole: 261,
                   persistentRole: 262 } }
        ]
    }
    function test_singletons(row) {
        for (var k in row.v)
            compare(row.s[k], row.v[k], row.tag + "." + k)
    }

    // A new id clears the picture and the items, sets scale 1 and asks for both; the answers build
    // the items in document order and report ready once.
    function test_loading() {
        var m = canvas(overview)
        compare(m.source, "image://emap/" + overview)
        compare(fake.callsOf("getMapImage").length, 1)
        compare(fake.callsOf("getMapWidgetsInfo")[0].args, [overview])
        compare(nodeIds(m), ["C_1", "C_2", "C_3", "C_4", "C_5", "C_6", "C_7", "C_8", "C_9", "C_10", "C_11",
                             "C_1_DI_1", "C_1_DO_1", "S_1_DI_1", "E_1_DI_1", "E_1_DO_1",
                             "/Campus/North Building/Floor 1/Lobby", "/Overview"])
        compare(m.scale, 0.8, "the last saved scale")
        var old = m.widgetList[0]
        var ready = spy(m, "widgetsReady")
        m.mapId = Bench.lobby
        compare(m.source, "")
        compare(m.scale, 1)
        compare(m.widgetList.length, 0)
        tryCompare(ready, "count", 1)
        compare(nodeIds(m), ["C_1"])
        compare(fake.callsOf("getMapImage")[1].args, [Bench.lobby])
    }

    function test_default_scale_is_kept() {
        var m = canvas(overview, { initUseDefaultScale: true })
        compare(m.scale, 1)
    }

    function test_answers_for_other_maps_and_failures() {
        var m = canvas(overview)
        fake.emitNow("receivedImage", Bench.lobby, true)
        compare(m.source, "image://emap/" + overview)
        fake.emitNow("receivedImage", overview, false)
        compare(m.source, "")
        verify(!m.hasSource)
    }

    function test_empty_id_asks_nothing() {
        var m = createTemporaryObject(baseComponent, tc, { mapId: "" })
        m.mapId = ""
        compare(fake.callsOf("getMapImage").length, 0)
        compare(fake.callsOf("getMapWidgetsInfo").length, 0)
        compare(m.widgetList.length, 0)
    }

    // Items of nodes missing from the logical tree are left out, the others show; links always.
    // The main panel may hold the tree as a model with child rows or, as in the program, as the
    // tree-model library's list model whose rows carry child models.
    function test_existence_data() {
        return [{ tag: "child rows", listModel: false }, { tag: "child models", listModel: true }]
    }
    function test_existence(row) {
        var tree = mainPanel.mdLogicalTree
        if (row.listModel)
            mainPanel.mdLogicalTree = mainPanel.models.logicalTree
        var m = canvas(overview)
        mainPanel.mdLogicalTree = tree
        compare(nodeIds(m).length, 18)
        verify(nodeIds(m).indexOf("C_404") < 0)
        compare(m.getWidgetObjByID("C_404"), null)
        verify(m.getWidgetObjByID("C_1") !== null)
        verify(m.getWidgetObjByID("/Overview") !== null)
    }

    // The item type picks a file of the canvas: only the three kinds are made.
    function test_item_types_are_checked_data() {
        return [
            { tag: "path", type: "../X" },
            { tag: "unknown", type: "Foo" },
            { tag: "empty", type: "" },
            { tag: "not text", type: 7 }
        ]
    }
    function test_item_types_are_checked(row) {
        verify(EMapLibrary.componentOf({ widgetType: row.type }) === "")
        serve(JSON.stringify({ itemlist: [
            { widgetType: row.type, originalX: 1, originalY: 1, props: { nodeID: "C_2" } },
            { widgetType: "CameraDragItem", originalX: 10, originalY: 10, props: { nodeID: "C_2", cameraType: 2 } }] }))
        var m = canvas(overview)
        compare(nodeIds(m), ["C_2"])
        compare(errorLines().length, 1)
        verify(errorLines()[0].text.indexOf("unknown type") >= 0, errorLines()[0].text)
    }

    function test_bad_documents_data() {
        return [
            { tag: "not JSON", text: "{itemlist: [", ids: [], errors: 1, module: "JSONListModel" },
            { tag: "no item list", text: "{\"mapinfo\": []}", ids: [], errors: 1 },
            { tag: "item list not a list", text: "{\"itemlist\": 5}", ids: [], errors: 1 },
            { tag: "anchor not a number", ids: ["C_2"], errors: 1,
              text: JSON.stringify({ itemlist: [{ widgetType: "CameraDragItem", originalX: "a", originalY: 1, props: { nodeID: "C_1" } },
                                                { widgetType: "CameraDragItem", originalX: 3, originalY: 4, props: { nodeID: "C_2" } }] }) },
            { tag: "prop of the wrong type", ids: ["C_2"], errors: 1,
              text: JSON.stringify({ itemlist: [{ widgetType: "CameraDragItem", originalX: 3, originalY: 4,
                                                  props: { nodeID: "C_2", fov_angle: "wide" } }] }) }
        ]
    }
    function test_bad_documents(row) {
        serve(row.text)
        var m = canvas(overview)
        compare(nodeIds(m), row.ids)
        var lines = framework.logs.filter(function (l) { return l.level === 2 })
        compare(lines.length, row.errors, JSON.stringify(lines))
    }

    function test_missing_props_take_defaults() {
        serve(JSON.stringify({ itemlist: [
            { widgetType: "CameraDragItem", originalX: 1, originalY: 1, props: { nodeID: "C_1", fov_type: 1 } },
            { widgetType: "DIDODragItem", originalX: 1, originalY: 1, props: { sourceNodeId: "C_1", nodeID: "C_1_DI_1" } },
            { widgetType: "RegionDragItem", originalX: 1, originalY: 1, props: { mapID: "/Warehouse" } }] }))
        var m = canvas(overview)
        var cam = m.widgetList[0].widgetInfo.props, io = m.widgetList[1].widgetInfo.props
        var link = m.widgetList[2].widgetInfo.props
        compare([cam.iconColor, cam.fov_angle, cam.fov_rotation], ["#fef102", 45, 45])
        compare([io.iconShapeName, io.iconColor, io.alarmColor], ["IOShapeDI", "#616161", "#616161"])
        compare([link.iconColor, link.fov_distance], ["orange", 100])
        compare(m.widgetList[0].flatItem.distance, 110, "the sector's own default distance")
        compare(m.widgetList[2].flatItem.distance, 100)
        compare(errorLines().length, 0)
    }

    // The foot (middle of the bottom edge) of every item on its anchor, whatever the scale.
    function test_placement_data() {
        return [{ tag: "1", scale: 1 }, { tag: "0.5", scale: 0.5 }, { tag: "2", scale: 2 },
                { tag: "resized", scale: 1, width: 800, height: 450 }]
    }
    function test_placement(row) {
        var m = canvas(overview)
        var moved = spy(m, "allWidgetsCoordChanged")
        m.scale = row.scale
        if (row.width) {
            m.width = row.width
            m.height = row.height
        }
        tryVerify(function () { return moved.count > 0 })
        for (var i = 0; i < m.widgetList.length; ++i) {
            var w = m.widgetList[i]
            var expected = m.mapToItem(m.widgetPanel, w.originalX * m.width / m.implicitWidth,
                                       w.originalY * m.height / m.implicitHeight)
            fuzzyCompare(w.x + w.width / 2, expected.x, 0.01, "x of " + i)
            fuzzyCompare(w.y + w.height, expected.y, 0.01, "y of " + i)
        }
    }

    // One wheel step: 0.01 x delta / 120; out stops at a tenth of the screen, in has no bound.
    function test_wheel_zoom() {
        var m = canvas(overview, { initUseDefaultScale: true })
        mouseWheel(m, 100, 100, 0, 120)
        fuzzyCompare(m.scale, 1.01, 1e-9)
        mouseWheel(m, 100, 100, 0, -240)
        fuzzyCompare(m.scale, 0.99, 1e-9)
        var floor = Math.max(Screen.width * 0.1 / m.implicitWidth, Screen.height * 0.1 / m.implicitHeight)
        m.scale = floor + 0.005
        mouseWheel(m, 10, 10, 0, -120)
        fuzzyCompare(m.scale, floor + 0.005, 1e-9, "refused below the bound")
        m.scale = 50
        mouseWheel(m, 10, 10, 0, 1200)
        fuzzyCompare(m.scale, 50.1, 1e-9)
    }

    // Positions follow a change 1 ms later, then allWidgetsCoordChanged.
    function test_relayout_after_a_change() {
        var m = canvas(overview)
        var moved = spy(m, "allWidgetsCoordChanged")
        var w = m.widgetList[0]
        var before = w.x
        m.scale = 1.5
        compare(w.x, before, "not at once")
        tryCompare(moved, "count", 1)
        verify(w.x !== before)
    }

    function test_lookup_and_highlight() {
        var m = canvas(overview)
        compare(m.getWidgetObjByID("C_2"), m.widgetList[1])
        compare(m.getWidgetObjByID("nothing"), null)
        m.widgetList[0].selected = true
        m.highlightWidgetByID("C_3")
        compare(m.widgetList.filter(function (w) { return w.selected }).map(function (w) { return w.widgetInfo.props.nodeID }), ["C_3"])
    }

    function test_camera_icons_data() {
        var names = ["icon_emap_camera.svg", "icon_emap_camera_Bullets.svg", "icon_emap_camera_Minibox.svg",
                     "icon_emap_camera_PTZ.svg", "icon_emap_camera_Cube.svg", "icon_emap_camera_MobileDome.svg",
                     "icon_emap_camera_PanoramicFisheye.svg", "icon_emap_camera_FixedDome.svg",
                     "icon_emap_camera_videoServer.svg", "icon_emap_camera_Cube.svg", "icon_emap_camera_ma.svg"]
        var rows = names.map(function (n, i) { return { tag: "type " + (i + 1), type: i + 1, icon: n } })
        rows.push({ tag: "unknown", type: 99, icon: "icon_emap_camera_Cube.svg" })
        return rows
    }
    function test_camera_icons(row) {
        compare(EMapLibrary.getCameraIcon(row.type), "qrc:/Kesl2/img/" + row.icon)
    }

    // Each camera of the document shows its type's icon.
    function test_cameras_show_their_type_icons() {
        var m = canvas(overview)
        for (var i = 0; i < 11; ++i) {
            var w = m.widgetList[i]
            compare(String(findChild(w, "cameraIcon").source), EMapLibrary.getCameraIcon(w.widgetInfo.props.cameraType))
        }
    }
}
