import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget"

// The animated changes between the whole circle and a panorama or a region, recorded as timelines
// of the values they run through.
TestCase {
    id: tc
    name: "FisheyeTransitions"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Component { id: sceneComponent; FisheyeScene {} }
    Component { id: transitionComponent; FisheyeTransition {} }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
    }
    function cleanupTestCase() { fm.reset() }

    // Every change of the transition's values, with its time from the start: {pan: [[t, v]...], ...}.
    function record(transition) {
        var start = Date.now()
        var line = { pan: [], tilt: [], zoom: [], type: [], running: [] }
        var keep = function (name) {
            return function () { line[name].push([Date.now() - start, transition[name]]) }
        }
        for (var name in line) {
            line[name].push([0, transition[name]])
            transition[name + "Changed"].connect(keep(name))
        }
        line.start = function () { start = Date.now() }
        return line
    }
    function values(list) { return list.map(function (e) { return Math.round(e[1] * 1000) / 1000 }) }
    function last(list) { return list[list.length - 1][1] }
    function inOutQuad(x) { return x < 0.5 ? 2 * x * x : 1 - Math.pow(-2 * x + 2, 2) / 2 }

    // The component alone, over the four changes and the mountings' starting points.
    function test_timelines_data() {
        return [
            { tag: "circle to panorama", from: "1O", to: "1P", wall: false, value: { pan: 0, tilt: 0, zoom: 1 },
              pan: [180, 0], zoom: [0, 1], types: [1], ms: 800 },
            { tag: "circle to panorama, wall", from: "1O", to: "1P", wall: true, value: { pan: 30, tilt: 0, zoom: 1 },
              pan: [0, 30], zoom: [0, 1], types: [1], ms: 800 },
            { tag: "panorama to circle", from: "1P", to: "1O", wall: false, value: { pan: 90, tilt: 0, zoom: 1 },
              pan: [90, 180], zoom: [1, 0], types: [1, 0], ms: 800 },
            { tag: "circle to region over 180", from: "1O", to: "1R", wall: false, value: { pan: 270, tilt: 44, zoom: 2 },
              panFrom: 360, pan: [0, 270], tilt: [0, 44], zoom: [0, 2], types: [4], ms: 1000 },
            { tag: "circle to region", from: "1O", to: "1R", wall: false, value: { pan: 100, tilt: 44, zoom: 2 },
              panFrom: 0, pan: [0, 100], tilt: [0, 44], zoom: [0, 2], types: [4], ms: 1000 },
            { tag: "circle to region, wall", from: "1O", to: "1R", wall: true, value: { pan: 250, tilt: 0, zoom: 2 },
              panFrom: 0, pan: [0, 250], tilt: [0, 0], zoom: [0, 2], types: [4], ms: 1000 },
            { tag: "region to circle", from: "1R", to: "1O", wall: false, value: { pan: 200, tilt: 44, zoom: 2 },
              pan: [200, 360], tilt: [44, 0], zoom: [2, 0], types: [4, 0], ms: 800 }
        ]
    }
    function test_timelines(data) {
        var t = createTemporaryObject(transitionComponent, tc)
        var done = []
        t.finished.connect(function (name) { done.push(name) })
        var line = record(t)
        line.start()
        verify(t.start(data.from, data.to, data.wall, data.value))
        var first = { pan: t.pan, zoom: t.zoom, type: t.type }
        tryCompare(t, "running", false, 3000)
        compare(done, [data.to])
        // Start and end values.
        compare([first.pan, first.zoom, first.type], [data.pan[0], data.zoom[0], data.types[0]])
        compare(last(line.pan), data.pan[1])
        compare(last(line.zoom), data.zoom[1])
        if (data.tilt)
            compare(last(line.tilt), data.tilt[1])
        compare(values(line.type).slice(1), data.types)
        // The whole change takes its time (the frames run late on a busy machine, never early).
        var ms = line.zoom[line.zoom.length - 1][0]
        verify(ms >= data.ms - 60 && ms < data.ms + 600, ms + " ms")
        if (data.panFrom !== undefined) {
            // Zoom first, then the pan from its starting point.
            var firstPanMove = line.pan.filter(function (e) { return e[1] !== 0 })[0]
            verify(firstPanMove[0] >= 180, "the pan waits for the zoom: " + firstPanMove[0])
            if (data.panFrom === 360)
                compare(firstPanMove[1], 360)
            else
                verify(firstPanMove[1] < data.pan[1] / 2, firstPanMove[1])
        }
    }

    // In-out quadratic: the values of the way to the panorama follow the curve.
    function test_easing() {
        var t = createTemporaryObject(transitionComponent, tc)
        var line = record(t)
        line.start()
        t.start("1O", "1P", false, { pan: 0, tilt: 0, zoom: 1 })
        tryCompare(t, "running", false, 3000)
        var begin = line.zoom[1][0]
        var samples = line.zoom.slice(2, -1)
        verify(samples.length >= 5, samples.length)
        // The animation runs on its own clock; each value is within a frame or two of the curve.
        samples.forEach(function (e) {
            var x = Math.min(1, (e[0] - begin) / 800)
            verify(Math.abs(e[1] - inOutQuad(x)) < 0.15, e[0] + " ms: " + e[1] + " against " + inOutQuad(x))
        })
    }

    // Through the cover: the first view shows the transition; other changes apply at once;
    // back to the circle the view ends undewarped.
    function test_in_the_cover() {
        var s = createTemporaryObject(sceneComponent, tc)
        s.tile.camId = "C_21"
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        var view = findChild(s.cover, "fisheyeView_0")
        s.cover.setLayoutScheme("1P")
        verify(s.cover.transition.running)
        compare(s.cover.layoutName, "1P")
        verify(view.enableTransition)
        compare(view.transitionType, 1)
        tryCompare(s.cover.transition, "running", false, 3000)
        verify(!view.enableTransition)
        compare(view.pan, 0)   // the floor lens's panorama
        s.cover.setLayoutScheme("1O")
        compare(s.cover.layoutName, "1P")   // until the way back ends
        tryCompare(s.cover, "layoutName", "1O", 3000)
        compare(view.enabled, false)
        s.cover.setLayoutScheme("1O3R")
        verify(!s.cover.transition.running)
        s.cover.setLayoutScheme("1P")
        verify(!s.cover.transition.running)
        compare(s.cover.getLayoutInfo().panLocList, [0])
    }
}
