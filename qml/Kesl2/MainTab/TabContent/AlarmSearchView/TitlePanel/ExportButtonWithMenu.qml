import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../Common/ExportControl"
import "../../../../Common/LazyWindow"
import "../../../../Common/Loading"
import "../../../../KorvQuick/js/Util.js" as KvUtil
import "../../../../js/LocalFileUrl.js" as LocalFileUrl
import "../../../../fonts"
import "Component"

// The alarm export in the title bar: the button and its menu, then, while videos export, the
// progress icon that opens the task list; while the report is written, a spinner with its
// percentage; after success the done mark and then the export folder's button; after a failure a
// warning.
Item {
    id: root
    objectName: "alarmExportButtonWithMenu"

    property var viewModel: null
    property var hostWindow: typeof keslWin === "undefined" ? null : keslWin
    // the opener of the export folder (the platform's by default)
    property var openUrl: function (url) { Qt.openUrlExternally(url) }
    // the drop of the done mark; tests lower it
    property int doneAnimationDuration: 500
    readonly property alias model: model
    readonly property alias menu: menu
    // the question asked before cancelling, null until first asked
    readonly property alias abortBox: abortBox.window
    readonly property var taskList: core.list

    implicitWidth: row.width
    implicitHeight: 30

    ExportButtonWithMenuViewModel {
        id: model
        viewModel: root.viewModel
    }
    QtObject {
        id: core
        property var list: null
    }

    function openMenu() {
        menu.x = exportButton.width - menu.width
        menu.open()
    }
    function openTaskList() {
        closeTaskList()
        var l = listComponent.createObject(root)
        var p = progressIcon.mapToItem(root, progressIcon.width, progressIcon.height)
        l.x = p.x - l.width
        l.y = p.y + 5
        core.list = l
        l.forceActiveFocus()
    }
    function closeTaskList() {
        var l = core.list
        core.list = null
        if (l) {
            l.visible = false
            l.destroy()
        }
    }
    function askToCancel(action) {
        abortBox.make().ask(action)
    }

    Row {
    id: row
    spacing: 10

    IconTextButton {
        id: exportButton
        objectName: "alarmExportButton"
        width: 30
        height: 30
        extraWidth: 0
        extraHeight: 0
        iconSource: "../../../../img/btn_global_export.svg"
        enabled: model.enabled
        tooltip.text: qsTr("Export alarms")
        onClicked: menu.visible ? menu.close() : root.openMenu()

        ExportMenu {
            id: menu
            y: exportButton.height + 5
            z: 100
            videoEnabled: model.canExportVideo
            reportEnabled: model.canExportReport
            onExportVideos: model.exportVideos()
            onExportReport: model.exportReport()
        }
    }

    // the videos' progress, in steps of 10 %, with a warning mark once a task failed
    Image {
        id: progressIcon
        objectName: "alarmExportProgressIcon"
        width: 30
        height: 30
        sourceSize: Qt.size(30, 30)
        visible: model.running === "video"
        source: ExportStatus.progressImage(model.videoProgress)
        Text {
            objectName: "alarmExportProgressText"
            anchors.centerIn: parent
            text: ExportStatus.shownProgress(model.videoProgress)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 9
        }
        Image {
            objectName: "alarmExportWarningMark"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 12
            height: 12
            sourceSize: Qt.size(12, 12)
            visible: model.videoFailed
            source: ExportStatus.warningImg
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: core.list ? root.closeTaskList() : root.openTaskList()
        }
    }

    Loading {
        objectName: "alarmReportSpinner"
        radius: 15
        visible: model.running === "report"
        Text {
            objectName: "alarmReportProgress"
            anchors.centerIn: parent
            text: Math.floor(model.reportProgress)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 10
        }
    }

    Item {
        objectName: "alarmExportDone"
        width: 30
        height: 30
        visible: model.outcome === "done"
        Image {
            id: doneImage
            source: "../../../../img/icon_global_done.svg"
            width: 30
            height: 30
        }
        onVisibleChanged: if (visible) drop.restart()
        SequentialAnimation {
            id: drop
            NumberAnimation { target: doneImage; property: "y"; from: -10; to: 0; duration: root.doneAnimationDuration
                              easing.type: Easing.OutBounce }
            // the mark gives way to the folder button after the drop, not inside it
            ScriptAction { script: Qt.callLater(model.doneShown) }
        }
    }
    IconTextButton {
        objectName: "alarmExportFolderButton"
        width: 30
        height: 30
        extraWidth: 0
        extraHeight: 0
        visible: model.outcome === "folder"
        iconSource: "../../../../img/btn_global_folder.svg"
        onClicked: {
            var url = LocalFileUrl.fromPath(model.exportPath)
            if (url !== "")
                root.openUrl(url)
        }
    }
    IconTextButton {
        objectName: "alarmExportFailed"
        width: 30
        height: 30
        extraWidth: 0
        extraHeight: 0
        visible: model.outcome === "fail"
        buttonColor: "transparent"
        iconSource: "../../../../img/icon_global_warning.svg"
        tooltip.text: qsTr("Failed to export")
    }

    }

    Component {
        id: listComponent
        ExportTaskList {
            z: 1000
            focus: true
            taskModel: model.taskModel
            openUrl: root.openUrl
            onActiveFocusChanged: if (!activeFocus && core.list === this && !abortBox.shown) root.closeTaskList()
            onCancelRequested: root.askToCancel(function () { model.cancelTask(taskID) })
            onCancelAllRequested: root.askToCancel(function () {
                model.cancelAll()
                root.closeTaskList()
            })
            onRetryTask: model.retryTask(taskID)
        }
    }
    Connections {
        target: model
        function onRunningChanged() { if (model.running !== "video") root.closeTaskList() }
    }

    LazyWindow {
        id: abortBox
        ExportAbortBox {
            objectName: "alarmExportAbortBox"
            hostWindow: root.hostWindow
        }
    }
}
