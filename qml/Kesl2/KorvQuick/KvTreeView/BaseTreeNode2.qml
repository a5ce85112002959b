import QtQuick 2.15

// The base of a KvTreeView2 item delegate. The tree's loader is the parent: its styleData brings
// the row, the model index and the value of the column's role (a map of the row's data).
Item {
    id: root

    property var view: null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property var rowStyleData: parent && parent.styleData !== undefined ? parent.styleData : null

    function value(roleName) {
        var v = rowStyleData ? rowStyleData.value : undefined
        return v !== undefined && v !== null && typeof v === "object" ? v[roleName] : undefined
    }
    function childrenRowCount() {
        if (!view || !view.model || !rowStyleData)
            return -1
        return view.model.rowCount(rowStyleData.index)
    }
    function scrollToHere() {
        if (view && rowStyleData)
            view.scrollTo(rowStyleData.row)
    }
}
