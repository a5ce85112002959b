import QtQuick 2.15
import "../../../../../Common/SearchCriteria"
import "../../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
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
    function commit() { CriteriaRows.commitAll(repeater) }

    spacing: 8

    SectionTitle {
        objectName: "criteriaTitle"
        text: qsTr("Search criteria")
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
    AddCriteriaButton {
        id: add
        objectName: "addCriteriaButton"
        visible: root.viewModel !== null && repeater.count < root.viewModel.maxRuleCount
        tooltip.text: qsTr("Add criterion")
        onClicked: {
            root.commit()
            root.viewModel.addNewRule(root.viewModel.newRuleType, [])
        }
    }
}
