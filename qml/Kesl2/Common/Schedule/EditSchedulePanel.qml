import QtQuick 2.15
import "."

// A stored schedule template: rename it, change its grid or delete it. A template that other
// schedules use ("TemplateBeUsed") asks first whether the change is for all of them, and reports a
// success to its owner (updateTemplate, deleteTemplate), who ends the effect with updateFinish() or
// deleteFinish() once those schedules have it.
BaseSchedulePanel {
    id: root

    property string templateName: ""
    readonly property string newTemplateName: nameBox.text
    readonly property string scheduleTypeMessageString: scheduleType === ScheduleType.alarm ? qsTr("alarms")
                                                                                            : qsTr("camera")

    signal deleteTemplate(string templateName)
    signal updateTemplate(string oldName, string newName, string content)

    function apply() {
        if (state !== "TemplateBeUsed") {
            core.sendUpdate()
            return
        }
        confirmBox.open(qsTr("This template is also used by other %1.\nDo you want to apply changes to all related %2?")
                        .arg(scheduleTypeMessageString).arg(scheduleTypeMessageString),
                        qsTr("Apply all"), core.sendUpdate)
    }
    function remove() {
        var question = state === "TemplateBeUsed"
            ? qsTr("This template is also used by other %1.\nDeleting this template will reset schedules of all related %2.\nDo you want to delete this template?")
              .arg(scheduleTypeMessageString).arg(scheduleTypeMessageString)
            : qsTr("Delete this template?")
        confirmBox.open(question, qsTr("Delete"), core.sendDelete)
    }
    function updateFinish() { succeed(applyCancelButton) }
    function deleteFinish() { succeed(applyCancelButton) }

    objectName: "editSchedulePanel"
    titleText: qsTr("Edit schedule template")
    applyCancelButton.applyButtonText: qsTr("Apply")
    applyCancelButton.applyButtonEnabled: scheduleContent.hasRegion && newTemplateName !== ""
                                          && (hasDirty || newTemplateName !== templateName) && !requestRunning
    applyCancelButton.onApply: apply()
    onTemplateNameChanged: nameBox.text = templateName

    state: "TemplateNotUsed"
    states: [
        State { name: "TemplateNotUsed" },
        State { name: "TemplateBeUsed" }
    ]

    TemplateNameInputBox { id: nameBox }

    extraButtons: DeleteButton {
        objectName: "btnDeleteSchedule"
        enabled: !root.requestRunning
        onClicked: root.remove()
    }

    QtObject {
        id: core
        property string pendingContent: ""
        function sendUpdate() {
            pendingContent = root.scheduleContent.getAllScheduleInfo()
            root.startRequest()
            root.scheduleTemplatePluginWrapper.updateScheduleTemplate(root.templateName, root.newTemplateName,
                                                                      pendingContent, root.scheduleType)
        }
        function sendDelete() {
            root.startRequest()
            root.scheduleTemplatePluginWrapper.delScheduleTemplate(root.templateName, root.scheduleType)
        }
    }

    Connections {
        target: root.scheduleTemplatePluginWrapper
        function onUpdateScheduleTemplateResult(resultCode, oldName, newName, content) {
            if (!root.requestRunning)
                return
            if (resultCode === ScheduleTemplateResultCode.noError && root.state === "TemplateBeUsed")
                root.updateTemplate(root.templateName, root.newTemplateName, core.pendingContent)
            else
                root.updateResult(resultCode, root.applyCancelButton, oldName, newName, content)
        }
        function onDelScheduleTemplateResult(resultCode, name) {
            if (!root.requestRunning)
                return
            if (resultCode === ScheduleTemplateResultCode.noError && root.state === "TemplateBeUsed")
                root.deleteTemplate(root.templateName)
            else
                root.deleteResult(resultCode, root.applyCancelButton, name)
        }
    }
}
