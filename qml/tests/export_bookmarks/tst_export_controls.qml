import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/ExportControl"
import "qrc:/Kesl2/Common/ExportControl"
import "../timeline_panel/PanelSuite.js" as PanelSuite

// The export controls of the timeline's row on a real timeline panel: export mode and its range, the
// start button's three places, the task button and list over a fixture task model, the task rows,
// the abort question and the "Export time frame" dialog.
TestCase {
    id: tc
    name: "ExportControls"
    width: 1500
    height: 600
    visible: true
    when: windowShown

    readonly property real t0: Date.parse("2024-05-01T10:00:00Z")
    readonly property var st: ExportStatus.pluginTask
    property var sigs: []

    Component {
        id: panelComponent
        TimelinePanel { y: 450; width: 1476; height: 110 }
    }
    Component {
        id: controlComponent
        ExportControl {
            property var sigs: []
            x: 1000
            y: 500
            disableExport: false
        }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        framework.set("isStandalone", false)
        mouseMove(tc, 1, 1)
    }

    function child(item, name) {
        var c = findChild(item, name)
        verify(c, name)
        return c
    }
    // A panel at t0 in the given play state.
    function panelAt(state) {
        var panel = createTemporaryObject(panelComponent, tc)
        verify(panel)
        var tl = child(panel, "timeline")
        PanelSuite.settle(tc, tl)
        tl.setDate(t0)
        panel.setPlayState(state)
        tc.sigs = PanelSuite.record(panel, ["startToExportVideoClip"])
        waitForItemPolished(child(panel, "rightRow"))
        return panel
    }
    function click(item) { mouseClick(item, item.width / 2, item.height / 2) }

    // ---- export mode ----

    function test_export_button_by_play_state_data() {
        return [
            { tag: "stop", state: TimelineStatus.stop, usable: false },
            { tag: "live", state: TimelineStatus.live, usable: false },
            { tag: "pause", state: TimelineStatus.pause, usable: true },
            { tag: "playing", state: TimelineStatus.playing, usable: true },
            { tag: "rewinding", state: TimelineStatus.rewinding, usable: true }
        ]
    }
    function test_export_button_by_play_state(data) {
        var panel = panelAt(data.state)
        var button = child(panel, "exportButton")
        compare(button.enabled, data.usable)
        compare(button.tooltip.text, "Export clips")
        click(button)
        compare(panel.isExportActive, data.usable)
        child(panel, "exportControls").gotoExportMode()
        compare(panel.isExportActive, data.usable)
        if (!data.usable)
            return
        compare(button.tooltip.text, "Cancel")
        compare(button.radius, button.width / 2)
        // the range over the slice before the play head
        var d = child(panel, "timelineDecorations"), tl = child(panel, "timeline")
        compare(d.rangeKind, "export")
        fuzzyCompare(d.selectedRangeEnd, t0, tl.millisecondPerPixelSize)
        fuzzyCompare(d.selectedRangeEnd - d.selectedRangeStart, tl.sliceWidth * tl.millisecondPerPixelSize,
                     tl.millisecondPerPixelSize)
        // a second click leaves export mode and closes the range
        click(button)
        verify(!panel.isExportActive)
        verify(!d.isRangeSelecting)
        // going to stop leaves it too
        child(panel, "exportControls").gotoExportMode()
        verify(panel.isExportActive)
        panel.setPlayState(TimelineStatus.stop)
        verify(!panel.isExportActive)
    }

    function test_start_button_slides_and_starts_the_range() {
        var panel = panelAt(TimelineStatus.pause)
        var exportButton = child(panel, "exportButton"), start = child(panel, "exportStartButton")
        compare(start.state, "cancel")
        verify(!start.visible)
        compare(start.x, exportButton.x)
        click(exportButton)
        compare(start.state, "show")
        tryCompare(start, "x", exportButton.x - start.width - 5)
        tryCompare(start, "opacity", 1)
        compare(start.tooltip.text, "Start to export")
        verify(start.enabled)
        // past six hours the start button is off
        var d = child(panel, "timelineDecorations")
        d.currentRange.setAttachBoundary(t0 - 6 * 3600000 - 1000, t0)
        verify(!start.enabled)
        d.currentRange.setAttachBoundary(t0 - 6 * 3600000, t0)
        verify(start.enabled)
        d.currentRange.setAttachBoundary(t0 - 60000, t0)
        var full = child(panel, "exportTaskFullTip")
        panel.showExportTaskIsFullTip()
        verify(full.visible)
        click(start)
        compare(tc.sigs.map(function (s) { return s.args }), [[t0 - 60000, t0]])
        verify(!panel.isExportActive, "starting leaves export mode")
        verify(!d.isRangeSelecting)
        verify(!full.visible)
        compare(start.state, "startExport")
        tryCompare(start, "x", exportButton.x + exportButton.width + 5)
        tryCompare(start, "visible", false)
        // the next export mode brings it out from behind the export button again
        click(exportButton)
        compare(start.state, "show")
        tryCompare(start, "x", exportButton.x - start.width - 5)
        click(exportButton)
        compare(start.state, "cancel")
        tryCompare(start, "opacity", 0)
    }

    // ---- the task button and the task list ----

    function tasks(rows) {
        var m = modelFixture.build({ kind: "exportTask", items: rows || [] })
        verify(m)
        return m
    }
    function task(id, status, progress, err, path) {
        return { idRole: id, baseNameRole: "clip " + id, statusRole: status, progressRole: progress || 0,
                 errTypeRole: err || 0, exportPathRole: path || "/tmp/clips/" + id }
    }
    function control(model, props) {
        var p = props || {}
        p.exportTaskModel = model
        var c = createTemporaryObject(controlComponent, tc, p)
        verify(c)
        c.sigs = []
        ;["cancelTask", "retryTask", "cleanAllTasks", "openDownloadFolder", "clickToStartExport"].forEach(function (n) {
            c[n].connect(function () { c.sigs.push([n].concat(Array.prototype.slice.call(arguments))) })
        })
        return c
    }
    function base(url) { return String(url).replace(/.*\//, "") }

    function test_task_button_images_data() {
        return [
            { tag: "standby", status: 0, progress: 0, image: "progress_0.svg", number: "" },
            { tag: "progress 45", status: 1, progress: 45, image: "progress_40.svg", number: "45" },
            { tag: "progress 100", status: 1, progress: 100, image: "progress_90.svg", number: "99" },
            { tag: "error at 30", status: 3, progress: 30, image: "progress_30.svg", number: "30", warning: true },
            { tag: "finished", status: 2, progress: 100, image: "done.svg", number: "", folder: true }
        ]
    }
    function test_task_button_images(data) {
        var c = control(tasks([task("t1", data.status, data.progress)]),
                        { taskStatus: data.status, progress: data.progress })
        var b = child(c, "exportTaskButton")
        verify(b.visible)
        compare(base(b.shownImage), data.image)
        compare(b.shownNumber, data.number)
        compare(child(b, "exportTaskButtonWarning").visible, !!data.warning)
        if (data.folder) {
            tryCompare(b, "shownImage", ExportStatus.folderImg, 3000)
            compare(child(b, "exportTaskButtonIcon").tooltip.text, "Open folder")
        }
    }

    function test_task_button_hidden_without_tasks() {
        var m = tasks([])
        var c = control(m)
        var b = child(c, "exportTaskButton")
        verify(!b.visible)
        modelFixture.insertRecord(m, "exportTask", task("t1", st.standby))
        verify(b.visible)
    }

    function test_task_list_opens_closes_and_goes_with_its_last_task() {
        var m = tasks([task("t1", st.progress, 45), task("t2", st.standby)])
        var c = control(m, { taskStatus: st.progress, progress: 45 })
        var b = child(c, "exportTaskButton")
        click(b)
        var list = c.taskList
        verify(list)
        compare(String(list.color), "#1a1d1f")
        compare([list.width, list.height], [310, 2 * 40 + 40])
        verify(list.activeFocus)
        // its bottom right at the button's top right
        var corner = b.mapToItem(list.parent, b.width, 0)
        compare(list.x + list.width, corner.x)
        verify(list.y + list.height <= corner.y)
        click(b)
        verify(!c.taskList, "a second click closes it")
        click(b)
        verify(c.taskList)
        // the focus elsewhere closes it
        tc.forceActiveFocus()
        verify(!c.taskList)
        click(b)
        verify(c.taskList)
        modelFixture.refill(m, { kind: "exportTask", items: [] })
        verify(!c.taskList, "the last task gone")
        compare(c.sigs, [])
    }

    function test_task_list_height_is_limited() {
        var rows = []
        for (var i = 0; i < 8; ++i)
            rows.push(task("t" + i, st.standby))
        var c = control(tasks(rows))
        click(child(c, "exportTaskButton"))
        compare(c.taskList.height, 235)
        verify(child(c.taskList, "exportTaskScrollBar").visible)
    }

    function test_click_when_finished_opens_the_folder_then_clears() {
        var c = control(tasks([task("t1", st.finished, 100)]), { taskStatus: st.finished, progress: 100 })
        c.openTaskList()
        verify(c.taskList)
        click(child(c, "exportTaskButton"))
        verify(!c.taskList)
        compare(c.sigs, [["openDownloadFolder"], ["cleanAllTasks"]])
    }

    // ---- the task rows ----

    function row(c, i) {
        var view = child(c.taskList, "exportTaskListView")
        view.currentIndex = i
        view.positionViewAtIndex(i, ListView.Contain)
        return view.currentItem
    }

    function test_rows_data() {
        return [
            { tag: "standby", status: 0, progress: 0, state: ExportStatus.eStandBy, image: "progress_0.svg", hover: true },
            { tag: "progress 100", status: 1, progress: 100, state: ExportStatus.eProgress, image: "progress_90.svg",
              number: "99", hover: true },
            { tag: "finished", status: 2, progress: 100, state: ExportStatus.eSuccess, image: "done.svg", hover: false,
              underline: true },
            { tag: "error", status: 3, progress: 10, err: 2, state: ExportStatus.eRetry, image: "retry.svg", hover: false,
              error: "Failed to connect to server" }
        ]
    }
    function test_rows(data) {
        var c = control(tasks([task("t1", data.status, data.progress, data.err)]))
        c.openTaskList()
        var r = row(c, 0)
        compare(r.rowState, data.state)
        compare(base(r.shownImage), data.image)
        compare(child(r, "taskName").text, "clip t1")
        compare(child(r, "taskName").font.underline, !!data.underline)
        var number = child(r, "taskProgressNumber")
        compare(number.visible ? number.text : "", data.number || "")
        var err = child(r, "taskErrorText")
        compare(err.visible ? err.text : "", data.error || "")
        // the pointer on the picture offers cancelling a task not yet done
        var img = child(r, "taskStatusImage")
        mouseMove(img, img.width / 2, img.height / 2)
        compare(r.rowState, data.hover ? ExportStatus.eCancel : data.state)
        compare(base(r.shownImage), data.hover ? "cancel.svg" : data.image)
        mouseMove(tc, 1, 1)
        compare(r.rowState, data.state)
    }

    function test_error_texts_data() {
        return [
            { tag: "none", err: 0, text: "" },
            { tag: "authentication", err: 1, text: "Failed to export" },
            { tag: "connection", err: 2, text: "Failed to connect to server" },
            { tag: "io", err: 3, text: "Failed to read/write files" },
            { tag: "overlap", err: 4, text: "Failed to export due to repeated recordings" },
            { tag: "unknown", err: 5, text: "Failed to export" }
        ]
    }
    function test_error_texts(data) {
        compare(ExportStatus.errorText(data.err), data.text)
    }

    function test_cancel_asks_then_aborts_data() {
        return [
            { tag: "abort", button: "btnAction", sent: [["cancelTask", "t2"]] },
            { tag: "cancel", button: "btnCancel", sent: [] }
        ]
    }
    function test_cancel_asks_then_aborts(data) {
        var c = control(tasks([task("t1", st.finished, 100), task("t2", st.progress, 45)]))
        c.openTaskList()
        // the question's box is made when it is first asked
        compare(findChild(c, "exportAbortBox"), null)
        var img = child(row(c, 1), "taskStatusImage")
        mouseMove(img, img.width / 2, img.height / 2)
        mouseClick(img, img.width / 2, img.height / 2)
        var box = child(c, "exportAbortBox")
        tryCompare(box, "visible", true)
        compare(box.messageTxtInfo.text, "Do you want to abort exporting clips?")
        compare([box.actionBtnInfo.text, box.cancelBtnInfo.text], ["Abort", "Cancel"])
        compare(c.sigs, [])
        var b = findChild(box.contentItem, data.button)
        verify(b, data.button)
        mouseClick(b, b.width / 2, b.height / 2)
        compare(c.sigs, data.sent)
        verify(!box.visible)
    }

    function test_retry_and_opening_a_clip_folder() {
        var c = control(tasks([task("t1", st.error, 20, 3), task("t2", st.finished, 100, 0, "/home/op/Clips & Co #2")]))
        c.openTaskList()
        var img = child(row(c, 0), "taskStatusImage")
        mouseClick(img, img.width / 2, img.height / 2)
        compare(c.sigs, [["retryTask", "t1"]])
        // a running task's name opens nothing; a finished one's opens its folder
        var opened = benchControl.openedUrls().length
        var name = child(row(c, 0), "taskName")
        mouseClick(name, 5, name.height / 2)
        compare(benchControl.openedUrls().length, opened)
        name = child(row(c, 1), "taskName")
        mouseClick(name, 5, name.height / 2)
        var urls = benchControl.openedUrls()
        compare(urls.length, opened + 1)
        compare(urls[urls.length - 1], "file:///home/op/Clips %26 Co %232")
    }

    function test_name_tip_shows_the_whole_name() {
        var longName = "a clip with a name far too long for the row of the task list.mp4"
        var c = control(tasks([{ idRole: "t1", baseNameRole: longName, statusRole: 2, progressRole: 100, errTypeRole: 0,
                                 exportPathRole: "/tmp" }]))
        c.openTaskList()
        var r = row(c, 0)
        var name = child(r, "taskName")
        verify(name.truncated)
        var tip = child(r, "taskNameTip")
        mouseMove(name, 20, 5)
        mouseMove(name, 22, 6)
        tryCompare(tip, "visible", true)
        compare(tip.text, longName)
        mouseMove(tc, 1, 1)
        verify(!tip.visible)
    }

    // ---- the export time frame dialog ----

    function test_time_frame_dialog_data() {
        return [
            { tag: "exactly six hours", s: ["2024/05/01", "04:00:00"], e: ["2024/05/01", "10:00:00"], ok: true },
            { tag: "six hours and a second", s: ["2024/05/01", "03:59:59"], e: ["2024/05/01", "10:00:00"],
              warning: "Duration limitation : 6 hour" },
            { tag: "start after end", s: ["2024/05/01", "10:00:01"], e: ["2024/05/01", "10:00:00"],
              warning: "End time should be later than starting time" },
            { tag: "across midnight", s: ["2024/04/30", "23:00:00"], e: ["2024/05/01", "01:30:00"], ok: true }
        ]
    }
    function test_time_frame_dialog(data) {
        var panel = panelAt(TimelineStatus.pause)
        child(panel, "timelineMenu").openExportDateTimeSetting()
        verify(panel.isOpenedExportRangeSettingDialog)
        var dlg = child(panel, "exportSettingLoader").item
        verify(dlg.visible)
        compare(dlg.title, "Export time frame")
        compare([dlg.width, dlg.height], [470, 215])
        var period = dlg.period
        period.setDateTimeAndEmitDefaultSignals(data.s[0], data.s[1], data.e[0], data.e[1])
        var action = findChild(dlg.contentItem, "btnAction")
        compare(action.text, "Export")
        mouseClick(action, action.width / 2, action.height / 2)
        var tip = findChild(dlg.contentItem, "dialogWarningTip")
        if (data.ok) {
            var utc = function (p) { return Date.parse(p[0].replace(/\//g, "-") + "T" + p[1] + "Z") }
            compare(tc.sigs.map(function (s) { return s.args }), [[utc(data.s), utc(data.e)]])
            verify(!panel.isOpenedExportRangeSettingDialog)
            verify(!panel.isExportActive)
            return
        }
        compare(tc.sigs.length, 0)
        verify(dlg.visible, "the dialog stays open")
        verify(tip.visible)
        compare(tip.text, data.warning)
        var shown = period.getDateTime()
        compare([shown.sTime, shown.eTime], [data.s[1], data.e[1]])
        // cancelling unloads it
        var cancel = findChild(dlg.contentItem, "btnCancel")
        mouseClick(cancel, cancel.width / 2, cancel.height / 2)
        verify(!panel.isOpenedExportRangeSettingDialog)
        verify(panel.isExportActive, "export mode stays on")
    }
}
