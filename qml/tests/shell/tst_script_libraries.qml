import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/js/underscore.js" as Underscore
import "qrc:/Kesl2/js/d3-hierarchy.js" as D3
import "qrc:/Kesl2/js/jsonpath.js" as JP

// The outside script libraries load as plain QML scripts.
TestCase {
    name: "ScriptLibraries"

    function test_underscore_installs_itself_as_Qt_underscore() {
        verify(Qt._ !== undefined)
        compare(Qt._, Underscore._)
        compare(Qt._.map([1, 2, 3], function (x) { return x * 2 }), [2, 4, 6])
        compare(Qt._.uniq([1, 1, 2]), [1, 2])
    }

    function test_d3_tree_layout() {
        var root = D3.hierarchy({ name: "server", children: [{ name: "a" }, { name: "b" }] })
        D3.tree().nodeSize([100, 100])(root)
        compare(root.x, 0)
        compare(root.y, 0)
        compare(root.children.length, 2)
        compare(root.children[0].y, 100)
        compare(root.children[1].x - root.children[0].x, 100)
    }

    function test_jsonpath_query() {
        var doc = { store: { book: [{ author: "A", price: 8 }, { author: "B", price: 22 }] } }
        compare(JP.query(doc, "$.store.book[*].author"), ["A", "B"])
        compare(JP.query(doc, "$..book[?(@.price > 10)].author"), ["B"])
        compare(JP.query(doc, "$.nothing"), [])
    }
}
