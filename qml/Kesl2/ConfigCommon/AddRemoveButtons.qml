import QtQuick 2.15
import "../KorvQuick/KvButton/KvIconTextButton"

// An add and a remove icon button side by side, for the lists of a settings page. A disabled
// button sends nothing.
Row {
    id: root

    property bool addButtonEnabled: true
    property bool removeButtonEnabled: false
    property string addButtonObjName: "btnAddSetting"
    property string removeButtonObjName: "btnRemoveSetting"
    property string addButtonTip: qsTr("Add")
    property string removeButtonTip: qsTr("Remove")
    property url addButtonIcon: "../img/btn_config_add.svg"
    property url removeButtonIcon: "../img/btn_config_remove.svg"
    readonly property alias addButton: addButton
    readonly property alias removeButton: removeButton

    signal addBtnClicked()
    signal removeBtnClicked()

    spacing: 5

    KvIconTextButton {
        id: addButton
        objectName: root.addButtonObjName
        width: 24
        height: 24
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        disabledColor: "transparent"
        iconSource: root.addButtonIcon
        tooltip.text: root.addButtonTip
        enabled: root.addButtonEnabled
        onClicked: if (root.addButtonEnabled) root.addBtnClicked()
    }
    KvIconTextButton {
        id: removeButton
        objectName: root.removeButtonObjName
        width: 24
        height: 24
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        disabledColor: "transparent"
        iconSource: root.removeButtonIcon
        tooltip.text: root.removeButtonTip
        enabled: root.removeButtonEnabled
        onClicked: if (root.removeButtonEnabled) root.removeBtnClicked()
    }
}
