pragma Singleton
import QtQuick 2.15

// The words of clip export shared by the timeline's task list and the alarm export: the task states
// the export plug-in reports, the states of a task row, the error types of a failed task and the
// pictures of the progress steps.
//   ExportStatus.progressImage(45)              // the 40 % picture
//   ExportStatus.errorText(ExportStatus.error.io)  // "Failed to read/write files"
QtObject {
    id: root

    // a task's state (and the whole list's) as the plug-in reports it
    readonly property QtObject pluginTask: QtObject {
        readonly property int standby: 0
        readonly property int progress: 1
        readonly property int finished: 2
        readonly property int error: 3
    }

    // what a task row shows
    readonly property int eStandBy: 0
    readonly property int eSuccess: 1
    readonly property int eProgress: 2
    readonly property int eCancel: 3
    readonly property int eRetry: 4

    // why a task failed
    readonly property QtObject error: QtObject {
        readonly property int none: 0
        readonly property int authentication: 1
        readonly property int connection: 2
        readonly property int io: 3
        readonly property int overlap: 4
        readonly property int unknown: 5
    }

    // 0 %, 10 %, ... 100 %
    readonly property var progressImgs: [
        "qrc:/Kesl2/img/export/progress_0.svg", "qrc:/Kesl2/img/export/progress_10.svg",
        "qrc:/Kesl2/img/export/progress_20.svg", "qrc:/Kesl2/img/export/progress_30.svg",
        "qrc:/Kesl2/img/export/progress_40.svg", "qrc:/Kesl2/img/export/progress_50.svg",
        "qrc:/Kesl2/img/export/progress_60.svg", "qrc:/Kesl2/img/export/progress_70.svg",
        "qrc:/Kesl2/img/export/progress_80.svg", "qrc:/Kesl2/img/export/progress_90.svg",
        "qrc:/Kesl2/img/export/progress_100.svg"
    ]
    readonly property string doneImg: "qrc:/Kesl2/img/export/done.svg"
    readonly property string cancelImg: "qrc:/Kesl2/img/export/cancel.svg"
    readonly property string retryImg: "qrc:/Kesl2/img/export/retry.svg"
    readonly property string folderImg: "qrc:/Kesl2/img/export/folder.svg"
    readonly property string warningImg: "qrc:/Kesl2/img/export/warning.svg"

    // The number shown while a task runs: a task still writing at 100 % is not done, so it reads 99.
    function shownProgress(p) {
        var n = Math.floor(Number(p))
        return isNaN(n) ? 0 : Math.max(0, Math.min(n, 99))
    }
    function progressImage(p) { return progressImgs[Math.floor(shownProgress(p) / 10)] }

    // The row state of a plug-in state (an unknown one reads as standby).
    function rowState(taskState) {
        switch (taskState) {
        case pluginTask.progress: return eProgress
        case pluginTask.finished: return eSuccess
        case pluginTask.error: return eRetry
        default: return eStandBy
        }
    }

    function errorText(type) {
        switch (type) {
        case error.authentication: return qsTr("Failed to export")
        case error.connection: return qsTr("Failed to connect to server")
        case error.io: return qsTr("Failed to read/write files")
        case error.overlap: return qsTr("Failed to export due to repeated recordings")
        case error.unknown: return qsTr("Failed to export")
        default: return ""
        }
    }
}
