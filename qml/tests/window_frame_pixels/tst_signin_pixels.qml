import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/FramelessWindow"
import "qrc:/Kesl2/Login"

// Screenshots of the sign-in page: client and video-wall mode, the lock, a failure tip beside the
// user name; each with checks of colours at known places.
TestCase {
    name: "SigninPixels"
    when: windowShown

    property var win: null

    Component {
        id: frame
        FramelessWindow {
            x: 0; y: 0; width: 1100; height: 800
            visible: true
            property alias page: loginPage
            LoginPage { id: loginPage }
        }
    }

    function init() {
        framework.answers = []
        framework.clearRecords()
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.removeContextProperty("MatrixClientPlugin")
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        benchControl.removeContextProperty("MatrixClientPlugin")
    }
    function make() {
        win = frame.createObject(null)
        benchControl.waitForFrame(win.contentItem)
        return win.page
    }
    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function centreOf(item) {
        return item.mapToItem(win.contentItem, item.width / 2, item.height / 2)
    }
    function shot(name) {
        verify(benchControl.drawNow(win.contentItem), "a frame drawn")
        var img = grabImage(win.contentItem)
        img.save(benchControl.screenshotPath(name))
        // the window's background at a point of the margin
        compare(channels(img.pixel(3, 400)), [0x18, 0x1a, 0x1c])
        return img
    }

    // The picture's pixels, row by row, in window coordinates.
    function pictureOf(image, item) {
        var p = item.mapToItem(win.contentItem, 0, 0)
        var out = []
        for (var y = 0; y < item.height; ++y)
            for (var x = 0; x < item.width; ++x)
                out.push(channels(image.pixel(Math.round(p.x) + x, Math.round(p.y) + y)).join())
        return out
    }

    function test_client_and_video_wall_pictures() {
        var page = make()
        var picture = findChild(page, "accountPicture")
        verify(String(picture.source).indexOf("account.svg") >= 0)
        var client = pictureOf(shot("signin_client"), picture)
        compare(pictureOf(shot("signin_client"), picture), client)
        verify(client.some(function (c) { return c !== "24,26,28" && c !== "32,35,38" }), "the picture is drawn")
        win.destroy()
        benchControl.resetFake("MatrixClientPlugin")
        page = make()
        picture = findChild(page, "accountPicture")
        verify(String(picture.source).indexOf("account_matrix.svg") >= 0)
        var wall = pictureOf(shot("signin_video_wall"), picture)
        compare(wall.length, client.length)
        var apart = 0
        for (var i = 0; i < wall.length; ++i)
            if (wall[i] !== client[i])
                ++apart
        verify(apart > wall.length / 20, "another picture in video-wall mode (" + apart + " pixels apart)")
        // the sign-in button is drawn in the form
        var btn = findChild(page, "btnLogin")
        var b = centreOf(btn)
        verify(channels(shot("signin_video_wall").pixel(b.x, b.y - 12)).join() !== "32,35,38")
    }

    function test_lock() {
        var page = make()
        page.startLock()
        var digits = findChild(page.locker.item, "lockCountdown")
        compare(digits.text, "30")
        var img = shot("signin_lock")
        var d = digits.mapToItem(win.contentItem, 0, 0)
        var light = 0
        for (var y = d.y; y < d.y + digits.height; y += 2)
            for (var x = d.x; x < d.x + digits.width; x += 2) {
                var p = channels(img.pixel(x, y))
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    ++light
            }
        verify(light > 20, "the countdown digits are drawn")
    }

    // The link of a session lost: the tip above the form stands between the product logo and the
    // form's first row, over neither; the logo is drawn as it was without the tip.
    function test_lost_link_tip_clear_of_logo() {
        var page = make()
        var logo = findChild(page, "productLogo")
        var bare = pictureOf(shot("signin_before_lost_link"), logo)
        verify(bare.some(function (c) { return c !== "24,26,28" && c !== "32,35,38" }), "the logo is drawn")
        page.linkLost()
        var tip = findChild(page, "tipForm")
        compare(tip.text, "Connection to the server was lost")
        verify(tip.visible)
        var img = shot("signin_lost_link_tip")
        var at = tip.mapToItem(win.contentItem, 0, tip.height / 2)
        compare(channels(img.pixel(at.x + 5, at.y)), channels(tip.color))
        var changed = pictureOf(img, logo).filter(function (c, i) { return c !== bare[i] }).length
        compare(changed, 0, "pixels of the logo changed by the tip")
        // the tip and its arrow end above the first row of the form
        var first = ["chkLocal", "addressRow", "inptBoxUser"].map(function (n) { return findChild(page, n) })
                .filter(function (item) { return item.visible })[0]
        var arrowEnd = tip.mapToItem(win.contentItem, 0, tip.height).y + 4
        verify(arrowEnd <= first.mapToItem(win.contentItem, 0, 0).y,
               "the arrow ends at " + arrowEnd + ", over " + first.objectName)
    }

    function test_failure_tip_beside_user_name() {
        var page = make()
        page.form.showUserTip("Failed to verify user name and password")
        var tip = findChild(page, "tipUser")
        verify(tip.visible)
        var img = shot("signin_user_tip")
        var at = tip.mapToItem(win.contentItem, 0, tip.height / 2)
        compare(channels(img.pixel(at.x + 5, at.y)), channels(tip.color))
        // beside the field: right of the user name box, level with it
        var box = findChild(page, "inptBoxUser")
        var bc = centreOf(box)
        verify(at.x > box.mapToItem(win.contentItem, box.width, 0).x)
        verify(Math.abs(at.y - bc.y) <= 1)
    }
}
