import QtQuick 2.15
import "."
import "../js/XmlText.js" as XmlText

// A JSONListModel fed from an object: keys named in `verifyArrayPathList` are forced to hold arrays
// first (a document may hold one element where it usually holds a list), and the rows can be
// written back as a document of the same shape, as JSON or XML.
//
//   verifyArrayPathList ["items*"], jsonObject {items: {id: 1}}  ->  {items: [{id: 1}]}, one row
//   query "$.a.b[*]": toJSONObject() gives {a: {b: [rows]}}
JSONListModel {
    id: root

    property var jsonObject: null
    // dotted key paths; a key ending in "*" must hold an array ("a*.b*": every b of every a)
    property var verifyArrayPathList: []

    onJsonObjectChanged: {
        clearModel()
        if (jsonObject === null || jsonObject === undefined)
            return
        verifyArrayPathList.forEach(function (path) { core.forceArrays(jsonObject, String(path).split(".")) })
        var text = JSON.stringify(jsonObject)
        // equal text changes nothing, so the cleared model is refilled here
        if (text === json)
            updateJSONModel()
        else
            json = text
    }

    function toJSONObject() {
        var rows = []
        for (var i = 0; i < model.count; ++i)
            rows.push(core.plain(model.get(i)))
        var keys = query.match(/\.\w+(?![^\[]*\])/g) || []
        var obj = rows
        for (var k = keys.length - 1; k >= 0; --k) {
            var outer = {}
            outer[keys[k].substring(1)] = obj
            obj = outer
        }
        return obj
    }

    function toJSONString() {
        return JSON.stringify(toJSONObject())
    }

    function toXML() {
        return core.xmlOfValue(toJSONObject())
    }

    QtObject {
        id: core

        function forceArrays(obj, keys) {
            if (keys.length === 0 || obj === null || typeof obj !== "object")
                return
            var key = keys[0]
            var many = key.charAt(key.length - 1) === "*"
            var name = many ? key.substring(0, key.length - 1) : key
            if (!(name in obj))
                return
            var rest = keys.slice(1)
            if (!many) {
                forceArrays(obj[name], rest)
                return
            }
            if (!Array.isArray(obj[name]))
                obj[name] = [obj[name]]
            obj[name].forEach(function (e) { forceArrays(e, rest) })
        }

        function isListModel(v) {
            return v !== null && typeof v === "object" && typeof v.get === "function" && typeof v.count === "number"
        }

        // Rows and their nested list models as plain objects and arrays, undefined values left out.
        function plain(v) {
            if (v === null || typeof v !== "object")
                return v
            var out
            if (isListModel(v)) {
                out = []
                for (var i = 0; i < v.count; ++i)
                    out.push(plain(v.get(i)))
                return out
            }
            if (Array.isArray(v))
                return v.map(plain)
            out = {}
            Object.keys(v).forEach(function (k) {
                var p = plain(v[k])
                if (p !== undefined && typeof p !== "function")
                    out[k] = p
            })
            return out
        }

        function xmlOfValue(v) {
            if (v === undefined)
                return ""
            if (v === null || typeof v !== "object")
                return XmlText.escape(v)
            var text = ""
            Object.keys(v).forEach(function (key) {
                var items = Array.isArray(v[key]) ? v[key] : [v[key]]
                items.forEach(function (item) { text += xmlElement(key, item) })
            })
            return text
        }

        function xmlElement(tag, v) {
            if (v === null || typeof v !== "object" || Array.isArray(v))
                return XmlText.openTag(tag) + xmlOfValue(v) + XmlText.closeTag(tag)
            var attr
            var content
            Object.keys(v).forEach(function (k) {
                if (k.charAt(0) === "@")
                    attr = k
                else if (k.charAt(0) === "#")
                    content = v[k]
            })
            if (attr === undefined)
                return XmlText.openTag(tag) + xmlOfValue(v) + XmlText.closeTag(tag)
            return XmlText.openTag(tag, attr.substring(1), v[attr]) + xmlOfValue(content) + XmlText.closeTag(tag)
        }
    }
}
