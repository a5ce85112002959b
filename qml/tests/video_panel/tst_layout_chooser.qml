import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "LayoutChooserSuite.js" as Suite

// The layout chooser: its size for the custom layouts it holds, the pictures drawn by the layout
// snapshot module, choosing by a click or by the tab, the families of the plug-in or of the
// stand-in list, the custom layouts in the order they were made, and "Last modified".
LayoutChooserTestCase {
    id: tc
    name: "LayoutChooser"

    LayoutSnapshotCtrl { id: snapshot; visible: false }
    property url expectedSource

    // The picture the layout snapshot module draws of these rectangles on this background.
    function drawn(cellRect, background) {
        snapshot.targetWidth = 38
        snapshot.targetHeight = 28
        snapshot.lineColor = "#2b3033"
        snapshot.circleIdx = -1
        snapshot.bgColor = background
        expectedSource = "data:image/jpg;base64," + snapshot.getLayoutImgStr(cellRect)
        return String(expectedSource)
    }
    function sourceOf(item) { return String(findChild(item, "layoutPicture").source) }

    function test_size_data() {
        return [
            { tag: "no custom layout", count: 0, block: 120, height: 660 },
            { tag: "three", count: 3, block: 120, height: 660 },
            { tag: "eight: the add button starts the second row", count: 8, block: 183, height: 720 },
            { tag: "nine: the ninth picture starts the second row", count: 9, block: 183, height: 720 },
            { tag: "seventeen", count: 17, block: 44 + 3 * 48 + 2 * 15 + 28, height: 720 }
        ]
    }
    function test_size(data) {
        var c = makeChooser(data.count)
        compare(c.width, 770)
        compare(c.selfDefineBlock.height, data.block)
        compare(c.height, data.height)
        // Three families: two rows of 170 pixels in two columns.
        compare(c.families.height, 340)
        compare(c.families.children.length - 1, 3)
        var block = c.selfDefineBlock
        var button = block.addButton.mapToItem(block, 0, 0)
        if (data.count === 0)
            compare(block.customFlow.width, 30)
        if (data.count >= 8) {
            var first = picture(c, "C_1").mapToItem(block, 0, 0)
            verify(picture(c, "C_8").mapToItem(block, 0, 0).y === first.y, "eighth on the first row")
            verify(button.y > first.y, "add button on the second row")
            compare(block.customFlow.width, 8 * 58)
        }
        if (data.count >= 9) {
            var ninth = picture(c, "C_9").mapToItem(block, 0, 0)
            compare(ninth.x, picture(c, "C_1").mapToItem(block, 0, 0).x)
            verify(ninth.y > first.y)
        }
    }

    function test_families_of_the_plugin() {
        var c = makeChooser(0)
        compare(callsOf("getLayout").length, 1)
        compare(callsOf("getCustomLayout").length, 1)
        var names = ["Equal", "Focus", "Vertical"].map(function (f) {
            return findChild(findChild(c, "layoutFamily_" + f), "layoutFamilyName").text
        })
        compare(names, ["Equal", "Focus", "Vertical"])
        compare(findChild(c, "layoutFamily_Equal").pictures.count, 4)
        compare(findChild(c, "layoutFamily_Focus").pictures.count, 2)
        compare(picture(c, "focus_1+7").nameBox.text, "1+7")
        verify(!picture(c, "focus_1+7").nameBox.enabled)
        // The default layout is chosen at first.
        compare(c.selectedLayoutId, "equal_2x2.json")
        compare(c.selectedLayoutCellNum, 4)
        compare(c.selectedLayoutCellRect, [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]])
        verify(picture(c, "equal_2x2.json").isSelected)
    }

    function test_pictures_drawn_by_the_snapshot_module() {
        var c = makeChooser(3)
        var f = Suite.fixtureLayouts()
        var globalColor = Preferences.settings.style.common.globalColor
        compare(sourceOf(picture(c, "focus_1+5")), drawn(f["1+5"].cellRect, "#ffffff"))
        compare(sourceOf(picture(c, "C_1")), drawn(f["brick"].cellRect, "#ffffff"))
        // Chosen: the global colour; hovered: light blue; both end when the pointer and the choice go.
        c.setCurrentLayoutContext("focus_1+5", 6, f["1+5"].cellRect)
        compare(sourceOf(picture(c, "focus_1+5")), drawn(f["1+5"].cellRect, globalColor))
        var area = pictureArea(c, "C_1")
        mouseMove(area, 10, 10)
        tryCompare(picture(c, "C_1"), "isHovered", true)
        compare(sourceOf(picture(c, "C_1")), drawn(f["brick"].cellRect, "#c2dff2"))
        mouseMove(c, 5, 5)
        tryCompare(picture(c, "C_1"), "isHovered", false)
        compare(sourceOf(picture(c, "C_1")), drawn(f["brick"].cellRect, "#ffffff"))
        c.setCurrentLayoutContext("C_1", 5, f["brick"].cellRect)
        compare(sourceOf(picture(c, "focus_1+5")), drawn(f["1+5"].cellRect, "#ffffff"))
        // New rectangles redraw the picture.
        models.custom.FindItem("C_1").setData("cellRectRole", f["2V+3"].cellRect)
        compare(sourceOf(picture(c, "C_1")), drawn(f["2V+3"].cellRect, globalColor))
    }

    function test_the_tab_chooses_without_layoutChanged() {
        var c = makeChooser(3)
        var changed = spy(c, "layoutChanged")
        c.setCurrentLayoutContext("C_2", 4, [[0, 0, 1, 1]])
        compare([c.selectedLayoutId, c.selectedLayoutCellNum, c.selectedLayoutCellRect], ["C_2", 4, [[0, 0, 1, 1]]])
        verify(picture(c, "C_2").isSelected)
        verify(!picture(c, "equal_2x2.json").isSelected)
        compare(changed.count, 0)
    }

    function test_a_click_chooses_data() {
        return [
            { tag: "a family's layout", id: "vertical_2V+3", fixture: "2V+3" },
            { tag: "a custom layout", id: "C_3", fixture: "1+5" }
        ]
    }
    function test_a_click_chooses(data) {
        var c = makeChooser(3)
        var changed = spy(c, "layoutChanged")
        var seen = []
        c.layoutChanged.connect(function () {
            seen.push([c.selectedLayoutId, c.selectedLayoutCellNum, c.selectedLayoutCellRect])
        })
        mouseClick(pictureArea(c, data.id))
        compare(changed.count, 1)
        var f = Suite.fixtureLayouts()[data.fixture]
        compare(seen, [[data.id, f.cellnumber, f.cellRect]])
        verify(picture(c, data.id).isSelected)
    }

    function test_without_the_host_the_shared_families_stand_in() {
        benchControl.removeContextProperty("uifEnv")
        try {
            var c = show(createTemporaryObject(chooserComponent, tc))
            var names = LayoutPseudoModel.familyNames.map(function (f) {
                return findChild(findChild(c, "layoutFamily_" + f), "layoutFamilyName").text
            })
            compare(names, ["Equal", "Fisheye", "Focus", "Vertical"])
            compare(findChild(c, "layoutFamily_Fisheye").pictures.count, 8)
            // The square family draws its layouts; the 2 x 2 one is the default layout.
            verify(picture(c, "equal_2x2.json").isSelected)
            compare(sourceOf(picture(c, "equal_3x3.json")), drawn(Layout.getLayout_3x3().cellRect, "#ffffff"))
            compare(sourceOf(picture(c, "1O3R")), "")
            compare(c.selfDefineBlock.customCount, 0)
            compare(callsOf("getLayout").length, 0)
        } finally {
            benchControl.setContextProperty("uifEnv", true)
        }
    }

    function test_custom_layouts_oldest_first() {
        var rows = Suite.customRows(3)
        // Handed out newest first: the chooser keeps them sorted by the time they were made.
        models = Suite.useModels([rows[2], rows[0], rows[1]])
        var c = show(createTemporaryObject(chooserComponent, tc))
        var ids = function () {
            var out = []
            for (var i = 0; i < c.selfDefineBlock.customPictures.count; ++i)
                out.push(c.selfDefineBlock.customPictures.itemAt(i).layoutId)
            return out
        }
        compare(ids(), ["C_1", "C_2", "C_3"])
        var early = Suite.row("C_0", "Early", Suite.fixtureLayouts()["brick"], Date.UTC(2026, 0, 1))
        verify(modelFixture.insertRecord(models.custom, "layout", early))
        var late = Suite.row("C_9", "Late", Suite.fixtureLayouts()["brick"], Date.UTC(2026, 11, 31))
        verify(modelFixture.insertRecord(models.custom, "layout", late, 0))
        compare(ids(), ["C_0", "C_1", "C_2", "C_3", "C_9"])
    }

    function test_last_modified() {
        var c = makeChooser(2)
        var column = findChild(c, "lastModifiedColumn")
        verify(!column.visible)
        compare(findChild(c, "customizedColumn").x, 0)
        LastModifiedLayoutScheme.cellnumber = 2
        LastModifiedLayoutScheme.cellRect = [[0, 0, 1, 0.5], [0, 0.5, 1, 0.5]]
        LastModifiedLayoutScheme.wasEdited = true
        verify(column.visible)
        compare(findChild(c, "customizedColumn").x, 165)
        var last = findChild(c, "lastModifiedLayout")
        compare(last.nameBox.text, "")
        verify(!last.editable)
        var changed = spy(c, "layoutChanged")
        mouseClick(findChild(last, "layoutPictureArea"))
        compare(changed.count, 1)
        compare([c.selectedLayoutId, c.selectedLayoutCellNum, c.selectedLayoutCellRect],
                [LastModifiedLayoutScheme.id, 2, [[0, 0, 1, 0.5], [0, 0.5, 1, 0.5]]])
        LastModifiedLayoutScheme.cellnumber = 1
        LastModifiedLayoutScheme.cellRect = [[0, 0, 1, 1]]
    }

    function test_background_click_takes_the_focus() {
        var c = makeChooser(1)
        var box = picture(c, "C_1").nameBox
        mouseClick(box)
        verify(box.textInputActiveFocus)
        mouseClick(c, 700, 650)
        verify(c.activeFocus)
        verify(!box.textInputActiveFocus)
    }
}
