import QtQuick 2.15
import "../../../Common/CheckBox"
import "."

// One row of the settings list: a check box, the time field's check box and choice, or a divider.
Item {
    id: root

    property var viewModel: null
    property string key: ""
    property string name: ""
    property string type: "checkBox"
    property bool checked: false
    property bool shown: true
    property int selectedOption: 0

    height: type === "divider" ? 20 : (shown ? 40 : 0)
    visible: type === "divider" || shown

    Rectangle {
        visible: root.type === "divider"
        anchors.centerIn: parent
        width: root.width - 30
        height: 1
        color: "#ffffff"
        opacity: 0.1
    }
    CheckBox {
        objectName: "setting_" + root.key
        visible: root.type === "checkBox"
        anchors.verticalCenter: parent.verticalCenter
        x: 15
        text: root.name
        textColor: "#ffffff"
        checked: root.checked
        onClicked: root.viewModel.setFieldChecked(root.key, checked)
    }
    Loader {
        active: root.type === "comboBox"
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: CheckableComboBox {
            objectName: "setting_" + root.key
            text: root.name
            checked: root.checked
            selectedOption: root.selectedOption
            options: [qsTr("Server Time"), qsTr("Camera Time")]
            onToggled: root.viewModel.setFieldChecked(root.key, checked)
            onOptionChosen: root.viewModel.setFieldOption(root.key, option)
        }
    }
}
