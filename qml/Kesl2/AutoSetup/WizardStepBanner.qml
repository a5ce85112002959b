import QtQuick 2.15
import "../fonts"
import "."

// The three steps of the wizard: the steps reached are drawn at full opacity and the lines
// between reached steps solid; the rest stays at 0.3 with dotted lines.
Item {
    id: banner

    property int step: AutoSetupPageType.welcome
    readonly property int reached: step === AutoSetupPageType.addDevice ? 1
                                   : step === AutoSetupPageType.recordingOptions ? 2
                                   : step === AutoSetupPageType.done ? 3 : 0

    width: 520
    height: 80

    readonly property var _steps: [
        { icon: "../img/autosetup/icon_step_add_device.svg", label: qsTr("Add device") },
        { icon: "../img/autosetup/icon_step_recording_options.svg", label: qsTr("Recording options") },
        { icon: "../img/autosetup/icon_step_ready.svg", label: qsTr("Ready to use") }
    ]
    readonly property real _gap: (width - 3 * 120) / 2

    Repeater {
        model: 3
        Item {
            objectName: "wizardStep" + index
            x: index * (120 + banner._gap)
            width: 120
            height: banner.height
            opacity: index < banner.reached ? 1 : 0.3
            Image {
                objectName: "wizardStepIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                sourceSize: Qt.size(40, 40)
                source: banner._steps[index].icon
            }
            Text {
                objectName: "wizardStepLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 50
                text: banner._steps[index].label
                color: "white"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
        }
    }
    // the line from step `index` to the next: solid once the next step is reached
    Repeater {
        model: 2
        Row {
            objectName: "wizardStepLine" + index
            readonly property bool solid: index + 1 < banner.reached
            x: 120 + index * (120 + banner._gap) + 8
            y: 19
            spacing: solid ? 0 : 4
            opacity: solid ? 1 : 0.3
            Repeater {
                model: parent.solid ? 1 : Math.max(0, Math.floor((banner._gap - 16) / 6))
                Rectangle {
                    width: parent.solid ? banner._gap - 16 : 2
                    height: 2
                    color: "white"
                }
            }
        }
    }
}
