import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls2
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

    ListView {
        id: list
        objectName: "alarmExportTaskListView"
        x: 20
        y: 20
        width: parent.width - 40
        height: parent.height - 76
        clip: true
        model: root.taskModel
        boundsBehavior: Flickable.StopAtBounds
        Controls2.ScrollBar.vertical: Controls2.ScrollBar {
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
            onCancel: root.cancelRequested(taskID)
            onRetryTask: root.retryTask(taskID)
        }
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
