import QtQuick 2.15
import "../../fonts"
import "Schedule"

// "Schedule": the new-template button and the choices.
Item {
    id: root

    readonly property alias scheduleTemplateView: templateView
    readonly property alias newScheduleTemplateButton: newButton
    readonly property int recordingScheduleType: templateView.scheduleTemplateType
    readonly property string recordingScheduleContent: templateView.scheduleTemplateContent

    signal scheduleChanged()
    signal customizePanelOpened(string name, string content)
    signal allScheduleObtained()
    signal currentScheduleObtained()

    function uncheckNewScheduleTemplateButton() { newButton.checked = false }
    function getCurrentSchedule() { templateView.getCurrentSchedule() }

    implicitHeight: templateView.y + templateView.height

    Text {
        id: label
        objectName: "scheduleLabel"
        anchors.verticalCenter: newButton.verticalCenter
        text: qsTr("Schedule")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
    NewScheduleTemplateButton {
        id: newButton
        anchors.right: parent.right
        onClicked: {
            checked = true
            root.customizePanelOpened("", "")
        }
    }
    ScheduleTemplateView {
        id: templateView
        objectName: "scheduleTemplateView"
        y: newButton.height + 14
        width: root.width
        onScheduleChanged: root.scheduleChanged()
        onCustomizePanelOpened: root.customizePanelOpened(name, content)
        onAllScheduleObtained: root.allScheduleObtained()
        onCurrentScheduleObtained: root.currentScheduleObtained()
    }
}
