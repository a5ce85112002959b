import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KExtension.ExportTool 1.0
import "qrc:/Kesl2/Common"

// The streaming addresses of a logical-tree folder written to a real file in a temporary folder
// and handed to the desktop's editor (the process runner records instead of starting).
TestCase {
    id: tc
    name: "StreamingExport"

    property var tree
    property string folderPath
    property string filePath
    readonly property string live: "rtsp://192.168.7.7:8443/Media/Live/Normal"

    KDirectory { id: kdir }
    ExportTool { id: exportTool }
    ExportStreamingUrl { id: exporter; logicalTreeModel: tc.tree }

    // F / G holds two cameras and an output; H a sub-site camera and one with braced ids; a camera
    // lies at the top.
    readonly property var description: ({ kind: "logicalTree", items: [
        { idRole: "LF_F", nameRole: "F", typeRole: 0, cameraNodeIDRole: "", children: { items: [
            { idRole: "LF_G", nameRole: "G", typeRole: 0, cameraNodeIDRole: "", children: { items: [
                { idRole: "LT_1", nameRole: "Camera 1", typeRole: 1, cameraNodeIDRole: "C_1" },
                { idRole: "LT_2", nameRole: "Camera 2", typeRole: 1, cameraNodeIDRole: "C_2" },
                { idRole: "LT_DO_1", nameRole: "C_1 Output 1", typeRole: 3, cameraNodeIDRole: "C_1" }
            ] } }
        ] } },
        { idRole: "LF_H", nameRole: "H", typeRole: 0, cameraNodeIDRole: "", children: { items: [
            { idRole: "LT_7", nameRole: "S3 Camera 7", typeRole: 1, cameraNodeIDRole: "S_2/S_3/C_7" },
            { idRole: "LT_8", nameRole: "Braced", typeRole: 1, cameraNodeIDRole: "S_{a1}/C_{b2}" }
        ] } },
        { idRole: "LT_5", nameRole: "Camera 5", typeRole: 1, cameraNodeIDRole: "C_5" }
    ] })

    function initTestCase() {
        tree = modelFixture.hierarchical(modelFixture.build(description))
        verify(tree)
        folderPath = kdir.tempPath() + "/tst_streaming_export_" + Date.now()
        verify(exportTool.mkpath(folderPath))
        // a space in the name: the path must reach the editor as one argument
        filePath = folderPath + "/Streaming URL list.txt"
    }

    function init() {
        benchControl.resetFake("TopologyMgtPlugin")
        benchControl.resetFake("ServerInfoPlugin")
        ServerInfoPlugin.ipv4Address = "192.168.7.7"
        ServerInfoPlugin.httpsPort = 8443
        TopologyMgtPlugin.returns = {
            generateStreamingUrlListFile: function (lines) { return benchControl.writeTextFile(tc.filePath, lines) },
            getStreamingUrlListFilePath: tc.filePath
        }
        benchControl.setProcessRunnerMode("record")
        benchControl.clearProcessRunnerCalls()
        framework.clearRecords()
    }

    function cleanup() {
        benchControl.setProcessRunnerMode("")
    }

    function cleanupTestCase() {
        kdir.removeRecursively(folderPath)
    }

    function folder(name) {
        var hits = tree.match(tree.index(0, 0), 257, name, 1, Qt.MatchRecursive | Qt.MatchFixedString)
        verify(hits.length === 1, name)
        return hits[0]
    }

    function test_folder_export_data() {
        return [
            { tag: "folder with a sub-folder", folder: "LF_F", lines: [
                "Folder,\tCamera Name,\tStreaming URL",
                "F/G,\tCamera 1,\t" + live + "?camera=C_1&streamindex=1",
                "F/G,\tCamera 2,\t" + live + "?camera=C_2&streamindex=1"] },
            { tag: "sub-site cameras, braces dropped", folder: "LF_H", lines: [
                "Folder,\tCamera Name,\tStreaming URL",
                "H,\tS3 Camera 7,\t" + live + "/S_2/S_3?camera=C_7&streamindex=1",
                "H,\tBraced,\t" + live + "/S_a1?camera=C_b2&streamindex=1"] },
            { tag: "whole tree", folder: "", lines: [
                "Folder,\tCamera Name,\tStreaming URL",
                "F/G,\tCamera 1,\t" + live + "?camera=C_1&streamindex=1",
                "F/G,\tCamera 2,\t" + live + "?camera=C_2&streamindex=1",
                "H,\tS3 Camera 7,\t" + live + "/S_2/S_3?camera=C_7&streamindex=1",
                "H,\tBraced,\t" + live + "/S_a1?camera=C_b2&streamindex=1",
                ",\tCamera 5,\t" + live + "?camera=C_5&streamindex=1"] }
        ]
    }
    function test_folder_export(data) {
        var index = data.folder === "" ? tree.index(-1, -1) : folder(data.folder)
        verify(exporter.showAllStreamingUrlOnNotepad(index))
        compare(TopologyMgtPlugin.callsOf("generateStreamingUrlListFile")[0].args, [data.lines])
        compare(benchControl.readTextFile(filePath), data.lines.join("\n") + "\n")
        var runs = benchControl.processRunnerCalls()
        compare(runs.length, 1)
        compare(runs[0].method, "startDetached")
        compare(runs[0].program, "xdg-open")
        compare(runs[0].arguments, [filePath])
    }

    function test_refused_start_is_logged() {
        benchControl.setProcessRunnerMode("refuse")
        verify(!exporter.showAllStreamingUrlOnNotepad(folder("LF_F")))
        compare(benchControl.processRunnerCalls().length, 1)
        var errors = framework.logs.filter(function (l) { return l.module === "ExportStreamingUrl" })
        compare(errors.length, 1)
        compare(errors[0].text, "Fail to run: xdg-open " + filePath)
    }

    function test_unwritten_file_is_not_opened_data() {
        return [
            { tag: "file not written", returns: { generateStreamingUrlListFile: false }, log: "Fail to write the streaming address file" },
            { tag: "no file path", returns: { getStreamingUrlListFilePath: "" }, log: "No streaming address file" }
        ]
    }
    function test_unwritten_file_is_not_opened(data) {
        var r = TopologyMgtPlugin.returns
        for (var k in data.returns)
            r[k] = data.returns[k]
        TopologyMgtPlugin.returns = r
        verify(!exporter.showAllStreamingUrlOnNotepad(folder("LF_F")))
        compare(benchControl.processRunnerCalls().length, 0)
        compare(framework.logs[framework.logs.length - 1].text, data.log)
    }

    function test_without_plugin_nothing_happens() {
        benchControl.removeContextProperty("TopologyMgtPlugin")
        verify(!exporter.showAllStreamingUrlOnNotepad(folder("LF_F")))
        compare(benchControl.processRunnerCalls().length, 0)
        benchControl.resetFake("TopologyMgtPlugin")
    }
}
