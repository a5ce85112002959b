import QtQuick 2.15
import "../../../../../Common/Button"
import "../../../../../fonts"
import ".."

// The description criteria: a row per criterion of the view model and, while there are fewer than
// three, the add button.
Column {
    id: root

    property var viewModel: null
    property var host: root
    readonly property alias rows: repeater
    readonly property alias addButton: add

    // every row's tags into the view model
    function commit() {
        for (var i = 0; i < repeater.count; ++i)
            if (repeater.itemAt(i))
                repeater.itemAt(i).commit()
    }

    spacing: 8

    Text {
        objectName: "criteriaTitle"
        text: qsTr("Search criteria")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Repeater {
        id: repeater
        model: root.viewModel ? root.viewModel.ruleModel : 0
        SearchCriteriaDelegate {
            objectName: "criteriaRow_" + index
            width: root.width
            viewModel: root.viewModel
            ruleIndex: index
            host: root.host
            onRemoveClicked: {
                root.commit()
                root.viewModel.removeRule(index)
            }
        }
    }
    IconTextButton {
        id: add
        objectName: "addCriteriaButton"
        width: 28
        height: 28
        extraWidth: 0
        extraHeight: 0
        visible: root.viewModel !== null && repeater.count < root.viewModel.maxRuleCount
        iconSource: "../../../../../img/btn_global_add.svg"
        tooltip.text: qsTr("Add criterion")
        onClicked: {
            root.commit()
            root.viewModel.addNewRule(root.viewModel.newRuleType, [])
        }
    }
}
