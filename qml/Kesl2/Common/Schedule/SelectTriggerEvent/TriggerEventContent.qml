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
    // One of the exclusive Digital Input options.
    component DiOption: RadioBox {
        property string option
        txtFontFamily: RobotoRegular.name
        readonly property bool chosen: root.viewModel !== null && root.viewModel.diOption === option
        checked: chosen
        onClicked: {
            root.viewModel.diOption = option
            checked = Qt.binding(function () { return chosen })
        }
    }
    // One of the two states of traditional recording (`stateName` names the view model's property).
    component StateBox: CheckBox {
        property string stateName
        readonly property bool chosen: root.viewModel !== null && root.viewModel[stateName]
        checked: chosen
        onClicked: {
            root.viewModel[stateName] = checked
            checked = Qt.binding(function () { return chosen })
        }
    }

    Column {
        objectName: "triggerDigitalInputOptions"
        visible: root.viewModel !== null && root.viewModel.diChecked
        x: 24
        spacing: 8
        DiOption {
            objectName: "triggerOption_traditional"
            text: qsTr("Traditional recording:")
            option: DigitalInputType.traditional
        }
        Row {
            x: 24
            spacing: 24
            enabled: root.viewModel !== null && root.viewModel.diOption === DigitalInputType.traditional
            StateBox {
                objectName: "triggerState_trigger"
                text: qsTr("Trigger state")
                stateName: "triggerState"
            }
            StateBox {
                objectName: "triggerState_normal"
                text: qsTr("Normal state")
                stateName: "normalState"
            }
        }
        DiOption {
            objectName: "triggerOption_activatedToNormal"
            text: qsTr("Recording from DI activated to DI normal")
            option: DigitalInputType.activatedToNormal
        }
        DiOption {
            objectName: "triggerOption_normalToActivated"
            text: qsTr("Recording from DI normal to DI activated")
            option: DigitalInputType.normalToActivated
        }
    }
}
