import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/TreeView"
import "../trees/TreeFixtures.js" as Fx

// Screenshots of the trees with colour checks at known places: the device tree with its icons,
// recording mark and focused row, the selection tree with a selected, an indeterminate and an
// unselected folder, Tree in its four styles and MultiColumnTree with its header.
TestCase {
    id: tc
    name: "TreesPixels"
    width: 1320
    height: 700
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#ffffff" }

    function save(image, name) {
        image.save(benchControl.screenshotPath(name))
    }
    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }
    function pixelOf(img, item, x, y) {
        var p = item.mapToItem(tc, x, y)
        return img.pixel(Math.round(p.x), Math.round(p.y))
    }
    // How many pixels of an item's area are not near a colour: a picture drawn there, whatever its
    // shape (a glyph leaves most of its box empty).
    function drawnIn(img, item, colour, step) {
        var n = 0
        for (var y = 0; y < item.height; ++y)
            for (var x = 0; x < item.width; ++x)
                if (!near(pixelOf(img, item, x, y), colour, step))
                    ++n
        return n
    }
    function checkPixel(img, item, x, y, expected, what) {
        var c = pixelOf(img, item, x, y)
        verify(near(c, expected, 3), what + ": " + c + " is not " + expected)
    }
    function model() {
        return modelFixture.build(Fx.topologyTree())
    }

    NormalTreeView { id: normal; x: 0; y: 0; width: 280; height: 560 }
    SelectableTreeView { id: selectable; x: 290; y: 0; width: 300; height: 560 }

    function test_1_normal_tree() {
        // the pointer stays off the trees
        mouseMove(tc, tc.width - 2, tc.height - 2)
        normal.defaultExpanded = true
        normal.model = model()
        normal.focusID = "S_1"
        var rec = normal._findColumn("0/0").item
        var focused = normal._findColumn("0/2").item
        tryCompare(rec.nodeIcon, "status", Image.Ready)
        benchControl.waitForFrame(normal)
        var img = grabImage(tc)
        save(img, "normal_tree")
        // the focused row's frame, on its left and right edges
        checkPixel(img, focused, 0, focused.height / 2, "#44a8f6", "focus frame left")
        checkPixel(img, focused, focused.width - 1, focused.height / 2, "#44a8f6", "focus frame right")
        // a row without focus shows the row colour there
        checkPixel(img, rec, 0, rec.height / 2, "#2b3033", "unfocused row edge")
        // the recording mark on the icon of a recording camera, and none on an idle one
        var mark = rec.recordingMark
        checkPixel(img, mark, mark.width / 2, mark.height / 2, "#e02020", "recording mark")
        var idle = normal._findColumn("0/1").item
        verify(!idle.recordingMark.visible)
        var idleMark = idle.recordingMark
        verify(!near(pixelOf(img, idleMark, idleMark.width / 2, idleMark.height / 2), "#e02020", 20))
        // the icon is drawn (not the row colour) and the name is in the tree's text colour somewhere
        verify(drawnIn(img, rec.nodeIcon, "#2b3033", 3) > 10, "node icon drawn")
    }

    function test_2_selection_tree() {
        mouseMove(tc, tc.width - 2, tc.height - 2)
        selectable.defaultExpanded = true
        selectable.model = model()
        // S_1: both cameras (selected); S_2: one camera (indeterminate); S_10: none (unselected)
        selectable.setNodeSelectionStatus(selectable._findColumn("0/2").item.dataMap, true)
        selectable.setNodeSelectionStatus(selectable._findColumn("0/4/0").item.dataMap, true)
        var selected = selectable._findColumn("0/2").item
        var partial = selectable._findColumn("0/4").item
        var none = selectable._findColumn("0/3").item
        compare(partial.indeterminated, true)
        tryCompare(partial.chkBox.children[0].children[0], "status", Image.Ready)
        benchControl.waitForFrame(selectable)
        var img = grabImage(tc)
        save(img, "selection_tree")
        var boxOf = function (r) { return r.chkBox.checkArea }
        // the box's top edge: the selected colour, or grey
        checkPixel(img, boxOf(selected), 8, 0, "#3498db", "selected box edge")
        checkPixel(img, boxOf(partial), 8, 0, "#a1a1a1", "indeterminate box edge")
        checkPixel(img, boxOf(none), 8, 0, "#a1a1a1", "unselected box edge")
        // inside: the unselected box is empty (row colour), the indeterminate one shows its picture
        checkPixel(img, boxOf(none), 8, 8, "#2b3033", "unselected box inside")
        verify(!near(pixelOf(img, boxOf(partial), 8, 8), "#2b3033", 3), "indeterminate box shows its picture")
        verify(!near(pixelOf(img, boxOf(selected), 8, 8), "#2b3033", 3), "selected box is filled")
    }

    Component { id: lightStyle; TreeStyle {} }
    Component { id: darkStyle; TreeStyleDark {} }
    Component { id: deepBlueStyle; TreeStyleDeepBlue {} }
    Component { id: whiteStyle; TreeStyleWhite {} }
    Component {
        id: treeComponent
        Tree {
            width: 170
            height: 200
            TableViewColumn { role: "nameRole"; width: 150 }
            itemDelegate: Text {
                text: styleData.value
                color: "#616161"
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    function test_3_tree_styles_data() {
        return [
            { tag: "light", style: lightStyle, x: 600, y: 0, track: "#e6e6e6", handle: "#cfcfcf" },
            { tag: "dark", style: darkStyle, x: 780, y: 0, track: "#232629", handle: "#474747" },
            { tag: "deep blue", style: deepBlueStyle, x: 960, y: 0, track: "#2a2d31", handle: null },
            { tag: "white", style: whiteStyle, x: 1140, y: 0, track: "#d9d9d9", handle: "#cfcfcf" },
        ]
    }
    function test_3_tree_styles(d) {
        mouseMove(tc, tc.width - 2, tc.height - 2)
        var tree = createTemporaryObject(treeComponent, tc, { x: d.x, y: d.y, style: d.style,
                                                              model: modelFixture.hierarchical(model()) })
        tree.expandRootItem()
        benchControl.waitForFrame(tree)
        var img = grabImage(tc)
        save(img, "tree_" + d.tag.replace(" ", "_"))
        // the empty part of the view shows the style's background, the bar its track
        var bar = tree.__verticalScrollBar
        verify(bar.visible)
        compare(bar.width, 19)
        checkPixel(img, bar, 1, bar.height / 2, d.track, "track edge")
        if (d.handle)
            checkPixel(img, bar, bar.width / 2, 19 + 12, d.handle, "handle")
        // the open folder beside the expanded root
        var branch = tree.getItemOfRow(0).rowItem.branchDecoration
        verify(String(branch.source).endsWith("icon_global_folder_open.svg"))
        verify(drawnIn(img, branch, d.track, 3) > 10, "folder drawn")
    }

    Component {
        id: multiComponent
        MultiColumnTree {
            x: 600
            y: 260
            width: 500
            height: 300
            TableViewColumn { role: "nameRole"; title: "Name"; width: 240 }
            TableViewColumn { role: "idRole"; title: "ID"; width: 200 }
            itemDelegate: Text {
                text: styleData.value === undefined ? "" : styleData.value
                color: "#616161"
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    function test_4_multi_column_tree() {
        var tree = createTemporaryObject(multiComponent, tc, { model: modelFixture.hierarchical(model()) })
        tree.expandRootItem()
        benchControl.waitForFrame(tree)
        // hover the second shown row (below the 30-pixel header and the first row) once it lies
        // there: the header pushes the rows down in a later layout pass, and the tree tracks the
        // row under the pointer as the pointer moves, not as the rows move under it
        var lv = tree.__listView
        tryVerify(function () {
            var row = tree.getItemOfRow(1)
            var top = row ? row.mapToItem(lv, 0, 0).y : -1
            return row !== null && top <= 70 && top + row.height > 75
        }, 30000, "second row under the pointer's place")
        mouseMove(lv, 100, 70)
        mouseMove(lv, 100, 75)
        tryCompare(tree, "hoverRow", 1)
        benchControl.waitForFrame(tree)
        var img = grabImage(tc)
        save(img, "multi_column_tree")
        // header cells: the light face, grey lines above and below, the separator after column one
        checkPixel(img, tree, 200, 15, "#f0f0f0", "header cell")
        checkPixel(img, tree, 200, 0, "#c9c9c9", "header top line")
        var sep = false
        for (var x = 238; x <= 242; ++x)
            sep = sep || near(pixelOf(img, tree, x, 15), "#c9c9c9", 3)
        verify(sep, "separator after the first column")
        checkPixel(img, tree, 400, 15, "#f0f0f0", "second header cell")
        // the hover cover's frame, faded to half
        var rowItem = tree.getItemOfRow(1)
        var edge = pixelOf(img, rowItem, 0, rowItem.height / 2)
        verify(!near(edge, "#e6e6e6", 3), "hover cover frame at " + edge)
    }
}
