import QtQuick 2.15
import "../../../Common/Button"

// Opens the schedule editor on an empty grid for a new template; checked while the editor is open.
ToggleButton {
    objectName: "btnNewScheduleTemplate"
    height: 30
    text: qsTr("New template")
    tooltip.text: qsTr("New schedule template")
    iconSource: "../../../img/autosetup/btn_new_schedule_template.svg"
    iconSourceSize: Qt.size(20, 20)
}
