pragma Singleton
import QtQuick 2.15
import "."

// Whether a camera is bound to a data source: some source of the plug-in's data-source model (any
// depth) lists its id among its cameras. Ids are compared whole: "C_1" is not bound by a source of
// "C_10".
//   DataIntegratorUtility.isBindingCamera("S_2/C_7")
QtObject {
    id: utility

    property var plugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null

    // the ids a source's camera value lists (a list, or ids joined with ",")
    function cameraIds(value) {
        if (value === undefined || value === null)
            return []
        if (typeof value === "string")
            return value.split(",")
        if (typeof value.length === "number")
            return Array.prototype.slice.call(value).map(String)
        return [String(value)]
    }
    function _lists(model, parent, id) {
        var n = model.rowCount(parent)
        for (var r = 0; r < n; ++r) {
            var index = model.index(r, 0, parent)
            if (cameraIds(model.data(index, ModelRole.cameraID)).indexOf(id) >= 0)
                return true
            if (model.rowCount(index) > 0 && _lists(model, index, id))
                return true
        }
        return false
    }
    function isBindingCamera(cameraID, source) {
        var id = cameraID === undefined || cameraID === null ? "" : String(cameraID)
        var p = source === undefined ? plugin : source
        if (id === "" || !p || typeof p.getDataSourceModel !== "function")
            return false
        var model = p.getDataSourceModel(utility)
        if (!model || typeof model.rowCount !== "function" || typeof model.index !== "function")
            return false
        return _lists(model, model.index(-1, -1), id)
    }
}
