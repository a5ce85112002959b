import QtQuick 2.15
import "../../../../../Common/ComboBox"
import "../../../../../Common/TagInputBox"
import "../../../../../Common/SearchCriteria"
import ".."

// One criterion: its type, a box of at most three tags and, below the first row, a remove button.
// Its type and tags go to the view model when editing ends and before a search; until the type box
// is touched the criterion keeps the type it was made with.
//   SearchCriteriaDelegate { viewModel: vm; ruleIndex: 1; host: panel }
Item {
    id: root

    property var viewModel: null
    property int ruleIndex: 0
    property var host: root
    readonly property alias tagBox: tags
    readonly property alias typeBox: typeBox
    readonly property alias removeButton: remove

    readonly property bool typeTouched: _touched
    property bool _touched: false
    property bool _ready: false

    signal removeClicked(int index)

    function _kinds() { return viewModel ? viewModel.criteriaTypes : CriteriaType.list }
    function _isKind(type) { return _kinds().some(function (t) { return t.id === type }) }
    function commit() {
        if (!viewModel)
            return
        var type = _touched && typeBox.selectedIds.length > 0 ? typeBox.selectedIds[0] : viewModel.typeAt(ruleIndex)
        viewModel.updateRule(ruleIndex, type, tags.getTagList())
    }

    width: 300
    height: Math.max(32, tags.height)

    ComboBox {
        id: typeBox
        objectName: "criteriaTypeBox"
        width: root.viewModel ? root.viewModel.criteriaTypeBoxWidth : 110
        height: 32
        host: root.host
        dropList.model: types
        Component.onCompleted: {
            root._kinds().forEach(function (t) { types.append({ idRole: t.id, nameRole: t.name }) })
            dropList.canEmpty = false
            // a criterion of a listed kind shows it (and was chosen); any other shows the first choice
            var type = root.viewModel ? root.viewModel.typeAt(root.ruleIndex) : undefined
            var known = root._isKind(type)
            dropList.setSelectIDList([known ? type : (root.viewModel ? root.viewModel.criteriaTypeShown
                                                                       : CriteriaType.description)])
            root._touched = known
            root._ready = true
        }
        onSelectedIdsChanged: if (root._ready) root._touched = true
    }
    ListModel { id: types }
    TagInputBox {
        id: tags
        objectName: "criteriaTagBox"
        anchors.left: typeBox.right
        anchors.leftMargin: 6
        anchors.right: remove.left
        anchors.rightMargin: 6
        minBoxWidth: 100
        maxTagAmount: root.viewModel ? root.viewModel.maxTagCount : 3
        txtHint.text: root.viewModel ? root.viewModel.tagHint : ""
        txtHint.width: Math.max(0, width - 20)
        onEditFinished: root.commit()
        Component.onCompleted: setTagList(root.viewModel ? root.viewModel.tagsAt(root.ruleIndex) : [])
    }
    RemoveCriteriaButton {
        id: remove
        objectName: "removeCriteriaButton"
        anchors.right: parent.right
        visible: root.ruleIndex > 0
        tooltip.text: qsTr("Remove criteria")
        onClicked: root.removeClicked(root.ruleIndex)
    }
}
