import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/ServerDatabase"
import "../common/Pixels.js" as Px
import "../autosetup/WizardFixtures.js" as Fx
import "../autosetup/WizardBench.js" as Bench
import "../storage/StorageFixtures.js" as Storage

// Screenshots of the set-up wizard with colour checks at known places: the welcome page counting,
// the device page with mixed statuses under a filter and a selection, the offline question, the
// database-path page with its failure tip, and the step banner's inactive steps at 0.3 opacity.
TestCase {
    id: tc
    name: "AutoSetupPixels"
    width: 1200
    height: 860
    visible: true
    when: windowShown

    readonly property color background: "#1b1c1f"
    readonly property var fakes: ({ search: DeviceSearchPlugin })

    Component { id: wizardComponent; SetupWizard { } }
    Component { id: databaseComponent; DatabasePathSetting { width: 1200; height: 860 } }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function shot(name) {
        waitForRendering(tc)
        var img = grabImage(tc)
        save(img, name)
        return img
    }
    function drawn(img, item, colour, step, what) { Px.expectDrawn(tc, img, item, colour, step, what) }
    function brightest(img, item) { return Px.brightest(img, tc, item, 0, 0, item.width, item.height) }

    function init() {
        benchControl.resetFake("DeviceSearchPlugin")
        benchControl.resetFake("RecordingManagementPlugin")
        benchControl.resetFake("ServerInfoPlugin")
    }

    function test_1_welcome_counting() {
        var m = Bench.make(tc, wizardComponent, modelFixture, fakes, Fx.mixed().slice(0, 3))
        var text = findChild(m.wizard, "welcomeText")
        compare(text.text, "3 devices found")
        var img = shot("autosetup_welcome")
        drawn(img, text, "#ffffff", 30, "count")
        drawn(img, findChild(m.wizard, "welcomeBusy"), "#3498db", 40, "busy ring")
        // the banner is not shown before the device page
        Px.expectAt(tc, img, m.wizard, 600, 700, background, "page background")
    }

    function test_2_device_page_statuses_filter_selection() {
        var m = Bench.make(tc, wizardComponent, modelFixture, fakes, Fx.mixed())
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        var table = page.setupPanel.table
        table.toggleDevice("2", true, true)
        table.toggleDevice("7", true, true)
        findChild(page, "deviceFilterBox").text = "10.0.0"
        waitForRendering(table)
        var img = shot("autosetup_device_page")
        compare(table.rowCount, 3)
        var icons = Bench.all(table, "statusIcon").filter(function (i) { return i.visible })
        var bySource = {}
        icons.forEach(function (i) { bySource[String(i.source).split("/").pop()] = i })
        drawn(img, bySource["icon_status_unlocked.svg"], "#2ecc71", 40, "authorised padlock")
        drawn(img, bySource["icon_status_locked.svg"], "#f5b800", 40, "refused padlock")
        drawn(img, bySource["icon_status_offline.svg"], "#ffffff", 40, "offline mark")
        drawn(img, Bench.all(table, "brandIcon").filter(function (i) { return i.visible })[0], "#3498db", 40, "ONVIF mark")
        compare(findChild(page, "chosenDevicesText").text, "Add 2 devices")
        drawn(img, findChild(page, "chosenDevicesText"), "#ffffff", 30, "chosen count")
        // the banner's first step is reached, the others are not
        var step0 = findChild(page, "wizardStep0"), step1 = findChild(page, "wizardStep1")
        verify(brightest(img, step0)[0] > 240, "reached step: " + brightest(img, step0))
        verify(Math.abs(brightest(img, step1)[0] - 95) <= 12, "inactive step at 0.3: " + brightest(img, step1))
    }

    function test_3_offline_question() {
        var m = Bench.make(tc, wizardComponent, modelFixture, fakes, [Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 3)])
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        page.setupPanel.table.setCheckAll(true)
        // the disconnected device was authorised before it dropped
        modelFixture.refill(m.source, Fx.description([Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 5)]))
        page.tryInsertCamera()
        verify(page.offlineWarning.visible)
        var img = shot("autosetup_offline_question")
        Px.expectAt(tc, img, page.offlineWarning, 8, page.offlineWarning.height - 8, "#33393d", "question background")
        drawn(img, findChild(page.offlineWarning, "offlineWarningText"), "#ffffff", 30, "question")
        drawn(img, page.offlineWarning, "#f5b800", 40, "warning mark")
    }

    function test_4_database_path_failure_tip() {
        RecordingManagementPlugin.returns = { getVolumeModel: modelFixture.build(Storage.volumes()) }
        var s = createTemporaryObject(databaseComponent, tc)
        s.open()
        waitForRendering(s.item)
        var chosen = findChild(s.item, "databaseVolume1")
        mouseClick(chosen)
        mouseClick(findChild(s.item, "btnDatabaseNext"))
        ServerInfoPlugin.emitNow("updateDatabasePathResponsed", false, UpdateDatabasePathStatus.databasePathNotEmpty)
        var tip = findChild(s.item, "databasePathFailureTip")
        verify(tip.visible)
        var img = shot("autosetup_database_path")
        drawn(img, findChild(chosen, "databaseVolumeTick"), "#2ecc71", 40, "tick on the chosen volume")
        Px.expectAt(tc, img, chosen, 1, chosen.height / 2, "#3498db", "chosen border", 20)
        verify(!Px.anyNear(img, tc, findChild(s.item, "databaseVolume0"), 0, 0, 4, 60, "#3498db", 20),
               "no border on the other volumes")
        drawn(img, tip, "#fcfcb2", 10, "tip")
    }
}
