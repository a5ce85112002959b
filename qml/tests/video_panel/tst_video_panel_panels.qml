import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../layout_panel/PanelSuite.js" as PanelSuite

// The layout panels of a video panel: the first at start, the selection while hidden, fills and
// their undefined lists, one selection across video panels, the background panel of a tour, the
// joystick's not-found feedback and the point-of-sale highlight dialog.
VideoTestCase {
    id: tc
    name: "VideoPanelPanels"

    function test_start_and_visibility() {
        var v = makeVideo()
        var p = v.curLayoutObj
        compare(p.objectName, "layoutPanelObj0")
        compare(p.z, 1)
        compare(v.curDispIdx, 0)
        compare(v.nxtLayoutObj, null)
        compare(p.selectedCellIdx, 0)
        verify(v.activeFocus)
        verify(v.hasSelectionViewCell)
        compare(v.focusViewCell, cell(v, 0))
        compare(v.layout.cellnumber, 4)
        // The panel fills the area but for a pixel on each side.
        compare([p.x, p.y, p.width, p.height], [1, 1, 898, 598])
        // Hidden: the selection goes; shown: it comes back.
        v.visible = false
        compare(ViewCellSelectionViewModel.currentOwnerLayoutPanel, undefined)
        compare(p.selectedCellIdx, -1)
        v.visible = true
        compare(p.selectedCellIdx, 0)
        v.selectCell(2)
        v.visible = false
        compare(p.selectedCellIdx, -1)
        v.visible = true
        compare(p.selectedCellIdx, 2)
        // Cell 0 is a selection to come back to as well.
        v.selectCell(0)
        v.visible = false
        v.visible = true
        compare(p.selectedCellIdx, 0)
    }

    function test_undefined_lists_data() {
        return [
            { tag: "playLive_Fill", call: function (v) { v.playLive_Fill(undefined) }, log: "playLive_Fill: nodeID undefined" },
            { tag: "playLive_Replace", call: function (v) { v.playLive_Replace(undefined, 1) }, log: "playLive_Replace: nodeID undefined" },
            { tag: "playLive_Drag_Replace", call: function (v) { v.playLive_Drag_Replace(undefined) }, log: "playLive_Drag_Replace: nodeID undefined" },
            { tag: "playback_Fill", call: function (v) { v.playback_Fill(undefined, 1000) }, log: "playback_Fill: nodeID undefined" },
            { tag: "playLocalDB_Fill", call: function (v) { v.playLocalDB_Fill(undefined, "pw") }, log: "playLocalDB_Fill: nodeID undefined" },
            { tag: "playback_Replace", call: function (v) { v.playback_Replace(undefined, 1000, 1) }, log: "playback_Replace: nodeID undefined" },
            { tag: "playEMap_Drag_Replace", call: function (v) { v.playEMap_Drag_Replace(undefined) }, log: "playEMap_Drag_Replace: mapids undefined" }
        ]
    }
    function test_undefined_lists(data) {
        var v = makeVideo()
        v.playLive_Fill(["C_1"])
        var before = nodeIDs(v)
        var selected = v.curLayoutObj.selectedCellIdx
        benchControl.clearConsole()
        data.call(v)
        compare(logged("Error", "VideoPanel"), [data.log])
        compare(nodeIDs(v), before)
        compare(v.curLayoutObj.selectedCellIdx, selected)
    }

    function test_fills_focus_the_video_panel_data() {
        return [
            { tag: "live", call: function (v) { v.playLive_Fill(["C_1", "C_2"]) }, ids: ["C_1", "C_2", "", ""], live: true },
            { tag: "live replace", call: function (v) { v.playLive_Replace(["C_3"], 2) }, ids: ["", "", "C_3", ""], live: true },
            { tag: "playback", call: function (v) { v.playback_Fill(["C_2"], 1700000000000) }, ids: ["C_2", "", "", ""], live: false },
            { tag: "playback replace", call: function (v) { v.playback_Replace(["C_1"], 1700000000000, 3) }, ids: ["", "", "", "C_1"], live: false }
        ]
    }
    function test_fills_focus_the_video_panel(data) {
        var v = makeVideo()
        var other = createTemporaryObject(focusComponent, tc)
        other.forceActiveFocus()
        verify(!v.activeFocus)
        data.call(v)
        verify(v.activeFocus)
        compare(nodeIDs(v), data.ids)
        var i = data.ids.indexOf(data.ids.filter(function (id) { return id !== "" })[0])
        compare(cell(v, i).isLive, data.live)
    }
    Component { id: focusComponent; FocusScope { width: 10; height: 10 } }

    function test_drops_from_the_tree_fill_the_hovered_cell() {
        var v = makeVideo()
        verify(v.hoverEffectOnVideoPanel(v, Qt.point(700, 450), 1))
        compare(v.draggingHoverCellIdx, 3)
        compare(cell(v, 3).showHint, true)
        v.playLive_Drag_Replace(["C_2"])
        compare(nodeIDs(v), ["", "", "", "C_2"])
        compare(cell(v, 3).showHint, false)
        compare(v.draggingHoverCellIdx, -1)
        verify(!v.hoverEffectOnVideoPanel(v, Qt.point(950, 450), 1))
    }

    function test_two_video_panels_hold_one_selection() {
        var a = makeVideo({ width: 450, height: 300 })
        var b = makeVideo({ x: 500, width: 450, height: 300 })
        compare([a.curLayoutObj.selectedCellIdx, b.curLayoutObj.selectedCellIdx], [-1, 0])
        verify(!a.hasSelectionViewCell)
        mousePress(cell(a, 3), 20, 20)
        mouseRelease(cell(a, 3), 20, 20)
        compare([a.curLayoutObj.selectedCellIdx, b.curLayoutObj.selectedCellIdx], [3, -1])
        b.selectCell(1)
        compare([a.curLayoutObj.selectedCellIdx, b.curLayoutObj.selectedCellIdx], [-1, 1])
        compare(a.focusViewCell, null)
    }

    function test_rotation_with_the_background_panel() {
        var v = makeVideo()
        v.playLive_Fill(["C_1", "C_2"])
        var first = v.curLayoutObj
        v.startRotation()
        compare(v.statusIconHdrl.state, "PlayRotation")
        var second = v.nxtLayoutObj
        verify(second !== null)
        compare(second.objectName, "layoutPanelObj1")
        compare(second.z, 0)
        compare(v.curLayoutObj, first)
        // A second start keeps the background panel.
        v.startRotation()
        compare(v.nxtLayoutObj, second)
        // The next view is prepared behind; the shown panel keeps the selection meanwhile.
        v.switchLayoutOfNextLayoutObj(Layout.getLayout_3x3())
        v.setCellsInfoOfNextLayoutObj([{ nodeID: "C_3" }, { nodeID: "S_2/C_7" }])
        compare(PanelSuite.nodeIDs(second), ["C_3", "S_2/C_7", "", "", "", "", "", "", ""])
        compare(ViewCellSelectionViewModel.currentOwnerLayoutPanel, first)
        compare(first.selectedCellIdx, 1)
        v.swapLayoutObj()
        compare(v.curLayoutObj, second)
        compare(v.nxtLayoutObj, first)
        compare([first.z, second.z], [0, 1])
        compare(v.layout.cellnumber, 9)
        compare(PanelSuite.nodeIDs(first), ["", "", "", ""])
        compare(ViewCellSelectionViewModel.currentOwnerLayoutPanel, second)
        playing(v, [0, 1])
        // Cleaning the background panel empties it and leaves the selection alone.
        v.switchLayoutOfNextLayoutObj(Layout.getLayout_2x2())
        v.setCellsInfoOfNextLayoutObj([{ nodeID: "C_1" }])
        v.cleanNextLayoutObj()
        compare(PanelSuite.nodeIDs(first), ["", "", "", ""])
        compare(ViewCellSelectionViewModel.currentOwnerLayoutPanel, second)
        v.setStopRotationStatus()
        compare(v.statusIconHdrl.state, "StopRotation")
    }

    function test_a_panel_that_fails_to_build_is_logged() {
        var v = makeVideo()
        findChild(v, "videoPanelCore").panelSource = Qt.resolvedUrl("BrokenPanel.qml")
        benchControl.clearConsole()
        v.startRotation()
        var lines = logged("Error", "VideoPanel")
        compare(lines.length, 1)
        verify(lines[0].indexOf("Create layout panel fail:") === 0, lines[0])
        verify(lines[0].indexOf("NoSuchType") > 0, lines[0])
        compare(v.nxtLayoutObj, null)
        // Nothing to swap to: the shown panel stays.
        var shown = v.curLayoutObj
        v.swapLayoutObj()
        compare(v.curLayoutObj, shown)
    }

    function test_joystick_not_found_feedback() {
        var v = makeVideo()
        var camera = findChild(v, "cameraJoystickFeedback")
        var view = findChild(v, "viewJoystickFeedback")
        v.cameraNotFound()
        verify(camera.visible && camera.showIcon && camera.notFoundEnabled)
        compare(findChild(camera, "joystickNotFound").text, "No camera is found")
        compare(findChild(camera, "joystickNotFound").font.pixelSize, 38)
        compare(camera.feedbackIcon.iconSize, 200)
        verify(!view.showIcon)
        v.viewNotFound()
        verify(view.showIcon && view.notFoundEnabled)
        compare(findChild(view, "joystickNotFound").text, "No view is found")
        compare(view.feedbackIcon.iconSize, 180)
        compare(view.action, "changeLayout")
        // Centred on the panel.
        var c = camera.feedbackIcon.mapToItem(v, camera.feedbackIcon.width / 2, camera.feedbackIcon.height / 2)
        compare([Math.round(c.x), Math.round(c.y)], [450, 300])
        // Without a selected cell there is no feedback.
        ViewCellSelectionViewModel.unselect()
        verify(!camera.visible && !view.visible)
        camera.showIcon = false
        v.cameraNotFound()
        verify(!camera.showIcon)
    }

    function test_pos_highlight_dialog() {
        var v = makeVideo()
        compare(v.isOpenedPOSHighlightDialog, false)
        var list = [{ keyword: "Refund" }, { keyword: "Void" }]
        v.curLayoutObj.openPOSHighlightDlg(list)
        tryVerify(function () { return v.isOpenedPOSHighlightDialog })
        var dlg = findChild(v, "posHighlightSettingDlg")
        verify(dlg !== null)
        verify(dlg.visible)
        compare(dlg.highlights, list)
        compare(findChild(dlg, "posHighlightEntry1").text, "Void")
        // Over the panel, in its middle.
        var c = dlg.mapToItem(v, dlg.width / 2, dlg.height / 2)
        compare([Math.round(c.x), Math.round(c.y)], [450, 300])
        verify(dlg.parent.z > v.curLayoutObj.z)
        mouseClick(findChild(dlg, "posHighlightClose"))
        tryVerify(function () { return !v.isOpenedPOSHighlightDialog })
        compare(findChild(v, "posHighlightSettingDlg"), null)
    }
}
