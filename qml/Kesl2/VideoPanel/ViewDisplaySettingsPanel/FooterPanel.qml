import QtQuick 2.15
import "../../fonts"
import "../../Common/CheckBox"
import "../../ConfigCommon"

// The editor's footer: whether the result goes to every cell, and apply or cancel.
Item {
    id: root

    property var viewModel: null
    readonly property alias applyToAllBox: allBox
    readonly property alias buttons: buttons

    signal apply()
    signal cancel()

    height: 60

    CheckBox {
        id: allBox
        objectName: "applyToAllViewCells"
        x: 30
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Apply to all view cells")
        textColor: "#ffffff"
        textSize: 13
        checked: !!root.viewModel && root.viewModel.applyToAll
        onClicked: if (root.viewModel) root.viewModel.applyToAll = checked
    }
    CommandButtons {
        id: buttons
        height: 30
        anchors.right: parent.right
        anchors.rightMargin: 30
        anchors.verticalCenter: parent.verticalCenter
        applyButtonObjName: "btnApplyDisplaySettings"
        cancelButtonObjName: "btnCancelDisplaySettings"
        applyButtonEnabled: true
        cancelButtonEnabled: true
        onApply: root.apply()
        onCancel: root.cancel()
    }
}
