import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/LayoutSetupPanel"
import "qrc:/Kesl2/VideoPanel"
import "../common/Pixels.js" as Pixels
import "../video_panel/LayoutChooserSuite.js" as Suite

// The layout chooser as drawn: the three fixture families, three custom layouts (C_2 chosen, the
// pointer over C_3) beside "Last modified"; then C_1 dragged onto the delete target, which lights.
TestCase {
    id: tc
    name: "LayoutChooserPixels"
    width: 800
    height: 760
    visible: true
    when: windowShown

    readonly property var common: Preferences.settings.style.common

    Rectangle {
        id: scene
        width: 800
        height: 760
        color: "#ffffff"
        LayoutSetupPanel { id: chooser }
    }

    function initTestCase() {
        ServerInfoPlugin.serverVersion = 2
        // Made again with the fixture's models (the first one was made with the fake's defaults).
        Suite.useModels(Suite.customRows(3))
        chooser.mdLayout = LayoutManagerPlugin.getLayoutModel()
        chooser.mdSelfDefLayout = LayoutManagerPlugin.getCustomLayoutModel()
        LastModifiedLayoutScheme.cellnumber = 2
        LastModifiedLayoutScheme.cellRect = [[0, 0, 1, 0.5], [0, 0.5, 1, 0.5]]
        LastModifiedLayoutScheme.wasEdited = true
        chooser.setCurrentLayoutContext("C_2", 4, [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]])
    }
    function cleanupTestCase() {
        LastModifiedLayoutScheme.wasEdited = false
        LastModifiedLayoutScheme.cellnumber = 1
        LastModifiedLayoutScheme.cellRect = [[0, 0, 1, 1]]
        LayoutManagerPlugin.returns = {}
    }

    // Every picture drawn (a new picture of a layout loads apart from the scene) before the grab.
    function shot(name) {
        var images = []
        var collect = function (item) {
            if (item.objectName === "layoutPicture" || item.objectName === "layoutDragProxy")
                images.push(item)
            for (var i = 0; i < item.children.length; ++i)
                collect(item.children[i])
        }
        collect(chooser)
        images.forEach(function (image) {
            if (image.visible && String(image.source) !== "")
                tryCompare(image, "status", Image.Ready)
        })
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function item(id) { return findChild(chooser, "layoutItem_" + id) }
    function pictureOf(id) { return findChild(item(id), "layoutPicture") }
    function check(image, target, x, y, expected, what, tolerance) {
        var m = Pixels.mismatch(image, scene, target, x, y, expected, tolerance)
        verify(m === "", what + " " + m)
    }
    function mixed(under, colour, alpha) {
        var u = Pixels.channels(under), c = Pixels.channels(colour)
        return Qt.rgba((u[0] * (1 - alpha) + c[0] * alpha) / 255, (u[1] * (1 - alpha) + c[1] * alpha) / 255,
                       (u[2] * (1 - alpha) + c[2] * alpha) / 255, 1)
    }

    function test_1_chosen_and_hovered() {
        compare(chooser.height, 660)
        var hover = findChild(item("C_3"), "layoutPictureArea")
        benchControl.waitForFrame(scene)
        mouseMove(hover, 5, 5)
        mouseMove(hover, 10, 10)
        tryCompare(item("C_3"), "isHovered", true)
        verify(findChild(chooser, "lastModifiedColumn").visible)
        var image = shot("chooser")
        var dialog = common.settings.dialogColor
        // The panel's background, and its top line (#6eafdb at 0x48 over it).
        check(image, chooser, 760, 640, dialog, "background")
        check(image, chooser, 400, 0, mixed(dialog, "#6eafdb", 0x48 / 255), "top line")
        // Inside the first cell of each picture: the chosen one in the global colour, the hovered
        // one light blue, the others white.
        check(image, pictureOf("C_2"), 5, 5, common.globalColor, "chosen C_2", 16)
        check(image, pictureOf("C_3"), 5, 5, "#c2dff2", "hovered C_3", 16)
        check(image, pictureOf("C_1"), 5, 5, "#ffffff", "C_1", 16)
        check(image, pictureOf("focus_1+7"), 5, 5, "#ffffff", "family layout 1+7", 16)
        check(image, findChild(findChild(chooser, "lastModifiedLayout"), "layoutPicture"), 5, 5, "#ffffff",
              "last modified", 16)
        // The 1 x 1 layout's left line: half a pixel of "#2b3033" on white at the edge.
        check(image, pictureOf("equal_1x1.json"), 0, 15, mixed("#ffffff", "#2b3033", 0.5), "left line", 24)
        // The delete target waits, unlit.
        var target = chooser.selfDefineBlock.deleteTarget
        check(image, target, target.width / 2 + 22, target.height / 2, dialog, "unlit delete target")
    }

    function test_2_delete_target_lit_during_a_drag() {
        var target = chooser.selfDefineBlock.deleteTarget
        var to = target.mapToItem(chooser, target.width / 2, target.height / 2)
        var area = findChild(item("C_1"), "layoutPictureArea")
        var from = area.mapToItem(chooser, area.width / 2, area.height / 2)
        mousePress(chooser, from.x, from.y)
        for (var k = 1; k <= 6; ++k)
            mouseMove(chooser, from.x + (to.x - 19 - from.x) * k / 6, from.y + (to.y + 15 - from.y) * k / 6)
        tryCompare(target, "lit", true)
        var image = shot("chooser_dragging")
        check(image, target, target.width / 2 + 22, target.height / 2, common.deleteLayoutColor, "lit, right")
        check(image, target, target.width / 2, target.height / 2 - 22, common.deleteLayoutColor, "lit, top")
        // The dragged picture, faint, left of and below its hot spot on the target's centre.
        var proxy = findChild(chooser, "layoutDragProxy")
        check(image, proxy, 18, 17, mixed(common.deleteLayoutColor, "#ffffff", 0.3), "dragged picture", 24)
        mouseRelease(chooser, to.x - 19, to.y + 15)
        compare(LayoutManagerPlugin.callsOf("removeCustomLayout").map(function (c) { return c.args }), [["C_1"]])
    }
}
