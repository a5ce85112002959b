import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/RotatePanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/ViewManagement"
import "../common/Pixels.js" as Pixels

// The saved views section and the tour panels as drawn: a filtered list with a selected row and a
// rename box with its warning, three tour tiles (one without views), and the detail panel with a
// hovered view showing its close button and duration box.
TestCase {
    id: tc
    name: "ViewsToursPixels"
    width: 1100
    height: 720
    visible: true
    when: windowShown

    readonly property var grid4: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    readonly property var views: [
        { idRole: "V_1", nameRole: "Entrance", dataRole: { layoutType: { cellnumber: 4, cellRect: grid4 } } },
        { idRole: "V_2", nameRole: "Garage", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } },
        { idRole: "V_3", nameRole: "Garden", dataRole: { layoutType: { cellnumber: 2, cellRect: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]] } } },
        { idRole: "V_4", nameRole: "Yard", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } }
    ]
    readonly property var tours: [
        { idRole: "T_1", nameRole: "Morning", viewListRole: [{ viewID: "V_1", viewDuration: 5 }] },
        { idRole: "T_2", nameRole: "Night", viewListRole: [{ viewID: "V_3", viewDuration: 8 }] },
        { idRole: "T_3", nameRole: "Unfinished", viewListRole: [] }
    ]

    Rectangle {
        id: scene
        width: 1100
        height: 720
        color: "#232629"
        ViewManagementPanel {
            id: viewsPanel
            x: 0
            y: 180
            width: 360
            height: 520
        }
        RotatePanel {
            id: rotate
            y: 20
            width: 1100
            height: 130
        }
    }

    function initTestCase() {
        UserManagementPlugin.permissionList = [0, 1, 10, 11, 12, 13]
        ServerInfoPlugin.serverVersion = 2
        var viewModel = modelFixture.build({ kind: "view", items: views })
        ViewManagerPlugin.returns = { getViewModel: viewModel, getTourModel: modelFixture.build({ kind: "tour", items: tours }) }
        viewsPanel.mdFilteredView = viewModel.GetFilterModel()
        // filtered as the side panel filters it
        viewsPanel.filterTextChanged.connect(function (text) {
            viewsPanel.mdFilteredView.UpdateFilterRules(text === "" ? [] : [{ RoleName: "nameRole", Rule: 7, Value: text }], true)
        })
        viewsPanel.saveBtnOnListVisible = true
        viewsPanel.saveBtnEnabled = true
        mouseMove(scene, 1090, 710)
    }
    function cleanupTestCase() {
        ViewManagerPlugin.returns = {}
    }
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var f = findNamed(item.children[i], name)
            if (f)
                return f
        }
        return null
    }
    function shot(name) {
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function at(image, item, x, y) {
        var p = item.mapToItem(scene, x, y)
        return Pixels.channels(image.pixel(Math.floor(p.x), Math.floor(p.y)))
    }
    function check(got, want, what, step) {
        verify(Pixels.within(got, Pixels.channels(want), step === undefined ? 6 : step), what + ": " + got + " not " + want)
    }
    function near(image, item, colour, step) {
        var p = item.mapToItem(scene, 0, 0)
        var n = 0
        for (var y = Math.floor(p.y); y < Math.ceil(p.y + item.height); ++y)
            for (var x = Math.floor(p.x); x < Math.ceil(p.x + item.width); ++x)
                if (Pixels.within(Pixels.channels(image.pixel(x, y)), Pixels.channels(colour), step))
                    ++n
        return n
    }
    function row(name) {
        var items = viewsPanel.list.contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].viewName === name)
                return items[i]
        return null
    }

    function test_1_view_list_filtered_selected_and_renaming() {
        viewsPanel.filterBox.text = "ga"
        tryCompare(viewsPanel.list, "count", 2)
        benchControl.waitForFrame(viewsPanel)
        var garage = row("Garage")
        mouseClick(garage, 60, 20)
        viewsPanel.selectViewItem("V_3")
        viewsPanel.handleRenameFailed("-2")
        var garden = row("Garden")
        verify(garden.renaming)
        var warning = findNamed(viewsPanel, "viewListWarning")
        verify(warning !== null && warning.visible)
        mouseMove(scene, 1090, 710)
        var image = shot("views_filtered_selected_renaming")
        // the selected row's frame on its left edge, mid-height
        check(at(image, garden, 0, garden.height / 2), "#44a8f6", "selected row border")
        check(at(image, garden, garden.width - 1, garden.height / 2), "#44a8f6", "selected row right border")
        // the unselected row has none
        verify(!Pixels.within(at(image, garage, 0, garage.height / 2), Pixels.channels("#44a8f6"), 40))
        // the rename box is white, the warning in the hint colour
        var box = findNamed(garden, "viewRenameBox")
        check(at(image, box, box.width - 3, 3), "#ffffff", "rename box", 10)
        verify(near(image, warning, warning.color, 12) > 100, "warning drawn")
        // the not-filtered name is drawn in medium weight while filtering
        compare(findNamed(garage, "viewName").font.weight, Font.Medium)
    }

    function test_2_tour_panel_with_three_tiles() {
        rotate.open()
        tryVerify(function () { return rotate.isOpened }, 2000)
        var list = rotate.tourPanel.list
        tryCompare(list, "count", 3)
        benchControl.waitForFrame(rotate)
        var image = shot("tour_panel_three_tiles")
        var morning = list.tileOf("T_1"), unfinished = list.tileOf("T_3")
        var pic = findNamed(morning, "tourPicture")
        verify(pic.hasPicture)
        // the picture's white background inside a cell
        check(at(image, pic, pic.width * 0.3, pic.height * 0.3), "#ffffff", "layout picture", 30)
        // the tour without views: the faint box with the yellow warning
        var box = findNamed(unfinished, "tourWithoutViews")
        verify(box.visible)
        verify(near(image, box, "#f5b800", 60) > 10, "warning icon drawn")
        // the names under the tiles
        verify(near(image, findNamed(unfinished, "tourName"), "#ffffff", 60) > 10)
        // the add button's round border
        verify(findNamed(rotate, "tourAddButton").visible)
    }

    function test_3_detail_panel_with_a_hovered_view() {
        verify(rotate.openDetailPanel(""))
        tryVerify(function () { return rotate.detailPanel !== null && findNamed(rotate, "tourDetailDropDown").fullyOpened }, 2000)
        ;["V_1", "V_2", "V_3"].forEach(rotate.addViewToCreatePanel)
        var d = rotate.detailPanel
        benchControl.waitForFrame(d)
        var t = d.viewList.tileAt(1)
        mouseMove(t, 60, 50)
        var close = findNamed(t, "viewInTourClose")
        tryCompare(close, "visible", true)
        var image = shot("tour_detail_hovered_view")
        var duration = findNamed(t, "durationBox")
        check(at(image, duration, 2, duration.height / 2), "#244459", "duration box")
        verify(near(image, close, "#ffffff", 60) > 5, "close glyph drawn")
        // the other tiles show no close button
        verify(!findNamed(d.viewList.tileAt(0), "viewInTourClose").visible)
        // the current tile (the last added) has its frame in the global colour
        var last = d.viewList.tileAt(2)
        verify(findNamed(last, "viewInTourCurrentFrame").visible)
    }
}
