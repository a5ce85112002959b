import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvDrawPolygon"

// Drawing, editing and storing polygons with the pointer and the keys.
TestCase {
    id: tc
    name: "Polygons"
    width: 500
    height: 400
    visible: true
    when: windowShown

    property var triangle: [[{ x: 200, y: 10 }, { x: 300, y: 110 }, { x: 100, y: 110 }]]

    MouseArea {
        id: beneath
        width: 400
        height: 300
        property int clicks: 0
        onClicked: ++clicks
    }

    Component {
        id: canvasComponent
        KvDrawPolygon { width: 400; height: 300; state: "showPolygons"; removeBtnHideInterval: 50 }
    }
    Component { id: spy; SignalSpy {} }

    function make(props) {
        var c = createTemporaryObject(canvasComponent, tc, props || {})
        c.forceActiveFocus()
        return c
    }
    function spyOn(c, signalName) {
        return createTemporaryObject(spy, tc, { target: c, signalName: signalName })
    }
    function clickAt(c, x, y) {
        mouseClick(c.mosCtrlCanvas, x, y)
    }
    // The first move after a click only tells the window where the pointer is; a second one
    // reaches the items.
    function hoverAt(c, x, y) {
        mouseMove(c.mosCtrlCanvas, x + 1, y)
        mouseMove(c.mosCtrlCanvas, x, y)
    }
    function drawClicks(c, points) {
        points.forEach(function (p) { clickAt(c, p.x, p.y) })
    }
    function centres(c) {
        return c.getPolygonPointList().map(function (p) { return { uid: p.uid, x: p.x, y: p.y } })
    }
    function restore(c, polygons) {
        c.restorePolygon(c.formatPolygonPointList(polygons))
    }
    function logTexts() {
        return framework.logs.map(function (l) { return l.text })
    }

    function test_close_by_first_point() {
        var c = make()
        var number = spyOn(c, "polygonNumberChanged")
        drawClicks(c, [{ x: 10, y: 10 }, { x: 100, y: 10 }, { x: 50, y: 80 }])
        compare(number.count, 0)
        clickAt(c, 10, 10)
        compare(number.count, 1)
        compare(number.signalArguments[0][0], 1)
        compare(c.getPolygonCnt(), 1)
        compare(c.polygonList[0].uid, "0")
        verify(c.polygonList[0].finished)
        compare(c.selectedPolygonIndex, 0)
        var list = c.getPolygonPointList()
        compare(list.length, 3)
        verify(list[0].isFirst && !list[0].isLast)
        verify(list[2].isLast)
    }

    function test_too_few_points_do_not_close() {
        var c = make()
        var number = spyOn(c, "polygonNumberChanged")
        drawClicks(c, [{ x: 10, y: 10 }, { x: 100, y: 10 }])
        clickAt(c, 10, 10)
        compare(number.count, 0)
        verify(!c.polygonList[0].finished)
        compare(c.getPolygonPointList().length, 2)
    }

    function test_point_limit_closes() {
        var c = make({ maxPolygonPointNum: 4 })
        var number = spyOn(c, "polygonNumberChanged")
        drawClicks(c, [{ x: 10, y: 10 }, { x: 100, y: 10 }, { x: 100, y: 80 }])
        compare(number.count, 0)
        clickAt(c, 10, 80)
        compare(number.count, 1)
        verify(c.polygonList[0].finished)
        compare(c.getPolygonPointList().length, 4)
    }

    function test_double_click_closes() {
        var c = make()
        var number = spyOn(c, "polygonNumberChanged")
        var doubled = spyOn(c, "doubleClicked")
        drawClicks(c, [{ x: 10, y: 10 }, { x: 100, y: 10 }])
        mouseDoubleClickSequence(c.mosCtrlCanvas, 60, 90)
        compare(doubled.count, 1)
        compare(number.count, 1)
        verify(c.polygonList[0].finished)
        compare(c.getPolygonPointList().length, 3)
    }

    function test_double_click_on_first_point() {
        var c = make()
        var number = spyOn(c, "polygonNumberChanged")
        var doubled = spyOn(c, "doubleClicked")
        drawClicks(c, [{ x: 10, y: 10 }, { x: 100, y: 10 }, { x: 60, y: 90 }])
        mouseDoubleClickSequence(c.mosCtrlCanvas, 10, 10)
        compare(number.count, 1)
        compare(doubled.count, 1)
        compare(doubled.signalArguments[0][0].x, 10)
        compare(c.getPolygonPointList().length, 3)
        verify(c.polygonList[0].finished)
    }

    function test_polygon_limit() {
        var c = make()
        var polys = []
        for (var i = 0; i < 5; ++i)
            polys.push([{ x: 10 + i * 60, y: 10 }, { x: 50 + i * 60, y: 10 }, { x: 30 + i * 60, y: 40 }])
        restore(c, polys)
        compare(c.getPolygonCnt(), 5)
        clickAt(c, 200, 250)
        compare(findChild(c, "polygonPointSet").count, 15)
        compare(c.getPolygonCnt(), 5)
    }

    function test_smallest_free_uid() {
        var c = make()
        restore(c, [[{ x: 10, y: 10 }, { x: 50, y: 10 }, { x: 30, y: 40 }],
                    [{ x: 110, y: 10 }, { x: 150, y: 10 }, { x: 130, y: 40 }],
                    [{ x: 210, y: 10 }, { x: 250, y: 10 }, { x: 230, y: 40 }]])
        compare(c.polygonList.map(function (p) { return p.uid }), ["0", "1", "2"])
        c.delPolygon("1")
        drawClicks(c, [{ x: 50, y: 150 }, { x: 150, y: 150 }, { x: 100, y: 250 }, { x: 50, y: 150 }])
        compare(c.polygonList.map(function (p) { return p.uid }).sort(), ["0", "1", "2"])
        compare(c.polygonList[2].uid, "1")
    }

    function test_undo() {
        var c = make()
        drawClicks(c, [{ x: 10, y: 10 }, { x: 100, y: 10 }, { x: 50, y: 80 }])
        hoverAt(c, 200, 200)
        compare(findChild(c, "polygonPointSet").count, 4)
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        compare(centres(c), [{ uid: "0", x: 10, y: 10 }, { uid: "0", x: 100, y: 10 }])
        verify(c.mosCtrlCanvas.drawing)
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        compare(findChild(c, "polygonPointSet").count, 0)
        compare(c.getPolygonCnt(), 0)
        verify(!c.mosCtrlCanvas.drawing)
        keyClick(Qt.Key_Z)
        compare(findChild(c, "polygonPointSet").count, 0)
    }

    function test_key_deletes_hovered_data() {
        return [{ tag: "Delete", key: Qt.Key_Delete }, { tag: "Escape", key: Qt.Key_Escape }]
    }
    function test_key_deletes_hovered(data) {
        var c = make()
        restore(c, triangle)
        var number = spyOn(c, "polygonNumberChanged")
        hoverAt(c, 20, 200)
        keyClick(data.key)
        compare(c.getPolygonCnt(), 1)
        hoverAt(c, 200, 80)
        compare(c.hoverPolygonUid, "0")
        keyClick(data.key)
        compare(c.getPolygonCnt(), 0)
        compare(number.signalArguments[0][0], 0)
    }

    function test_not_interactive_passes_clicks() {
        var c = make({ interactive: false })
        beneath.clicks = 0
        clickAt(c, 50, 50)
        mouseDoubleClickSequence(c.mosCtrlCanvas, 80, 80)
        verify(beneath.clicks >= 2)
        compare(findChild(c, "polygonPointSet").count, 0)
    }

    function test_drag_stops_at_the_edge_data() {
        return [
            { tag: "right", to: 390, edge: function (xs) { return Math.max.apply(null, xs) }, at: 399 },
            { tag: "left", to: 5, edge: function (xs) { return Math.min.apply(null, xs) }, at: 0 }
        ]
    }
    function test_drag_stops_at_the_edge(data) {
        var c = make()
        restore(c, triangle)
        var moved = spyOn(c, "polygonMoved")
        var dragged = spyOn(c, "dragging")
        var m = c.mosCtrlCanvas
        mousePress(m, 200, 80)
        compare(c.selectedPolygonIndex, 0)
        for (var x = 200; x !== data.to; x += (data.to > 200 ? 10 : -15))
            mouseMove(m, x, 80, -1, Qt.LeftButton)
        mouseMove(m, data.to, 80, -1, Qt.LeftButton)
        mouseRelease(m, data.to, 80)
        verify(moved.count > 0)
        verify(dragged.count > 0)
        compare(data.edge(centres(c).map(function (p) { return p.x })), data.at)
        // the shape is kept
        var ys = centres(c).map(function (p) { return p.y })
        compare(ys, [10, 110, 110])
        compare(c.getPolygonCnt(), 1)
        compare(findChild(c, "polygonPointSet").count, 3)
    }

    function test_point_drag_reshapes() {
        var c = make()
        restore(c, triangle)
        var sized = spyOn(c, "polygonSizeChanged")
        hoverAt(c, 200, 80)
        var first = findChild(c, "polygonPointSet").getObj(0)
        verify(first.visible)
        var m = c.mosCtrlCanvas
        mousePress(m, 200, 10)
        mouseMove(m, 205, 15, -1, Qt.LeftButton)
        mouseMove(m, 220, 40, -1, Qt.LeftButton)
        mouseRelease(m, 220, 40)
        compare(sized.count, 1)
        compare(sized.signalArguments[0][0], "0")
        var p = c.getPolygonPointList()[0]
        compare(p.x, 220)
        compare(p.y, 40)
        tryVerify(function () { var v = c.polygonList[0].pointList[0]; return v.x === 220 && v.y === 40 }, 1000, JSON.stringify(c.polygonList[0].pointList))
    }

    function test_restore_scales() {
        var c = make({ width: 475, height: 300 })
        c.restorePolygon([
            { x: 100, y: 60, canvasW: 950, canvasH: 600, isFirst: true, isLast: false, uid: "3" },
            { x: 300, y: 60, canvasW: 950, canvasH: 600, isFirst: false, isLast: false, uid: "3" },
            { x: 200, y: 400, canvasW: 950, canvasH: 600, isFirst: false, isLast: true, uid: "3" }])
        compare(centres(c), [{ uid: "3", x: 50, y: 30 }, { uid: "3", x: 150, y: 30 }, { uid: "3", x: 100, y: 200 }])
        verify(!c.mosCtrlCanvas.drawing)
        compare(c.getPolygonCnt(), 1)
    }

    function test_restore_skips_bad_elements_data() {
        var good = { x: 1, y: 1, isFirst: true, isLast: false, canvasW: 400, canvasH: 300 }
        return [
            { tag: "null", e: null, log: "pointList is undefined !!!" },
            { tag: "undefined", e: undefined, log: "pointList is undefined !!!" },
            { tag: "empty list", e: [], log: "pointList has no item !!!" },
            { tag: "empty text", e: "", log: "pointList has no item !!!" },
            { tag: "no x", e: { y: 1, isFirst: true, isLast: true }, log: "pointList hasn't define 'x' property !!!" },
            { tag: "no y", e: { x: 1, isFirst: true, isLast: true }, log: "pointList hasn't define 'y' property !!!" },
            { tag: "no isFirst", e: { x: 1, y: 1, isLast: true }, log: "pointList hasn't define 'isFirst' property !!!" },
            { tag: "no isLast", e: { x: 1, y: 1, isFirst: true }, log: "pointList hasn't define 'isLast' property !!!" },
            { tag: "a number", e: 7, log: "pointList hasn't define 'x' property !!!" }
        ]
    }
    function test_restore_skips_bad_elements(data) {
        var c = make()
        framework.clearRecords()
        c.restorePolygon([data.e, { x: 5, y: 6, isFirst: true, isLast: false, canvasW: 400, canvasH: 300 }])
        compare(logTexts(), [data.log])
        compare(centres(c), [{ uid: "0", x: 5, y: 6 }])
    }

    function test_restore_without_usable_size() {
        var c = make()
        c.restorePolygon([{ x: 5, y: 6, isFirst: true, isLast: false, canvasW: 0 },
                          { x: 50, y: 6, isFirst: false, isLast: false },
                          { x: 25, y: 60, isFirst: false, isLast: true, canvasW: "x", canvasH: -3 }])
        compare(centres(c), [{ uid: "0", x: 5, y: 6 }, { uid: "0", x: 50, y: 6 }, { uid: "0", x: 25, y: 60 }])
        compare(c.getPolygonCnt(), 1)
        c.restorePolygon("not a list")
        compare(findChild(c, "polygonPointSet").count, 0)
    }

    function test_point_list_round_trip_and_resize() {
        var c = make()
        restore(c, [[{ x: 10, y: 20 }, { x: 100, y: 20 }, { x: 60, y: 90 }],
                    [{ x: 200, y: 200 }, { x: 300, y: 200 }, { x: 300, y: 280 }, { x: 200, y: 280 }]])
        var saved = c.getPolygonPointList()
        compare(saved.length, 7)
        var other = make()
        other.restorePolygon(saved)
        compare(other.getPolygonPointList(), saved)
        c.width = 200
        c.height = 600
        var scaled = c.getPolygonPointList()
        for (var i = 0; i < saved.length; ++i) {
            compare(scaled[i].x, saved[i].x / 2)
            compare(scaled[i].y, saved[i].y * 2)
            compare(scaled[i].canvasW, 200)
            compare(scaled[i].canvasH, 600)
            compare(scaled[i].uid, saved[i].uid)
        }
    }

    function test_format_point_list() {
        var c = make()
        var tri = [{ x: 10, y: 10 }, { x: 20, y: 10 }, { x: 15, y: 20 }]
        compare(c.formatPolygonPointList([tri]), [
            { uid: 0, x: 10, y: 10, isFirst: true, isLast: false, canvasW: 400, canvasH: 300 },
            { uid: 0, x: 20, y: 10, isFirst: false, isLast: false, canvasW: 400, canvasH: 300 },
            { uid: 0, x: 15, y: 20, isFirst: false, isLast: true, canvasW: 400, canvasH: 300 }])
        var skipped = c.formatPolygonPointList([undefined, [], tri])
        compare(skipped.length, 3)
        compare(skipped[0].uid, 2)
        compare(c.formatPolygonPointList(undefined), [])
    }

    function test_hover_topmost() {
        var c = make()
        restore(c, [[{ x: 10, y: 10 }, { x: 200, y: 10 }, { x: 200, y: 200 }, { x: 10, y: 200 }],
                    [{ x: 100, y: 100 }, { x: 300, y: 100 }, { x: 300, y: 280 }, { x: 100, y: 280 }]])
        hoverAt(c, 150, 150)
        compare(c.hoverPolygonUid, "1")
        verify(c.polygonList[1].hovered)
        verify(!c.polygonList[0].hovered)
        hoverAt(c, 50, 50)
        compare(c.hoverPolygonUid, "0")
        compare(c.getPolygonPointList().map(function (p) { return p.uid }), ["1", "1", "1", "1", "0", "0", "0", "0"])
        // now "0" lies on top where they overlap
        hoverAt(c, 150, 150)
        compare(c.hoverPolygonUid, "0")
        hoverAt(c, 390, 10)
        compare(c.hoverPolygonUid, "")
        verify(!c.polygonList[1].hovered && !c.polygonList[0].hovered)
    }

    function test_enable_select() {
        var c = make({ enableSelect: true })
        restore(c, [[{ x: 10, y: 10 }, { x: 200, y: 10 }, { x: 100, y: 200 }]])
        compare(c.selectedPolygonIndex, -1)
        clickAt(c, 100, 50)
        compare(c.selectedPolygonIndex, 0)
        compare(findChild(c, "polygonPointSet").count, 3)
        clickAt(c, 300, 250)
        compare(findChild(c, "polygonPointSet").count, 4)
    }

    function test_remove_button() {
        var c = make()
        restore(c, triangle)
        var number = spyOn(c, "polygonNumberChanged")
        var button = findChild(c, "polygonRemoveButton")
        compare(c.removeBtnDist, 5 + 5 + button.width / 2)
        hoverAt(c, 200, 80)
        verify(button.visible)
        compare(button.uid, "0")
        compare(button.x + button.width / 2, 200)
        compare(button.y + button.height / 2, 10 + c.removeBtnDist)
        // gone after the (lowered) hide interval once the pointer leaves the polygon
        hoverAt(c, 300, 250)
        verify(button.visible)
        tryCompare(button, "visible", false)
        compare(button.uid, "")
        hoverAt(c, 200, 80)
        verify(button.visible)
        mouseClick(button)
        compare(c.getPolygonCnt(), 0)
        verify(!button.visible)
        compare(number.signalArguments[0][0], 0)
    }

    function test_remove_button_of_a_flat_corner() {
        var c = make()
        restore(c, [[{ x: 100, y: 50 }, { x: 200, y: 50 }, { x: 300, y: 50 }, { x: 200, y: 150 }]])
        hoverAt(c, 200, 80)
        var button = findChild(c, "polygonRemoveButton")
        verify(button.visible)
        verify(!isNaN(button.x) && !isNaN(button.y))
    }

    function test_del_polygon_clears_state() {
        var c = make()
        restore(c, [[{ x: 10, y: 10 }, { x: 200, y: 10 }, { x: 100, y: 200 }],
                    [{ x: 250, y: 10 }, { x: 390, y: 10 }, { x: 300, y: 200 }]])
        var number = spyOn(c, "polygonNumberChanged")
        hoverAt(c, 100, 50)
        mousePress(c.mosCtrlCanvas, 100, 50)
        mouseRelease(c.mosCtrlCanvas, 100, 50)
        compare(c.selectedPolygonIndex, 0)
        // a polygon in progress is dropped with the deleted one: drawing ends
        drawClicks(c, [{ x: 20, y: 250 }, { x: 60, y: 250 }])
        c.delPolygon("0")
        compare(c.hoverPolygonUid, "")
        compare(c.selectedPolygonIndex, -1)
        compare(number.signalArguments[number.count - 1][0], 1)
        compare(centres(c).map(function (p) { return p.uid }), ["1", "1", "1"])
        verify(!c.mosCtrlCanvas.drawing)
    }

    function test_clear_incomplete_and_all() {
        var c = make()
        restore(c, triangle)
        drawClicks(c, [{ x: 20, y: 250 }, { x: 60, y: 250 }])
        hoverAt(c, 90, 260)
        compare(findChild(c, "polygonPointSet").count, 6)
        c.clearIncompletePolygon()
        compare(centres(c).map(function (p) { return p.uid }), ["0", "0", "0"])
        c.clearIncompletePolygon()
        compare(findChild(c, "polygonPointSet").count, 3)
        c.clearAll()
        compare(findChild(c, "polygonPointSet").count, 0)
        compare(c.getPolygonCnt(), 0)
        compare(c.hoverPolygonUid, "")
        verify(!findChild(c, "polygonRemoveButton").visible)
    }

    function test_paint_counts_by_state() {
        var c = make()
        restore(c, [[{ x: 10, y: 10 }, { x: 200, y: 10 }, { x: 100, y: 200 }],
                    [{ x: 250, y: 10 }, { x: 390, y: 10 }, { x: 300, y: 200 }]])
        hoverAt(c, 200, 280)
        tryCompare(c, "drawPolygonCnt", 2)
        c.state = "showOnlyHovered"
        tryCompare(c, "drawPolygonCnt", 0)
        hoverAt(c, 100, 50)
        tryCompare(c, "drawPolygonCnt", 1)
        c.state = ""
        tryCompare(c, "drawPolygonCnt", 0)
    }
}
