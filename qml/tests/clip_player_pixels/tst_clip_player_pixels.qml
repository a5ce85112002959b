import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../clip_player"
import "../common/Pixels.js" as Pixels

// The clip player as drawn over a grey view: its backdrop, C_2's picture in the cell, the round clip
// buttons beside the cell and, in full screen, on the picture; its menu; the road of a user through
// it with the pointer and the keys.
ClipPlayerTestCase {
    id: tc
    name: "ClipPlayerPixels"

    readonly property color viewColour: "#606060"
    readonly property string cameraColour: "#3ca050"

    // the view the player opens over
    Rectangle { anchors.fill: parent; color: tc.viewColour }

    function grab(name) {
        var image = grabImage(tc)
        if (name)
            image.save(benchControl.screenshotPath(name))
        return image
    }
    // the backdrop's top: "#2b3033" at 0.9 over the view
    function backdropTop() {
        var v = Pixels.channels(viewColour), b = Pixels.channels("#2b3033")
        return Qt.rgba((0.9 * b[0] + 0.1 * v[0]) / 255, (0.9 * b[1] + 0.1 * v[1]) / 255, (0.9 * b[2] + 0.1 * v[2]) / 255, 1)
    }
    function showsCamera(image, p) {
        var c = p.viewCell
        ;[[0.25, 0.5], [0.75, 0.5], [0.5, 0.8]].forEach(function (f) {
            var m = Pixels.mismatch(image, tc, c, c.width * f[0], c.height * f[1], cameraColour, 10)
            verify(m === "", "the cell shows C_2's colour " + m)
        })
    }

    function test_player_with_three_clips() {
        var p = playing(makePlayer(), at("10:10:30"))
        advance(400)
        benchControl.waitForFrame(p)
        var image = grab("clip_player")
        var m = Pixels.mismatch(image, tc, p, 10, 2, backdropTop(), 4)
        verify(m === "", "the backdrop's top " + m)
        showsCamera(image, p)
        // both buttons beside the cell on the backdrop: a transparent disc shows the backdrop at
        // its corner and the icon in its middle
        var prev = p.clipControls.previousButton
        verify(prev.mapToItem(p, 0, 0).x + prev.width <= p.viewCell.x)
        verify(Pixels.anyNear(image, tc, prev, 20, 20, 30, 30, "#ffffff", 40), "the white icon on the previous button")
        verify(Pixels.mismatch(image, tc, prev, 2, 2, Pixels.pixelOf(image, tc, prev, 2, prev.height - 2), 4) === "",
               "nothing drawn at the corners of a transparent button")
    }

    function test_full_screen_buttons_on_the_picture() {
        var p = playing(makePlayer(), at("10:10:30"))
        p.fullscreen = true
        tryCompare(p.viewCell, "height", p.height - 140)
        advance(400)
        benchControl.waitForFrame(p)
        var image = grab("clip_player_fullscreen")
        showsCamera(image, p)
        ;[p.clipControls.previousButton, p.clipControls.nextButton].forEach(function (b) {
            compare([b.width, b.height], [70, 70])
            // round: the corner of its square shows the picture, inside the disc it is darkened
            verify(Pixels.mismatch(image, tc, b, 3, 3, cameraColour, 10) === "", "the picture at the corner")
            var disc = Pixels.channels(Pixels.pixelOf(image, tc, b, 35, 6))
            var under = Pixels.channels(cameraColour)
            // "#4d000000" keeps 70 % of the picture
            verify(Pixels.within(disc, under.map(function (v) { return v * 0.7 }), 10), "the disc's edge " + disc)
        })
    }

    function test_menu_open() {
        var p = playing(makePlayer(), at("10:10:30"))
        advance(200)
        mouseClick(p.viewCell, 200, 150, Qt.RightButton)
        verify(p.rightClickMenu.visible)
        benchControl.waitForFrame(p)
        var image = grab("clip_player_menu")
        var m = p.rightClickMenu
        verify(!Pixels.near(Pixels.pixelOf(image, tc, m, m.width / 2, m.height / 2), cameraColour, 30),
               "the menu is drawn over the picture")
        m.close()
    }

    // Pointer and keys only: Next goes to the second clip's first frame, Right to the third, a double
    // click makes full screen, Esc leaves it and a second Esc closes the player.
    function test_road_pointer_and_keys() {
        var p = makePlayer()
        var closed = spy(p, "closed")
        playing(p, at("10:00:30"))
        var next = p.clipControls.nextButton
        mouseClick(next, next.width / 2, next.height / 2)
        compare(p.viewCell.startTimestamp, at("10:10:00"))
        advance(200)
        tryVerify(function () { return Math.abs(p.timelinePanel.indicatorTimestamp - at("10:10:00")) < 1000 }, 3000,
                  "the timeline at 10:10: " + p.timelinePanel.indicatorTimestamp)
        benchControl.waitForFrame(p)
        var image = grab("clip_player_road_next")
        showsCamera(image, p)
        keyClick(Qt.Key_Right)
        compare(p.viewCell.startTimestamp, at("10:20:00"))
        compare(p.curPlayRow, 2)
        mouseDoubleClickSequence(p.viewCell, p.viewCell.width / 2, p.viewCell.height / 2)
        verify(p.fullscreen)
        keyClick(Qt.Key_Escape)
        verify(!p.fullscreen)
        compare(closed.count, 0)
        keyClick(Qt.Key_Escape)
        compare(closed.count, 1)
    }
}
