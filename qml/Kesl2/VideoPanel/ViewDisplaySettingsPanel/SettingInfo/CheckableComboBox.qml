import QtQuick 2.15
import "../../../Common/CheckBox"
import "../../../Common/ComboBox"

// A switch followed by a choice: the time field, on or off, as server or camera time.
Row {
    id: root

    property alias checkBox: box
    property alias comboBox: combo
    property string text: ""
    property bool checked: false
    property int selectedOption: 0
    property var options: []

    signal toggled(bool checked)
    signal optionChosen(int option)

    spacing: 10

    CheckBox {
        id: box
        objectName: "settingCheckBox"
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textColor: "#ffffff"
        checked: root.checked
        onClicked: root.toggled(checked)
    }
    ComboBox {
        id: combo
        objectName: "settingComboBox"
        width: 130
        height: 26
        anchors.verticalCenter: parent.verticalCenter
        Component.onCompleted: {
            dropList.model = optionModel
            dropList.canEmpty = false
            dropList.setSelectIDList([String(root.selectedOption)])
        }
        onSelectedIdsChanged: {
            if (selectedIds.length > 0 && Number(selectedIds[0]) !== root.selectedOption)
                root.optionChosen(Number(selectedIds[0]))
        }
    }
    ListModel {
        id: optionModel
        Component.onCompleted: root.options.forEach(function (name, i) { append({ idRole: String(i), nameRole: name }) })
    }
    onSelectedOptionChanged: {
        if (combo.selectedIds.length === 0 || Number(combo.selectedIds[0]) !== selectedOption)
            combo.dropList.setSelectIDList([String(selectedOption)])
    }
}
