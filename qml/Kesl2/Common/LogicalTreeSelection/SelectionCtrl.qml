import QtQuick 2.15
import "../Topology/LogicalTree"

// The plain selection of the logical-tree picker: selecting a row takes its whole subtree and all
// its ancestors; deselecting drops the row, its subtree and every ancestor left without a
// selected child. Every change assigns a new list, so watchers hear of it.
QtObject {
    id: root

    property var model: null
    property var selectedIDList: []
    property int idRole: LogicalTreeRoles.idRole

    function _valid(index) { return index !== null && index !== undefined && index.valid }
    function _id(index) { return model.data(index, idRole) }
    function _subtree(index, out) {
        out.push(_id(index))
        var n = model.rowCount(index)
        for (var r = 0; r < n; ++r)
            _subtree(model.index(r, 0, index), out)
        return out
    }
    function isSelected(index) { return _valid(index) && selectedIDList.indexOf(_id(index)) >= 0 }

    // A click on a row toggles it.
    function toggle(index) {
        if (!model || !_valid(index))
            return
        var list = selectedIDList.slice()
        var p
        if (list.indexOf(_id(index)) < 0) {
            _subtree(index, []).forEach(function (id) { if (list.indexOf(id) < 0) list.push(id) })
            for (p = model.parent(index); _valid(p); p = model.parent(p))
                if (list.indexOf(_id(p)) < 0)
                    list.push(_id(p))
        } else {
            var gone = _subtree(index, [])
            list = list.filter(function (id) { return gone.indexOf(id) < 0 })
            for (p = model.parent(index); _valid(p); p = model.parent(p)) {
                var n = model.rowCount(p)
                var any = false
                for (var r = 0; r < n && !any; ++r)
                    any = list.indexOf(_id(model.index(r, 0, p))) >= 0
                if (any)
                    break
                var at = list.indexOf(_id(p))
                if (at >= 0)
                    list.splice(at, 1)
            }
        }
        selectedIDList = list
    }
    function clear() { selectedIDList = [] }
}
