import QtQuick 2.15
import "../Button"
import "."

// One schedule's own grid: a named template's (applied to that template) or, with no name, the
// customize schedule, which can also be saved as a new template.
BaseSchedulePanel {
    id: root

    property string templateName: ""

    function apply() {
        startRequest()
        var content = scheduleContent.getAllScheduleInfo()
        if (templateName !== "")
            scheduleTemplatePluginWrapper.updateScheduleTemplate(templateName, templateName, content, scheduleType)
        else
            scheduleTemplatePluginWrapper.customizeContentUpdate(content)
    }
    function saveAsTemplate() {
        confirmBox.open(qsTr("Save current schedule as a template?"), qsTr("Save"), function (name) {
            root.startRequest()
            root.scheduleTemplatePluginWrapper.addScheduleTemplate(name, root.scheduleContent.getAllScheduleInfo(),
                                                                   root.scheduleType)
        }, true)
    }

    objectName: "customizeSchedulePanel"
    titleText: templateName !== "" ? templateName : qsTr("Customize schedule")
    applyCancelButton.applyButtonText: qsTr("Apply")
    applyCancelButton.applyButtonEnabled: scheduleContent.hasRegion && hasDirty && !requestRunning
    applyCancelButton.onApply: apply()

    extraButtons: TextButton {
        objectName: "btnSaveScheduleAsTemplate"
        visible: root.templateName === ""
        enabled: root.scheduleContent.hasRegion && !root.requestRunning
        minWidth: 90
        text: qsTr("Save as a template...")
        buttonColor: "#616161"
        onClicked: root.saveAsTemplate()
    }

    Connections {
        target: root.scheduleTemplatePluginWrapper
        function onUpdateScheduleTemplateResult(resultCode, oldName, newName, content) {
            if (root.requestRunning)
                root.updateResult(resultCode, root.applyCancelButton, oldName, newName, content)
        }
        function onAddScheduleTemplateResult(resultCode, name, content) {
            if (root.requestRunning)
                root.addResult(resultCode, root.applyCancelButton)
        }
    }
}
