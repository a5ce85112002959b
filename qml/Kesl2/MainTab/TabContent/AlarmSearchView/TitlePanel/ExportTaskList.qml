import QtQuick 2.15
import "../../../../Common/ExportControl"
import "../../../../Common/Button"
import "../../../../fonts"

// The alarm video exports, one row each by alarm name, with "Abort all" under them. Waiting or
// running tasks are cancelled through the owner's question; failed ones retried at once.
// (a focus scope: a press on its own buttons keeps the focus inside)
FocusScope {
    id: root
    objectName: "alarmExportTaskList"

    property var taskModel: null
    property var openUrl: function (url) { Qt.openUrlExternally(url) }
    readonly property int count: list.count

    signal cancelRequested(var taskID)
    signal cancelAllRequested()
    signal retryTask(var taskID)

    width: 310
    height: Math.min(235, list.contentHeight + 40) + 36
    Rectangle {
        anchors.fill: parent
        color: "#1a1d1f"
        border.color: "#3c4246"
    }

    ExportTaskListView {
        id: list
        objectName: "alarmExportTaskListView"
        x: 20
        y: 20
        width: parent.width - 40
        height: parent.height - 76
        model: root.taskModel
        openUrl: root.openUrl
        onCancelRequested: root.cancelRequested(taskID)
        onRetryTask: root.retryTask(taskID)
    }
    TextButton {
        objectName: "abortAllButton"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        height: 26
        text: qsTr("Abort all")
        onClicked: root.cancelAllRequested()
    }
}
