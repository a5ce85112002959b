import QtQuick 2.15
import "."

// The playback view's clip export: checks the range and the cameras, queues the task, and follows
// the plug-in's task list.
//   var full = controller.startExportAndCheckIsFull(["C_1"], t0, t1, [0], layout)
PluginExportAdapter {
    id: root

    // the focused camera, set by the mediator
    property string nodeID: ""
    readonly property var mdExportTask: exportMedia ? exportMedia.getTaskModel() : null
    readonly property int taskStatus: exportMedia ? exportMedia.taskStatus : ExportMediaStatus.standby
    readonly property real progress: exportMedia ? exportMedia.progress : 0
    readonly property bool isFinished: !mdExportTask || mdExportTask.count === 0
                                       || taskStatus === ExportMediaStatus.finished

    // True when the plug-in took no further task (its list is full).
    function startExportAndCheckIsFull(nodeIDs, startTimestamp, endTimestamp, cell, layout) {
        if (!nodeIDs || nodeIDs.length === 0) {
            log("Export failed ! No nodeID exist!!")
            return false
        }
        var s = Number(startTimestamp), e = Number(endTimestamp)
        if (s > e) {
            var t = s
            s = e
            e = t
        }
        var now = Date.now()
        s = Math.min(s, now)
        e = Math.min(e, now)
        var r = appendTask(nodeIDs, s, e, cell, layout)
        log("Start export time: s(" + s + "), e(" + e + "), append task result:" + r)
        return !r
    }

    function log(text) {
        if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
            _GLog_.log(_GLog_.info, "ExportControl", text)
    }
}
