import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/Joystick"
import "../common"

// Screenshots of the status badge, the failover mark with its tip, the joystick feedback and a live
// snapshot, with colour checks at known places.
TestCase {
    id: tc
    name: "DeviceHelpersPixels"
    width: 900
    height: 700
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#ffffff" }

    function save(image, name) {
        image.save(benchControl.screenshotPath(name))
    }
    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }
    function pixelOf(img, item, x, y) {
        var p = item.mapToItem(tc, x, y)
        return img.pixel(Math.round(p.x), Math.round(p.y))
    }
    // How many pixels of an item's area are not near a colour: a picture drawn there, whatever its
    // shape (a glyph leaves most of its box empty).
    function drawnIn(img, item, colour, step) {
        var n = 0
        for (var y = 0; y < item.height; ++y)
            for (var x = 0; x < item.width; ++x)
                if (!near(pixelOf(img, item, x, y), colour, step))
                    ++n
        return n
    }

    VideoPanelStatusIcon { id: badge; x: 20; y: 20 }

    // The flash is held still in full view for the picture, then let go.
    function test_1_badge_data() {
        return [{ tag: "Play" }, { tag: "Speed_2X" }, { tag: "SavedLayout" }]
    }
    function test_1_badge(data) {
        badge.state = data.tag
        findChild(badge, "statusIconFlash").pause()
        badge.opacity = 1
        verify(badge.visible)
        tryCompare(findChild(badge, "statusIcon"), "status", Image.Ready)
        benchControl.waitForFrame(badge)
        var img = grabImage(tc)
        save(img, "badge_" + data.tag)
        // the dark face left of the icon
        verify(near(pixelOf(img, badge, 30, 100), "#0e0f12", 2), pixelOf(img, badge, 30, 100))
        verify(near(pixelOf(img, badge, 100, 170), "#0e0f12", 2))
        // round: the corners of its box show the background
        verify(near(pixelOf(img, badge, 3, 3), "#ffffff", 2))
        verify(near(pixelOf(img, badge, 196, 3), "#ffffff", 2))
        verify(near(pixelOf(img, badge, 3, 196), "#ffffff", 2))
        verify(near(pixelOf(img, badge, 196, 196), "#ffffff", 2))
        // the icon in the middle is drawn over the face
        var icon = findChild(badge, "statusIcon")
        fuzzyCompare(icon.mapToItem(badge, icon.width / 2, 0).x, badge.width / 2, 1)
        verify(drawnIn(img, icon, "#0e0f12", 8) > 30, "icon drawn: " + drawnIn(img, icon, "#0e0f12", 8))
        findChild(badge, "statusIconFlash").resume()
        tryCompare(badge, "state", "", 5000)
        verify(!badge.visible)
    }

    Item {
        id: treeRow
        x: 260
        y: 40
        width: 200
        height: 24
        Rectangle { anchors.fill: parent; color: "#2b2e33" }
        FailoverIconTip {
            id: failover
            x: 8
            y: 4
            width: 16
            height: 16
            takeover: true
            dark: true
            viewer: tc
        }
    }

    function test_2_failover_tip() {
        mouseMove(tc, 880, 680)
        mouseMove(failover, 8, 8)
        tryVerify(function () { return findChild(tc, "failoverTip") !== null })
        var tip = findChild(tc, "failoverTip")
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "failover_tip")
        // the mark itself, not the row behind it
        verify(!near(pixelOf(img, failover, 8, 8), "#2b2e33", 8))
        // the tip's box inside its border, right of the mark at its middle
        verify(near(img.pixel(tip.x + tip.width - 6, tip.y + 4), "#fcfcb2", 2))
        var edge = failover.mapToItem(tc, failover.width, failover.height / 2)
        verify(tip.x > edge.x && tip.x < edge.x + 20)
        verify(Math.abs(tip.y + tip.height / 2 - edge.y) <= 1)
        mouseMove(tc, 880, 680)
        tryVerify(function () { return findChild(tc, "failoverTip") === null })
    }

    JoystickFeedbackControl {
        id: joystick
        x: 20
        y: 300
        width: 400
        height: 200
        hideTimeout: 600000
    }

    function test_3_joystick_number() {
        benchControl.resetFake("JoystickPlugin")
        joystick.joystickPlugin = JoystickPlugin
        JoystickPlugin.emitNow("digitalButton1Clicked")
        JoystickPlugin.emitNow("digitalButton2Clicked")
        compare(joystick.text, "12")
        var icon = findChild(joystick, "joystickFeedbackIcon")
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "joystick_number")
        // the dark square, and light text in its lower half
        verify(channels(pixelOf(img, icon, 4, icon.height / 2))[0] < 80)
        var msg = findChild(icon, "joystickMessage")
        var light = 0
        for (var x = 0; x < msg.width; ++x) {
            var c = channels(pixelOf(img, msg, x, msg.height / 2))
            if (c[0] > 180 && c[1] > 180 && c[2] > 180)
                ++light
        }
        verify(light > 3, "text pixels: " + light)
    }

    function test_4_joystick_not_found() {
        joystick.showNotFound()
        var icon = findChild(joystick, "joystickFeedbackIcon")
        var msg = findChild(icon, "joystickNotFound")
        compare(icon.width, msg.implicitWidth + 40)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "joystick_not_found")
        verify(channels(pixelOf(img, icon, 4, icon.height / 2))[0] < 80)
        // wider than tall, around the message
        verify(icon.width > icon.height)
        verify(near(pixelOf(img, icon, -3, icon.height / 2), "#ffffff", 2))
        JoystickPlugin.emitNow("digitalButtonEnterClicked")
    }

    FixtureMainPanel { id: panel }

    LiveSnapshot { id: stereo; x: 460; y: 300; width: 320; height: 240 }
    LiveSnapshot { id: plain; x: 460; y: 560; width: 200; height: 112 }

    function test_5_live_snapshot() {
        benchControl.resetFake("SnapshotRetrieverPlugin")
        SnapshotRetrieverPlugin.returns = {
            retrieveLiveSnapshot: function (key) {
                SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, true)
                return true
            }
        }
        framework.set("host", "10.1.1.1")
        benchControl.setSnapshotSize("liveSnapshot_S_2/C_1", 2560, 960)
        verify(stereo.init("S_2/C_1"))
        verify(plain.init("C_2"))
        tryCompare(stereo, "imageVisible", true)
        tryCompare(plain, "imageVisible", true)
        verify(stereo.isSideBySide)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "live_snapshots")
        // only the darker left view fills the stereo frame: both its edges have the same colour
        var left = pixelOf(img, stereo, 6, 6), right = pixelOf(img, stereo, 313, 233)
        verify(near(left, right, 4), left + " " + right)
        var l = channels(left)
        verify(Math.max(l[0], l[1], l[2]) < 125, "left view, value 110 of 255: " + l)
        var p = channels(pixelOf(img, plain, 6, 6))
        verify(Math.max(p[0], p[1], p[2]) > 165, "a single view, value 180: " + p)
    }
}
