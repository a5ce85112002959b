import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl

// Dragging a cell's content onto another cell through the video panel's drag picture, the left
// edge strip and the full-screen overlay.
VideoTestCase {
    id: tc
    name: "VideoPanelDrag"

    Component { id: focusComponent; FocusScope { width: 10; height: 10 } }

    function dragItem(v) { return findChild(v, "viewCellDragNDropDevice") }
    function control(v) { return findChild(v, "videoPanelDraggingControl") }

    // C_1 in cell 0 and C_2 in cell 3 of a 2 x 2 panel, both playing; the pointer pressed on cell 0
    // at (100, 100) of the video panel.
    function pressed() {
        var v = makeVideo()
        v.playLive_Fill(["C_1"])
        v.playLive_Replace(["C_2"], 3)
        playing(v, [0, 3])
        mousePress(v, 100, 100)
        compare(control(v).dragNDropMode, DragNDropStatus.initial)
        return v
    }

    function test_threshold_data() {
        return [
            { tag: "4 px in x and y", dx: 4, dy: 4, made: false },
            { tag: "-4 px in x and y", dx: -4, dy: -4, made: false },
            { tag: "5 px in x", dx: 5, dy: 0, made: true },
            { tag: "5 px in y", dx: 0, dy: 5, made: true },
            { tag: "-5 px in x", dx: -5, dy: 2, made: true }
        ]
    }
    function test_threshold(data) {
        var v = pressed()
        mouseMove(v, 100 + data.dx, 100 + data.dy)
        var item = dragItem(v)
        compare(item !== null, data.made)
        compare(control(v).dragNDropMode, data.made ? DragNDropStatus.created : DragNDropStatus.initial)
        if (data.made) {
            compare(item.parent, v)
            compare(item.z, 100)
            verify(item.name !== "")
            compare(item.name, QryCtrl.qryCameraName("C_1"))
            compare(item.dragNum, 1)
            compare(item.maxCell, 4)
            verify(String(item.imgSrc) !== "")
            // Centred on the pointer, its bottom at the pointer.
            compare(Math.round(item.x + item.width / 2), 100 + data.dx)
            compare(item.y + item.height, 100 + data.dy)
            // The source cell is no hover target.
            compare(v.draggingHoverCellIdx, -1)
            verify(!item.swap)
        }
        // Released over the source: nothing moves; the drag ends.
        mouseRelease(v, 100 + data.dx, 100 + data.dy)
        tryCompare(control(v), "dragNDropMode", DragNDropStatus.none)
        compare(dragItem(v), null)
        compare(nodeIDs(v), ["C_1", "", "", "C_2"])
    }

    function test_release_swaps_and_gives_back_the_focus() {
        var v = pressed()
        var cells = [cell(v, 0), cell(v, 3)]
        mouseMove(v, 300, 300)
        mouseMove(v, 700, 450)
        var item = dragItem(v)
        verify(item !== null)
        compare(v.draggingHoverCellIdx, 3)
        verify(cell(v, 3).isDraggingHovered)
        verify(!cell(v, 0).isDraggingHovered)
        verify(item.swap)
        compare(Math.round(item.x + item.width / 2), 700)
        compare(item.y + item.height, 450)
        // A second drag while this one runs is refused.
        v.curLayoutObj.setDragNDropCellInfo("C_3", Qt.point(600, 100))
        compare(control(v).dragNDropMode, DragNDropStatus.created)
        compare(item.name, QryCtrl.qryCameraName("C_1"))
        var deleted = spy(control(v), "dragNDropObjDeleted")
        var other = createTemporaryObject(focusComponent, tc)
        other.forceActiveFocus()
        mouseRelease(v, 700, 450)
        compare(nodeIDs(v), ["C_2", "", "", "C_1"])
        compare(v.curLayoutObj.selectedCellIdx, 3)
        compare(v.draggingHoverCellIdx, -1)
        verify(!cells[0].isDraggingHovered && !cells[1].isDraggingHovered)
        compare(control(v).dragNDropMode, DragNDropStatus.destroying)
        compare(item.state, "fadeout")
        deleted.wait(3000)
        compare(dragItem(v), null)
        compare(control(v).dragNDropMode, DragNDropStatus.none)
        verify(v.activeFocus)
        // The cells moved with their pictures: they still play.
        verify(cell(v, 0) === cells[1] && cell(v, 3) === cells[0])
        playing(v, [0, 3])
    }

    function test_a_drag_off_the_cells_exchanges_nothing() {
        var v = pressed()
        mouseMove(v, 300, 300)
        mouseMove(v, 899, 300)   // the panel's 1 px frame: no cell
        verify(!dragItem(v).swap)
        mouseRelease(v, 899, 300)
        tryCompare(control(v), "dragNDropMode", DragNDropStatus.none)
        compare(nodeIDs(v), ["C_1", "", "", "C_2"])
    }

    function test_arguments_holding_undefined_are_ignored() {
        var v = makeVideo()
        var c = control(v)
        var p = v.curLayoutObj
        c.setDragNDropCellInfo(p, undefined, Qt.point(10, 10))
        c.setDragNDropCellInfo(p, "C_1", undefined)
        c.setDragNDropCellInfo(undefined, "C_1", Qt.point(10, 10))
        c.setDragNDropCellInfo(p, "C_1", { x: undefined, y: 3 })
        c.setDragNDropEMapInfo(p, undefined, Qt.point(10, 10))
        compare(c.dragNDropMode, DragNDropStatus.none)
        c.setDragNDropCellInfo(p, "C_1", Qt.point(10, 10))
        compare(c.dragNDropMode, DragNDropStatus.initial)
        c.createAndDraggingDNDCellItem(p, undefined, 0)
        c.createAndDraggingDNDCellItem(p, Qt.point(300, 300), undefined)
        c.createAndDraggingDNDCellItem(undefined, Qt.point(300, 300), 0)
        compare(c.dragNDropMode, DragNDropStatus.initial)
        compare(dragItem(v), null)
        c.destroyDragNDropCellItem(undefined)
        compare(c.dragNDropMode, DragNDropStatus.none)
    }

    function test_left_edge_strip() {
        var v = makeVideo()
        var entered = spy(v, "enterLeftBoundary")
        var strip = findChild(v, "videoPanelLeftBoundary")
        compare(strip.width, 2)
        // Leaving early cancels: 150 ms on the strip, then away.
        var start = Date.now()
        mouseMove(v, 1, 300)
        wait(150)
        mouseMove(v, 100, 300)
        var stayed = Date.now() - start
        wait(300)
        // A loaded machine may have kept the pointer there longer than the strip's delay.
        if (stayed < 200)
            compare(entered.count, 0)
        entered.clear()
        mouseMove(v, 1, 300)
        entered.wait(2000)
        compare(entered.count, 1)
        mouseMove(v, 100, 300)
    }

    function test_full_screen_overlay_data() {
        return [
            { tag: "left click", end: function (v) { mouseClick(v, 300, 300, Qt.LeftButton) } },
            { tag: "right click", end: function (v) { mouseClick(v, 300, 300, Qt.RightButton) } },
            { tag: "middle click", end: function (v) { mouseClick(v, 300, 300, Qt.MiddleButton) } },
            { tag: "wheel", end: function (v) { mouseWheel(v, 300, 300, 0, -120) } }
        ]
    }
    function test_full_screen_overlay(data) {
        var v = makeVideo()
        v.setFullscreen()
        verify(v.beFullscreen)
        verify(findChild(v, "videoPanelFullscreenOverlay").visible)
        // New cells play no added effect meanwhile.
        compare(v.curLayoutObj.enabledAddedEffect, false)
        v.playLive_Fill(["C_1"])
        compare(findChild(cell(v, 0), "addedEffect").active, false)
        var selected = v.curLayoutObj.selectedCellIdx
        data.end(v)
        verify(!v.beFullscreen)
        verify(!findChild(v, "videoPanelFullscreenOverlay").visible)
        // The overlay took the input: the cells did not.
        compare(v.curLayoutObj.selectedCellIdx, selected)
        compare(v.curLayoutObj.enabledAddedEffect, true)
        v.playLive_Replace(["C_2"], 2)
        compare(findChild(cell(v, 2), "addedEffect").active, true)
    }
}
