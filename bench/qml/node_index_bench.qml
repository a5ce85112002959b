import QtQml 2.15
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl

// One pass of a node query over the given ids, by today's device-query script (QryCtrl.js, through
// the node index) or by the walk it replaced, kept here as it was: a recursive match of the tree
// from its first row, the tree-model library's lists asked through their own look-up (which walks
// the top-level rows' child lists), the two told apart by the calls a model offers. The caller
// times the pass.
QtObject {
    function _oldFind(model, role, id) {
        var start = model.index(0, 0)
        if (!start.valid)
            return undefined
        var hits = model.match(start, role, id, 1, Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive)
        return hits.length > 0 ? hits[0] : undefined
    }

    function _oldField(model, id, key) {
        var rec
        if (typeof model.FindItemValueEx === "function" && typeof model.FindItem === "function") {
            rec = model.FindItemValueEx(id, "dataRole", true)
        } else {
            var idx = _oldFind(model, 257, id)  // idRole
            rec = idx ? model.data(idx, 258) : undefined  // dataRole
        }
        return (rec && typeof rec === "object") ? rec[key] : undefined
    }

    // query: "field" (a topology record's field by node id) or "present" (a camera in the logical
    // tree); old: the replaced walk. Answers the number of ids found.
    function run(query, old, model, ids) {
        var hits = 0
        for (var i = 0; i < ids.length; ++i) {
            var found
            if (query === "field")
                found = old ? _oldField(model, ids[i], "ipRole") !== undefined
                            : QryCtrl.qryRoleFromStdTopologyModel(ids[i], "ipRole", undefined) !== undefined
            else
                found = old ? _oldFind(model, 260, ids[i]) !== undefined  // cameraNodeIDRole
                            : QryCtrl.existedInLogicalTreeByNodeID(ids[i])
            if (found)
                ++hits
        }
        return hits
    }
}
