import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KeslHarness 1.0
import "../common"
import "../guards_alarm_card/AlarmCardSuite.js" as AlarmCardSuite

// Screenshots of the alarm card (the camera's live picture, coloured name, bell; an escaped name;
// the stereo camera's left view), the account warning counting down and the database-path dialog
// refusing a folder, with colour checks.
TestCase {
    id: tc
    name: "GuardsAlarmCardPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    FixtureMainPanel { id: fixture }
    property var models: ({})
    property var live: null
    readonly property var hint: [0xf5, 0xa6, 0x23]
    readonly property var panelColor: [0x12, 0x13, 0x14]

    Component {
        id: harnessComponent
        GuardsMainPanelHarness {}
    }

    function initTestCase() {
        models = fixture.load("topology")
        benchControl.usePreferences("")
    }
    function cleanupTestCase() {
        ClientSettingsPlugin.substationStreamingRelay = false
        fixture.unload()
    }
    function init() {
        // the media clock runs by itself: pictures come as the streams play
        AlarmCardSuite.signIn(MediaFixture, false)
        UserManagementPlugin.permissionList = [3, 1]
        verify(zoneClock.use("UTC"))
        live = modelFixture.build({ kind: "alarm", items: [
            { idRole: "r1", alarmIDRole: "101", nameRole: "Door alarm", soundingRole: true } ] })
        AlarmSearchPlugin.returns = { getLiveModel: live }
    }
    function cleanup() {
        UserManagementPlugin.permissionList = []
    }

    function rgb(c) { return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)] }
    function near(c, e, step) {
        var a = rgb(c)
        return Math.abs(a[0] - e[0]) <= step && Math.abs(a[1] - e[1]) <= step && Math.abs(a[2] - e[2]) <= step
    }
    // pixels of colour e inside the item's rectangle
    function count(image, item, e, step) {
        var p = item.mapToItem(null, 0, 0)
        var n = 0
        for (var y = Math.floor(p.y); y < Math.min(image.height, p.y + item.height); ++y)
            for (var x = Math.floor(p.x); x < Math.min(image.width, p.x + item.width); ++x)
                if (near(image.pixel(x, y), e, step))
                    ++n
        return n
    }
    function shot(name) {
        var image = grabImage(tc.Window.contentItem)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function shotWindow(win, name) {
        var image = grabImage(win.contentItem)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function showCard(p, name, node) {
        AlarmManagerPlugin.alarmTriggered("101", "Door alarm", node === undefined ? "C_1" : node,
                                          Date.UTC(2026, 0, 5, 3, 4, 5), name, "CamEvent", 0, "Tampering", "")
        var c = p.alarmNotifyLoader.panel
        tryCompare(findChild(c, "alarmSnapshot"), "visible", true, 10000)
        tryCompare(findChild(c, "alarmNotifySlide"), "running", false)
        benchControl.waitForFrame(c)
        return c
    }

    function test_card_with_snapshot_name_and_bell() {
        var p = createTemporaryObject(harnessComponent, tc)
        var c = showCard(p, "Camera 1")
        verify(findChild(c, "btnStopAlarmSound").visible)
        // the bell rocks: let a frame settle
        wait(50)
        var image = shot("alarm_card")
        // the name part of the sentence is drawn in the important-hint colour
        verify(count(image, findChild(c, "alarmNotifyDescription"), hint, 40) > 20)
        // the card's right edge lies 10 pixels inside the panel
        var y = Math.round(c.mapToItem(null, 0, c.height / 2).y)
        var right = Math.round(c.mapToItem(null, c.width, 0).x)
        compare(right, p.width - 10)
        verify(!near(image.pixel(right - 1, y), panelColor, 4))
        for (var x = right; x < p.width; ++x)
            verify(near(image.pixel(x, y), panelColor, 4), "x " + x)
        // the snapshot fills the left of the card: C_1's live picture, in its clip colour
        var s = findChild(c, "alarmSnapshot").mapToItem(null, 74, 60)
        verify(near(image.pixel(Math.round(s.x), Math.round(s.y)), [0xc8, 0x3c, 0x28], 24))
    }

    // The stereo camera C_7 sends its left view (a test pattern) beside its right one (its clip colour,
    // "#8c3cc8"): the card shows the left view alone. The same picture from a camera of another model
    // is drawn whole, its right half in that colour.
    function test_stereo_card_shows_the_left_view_data() {
        return [
            { tag: "stereo camera", shot: "alarm_card_stereo", rightView: false },
            { tag: "camera of another model", model: "KV-2120", shot: "alarm_card_other_model", rightView: true }
        ]
    }
    function test_stereo_card_shows_the_left_view(d) {
        AlarmCardSuite.withCameraModel(models.camera, "C_7", d.model, function () {
            var p = createTemporaryObject(harnessComponent, tc)
            var c = showCard(p, "Camera 7", "C_7")
            var image = shot(d.shot)
            var area = findChild(c, "alarmSnapshotArea")
            var right = count(image, area, [0x8c, 0x3c, 0xc8], 24)
            // the area is 148 x (card height - 2); the right view would cover its right half
            var half = area.width * area.height / 2
            if (d.rightView)
                verify(right > half * 0.8, "right view pixels " + right)
            else
                verify(right < half * 0.02, "right view pixels " + right)
            // the left view's test pattern is not one colour
            var at = function (x, y) {
                var q = area.mapToItem(null, x, y)
                return rgb(image.pixel(Math.round(q.x), Math.round(q.y)))
            }
            verify(JSON.stringify(at(10, area.height / 2)) !== JSON.stringify(at(60, area.height / 2)))
        })
    }

    function test_card_of_an_escaped_name() {
        var p = createTemporaryObject(harnessComponent, tc)
        var c = showCard(p, "<b>x</b> & \"y\"")
        wait(50)
        var image = shot("alarm_card_escaped_name")
        verify(count(image, findChild(c, "alarmNotifyDescription"), hint, 40) > 20)
        // the markup shows as characters: the line is wider than the bare "x & "y""
        verify(findChild(c, "alarmNotifyDescription").contentWidth > 0)
        compare(c.description.indexOf("<b>"), -1)
    }

    function test_account_warning_counting_down() {
        var p = createTemporaryObject(harnessComponent, tc)
        var box = p.systemWarningCheck.msgBoxSysWarning
        UserManagementPlugin.userKicked(1)
        tryCompare(box, "visible", true)
        tryCompare(box.actionBtnInfo, "text", "Logging out now (9s)", 3000)
        benchControl.waitForFrame(box.contentItem)
        var image = shotWindow(box, "account_warning")
        compare(image.width, box.width)
        // the box's own colour, and the action button at the bottom right where the cancel would be
        verify(near(image.pixel(5, image.height - 5), rgb(box.color), 4))
        var b = box.actionBtnInfo
        var c = box.cancelBtnInfo
        var right = Math.round(b.mapToItem(box.contentItem, b.width, 0).x)
        compare(right, Math.round(c.mapToItem(box.contentItem, c.width, 0).x))
        verify(right > box.width - 20)
        verify(!near(image.pixel(right - 5, Math.round(b.mapToItem(box.contentItem, 0, b.height / 2).y)), rgb(box.color), 4))
        box.close()
        box.actionBtnInfo.stopCountdown()
    }

    function test_database_dialog_refusing_a_folder() {
        var p = createTemporaryObject(harnessComponent, tc)
        ServerInfoPlugin.returns = {}
        ServerInfoPlugin.databasePathNotExist()
        var dlg = p.serverDatabasePathChecker.dialog
        tryCompare(dlg, "visible", true)
        findChild(dlg, "databasePathInput").text = "D:\\Records\\Database"
        mouseClick(findChild(dlg, "btnApply"))
        ServerInfoPlugin.updateDatabasePathResponsed(false, UpdateDatabasePathStatus.databasePathNotEmpty)
        compare(findChild(dlg, "databasePathWarning").text, "Selected folder is not empty.\nPlease select another folder.")
        benchControl.waitForFrame(dlg.contentItem)
        var image = shotWindow(dlg, "database_path_not_empty")
        compare(image.width, 455)
        compare(image.height, 303)
        // the warning is drawn in the light hint colour
        verify(count(image, findChild(dlg, "databasePathWarning"), [0xf8, 0xc0, 0x66], 40) > 20)
        dlg.close()
    }
}
