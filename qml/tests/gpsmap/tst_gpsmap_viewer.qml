import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "../common"
import "../emap/EMapBench.js" as Bench
import "GpsFixture.js" as Fx

// The e-map bound to a receiver beside its marker: fitted to the free space and placed on the
// marker's far side, resized by its handles, closed and hidden, and its items' clicks reported.
TestCase {
    id: tc
    name: "GPSMapViewer"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    FixtureMainPanel { id: mainPanel }
    Component { id: viewerComponent; EMapViewer { width: 1000; height: 700 } }
    Component { id: mapComponent; CustomizeGoogleMap { width: 1000; height: 700 } }
    Component { id: spyComponent; SignalSpy {} }

    readonly property string picture: "/Campus/Parking"

    function initTestCase() { Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"]) }
    function cleanupTestCase() { mainPanel.unload() }
    function init() {
        Bench.load(benchControl)
        framework.clearRecords()
    }

    // A viewer showing the picture at `size` bound to the marker at `base`.
    function openViewer(size, base) {
        benchControl.setEMapImageSize(picture, size[0], size[1])
        var v = createTemporaryObject(viewerComponent, tc)
        v.open(picture, Qt.point(base[0], base[1]))
        tryVerify(function () { return v.visible }, 5000, "shown once the picture is there")
        verify(v.mapReady)
        return v
    }
    function scaleLog() {
        return framework.logs.filter(function (l) { return l.module === "Emap on GoogleMap" }).map(function (l) { return l.text })
    }

    // In a 1000 x 700 viewer: 540 pixels of height are free (30 + 95 of the information area
    // below, 10 + 20 + 5 of margin and close button above), the width beside the marker less 60.
    function test_placement_data() {
        return [
            { tag: "larger: shrunk, right of a marker in the left half", size: [1600, 1200], base: [200, 300],
              scales: [0.46, 0.45], scale: 0.45, at: [260, 35] },
            { tag: "smaller: enlarged, left of a marker in the right half", size: [200, 100], base: [900, 400],
              scales: [4.2, 5.4], scale: 4.2, at: [0, 155] },
            { tag: "centred on the marker", size: [400, 100], base: [700, 250], scales: [1.6, 5.4], scale: 1.6,
              at: [0, 170] },
            { tag: "kept above the information area", size: [400, 100], base: [700, 600], scales: [1.6, 5.4],
              scale: 1.6, at: [0, 415] },
            { tag: "kept below the close button's room", size: [400, 100], base: [100, 50], scales: [2.1, 5.4],
              scale: 2.1, at: [160, 35] },
            { tag: "fits exactly at 1", size: [540, 540], base: [100, 300], scales: [1.55, 1], scale: 1, at: [160, 35] }
        ]
    }
    function test_placement(data) {
        var v = openViewer(data.size, data.base)
        compare(v.mapScale, data.scale)
        compare([v.mapX, v.mapY], data.at)
        compare([v.mapWidth, v.mapHeight], [data.size[0] * data.scale, data.size[1] * data.scale])
        verify(v.mapX >= 0 && v.mapX + v.mapWidth <= v.width, "inside the view")
        verify(v.mapY + v.mapHeight <= v.height - 30 - 95, "above the information area")
        compare(scaleLog(), ["Adjust emap scale to minimun one: widthScale:" + data.scales[0] + ", heightScale:"
                             + data.scales[1]])
        compare([v.mapCenterX, v.mapCenterY], [v.mapX + v.mapWidth / 2, v.mapY + v.mapHeight / 2])
        compare(String(findChild(v, "emapViewerBorder").color), "#313131")
    }

    function test_open_again_refits() {
        var v = openViewer([400, 300], [100, 300])
        compare(v.mapScale, 1.8)
        v.open(picture, Qt.point(500, 300))
        compare(v.mapScale, 1.1, "440 left of the marker at the middle, less 60")
        compare(v.mapX, 0)
    }

    // The picture 400 x 300 at 1.8 (720 x 540 at 160, 35); a block released from the handles.
    function test_resize_block_data() {
        return [
            { tag: "wider block: its width", block: [50, 60, 400, 200], scale: 1, at: [50, 60] },
            { tag: "taller block: its height", block: [10, 20, 100, 600], scale: 2, at: [10, 20] },
            { tag: "below the minimum one way only", block: [5, 5, 10, 240], scale: 0.8, at: [5, 5] },
            { tag: "below the minimum both ways", block: [0, 0, 10, 10], minimum: true, at: [160, 35] }
        ]
    }
    function test_resize_block(data) {
        var v = openViewer([400, 300], [100, 300])
        verify(v.minimumWidth > 10 && v.minimumHeight > 10)
        v.applyBlock(Qt.rect(data.block[0], data.block[1], data.block[2], data.block[3]))
        var scale = data.scale
        if (data.minimum)
            scale = Math.ceil(Math.max(v.minimumWidth / 400, v.minimumHeight / 300) * 100 - 1e-9) / 100
        compare(v.mapScale, scale)
        compare([v.mapX, v.mapY], data.at)
        if (data.minimum) {
            verify(v.mapWidth >= v.minimumWidth && v.mapHeight >= v.minimumHeight)
            verify(400 * (scale - 0.01) < v.minimumWidth || 300 * (scale - 0.01) < v.minimumHeight, "the smallest")
        }
    }

    // Dragging the right edge previews a block of the picture's proportions; release applies it.
    function test_resize_by_a_handle() {
        var v = openViewer([400, 300], [100, 300])
        var edge = findChild(v, "resizeRight")
        verify(edge)
        mousePress(edge, 3, 100)
        mouseMove(edge, -100, 100)
        mouseMove(edge, -354, 100)
        verify(v.resizing)
        compare([v.previewBlock.x, v.previewBlock.y, v.previewBlock.width, v.previewBlock.height], [160, 35, 360, 270])
        compare(v.mapScale, 1.8, "the picture waits for the release")
        mouseRelease(edge, -354, 100)
        verify(!v.resizing)
        compare(v.mapScale, 0.9)
        compare([v.mapX, v.mapY], [160, 35])
    }

    // Each handle, dragged 60 pixels inwards, previews a block of the picture's proportions that
    // keeps the opposite corner (or, for an edge, the corner the edge does not move).
    function test_handles_keep_the_proportions_data() {
        return [
            { tag: "top", strip: "resizeTop", move: [0, 60], fixed: "bottomLeft" },
            { tag: "bottom", strip: "resizeBottom", move: [0, -60], fixed: "topLeft" },
            { tag: "left", strip: "resizeLeft", move: [60, 0], fixed: "topRight" },
            { tag: "right", strip: "resizeRight", move: [-60, 0], fixed: "topLeft" },
            { tag: "top left", strip: "resizeTopLeft", move: [60, 60], fixed: "bottomRight" },
            { tag: "top right", strip: "resizeTopRight", move: [-60, 60], fixed: "bottomLeft" },
            { tag: "bottom left", strip: "resizeBottomLeft", move: [60, -60], fixed: "topRight" },
            { tag: "bottom right", strip: "resizeBottomRight", move: [-60, -60], fixed: "topLeft" }
        ]
    }
    function test_handles_keep_the_proportions(data) {
        var v = openViewer([400, 300], [100, 300])
        var corner = function (r, name) {
            return [name.indexOf("Right") >= 0 ? r.x + r.width : r.x, name.indexOf("bottom") === 0 ? r.y + r.height : r.y]
        }
        var before = corner(Qt.rect(v.mapX, v.mapY, v.mapWidth, v.mapHeight), data.fixed)
        var strip = findChild(v, data.strip)
        verify(strip, data.strip)
        var cx = strip.width / 2, cy = strip.height / 2
        mousePress(strip, cx, cy)
        mouseMove(strip, cx + data.move[0] / 2, cy + data.move[1] / 2)
        mouseMove(strip, cx + data.move[0], cy + data.move[1])
        var p = v.previewBlock
        var block = Qt.rect(p.x, p.y, p.width, p.height)
        verify(v.resizing)
        mouseRelease(strip, cx + data.move[0], cy + data.move[1])
        verify(Math.abs(block.width / block.height - 4 / 3) < 1e-9, block.width + " x " + block.height)
        verify(block.width < 720 && block.width >= 720 - 2 * 60 * 4 / 3 - 1, "smaller by the drag: " + block.width)
        compare(corner(block, data.fixed), before)
        compare(v.mapScale, block.width / 400)
    }

    function test_viewer_resize_scales_the_position_and_moves_the_items() {
        benchControl.setEMapImageSize("/Overview", 1600, 1200)
        var v = createTemporaryObject(viewerComponent, tc)
        v.open("/Overview", Qt.point(100, 300))
        tryVerify(function () { return v.visible && v.map.widgetList.length > 0 })
        var camera = v.getWidgetObjByID("C_1")
        verify(camera)
        var foot = function () { return camera.x + camera.width / 2 }
        compare(foot(), v.mapX + 300 * v.mapScale)
        var before = v.mapX
        v.width = 500
        v.height = 350
        compare(v.mapX, before / 2)
        tryVerify(function () { return Math.abs(foot() - (v.mapX + 300 * v.mapScale)) < 0.01 }, 2000,
                  "the items follow the map")
    }

    function test_close_and_hide() {
        var v = openViewer([400, 300], [100, 300])
        v.hide()
        verify(!v.visible)
        compare(v.mapId, picture)
        compare(v.mapScale, 1.8)
        v.close()
        verify(!v.visible)
        compare(v.mapId, "")
        compare(v.mapScale, 1)
        verify(!v.mapReady)
        compare(v.map.widgetList.length, 0)
        var again = findChild(v, "emapViewerCloseButton")
        v.open(picture, Qt.point(100, 300))
        tryVerify(function () { return v.visible })
        mouseClick(again)
        verify(!v.visible)
        compare(v.mapId, "")
    }

    // Cameras and inputs or outputs clicked on the bound map reach the GPS map's owner with the
    // map's id and position; links to other maps do not.
    function test_item_clicks_reach_the_map() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.receivers()) }
        benchControl.setEMapImageSize("/Overview", 1600, 1200)
        var map = createTemporaryObject(mapComponent, tc)
        var clicked = createTemporaryObject(spyComponent, tc, { target: map, signalName: "widgetClicked" })
        var v = map.emapViewer
        v.open("/Overview", Qt.point(100, 300))
        tryVerify(function () { return v.visible && v.map.widgetList.length > 0 })
        var types = ["CameraDragItem", "DIDODragItem", "RegionDragItem"]
        var items = types.map(function (t) {
            return v.map.widgetList.filter(function (w) { return w.widgetInfo.widgetType === t })[0]
        })
        items.forEach(function (w, i) { verify(w, types[i]) })
        items.forEach(function (w) { mouseClick(w, w.width / 2, w.height - 4) })
        compare(clicked.count, 2)
        var first = Array.prototype.slice.call(clicked.signalArguments[0])
        compare(first[0].widgetType, "CameraDragItem")
        compare(first.slice(1), ["/Overview", v.mapX, v.mapY])
        compare(clicked.signalArguments[1][0].widgetType, "DIDODragItem")
    }
}
