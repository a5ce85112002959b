import QtQuick 2.15
import "../../Common/Schedule"
import "Schedule"

// The schedule editor, made only while it is open: openPanel("", "") for a new template, the
// customize name for the schedule kept without a template, any other name for that template.
Loader {
    id: root

    readonly property bool hasDirty: item ? item.hasDirty : false

    function openPanel(name, content) {
        active = true
        if (name === DefaultTemplateName.customize) {
            item.state = "Customize"
        } else if (name === "" || name === undefined || name === null) {
            item.state = "Add"
        } else {
            item.templateName = name
            item.state = "Edit"
        }
        if (item.state !== "Add")
            item.setScheduleContent(content)
        item.forceActiveFocus()
    }

    objectName: "recordingSchedulePanelLoader"
    active: false
    sourceComponent: RecordingSchedulePanel {
        onClosed: Qt.callLater(function () { root.active = false })
    }
}
