import QtQuick 2.15
import KExtension.ProcessRunner 1.0
import "Topology/LogicalTree"
import "../js/Logger.js" as Logger

// The streaming addresses of the cameras under a node of the logical tree, as text lines of
// folder path, camera name and address, written by the topology plug-in to a file that then opens
// in the desktop's text editor. Walking the tree visits every node under the start once.
Item {
    id: root

    property var logicalTreeModel: null

    readonly property string headerLine: "Folder,\tCamera Name,\tStreaming URL"

    // The lines for the tree under treeIndex (an invalid index: the whole tree), header first.
    function streamingUrlLines(treeIndex) {
        var lines = [headerLine]
        var m = root.logicalTreeModel
        if (!m)
            return lines
        var start = (treeIndex && treeIndex.valid) ? treeIndex : null
        if (start)
            core.visit(m, start, [], lines)
        else
            core.visitChildren(m, m.index(-1, -1), [], lines)
        return lines
    }

    // "rtsp://<server>:<https port>/Media/Live/Normal", the sub-site's relay path for a camera of
    // a sub-site, and the camera and the first stream: braces of ids are left out of the path.
    function streamingUrl(cameraNodeId) {
        var server = typeof ServerInfoPlugin !== "undefined" && ServerInfoPlugin ? ServerInfoPlugin : null
        var base = "rtsp://" + (server ? server.ipv4Address : "") + ":" + (server ? server.httpsPort : "")
                + "/Media/Live/Normal"
        var id = String(cameraNodeId)
        var at = id.lastIndexOf("/")
        if (at < 0)
            return base + "?camera=" + id + "&streamindex=1"
        var bare = id.replace(/[{}]/g, "")
        at = bare.lastIndexOf("/")
        return base + "/" + bare.substring(0, at) + "?camera=" + bare.substring(at + 1) + "&streamindex=1"
    }

    function showAllStreamingUrlOnNotepad(treeIndex) {
        if (typeof TopologyMgtPlugin === "undefined" || !TopologyMgtPlugin)
            return false
        if (TopologyMgtPlugin.generateStreamingUrlListFile(streamingUrlLines(treeIndex)) === false) {
            Logger.error("Fail to write the streaming address file", "ExportStreamingUrl")
            return false
        }
        var path = String(TopologyMgtPlugin.getStreamingUrlListFilePath() || "")
        if (path === "") {
            Logger.error("No streaming address file", "ExportStreamingUrl")
            return false
        }
        var cmd = core.editorCommand(path)
        if (!runner.startDetached(cmd.program, cmd.arguments)) {
            Logger.error("Fail to run: " + cmd.program + " " + cmd.arguments.join(" "), "ExportStreamingUrl")
            return false
        }
        return true
    }

    ProcessRunner { id: runner }

    QtObject {
        id: core

        function editorCommand(path) {
            if (Qt.platform.os === "windows")
                return { program: "notepad", arguments: [path] }
            if (Qt.platform.os === "osx")
                return { program: "open", arguments: ["-a", "TextEdit", path] }
            return { program: "xdg-open", arguments: [path] }
        }

        function visit(m, index, path, lines) {
            var rec = m.data(index, LogicalTreeRoles.dataRole)
            if (!rec || typeof rec !== "object")
                return
            if (rec.typeRole === LogicalTreeTypes.camera) {
                lines.push(path.join("/") + ",\t" + rec.nameRole + ",\t" + root.streamingUrl(rec.cameraNodeIDRole))
            } else if (rec.typeRole === LogicalTreeTypes.folder) {
                visitChildren(m, index, path.concat([String(rec.nameRole)]), lines)
            }
        }

        function visitChildren(m, parent, path, lines) {
            var n = m.rowCount(parent)
            for (var r = 0; r < n; ++r)
                visit(m, m.index(r, 0, parent), path, lines)
        }
    }
}
