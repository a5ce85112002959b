import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"

// The smart search camera tree over the fixture's logical tree: row icons, the filter highlight,
// what a click opens and chooses, and finding a camera by its node id.
TestCase {
    id: tc
    name: "SmartSearchCameraTree"
    when: windowShown
    visible: true
    width: 400
    height: 1000

    Component {
        id: treeComponent
        // tall enough to show every row the cases read (the list makes no row out of sight)
        SelectCameraPanel { width: 320; height: 960 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function initTestCase() {
        verify(benchControl.loadTopology("topology").logicalTree)
    }

    function makeTree() {
        var m = TopologyMgtPlugin.getLogicalTreeSortFilterModel(TopologyMgtPlugin.getLogicalTreeModel())
        var t = createTemporaryObject(treeComponent, tc, { model: m })
        verify(t !== null)
        benchControl.waitForFrame(t)
        // the root station's cameras shown
        mouseClick(row(t, "Root Station"))
        tryVerify(function () { return row(t, "Camera 2") !== null })
        return t
    }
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
    // The shown row of that name (its delegate), or null.
    function row(tree, name) {
        var hits = findAll(tree, "cameraRowName").filter(function (t) { return t.visible && t.text === name })
        return hits.length > 0 ? hits[0].parent : null
    }
    function iconOf(r) {
        return String(r.iconSource).split("/").pop()
    }

    function test_icons_and_click_data() {
        return [
            { tag: "a station closes and opens, nothing is chosen", folder: "Root Station", camera: "" },
            { tag: "a camera is chosen", folder: "", camera: "Camera 2" }
        ]
    }
    function test_icons_and_click(data) {
        var t = makeTree()
        var chosen = createTemporaryObject(spyComponent, tc, { target: t, signalName: "itemSelected" })
        compare(iconOf(row(t, "Station 1")), "btn_global_folder.svg")
        compare(iconOf(row(t, "Camera 2")), "icon_global_camera.svg")
        if (data.folder !== "") {
            // a click on an open station closes it, a second opens it again
            var station = row(t, data.folder)
            verify(row(t, "Camera 2") !== null)
            mouseClick(station)
            tryVerify(function () { return row(t, "Camera 2") === null })
            mouseClick(row(t, data.folder))
            tryVerify(function () { return row(t, "Camera 2") !== null })
            compare(chosen.count, 0)
            compare(t.selectedCamera, "")
        } else {
            mouseClick(row(t, data.camera))
            compare(chosen.count, 1)
            compare(t.selectedCamera, "C_2")
            compare(iconOf(row(t, "Camera 2")), "icon_global_camera_Selected.svg")
            compare(iconOf(row(t, "Camera 3")), "icon_global_camera.svg")
            // opening a folder keeps the camera chosen
            mouseClick(row(t, "Station 1"))
            compare(t.selectedCamera, "C_2")
            compare(chosen.count, 1)
        }
    }

    // inputs and outputs are no folders: each shows its own picture, and a click chooses neither
    function test_inputs_and_outputs_show_their_pictures() {
        var t = makeTree()
        var chosen = createTemporaryObject(spyComponent, tc, { target: t, signalName: "itemSelected" })
        var folder = row(t, "Inputs and outputs")
        verify(folder !== null)
        compare(iconOf(folder), "btn_global_folder.svg")
        mouseClick(folder)
        tryVerify(function () { return row(t, "C_1 Input 1") !== null && row(t, "C_1 Output 1") !== null })
        compare(iconOf(row(t, "C_1 Input 1")), "icon_IO_off.svg")
        compare(iconOf(row(t, "C_1 Output 1")), "icon_DO_off.svg")
        mouseClick(row(t, "C_1 Input 1"))
        compare(chosen.count, 0)
        compare(t.selectedCamera, "")
    }

    function test_filter_highlight_data() {
        return [
            { tag: "lower case", filter: "camera 1", lit: ["Camera 1", "Camera 10", "Camera 11"], dark: ["Camera 2", "Root Station"] },
            { tag: "mixed case", filter: "rOOt", lit: ["Root Station"], dark: ["Camera 1"] },
            { tag: "no filter", filter: "", lit: [], dark: ["Camera 1", "Root Station"] }
        ]
    }
    function test_filter_highlight(data) {
        var t = makeTree()
        t.filterText = data.filter
        data.lit.forEach(function (n) { verify(row(t, n).highlighted, n) })
        data.dark.forEach(function (n) { verify(!row(t, n).highlighted, n) })
    }

    function test_row_tip_after_a_rest() {
        var t = makeTree()
        t.showTipInterval = 200
        var tip = findChild(t, "cameraRowTip")
        var r = row(t, "Camera 2")
        mouseMove(r, 20, 10)
        mouseMove(r, 22, 12)
        verify(!tip.visible)
        tryVerify(function () { return tip.visible }, 2000)
        compare(tip.text, "Camera 2")
        mouseMove(t, t.width - 2, t.height - 2)
        mouseMove(tc, tc.width - 2, tc.height - 2)
        tryVerify(function () { return !tip.visible })
    }

    function test_expand_and_select_node() {
        var t = makeTree()
        t.height = 120
        var chosen = createTemporaryObject(spyComponent, tc, { target: t, signalName: "itemSelected" })
        verify(row(t, "S3 Camera 2") === null)
        verify(t.expandAndSelectNode("S_2/S_3/C_2"))
        compare(t.selectedCamera, "S_2/S_3/C_2")
        compare(chosen.count, 1)
        var r
        tryVerify(function () { r = row(t, "S3 Camera 2"); return r !== null })
        // scrolled to it: the row lies inside the tree's viewport
        var p = r.mapToItem(t, 0, 0)
        verify(p.y >= 0 && p.y + r.height <= t.height + 1, "row at " + p.y)
        verify(!t.expandAndSelectNode("C_999"))
        compare(t.selectedCamera, "S_2/S_3/C_2")
    }
}
