import QtQuick 2.15
import "../../../../../Common/ComboBox"
import "../../../../../Common/TagInputBox"
import "../../../../../Common/SearchCriteria"
import ".."

// One alarm search criterion: its type (name or trigger source), its tags and, below the first
// row, a remove button. Choosing a type, finishing a tag edit or adding or removing a tag stores
// the row in the view model.
//   SearchCriteriaDelegate { viewModel: criteriaVm; ruleIndex: 1; host: panel }
Item {
    id: root

    property var viewModel: null
    property int ruleIndex: 0
    property var host: root
    readonly property alias tagBox: tags
    readonly property alias typeBox: typeBox
    readonly property alias removeButton: remove

    signal removeClicked(int index)

    property bool _loaded: false

    function commit() {
        if (!viewModel || !_loaded)
            return
        var type = typeBox.selectedIds.length > 0 ? typeBox.selectedIds[0] : CriteriaType.name
        viewModel.updateRule(ruleIndex, type, tags.getTagList())
    }

    width: 300
    height: Math.max(32, tags.height)

    ComboBox {
        id: typeBox
        objectName: "criteriaTypeBox"
        width: 120
        height: 32
        host: root.host
        dropList.model: types
        onOpenedChanged: if (opened) upsideDown = listPassesBottomOf(root.host)
        onSelectedIdsChanged: root.commit()
    }
    // the ids are those of CriteriaType
    ListModel {
        id: types
        ListElement { idRole: 0; nameRole: qsTr("Name") }
        ListElement { idRole: 1; nameRole: qsTr("Trigger source") }
    }
    TagInputBox {
        id: tags
        objectName: "criteriaTagBox"
        anchors.left: typeBox.right
        anchors.leftMargin: 6
        anchors.right: remove.left
        anchors.rightMargin: 6
        minBoxWidth: 100
        onEditFinished: root.commit()
        onCountChanged: root.commit()
    }
    RemoveCriteriaButton {
        id: remove
        objectName: "removeCriteriaButton"
        anchors.right: parent.right
        visible: root.ruleIndex > 0
        enabled: root.ruleIndex > 0
        tooltip.text: qsTr("Remove criterion")
        // the row stores nothing more: while it goes, its emptied boxes would overwrite the row
        // that takes its place
        onClicked: {
            root._loaded = false
            root.removeClicked(root.ruleIndex)
        }
    }
    Component.onCompleted: {
        typeBox.dropList.canEmpty = false
        typeBox.dropList.setSelectIDList([String(viewModel ? viewModel.typeAt(ruleIndex) : CriteriaType.name)])
        tags.setTagList(viewModel ? viewModel.tagsAt(ruleIndex) : [])
        _loaded = true
    }
}
