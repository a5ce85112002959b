import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "../../../../../../Common/TreeView"
import "."

// The tree of the e-map plug-in's areas and maps: dark look, single selection, one column of the
// row records (`display`). The online map is left out; every row is open after the model was made,
// changed or filtered.
Tree {
    id: root

    property var emapPlugin: typeof EMapPlugin !== "undefined" ? EMapPlugin : null

    signal playEMap(string mapid)
    signal playToReplaceEMap(var mapids)
    signal dragStarted()
    signal dragFinished()
    signal showTip(var posInView, string text)
    signal hideTip()
    signal modelUpdated()

    function _valid(index) { return index !== undefined && index !== null && index.valid === true }
    function expandAllRows() {
        if (!model)
            return
        for (var r = 0; r < model.rowCount(); ++r)
            expandAll(model.index(r, 0))
    }
    function collapseAllRows() {
        if (!model)
            return
        for (var r = 0; r < model.rowCount(); ++r)
            collapseAll(model.index(r, 0))
    }
    function filter(text) {
        if (!model || typeof model.filterName !== "function")
            return
        collapseAllRows()
        model.filterName(text)
        expandAllRows()
    }
    function rowClicked(idx) {
        if (!_valid(idx))
            return
        if (model.rowCount(idx) > 0) {
            if (isExpanded(idx))
                collapse(idx)
            else
                expand(idx)
        }
        selection.setCurrentIndex(idx, ItemSelectionModel.ClearAndSelect)
    }

    selectionMode: SelectionMode.SingleSelection
    frameVisible: false
    style: TreeStyleDark { darkCollapseBranch: false; indentation: 30 }
    rowDelegate: RowDelegate { height: 50 }
    itemDelegate: EMapTreeItemDelegate { view: root }

    TableViewColumn { role: "display" }

    onModelChanged: {
        if (model && typeof model.filterOutGoogleMap === "function")
            model.filterOutGoogleMap(true)
        Qt.callLater(expandAllRows)
    }
    onScrolling: hideTip()

    Connections {
        target: root.emapPlugin
        ignoreUnknownSignals: true
        function onMapModelChanged() {
            root.expandAllRows()
            root.modelUpdated()
        }
    }
}
