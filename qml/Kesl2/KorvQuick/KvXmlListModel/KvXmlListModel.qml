import QtQuick 2.15
import QtQuick.XmlListModel 2.0
import "../js/XmlText.js" as XmlText
import "../../js/Map.js" as OrderedMap

// Rows out of an XML document (Qt's XmlListModel) kept in an editable copy, `model`, which can be
// written back as XML in the shape the query and role queries describe:
//
//   query "/cams/cam", roles name "name/string()" and id "@id/string()", one row {name: "a", id: 1}
//   toXml() -> <cams><cam id="1"><name>a</name></cam></cams>
//
// A document that is not well-formed gives parsingDone(false) and no rows.
Item {
    id: root

    default property alias roles: xmlModel.roles
    property alias source: xmlModel.source
    property alias xml: xmlModel.xml
    property alias query: xmlModel.query
    property ListModel model: ListModel {}

    signal parsingDone(bool success)
    signal itemAppended()

    function get(i) { return model.get(i) }
    function remove(i) { model.remove(i) }
    function isEmpty() { return model.count === 0 }

    function appendItem(item) {
        model.append(item)
        itemAppended()
    }

    function setSource(url) {
        model.clear()
        xmlModel.xml = ""
        xmlModel.source = url
    }

    function fromXml(text) {
        model.clear()
        xmlModel.source = ""
        // equal text would not parse again
        xmlModel.xml = ""
        if (text !== "" && !XmlText.isWellFormed(text)) {
            parsingDone(false)
            return
        }
        xmlModel.xml = text
    }

    function reload() {
        model.clear()
        xmlModel.reload()
    }

    function clear() {
        model.clear()
        xmlModel.xml = ""
        xmlModel.source = ""
    }

    function toXml() {
        var path = core.pathElements(query)
        var inner = path.length > 0 ? path[path.length - 1] : ""
        var outer = path.slice(0, -1)
        var tree = core.roleTree()
        var text = ""
        outer.forEach(function (tag) { text += XmlText.openTag(tag) })
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i)
            text += core.writeElement(inner, tree, row)
        }
        outer.slice().reverse().forEach(function (tag) { text += XmlText.closeTag(tag) })
        return text
    }

    XmlListModel {
        id: xmlModel
        onStatusChanged: {
            if (status === XmlListModel.Ready) {
                for (var i = 0; i < count; ++i) {
                    var parsed = get(i)
                    var row = {}
                    for (var r = 0; r < roles.length; ++r)
                        row[roles[r].name] = parsed[roles[r].name]
                    root.model.append(row)
                }
                if (xml !== "" || source != "")
                    root.parsingDone(true)
            } else if (status === XmlListModel.Error) {
                root.parsingDone(false)
            }
        }
    }

    QtObject {
        id: core

        // "/a/b[c/d]/e" -> ["a", "b", "e"]: the path parts outside brackets.
        function pathElements(q) {
            var depth = 0
            var plain = ""
            for (var i = 0; i < q.length; ++i) {
                var c = q.charAt(i)
                if (c === "[")
                    ++depth
                else if (c === "]")
                    --depth
                else if (depth === 0)
                    plain += c
            }
            return plain.split("/").filter(function (p) { return p !== "" })
        }

        // The element tree of one row, from the role queries: {children: Map(name -> node),
        // role, attr: {name, role}}. Parts followed by "/" or "[" are elements; the role's value is
        // the text of its last element, or an attribute of it when the last part is "@name".
        function roleTree() {
            var top = newNode()
            for (var r = 0; r < xmlModel.roles.length; ++r) {
                var role = xmlModel.roles[r]
                var parts = (String(role.query).match(/[^\/\[\]]+(?=[\/\[])|[^\/\[\]]+$/g) || [])
                // accessors ("string()", "number()") name no element
                parts = parts.filter(function (p) { return !/\(\)$/.test(p) })
                var node = top
                var last = parts.length > 0 ? parts[parts.length - 1] : ""
                var elements = parts.slice(0, -1).filter(function (p) { return p !== "." })
                elements.forEach(function (p) {
                    if (!node.children.contains(p))
                        node.children.insert(p, newNode())
                    node = node.children.value(p)
                })
                if (last.charAt(0) === "@") {
                    node.attrs.push({ name: last.substring(1), role: role.name })
                } else if (last !== "" && last !== ".") {
                    if (!node.children.contains(last))
                        node.children.insert(last, newNode())
                    node.children.value(last).role = role.name
                } else {
                    node.role = role.name
                }
            }
            return top
        }

        function newNode() {
            return { children: new OrderedMap.Map(), role: undefined, attrs: [] }
        }

        function writeElement(tag, node, row) {
            var attrs = node.attrs.map(function (a) {
                var v = row[a.role]
                return " %1=\"%2\"".arg(a.name).arg(XmlText.escape(v === undefined || v === null ? "" : v))
            }).join("")
            var text = "<" + tag + attrs + ">"
            if (node.role !== undefined && row[node.role] !== undefined && row[node.role] !== null)
                text += XmlText.escape(row[node.role])
            node.children.each(function (name, child) { text += writeElement(name, child, row) })
            return text + XmlText.closeTag(tag)
        }
    }
}
