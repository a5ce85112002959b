import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import KExtension.ShaderEffect 1.0 as KorvQuick
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData

// The fisheye cover over the fixture's ceiling (C_20), floor (C_21) and wall (C_22) cameras: the
// modes' cells and views, the starting values per mounting, linked panning, the record written
// back and restored, snapshots, the pointer on views and outlines, and auto pan.
TestCase {
    id: tc
    name: "FisheyeModes"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var types: KorvQuick.FisheyeDewarpMesh
    readonly property var camera: ({ ceiling: "C_20", floor: "C_21", wall: "C_22" })

    Component { id: sceneComponent; FisheyeScene {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        benchControl.clearConsole()
    }
    function cleanupTestCase() { fm.reset() }

    function playing(mount) {
        var s = createTemporaryObject(sceneComponent, tc)
        s.tile.camId = camera[mount]
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        compare(s.tile.fisheyeInfo.mountType, mount)
        return s
    }
    function view(s, i) { return findChild(s.cover, "fisheyeView_" + i) }
    function cell(s, i) { return findChild(s.cover, "fisheyeCell_" + i) }
    // A mode at once, with its starting values.
    function show(s, name) {
        s.cover.setLayoutInfo({ layoutName: name })
        compare(s.cover.layoutName, name)
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    // Each mode's cells, circle, flags and the dewarp type of each cell.
    function test_modes_data() {
        var R = types.DewarpRectilinear, P = types.DewarpFullviewpanorama, A = types.DewarpAerialView
        var half = [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
        return [
            { tag: "1O", rects: [[0, 0, 1, 1]], circle: 0, linked: false, panorama: false, types: [R], tip: "Original" },
            { tag: "1O3R", rects: half, circle: 0, linked: false, panorama: false, types: [R, R, R, R],
              tip: "1 Original + 3 Regions" },
            { tag: "1O8R", cells: 9, circle: 4, linked: false, panorama: false, types: [R, R, R, R, R, R, R, R, R],
              tip: "1 Original + 8 Regions" },
            { tag: "1P", rects: [[0, 0, 1, 1]], circle: -1, linked: false, panorama: true, types: [P], tip: "Panorama" },
            { tag: "2P", rects: [[0, 0, 1, 0.5], [0, 0.5, 1, 0.5]], circle: -1, linked: true, panorama: true,
              types: [P, P], tip: "Dual-Panorama" },
            { tag: "1R", rects: [[0, 0, 1, 1]], circle: -1, linked: false, panorama: false, types: [A], tip: "Region" },
            { tag: "Quad-View", rects: half, circle: -1, linked: false, panorama: false, types: [R, R, R, R],
              tip: "Quad-View" },
            { tag: "Linked Quad-View", rects: half, circle: -1, linked: true, panorama: false, types: [R, R, R, R],
              tip: "Linked Quad-View" }
        ]
    }
    function test_modes(data) {
        var s = playing("ceiling")
        show(s, data.tag)
        var info = s.cover.getLayoutInfo()
        compare([info.originalIdx, info.isLinked, info.isPanorama], [data.circle, data.linked, data.panorama])
        compare(FisheyeData.layout(data.tag).tip, data.tip)
        if (data.rects)
            compare(info.scheme.cellRect, data.rects)
        var cells = data.types.length
        compare(info.scheme.cellnumber, cells)
        for (var i = 0; i < cells; ++i) {
            var c = cell(s, i), v = view(s, i)
            var r = info.scheme.cellRect[i]
            fuzzyCompare(c.x, r[0] * 400, 1e-6)
            fuzzyCompare(c.width, r[2] * 400, 1e-6)
            fuzzyCompare(c.height, r[3] * 300, 1e-6)
            compare(v.dewarpType, data.types[i], "cell " + i)
            compare(v.enabled, i !== data.circle, "cell " + i)
            compare(v.isLinked, data.linked)
            // Each half of the dual panorama shows half of the circle.
            compare(v.width, c.width * (data.tag === "2P" ? 2 : 1))
        }
        if (data.circle >= 0)
            compare(s.cover.textureItem, view(s, data.circle))
        else
            compare(s.cover.textureItem, null)
    }

    // The starting values by mode and mounting, in the record and on the views.
    function test_start_values_data() {
        var ring = function (v) { return [v, v, v, v, 0, v, v, v, v] }
        return [
            { tag: "ceiling 1O3R", mount: "ceiling", mode: "1O3R", pan: [0, 360, 240, 120], tilt: [0, 44, 44, 44],
              zoom: [1, 1, 1, 1] },
            { tag: "floor 1O3R", mount: "floor", mode: "1O3R", pan: [0, 180, 300, 30], tilt: [0, -44, -44, -44],
              zoom: [1, 1, 1, 1] },
            { tag: "wall 1O3R", mount: "wall", mode: "1O3R", pan: [0, -44, 0, 44], tilt: [0, 0, 0, 0], zoom: [1, 1, 1, 1] },
            { tag: "ceiling 1O8R", mount: "ceiling", mode: "1O8R", pan: [315, 360, 45, 270, 0, 90, 225, 180, 135],
              tilt: ring(44), zoom: [1, 1, 1, 1, 1, 1, 1, 1, 1] },
            { tag: "floor 1O8R", mount: "floor", mode: "1O8R", pan: [225, 180, 135, 270, 0, 90, 315, 360, 45],
              tilt: ring(-44), zoom: [1, 1, 1, 1, 1, 1, 1, 1, 1] },
            { tag: "ceiling 1P", mount: "ceiling", mode: "1P", pan: [180], tilt: [0], zoom: [1] },
            { tag: "floor 1P", mount: "floor", mode: "1P", pan: [0], tilt: [0], zoom: [1] },
            { tag: "ceiling 1R", mount: "ceiling", mode: "1R", pan: [0], tilt: [44], zoom: [2] },
            { tag: "floor 1R", mount: "floor", mode: "1R", pan: [180], tilt: [-44], zoom: [2] },
            { tag: "wall 1R", mount: "wall", mode: "1R", pan: [0], tilt: [0], zoom: [2] },
            { tag: "ceiling 2P", mount: "ceiling", mode: "2P", pan: [90, 270], tilt: [0, 0], zoom: [1, 1] },
            { tag: "floor 2P", mount: "floor", mode: "2P", pan: [270, 90], tilt: [0, 0], zoom: [1, 1] },
            { tag: "ceiling Quad-View", mount: "ceiling", mode: "Quad-View", pan: [270, 360, 180, 90],
              tilt: [44, 44, 44, 44], zoom: [1, 1, 1, 1] },
            { tag: "floor Linked Quad-View", mount: "floor", mode: "Linked Quad-View", pan: [270, 180, 360, 90],
              tilt: [-44, -44, -44, -44], zoom: [1, 1, 1, 1] },
            { tag: "wall Quad-View", mount: "wall", mode: "Quad-View", pan: [-22, 22, -22, 22], tilt: [22, 22, -22, -22],
              zoom: [1, 1, 1, 1] },
            // Without values for the mounting: the view's own defaults.
            { tag: "wall 1O8R", mount: "wall", mode: "1O8R", pan: [0, 0, 0, 0, 0, 0, 0, 0, 0],
              tilt: [0, 0, 0, 0, 0, 0, 0, 0, 0], zoom: [1, 1, 1, 1, 1, 1, 1, 1, 1] }
        ]
    }
    function test_start_values(data) {
        var s = playing(data.mount)
        show(s, "Quad-View")
        // Chosen from another mode (no transition from there).
        s.cover.setLayoutScheme(data.mode)
        compare(s.cover.layoutName, data.mode)
        verify(!s.cover.transition.running)
        var info = s.cover.getLayoutInfo()
        compare([info.panLocList, info.tiltLocList, info.zoomValueList], [data.pan, data.tilt, data.zoom])
        for (var i = 0; i < data.pan.length; ++i) {
            var v = view(s, i)
            // The view keeps a turning pan within 0 to 360.
            compare(v.pan, data.mount === "wall" ? data.pan[i] : data.pan[i] % 360, "pan " + i)
            compare(v.tilt, data.tilt[i], "tilt " + i)
            compare(v.zoom, data.zoom[i], "zoom " + i)
        }
    }

    // The modes a wall lens cannot show: left out of the pop-up's model, and left for the circle
    // when the camera turns out to be wall-mounted.
    function test_wall_mounting_data() {
        return [{ tag: "1O8R" }, { tag: "2P" }, { tag: "Linked Quad-View" }, { tag: "Quad-View", stays: true }]
    }
    function test_wall_mounting(data) {
        var model = createTemporaryQmlObject("import 'qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget'; FisheyeLayoutModel {}", tc)
        var names = function () {
            var out = []
            for (var g = 0; g < model.count; ++g) {
                var modes = model.get(g).childModelRole
                for (var m = 0; m < modes.count; ++m)
                    out.push(modes.get(m).name)
            }
            return out
        }
        compare(names().indexOf(data.tag) >= 0, true)
        model.mountType = FisheyeData.mountType.wall
        compare(names().indexOf(data.tag) >= 0, !!data.stays)

        var s = playing("ceiling")
        show(s, data.tag)
        var info = JSON.parse(JSON.stringify(s.tile.fisheyeInfo))
        info.mountType = "wall"
        s.cover.fisheyeInfo = info
        compare(s.cover.layoutName, data.stays ? data.tag : "1O")
        verify(!s.cover.transition.running)
    }

    // Panning one view of a linked mode turns the others in the following order.
    function test_linked_panning_data() {
        return [
            { tag: "ceiling quad from cell 0", mount: "ceiling", mode: "Linked Quad-View", cell: 0, pan: 10,
              want: [10, 100, 280, 190] },
            { tag: "ceiling quad from cell 3", mount: "ceiling", mode: "Linked Quad-View", cell: 3, pan: 0,
              want: [180, 270, 90, 0] },
            { tag: "floor quad", mount: "floor", mode: "Linked Quad-View", cell: 0, pan: 10, want: [10, 280, 100, 190] },
            { tag: "ceiling dual panorama", mount: "ceiling", mode: "2P", cell: 0, pan: 30, want: [30, 210] },
            { tag: "floor dual panorama", mount: "floor", mode: "2P", cell: 1, pan: 300, want: [120, 300] },
            { tag: "unlinked quad", mount: "ceiling", mode: "Quad-View", cell: 0, pan: 10, want: [10, 360, 180, 90] }
        ]
    }
    function test_linked_panning(data) {
        var s = playing(data.mount)
        show(s, data.mode)
        s.cover.panCell(data.cell, data.pan)
        compare(s.cover.getLayoutInfo().panLocList, data.want)
        for (var i = 0; i < data.want.length; ++i)
            compare(view(s, i).pan, data.want[i] % 360, "cell " + i)
    }

    // A drag on a linked view: the partners follow, and the record holds what the views show.
    function test_drag_on_a_linked_view() {
        var s = playing("ceiling")
        show(s, "Linked Quad-View")
        mouseDrag(view(s, 0), 100, 75, 40, 0)
        var pans = s.cover.getLayoutInfo().panLocList
        verify(pans[0] !== 270, pans)
        for (var i = 0; i < 4; ++i)
            fuzzyCompare(view(s, i).pan, pans[i], 1e-9)
        fuzzyCompare(pans[1], (pans[0] + 90) % 360, 1e-9)
        fuzzyCompare(pans[3], (pans[0] + 180) % 360, 1e-9)
        fuzzyCompare(pans[2], (pans[0] + 270) % 360, 1e-9)
    }

    // A wheel step and a drag go into the record; the record restores them in another cover.
    function test_values_written_back_and_restored() {
        var s = playing("ceiling")
        show(s, "1O3R")
        mouseWheel(view(s, 1), 50, 50, 0, 120)
        mouseDrag(view(s, 2), 100, 75, -30, 20)
        var info = s.cover.getLayoutInfo()
        compare(info.zoomValueList, [1, view(s, 1).zoom, 1, 1])
        fuzzyCompare(view(s, 1).zoom, 1.05, 1e-9)
        compare([info.panLocList[2], info.tiltLocList[2]], [view(s, 2).pan, view(s, 2).tilt])
        verify(info.panLocList[2] !== 240 && info.tiltLocList[2] !== 44, JSON.stringify(info))
        compare(s.cover.layoutInfo, info)

        var other = playing("ceiling")
        other.cover.setLayoutInfo(info)
        compare(other.cover.getLayoutInfo(), info)
        for (var i = 1; i < 4; ++i) {
            compare(view(other, i).pan, view(s, i).pan)
            compare(view(other, i).tilt, view(s, i).tilt)
            compare(view(other, i).zoom, view(s, i).zoom)
        }
        // An empty record is the circle.
        other.cover.setLayoutInfo({})
        compare(other.cover.getLayoutInfo(), { isLinked: false, isPanorama: false, layoutName: "1O", originalIdx: 0,
                                               panLocList: [0], scheme: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] },
                                               tiltLocList: [0], zoomValueList: [1] })
        compare(benchControl.consoleMessages().filter(function (line) { return line.indexOf("[UI]") === 0 }), [])
    }

    // Records that cannot be restored whole restore the circle, with a log line; none is applied half.
    function test_bad_records_data() {
        var good = function (patch) {
            var r = { layoutName: "1O3R", scheme: { cellnumber: 4, cellRect: FisheyeData.grid2x2 }, originalIdx: 0,
                      isPanorama: false, isLinked: false, panLocList: [0, 10, 20, 30], tiltLocList: [0, 5, 5, 5],
                      zoomValueList: [1, 2, 2, 2] }
            for (var k in patch)
                r[k] = patch[k]
            return r
        }
        return [
            { tag: "text", info: "1O3R" },
            { tag: "list", info: [good({})] },
            { tag: "null", info: null },
            { tag: "unknown mode", info: good({ layoutName: "1O5R" }) },
            { tag: "no mode", info: good({ layoutName: undefined }) },
            { tag: "short pan list", info: good({ panLocList: [0, 10, 20] }) },
            { tag: "long zoom list", info: good({ zoomValueList: [1, 2, 2, 2, 2] }) },
            { tag: "tilt not a list", info: good({ tiltLocList: 5 }) },
            { tag: "not-a-number pan", info: good({ panLocList: [0, NaN, 20, 30] }) },
            { tag: "infinite zoom", info: good({ zoomValueList: [1, Infinity, 2, 2] }) },
            { tag: "pan as text", info: good({ panLocList: [0, "10", 20, 30] }) }
        ]
    }
    function test_bad_records(data) {
        var s = playing("ceiling")
        show(s, "Quad-View")
        s.cover.panCell(1, 33)
        benchControl.clearConsole()
        s.cover.setLayoutInfo(data.info)
        compare(s.cover.getLayoutInfo(), { isLinked: false, isPanorama: false, layoutName: "1O", originalIdx: 0,
                                           panLocList: [0], scheme: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] },
                                           tiltLocList: [0], zoomValueList: [1] })
        compare([view(s, 0).pan, view(s, 0).tilt, view(s, 0).zoom], [0, 0, 1])
        var log = benchControl.consoleMessages().filter(function (line) { return line.indexOf("[UI]") === 0 })
        compare(log.length, 1)
        verify(log[0].indexOf("[UI][Error][Fisheye cover] layout record not restored, showing the original circle: ") === 0,
               log[0])
    }

    function test_pptz_parameter() {
        var s = playing("ceiling")
        show(s, "1P")
        var p = s.cover.getPPTZParameter(Qt.rect(200, 150, 0, 0))
        compare(p.resolution, Qt.size(960, 720))
        compare([p.videoSize.width, p.videoSize.height], [400, 300])
        verify(p.position.x > 0 && p.position.y > 0, JSON.stringify(p))
    }

    // A snapshot shows the panorama at zoom 1 and a region at zoom 2 or more, at once.
    function test_snapshot_data() {
        return [
            { tag: "panorama", mode: "1P", zoom: 3, want: 1 },
            { tag: "region below 2", mode: "1R", zoom: 1.5, want: 2 },
            { tag: "region above 2", mode: "1R", zoom: 3, want: 3 }
        ]
    }
    function test_snapshot(data) {
        var s = playing("ceiling")
        s.cover.isSnapshot = true
        s.cover.setLayoutScheme(data.mode)
        verify(!s.cover.transition.running)
        compare(view(s, 0).enableTransition, false)
        s.cover.setLayoutInfo({ layoutName: data.mode, panLocList: [10], tiltLocList: [20], zoomValueList: [data.zoom] })
        compare(view(s, 0).zoom, data.want)
    }

    // Pressing a view focuses it and tells the cell; the focused view of several is framed.
    function test_selection() {
        var s = playing("ceiling")
        show(s, "Quad-View")
        var pressed = spy(s.cover, "cellPressed"), released = spy(s.cover, "cellReleased")
        var selected = spy(s.cover, "requireSelectedCell")
        mouseClick(view(s, 3), 20, 20)
        compare([pressed.count, released.count, selected.count], [1, 1, 1])
        compare(s.cover.focusedIndex, 3)
        var frames = [0, 1, 2, 3].map(function (i) { return findChild(s.cover, "fisheyeFocusFrame_" + i).visible })
        compare(frames, [false, false, false, true])
        compare(findChild(s.cover, "fisheyeFocusFrame_3").border.width, 1)
        compare(String(findChild(s.cover, "fisheyeFocusFrame_3").border.color), "#1c8cd4")
        show(s, "1R")
        compare(findChild(s.cover, "fisheyeFocusFrame_0").visible, false)
    }

    // On the circle of "1O3R" a drag inside a region's outline moves that region's centre to the
    // pointer; the wheel there zooms that region.
    function test_outline_drag_and_wheel() {
        var s = playing("ceiling")
        show(s, "1O3R")
        var circle = cell(s, 0), region = view(s, 1)
        var res = s.tile.resolution
        var centre = function () {
            var p = region.srcCenterPoint
            return Qt.point(p.x / res.width * circle.width, p.y / res.height * circle.height)
        }
        var from = centre()
        var to = Qt.point(from.x - 30, from.y + 25)
        mouseMove(circle, from.x, from.y)
        mousePress(circle, from.x, from.y)
        mouseMove(circle, (from.x + to.x) / 2, (from.y + to.y) / 2)
        mouseMove(circle, to.x, to.y)
        mouseRelease(circle, to.x, to.y)
        fuzzyCompare(region.srcCenterPoint.x / res.width, to.x / (circle.width - 1), 2e-3)
        fuzzyCompare(region.srcCenterPoint.y / res.height, to.y / (circle.height - 1), 2e-3)
        compare(s.cover.getLayoutInfo().panLocList[1], region.pan)
        // The other regions stay.
        compare(s.cover.getLayoutInfo().panLocList.slice(2), [240, 120])

        var here = centre()
        mouseWheel(circle, here.x, here.y, 0, -120)
        fuzzyCompare(region.zoom, 1 / 1.05, 1e-9)
        compare(s.cover.getLayoutInfo().zoomValueList, [1, region.zoom, 1, 1])
    }

    // Auto pan: speed / 5 degrees every 40 ms, on the views the mode pans.
    function test_auto_pan_data() {
        return [
            { tag: "region, speed 5", mount: "ceiling", mode: "1R", speed: 5, moving: [0] },
            { tag: "region, speed 1", mount: "ceiling", mode: "1R", speed: 1, moving: [0] },
            { tag: "linked quad", mount: "ceiling", mode: "Linked Quad-View", speed: 5, moving: [0, 1, 2, 3] },
            { tag: "focused region of 1O3R", mount: "ceiling", mode: "1O3R", focus: 2, speed: 5, moving: [2] },
            { tag: "focused view of the quad", mount: "floor", mode: "Quad-View", focus: 1, speed: 5, moving: [1] },
            { tag: "circle focused", mount: "ceiling", mode: "1O3R", focus: 0, speed: 5, moving: [] }
        ]
    }
    function test_auto_pan(data) {
        var s = playing(data.mount)
        show(s, data.mode)
        if (data.focus !== undefined)
            mouseClick(cell(s, data.focus), 10, 10)
        s.cover.setAutoPanSpeed(data.speed)
        var before = s.cover.getLayoutInfo().panLocList
        var steps = []
        var last = view(s, data.moving.length ? data.moving[0] : 0).pan
        var started = Date.now()
        s.cover.layoutInfoChanged.connect(function () {
            if (!data.moving.length)
                return
            var now = s.cover.getLayoutInfo().panLocList[data.moving[0]]
            if (now === last)
                return
            steps.push(Math.round(((now - last) % 360 + 360) % 360 * 1000) / 1000)
            last = now
        })
        s.cover.toggleAutoPan()
        compare(s.cover.autoPan.running, data.moving.length > 0)
        if (data.moving.length)
            tryVerify(function () { return steps.length >= 3 }, 10000, "three steps")
        else
            wait(440)   // nothing moves meanwhile
        var elapsed = Date.now() - started
        s.cover.toggleAutoPan()
        verify(!s.cover.autoPan.running)
        var after = s.cover.getLayoutInfo().panLocList
        for (var i = 0; i < before.length; ++i)
            compare(after[i] !== before[i], data.moving.indexOf(i) >= 0, "cell " + i)
        if (!data.moving.length)
            return
        // Each step the same size, about one per 40 ms.
        verify(steps.length >= 3 && steps.length <= Math.ceil(elapsed / 40) + 1, steps.length + " in " + elapsed)
        var size = data.speed / 5
        verify(steps.every(function (d) { return Math.abs(d - size) < 1e-6 || Math.abs(d - size - 360) < 1e-6 }),
               JSON.stringify(steps))
    }

    // Toggling on another focused region moves the panning there; a mode change stops it.
    function test_auto_pan_follows_the_focus() {
        var s = playing("ceiling")
        show(s, "Quad-View")
        mouseClick(cell(s, 1), 10, 10)
        s.cover.toggleAutoPan()
        compare(s.cover.autoPan.target, 1)
        mouseClick(cell(s, 2), 10, 10)
        s.cover.toggleAutoPan()
        compare([s.cover.autoPan.running, s.cover.autoPan.target], [true, 2])
        s.cover.toggleAutoPan()
        verify(!s.cover.autoPan.running)
        s.cover.toggleAutoPan()
        verify(s.cover.autoPan.running)
        s.cover.setLayoutScheme("1O3R")
        verify(!s.cover.autoPan.running)
    }

    // A wall lens turns back at its limit.
    function test_auto_pan_reverses_on_a_wall() {
        var s = playing("wall")
        show(s, "1R")
        s.cover.setAutoPanSpeed(5)
        s.cover.panCell(0, 88.5)
        var seen = []
        s.cover.layoutInfoChanged.connect(function () {
            var pan = s.cover.getLayoutInfo().panLocList[0]
            if (seen[seen.length - 1] !== pan)
                seen.push(pan)
        })
        s.cover.toggleAutoPan()
        tryVerify(function () { return seen.length >= 5 }, 2000)
        s.cover.toggleAutoPan()
        compare(seen.slice(0, 5), [89.5, 90, 89, 88, 87])
    }
}
