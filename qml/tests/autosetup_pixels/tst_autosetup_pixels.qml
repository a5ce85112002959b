import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/ServerDatabase"
import "qrc:/Kesl2/AutoSetup/Construction"
import "qrc:/Kesl2/AutoSetup/RecordingOptions"
import "../autosetup/RecordingOptionsBench.js" as R
import "../common/Pixels.js" as Px
import "../autosetup/WizardFixtures.js" as Fx
import "../autosetup/WizardBench.js" as Bench
import "../storage/StorageFixtures.js" as Storage

// Screenshots of the set-up wizard with colour checks at known places: the welcome page counting,
// the device page with mixed statuses under a filter and a selection, the offline question, the
// database-path page with its failure tip, the step banner's inactive steps at 0.3 opacity, the
// device page's pop-up panels with their hints, where they sit under their buttons, the batch
// authorisation's marks, the construction page's progress, failure screens and done tick, and the
// recording-options page with its choices, the NAS panel under its button and the schedule editor.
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
    Component {
        id: optionsComponent
        Rectangle {
            width: 1200
            height: 860
            color: tc.background
            property alias page: optionsPage
            RecordingOptionsPage { id: optionsPage; y: 60; width: 1200; height: 800 }
        }
    }
    Component { id: databaseComponent; DatabasePathSetting { width: 1200; height: 860 } }
    Component {
        id: constructionComponent
        Rectangle {
            width: 1200
            height: 860
            color: tc.background
            property alias page: constructionPage
            ConstructionPage { id: constructionPage; y: 60; width: 1200; height: 800 }
        }
    }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function shot(name) {
        verify(benchControl.drawNow(tc), "a frame drawn")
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
        // the welcome page stays for the picture (at one second the wizard would go on to the devices)
        m.wizard.startTimer.stop()
        var text = findChild(m.wizard, "welcomeText")
        compare(text.text, "3 devices found")
        // the ring starts as a point and grows a step a tick
        var ring = findChild(m.wizard, "welcomeBusy")
        tryVerify(function () { return (ring.endAngle - ring.startAngle + 2 * Math.PI) % (2 * Math.PI) > Math.PI / 2 },
                  5000, "the busy ring grown")
        var img = shot("autosetup_welcome")
        drawn(img, text, "#ffffff", 30, "count")
        drawn(img, ring, "#3498db", 40, "busy ring")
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
        benchControl.waitForFrame(table)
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
        benchControl.waitForFrame(s.item)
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

    readonly property color panelBorder: "#4a5257"

    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }
    // Where the panel's border is drawn under a button: its first row below the button, straight
    // under the button's centre, and its left and right columns found from there a few rows down
    // (the panel's background runs between them).
    function measureUnder(img, button) {
        var c = button.mapToItem(tc, button.width / 2, button.height)
        var cx = Math.floor(c.x), bottom = Math.round(c.y)
        var top = -1
        for (var y = bottom; y < bottom + 12 && top < 0; ++y)
            if (Px.near(img.pixel(cx, y), panelBorder, 6))
                top = y
        var row = top + 4, left = cx, right = cx
        while (left > 0 && !Px.near(img.pixel(left, row), panelBorder, 6))
            --left
        while (right < tc.width - 1 && !Px.near(img.pixel(right, row), panelBorder, 6))
            ++right
        return { top: top, bottom: bottom, left: left, right: right, centre: c.x }
    }
    function verifyUnder(img, button, panel, what) {
        var at = measureUnder(img, button)
        compare(at.top, at.bottom + 1, what + ": one pixel below its button")
        compare(at.right - at.left + 1, panel.width, what + ": width drawn")
        // centred under the button, moved in as far as needed to show whole in the page
        var page = panel.parent.mapToItem(tc, 0, 0).x, pageWidth = panel.parent.width
        var left = Math.max(page, Math.min(page + pageWidth - panel.width, at.centre - panel.width / 2))
        verify(Math.abs(at.left - left) <= 1, what + ": under its button, whole " + JSON.stringify(at))
    }

    function test_5_manual_panel_hints_and_place() {
        var m = Bench.make(tc, wizardComponent, modelFixture, fakes, Fx.mixed())
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        var button = findChild(page, "btnAddDevice")
        mouseClick(button)
        var panel = page.setupPanel.manualPanel
        verify(panel.visible)
        panel.autoCloseInterval = 600000
        typeText("abc-")
        var hint = findChild(panel, "manualAddHint")
        verify(hint.visible)
        var img = shot("autosetup_manual_address")
        verifyUnder(img, button, panel, "manual panel")
        drawn(img, hint, "#f5b800", 30, "address hint")
        drawn(img, findChild(panel, "addressBox"), "#616161", 40, "typed address")
        verify(!Px.anyNear(img, tc, findChild(panel, "btnAddManualDevice"), 0, 0, 10, 10, "#3498db", 10),
               "Add drawn disabled")
        // the streaming URL state: a MAC box, the port of RTSP and the URL hint
        var brand = findChild(panel, "brandComboBox")
        mouseClick(brand)
        tryVerify(function () { return brand.opened })
        mouseClick(brand.dropList.listInfo.itemAtIndex(2))
        mouseClick(findChild(panel, "addressBox"))
        typeText("rtsp://10.1.1.5")
        compare(hint.text, "Enter full path of RTSP URL")
        img = shot("autosetup_manual_rtsp")
        verifyUnder(img, button, panel, "manual panel, RTSP")
        drawn(img, hint, "#f5b800", 30, "URL hint")
        drawn(img, findChild(panel, "macBox"), "#ffffff", 10, "MAC box")
        drawn(img, findChild(panel, "portBox"), "#616161", 40, "port 554")
    }

    function test_6_authorisation_panel_note_and_hint() {
        var m = Bench.make(tc, wizardComponent, modelFixture, fakes, Fx.mixed())
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        page.setupPanel.table.toggleDevice("2", true, true)
        page.setupPanel.table.toggleDevice("9", true, true)
        // the bar as the user sees it once the chosen devices enable its button
        benchControl.waitForFrame(page)
        var button = findChild(page, "btnAuthorize")
        mouseClick(button)
        var panel = page.setupPanel.authorizePanel
        verify(panel.visible)
        panel.autoCloseInterval = 600000
        typeText("ad&min")
        var img = shot("autosetup_authorize_panel")
        verifyUnder(img, button, panel, "authorisation panel")
        drawn(img, findChild(panel, "authorizeOfflineNote"), "#f8c066", 30, "offline note")
        drawn(img, findChild(panel, "authForbiddenHint"), "#f5b800", 30, "forbidden characters")
        drawn(img, findChild(panel, "authorizeTitle"), "#ffffff", 30, "title")
    }

    function test_7_batch_marks_data() {
        return [
            { tag: "authorising", row: 0, mark: "batchDeviceBusy" },
            { tag: "refused", row: 1, mark: "batchDeviceFailure", colour: "#f5b800", step: 40 },
            { tag: "accepted", row: 2, mark: "batchDeviceTick", colour: "#2ecc71", step: 40 }
        ]
    }
    function test_7_batch_marks(row) {
        var rows = [Fx.cam(1, "10.0.0.1", 6), Fx.cam(2, "10.0.0.2", 2), Fx.cam(3, "10.0.0.3", 6)]
        var m = Bench.make(tc, wizardComponent, modelFixture, fakes, rows)
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        page.setupPanel.table.setCheckAll(true)
        page.tryInsertCamera()
        var batch = page.batchAuthorize
        // the accepted device stays for the picture
        batch.removePause = 600000
        benchControl.waitForFrame(page)
        var panel = batch.panel
        typeText("admin")
        mouseClick(findChild(panel, "btnApplyAuthorize"))
        rows[1].statusRole = 2
        rows[2].statusRole = 1
        modelFixture.refill(m.source, Fx.description(rows))
        DeviceSearchPlugin.emitNow("deviceAuthorized", 2)
        DeviceSearchPlugin.emitNow("deviceAuthorized", 3)
        for (var i = 0; i < row.row; ++i)
            mouseClick(findChild(panel, "btnNextDevice"))
        var list = findChild(panel, "batchDeviceList")
        tryCompare(list, "contentX", row.row * list.width)
        var item = list.itemAtIndex(row.row)
        var mark = findChild(item, row.mark)
        verify(mark.visible)
        if (row.tag === "accepted")
            tryCompare(mark, "y", 0)
        if (row.tag === "authorising") {
            // the spinning arc shows once the canvas has painted; it is thin and smoothed, so some
            // pixel of it is clearly blue
            tryVerify(function () {
                return Px.scan(grabImage(tc), tc, mark, -2, -2, mark.width + 4, mark.height + 4, function (c) {
                    return c[2] > 120 && c[2] - c[0] > 60 })
            }, 5000, "busy arc drawn")
        }
        var img = shot("autosetup_batch_" + row.tag)
        if (row.tag !== "authorising")
            drawn(img, mark, row.colour, row.step, row.tag + " mark")
        drawn(img, findChild(item, "batchDeviceIp"), "#ffffff", 30, "address")
        compare(findChild(item, "batchDeviceIp").text, rows[row.row].ipRole)
    }

    // The construction page over five single-channel cameras and one group, inserting at once.
    function construction() {
        var source = modelFixture.build(Fx.description([1, 2, 3, 4, 5].map(function (i) { return Fx.cam(i, "10.4.0." + i, 1) })))
        DeviceSearchPlugin.returns = { getCameraModel: source, getCameraSortFilterModel: modelFixture.cameraSortFilterModel(source) }
        RecordingManagementPlugin.returns = { getRecordingGroup: "req-schedule" }
        var host = createTemporaryObject(constructionComponent, tc)
        host.page.insertedDeviceIds = [1, 2, 3, 4, 5]
        host.page.recordingGroupModel = modelFixture.build({ kind: "recordingGroup", items: [{ idRole: "g0", pathListRole: [] }] })
        host.page.openAndCreateRecGroup([], [])
        return host.page
    }
    function answerInsert(i, code) { DeviceManagerPlugin.emitNow("insertCameraResp", code, "", "10.4.0." + i, 80 + i, "1") }

    function test_8_construction_a_progress() {
        benchControl.resetFake("DeviceManagerPlugin")
        var page = construction()
        answerInsert(1, "0")
        answerInsert(2, "0")
        var ring = page.progress
        compare(findChild(ring, "progressText").text, "40%")
        // the arc runs clockwise from the top over 40 %: the right side is drawn, the left is not
        var r = ring.radius - ring.lineWidth / 2
        // The ring is a canvas, which paints the new value some queued calls after it is set: the
        // frame drawNow() waits for can come before them. Grab again until the arc shows.
        var img
        tryVerify(function () {
            img = shot("autosetup_construction_progress")
            return Px.mismatch(img, tc, ring, ring.width / 2 + r, ring.height / 2, ring.lineColor, 40) === ""
        }, 15000, "the arc drawn at a quarter")
        drawn(img, findChild(page, "progressingText"), "#ffffff", 30, "progress text")
        verify(Px.mismatch(img, tc, ring, ring.width / 2 - r, ring.height / 2, ring.lineColor, 40) !== "",
               "no arc at three quarters")
    }

    function test_8_construction_b_adding_failed() {
        benchControl.resetFake("DeviceManagerPlugin")
        var page = construction()
        answerInsert(1, "8046000B")
        answerInsert(2, "0")
        answerInsert(3, "80460001")
        answerInsert(4, "8046000B")
        answerInsert(5, "0")
        var state = findChild(page, "addDeviceFailedState")
        verify(state.visible)
        var table = page.failedDeviceTable
        compare(table.rows.count, 3)
        compare(table.height, table.contentHeight)
        var img = shot("autosetup_construction_adding_failed")
        drawn(img, state.titleItem, "#ffffff", 30, "title")
        var again = findChild(state, "btnTryAgain")
        drawn(img, again, again.buttonColor, 40, "Try again button")
        // every failed channel has its row: the row text is drawn down to the last row
        var last = table.viewer.rowHeight * 3
        verify(Px.anyNear(img, tc, table, 0, last, table.width, table.viewer.rowHeight, "#e6e6e6", 40), "third row text")
        verify(!Px.anyNear(img, tc, table, 0, table.contentHeight, table.width, 15, "#e6e6e6", 40), "nothing under the rows")
    }

    function test_8_construction_c_group_failed() {
        benchControl.resetFake("DeviceManagerPlugin")
        var page = construction()
        page.constructionStep = ConstructionStepType.createRecGroupFailed
        var state = findChild(page, "createRecGroupFailedState")
        var img = shot("autosetup_construction_group_failed")
        drawn(img, state.titleItem, "#ffffff", 30, "title")
        compare(state.titleItem.text, "Failed to apply recording options")
        verify(brightest(img, findChild(state, "btnForward"))[0] > 150, "Skip drawn")
    }

    function test_8_construction_d_done_tick() {
        benchControl.resetFake("DeviceManagerPlugin")
        benchControl.resetFake("RecordingScheduleSettingPlugin")
        var page = construction()
        for (var i = 1; i <= 5; ++i)
            answerInsert(i, "0")
        compare(page.reqIdForPrepareCreateSchedule, "req-schedule")
        RecordingManagementPlugin.emitNow("getRecordingGroupResponded", "req-schedule")
        // kept until the shot is taken, however slow a loaded machine draws it
        page.successState.stayDuration = 600000
        RecordingScheduleSettingPlugin.emitNow("setDefaultContinuousRecordingResp", true)
        var tick = findChild(page, "successFeedbackTick")
        tryCompare(tick, "opacity", 1)
        compare(tick.y, Math.round(page.height * 0.4))
        var img = shot("autosetup_construction_done")
        verify(brightest(img, tick)[1] > 120, "tick drawn")
        // the tick has fallen: nothing of it shows above where it rests
        var above = Px.brightest(img, tc, tick, 0, -20, tick.width, 15)
        verify(Px.within(above, Px.channels(background), 12), "above the tick " + above)
    }

    // ---- the recording-options page --------------------------------------------------------------

    // The page with the four built-ins and two saved templates (the last chosen, the first under the
    // pointer with its pencil), the volumes and the countdown.
    function options() {
        benchControl.resetFake("ScheduleTemplatePlugin")
        benchControl.resetFake("RecordingScheduleSettingPlugin")
        var host = createTemporaryObject(optionsComponent, tc)
        var page = host.page
        page.volumeModel = modelFixture.build({ kind: "volume", items: [
            { rootPathRole: "C:/", sizeRole: 1e8, availableSizeRole: 6e7, isSystemRole: true, isNASRole: false, isRecoverRole: false },
            { rootPathRole: "D:/", sizeRole: 5e8, availableSizeRole: 5e7, isSystemRole: false, isNASRole: false, isRecoverRole: false }] })
        page.nasServerModel = modelFixture.build({ kind: "nasServer", items: [] })
        R.answerList(ScheduleTemplatePlugin, modelFixture, [["Nights", R.content(0, 7)], ["Office hours", R.content(1, 6)]])
        // the countdown stands still while the pictures are taken
        findChild(page, "btnReadyToUse").countdownInterval = 3600 * 1000
        page.resetRecordingSetup()
        benchControl.waitForFrame(host)
        return page
    }

    function test_9_recording_options_a_page() {
        var page = options()
        var view = findChild(page, "scheduleTemplateView")
        var chosen = R.button(tc, view, 5)
        mouseMove(chosen, 40, 40)
        mouseClick(chosen, 40, 40)
        var hovered = R.button(tc, view, 4)
        mouseMove(hovered, 40, 40)
        tryVerify(function () { return !findChild(chosen, "scheduleTemplateEditButton").visible })
        var pencil = findChild(hovered, "scheduleTemplateEditButton")
        tryVerify(function () { return pencil.visible })
        // keep the countdown's text while the picture is taken
        compare(findChild(page, "btnReadyToUse").text, "Ready to use")
        page.resetRecordingSetup()
        var img = shot("autosetup_recording_options")
        compare(R.names(view).length, 6)
        // the chosen button's border: two pixels of "#44a8f4" at each edge, the button's own colour inside
        Px.expectAt(tc, img, chosen, 0, chosen.height / 2, "#44a8f4", "left border", 12)
        Px.expectAt(tc, img, chosen, 1, chosen.height / 2, "#44a8f4", "left border, second pixel", 12)
        Px.expectAt(tc, img, chosen, chosen.width / 2, chosen.height - 1, "#44a8f4", "bottom border", 12)
        verify(Px.mismatch(img, tc, chosen, 3, chosen.height / 2, "#44a8f4", 30) !== "", "no third pixel of border")
        verify(Px.mismatch(img, tc, R.button(tc, view, 0), 0, chosen.height / 2, "#44a8f4", 30) !== "",
               "no border on an unchosen button")
        drawn(img, pencil, "#c5cace", 40, "pencil")
        drawn(img, findChild(chosen, "scheduleTemplateName"), "#ffffff", 40, "chosen name")
        drawn(img, findChild(page, "volumeButton1"), "#e6e6e6", 40, "volume path")
        drawn(img, findChild(findChild(page, "volumeButton1"), "volumeTick"), "#2ecc71", 40, "chosen volume's tick")
        verify(!findChild(findChild(page, "volumeButton0"), "volumeTick").visible, "the system volume is not chosen")
        compare(findChild(page, "btnReadyToUse").text, "Ready to use (30s)")
        drawn(img, findChild(page, "btnReadyToUse"), "#ffffff", 60, "countdown text")
    }

    function test_9_recording_options_b_nas_panel() {
        var page = options()
        var b = findChild(page, "btnNewNASStorage")
        mouseClick(b)
        var panel = page.nasSetupPanel
        verify(panel.visible)
        var img = shot("autosetup_recording_options_nas")
        var under = b.mapToItem(page, b.width / 2, b.height + 1)
        compare(panel.y, Math.round(under.y))
        compare(panel.x + panel.width, page.width)
        // the panel is drawn from just under the button's centre; the button itself stays uncovered
        var top = page.mapToItem(tc, under.x, panel.y)
        verify(!Px.near(img.pixel(Math.round(top.x), Math.round(top.y) + 4), background, 6), "panel under the button")
        verify(Px.near(img.pixel(Math.round(top.x), Math.round(top.y) - 40), background, 6), "page above the button")
        drawn(img, b, "#ffffff", 60, "the button's text")
        drawn(img, findChild(panel, "nasAddTitle"), "#ffffff", 60, "form title")
    }

    function test_9_recording_options_c_editor() {
        var page = options()
        mouseClick(findChild(page, "btnNewScheduleTemplate"))
        var editor = page.schedulePanelLoader.item.panel
        benchControl.waitForFrame(editor)
        var img = shot("autosetup_recording_options_editor")
        // the mask darkens the page around the editor; the editor's own background is its colour
        Px.expectAt(tc, img, editor, 10, editor.height / 2, "#2b2f33", "editor background", 12)
        var mask = findChild(page, "recordingScheduleMask")
        var dark = Px.brightest(img, tc, mask, 2, 2, 40, 40)
        verify(dark[0] + dark[1] + dark[2] < 3 * 40, "masked corner " + dark)
        drawn(img, findChild(editor, "schedulePanelTitle"), "#ffffff", 60, "title")
    }
}
