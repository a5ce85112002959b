import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"

// The "Sources" section over the fixture topology: filtering, clicks and double clicks, the link to
// the video panel's cells, and drags of cameras and folders onto it.
SideTestCase {
    id: tc
    name: "DeviceTree"

    function test_filter_collapses_filters_expands_and_hides_the_tip() {
        var p = makeDeviceGroup()
        var tree = p.tree
        tryVerify(function () { return shownNames(tree).indexOf("Camera 1") >= 0 }, 3000, "expanded at start")
        var all = shownNames(tree).length
        p.filterBox.forceActiveFocus()
        // a tip shown before typing goes
        tree.showTip(Qt.point(10, 10), "LT_1")
        verify(findChildNamed(p, "deviceTreeTip").visible)
        typeText("CAMERA 1")
        compare(p.mdlogicalTreeFilter.filterText, "CAMERA 1")
        verify(!findChildNamed(p, "deviceTreeTip").visible)
        var names = shownNames(tree)
        verify(names.indexOf("Camera 1") >= 0, names)
        verify(names.indexOf("Camera 2") < 0, names)
        // every match shows (its folder opened), drawn in the medium font; its folder is not
        compare(rowOf(tree, "Camera 1").nameMatches, true)
        compare(findChildNamed(rowOf(tree, "Camera 1"), "liveRowName").font.weight, Font.Medium)
        compare(rowOf(tree, "Root Station").nameMatches, false)
        compare(findChildNamed(rowOf(tree, "Root Station"), "liveRowName").font.weight, Font.Normal)
        verify(!findChildNamed(tree, "deviceGroupNoResult").visible)

        // no match: the picture and an empty tree
        typeText("zz")
        compare(tree.model.rowCount(), 0)
        compare(shownNames(tree).length, 0)
        verify(findChildNamed(tree, "deviceGroupNoResult").visible)

        // clearing: the whole tree again, opened
        p.resetDefault()
        compare(p.filterBox.text, "")
        verify(!findChildNamed(tree, "deviceGroupNoResult").visible)
        compare(shownNames(tree).length, all)
    }

    function test_click_selects_and_focuses_the_cell_after_the_interval() {
        var p = makeDeviceGroup()
        var tree = p.tree
        tryVerify(function () { return shownNames(tree).indexOf("Camera 2") >= 0 })
        var focusSpy = spy(p, "focusViewCellBySelectedItem")
        var playSpy = spy(p, "playLive")
        var row = rowOf(tree, "Camera 2")
        mouseClick(row, 60, row.height / 2)
        verify(tree.selection.isSelected(row.rowStyleData.index))
        compare(focusSpy.count, 0)
        focusSpy.wait(2000)
        compare(focusSpy.signalArguments[0][0], "C_2")
        compare(playSpy.count, 0)

        // a double click plays the camera into free cells and cancels the focusing
        focusSpy.clear()
        row = rowOf(tree, "Camera 2")
        mouseDoubleClickSequence(row, 60, row.height / 2)
        compare(playSpy.count, 1)
        compare(playSpy.signalArguments[0][0], PlayLiveActionType.playToFill)
        compare(playSpy.signalArguments[0][1], ["C_2"])
        wait(600)
        compare(focusSpy.count, 0)
    }

    function test_folder_click_toggles_and_double_click_plays_nothing() {
        var p = makeDeviceGroup()
        var tree = p.tree
        tryVerify(function () { return shownNames(tree).indexOf("Station 1") >= 0 })
        var playSpy = spy(p, "playLive")
        var row = rowOf(tree, "Station 1")
        var idx = row.rowStyleData.index
        verify(tree.isExpanded(idx))
        mouseClick(row, 60, row.height / 2)
        verify(!tree.isExpanded(idx))
        verify(tree.selection.isSelected(idx))
        row = rowOf(tree, "Station 1")
        mouseDoubleClickSequence(row, 60, row.height / 2)
        compare(playSpy.count, 0)
        wait(500)
        compare(playSpy.count, 0)
    }

    function test_a_clicked_cell_opens_the_tree_to_its_camera() {
        var p = makeDeviceGroup()
        var tree = p.tree
        tryVerify(function () { return shownNames(tree).indexOf("S2 Camera 1") >= 0 })
        tree.collapseRootItem()
        verify(shownNames(tree).indexOf("S2 Camera 1") < 0)
        var focusSpy = spy(p, "focusViewCellBySelectedItem")
        verify(p.expandNSetNodeIDOnTree("S_2/C_1"))
        verify(shownNames(tree).indexOf("S2 Camera 1") >= 0)
        var idx = rowOf(tree, "S2 Camera 1").rowStyleData.index
        verify(tree.selection.isSelected(idx))
        // the cell is already the focused one: nothing is focused again
        wait(600)
        compare(focusSpy.count, 0)
        verify(!p.expandNSetNodeIDOnTree("C_404"))
    }

    // Preloading the tab: the first four cameras of the signed-in station's folder fill free cells.
    function test_preload_plays_the_first_four_cameras() {
        var p = makeDeviceGroup()
        tryVerify(function () { return shownNames(p.tree).indexOf("Camera 1") >= 0 })
        var played = spy(p, "playLive")
        p.preload()
        compare(played.count, 1)
        compare(played.signalArguments[0][0], PlayLiveActionType.playToFill)
        compare(played.signalArguments[0][1], ["C_1", "C_2", "C_3", "C_4"])
        // fewer cameras: as many as there are
        p.filterBox.text = "camera 1"
        played.clear()
        p.preload()
        compare(played.signalArguments[0][1], ["C_1", "C_10", "C_11"])
    }
}
