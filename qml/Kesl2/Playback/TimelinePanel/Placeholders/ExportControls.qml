import QtQuick 2.15
import "../../../js/Logger.js" as Logger
import "Record.js" as Record

// Stands in for the clip-export controls of the timeline's row until they are built: it keeps the
// export mode and the setting dialog's state that the panel reads and logs every call it gets.
Item {
    id: root

    readonly property bool isExportActive: core.active
    readonly property bool isExportSettingOpened: core.settingOpened
    property bool invalidExport: false
    property int exportProgress: 0
    property int exportTaskStatus: 0
    property var exportTaskModel: null

    signal clickToStartExport(real startTimestamp, real endTimestamp)
    signal cancelExportTask(var taskID)
    signal retryExportTask(var taskID)
    signal cleanAllExportTasks()
    signal openExportDownloadFolder()

    implicitWidth: 30
    implicitHeight: 30

    function gotoExportMode() { Record.call(Logger, "export controls", "gotoExportMode", arguments); core.active = true }
    function inactiveExportFunction() {
        Record.call(Logger, "export controls", "inactiveExportFunction", arguments)
        core.active = false
        core.settingOpened = false
    }
    function openExportSetting(start, end) {
        Record.call(Logger, "export controls", "openExportSetting", arguments)
        core.settingOpened = true
    }
    function showExportTaskIsFullTip() { Record.call(Logger, "export controls", "showExportTaskIsFullTip", arguments) }

    QtObject {
        id: core
        property bool active: false
        property bool settingOpened: false
    }
}
