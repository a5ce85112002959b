import QtQuick 2.15
import "../../../../../Common/ComboBox"
import "../../../../../Common/TagInputBox"
import "../../../../../Common/Button"
import ".."

// One description criterion: its type, a box of at most three tags and, below the first row, a
// remove button. Its tags go to the view model when editing ends and before a search.
//   SearchCriteriaDelegate { viewModel: vm; ruleIndex: 1; host: panel }
Item {
    id: root

    property var viewModel: null
    property int ruleIndex: 0
    property var host: root
    readonly property alias tagBox: tags
    readonly property alias typeBox: typeBox
    readonly property alias removeButton: remove

    signal removeClicked(int index)

    function commit() {
        if (!viewModel)
            return
        var type = typeBox.selectedIds.length > 0 ? typeBox.selectedIds[0] : CriteriaType.description
        viewModel.updateRule(ruleIndex, type, tags.getTagList())
    }

    width: 300
    height: Math.max(32, tags.height)

    ComboBox {
        id: typeBox
        objectName: "criteriaTypeBox"
        width: 110
        height: 32
        host: root.host
        dropList.model: types
        Component.onCompleted: {
            dropList.canEmpty = false
            dropList.setSelectIDList([CriteriaType.description])
        }
    }
    ListModel {
        id: types
        Component.onCompleted: CriteriaType.list.forEach(function (t) { append({ idRole: t.id, nameRole: t.name }) })
    }
    TagInputBox {
        id: tags
        objectName: "criteriaTagBox"
        anchors.left: typeBox.right
        anchors.leftMargin: 6
        anchors.right: remove.left
        anchors.rightMargin: 6
        minBoxWidth: 100
        maxTagAmount: root.viewModel ? root.viewModel.maxTagCount : 3
        onEditFinished: root.commit()
        Component.onCompleted: setTagList(root.viewModel ? root.viewModel.tagsAt(root.ruleIndex) : [])
    }
    IconTextButton {
        id: remove
        objectName: "removeCriteriaButton"
        anchors.right: parent.right
        width: 28
        height: 32
        extraWidth: 0
        extraHeight: 0
        visible: root.ruleIndex > 0
        iconSource: "../../../../../img/btn_config_remove.svg"
        tooltip.text: qsTr("Remove criteria")
        onClicked: root.removeClicked(root.ruleIndex)
    }
}
