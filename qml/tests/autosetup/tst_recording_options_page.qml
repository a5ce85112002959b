import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup/RecordingOptions"
import "qrc:/Kesl2/AutoSetup/RecordingOptions/Schedule"
import "qrc:/Kesl2/Common/NAS"
import "RecordingOptionsBench.js" as R

// The recording-options page: the volumes and Ready to use, the 30-second countdown and what stops
// it, the NAS panel under its button, the schedule editor, and the page's size rules.
TestCase {
    id: tc
    name: "RecordingOptionsPage"
    width: 1200
    height: 860
    visible: true
    when: windowShown

    Component { id: pageComponent; RecordingOptionsPage { } }
    Component { id: tipComponent; WarningTipWithoutBG { text: "careful" } }
    Component { id: spyComponent; SignalSpy { } }

    readonly property string nasRoot: "\\\\nas1\\rec"

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function volumes(list) {
        return modelFixture.build({ kind: "volume", items: list || [
            { rootPathRole: "C:/", sizeRole: 1e8, availableSizeRole: 6e7, isSystemRole: true, isNASRole: false, isRecoverRole: false },
            { rootPathRole: "D:/", sizeRole: 5e8, availableSizeRole: 5e7, isSystemRole: false, isNASRole: false, isRecoverRole: false },
            { rootPathRole: nasRoot, sizeRole: 8e6, availableSizeRole: 6e6, isSystemRole: false, isNASRole: true, isRecoverRole: false }
        ] })
    }
    function groups(list) {
        return modelFixture.build({ kind: "recordingGroup", items: (list || []).map(function (g) {
            return { idRole: g[0], pathListRole: g[1], nodeIdListRole: [] } }) })
    }
    function make(props) {
        var p = { width: 1200, height: 800, volumeModel: volumes(), recordingGroupModel: groups(),
                  nasServerModel: modelFixture.build({ kind: "nasServer", items: [] }),
                  nasServerDirModel: modelFixture.build({ kind: "plain", items: [] }) }
        for (var k in props || {})
            p[k] = props[k]
        var page = createTemporaryObject(pageComponent, tc, p)
        benchControl.waitForFrame(page)
        return page
    }
    function ready(page) { return findChild(page, "btnReadyToUse") }
    function view(page) { return findChild(page, "scheduleTemplateView") }
    function nasButton(page) { return findChild(page, "btnNewNASStorage") }

    function init() {
        ["ScheduleTemplatePlugin", "RecordingScheduleSettingPlugin", "RecordingManagementPlugin"]
            .forEach(function (f) { benchControl.resetFake(f) })
        framework.clearRecords()
    }

    function test_storage_data() {
        return [
            { tag: "default selection", clicks: [], enabled: true, unused: [1, 2], remove: [] },
            { tag: "a group's volume deselected", groups: [["g0", ["C:\\Recordings", "E:\\Recordings"]], ["g1", ["C:\\Recordings"]]],
              clicks: [], enabled: true, unused: [1, 2],
              remove: [{ groupID: "g0", path: "C:\\Recordings" }, { groupID: "g1", path: "C:\\Recordings" }] },
            { tag: "one more chosen", clicks: [0], enabled: true, unused: [0, 1, 2], remove: [] },
            { tag: "none chosen", clicks: [1, 2], enabled: false }
        ]
    }
    function test_storage(row) {
        var page = make({ recordingGroupModel: groups(row.groups) })
        var created = spy(page, "readyToCreate")
        compare(findChild(page, "volumeControl").defaultSelection, true)
        row.clicks.forEach(function (i) { mouseClick(findChild(page, "volumeButton" + i)) })
        compare(ready(page).enabled, row.enabled)
        mouseClick(ready(page))
        if (!row.enabled) {
            compare(created.count, 0)
            // the tip says why nothing can be made
            tryVerify(function () { return findChild(page, "recordingWarningTip").visible })
            return
        }
        compare(created.count, 1)
        compare(created.signalArguments[0][0], row.unused)
        compare(JSON.stringify(created.signalArguments[0][1]), JSON.stringify(row.remove))
    }

    function test_countdown_presses_ready_when_untouched() {
        var page = make()
        var created = spy(page, "readyToCreate")
        page.resetRecordingSetup()
        compare(page.staySec, 30)
        compare(ready(page).text, "Ready to use (30s)")
        ready(page).countdownInterval = 5
        created.wait(5000)
        compare(created.count, 1)
        compare(created.signalArguments[0][0], [1, 2])
        compare(page.recordingScheduleType, RecordingScheduleType.continuous)
        compare(page.recordingScheduleContent, "")
        compare(ready(page).text, "Ready to use")
        verify(!page.dirty)
    }

    // With no volume to record on, the countdown's end presses nothing.
    function test_countdown_without_volumes() {
        var page = make({ volumeModel: volumes([]) })
        var created = spy(page, "readyToCreate")
        page.resetRecordingSetup()
        verify(!ready(page).enabled)
        ready(page).countdownInterval = 5
        tryCompare(ready(page), "text", "Ready to use", 5000)
        compare(created.count, 0)
    }

    function test_user_actions_stop_the_countdown_data() {
        return [
            { tag: "page click", act: function (p) { mouseClick(p, 20, 20) } },
            { tag: "scroll area click", act: function (p) {
                var s = findChild(p, "recordingOptionsScrollArea")
                mouseClick(s, 10, s.height - 10) } },
            { tag: "back", act: function (p) { mouseClick(findChild(p, "btnBack")) }, signal: "back" },
            { tag: "cancel", act: function (p) { mouseClick(findChild(p, "btnCancel")) }, signal: "cancelBtnClicked" },
            { tag: "schedule change", act: function (p) { mouseClick(R.button(tc, view(p), 1)) } },
            { tag: "NAS button", act: function (p) { mouseClick(nasButton(p)) }, signal: "nasSetupPageOpened" },
            { tag: "volume click", act: function (p) { mouseClick(findChild(p, "volumeButton0")) } },
            { tag: "editor", act: function (p) { mouseClick(findChild(p, "btnNewScheduleTemplate")) } },
            { tag: "NAS action", act: function (p) { p.nasSetupPanel.folderOpened("\\\\nas1", "Host", "rec", "nas-Secret9") },
              signal: "nasFolderOpened" },
            { tag: "the frame's use", act: function (p) { p.markDirty() } }
        ]
    }
    function test_user_actions_stop_the_countdown(row) {
        var page = make()
        var created = spy(page, "readyToCreate")
        var s = row.signal ? spy(page, row.signal) : null
        page.resetRecordingSetup()
        ready(page).countdownInterval = 20
        verify(!page.dirty)
        row.act(page)
        verify(page.dirty)
        compare(ready(page).text, "Ready to use")
        if (s)
            compare(s.count, 1)
        wait(200)
        compare(created.count, 0)
        // the frame's next visit counts down again
        page.resetRecordingSetup()
        verify(!page.dirty)
        compare(ready(page).text, "Ready to use (30s)")
    }

    // The schedule the server applies now is checked once the templates are listed; neither
    // counts as a use of the page.
    function test_current_schedule_after_the_list() {
        var page = make()
        page.resetRecordingSetup()
        compare(RecordingScheduleSettingPlugin.callsOf("getCurrentSchedule").length, 0)
        R.answerList(ScheduleTemplatePlugin, modelFixture, [["Nights", R.content(0, 7)]])
        compare(RecordingScheduleSettingPlugin.callsOf("getCurrentSchedule").length, 1)
        RecordingScheduleSettingPlugin.emitNow("getCurrentScheduleResp", true, RecordingScheduleType.customize, R.content(0, 7))
        compare(R.checkedRows(view(page)), [4])
        compare(page.recordingScheduleType, RecordingScheduleType.customize)
        compare(page.recordingScheduleContent, R.content(0, 7))
        verify(!page.dirty)
        compare(ready(page).text, "Ready to use (30s)")
    }

    // The button's bottom centre (one pixel under it) as the storage panel reports it.
    function test_nas_panel_opens_under_its_button() {
        var page = make()
        var opened = spy(page, "nasSetupPageOpened")
        var panel = page.nasSetupPanel
        verify(!panel.visible)
        var b = nasButton(page)
        var reported = spy(page.recordingSetupPanel, "nasSetupPanelOpened")
        mouseClick(b)
        verify(b.checked)
        verify(panel.visible)
        compare(opened.count, 1)
        // no server known: the add form
        compare(panel.viewState, "addServer")
        var under = b.mapToItem(null, b.width / 2, b.height + 1)
        compare(reported.signalArguments[0][0], Qt.point(under.x, under.y))
        compare(panel.y, Math.round(b.mapToItem(page, 0, b.height + 1).y))
        // the button sits near the page's right edge: the panel ends there rather than past it
        compare(panel.x + panel.width, page.width)
    }

    function test_nas_panel_placement_data() {
        return [
            { tag: "centred under the point", at: [600, 300], x: 600 - 170, y: 300 },
            { tag: "moved up to the page's bottom", at: [600, 700], x: 600 - 170, y: 800 - 380 },
            { tag: "kept inside the right side", at: [1150, 300], x: 1200 - 340, y: 300 },
            { tag: "kept inside the left side", at: [40, 300], x: 0, y: 300 }
        ]
    }
    function test_nas_panel_placement(row) {
        var page = make()
        var opened = spy(page, "nasSetupPageOpened")
        var panel = page.nasSetupPanel
        var scene = page.mapToItem(null, row.at[0], row.at[1])
        page.recordingSetupPanel.nasSetupPanelOpened(scene)
        verify(panel.visible)
        compare(opened.count, 1)
        compare(panel.width, 340)
        compare(panel.height, panel.addServerPanelHeight)
        compare([panel.x, panel.y], [row.x, row.y])
        // its height changes: placed again
        panel.viewState = "selectServer"
        compare(panel.height, panel.selectServerPanelHeight)
        compare(panel.y, Math.min(row.at[1], 800 - panel.selectServerPanelHeight))
    }

    function test_nas_panel_hides() {
        var page = make()
        var cancelled = spy(page, "nasAddServerCanceled")
        var b = nasButton(page)
        mouseClick(b)
        // hidden otherwise: the button is unchecked
        page.closePopupPanel()
        verify(!page.nasSetupPanel.visible)
        compare(cancelled.count, 1)
        verify(!b.checked)
        // hidden because the button took the focus: it stays checked, and its click closes
        mouseClick(b)
        verify(page.nasSetupPanel.visible)
        b.forceActiveFocus()
        verify(!page.nasSetupPanel.visible)
        compare(cancelled.count, 2)
        verify(b.checked)
        mouseClick(b)
        verify(!b.checked)
        verify(!page.nasSetupPanel.visible)
        compare(cancelled.count, 2)
    }

    function test_nas_requests_pass_on_data() {
        return [
            { tag: "server added", from: "serverAdded", to: "nasServerAdded", args: ["nas1", "Host", "rec", "nas-Secret9"] },
            { tag: "folder opened", from: "folderOpened", to: "nasFolderOpened", args: [nasRoot, "Host", "rec", "nas-Secret9"] },
            { tag: "path added", from: "recordingPathAdded", to: "nasRecordingPathAdded", args: [nasRoot, "Host", "rec", "nas-Secret9"] },
            { tag: "form cancelled", from: "addServerCanceled", to: "nasAddServerCanceled", args: [], clean: true }
        ]
    }
    function test_nas_requests_pass_on(row) {
        var page = make()
        var s = spy(page, row.to)
        page.nasSetupPanel[row.from].apply(null, row.args)
        compare(s.count, 1)
        compare(s.signalArguments[0].length, row.args.length)
        for (var i = 0; i < row.args.length; ++i)
            compare(s.signalArguments[0][i], row.args[i])
        compare(page.dirty, !row.clean)
        verify(!framework.logs.some(function (l) { return String(l.text).indexOf("nas-Secret9") >= 0 }))
        verify(!benchControl.consoleMessages().some(function (l) { return String(l).indexOf("nas-Secret9") >= 0 }))
    }

    // The frame's NAS answers reach the panel: a failed connection shows under the form.
    function test_nas_answers_reach_the_panel() {
        var page = make()
        mouseClick(nasButton(page))
        var panel = page.nasSetupPanel
        var form = findChild(panel, "nasAddServerForm")
        findChild(form, "nasHostInput").text = "10.0.0.9"
        form.connect()
        compare(form.connectState, "processing")
        page.addNASResult(NASResultCode.logonFailed, "")
        compare(form.failureText, "Failed to connect")
        compare(form.connectState, "stop")
    }

    function test_schedule_editor() {
        var page = make()
        R.answerList(ScheduleTemplatePlugin, modelFixture, [["b", R.content(1, 4)]])
        var loader = page.schedulePanelLoader
        verify(!loader.active)
        // New template: the editor adds, the button stays checked while it is open
        var newButton = findChild(page, "btnNewScheduleTemplate")
        mouseClick(newButton)
        verify(newButton.checked)
        verify(loader.active)
        compare(loader.item.state, "Add")
        verify(findChild(page, "recordingScheduleMask").visible)
        compare(loader.item.panel.scheduleType, "RecordingSchedule")
        loader.item.panel.close()
        tryCompare(loader, "active", false)
        verify(!newButton.checked)
        verify(!findChild(page, "recordingScheduleMask").visible)
        // the pencil edits the template with its grid
        var saved = R.button(tc, view(page), 4)
        mouseMove(saved, 50, 50)
        var pencil = findChild(saved, "scheduleTemplateEditButton")
        tryVerify(function () { return pencil.visible })
        mouseClick(pencil)
        compare(loader.item.state, "Edit")
        compare(loader.item.panel.templateName, "b")
        compare(JSON.parse(loader.item.panel.scheduleContent.getAllScheduleInfo()).Rectangles.map(function (r) {
            return [r.Left, r.Right, r.Top, r.Bottom] }), [[1, 4, 8, 12]])
        verify(!loader.hasDirty)
        loader.item.panel.close()
        tryCompare(loader, "active", false)
        // the built-in Customize: the customize editor, no template name
        mouseClick(R.button(tc, view(page), 3))
        compare(loader.item.state, "Customize")
        compare(loader.item.panel.templateName, "")
        // the wheel does not reach the page under the mask
        var flick = findChild(findChild(page, "recordingOptionsScrollArea"), "scrollFlickable")
        var y0 = flick.contentY
        mouseWheel(page, 600, 400, 0, -240)
        compare(flick.contentY, y0)
    }

    // A template added in the editor joins the choices and becomes the choice.
    function test_editor_adds_a_template() {
        var page = make()
        R.answerList(ScheduleTemplatePlugin, modelFixture, [["b", R.content(1, 4)]])
        mouseClick(findChild(page, "btnNewScheduleTemplate"))
        var panel = page.schedulePanelLoader.item.panel
        benchControl.waitForFrame(panel)
        var s = panel.scheduleContent.settingArea
        mousePress(s, 151, 173)
        mouseMove(s, 250, 200)
        mouseMove(s, 353, 246)
        mouseRelease(s, 353, 246)
        findChild(panel, "scheduleTemplateName").text = "a"
        verify(panel.scheduleContent.hasRegion)
        var apply = findChild(panel, "btnApplySchedule")
        verify(apply.enabled)
        mouseClick(apply)
        var call = ScheduleTemplatePlugin.callsOf("addScheduleTemplate")[0]
        compare(call.args[0], "a")
        ScheduleTemplatePlugin.emitNow("addScheduleTemplateResponded", true, "a", call.args[1])
        compare(R.names(view(page)).slice(4), ["a", "b"])
        compare(page.recordingScheduleType, RecordingScheduleType.customize)
        compare(page.recordingScheduleContent, call.args[1])
        tryCompare(page.schedulePanelLoader, "active", false, 5000)
    }

    function test_setup_panel_width_data() {
        return [
            { tag: "wide", width: 1200, want: 1200 - 120 },
            { tag: "narrow", width: 640, want: 595 }
        ]
    }
    function test_setup_panel_width(row) {
        var page = make({ width: row.width })
        compare(page.recordingSetupPanel.width, row.want)
        compare(findChild(page, "recordingOptionsScrollArea").width, row.width)
    }

    function test_warning_tip_hides_itself() {
        var tip = createTemporaryObject(tipComponent, tc)
        compare(tip.hideDelay, 6000)
        verify(!tip.visible)
        tip.hideDelay = 30
        tip.show("careful")
        verify(tip.visible)
        tryCompare(tip, "visible", false, 3000)
        // shown again, it waits again
        tip.visible = true
        verify(tip.visible)
        tryCompare(tip, "visible", false, 3000)
    }
}
