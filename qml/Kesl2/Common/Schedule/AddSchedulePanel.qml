import QtQuick 2.15
import "."

// A new schedule template: its name and its week grid. "Add" is offered once there is a region, a
// name and a change; the customize template's name is kept for the schedule set without one.
BaseSchedulePanel {
    id: root

    readonly property string templateName: nameBox.text

    function apply() {
        if (templateName === DefaultTemplateName.customize)
            return
        startRequest()
        scheduleTemplatePluginWrapper.addScheduleTemplate(templateName, scheduleContent.getAllScheduleInfo(),
                                                          scheduleType)
    }

    objectName: "addSchedulePanel"
    titleText: qsTr("Add a schedule template")
    applyCancelButton.applyButtonText: qsTr("Add")
    applyCancelButton.applyButtonEnabled: scheduleContent.hasRegion && templateName !== "" && hasDirty
                                          && !requestRunning
    applyCancelButton.onApply: apply()

    TemplateNameInputBox { id: nameBox }

    Connections {
        target: root.scheduleTemplatePluginWrapper
        function onAddScheduleTemplateResult(resultCode, name, content) {
            if (root.requestRunning)
                root.addResult(resultCode, root.applyCancelButton)
        }
    }
}
