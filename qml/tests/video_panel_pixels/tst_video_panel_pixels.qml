import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite

// A 2 x 2 video panel as drawn: C_1 and C_2 playing, the drag picture over cell 3 while cell 0's
// content is dragged, the panel in full screen, the "SavedLayout" badge, and the notification of
// failed bookmarks of a synchronised panel (a window of its own).
TestCase {
    id: tc
    name: "VideoPanelPixels"
    width: 1000
    height: 650
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: mainPanel }
    Rectangle {
        id: scene
        width: 1000
        height: 650
        color: "#ffffff"
        VideoPanel { id: video; width: 900; height: 600; isSync: true }
    }

    function initTestCase() {
        PanelSuite.prepare(mainPanel, fm)
        video.curLayoutObj.enabledAddedEffect = false
        video.playLive_Fill(["C_1"])
        video.playLive_Replace(["C_2"], 3)
        wait(0)
        fm.advance(1000)
        ;[0, 3].forEach(function (i) {
            compare(video.curLayoutObj.getViewCellByIndex(i).playState, KvViewCellPlayState.playing, "cell " + i)
        })
        video.selectCell(1)
        mouseMove(scene, 990, 640)
    }
    function cleanupTestCase() {
        ViewCellSelectionViewModel.unselect()
        fm.reset()
        mainPanel.unload()
    }

    function shot(item, name) {
        verify(benchControl.drawNow(item), "a frame drawn")
        var image = grabImage(item)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function at(image, x, y) { return Pixels.channels(image.pixel(x, y)) }
    function mixed(under, colour, alpha) {
        return under.map(function (u, k) { return Math.round(u * (1 - alpha) + colour[k] * alpha) })
    }
    function check(got, want, what, step) {
        verify(Pixels.within(got, want, step === undefined ? 4 : step), what + ": " + got + " not " + want)
    }
    // How many pixels of the rectangle differ from the colour by more than step in some channel.
    function differing(image, rect, colour, step) {
        var n = 0
        var x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y))
        var x1 = Math.min(image.width, Math.ceil(rect.x + rect.width)), y1 = Math.min(image.height, Math.ceil(rect.y + rect.height))
        for (var y = y0; y < y1; ++y)
            for (var x = x0; x < x1; ++x)
                if (!Pixels.within(at(image, x, y), colour, step))
                    ++n
        return n
    }

    readonly property var red: Pixels.channels("#c83c28")

    function test_1_cell_drag() {
        var before = shot(scene, "before_drag")
        check(at(before, 200, 150), red, "C_1 in cell 0")
        mousePress(video, 100, 100)
        mouseMove(video, 300, 300)
        mouseMove(video, 700, 450)
        var item = findChild(video, "viewCellDragNDropDevice")
        verify(item !== null)
        verify(item.swap)
        var image = shot(scene, "cell_drag")
        // The picture: the drag colour at 0.9 over cell 3, centred on the pointer above it.
        var box = Pixels.channels("#3a78b0")
        check(at(image, item.x + 3, item.y + 3), mixed(at(before, item.x + 3, item.y + 3), box, 0.9), "drag picture")
        check(at(image, item.x + item.width - 3, item.y + item.height - 3),
              mixed(at(before, item.x + item.width - 3, item.y + item.height - 3), box, 0.9), "drag picture corner")
        verify(differing(image, Qt.rect(item.x + 24, item.y + 8, item.width - 30, item.height - 16),
                         mixed(at(before, 700, 440), box, 0.9), 40) > 20, "the name and action are written")
        // Cell 0 still shows C_1 while its content is carried.
        check(at(image, 200, 150), red, "C_1 in cell 0")
        mouseRelease(video, 700, 450)
        tryVerify(function () { return findChild(video, "viewCellDragNDropDevice") === null }, 3000)
        compare(PanelSuite.nodeIDs(video.curLayoutObj), ["C_2", "", "", "C_1"])
        fm.advance(200)
        var after = shot(scene, "after_drag")
        check(at(after, 700, 450), red, "C_1 moved to cell 3")
    }

    function test_2_full_screen() {
        var before = shot(scene, "before_full_screen")
        video.setFullscreen()
        var image = shot(scene, "full_screen")
        // The overlay takes the input and draws nothing: the cells show as they were.
        ;[[200, 150], [700, 450], [450, 5], [895, 595]].forEach(function (p) {
            check(at(image, p[0], p[1]), at(before, p[0], p[1]), "at " + p)
        })
        mouseClick(video, 450, 300)
        verify(!video.beFullscreen)
    }

    function test_3_saved_layout_badge() {
        var before = shot(scene, "before_badge")
        var badge = video.statusIconHdrl
        var flash = findChild(badge, "statusIconFlash")
        video.forceActiveFocus()
        LayoutManagerPlugin.emitNow("customLayoutAdded", true, "12")
        compare(badge.state, "SavedLayout")
        // Held at full strength for the picture.
        tryVerify(function () { return badge.opacity === 1 }, 3000)
        flash.pause()
        var image = shot(scene, "saved_layout_badge")
        var c = badge.mapToItem(scene, badge.width / 2, badge.height / 2)
        // The dark disc between the icon and its rim, the panel outside it.
        var disc = Pixels.channels("#0e0f12")
        ;[[0, 80], [0, -80], [80, 0], [-80, 0]].forEach(function (d) {
            check(at(image, c.x + d[0], c.y + d[1]), disc, "disc at " + d)
        })
        check(at(image, c.x + 120, c.y + 120), at(before, c.x + 120, c.y + 120), "no badge beyond its rim")
        verify(differing(image, Qt.rect(c.x - 48, c.y - 48, 96, 96), disc, 60) > 200, "the icon is drawn")
        flash.resume()
        tryCompare(badge, "state", "", 3000)
    }

    function test_4_bookmark_failure_notification() {
        mouseMove(scene, 990, 640)
        BookmarkPlugin.emitNow("addBookmarksResponsed", ["Lobby", "Gate"])
        var box = findChild(video, "bookmarkFailNotification")
        verify(box.visible)
        compare(box.notificationTextInfo.text, "Failed to bookmark\n\nLobby\nGate")
        // The box slides in: its body fades in from transparent while the window moves down; a
        // picture taken before the slide ends shows the window's background only.
        tryCompare(box, "msgState", "READY")
        tryCompare(box.bodyItem, "opacity", 1, 5000)
        tryCompare(box, "y", box.slideCenterY, 5000)
        // Centred on the main window.
        verify(box.hostWindow !== null)
        compare(box.y, Math.round(box.hostWindow.y + (box.hostWindow.height - box.height) / 2))
        // No waitForRendering here: the box's window draws no frame once the slide has ended, so
        // the wait would run to its 5 s timeout, as long as the box stays up, and the picture would
        // show the hidden box. The grab draws a frame of its own.
        var image = grabImage(box.contentItem)
        image.save(benchControl.screenshotPath("bookmark_failure_notification"))
        verify(box.visible, "the notification was up when drawn")
        compare([image.width, image.height], [box.width, box.height])
        var bg = Pixels.channels(box.color)
        check(at(image, 5, box.height - 5), bg, "background")
        // The warning icon, the text and the close button are drawn.
        var icon = box.notificationIconInfo
        var ip = icon.mapToItem(box.contentItem, 0, 0)
        verify(differing(image, Qt.rect(ip.x, ip.y, icon.width, icon.height), bg, 60) > 50, "the warning icon")
        var text = box.notificationTextInfo
        var tp = text.mapToItem(box.contentItem, 0, 0)
        verify(differing(image, Qt.rect(tp.x, tp.y, Math.min(text.width, 200), Math.min(text.height, 100)), bg, 60) > 100,
               "the text")
        var close = box.titleBar.btnClose
        var cp = close.mapToItem(box.contentItem, 0, 0)
        verify(differing(image, Qt.rect(cp.x, cp.y, close.width, close.height), bg, 60) > 10, "the close button")
        box.visible = false
    }
}
