import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls2

// The export tasks of a model, one row each (ExportTaskDelegate), with a scroll bar once they
// outgrow the list. A waiting or running task asks to be cancelled (the owner asks the user first),
// a failed one to be retried.
ListView {
    id: list

    property var openUrl: function (url) { Qt.openUrlExternally(url) }

    signal cancelRequested(var taskID, string name)
    signal retryTask(var taskID)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Controls2.ScrollBar.vertical: Controls2.ScrollBar {
        objectName: "exportTaskScrollBar"
        policy: list.contentHeight > list.height ? Controls2.ScrollBar.AlwaysOn : Controls2.ScrollBar.AlwaysOff
    }
    delegate: ExportTaskDelegate {
        width: list.width - 10
        taskID: model.idRole === undefined ? "" : String(model.idRole)
        baseName: model.baseNameRole === undefined ? "" : String(model.baseNameRole)
        taskState: Number(model.statusRole) || 0
        progress: Number(model.progressRole) || 0
        errType: Number(model.errTypeRole) || 0
        exportPath: model.exportPathRole === undefined ? "" : String(model.exportPathRole)
        openUrl: list.openUrl
        onCancel: list.cancelRequested(taskID, displayName)
        onRetryTask: list.retryTask(taskID)
    }
}
