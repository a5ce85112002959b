import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvJSONListModel"
import "qrc:/Kesl2/KorvQuick/KvXmlListModel"

// Documents into list models and back.
TestCase {
    id: tc
    name: "Documents"

    // Qt's XML model parses in a thread of its own: on a loaded machine a parse has taken over the
    // test library's five seconds.
    readonly property int parseWaitMs: 20000

    Component { id: jsonComponent; JSONListModel {} }
    Component { id: kvJsonComponent; KvJSONListModel {} }
    Component {
        id: camsComponent
        KvXmlListModel {
            query: "/cams/cam"
            KvXmlRole { name: "name"; query: "name/string()" }
            KvXmlRole { name: "id"; query: "@id/string()" }
            KvXmlRole { name: "place"; query: "where/room/string()" }
        }
    }
    Component { id: spy; SignalSpy {} }

    function rows(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(JSON.parse(JSON.stringify(model.get(i))))
        return out
    }

    function test_json_rows_data() {
        return [
            { tag: "empty text", json: "", query: "", rows: [] },
            { tag: "array", json: "[{\"a\":1},{\"a\":2}]", query: "", rows: [{ a: 1 }, { a: 2 }] },
            { tag: "object values", json: "{\"x\":{\"a\":1},\"y\":{\"a\":2}}", query: "", rows: [{ a: 1 }, { a: 2 }] },
            { tag: "query", json: "{\"items\":[{\"id\":1},{\"id\":2}],\"other\":{\"id\":3}}", query: "$.items[*]", rows: [{ id: 1 }, { id: 2 }] },
            { tag: "not json", json: "{broken", query: "", rows: [] },
            { tag: "bare values skipped", json: "[1,{\"a\":1},null]", query: "", rows: [{ a: 1 }] }
        ]
    }
    function test_json_rows(data) {
        var m = createTemporaryObject(jsonComponent, tc, { query: data.query })
        m.json = "[{\"stale\":1}]"
        m.json = data.json
        compare(rows(m.model), data.rows)
        compare(m.count, data.rows.length)
    }

    // Queries of member names ending in "[*]" give what the JSONPath evaluator gives, over lists,
    // objects, missing and bare values; a bare element is skipped with one error line.
    function test_json_plain_queries_data() {
        return [
            { tag: "nested list", json: "{\"a\":{\"b\":[{\"id\":1},{\"id\":2,\"p\":{\"x\":3}}]}}", query: "$.a.b[*]",
              rows: [{ id: 1 }, { id: 2, p: { x: 3 } }], errors: 0 },
            { tag: "bare elements", json: "{\"items\":[5,{\"id\":1},null,[1]]}", query: "$.items[*]",
              rows: [{ id: 1 }], errors: 3 },
            { tag: "object values", json: "{\"items\":{\"x\":{\"id\":1},\"y\":{\"id\":2}}}", query: "$.items[*]",
              rows: [{ id: 1 }, { id: 2 }], errors: 0 },
            { tag: "missing key", json: "{\"other\":[{\"id\":1}]}", query: "$.items[*]", rows: [], errors: 0 },
            { tag: "bare value", json: "{\"items\":5}", query: "$.items[*]", rows: [], errors: 0 },
            { tag: "empty list", json: "{\"items\":[]}", query: "$.items[*]", rows: [], errors: 0 }
        ]
    }
    function test_json_plain_queries(data) {
        var m = createTemporaryObject(jsonComponent, tc, { query: data.query })
        var before = framework.logs.length
        m.json = data.json
        compare(rows(m.model), data.rows)
        var errors = framework.logs.slice(before).filter(function (l) { return l.level === 2 })
        compare(errors.length, data.errors, JSON.stringify(errors))
    }

    // A text handed with its parsed document fills the model from that document; a later text
    // alone is parsed again (the document given before is not kept for it).
    function test_json_parsed_document() {
        var m = createTemporaryObject(jsonComponent, tc, { query: "$.items[*]" })
        var text = "{\"items\":[{\"id\":1}]}"
        var doc = JSON.parse(text)
        doc.items[0].id = 7
        m.setParsedJson(text, doc)
        compare(rows(m.model), [{ id: 7 }], "the given document")
        m.json = "{\"items\":[{\"id\":2}]}"
        compare(rows(m.model), [{ id: 2 }])
        m.setParsedJson(text, null)
        compare(rows(m.model), [{ id: 1 }], "no document given: the text")
    }

    // A handler of `json` that changes it again while a parsed document is handed over: the
    // model ends on the handler's text, not on the document handed over.
    function test_json_parsed_document_changed_again() {
        var m = createTemporaryObject(jsonComponent, tc, { query: "$.items[*]" })
        var text = "{\"items\":[{\"id\":1}]}"
        var doc = JSON.parse(text)
        doc.items[0].id = 7
        var again = true
        m.jsonChanged.connect(function () {
            if (!again)
                return
            again = false
            m.json = "{\"items\":[{\"id\":2}]}"
        })
        m.setParsedJson(text, doc)
        compare(rows(m.model), [{ id: 2 }])
    }

    function test_json_source_fetched() {
        var m = createTemporaryObject(jsonComponent, tc, { query: "$.items[*]" })
        m.source = "qrc:/drawing_documents/items.json"
        tryCompare(m, "count", 2)
        compare(m.model.get(1).name, "b")
    }

    function test_array_paths_data() {
        return [
            { tag: "one object made a list", paths: ["items*"], obj: { items: { id: 1 } }, query: "$.items[*]",
              expect: { items: [{ id: 1 }] }, rows: [{ id: 1 }] },
            { tag: "list kept", paths: ["items*"], obj: { items: [{ id: 1 }, { id: 2 }] }, query: "$.items[*]",
              expect: { items: [{ id: 1 }, { id: 2 }] }, rows: [{ id: 1 }, { id: 2 }] },
            { tag: "every element", paths: ["a*.b*"], obj: { a: [{ b: { v: 1 } }, { b: [{ v: 2 }] }] }, query: "",
              expect: { a: [{ b: [{ v: 1 }] }, { b: [{ v: 2 }] }] }, rows: [] },
            { tag: "plain key then star", paths: ["a.b*"], obj: { a: { b: 5 } }, query: "",
              expect: { a: { b: [5] } }, rows: [{ b: [5] }] },
            { tag: "missing key untouched", paths: ["x*"], obj: { a: 1 }, query: "", expect: { a: 1 }, rows: [] }
        ]
    }
    function test_array_paths(data) {
        var m = createTemporaryObject(kvJsonComponent, tc, { query: data.query, verifyArrayPathList: data.paths })
        var obj = JSON.parse(JSON.stringify(data.obj))
        m.jsonObject = obj
        compare(JSON.parse(m.json), data.expect)
        if (data.tag !== "every element" && data.tag !== "plain key then star" && data.tag !== "missing key untouched")
            compare(rows(m.model), data.rows)
    }

    function test_equal_object_refills() {
        var m = createTemporaryObject(kvJsonComponent, tc, { query: "$.items[*]" })
        m.jsonObject = { items: [{ id: 1 }] }
        compare(m.count, 1)
        m.jsonObject = { items: [{ id: 1 }] }
        compare(m.count, 1)
        m.jsonObject = null
        compare(m.count, 0)
    }

    function test_to_json_object() {
        var m = createTemporaryObject(kvJsonComponent, tc, { query: "$.a.b[*]" })
        m.jsonObject = { a: { b: [{ id: 1, subs: [{ n: "x" }, { n: "y" }] }, { id: 2 }] } }
        compare(m.toJSONObject(), { a: { b: [{ id: 1, subs: [{ n: "x" }, { n: "y" }] }, { id: 2 }] } })
        compare(JSON.parse(m.toJSONString()), m.toJSONObject())
        m.query = "$.list[?(@.v.w > 1)]"
        compare(Object.keys(m.toJSONObject()), ["list"])
    }

    function test_to_xml_data() {
        return [
            { tag: "attribute and text", query: "$.root[*]",
              obj: { root: [{ cam: [{ "@id": 1, "#text": "a" }, { "@id": 2, "#text": "b" }] }] },
              xml: "<root><cam id=\"1\">a</cam><cam id=\"2\">b</cam></root>" },
            { tag: "nested plain values", query: "$.r[*]", obj: { r: [{ a: { b: 1, c: "x" } }] },
              xml: "<r><a><b>1</b><c>x</c></a></r>" },
            { tag: "text and attribute escaped", query: "$.r[*]",
              obj: { r: [{ cam: { "@id": "q\"'<&>", "#text": "a<b & \"c\"" }, name: "x`y" }] },
              xml: "<r><cam id=\"q&quot;&apos;&lt;&amp;&gt;\">a&lt;b &amp; &quot;c&quot;</cam><name>x&#96;y</name></r>" }
        ]
    }
    function test_to_xml(data) {
        var m = createTemporaryObject(kvJsonComponent, tc, { query: data.query })
        m.jsonObject = data.obj
        compare(m.toXML(), data.xml)
        verify(benchControl.isWellFormedXml(m.toXML()))
    }

    // A user-typed name written out by either model reads back unchanged.
    function test_written_names_read_back() {
        var name = "a<b & \"c\""
        var attr = "1\"2'&"
        var j = createTemporaryObject(kvJsonComponent, tc, { query: "$.cams[*]" })
        j.jsonObject = { cams: [{ cam: { "@id": attr, "#text": "" } }] }
        var fromJson = "<cams><cam id=\"" + attr.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/'/g, "&apos;") + "\"></cam></cams>"
        compare(j.toXML(), fromJson)

        var x = createTemporaryObject(camsComponent, tc)
        var done = createTemporaryObject(spy, tc, { target: x, signalName: "parsingDone" })
        x.appendItem({ name: name, id: attr, place: "R&D" })
        var text = x.toXml()
        verify(benchControl.isWellFormedXml(text), text)
        x.fromXml(text)
        tryCompare(done, "count", 1, parseWaitMs)
        compare(done.signalArguments[0][0], true)
        compare(x.model.count, 1)
        compare(x.get(0).name, name)
        compare(x.get(0).id, attr)
        compare(x.get(0).place, "R&D")
        verify(benchControl.isWellFormedXml(j.toXML()))
    }

    function test_xml_parse_twice() {
        var x = createTemporaryObject(camsComponent, tc)
        var done = createTemporaryObject(spy, tc, { target: x, signalName: "parsingDone" })
        var text = "<cams><cam id=\"1\"><name>a</name></cam><cam id=\"2\"><name>b</name></cam></cams>"
        x.fromXml(text)
        tryCompare(done, "count", 1, parseWaitMs)
        x.fromXml(text)
        tryCompare(done, "count", 2, parseWaitMs)
        compare(done.signalArguments[1][0], true)
        compare(x.model.count, 2)
        compare(x.get(1).name, "b")
        compare(x.get(1).id, "2")
    }

    function test_malformed_xml_data() {
        return [
            { tag: "unclosed", xml: "<cams><cam id=\"1\"><name>a</name></cam>" },
            { tag: "crossed", xml: "<cams><cam><name>a</cam></name></cams>" },
            { tag: "bare ampersand", xml: "<cams><cam><name>a & b</name></cam></cams>" },
            { tag: "unquoted attribute", xml: "<cams><cam id=1><name>a</name></cam></cams>" },
            { tag: "two roots", xml: "<cams></cams><cams></cams>" },
            { tag: "text", xml: "not xml" }
        ]
    }
    function test_malformed_xml(data) {
        verify(!benchControl.isWellFormedXml(data.xml))
        var x = createTemporaryObject(camsComponent, tc)
        var done = createTemporaryObject(spy, tc, { target: x, signalName: "parsingDone" })
        x.appendItem({ name: "old" })
        x.fromXml(data.xml)
        tryCompare(done, "count", 1, parseWaitMs)
        compare(done.signalArguments[0][0], false)
        verify(x.isEmpty())
        wait(50)
        compare(done.count, 1)
        verify(x.isEmpty())
    }

    function test_copy_operations() {
        var x = createTemporaryObject(camsComponent, tc)
        var appended = createTemporaryObject(spy, tc, { target: x, signalName: "itemAppended" })
        var done = createTemporaryObject(spy, tc, { target: x, signalName: "parsingDone" })
        verify(x.isEmpty())
        x.appendItem({ name: "a", id: "1", place: "" })
        x.appendItem({ name: "b", id: "2", place: "" })
        compare(appended.count, 2)
        x.remove(0)
        compare(x.get(0).name, "b")
        x.fromXml("<cams><cam id=\"7\"><name>c</name></cam></cams>")
        tryCompare(done, "count", 1, parseWaitMs)
        compare(x.get(0).name, "c")
        x.remove(0)
        verify(x.isEmpty())
        x.reload()
        tryCompare(done, "count", 2, parseWaitMs)
        compare(x.get(0).id, "7")
        x.clear()
        verify(x.isEmpty())
        compare(x.xml, "")
    }

    function test_to_xml_shape() {
        var x = createTemporaryObject(camsComponent, tc, { query: "/site[@k='v']/cams/cam" })
        x.appendItem({ name: "a", id: "1", place: "r1" })
        x.appendItem({ name: "b", id: "2", place: "r2" })
        compare(x.toXml(), "<site><cams>"
                + "<cam id=\"1\"><name>a</name><where><room>r1</room></where></cam>"
                + "<cam id=\"2\"><name>b</name><where><room>r2</room></where></cam>"
                + "</cams></site>")
    }
}
