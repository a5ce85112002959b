import QtQuick 2.15
import "../../../../../Common/ExportControl"
import "../.."

// The alarm export's state: which export runs ("video" or "report", "" for none), its progress
// and how the last one ended ("", "done" while the done mark drops, "folder" after it, "fail").
// Videos go to the export plug-in, the list to the alarm-search plug-in as a report file.
QtObject {
    id: model

    property var viewModel: null
    property var exportMedia: typeof ExportMediaPlugin !== "undefined" ? ExportMediaPlugin : null
    property var alarmSearch: typeof AlarmSearchPlugin !== "undefined" ? AlarmSearchPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null

    property string running: ""
    property string outcome: ""
    property real reportProgress: 0
    // the video export's last task status was a failure
    property bool videoFailed: false
    readonly property real videoProgress: exportMedia ? Number(exportMedia.alarmTaskProgress) || 0 : 0
    readonly property real progress: running === "report" ? reportProgress : videoProgress
    readonly property var taskModel: exportMedia ? exportMedia.getAlarmTaskModel() : null

    readonly property bool canExportVideo: !!viewModel && viewModel.hasSelectedAlarm && running !== "report"
    readonly property bool canExportReport: !!viewModel && viewModel.alarmModelCount > 0 && running !== "video"
    readonly property bool enabled: canExportVideo || canExportReport
    readonly property string exportPath: clientSettings ? String(clientSettings.exportPath) : ""

    function exportVideos() {
        if (!canExportVideo || !exportMedia)
            return false
        outcome = ""
        videoFailed = false
        running = "video"
        var withPlayer = !(clientSettings && clientSettings.exportWithoutStandalonePlayer)
        exportMedia.exportAlarmMedia(viewModel.getExportList(),
                                     clientSettings ? clientSettings.exportBeforeAlarmMinutes : 1,
                                     clientSettings ? clientSettings.exportAfterAlarmMinutes : 1, withPlayer)
        return true
    }
    function exportReport() {
        if (!canExportReport || !alarmSearch)
            return false
        outcome = ""
        reportProgress = 0
        running = "report"
        var source = viewModel.isLive ? viewModel.liveModel : viewModel.resultSourceModel
        alarmSearch.exportFile(exportPath, source)
        return true
    }
    function finish(success) {
        running = ""
        outcome = success ? "done" : "fail"
    }
    function doneShown() {
        if (outcome === "done")
            outcome = "folder"
    }
    function taskCount() { return taskModel && typeof taskModel.rowCount === "function" ? taskModel.rowCount() : 0 }
    function cancelTask(taskID) {
        if (!exportMedia)
            return
        var last = taskCount() <= 1
        exportMedia.cancelAlarmTask(taskID)
        if (last)
            endVideoExport()
    }
    function cancelAll() {
        if (exportMedia)
            exportMedia.clearAllAlarmTasks()
        endVideoExport()
    }
    function retryTask(taskID) {
        videoFailed = false
        if (exportMedia)
            exportMedia.retryAlarmTask(taskID)
    }
    function endVideoExport() {
        if (running === "video")
            running = ""
        videoFailed = false
    }

    property list<QtObject> _links: [
        Connections {
            target: model.exportMedia
            ignoreUnknownSignals: true
            function onAlarmTaskStatusChanged() {
                if (model.running !== "video")
                    return
                var s = Number(model.exportMedia.alarmTaskStatus)
                if (s === ExportStatus.pluginTask.finished)
                    model.finish(true)
                else if (s === ExportStatus.pluginTask.error)
                    model.videoFailed = true
            }
        },
        Connections {
            target: model.alarmSearch
            ignoreUnknownSignals: true
            function onExportFileResponse(progress) {
                if (model.running === "report")
                    model.reportProgress = Number(progress) || 0
            }
            function onExportFileFinished(success) {
                if (model.running === "report")
                    model.finish(!!success)
            }
        }
    ]
}
