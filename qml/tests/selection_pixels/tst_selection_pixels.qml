import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTagInputBox"
import "qrc:/Kesl2/KorvQuick/KvTableViewer"
import "qrc:/Kesl2/Common/TreeView/SelectionTree"
import "qrc:/Kesl2/Common/CameraSelectionPanel"
import "qrc:/Kesl2/Common/LogicalTreeSelection"
import "../selection/SelectionFixtures.js" as Fx

// Screenshots with colour checks: a focused tag box with three tags and the suggestion list open,
// a sorted table with its arrow, a selection tree with a partly selected station, the device
// selection tree, the camera picker with a disabled camera and the logical-tree picker in its white
// and deep-blue looks.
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
        // the list makes its rows in a later layout pass than the one that shows it
        var row = null
        tryVerify(function () {
            row = findChild(tags.suggestionList, "tagSuggestionRow1")
            return row !== null
        }, 30000, "second suggestion row")
        benchControl.waitForFrame(tags)
        wait(50)
        var img = grabImage(tc)
        save(img, "tag_input_box")
        var chip = findChild(tags.entryAt(0), "tagChip")
        checkPixel(img, chip, 2, chip.height / 2, "#475a66", "tag chip")
        checkPixel(img, tags, 1, tags.height / 2, "#f1c40f", "focus frame")
        checkPixel(img, row, row.width - 3, 3, "#ffffff", "suggestion row")
    }

    function test_2_table() {
        var items = []
        for (var i = 0; i < 8; ++i)
            items.push({ idRole: "C_" + i, nameRole: "Camera " + i, ipRole: "10.0.0." + i })
        table.model = modelFixture.build({ kind: "camera", items: items })
        benchControl.waitForFrame(table)
        mouseClick(table.getTitleItem(1))
        compare(table.sortingColumn, 1)
        var arrow = findChild(table.getTitleItem(1), "tableSortArrow")
        verify(arrow.visible)
        tryCompare(arrow, "status", Image.Ready)
        benchControl.waitForFrame(table)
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
        benchControl.waitForFrame(tree)
        var img = grabImage(tc)
        save(img, "selection_tree")
    }

    // ---- the device tree and the pickers, each grabbed alone over the fixture topology ----------

    Component { id: deviceTreeComponent; SelectionDeviceTree { x: 20; y: 20; width: 320; height: 500 } }
    Component { id: cameraPanelComponent; CameraSelectionPanel { x: 20; y: 20; width: 300; height: 560; color: "#2a2d31" } }
    Component { id: logicalPanelComponent; LogicalTreeSelectionPanel { x: 360; y: 20; width: 300; height: 560; showAllVisible: true } }
    property var models: ({})
    function initTestCase() { models = benchControl.loadTopology("topology") }

    function findAll(item, name, out) {
        out = out || []
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (c.objectName === name)
                out.push(c)
            findAll(c, name, out)
        }
        return out
    }
    function rowNamed(item, objectName, text) {
        var hits = findAll(item, objectName).filter(function (t) { return t.visible && t.text === text })
        return hits.length > 0 ? hits[0] : null
    }
    function pixelIn(img, root, item, x, y, expected, what) {
        var p = item.mapToItem(root, x, y)
        var c = img.pixel(Math.round(p.x), Math.round(p.y))
        verify(near(c, expected, 3), what + ": " + c + " is not " + expected)
    }
    // the box of the row whose name is given
    function boxOf(root, nameObject, boxObject, text) {
        var row = rowNamed(root, nameObject, text)
        verify(row, text)
        return findChild(row.parent, boxObject)
    }

    function test_4_device_tree() {
        var t = createTemporaryObject(deviceTreeComponent, tc, { enableCheckBoxByDataRoleValue: "enabledRole" })
        t.model = modelFixture.hierarchical(modelFixture.build(Fx.topology()))
        t.expandRootItem()
        t.selectOne(t.findModelIndexByTreeId("S_1/C_1"))
        t.selectAll(t.findModelIndexByTreeId("F_1"))
        benchControl.waitForFrame(t)
        wait(50)
        var img = grabImage(t)
        save(img, "selection_device_tree")
        pixelIn(img, t, t, t.width / 2, 3, "#2a2d31", "deep-blue background")
        var partial = boxOf(t, "selectionRowName", "selectionCheckBox", "Station 1")
        pixelIn(img, t, partial, 8, 8, "#3498db", "partly selected station: inner square")
        pixelIn(img, t, partial, 3, 3, "#2a2d31", "partly selected station: open corner")
        var full = boxOf(t, "selectionRowName", "selectionCheckBox", "Cam One")
        pixelIn(img, t, full, 3, 3, "#3498db", "selected camera")
    }

    function test_5_camera_picker() {
        var ss = TopologyMgtPlugin.getDeviceTreeSingleStationModel(tc, TopologyMgtPlugin.getStandardTopologyModel())
        var p = createTemporaryObject(cameraPanelComponent, tc, { model: ss, disabledCamIDList: ["C_2"], hasShowAllDeviceChooser: true })
        // the whole station: every camera but the disabled one
        p.tree.selectAll()
        benchControl.waitForFrame(p)
        wait(50)
        var img = grabImage(p)
        save(img, "camera_picker")
        pixelIn(img, p, p, 4, p.height / 2, "#2a2d31", "panel")
        var on = boxOf(p.tree, "stationRowName", "stationRowCheckBox", "Camera 1")
        pixelIn(img, p, on, 8, 8, "#3498db", "selected camera box")
        var disabled = boxOf(p.tree, "stationRowName", "stationRowCheckBox", "Camera 2")
        pixelIn(img, p, disabled, 8, 8, "#2a2d31", "disabled camera stays unchecked")
        compare(p.tree.getSelectedCameraIDList().indexOf("C_2"), -1)
    }

    function test_6_logical_picker_data() {
        return [
            { tag: "white", white: true, panel: "#ffffff", tree: "#d9d9d9", text: "#616161" },
            { tag: "deep blue", white: false, panel: "#2a2d31", tree: "#2a2d31", text: "#ffffff" }
        ]
    }
    function test_6_logical_picker(data) {
        var p = createTemporaryObject(logicalPanelComponent, tc, { useWhiteBackgroundStyle: data.white })
        p.setModel(TopologyMgtPlugin.getLogicalTreeSortFilterModel(TopologyMgtPlugin.getLogicalTreeModel()))
        var body = p.components
        benchControl.waitForFrame(p)
        var row = rowNamed(body.tree, "logicalRowName", "Root Station")
        verify(row)
        mouseClick(row)
        benchControl.waitForFrame(p)
        wait(50)
        var img = grabImage(p)
        save(img, "logical_picker_" + (data.white ? "white" : "deep_blue"))
        pixelIn(img, p, p, 4, p.height / 2, data.panel, "panel")
        var tree = body.tree
        pixelIn(img, p, tree, tree.width - 25, tree.height - 3, data.tree, "tree background")
        var box = boxOf(tree, "logicalRowName", "logicalRowCheckBox", "Root Station")
        pixelIn(img, p, box, 2, 2, "#3498db", "checked box")
        var name = rowNamed(tree, "logicalRowName", "Root Station")
        compare(String(name.color), data.text)
    }
}
