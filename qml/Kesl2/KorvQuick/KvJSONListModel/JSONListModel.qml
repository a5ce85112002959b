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

    // Sets `json` to a text its caller has already parsed into `doc`: the model is filled from
    // `doc` instead of parsing the text again. The refill that setting `json` starts takes the text
    // from the caller's own string, not back from `json`: each read of a string property hands the
    // script a new string of the whole text, and the script engine counts every such string
    // towards its next garbage collection (a map's items document is a few hundred kilobytes,
    // handed over each time a map opens).
    property var parsedDocument: null
    function setParsedJson(text, doc) {
        parsedDocument = { text: text, doc: doc, unread: typeof text === "string" }
        json = text
        parsedDocument = null
    }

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
        // the text of setParsedJson, once: a later change of `json` (by another handler of this
        // one) is read from `json`
        var given = parsedDocument && parsedDocument.unread ? parsedDocument : null
        if (given)
            given.unread = false
        var text = given ? given.text : json
        if (text === "")
            return
        var doc = given && given.doc !== null && typeof given.doc === "object" ? given.doc : undefined
        if (doc === undefined) {
            try {
                doc = JSON.parse(text)
            } catch (e) {
                Logger.error("JSONListModel: the document is not JSON: " + e.message, "JSONListModel")
                return
            }
        }
        var result = query !== "" ? (listAt(doc, query) || queryFromJSONPath(doc, query)) : doc
        if (result === null || typeof result !== "object")
            return
        var rows = Array.isArray(result) ? result : Object.keys(result).map(function (k) { return result[k] })
        // a list model row is an object; a bare value or list cannot be one
        var objects = rows.filter(function (row, i) {
            if (row !== null && typeof row === "object" && !Array.isArray(row))
                return true
            Logger.error("JSONListModel: element " + i + " is not an object, skipped", "JSONListModel")
            return false
        })
        // one append for all the rows: a document of a thousand rows is one call, not a thousand
        if (objects.length > 0)
            jsonModel.append(objects)
    }

    // The elements of the list a query of plain member names and "[*]" ends on ("$.a.b[*]"), found
    // without the JSONPath evaluator (which walks and copies every element); null for any other
    // query or when the path does not end on a list, which the evaluator answers as before.
    function listAt(doc, path) {
        var m = /^\$((?:\.[A-Za-z_][A-Za-z0-9_]*)+)\[\*\]$/.exec(path)
        if (!m)
            return null
        var names = m[1].split(".")
        var value = doc
        for (var i = 1; i < names.length; ++i) {
            if (value === null || typeof value !== "object" || Array.isArray(value)
                    || !Object.prototype.hasOwnProperty.call(value, names[i]))
                return null
            value = value[names[i]]
        }
        return Array.isArray(value) ? value : null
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
