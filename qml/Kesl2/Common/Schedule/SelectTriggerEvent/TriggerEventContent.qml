import QtQuick 2.15
import "../../CheckBox"
import "../../RadioButtonList"
import "../../../fonts"
import "."

// The check boxes of the trigger chooser, two columns of events, and under "Digital Input" (when
// on) its three exclusive options, traditional recording with its two states first. A click on a
// box of the old controls replaces its bound value with its own: each click hands the choice to the
// view model and binds the box to it again.
Column {
    id: root

    property SelectTriggerEventPanelViewModel viewModel: null

    spacing: 14

    Grid {
        columns: 2
        columnSpacing: 24
        rowSpacing: 10
        Repeater {
            model: root.viewModel ? root.viewModel.events : []
            CheckBox {
                objectName: "triggerEvent_" + modelData.key
                width: 230
                text: modelData.text
                readonly property bool chosen: root.viewModel.isChecked(modelData.key)
                checked: chosen
                onClicked: {
                    root.viewModel.setChecked(modelData.key, checked)
                    checked = Qt.binding(function () { return chosen })
                }
            }
        }
    }
    Column {
        objectName: "triggerDigitalInputOptions"
        visible: root.viewModel !== null && root.viewModel.diChecked
        x: 24
        spacing: 8
        RadioBox {
            objectName: "triggerOption_traditional"
            text: qsTr("Traditional recording:")
            txtFontFamily: RobotoRegular.name
            readonly property bool chosen: root.viewModel !== null && root.viewModel.diOption === DigitalInputType.traditional
            checked: chosen
            onClicked: {
                root.viewModel.diOption = DigitalInputType.traditional
                checked = Qt.binding(function () { return chosen })
            }
        }
        Row {
            x: 24
            spacing: 24
            enabled: root.viewModel !== null && root.viewModel.diOption === DigitalInputType.traditional
            CheckBox {
                objectName: "triggerState_trigger"
                text: qsTr("Trigger state")
                readonly property bool chosen: root.viewModel !== null && root.viewModel.triggerState
                checked: chosen
                onClicked: {
                    root.viewModel.triggerState = checked
                    checked = Qt.binding(function () { return chosen })
                }
            }
            CheckBox {
                objectName: "triggerState_normal"
                text: qsTr("Normal state")
                readonly property bool chosen: root.viewModel !== null && root.viewModel.normalState
                checked: chosen
                onClicked: {
                    root.viewModel.normalState = checked
                    checked = Qt.binding(function () { return chosen })
                }
            }
        }
        RadioBox {
            objectName: "triggerOption_activatedToNormal"
            text: qsTr("Recording from DI activated to DI normal")
            txtFontFamily: RobotoRegular.name
            readonly property bool chosen: root.viewModel !== null && root.viewModel.diOption === DigitalInputType.activatedToNormal
            checked: chosen
            onClicked: {
                root.viewModel.diOption = DigitalInputType.activatedToNormal
                checked = Qt.binding(function () { return chosen })
            }
        }
        RadioBox {
            objectName: "triggerOption_normalToActivated"
            text: qsTr("Recording from DI normal to DI activated")
            txtFontFamily: RobotoRegular.name
            readonly property bool chosen: root.viewModel !== null && root.viewModel.diOption === DigitalInputType.normalToActivated
            checked: chosen
            onClicked: {
                root.viewModel.diOption = DigitalInputType.normalToActivated
                checked = Qt.binding(function () { return chosen })
            }
        }
    }
}
