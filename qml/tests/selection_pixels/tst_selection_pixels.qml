import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTagInputBox"
import "qrc:/Kesl2/KorvQuick/KvTableViewer"
import "qrc:/Kesl2/Common/TreeView/SelectionTree"
import "../selection/SelectionFixtures.js" as Fx

// Screenshots with colour checks: a focused tag box with three tags and the suggestion list open,
// a sorted table with its arrow, a selection tree with a partly selected station.
TestCase {
    id: tc
    name: "SelectionPixels"
    width: 1100
    height: 600
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#dddddd" }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function channels(c) { return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)] }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }
    function checkPixel(img, item, x, y, expected, what) {
        var p = item.mapToItem(tc, x, y)
        var c = img.pixel(Math.round(p.x), Math.round(p.y))
        verify(near(c, expected, 3), what + ": " + c + " is not " + expected)
    }

    KvTagInputBox { id: tags; x: 20; y: 20; suggestionSettleDelay: 10 }
    KvTableViewer {
        id: table
        x: 320; y: 20; width: 420; height: 250
        TableViewColumn { role: "idRole"; title: "Id"; width: 120 }
        TableViewColumn { role: "nameRole"; title: "Name"; width: 160 }
        TableViewColumn { role: "ipRole"; title: "IP"; width: 130 }
    }
    SelectionTree { id: tree; x: 760; y: 20; width: 320; height: 400 }

    function test_1_tag_box() {
        mouseMove(tc, tc.width - 2, tc.height - 2)
        tags.setTagList(["alpha", "beta", "gamma"])
        tags.focusToLastTagInputBox()
        keyClick(">")
        keyClick("5")
        verify(tags.suggestionList.visible)
        waitForRendering(tags)
        wait(50)
        var img = grabImage(tc)
        save(img, "tag_input_box")
        var chip = findChild(tags.entryAt(0), "tagChip")
        checkPixel(img, chip, 2, chip.height / 2, "#475a66", "tag chip")
        checkPixel(img, tags, 1, tags.height / 2, "#f1c40f", "focus frame")
        var row = findChild(tags.suggestionList, "tagSuggestionRow1")
        checkPixel(img, row, row.width - 3, 3, "#ffffff", "suggestion row")
    }

    function test_2_table() {
        var items = []
        for (var i = 0; i < 8; ++i)
            items.push({ idRole: "C_" + i, nameRole: "Camera " + i, ipRole: "10.0.0." + i })
        table.model = modelFixture.build({ kind: "camera", items: items })
        waitForRendering(table)
        mouseClick(table.getTitleItem(1))
        compare(table.sortingColumn, 1)
        var arrow = findChild(table.getTitleItem(1), "tableSortArrow")
        verify(arrow.visible)
        tryCompare(arrow, "status", Image.Ready)
        waitForRendering(table)
        var img = grabImage(tc)
        save(img, "table_viewer")
        checkPixel(img, table.getTitleItem(0), 3, 10, "#f0f0f0", "title background")
        checkPixel(img, table.getRowItem(2), 3, 10, "#e6e6e6", "row colour")
    }

    function test_3_selection_tree() {
        tree.model = modelFixture.hierarchical(modelFixture.build(Fx.topology()))
        tree.expandRootItem()
        tree.selectOne(tree.findModelIndexByTreeId("S_1/C_1"))
        compare(tree.selectionModel.getSelectionType("S_1"), SelectionType.partialSelected)
        waitForRendering(tree)
        var img = grabImage(tc)
        save(img, "selection_tree")
    }
}
