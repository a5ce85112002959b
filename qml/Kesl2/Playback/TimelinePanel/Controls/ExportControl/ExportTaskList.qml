import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls2
import "../../../../Common/ExportControl"

// The export tasks, one row each, in a dark list made on the window's root item. It shows while it
// has the focus; a waiting or running task is cancelled through the owner's question, a failed one
// retried at once.
Rectangle {
    id: root

    property var taskModel: null
    property var openUrl: function (url) { Qt.openUrlExternally(url) }
    readonly property int count: list.count

    // the owner asks before cancelling
    signal cancelRequested(var taskID, string name)
    signal retryTask(var taskID)

    objectName: "exportTaskList"
    width: 310
    height: Math.min(235, list.contentHeight + 40)
    color: "#1a1d1f"

    ListView {
        id: list
        objectName: "exportTaskListView"
        anchors.fill: parent
        anchors.margins: 20
        clip: true
        model: root.taskModel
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
            openUrl: root.openUrl
            onCancel: root.cancelRequested(taskID, displayName)
            onRetryTask: root.retryTask(taskID)
        }
    }
}
