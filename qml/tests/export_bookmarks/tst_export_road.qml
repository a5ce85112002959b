import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Common/ExportControl"
import "../mediator"

// A clip export as the user takes it, pointer only, through the real video panel, timeline panel and
// mediator: the export button, the right handle of the range, the start button, the task list while
// the plug-in writes, and the task button that opens the export folder once all is written.
RoadTestCase {
    id: road
    name: "ExportRoad"

    function taskRecord(status, progress) {
        return { idRole: "task-1", baseNameRole: "C_1_20260105_100000", statusRole: status, progressRole: progress,
                 errTypeRole: 0, exportPathRole: "/tmp/kesl clips/task-1" }
    }
    function pointerDrag(item, dx) {
        var p = item.mapToItem(road, item.width / 2, item.height / 2)
        mousePress(road, p.x, p.y)
        for (var i = 1; i <= 10; ++i)
            mouseMove(road, p.x + dx * i / 10, p.y, 10)
        mouseRelease(road, p.x + dx, p.y)
    }

    function test_export_a_range_and_open_its_folder() {
        benchControl.resetFake("ExportMediaPlugin")
        var model = modelFixture.build({ kind: "exportTask", items: [] })
        // the plug-in queues the task and is found writing it at 45 %
        ExportMediaPlugin.returns = {
            getTaskModel: function () { return model },
            exportMedia: function () {
                modelFixture.insertRecord(model, "exportTask", taskRecord(ExportStatus.pluginTask.progress, 45))
                ExportMediaPlugin.progress = 45
                ExportMediaPlugin.taskStatus = ExportStatus.pluginTask.progress
                return true
            }
        }
        ClientSettingsPlugin.exportPath = "/tmp/kesl clips"
        var tab = makeTab(at("10:00:30"), ["C_1"])
        clickCell(tab, 0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)

        clickButton(tab, "exportButton")
        verify(tab.timeline.isExportActive)
        var d = findChild(tab.timeline, "timelineDecorations")
        compare(d.rangeKind, "export")
        var start = button(tab, "exportStartButton")
        tryCompare(start, "opacity", 1)
        var exportButton = button(tab, "exportButton")
        tryCompare(start, "x", exportButton.x - start.width - 5)

        var tl = findChild(tab.timeline, "timeline")
        var before = d.selectedRangeEnd
        pointerDrag(findChild(d.currentRange, "rightHandle"), 40)
        verify(d.selectedRangeEnd > before + 30 * tl.millisecondPerPixelSize, "the end moved right")
        var range = [d.selectedRangeStart, d.selectedRangeEnd]

        clickButton(tab, "exportStartButton")
        // the start button slides off to the right
        advance(600)
        tryCompare(start, "visible", false)
        verify(!tab.timeline.isExportActive)
        var calls = ExportMediaPlugin.recordedCalls().filter(function (c) { return c.name === "exportMedia" })
        compare(calls.length, 1)
        compare([calls[0].args[0], calls[0].args[1]], range)
        compare(calls[0].args[3].map(function (c) { return c.locationId + "@" + c.cellIndex }), ["Loc1@0"])

        // the task button shows the running task; its list the row at 45 %
        var taskButton = button(tab, "exportTaskButton")
        tryCompare(taskButton, "visible", true)
        compare(taskButton.shownNumber, "45")
        clickButton(tab, "exportTaskButton")
        var list = findChild(road, "exportTaskList")
        verify(list, "the task list")
        verify(list.visible)
        var row = findChild(list, "exportTaskListView").itemAtIndex(0)
        verify(row)
        compare(row.rowState, ExportStatus.eProgress)
        compare(findChild(row, "taskProgressNumber").text, "45")
        compare(String(row.shownImage).replace(/.*\//, ""), "progress_40.svg")

        // written: "done", then the folder, whose click opens the export folder and clears the list
        var item = model.FindItem("task-1")
        item.setData("progressRole", 100)
        item.setData("statusRole", ExportStatus.pluginTask.finished)
        ExportMediaPlugin.progress = 100
        ExportMediaPlugin.taskStatus = ExportStatus.pluginTask.finished
        compare(row.rowState, ExportStatus.eSuccess)
        tryCompare(taskButton, "showsFolder", true, 3000)
        var opened = benchControl.openedUrls().length
        clickButton(tab, "exportTaskButton")
        var urls = benchControl.openedUrls()
        compare(urls.length, opened + 1)
        compare(urls[urls.length - 1], "file:///tmp/kesl clips")
        verify(!button(tab, "exportControls").taskList, "the list closed")
        compare(ExportMediaPlugin.recordedCalls().filter(function (c) { return c.name === "clearAllTasks" }).length, 1)
        benchControl.resetFake("ExportMediaPlugin")
        ClientSettingsPlugin.exportPath = ""
    }
}
