import QtQuick 2.15
import "../../js/jsonpath.js" as JSONPath
import "../../js/Logger.js" as Logger

// Rows for QML views out of a JSON document: `json` (or the text fetched from `source`) is parsed,
// `query` (JSONPath, "" for the whole document) picks the result, and each element of the result
// becomes a row (the elements of an array, the property values of an object). Changing `json` or
// `query` refills the model; a document that does not parse leaves it empty and logs why.
Item {
    id: root

    property string source: ""
    property string json: ""
    property string query: ""
    property ListModel model: ListModel {}
    readonly property int count: model ? model.count : 0

    onSourceChanged: {
        if (source === "")
            return
        var xhr = new XMLHttpRequest()
        var requested = source
        xhr.open("GET", source)
        xhr.onreadystatechange = function () {
            // an answer to a source replaced meanwhile is dropped
            if (xhr.readyState === XMLHttpRequest.DONE && requested === root.source)
                root.json = xhr.responseText
        }
        xhr.send()
    }
    onJsonChanged: updateJSONModel()
    onQueryChanged: updateJSONModel()

    // A ListModel keeps the roles of rows it once held, and they would come back as keys of every
    // new row (and of the document written from them): each refill gets a fresh model.
    function clearModel() {
        var old = model
        model = rowsComponent.createObject(root)
        if (old !== null)
            old.destroy()
    }

    function updateJSONModel() {
        clearModel()
        var jsonModel = model
        if (json === "")
            return
        var doc
        try {
            doc = JSON.parse(json)
        } catch (e) {
            Logger.error("JSONListModel: the document is not JSON: " + e.message, "JSONListModel")
            return
        }
        var result = query !== "" ? queryFromJSONPath(doc, query) : doc
        if (result === null || typeof result !== "object")
            return
        var rows = Array.isArray(result) ? result : Object.keys(result).map(function (k) { return result[k] })
        for (var i = 0; i < rows.length; ++i) {
            // a list model row is an object; a bare value or list cannot be one
            if (rows[i] !== null && typeof rows[i] === "object" && !Array.isArray(rows[i]))
                jsonModel.append(rows[i])
            else
                Logger.error("JSONListModel: element " + i + " is not an object, skipped", "JSONListModel")
        }
    }

    Component {
        id: rowsComponent
        ListModel {}
    }

    function queryFromJSONPath(doc, path) {
        try {
            return JSONPath.query(doc, path)
        } catch (e) {
            Logger.error("JSONListModel: invalid query " + path + ": " + e.message, "JSONListModel")
            return []
        }
    }
}
