import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/ExportManagement"
import "qrc:/Kesl2/js/LocalFileUrl.js" as LocalFileUrl
import "../mediator"

// Clip export through the mediator: which cameras, cell indexes and layout go to the plug-in, the
// checks on the range, the full task list, the task requests and the export folder's URL.
MediatorTestCase {
    id: suite
    name: "ExportStart"

    readonly property var ps: KvViewCellPlayState
    readonly property var oneCell: ({ cellnumber: 1, cellRect: [[0, 0, 1, 1]] })
    readonly property var quad: ({ cellnumber: 4, cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5],
                                                             [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]] })

    Component { id: controllerComponent; VideoExportController {} }

    function fresh() {
        ExportMediaPlugin.clearCalls()
        ExportMediaPlugin.returns = {}
        ClientSettingsPlugin.exportWithoutStandalonePlayer = false
    }
    function exports() { return argsOf(ExportMediaPlugin, "exportMedia") }

    function test_targets_data() {
        return [
            // the focused camera alone is a view of one cell
            { tag: "focused camera", sync: false, focus: 2, panel: true, nodes: ["S_2/C_7"], cells: [0], layout: "one" },
            { tag: "synchronised view", sync: true, focus: 0, panel: true, nodes: ["C_1", "S_2/C_7"], cells: [0, 2],
              layout: "quad" },
            { tag: "synchronised with one camera", sync: true, focus: 0, panel: true, only: true, nodes: ["C_1"],
              cells: [0], layout: "one" },
            { tag: "no video panel", sync: false, panel: false, nodes: ["C_1"], cells: [0], layout: "one" }
        ]
    }
    function test_targets(data) {
        fresh()
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause })
        var m
        if (data.panel) {
            var cells = [playbackCell(), makeCell({ nodeID: "" }),
                         makeCell({ nodeID: data.only ? "" : "S_2/C_7", playState: ps.paused })]
            var v = makePanel(cells, cells[data.focus])
            v.layout = quad
            m = makeMediator({ timeline: t, videopanel: v })
            if (data.sync)
                m.syncPBGroup.startSync()
        } else {
            m = makeMediator({ timeline: t, viewcell: playbackCell() })
        }
        t.startToExportVideoClip(1000, 5000)
        var e = exports()
        compare(e.length, 1)
        compare(e[0][2], data.layout === "one" ? oneCell : quad)
        compare(e[0][3].map(function (c) { return c.locationId + "@" + c.cellIndex }),
                data.nodes.map(function (n, i) { return (n === "C_1" ? "Loc1" : "Loc9") + "@" + data.cells[i] }))
    }

    function test_camera_records_and_player_data() {
        return [
            { tag: "with player", without: false, withPlayer: true },
            { tag: "without player", without: true, withPlayer: false }
        ]
    }
    function test_camera_records_and_player(data) {
        fresh()
        ClientSettingsPlugin.exportWithoutStandalonePlayer = data.without
        var c = createTemporaryObject(controllerComponent, suite)
        verify(!c.startExportAndCheckIsFull(["S_2/C_7"], 1000, 2000, [3], oneCell))
        var e = exports()[0]
        compare([e[0], e[1], e[4]], [1000, 2000, data.withPlayer])
        compare(e[3], [{ cameraName: "S2 Camera 7", cellIndex: 3, hasRecording: true, isVCACamera: false,
                         locationId: "Loc9", queryFrom: 0, relayPath: "S_2" }])
        compare(logged("Info", "ExportControl"), ["Start export time: s(1000), e(2000), append task result:true"])
    }

    // future times as hours ahead of the moment the row runs (a loaded machine may run it late)
    function test_range_checks_data() {
        return [
            { tag: "reversed", start: 5000, end: 1000, want: [1000, 5000] },
            { tag: "end in the future", start: 1000, endAhead: 1, cutEnd: true },
            { tag: "both in the future", startAhead: 1, endAhead: 2, cutBoth: true }
        ]
    }
    function test_range_checks(data) {
        fresh()
        var c = createTemporaryObject(controllerComponent, suite)
        var before = Date.now()
        var start = data.startAhead ? before + data.startAhead * 3600000 : data.start
        var end = data.endAhead ? before + data.endAhead * 3600000 : data.end
        c.startExportAndCheckIsFull(["C_1"], start, end, [0], oneCell)
        var after = Date.now()
        var e = exports()[0]
        if (data.want) {
            compare([e[0], e[1]], data.want)
        } else {
            if (data.cutBoth)
                verify(e[0] >= before && e[0] <= after, "start cut to now")
            else
                compare(e[0], data.start)
            verify(e[1] >= before && e[1] <= after, "end cut to now: " + e[1])
        }
    }

    function test_no_camera_queues_nothing() {
        fresh()
        var t = makeTimeline({ ePlayStatus: TimelineStatus.stop })
        makeMediator({ timeline: t, viewcell: makeCell({ nodeID: "" }) })
        t.startToExportVideoClip(1000, 2000)
        compare(exports(), [])
        compare(logged("Info", "ExportControl"), ["Export failed ! No nodeID exist!!"])
        compare(t.argsOf("showExportTaskIsFullTip").length, 0)
    }

    function test_full_list_shows_the_tip() {
        fresh()
        var n = 0
        ExportMediaPlugin.returns = { exportMedia: function () { return ++n <= 20 } }
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause })
        makeMediator({ timeline: t, viewcell: playbackCell() })
        for (var i = 0; i < 21; ++i)
            t.startToExportVideoClip(1000, 2000 + i)
        compare(exports().length, 21)
        compare(t.argsOf("showExportTaskIsFullTip").length, 1)
        compare(logged("Info", "ExportControl")[20], "Start export time: s(1000), e(2020), append task result:false")
    }

    function test_task_requests_and_folder() {
        fresh()
        ClientSettingsPlugin.exportPath = "/home/op/Clips & Co #2"
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause })
        makeMediator({ timeline: t, viewcell: playbackCell() })
        t.cancelExportTask("task-1")
        t.retryExportTask("task-2")
        t.cleanAllExportTasks()
        compare(ExportMediaPlugin.recordedCalls().filter(function (c) { return c.name !== "getTaskModel" })
                                                 .map(function (c) { return [c.name].concat(c.args) }),
                [["cancelTask", "task-1"], ["retryTask", "task-2"], ["clearAllTasks"]])
        var opened = benchControl.openedUrls().length
        t.openExportDownloadFolder()
        var urls = benchControl.openedUrls()
        compare(urls.length, opened + 1)
        // the harness keeps the URL as Qt shows it: blanks plain, the rest still encoded, one folder
        compare(urls[urls.length - 1], "file:///home/op/Clips %26 Co %232")
        ClientSettingsPlugin.exportPath = ""
        t.openExportDownloadFolder()
        compare(benchControl.openedUrls().length, opened + 1)
    }

    // The timeline follows the plug-in's task list; the tab reads whether anything is left to write.
    function test_timeline_follows_the_tasks() {
        fresh()
        benchControl.resetFake("ExportMediaPlugin")
        var model = modelFixture.build({ kind: "exportTask", items: [] })
        ExportMediaPlugin.returns = { getTaskModel: function () { return model } }
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause })
        var m = makeMediator({ timeline: t, viewcell: playbackCell() })
        verify(t.exportTaskModel === model)
        verify(m.isExportFinished, "no task")
        modelFixture.insertRecord(model, "exportTask", { idRole: "t1", baseNameRole: "c", statusRole: 1, progressRole: 45,
                                                         errTypeRole: 0, exportPathRole: "/tmp" })
        ExportMediaPlugin.progress = 45
        ExportMediaPlugin.taskStatus = 1
        compare([t.exportProgress, t.exportTaskStatus], [45, 1])
        verify(!m.isExportFinished)
        ExportMediaPlugin.taskStatus = 2
        compare(t.exportTaskStatus, 2)
        verify(m.isExportFinished)
        m.clearAllExportTasks()
        compare(ExportMediaPlugin.recordedCalls().filter(function (c) { return c.name === "clearAllTasks" }).length, 1)
        benchControl.resetFake("ExportMediaPlugin")
    }

    function test_local_file_url_data() {
        return [
            { tag: "plain", path: "/home/op/clips", url: "file:///home/op/clips" },
            { tag: "blanks and marks", path: "/home/op/Clips & Co #2", url: "file:///home/op/Clips%20%26%20Co%20%232" },
            { tag: "percent and question", path: "/tmp/50%?x", url: "file:///tmp/50%25%3Fx" },
            { tag: "non-ASCII", path: "/tmp/Überwachung", url: "file:///tmp/%C3%9Cberwachung" },
            { tag: "drive", path: "C:\\Clips\\Day 1", url: "file:///C:/Clips/Day%201" },
            { tag: "empty", path: "", url: "" },
            { tag: "missing", path: undefined, url: "" }
        ]
    }
    function test_local_file_url(data) {
        compare(LocalFileUrl.fromPath(data.path), data.url)
    }
}
