import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellStatusCover"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_cell/CellSuite.js" as CellSuite

// The covers and bars of cells as drawn: every status, the bars of live and playback cells at three
// sizes, a bar too long for its cell, the border of a drag and the flash of a new camera half-way.
TestCase {
    id: tc
    name: "CellCoversPixels"
    width: 1040
    height: 820
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var commonStyle: Preferences.settings.style.common
    readonly property string barColour: "#25282b"
    readonly property string backgroundColour: "#181a1c"

    FixtureMainPanel { id: panel }

    Rectangle {
        id: scene
        width: tc.width
        height: tc.height
        color: "#000000"
    }

    Component { id: statusComponent; StatusCover { width: 300; height: 200 } }
    Component { id: mapComponent; MapNoPermissionCover { width: 300; height: 200 } }
    Component { id: noRecordingComponent; NoRecordingCover { width: 300; height: 200 } }
    Component { id: noDataComponent; NoDataCover { width: 300; height: 200 } }
    Component { id: cellComponent; LayoutPanelViewCell {} }

    function initTestCase() {
        CellSuite.prepare(panel, fm)
        verify(zoneClock.use("Australia/Perth"))
    }

    function cleanupTestCase() {
        fm.reset()
        panel.unload()
    }

    // Channels 0..255 of a hex colour, or of a pixel.
    function rgb(c) {
        if (typeof c === "string")
            return [1, 3, 5].map(function (k) { return parseInt(c.substr(k, 2), 16) })
        return [c.r * 255, c.g * 255, c.b * 255]
    }
    function checkPixel(image, item, x, y, hex, tolerance, what) {
        var off = Pixels.mismatch(image, scene, item, x, y, hex, tolerance)
        verify(off === "", what + " " + off)
    }
    // Pixels of an item's rectangle that are not the colour behind it: something is drawn there.
    function drawnIn(image, item, hex) {
        var p = item.mapToItem(scene, 0, 0), want = rgb(hex), count = 0
        for (var y = Math.ceil(p.y); y < p.y + item.height; ++y) {
            for (var x = Math.ceil(p.x); x < p.x + item.width; ++x) {
                var got = rgb(image.pixel(x, y))
                if (got.some(function (v, i) { return Math.abs(v - want[i]) > 30 }))
                    ++count
            }
        }
        return count
    }
    function shot(name) {
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function place(component, x, y, props) {
        var o = createTemporaryObject(component, scene, props || {})
        o.x = x
        o.y = y
        return o
    }

    function test_statuses() {
        var S = KvViewCellPlayState
        var empty = place(statusComponent, 0, 0, { empty: true })
        var connecting = place(statusComponent, 310, 0, { playState: S.connecting })
        var disconnected = place(statusComponent, 620, 0, { playState: S.connecting })
        disconnected.playState = S.stopped
        var refused = place(statusComponent, 0, 210, { authFailed: true })
        var map = place(mapComponent, 310, 210)
        var noRecording = place(noRecordingComponent, 620, 210)
        var noData = place(noDataComponent, 0, 420, { hostWindow: tc.Window.window })
        compare([empty.state, connecting.state, disconnected.state, refused.state],
                ["empty", "connecting", "stoppedAfterConnecting", "authFailed"])
        // the spinner's arc grows from nothing, a step each tick of its timer: the picture is taken once
        // it spans a radian (a busy machine runs the ticks late)
        var spinner = findChild(connecting, "connectingSpinner")
        tryVerify(function () {
            var span = (spinner.endAngle - spinner.startAngle + 2 * Math.PI) % (2 * Math.PI)
            return spinner.growing && span >= 1
        }, 5000, "the spinner's arc grows")
        var image = shot("statuses")
        ;[empty, connecting, disconnected, refused, map, noRecording, noData].forEach(function (cover, i) {
            checkPixel(image, cover, 3, 3, backgroundColour, 4, "background of cover " + i)
            checkPixel(image, cover, 296, 196, backgroundColour, 4, "background of cover " + i)
        })
        compare(drawnIn(image, empty, backgroundColour), 0)
        verify(drawnIn(image, findChild(connecting, "connectingSpinner"), backgroundColour) > 20, "the spinner")
        ;[disconnected, refused, map, noRecording].forEach(function (cover, i) {
            verify(drawnIn(image, findChild(cover, "coverPicture"), backgroundColour) > 100, "picture of cover " + i)
            verify(drawnIn(image, findChild(cover, "coverText"), backgroundColour) > 30, "text of cover " + i)
        })
        verify(drawnIn(image, findChild(noData, "noDataText"), backgroundColour) > 30, "no-data text")
        var next = findChild(noData, "nextClipButton")
        verify(next.visible)
        verify(drawnIn(image, next, backgroundColour) > 30, "next-clip button")
    }

    // 1024 x 588 live on C_1 (records: the mark), 400 x 200 in playback, 140 x 100 live on C_2 whose
    // bar is too long for it.
    function test_bars_at_three_sizes() {
        var large = place(cellComponent, 0, 0, { width: 1024, height: 588, nodeID: "C_1" })
        var middle = place(cellComponent, 0, 600, { width: 400, height: 200, nodeID: "C_1" })
        var small = place(cellComponent, 410, 600, { width: 140, height: 100, nodeID: "C_2" })
        large.play(KvViewCellPlayType.live)
        middle.playback("C_1", Date.parse("2026-01-05T10:00:10Z"))
        small.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(400)
        compare([large.playState, middle.playState, small.playState],
                [KvViewCellPlayState.playing, KvViewCellPlayState.playing, KvViewCellPlayState.playing])
        var image = shot("bars_at_three_sizes")
        // cell, bar height, live, recording mark, badge height, the clip's colour
        var cases = [[large, 36, true, true, 24, "#c83c28"], [middle, 36, false, false, 24, "#c83c28"],
                     [small, 18, true, false, 15, "#3ca050"]]
        cases.forEach(function (c) {
            var cell = c[0], what = cell.width + " x " + cell.height
            var bar = findChild(cell, "topInformationBar").item
            compare(bar.height, c[1], what)
            checkPixel(image, cell, cell.width / 2, 0, backgroundColour, 4, "margin above the bar of " + what)
            checkPixel(image, bar, bar.width - 2, 1, barColour, 4, "bar of " + what)
            var badge = findChild(bar, "statusEntry")
            compare(badge.height, c[4], what)
            var colour = c[2] ? commonStyle.playState.liveColor : commonStyle.playState.playbackColor
            checkPixel(image, badge, 2, badge.height / 2, colour, 6, "badge of " + what)
            var mark = findChild(badge, "recordingMark")
            compare(mark.visible, c[3], what)
            if (c[3]) {
                checkPixel(image, mark, mark.width / 2, mark.height / 2, commonStyle.recordingColor, 30, "recording mark")
                checkPixel(image, mark, 1.5, mark.height / 2, "#ffffff", 40, "ring of the recording mark")
            }
            // the picture below the bar
            checkPixel(image, cell, cell.width / 2, bar.height + 2 + (cell.height - bar.height - 2) / 2, c[5], 20,
                       "picture of " + what)
        })
        verify(!findChild(findChild(large, "topInformationBar").item, "overflowMark").visible)
        var dots = findChild(findChild(small, "topInformationBar").item, "overflowMark")
        verify(dots.visible)
        compare(dots.x + dots.width, findChild(small, "topInformationBar").item.width)
        checkPixel(image, dots, 1, 1, barColour, 4, "the overflow block")
        verify(drawnIn(image, dots, barColour) > 3, "the dots")
    }

    // A drag over an empty cell: its light edge and veil; beside it the flash of a camera put in a
    // cell, held about half-way through its fade.
    function test_border_and_flash() {
        var hovered = place(cellComponent, 0, 0, { width: 400, height: 225, isDraggingHovered: true })
        var added = place(cellComponent, 410, 0, { width: 400, height: 225 })
        added.cellAdded()
        var flash = findChild(added, "addedEffect").item
        tryVerify(function () { return flash.opacity <= 0.1 }, 1000)
        findChild(flash, "addedEffectFade").pause()
        var o = flash.opacity
        verify(o > 0, "part-way: " + o)
        var image = shot("border_and_flash")
        var bg = rgb(backgroundColour)
        var blend = function (alpha) {
            return "#" + bg.map(function (v) { return ("0" + Math.round(v + (255 - v) * alpha).toString(16)).substr(-2) }).join("")
        }
        checkPixel(image, hovered, 0, 100, blend(128 / 255), 4, "the border's edge")
        checkPixel(image, hovered, 200, 100, blend(0.15), 4, "the veil")
        checkPixel(image, added, 200, 100, blend(o), 4, "the flash at " + o)
        findChild(flash, "addedEffectFade").resume()
    }
}
