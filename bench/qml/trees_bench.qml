import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/KorvQuick/KvTreeView"

// One tree of the benchmark, chosen by the context property benchKind: "normal" (NormalTreeView,
// every node expanded), "kv" (KvTreeView with its default rows, every node expanded), "treeview" (a Quick Controls 1 TreeView over the hierarchical view of the
// same model, every node expanded) or "select" (SelectableTreeView, level 1 shown).
Item {
    id: root
    width: 400
    height: 800

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: benchKind === "normal" ? normalTree : (benchKind === "treeview" ? plainTree : (benchKind === "kv" ? kvTree : selectableTree))
    }

    Component {
        id: normalTree
        NormalTreeView { model: benchModel; defaultExpanded: true }
    }
    Component {
        id: kvTree
        KvTreeView { model: benchModel; defaultExpanded: true }
    }
    Component {
        id: plainTree
        TreeView {
            id: tv
            model: benchHierarchical
            headerVisible: false
            TableViewColumn { role: "nameRole"; width: 360 }
            // children before parents: expanding below a collapsed node only records it
            function expandBelow(parent) {
                var n = model.rowCount(parent)
                for (var r = 0; r < n; ++r) {
                    var idx = model.index(r, 0, parent)
                    if (model.rowCount(idx) > 0) {
                        expandBelow(idx)
                        expand(idx)
                    }
                }
            }
            Component.onCompleted: expandBelow(model.index(-1, -1))
        }
    }
    Component {
        id: selectableTree
        SelectableTreeView { model: benchModel; defaultExpandLevelList: [1] }
    }

    function rowCount() {
        if (benchKind === "treeview")
            return loader.item.__listView.count
        var n = 0
        var walk = function (rept) {
            for (var i = 0; i < rept.count; ++i) {
                ++n
                walk(rept.itemAt(i).reptChildren)
            }
        }
        walk(loader.item.viewerInfo)
        return n
    }
    // check (or uncheck) the row at the path through its data map, as its box does
    function setChecked(path, on) {
        var t = loader.item
        t.setNodeSelectionStatus(t._findColumn(path).item.dataMap, on)
        return t.selectedCamIDList.length
    }
}
