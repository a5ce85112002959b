import QtQuick 2.15
import QtQuick.Controls 1.4
import "../TreeView"
import "../Topology/LogicalTree"
import "."

// The logical tree of the logical-tree picker: a check box per row for membership in
// `selectedIDList`, white or deep-blue look. Clicks are reported by id; the owner keeps the list.
Tree {
    id: root

    property var selectedIDList: []
    property bool useWhiteBackgroundStyle: true
    property int showTipInterval: 1000

    signal showTip(var posInView, var id)
    signal hideTip()
    signal itemClicked(var idRole)

    // Passes the text to the model's name filter; the root is collapsed and expanded around it so
    // that the rows left show opened.
    function setFilter(text) {
        if (!model || typeof model.filter !== "function")
            return
        collapseRootItem()
        model.filter(text)
        expandRootItem()
    }
    function findIndexById(id) {
        if (!model || model.rowCount() === 0)
            return null
        var hits = model.match(model.index(0, 0), LogicalTreeRoles.idRole, id, 1, Qt.MatchExactly | Qt.MatchRecursive)
        return hits.length > 0 ? hits[0] : null
    }

    onClicked: itemClicked(model.data(index, LogicalTreeRoles.idRole))

    selectionMode: SelectionMode.MultiSelection
    frameVisible: false
    style: useWhiteBackgroundStyle ? whiteStyle : deepBlueStyle
    rowDelegate: RowDelegate { height: 50 }
    itemDelegate: ItemDelegate { view: root }

    TableViewColumn { role: "dataRole" }

    Component { id: whiteStyle; TreeStyleWhite {} }
    Component { id: deepBlueStyle; TreeStyleDeepBlue {} }

    Connections {
        target: root.flickableItem
        function onContentYChanged() { root.hideTip() }
    }
}
