import QtQuick 2.15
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

    ExportTaskListView {
        id: list
        objectName: "exportTaskListView"
        anchors.fill: parent
        anchors.margins: 20
        model: root.taskModel
        openUrl: root.openUrl
        onCancelRequested: root.cancelRequested(taskID, name)
        onRetryTask: root.retryTask(taskID)
    }
}
