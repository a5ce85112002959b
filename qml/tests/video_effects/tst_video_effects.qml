import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import KeslHarness 1.0
import KExtension.ShaderEffect 1.0 as KorvQuick
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "EffectsBench.js" as Bench

// The effects layer over a camera tile playing the stream fixture's cameras: which effect draws,
// how the tile sizes its video, the layer's size, the layout records, the overlay's place and the
// mouse of the dewarp views.
TestCase {
    id: tc
    name: "VideoEffects"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Component {
        id: sceneComponent
        Item {
            id: scene
            width: 400; height: 300
            property alias tile: tile
            property alias effects: effects
            KvViewCell {
                id: tile
                // The camera tile's word for "no camera in it".
                property bool isEmpty: camId === ""
                width: 400; height: 300
                ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"
            }
            FitRatioCalculator {
                id: fit
                sourceSize: tile.resolution
                displaySize: Qt.size(tile.width, tile.height)
            }
            VideoShaderEffects {
                id: effects
                viewCell: tile
                fittedSize: fit.fittedSize
            }
        }
    }

    function playing(camera, props) {
        var s = createTemporaryObject(sceneComponent, tc)
        verify(s !== null)
        for (var k in (props || {}))
            s.effects[k] = props[k]
        s.tile.camId = camera
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(s.tile.playState, KvViewCellPlayState.playing, camera)
        return s
    }

    function loaded(s) {
        return ["fisheyeCover", "stereoEffect", "multisensorCover", "weaveEffect", "plainTexture"].filter(function (n) {
            return findChild(s.effects, n).active
        })
    }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        ClientSettingsPlugin.viewCellResampleType = 0
        ClientSettingsPlugin.viewCellHardwareAcceleration = false
    }
    function cleanupTestCase() {
        ClientSettingsPlugin.viewCellResampleType = -1
        fm.reset()
    }

    // Which loader draws the frame and how the tile sizes its video, over the cameras' kinds,
    // digital zoom and the resampling setting (-1: Qt's scaling of a plain texture).
    function test_truth_table_data() {
        return [
            { tag: "plain", camera: "C_1", resample: 0, zoom: false, want: [], follows: true },
            { tag: "plain, bicubic", camera: "C_1", resample: 1, zoom: false, want: [], follows: true },
            { tag: "plain, Qt scaling", camera: "C_1", resample: -1, zoom: false, want: ["plainTexture"], follows: false },
            { tag: "plain, digital zoom", camera: "C_1", resample: 0, zoom: true, want: ["plainTexture"], follows: false },
            { tag: "plain, Qt scaling, digital zoom", camera: "C_1", resample: -1, zoom: true, want: ["plainTexture"],
              follows: false },
            { tag: "fisheye without layout", camera: "C_20", resample: 0, zoom: false, want: [], follows: true },
            { tag: "fisheye without layout, Qt scaling", camera: "C_20", resample: -1, zoom: false,
              want: ["plainTexture"], follows: false },
            { tag: "fisheye with layout", camera: "C_20", resample: 0, zoom: false, fisheye: Bench.oneCell("1R"),
              want: ["fisheyeCover"], follows: false },
            { tag: "fisheye with layout, Qt scaling", camera: "C_20", resample: -1, zoom: false,
              fisheye: Bench.oneCell("1R"), want: ["fisheyeCover"], follows: false },
            { tag: "stereo", camera: "C_23", resample: 0, zoom: false, want: ["stereoEffect"], follows: false },
            { tag: "stereo, Qt scaling", camera: "C_23", resample: -1, zoom: false, want: ["stereoEffect"], follows: false },
            { tag: "multi-sensor without layout", camera: "C_24", resample: 0, zoom: false, want: [], follows: true },
            { tag: "multi-sensor with layout", camera: "C_24", resample: 0, zoom: false,
              multisensor: { layoutName: "1R", scheme: Layout.getLayout_1x1(), panoramaIdx: -1 },
              want: ["multisensorCover"], follows: false },
            { tag: "field mode", camera: "C_25", resample: 0, zoom: false, want: ["weaveEffect"], follows: false },
            { tag: "field mode, digital zoom", camera: "C_25", resample: -1, zoom: true, want: ["weaveEffect"], follows: false }
        ]
    }
    function test_truth_table(data) {
        ClientSettingsPlugin.viewCellResampleType = data.resample
        var s = playing(data.camera, { digitalZoomLaunched: data.zoom })
        if (data.fisheye)
            s.effects.setFisheyeLayoutInfo(data.fisheye)
        if (data.multisensor)
            s.effects.setMultisensorLayoutInfo(data.multisensor)
        compare(loaded(s), data.want)
        compare(s.effects.logic.noShader, data.want.filter(function (n) { return n !== "plainTexture" }).length === 0)
        compare(s.effects.videoFollowsItemSize, data.follows)
        compare(s.tile.videoFollowsItemSize, data.follows)
        // The tile resamples as set, and keeps bilinear under Qt's scaling.
        compare(s.tile.resampleType, data.resample >= 0 ? data.resample : ViewCellExt.ViewCell.ResampleTypeBilinear)
        var plain = findChild(s.effects, "plainTexture")
        if (plain.active) {
            // The video item keeps the stream's size (what the snapshot and the shaders draw from).
            compare([s.tile.videoOutput.width, s.tile.videoOutput.height],
                    [s.tile.resolution.width, s.tile.resolution.height])
            if (data.zoom) {
                // The zoom draws the layer: the layer carries the picture in a texture at the
                // stream's size, and the zoom enlarges the whole picture.
                compare(plain.item.sourceItem, s.tile.videoOutput)
                verify(plain.item.hideSource)
                compare([plain.item.width, plain.item.height], [s.tile.resolution.width, s.tile.resolution.height])
                compare([plain.item.textureSize.width, plain.item.textureSize.height],
                        [s.tile.resolution.width, s.tile.resolution.height])
                compare(shownCorners(s, s.tile), [0, 0, s.tile.resolution.width, s.tile.resolution.height])
            } else {
                // No texture: the video item itself is drawn scaled onto the layer.
                compare(plain.item, null)
                compare(shownCorners(s, s.effects), [0, 0, 400, 300])
            }
        } else if (data.follows) {
            compare([s.tile.videoOutput.width, s.tile.videoOutput.height], [400, 300])
            compare(shownCorners(s, s.tile), [0, 0, 400, 300])
        }
    }

    // Where the video item's corners are drawn, in an item's coordinates (rounded to 1/100 px).
    function shownCorners(s, item) {
        var out = s.tile.videoOutput
        var a = out.mapToItem(item, 0, 0), b = out.mapToItem(item, out.width, out.height)
        return [a.x, a.y, b.x, b.y].map(function (v) { return Math.round(v * 100) / 100 })
    }

    // The picture of Qt's scaling follows the layer wherever the layer lies beside its tile (the
    // fitted picture in the middle of a larger tile, a moved layer), and gives way to the zoom's
    // texture and to the tile's own resampling; each change back puts it on the layer again.
    function test_qt_scaling_follows_the_layer() {
        ClientSettingsPlugin.viewCellResampleType = -1
        var s = playing("C_1", { originalRatio: true })
        var plain = findChild(s.effects, "plainTexture")
        var onLayer = function (what) {
            compare(plain.item, null, what)
            compare(shownCorners(s, s.effects), [0, 0, s.effects.width, s.effects.height], what)
        }
        compare([s.effects.width, s.effects.height], [400, 225])
        s.effects.y = 37.5
        onLayer("fitted, in the middle")
        compare(shownCorners(s, s.tile), [0, 37.5, 400, 262.5])
        s.effects.x = 10
        s.tile.width = 300
        compare([s.effects.width, s.effects.height], [300, 168.75])
        onLayer("moved, tile narrower")
        s.effects.digitalZoomLaunched = true
        verify(plain.item !== null)
        compare(shownCorners(s, s.tile), [0, 0, 640, 360])
        s.effects.digitalZoomLaunched = false
        onLayer("zoom closed")
        ClientSettingsPlugin.viewCellResampleType = 0
        verify(!plain.active)
        compare(shownCorners(s, s.tile), [0, 0, 300, 300])
        ClientSettingsPlugin.viewCellResampleType = -1
        onLayer("Qt scaling again")
    }

    function test_hardware_acceleration_passes_through() {
        var s = playing("C_1")
        compare(s.tile.hardwareAcceleration, 0)
        ClientSettingsPlugin.viewCellHardwareAcceleration = true
        compare(s.tile.hardwareAcceleration, 1)
        compare(s.effects.viewCellHardwareAcceleration, true)
    }

    // The layer's size: the stream's under digital zoom (the stereo output's for a stereo
    // camera), the fitted picture with originalRatio, else the tile.
    function test_size_data() {
        return [
            { tag: "tile", camera: "C_1", props: {}, want: [400, 300] },
            { tag: "fitted", camera: "C_1", props: { originalRatio: true }, want: [400, 400 * 360 / 640] },
            { tag: "fitted, narrow stream", camera: "C_20", props: { originalRatio: true }, want: [400, 300] },
            { tag: "digital zoom", camera: "C_1", props: { digitalZoomLaunched: true }, want: [640, 360] },
            { tag: "digital zoom over fitted", camera: "C_1", props: { digitalZoomLaunched: true, originalRatio: true },
              want: [640, 360] },
            { tag: "stereo under digital zoom", camera: "C_23", props: { digitalZoomLaunched: true }, want: [640, 480] },
            { tag: "stereo", camera: "C_23", props: {}, want: [400, 300] }
        ]
    }
    function test_size(data) {
        var s = playing(data.camera, data.props)
        compare([s.effects.width, s.effects.height], data.want)
    }

    function test_fisheye_records() {
        var s = playing("C_20")
        var cover = findChild(s.effects, "fisheyeCover")
        compare(s.effects.fisheyeLayoutName, "1O")
        compare(s.effects.getFisheyeLayoutInfo(),
                { isLinked: false, isPanorama: false, layoutName: "1O", originalIdx: 0, panLocList: [0],
                  scheme: Layout.getLayout_1x1(), tiltLocList: [0], zoomValueList: [1] })
        s.effects.setFisheyeLayoutScheme("1O3R", 4, Layout.getLayout_2x2().cellRect, 0, false, false)
        verify(cover.active)
        compare(s.effects.fisheyeLayoutName, "1O3R")
        var info = s.effects.getFisheyeLayoutInfo()
        compare([info.layoutName, info.originalIdx, info.isLinked, info.scheme.cellRect.length], ["1O3R", 0, false, 4])
        // Every named mode keeps the cover (the circle and the panorama are modes of it); a missing
        // name unloads it.
        var names = [["1O", true, "1O"], ["1P", true, "1P"], ["", false, "1O"], [undefined, false, "1O"]]
        for (var i = 0; i < names.length; ++i) {
            s.effects.setFisheyeLayoutInfo(Bench.circleAndRegions())
            verify(cover.active)
            s.effects.setFisheyeLayoutScheme(names[i][0], 1, Layout.getLayout_1x1().cellRect, 0, false, false)
            compare(cover.active, names[i][1], String(names[i][0]))
            compare(s.effects.fisheyeLayoutName, names[i][2])
        }
        // The record of a loaded cover round-trips.
        var record = Bench.circleAndRegions()
        record.panLocList = [0, 120, 10, 20]; record.tiltLocList = [0, 30, 40, 50]; record.zoomValueList = [1, 2, 1.5, 1]
        s.effects.setFisheyeLayoutInfo(record)
        compare(s.effects.getFisheyeLayoutInfo(), record)
    }

    function test_schemes_of_other_cameras_ignored() {
        var s = playing("C_1")
        s.effects.setFisheyeLayoutScheme("1O3R", 4, Layout.getLayout_2x2().cellRect, 0, false, false)
        s.effects.setMultisensorLayoutScheme("2R", 4, Layout.getLayout_2x2().cellRect, 0)
        compare(loaded(s), [])
        compare(s.effects.fisheyeLayoutName, "")
        compare(s.effects.getMultisensorLayoutInfo(), {})
    }

    function test_camera_that_stops_being_fisheye_unloads_the_cover() {
        var s = playing("C_20")
        s.effects.setFisheyeLayoutInfo(Bench.oneCell("1R"))
        verify(findChild(s.effects, "fisheyeCover").active)
        s.tile.stop()
        s.tile.camId = "C_1"
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        verify(!s.tile.isFisheye)
        verify(!findChild(s.effects, "fisheyeCover").active)
        compare(s.effects.fisheyeLayoutName, "")
    }

    function test_multisensor_records() {
        var s = playing("C_24")
        compare(s.effects.getMultisensorLayoutInfo(), {})
        compare(s.effects.multisensorLayoutName, "")
        s.effects.setMultisensorLayoutScheme("1P3R", 4, Layout.getLayout_2x2().cellRect, 0)
        compare(s.effects.multisensorLayoutName, "1P3R")
        var info = s.effects.getMultisensorLayoutInfo()
        compare([info.layoutName, info.panoramaIdx, info.zoomValueList], ["1P3R", 0, [1, 1, 1, 1]])
        s.effects.setMultisensorLayoutScheme("1O", 1, Layout.getLayout_1x1().cellRect, 0)
        compare(s.effects.getMultisensorLayoutInfo(), {})
    }

    // The overlay comes with a camera, on the layer or in the fisheye cover's undewarped picture.
    function test_overlay_place() {
        var s = playing("C_20")
        var overlay = findChild(s.effects, "overlay")
        verify(overlay.active)
        compare(overlay.parent, s.effects)
        s.effects.setFisheyeLayoutInfo(Bench.circleAndRegions())
        var original = findChild(s.effects, "fisheyeView_0")
        compare(overlay.parent, original)
        compare([overlay.width, overlay.height], [original.width, original.height])
        s.effects.setFisheyeLayoutInfo(Bench.oneCell("1R"))   // no undewarped picture
        compare(overlay.parent, s.effects)
        s.tile.stop()
        s.tile.camId = ""
        verify(!overlay.active)
    }

    // Wheel notches over a dewarped view: times or divided by 1.05 each, but not while linked or in a
    // transition; the full-view panorama keeps 1 and the aerial view at least 2.
    function test_fisheye_wheel_data() {
        var T = KorvQuick.FisheyeDewarpMesh
        return [
            { tag: "rectilinear up", type: T.DewarpRectilinear, start: 1, notches: 3, want: Math.pow(1.05, 3) },
            { tag: "rectilinear down", type: T.DewarpRectilinear, start: 2, notches: -2, want: 2 / 1.05 / 1.05 },
            { tag: "linked", type: T.DewarpRectilinear, start: 1.5, notches: 3, linked: true, want: 1.5 },
            { tag: "in transition", type: T.DewarpRectilinear, start: 1.5, notches: 3, transition: true, want: 1.5 },
            { tag: "full-view panorama", type: T.DewarpFullviewpanorama, start: 1, notches: 4, want: 1 },
            { tag: "aerial view at least 2", type: T.DewarpAerialView, start: 2, notches: -3, want: 2 },
            { tag: "aerial view up", type: T.DewarpAerialView, start: 2, notches: 1, want: 2.1 }
        ]
    }
    function test_fisheye_wheel(data) {
        var s = playing("C_20")
        s.effects.setFisheyeLayoutInfo(Bench.oneCell("1R"))
        var view = findChild(s.effects, "fisheyeView_0")
        view.dewarpType = data.type
        view.isLinked = !!data.linked
        view.enableTransition = !!data.transition
        view.transitionType = data.type
        view.zoom = data.start
        mouseWheel(view, 200, 150, 0, data.notches * 120)
        fuzzyCompare(view.zoom, data.want, 1e-9)
    }

    // A drag moves the view; a linked view asks its partners to follow.
    function test_fisheye_drag() {
        var s = playing("C_20")
        s.effects.setFisheyeLayoutInfo(Bench.oneCell("1R"))
        var view = findChild(s.effects, "fisheyeView_0")
        var linked = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: 'triggerLinkedPan' }", tc)
        linked.target = view
        var pan = view.pan, region = JSON.stringify(view.dewarpRegion)
        mouseDrag(view, 100, 150, 100, 0)
        verify(view.pan !== pan)
        verify(JSON.stringify(view.dewarpRegion) !== region)
        compare(linked.count, 0)
        view.isLinked = true
        pan = view.pan
        // The region mode's aerial view turns about its centre: a drag across the line from it.
        mouseDrag(view, 100, 150, 0, 60)
        verify(view.pan !== pan)
        verify(linked.count > 0)
    }

    // Presses on a cover select the cell and start the drag; the release ends it.
    function test_cover_presses() {
        var s = playing("C_20")
        s.effects.setFisheyeLayoutInfo(Bench.circleAndRegions())
        var spies = {}
        ;["requireSelectedCell", "setDragNDropCellInfo", "createAndDraggingDNDCellItemIfNotInCell",
          "destroyDragNDropCellItem"].forEach(function (name) {
            spies[name] = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: '" + name + "' }", tc)
            spies[name].target = s.effects
        })
        var view = findChild(s.effects, "fisheyeView_1")
        mousePress(view, 20, 30)
        compare(spies.requireSelectedCell.count, 1)
        compare(Array.prototype.slice.call(spies.setDragNDropCellInfo.signalArguments[0]), [220, 30])
        mouseMove(view, 40, 30)
        compare(Array.prototype.slice.call(spies.createAndDraggingDNDCellItemIfNotInCell.signalArguments[0]), [240, 30])
        mouseRelease(view, 40, 30)
        compare(spies.destroyDragNDropCellItem.count, 1)
    }

    // The multi-sensor zoom stays within 1 to 4 whatever the wheel does, and is 1 outside the
    // rectilinear view (the panorama over two regions: the panorama above, between their outlines).
    function test_multisensor_wheel_data() {
        return [
            { tag: "rectilinear up", view: 1, at: [50, 50], notches: [2], want: 1.05 * 1.05 },
            { tag: "rectilinear far up", view: 1, at: [50, 50], notches: [40, 10], want: 4 },
            { tag: "rectilinear far down", view: 1, at: [50, 50], notches: [5, -40], want: 1 },
            { tag: "panorama", view: 0, at: [200, 10], notches: [5], want: 1 }
        ]
    }
    function test_multisensor_wheel(data) {
        var s = playing("C_24")
        s.effects.setMultisensorLayoutInfo({ layoutName: "1P2R" })
        var view = findChild(s.effects, "multisensorView_" + data.view)
        for (var i = 0; i < data.notches.length; ++i)
            mouseWheel(view, data.at[0], data.at[1], 0, data.notches[i] * 120)
        fuzzyCompare(view.zoom, data.want, 1e-9)
        verify(view.zoom >= 1 && view.zoom <= 4)
    }

    // This suite runs on the software renderer: the shader items say they draw nothing, and their
    // logic runs.
    function test_software_renderer_warns() {
        ignoreWarning(/ShaderEffect: the software renderer draws no shaders/)
        var view = createTemporaryQmlObject("import 'qrc:/Kesl2/KorvQuick/KvViewCell'; FisheyeDewarp { width: 200; height: 100 }", tc)
        verify(view !== null)
        compare(GraphicsInfo.api, GraphicsInfo.Software)
        view.resolution = Qt.size(960, 720)
        view.fisheyeInfo = { centerPos: { x: 480, y: 360 }, radius: 340 }
        view.tilt = 90
        fuzzyCompare(view.srcCenterPoint.x, 480, 1e-6)
        fuzzyCompare(view.srcCenterPoint.y, 360, 1e-6)
    }

    // A point alone (zero width and height) asks the mesh with an empty rectangle.
    function test_pptz_point_and_rect() {
        var logic = createTemporaryQmlObject("import 'qrc:/Kesl2/KorvQuick/KvViewCell'; PanoramicPTZLogic {}", tc)
        verify(logic !== null)
        var asked = []
        logic.mesh = { getPPTZParameter: function (point, rect) { asked.push([point.x, point.y, rect.x, rect.y, rect.width, rect.height]); return {} } }
        logic.getPPTZParameter(Qt.rect(30, 40, 0, 0))
        logic.getPPTZParameter(Qt.rect(30, 40, 20, 10))
        compare(asked, [[30, 40, 0, 0, 0, 0], [30, 40, 30, 40, 20, 10]])
    }

    // Asked through the layer, it loads the cover and answers from the first dewarped view.
    function test_pptz_through_the_layer() {
        var s = playing("C_20")
        var p = s.effects.getPPTZParameter(Qt.rect(200, 150, 0, 0))
        verify(findChild(s.effects, "fisheyeCover").active)
        compare(p.resolution, Qt.size(960, 720))
        compare(p.radius, 0)
    }
}
