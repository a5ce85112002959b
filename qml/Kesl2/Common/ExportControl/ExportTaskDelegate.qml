import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "../Tooltip"
import "../../js/LocalFileUrl.js" as LocalFileUrl
import "."

// One row of an export task list: the task's picture (progress step, done, retry, or cancel while the
// pointer rests on a waiting or running task), its clip name, and under a failed task why it failed.
// A click on the picture cancels (the list asks first) or retries; the name of a finished task opens
// the clip's folder.
//   ExportTaskDelegate { taskID: idRole; baseName: baseNameRole; taskState: statusRole;
//                        progress: progressRole; errType: errTypeRole; exportPath: exportPathRole }
Item {
    id: root

    property string taskID: ""
    property string baseName: ""
    property string displayName: baseName
    // ExportStatus.pluginTask
    property int taskState: ExportStatus.pluginTask.standby
    property real progress: 0
    property int errType: ExportStatus.error.none
    property string exportPath: ""
    // the opener of the clip folder's URL (the platform's by default)
    property var openUrl: function (url) { Qt.openUrlExternally(url) }
    readonly property int rowState: core.hovered && core.cancellable ? ExportStatus.eCancel
                                                                     : ExportStatus.rowState(taskState)
    readonly property string shownImage: statusImage.source.toString()
    readonly property string errorText: ExportStatus.errorText(errType)

    signal cancel()
    signal retryTask(var taskID)

    width: 270
    height: 40

    QtObject {
        id: core
        readonly property bool cancellable: root.taskState === ExportStatus.pluginTask.standby
                                            || root.taskState === ExportStatus.pluginTask.progress
        property bool hovered: imageArea.containsMouse
        readonly property color hintColor: (Preferences.settings.style && Preferences.settings.style.common
                                            && Preferences.settings.style.common.importantHintColorLight) || "#f8c066"

        function imageOf(state) {
            switch (state) {
            case ExportStatus.eProgress: return ExportStatus.progressImage(root.progress)
            case ExportStatus.eSuccess: return ExportStatus.doneImg
            case ExportStatus.eCancel: return ExportStatus.cancelImg
            case ExportStatus.eRetry: return ExportStatus.retryImg
            default: return ExportStatus.progressImgs[0]
            }
        }
    }

    Image {
        id: statusImage
        objectName: "taskStatusImage"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: core.imageOf(root.rowState)
        Text {
            objectName: "taskProgressNumber"
            anchors.centerIn: parent
            visible: root.rowState === ExportStatus.eProgress
            text: ExportStatus.shownProgress(root.progress)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 9
        }
        MouseArea {
            id: imageArea
            objectName: "taskStatusArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: root.rowState === ExportStatus.eCancel || root.rowState === ExportStatus.eRetry
                         ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                if (root.rowState === ExportStatus.eCancel)
                    root.cancel()
                else if (root.rowState === ExportStatus.eRetry)
                    root.retryTask(root.taskID)
            }
        }
    }

    Column {
        anchors.left: statusImage.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            id: name
            objectName: "taskName"
            width: parent.width
            text: root.displayName
            elide: Text.ElideMiddle
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            font.underline: root.rowState === ExportStatus.eSuccess
            MouseArea {
                id: nameArea
                objectName: "taskNameArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: root.rowState === ExportStatus.eSuccess ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: {
                    if (root.rowState !== ExportStatus.eSuccess)
                        return
                    var url = LocalFileUrl.fromPath(root.exportPath)
                    if (url !== "")
                        root.openUrl(url)
                }
                onPositionChanged: if (!tip.visible) tipTimer.restart()
                onExited: {
                    tipTimer.stop()
                    tip.hide()
                }
            }
        }
        Text {
            objectName: "taskErrorText"
            width: parent.width
            visible: root.rowState === ExportStatus.eRetry && text !== ""
            text: root.errorText
            elide: Text.ElideRight
            color: core.hintColor
            font.family: RobotoRegular.name
            font.pixelSize: 11
        }
    }

    // the whole name, at the pointer, once it rested there a moment
    Timer {
        id: tipTimer
        interval: _GProperty_.tipDelayDisplayTime
        onTriggered: {
            var p = nameArea.mapToItem(root, nameArea.mouseX, nameArea.mouseY)
            tip.arrowX = p.x + _GProperty_.common.tipOffset.x
            tip.arrowY = p.y + _GProperty_.common.tipOffset.y
            tip.show()
        }
    }
    Tooltip {
        id: tip
        objectName: "taskNameTip"
        z: 10
        visible: false
        showArrow: false
        text: root.displayName
    }
}
