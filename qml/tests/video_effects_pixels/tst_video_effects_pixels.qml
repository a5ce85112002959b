import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import KExtension.ShaderEffect 1.0 as KorvQuick
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common/Pixels.js" as Pixels
import "../video_effects/EffectsBench.js" as Bench

// The shader module's pictures under Mesa: the weave of stacked fields, the stereo left eye, the
// fisheye dewarp of a drawn lens (mask, straight lines, rings as bands), and the effects layer over
// the stream fixture's cameras with the pointer.
TestCase {
    id: tc
    name: "VideoEffectsPixels"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Item {
        id: stage
        width: 1000; height: 700
    }

    Component {
        id: halves
        Item {
            property color upper: "red"
            property color lower: "blue"
            property bool sideBySide: false
            Rectangle { width: sideBySide ? parent.width / 2 : parent.width; height: sideBySide ? parent.height : parent.height / 2; color: parent.upper }
            Rectangle {
                x: sideBySide ? parent.width / 2 : 0; y: sideBySide ? 0 : parent.height / 2
                width: sideBySide ? parent.width / 2 : parent.width; height: sideBySide ? parent.height : parent.height / 2
                color: parent.lower
            }
        }
    }

    // Rows of four colours in bands that shift by one per row: adjacent rows always differ.
    // fields: the even rows in the upper half, the odd ones in the lower half.
    Component {
        id: rowPattern
        Canvas {
            width: 96; height: 64
            property bool fields: false
            renderStrategy: Canvas.Immediate
            onPaint: {
                var ctx = getContext("2d"), colours = ["#ff0000", "#00ff00", "#0000ff", "#ffffff"]
                for (var r = 0; r < height; ++r) {
                    var row = !fields ? r : (r < height / 2 ? 2 * r : 2 * (r - height / 2) + 1)
                    for (var b = 0; b < width / 12; ++b) {
                        ctx.fillStyle = colours[(b + row) % 4]
                        ctx.fillRect(b * 12, r, 12, 1)
                    }
                }
            }
        }
    }

    Component { id: weaveComponent; WeaveShaderEffect {} }
    Component { id: stereoComponent; BeautyFistShaderEffect {} }
    Component { id: fisheyeComponent; FisheyePicture {} }
    Component { id: dewarpComponent; FisheyeDewarp {} }

    Component {
        id: cellComponent
        Item {
            id: cell
            property alias tile: tile
            property alias effects: effects
            // Sized as a layout cell sizes it: the fitted picture while the video follows the tile.
            KvViewCell {
                id: tile
                property bool isEmpty: camId === ""
                readonly property bool fitted: effects.originalRatio && videoFollowsItemSize
                width: fitted ? fit.fittedSize.width : cell.width
                height: fitted ? fit.fittedSize.height : cell.height
                x: (cell.width - width) / 2
                y: (cell.height - height) / 2
                ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"
            }
            FitRatioCalculator {
                id: fit
                sourceSize: tile.resolution
                displaySize: Qt.size(cell.width, cell.height)
            }
            VideoShaderEffects {
                id: effects
                viewCell: tile
                fittedSize: fit.fittedSize
                x: tile.x + (tile.width - width) / 2
                y: tile.y + (tile.height - height) / 2
            }
        }
    }

    function make(component, props) {
        var o = createTemporaryObject(component, stage, props || {})
        verify(o !== null)
        return o
    }

    function grabOf(item) {
        verify(benchControl.drawNow(item), "a frame drawn")
        return grabImage(item)
    }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        ClientSettingsPlugin.viewCellResampleType = 0
    }
    function cleanupTestCase() {
        ClientSettingsPlugin.viewCellResampleType = -1
        fm.reset()
    }

    function test_weave_alternates_the_halves() {
        var source = make(halves, { width: 64, height: 64 })
        var weave = make(weaveComponent, { x: 100, srcItem: source, width: 64, height: 64 })
        var img = grabOf(weave)
        img.save(benchControl.screenshotPath("weave_halves"))
        for (var y = 0; y < 64; ++y) {
            var want = y % 2 === 0 ? "#ff0000" : "#0000ff"
            for (var x = 4; x < 64; x += 15)
                verify(Pixels.near(img.pixel(x, y), want, 8), "row " + y + " at " + x + ": " + Pixels.channels(img.pixel(x, y)))
        }
    }

    function test_weave_rebuilds_the_frame() {
        var frame = make(rowPattern, { fields: false })
        var stacked = make(rowPattern, { fields: true, y: 100 })
        var weave = make(weaveComponent, { x: 200, srcItem: stacked, width: 96, height: 64 })
        var want = grabOf(frame), got = grabOf(weave)
        got.save(benchControl.screenshotPath("weave_fields"))
        var wrong = 0
        for (var y = 0; y < 64; ++y)
            for (var x = 0; x < 96; ++x)
                if (!Pixels.near(got.pixel(x, y), want.pixel(x, y), 8))
                    ++wrong
        compare(wrong, 0)
    }

    function test_stereo_shows_the_left_half() {
        var source = make(halves, { width: 200, height: 100, sideBySide: true })
        var stereo = make(stereoComponent, { x: 300, srcItem: source, resolution: Qt.size(200, 100) })
        compare(stereo.outputSize, Qt.size(100, 100))
        stereo.width = stereo.outputSize.width
        stereo.height = stereo.outputSize.height
        var img = grabOf(stereo)
        img.save(benchControl.screenshotPath("stereo_left"))
        for (var y = 2; y < 100; y += 12)
            for (var x = 2; x < 100; x += 12)
                verify(Pixels.near(img.pixel(x, y), "#ff0000", 8), x + "," + y + ": " + Pixels.channels(img.pixel(x, y)))
    }

    function dewarped(props) {
        var picture = make(fisheyeComponent)
        var view = make(dewarpComponent, {
            x: 500, width: 300, height: 200, srcItem: picture, hideSource: false,
            resolution: Qt.size(picture.width, picture.height),
            fisheyeInfo: { centerPos: { x: picture.cx, y: picture.cy }, radius: picture.radius }
        })
        for (var k in props)
            view[k] = props[k]
        return { picture: picture, view: view, source: grabOf(picture), img: grabOf(view) }
    }

    // Everything the lens cannot see (farther than the radius from the centre) is black; inside,
    // the view shows the picture's pixel its direction lands on.
    function test_dewarp_mask() {
        var d = dewarped({ dewarpType: KorvQuick.FisheyeDewarpMesh.DewarpRectilinear, pan: 30, tilt: 10, zoom: 1 })
        d.img.save(benchControl.screenshotPath("dewarp_mask"))
        var black = 0, shown = 0
        for (var y = 1; y < 200; y += 6) {
            for (var x = 1; x < 300; x += 6) {
                var p = d.view.dewarpMesh.pictureAt((x + 0.5) / 300, (y + 0.5) / 200)
                var r = Math.hypot(p.x - d.picture.cx, p.y - d.picture.cy)
                if (r > d.picture.radius + 1.5) {
                    verify(Pixels.near(d.img.pixel(x, y), "#000000", 8), "outside at " + x + "," + y)
                    ++black
                } else if (r < d.picture.radius - 2) {
                    // Only where the picture is even around the point (not on a ring's edge).
                    var c = d.source.pixel(Math.floor(p.x), Math.floor(p.y)), even = true
                    for (var dy = -2; dy <= 2; ++dy)
                        for (var dx = -2; dx <= 2; ++dx)
                            even = even && Pixels.near(d.source.pixel(Math.floor(p.x) + dx, Math.floor(p.y) + dy), c, 4)
                    if (!even)
                        continue
                    verify(Pixels.near(d.img.pixel(x, y), c, 24), "inside at " + x + "," + y + ": "
                           + Pixels.channels(d.img.pixel(x, y)) + " not " + Pixels.channels(c))
                    ++shown
                }
            }
        }
        verify(black > 100 && shown > 100, black + " black, " + shown + " shown")
        verify(benchControl.compareToReference(benchControl.screenshotPath("dewarp_mask"), "dewarp_mask.png", { fraction: 0.01, step: 32 }))
    }

    // A rectilinear view keeps straight lines straight: at pan 0 the cross's arm along pan 0 runs
    // down the view's middle.
    function test_dewarp_rectilinear_keeps_the_cross_straight() {
        var d = dewarped({ dewarpType: KorvQuick.FisheyeDewarpMesh.DewarpRectilinear, pan: 0, tilt: 44, zoom: 1 })
        d.img.save(benchControl.screenshotPath("dewarp_rectilinear"))
        var pts = []
        for (var y = 0; y < 200; ++y) {
            var sum = 0, n = 0
            for (var x = 100; x < 200; ++x) {
                var c = Pixels.channels(d.img.pixel(x, y))
                if (c[0] > 220 && c[1] > 220 && c[2] > 220) { sum += x; ++n }
            }
            if (n > 0 && n < 20)
                pts.push([y, sum / n])
        }
        verify(pts.length > 150, pts.length + " rows show the line")
        // Least squares x = a y + b.
        var sy = 0, sx = 0, syy = 0, sxy = 0
        pts.forEach(function (p) { sy += p[0]; sx += p[1]; syy += p[0] * p[0]; sxy += p[0] * p[1] })
        var m = pts.length, a = (m * sxy - sy * sx) / (m * syy - sy * sy), b = (sx - a * sy) / m
        var worst = 0
        pts.forEach(function (p) { worst = Math.max(worst, Math.abs(p[1] - (a * p[0] + b))) })
        verify(worst < 2, "residual " + worst)
        verify(Math.abs(a * 100 + b - 150) < 3, "through the middle: " + (a * 100 + b))
        verify(benchControl.compareToReference(benchControl.screenshotPath("dewarp_rectilinear"), "dewarp_rectilinear.png", { fraction: 0.01, step: 32 }))
    }

    // The full-view panorama turns the rings into horizontal bands: along a row (away from the
    // cross's four arms) the colour does not change, and the bands alternate down the view.
    function test_dewarp_panorama_bands() {
        var d = dewarped({ dewarpType: KorvQuick.FisheyeDewarpMesh.DewarpFullviewpanorama, pan: 0, zoom: 1 })
        d.img.save(benchControl.screenshotPath("dewarp_panorama"))
        var rowColours = []
        for (var y = 1; y < 199; ++y) {
            // Skip rows at a ring's edge: the radius there is a multiple of the ring width.
            var r = d.picture.radius * (1 - (y + 0.5) / 200)
            var edge = Math.abs(r / d.picture.ring - Math.round(r / d.picture.ring)) * d.picture.ring
            // and near the centre, where the cross's arms widen.
            if (edge < 2.5 || r < 40)
                continue
            var first = null
            for (var x = 0; x < 300; x += 5) {
                var s = (x + 0.5) / 300, arm = Math.abs(s * 4 - Math.round(s * 4)) * 300 / 4
                if (arm < 8)
                    continue
                var c = d.img.pixel(x, y)
                if (first === null)
                    first = c
                verify(Pixels.near(c, first, 24), "row " + y + " at " + x + ": " + Pixels.channels(c) + " vs " + Pixels.channels(first))
            }
            rowColours.push(Pixels.near(first, d.picture.inner, 40) ? "in" : Pixels.near(first, d.picture.outer, 40) ? "out" : "?")
        }
        verify(rowColours.indexOf("?") < 0, rowColours.join(" "))
        var changes = 0
        for (var i = 1; i < rowColours.length; ++i)
            if (rowColours[i] !== rowColours[i - 1])
                ++changes
        verify(changes >= 6, changes + " band changes")
        verify(benchControl.compareToReference(benchControl.screenshotPath("dewarp_panorama"), "dewarp_panorama.png", { fraction: 0.01, step: 32 }))
    }

    function playingCell(camera, props, x, y) {
        var cell = make(cellComponent, { x: x, y: y, width: 320, height: 240 })
        for (var k in (props || {}))
            cell.effects[k] = props[k]
        cell.tile.camId = camera
        cell.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(cell.tile.playState, KvViewCellPlayState.playing)
        return cell
    }

    // Qt's scaling (no resampling setting): the picture the video item draws scaled onto the layer is
    // the one a texture of it at the layer's size shows (how this scaling drew it before), smaller
    // and larger than the stream, stretched and fitted, the layer in the middle of its tile.
    function test_qt_scaling_picture_data() {
        return [
            { tag: "fisheye rings, smaller", camera: "C_20", size: [320, 240] },
            { tag: "test pattern, fitted in the middle", camera: "C_24", size: [320, 240], fitted: true },
            { tag: "test pattern, stretched", camera: "C_24", size: [300, 200] },
            { tag: "second stream, larger", camera: "C_1", stream: 2, size: [450, 290] }
        ]
    }
    function test_qt_scaling_picture(data) {
        ClientSettingsPlugin.viewCellResampleType = -1
        var cell = make(cellComponent, { width: data.size[0], height: data.size[1] })
        cell.effects.originalRatio = !!data.fitted
        cell.tile.streamIdx = data.stream || 1
        cell.tile.camId = data.camera
        cell.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(cell.tile.playState, KvViewCellPlayState.playing)
        var layer = cell.effects, stream = cell.tile.resolution
        verify(findChild(layer, "plainTexture").active)
        verify(!data.fitted || layer.y >= 10, "the fitted layer lies in the middle: " + layer.y)
        var texture = createTemporaryQmlObject("import QtQuick 2.15; ShaderEffectSource {}", stage)
        texture.x = 500
        texture.width = layer.width
        texture.height = layer.height
        texture.sourceItem = cell.tile.videoOutput
        texture.textureSize = Qt.size(Math.ceil(Math.min(layer.width, stream.width)), Math.ceil(Math.min(layer.height, stream.height)))
        var got = grabOf(layer), want = grabOf(texture)
        got.save(benchControl.screenshotPath("qt_scaling_" + data.camera + "_" + data.size.join("x")))
        compare([got.width, got.height], [want.width, want.height])
        var wrong = 0, total = 0, worst = 0
        for (var y = 0; y < got.height; y += 2) {
            for (var x = 0; x < got.width; x += 2) {
                var a = Pixels.channels(got.pixel(x, y)), b = Pixels.channels(want.pixel(x, y))
                var d = Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]))
                worst = Math.max(worst, d)
                wrong += d > 24 ? 1 : 0
                ++total
            }
        }
        verify(wrong <= total / 200, wrong + " of " + total + " pixels apart, worst " + worst)
    }

    function same(a, b) {
        for (var y = 0; y < a.height; y += 4)
            for (var x = 0; x < a.width; x += 4)
                if (!Pixels.near(a.pixel(x, y), b.pixel(x, y), 2))
                    return false
        return true
    }

    // The pointer alone: over a fisheye camera's region view three wheel notches zoom by 1.05^3
    // and a drag to the right moves the picture; over a plain camera the wheel does nothing.
    function test_pointer_on_a_fisheye_cell() {
        var cell = playingCell("C_20", {}, 0, 0)
        cell.effects.setFisheyeLayoutInfo(Bench.oneCell("1R"))
        var view = findChild(cell.effects, "fisheyeView_0")
        var before = grabOf(cell)
        for (var i = 0; i < 3; ++i)
            mouseWheel(cell, 160, 120, 0, 120)
        fuzzyCompare(view.dewarpMesh.zoom, 2 * Math.pow(1.05, 3), 1e-9)
        var zoomed = grabOf(cell)
        verify(!same(before, zoomed))
        mouseDrag(cell, 100, 120, 120, 0)
        var dragged = grabOf(cell)
        dragged.save(benchControl.screenshotPath("pointer_fisheye"))
        verify(!same(zoomed, dragged))

        var plain = playingCell("C_1", {}, 400, 0)
        var plainBefore = grabOf(plain)
        mouseWheel(plain, 160, 120, 0, 360)
        verify(same(plainBefore, grabOf(plain)))
        compare([plain.effects.width, plain.effects.height], [320, 240])
    }

    // One camera's picture in the layer's forms: plain, fitted, woven, and a fisheye camera in a
    // rectilinear view (the sky beyond the lens black) and a panorama.
    function test_screenshot() {
        var plain = playingCell("C_1", {}, 0, 0)
        var fitted = playingCell("C_1", { originalRatio: true }, 330, 0)
        var woven = playingCell("C_25", {}, 660, 0)
        var rect = playingCell("C_20", {}, 0, 250)
        // Four rectilinear views at the horizon; the first, top left, is looked at.
        rect.effects.setFisheyeLayoutInfo({ layoutName: "Quad-View", panLocList: [0, 0, 0, 0], tiltLocList: [0, 0, 0, 0],
                                            zoomValueList: [1, 1, 1, 1] })
        var pano = playingCell("C_20", {}, 330, 250)
        pano.effects.setFisheyeLayoutInfo({ layoutName: "1P" })
        fm.advance(200)
        var img = grabOf(stage)
        img.save(benchControl.screenshotPath("effects_layer"))
        var c1 = Pixels.channels("#c83c28")
        verify(Pixels.near(img.pixel(160, 180), "#c83c28", 16), "plain: " + Pixels.channels(img.pixel(160, 180)))
        // Fitted: 320 x 180 in the middle of 240, the tile's background above and below.
        verify(Pixels.near(img.pixel(330 + 160, 120), "#c83c28", 16))
        verify(!Pixels.near(img.pixel(330 + 160, 15), "#c83c28", 16), "above the fitted picture")
        // Woven: the test pattern's bars run on through the middle (stacked fields break there).
        var wovenRowsEqual = 0
        for (var x = 660 + 20; x < 660 + 300; x += 40)
            if (Pixels.near(img.pixel(x, 0.45 * 240), img.pixel(x, 0.2 * 240), 24))
                ++wovenRowsEqual
        verify(wovenRowsEqual >= 6, wovenRowsEqual + " bars run through")
        // Rectilinear at the horizon: the lens sees nothing above it.
        for (var sx = 10; sx < 160; sx += 30)
            verify(Pixels.near(img.pixel(sx, 250 + 5), "#000000", 8), "sky at " + sx)
        verify(!Pixels.near(img.pixel(80, 250 + 115), "#000000", 8), "ground")
        // The panorama half shows rings as bands: two rows apart in colour at the same column.
        verify(!Pixels.near(img.pixel(330 + 240, 250 + 20), "#000000", 8))
    }
}
