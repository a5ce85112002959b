import QtQuick 2.15
import "../../../../Common/ExportControl"
import "../../../../Common/LazyWindow"
import "../../../../Common/Tooltip"
import "../../../../KorvQuick/js/Util.js" as KvUtil
import "../PopupAbove.js" as PopupAbove
import "."

// The clip-export controls of the timeline's row: the export button that turns export mode on and
// off, the start button that slides out while it is on, and, while the export plug-in has tasks,
// the task button with the task list above it. The range itself is the timeline's: a start with
// (0, 0) means "the selected range", which the panel fills in.
//   ExportControl { exportTaskModel: ExportMediaPlugin.getTaskModel(); disableExport: !playing
//                   onClickToStartExport: ... }
Item {
    id: root

    readonly property bool active: core.active
    readonly property bool isSettingOpened: settingLoader.active
    readonly property var taskList: core.list
    property var exportTaskModel: null
    // the selected range is longer than allowed
    property bool invalid: false
    property bool disableExport: true
    // ExportStatus.pluginTask of the whole list
    property int taskStatus: ExportStatus.pluginTask.standby
    property real progress: 0
    property var qryCameraRecInfo: [{ nodeIDs: [], path: "" }]
    property var hostWindow: typeof keslWin === "undefined" ? null : keslWin
    // false while the bookmark buttons stand in this place
    property bool showControls: true
    // the opener of clip folders (the platform's by default)
    property var openUrl: function (url) { Qt.openUrlExternally(url) }

    signal clickExportButton()
    signal clickToStartExport(real startTimestamp, real endTimestamp)
    signal cancelTask(var taskID)
    signal retryTask(var taskID)
    signal cleanAllTasks()
    signal openDownloadFolder()

    implicitWidth: core.hasTasks ? taskButton.x + taskButton.width : exportButton.x + exportButton.width
    implicitHeight: 30
    visible: showControls

    function inactiveExport() {
        core.active = false
        settingLoader.active = false
    }
    function closeExportMode() { inactiveExport() }
    function gotoExportMode() {
        if (exportButton.enabled && !core.active)
            core.active = true
    }
    function toggleExportOption() {
        if (core.active)
            inactiveExport()
        else
            core.active = true
        clickExportButton()
    }
    function openSetting(startTimestamp, endTimestamp) {
        settingLoader.active = true
        settingLoader.item.openWith(startTimestamp, endTimestamp)
    }
    function showTaskFullTip() {
        var anchor = core.hasTasks ? taskButton : exportButton
        fullTip.arrowX = anchor.x + anchor.width / 2
        fullTip.arrowY = anchor.y
        fullTip.show()
    }
    function openTaskList() {
        if (core.list || !core.hasTasks)
            return
        var l = PopupAbove.open(listComponent, taskButton, KvUtil.findRoot(root), 5)
        if (!l)
            return
        core.list = l
        l.forceActiveFocus()
    }
    // "Abort" cancels the task; the box forgets the answer it was not given
    function askToCancel(taskID) {
        abortBox.make().ask(function () { root.cancelTask(taskID) })
    }
    function closeTaskList() {
        var l = core.list
        core.list = null
        if (l) {
            l.visible = false
            l.destroy()
        }
    }

    onDisableExportChanged: if (disableExport) inactiveExport()

    QtObject {
        id: core
        property bool active: false
        property var list: null
        readonly property bool hasTasks: !!root.exportTaskModel && root.exportTaskModel.count > 0

        onActiveChanged: {
            if (active)
                startButton.open()
            else
                startButton.close()
        }
        onHasTasksChanged: if (!hasTasks) root.closeTaskList()
    }

    ExportStartButton {
        id: startButton
        objectName: "exportStartButton"
        exportButtonX: exportButton.x
        exportButtonWidth: exportButton.width
        enabled: core.active && !root.invalid
        onClicked: {
            if (state !== "show")
                return
            start()
            fullTip.hide()
            root.clickToStartExport(0, 0)
            root.inactiveExport()
        }
    }
    ExportButton {
        id: exportButton
        objectName: "exportButton"
        x: startButton.width + 5
        exportActive: core.active
        enabled: !root.disableExport
        onClicked: root.toggleExportOption()
    }
    ExportTaskButton {
        id: taskButton
        objectName: "exportTaskButton"
        x: exportButton.x + exportButton.width + 5
        visible: core.hasTasks
        taskStatus: root.taskStatus
        progress: root.progress
        onClicked: {
            if (root.taskStatus === ExportStatus.pluginTask.finished) {
                root.closeTaskList()
                root.openDownloadFolder()
                root.cleanAllTasks()
            } else if (core.list) {
                root.closeTaskList()
            } else {
                root.openTaskList()
            }
        }
    }

    Tooltip {
        id: fullTip
        objectName: "exportTaskFullTip"
        z: 100
        visible: false
        arrowDirection: direct.up
        autoDisappearInterval: 3000
        text: qsTr("Maximum 20 clips are reached")
    }

    Component {
        id: listComponent
        ExportTaskList {
            z: 1000
            focus: true
            taskModel: root.exportTaskModel
            openUrl: root.openUrl
            onActiveFocusChanged: {
                // a press on the task button takes the focus first; its click decides
                if (!activeFocus && core.list === this && !taskButton.pressed)
                    root.closeTaskList()
            }
            onCancelRequested: root.askToCancel(taskID)
            onRetryTask: root.retryTask(taskID)
        }
    }

    LazyWindow {
        id: abortBox
        ExportAbortBox {
            objectName: "exportAbortBox"
            hostWindow: root.hostWindow
        }
    }

    Loader {
        id: settingLoader
        objectName: "exportSettingLoader"
        active: false
        sourceComponent: ExportSettings {
            hostWindow: root.hostWindow
            qryCameraRecInfo: root.qryCameraRecInfo
            onExportRange: {
                startButton.start()
                fullTip.hide()
                root.clickToStartExport(startTimestamp, endTimestamp)
                // the dialog unloads itself as it closes, after this handler
                core.active = false
            }
            onBtnCancelClicked: settingLoader.active = false
            onClosed: settingLoader.active = false
            onVisibleChanged: if (!visible) settingLoader.active = false
        }
    }

    Component.onDestruction: closeTaskList()
}
