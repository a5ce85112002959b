import QtQuick 2.15
import "../../../Common/Schedule"

// The schedule editor of the recording-options page, by state: "Add" a new template, "Edit" a saved
// one (`templateName`), "Customize" the schedule kept without a template of its own. Set the
// template name, then the state, then the content.
FocusScope {
    id: root

    property string templateName: ""
    readonly property bool hasDirty: editor.item ? editor.item.hasDirty : false
    readonly property alias panel: editor.item

    signal closed()

    // Loads the grid from a schedule content text ("" leaves it empty).
    function setScheduleContent(json) {
        if (editor.item && json !== undefined && json !== null && String(json) !== "") {
            editor.item.scheduleContent.setAllScheduleInfo(String(json))
            editor.item.scheduleContent.resetDirty()
        }
    }

    objectName: "recordingSchedulePanel"
    width: editor.item ? editor.item.width : 0
    height: editor.item ? editor.item.height : 0

    states: [
        State { name: "Add" },
        State { name: "Edit" },
        State { name: "Customize" }
    ]

    Component { id: addPanel; AddSchedulePanel { scheduleType: ScheduleType.recording } }
    Component {
        id: editPanel
        EditSchedulePanel {
            scheduleType: ScheduleType.recording
            templateName: root.templateName
        }
    }
    Component { id: customizePanel; CustomizeSchedulePanel { scheduleType: ScheduleType.recording } }

    Loader {
        id: editor
        focus: true
        sourceComponent: root.state === "Add" ? addPanel
                       : root.state === "Edit" ? editPanel
                       : root.state === "Customize" ? customizePanel : null
    }
    Connections {
        target: editor.item
        function onClosed() { root.closed() }
    }
}
