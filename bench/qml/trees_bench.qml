import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/KorvQuick/KvTreeView"

// One tree of the benchmark, chosen by the context property benchKind: "normal" (NormalTreeView,
// every node expanded, or with benchCollapsed the stations collapsed), "kv" (KvTreeView with its
// default rows, every node expanded), "treeview" (a Quick Controls 1 TreeView over the
// hierarchical view of the same model, every node expanded, or the stations collapsed),
// "listview" (a plain ListView of benchRows text rows: the floor), "empty" (nothing: the window's
// own memory) or "select" (SelectableTreeView, level 1 shown).
Item {
    id: root
    width: 400
    height: 800

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: ({ normal: normalTree, search: normalTree, treeview: plainTree, kv: kvTree, listview: floorList,
                            select: selectableTree,
                            empty: null })[benchKind]
    }

    Component {
        id: normalTree
        NormalTreeView { model: benchModel; defaultExpanded: !benchCollapsed }
    }
    Component {
        id: kvTree
        KvTreeView { model: benchModel; defaultExpanded: true }
    }
    Component {
        id: floorList
        ListView {
            model: benchRows
            delegate: Text { width: 360; height: 30; text: "Row " + index; color: "#d0d0d0"; font.pixelSize: 14 }
        }
    }
    Component {
        id: plainTree
        TreeView {
            id: tv
            model: benchHierarchical
            headerVisible: false
            TableViewColumn { role: "nameRole"; width: 360 }
            // every node, or the top row alone: the nodes found before the clock (benchExpander),
            // each expanded by the view's own tree adaptor
            Component.onCompleted: {
                if (benchCollapsed)
                    expand(model.index(0, 0))
                else
                    benchExpander.expandAll(__model)
            }
        }
    }
    Component {
        id: selectableTree
        SelectableTreeView { model: benchModel; defaultExpandLevelList: [1] }
    }

    function rowCount() {
        if (benchKind === "treeview")
            return loader.item.__listView.count
        if (benchKind === "listview")
            return loader.item.count
        if (benchKind === "empty")
            return 0
        return loader.item.flatModel.count
    }
    // every node expanded: the device tree's model, or the peer's expansion below the top row
    function expandAll() {
        if (benchKind === "treeview")
            benchExpander.expandAll(loader.item.__model)
        else
            loader.item.flatModel.expandAll()
        return rowCount()
    }
    // the view scrolled to a fraction of its content
    function scrollTo(fraction) {
        if (benchKind === "treeview") {
            var lv = loader.item.__listView
            lv.contentY = lv.originY + fraction * Math.max(0, lv.contentHeight - lv.height)
        } else {
            var s = loader.item.treeViewScrollCtrl
            s.scrollToYPosition(fraction * s.maxContentY)
        }
    }
    // the device tree's search: the text typed so far, every node expanded
    function search(text) {
        var t = loader.item
        t.filterText = text
        t.flatModel.filterText = text
        return rowCount()
    }
    // check (or uncheck) the row at the path through its data map, as its box does
    function setChecked(path, on) {
        var t = loader.item
        t.setNodeSelectionStatus(t._findColumn(path).item.dataMap, on)
        return t.selectedCamIDList.length
    }
    // 1 when selectedCamIDList holds exactly the camera ids of the model below the path
    function selectedMatches(path) {
        var t = loader.item
        var fm = t.flatModel
        var paths = []
        var walk = function (p) {
            for (var i = 0; i < fm.childCountOfPath(p); ++i) {
                paths.push(p + "/" + i)
                walk(p + "/" + i)
            }
        }
        walk(path)
        var types = fm.nodeValues(paths, ["nodeTypeRole"])
        var ids = fm.nodeValues(paths, ["nodeIDRole", "idRole"])
        var want = ids.filter(function (id, i) { return types[i] === 0 || types[i] === 2 }).map(String).sort()
        var got = t.selectedCamIDList.slice().sort()
        return got.length === want.length && got.every(function (id, i) { return id === want[i] }) ? 1 : 0
    }
}
