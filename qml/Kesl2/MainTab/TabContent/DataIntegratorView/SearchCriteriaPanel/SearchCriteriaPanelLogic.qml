import QtQuick 2.15
import "../../../../js/QryCtrl.js" as QryCtrl
import "../../../../js/TreeViewCtrl.js" as TreeViewCtrl
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import ".."

// The criteria of a data source: the rows (a field and its tags), the source's fields as the
// plug-in names them, and the filters a search sends.
//   A row of the field "camera" sends the ids of the cameras whose names hold any of its tags (or a
//   value nothing matches when no camera does); any other row sends its tags; a row without tags
//   sends nothing.
QtObject {
    id: logic

    property var plugin: DataIntegratorCommon.plugin
    property var owner: null
    property string uid: ""
    property string category: ""
    property var fields: []
    // rows { column, tags (JSON text) }; criteriaInfo(i) gives { column, value }
    property ListModel criteriaModel: ListModel {}
    readonly property string noMatch: "unexpected_search_string"

    signal fieldsAnswered()

    function stationList() {
        var model = typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin
                ? TopologyMgtPlugin.getFailoverTopologyModelWithoutRedundantServer(owner) : null
        return QryCtrl.getStationList(model, TreeViewCtrl)
    }
    function firstField() { return fields.length > 0 ? String(fields[0]) : "" }
    function criteriaInfo(i) {
        if (i < 0 || i >= criteriaModel.count)
            return { column: "", value: [] }
        return { column: criteriaModel.get(i).column, value: CriteriaRows.tagsAt(criteriaModel, i) }
    }
    function resetCriteria() {
        criteriaModel.clear()
        criteriaModel.append({ column: "", tags: "[]" })
    }
    function addCriteria() { criteriaModel.append({ column: firstField(), tags: "[]" }) }
    function removeCriteria(i) { return CriteriaRows.removeRow(criteriaModel, i) }
    function updateCriteria(i, column, tags) {
        if (i < 0 || i >= criteriaModel.count)
            return
        criteriaModel.set(i, { column: String(column), tags: JSON.stringify(tags ? Array.prototype.slice.call(tags) : []) })
    }
    function changeCategory(name) {
        category = String(name)
        fields = []
        resetCriteria()
        if (plugin && category !== "")
            plugin.getTableFields(uid, category, stationList())
    }
    function fieldsAnsweredFor(id, success, list) {
        if (String(id) !== uid || !success || !list || list.length === 0)
            return
        fields = Array.prototype.slice.call(list).map(String)
        for (var i = 0; i < criteriaModel.count; ++i)
            criteriaModel.set(i, { column: firstField(), tags: "[]" })
        fieldsAnswered()
    }

    // camera ids whose names hold any of the tags, each once, in the order found
    function cameraIdsOf(tags) {
        var ids = []
        tags.forEach(function (tag) {
            QryCtrl.qryCamIdsByPartialName(String(tag)).forEach(function (id) {
                if (ids.indexOf(String(id)) < 0)
                    ids.push(String(id))
            })
        })
        return ids
    }
    function filters() {
        var list = []
        for (var i = 0; i < criteriaModel.count; ++i) {
            var info = criteriaInfo(i)
            if (info.value.length === 0)
                continue
            if (info.column === "camera") {
                var ids = cameraIdsOf(info.value)
                list.push({ camera: ids, column: "camera", value: ids.length > 0 ? [] : [noMatch] })
            } else {
                list.push({ camera: [], column: info.column, value: info.value.slice() })
            }
        }
        return list
    }
    // the end of a time frame takes its whole last second
    function endOfSecond(timestamp) { return Math.floor(Number(timestamp) / 1000) * 1000 + 999 }

    property var _answers: Connections {
        target: logic.plugin
        ignoreUnknownSignals: true
        function onGetTableFieldsResp(id, success, fields) { logic.fieldsAnsweredFor(id, success, fields) }
    }
}
