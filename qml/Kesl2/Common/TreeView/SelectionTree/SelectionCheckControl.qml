import QtQuick 2.15
import "."

// The check state of one row of a selection model, kept up to date as the model changes it.
Item {
    id: root

    property var treeId
    property var selectionModel: null
    readonly property int checkState: _type === SelectionType.selected ? Qt.Checked
                                      : _type === SelectionType.partialSelected ? Qt.PartiallyChecked : Qt.Unchecked

    property int _type: SelectionType.unselected

    function _refresh() { _type = selectionModel ? selectionModel.getSelectionType(treeId) : SelectionType.unselected }

    onTreeIdChanged: _refresh()
    onSelectionModelChanged: _refresh()
    Component.onCompleted: _refresh()

    Connections {
        target: root.selectionModel
        function onDataChanged(changedTreeId, selectionType) {
            if (changedTreeId === root.treeId)
                root._type = selectionType
        }
        function onSelectionTableChanged() { root._refresh() }
    }
}
