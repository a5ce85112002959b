import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/WindowDragControl"

// The border-less window: resizing from the edges and corners, the drag filter, and the frame
// while maximised or full screen.
TestCase {
    name: "WindowFrame"
    when: windowShown

    property var win: null

    function makeWindow() {
        var c = Qt.createComponent("qrc:/Kesl2/Common/FramelessWindow/FramelessWindow.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null, { x: 100, y: 100, width: 1000, height: 700, visible: true })
        verify(win !== null)
        tryCompare(controls(), "width", 1000)
        tryCompare(controls(), "height", 700)
        return win
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        FullScreenViewModel.setFullScreen(false)
        benchControl.resetFake("ClientSettingsPlugin")
    }
    function controls() { return findChild(win.contentItem, "windowSizeControls") }

    // press: a point inside the area (window coordinates); to: where the pointer goes.
    function test_resize_data() {
        return [
            { tag: "bottom grows", area: "resizeBottom", press: [500, 692], to: [500, 650], x: 100, y: 100, w: 1000, h: 666 },
            { tag: "bottom stops at the minimum", area: "resizeBottom", press: [500, 692], to: [500, 40], x: 100, y: 100, w: 1000, h: 600 },
            { tag: "right grows", area: "resizeRight", press: [992, 300], to: [1200, 300], x: 100, y: 100, w: 1216, h: 700 },
            { tag: "right stops at the minimum", area: "resizeRight", press: [992, 300], to: [100, 300], x: 100, y: 100, w: 800, h: 700 },
            { tag: "left grows", area: "resizeLeft", press: [8, 300], to: [-40, 300], x: 44, y: 100, w: 1056, h: 700 },
            { tag: "left beyond the minimum keeps the right edge", area: "resizeLeft", press: [8, 300], to: [500, 300], x: 300, y: 100, w: 800, h: 700 },
            { tag: "top shrinks", area: "resizeTop", press: [500, 8], to: [500, 66], x: 100, y: 150, w: 1000, h: 650 },
            { tag: "top beyond the minimum keeps the bottom edge", area: "resizeTop", press: [500, 8], to: [500, 400], x: 100, y: 200, w: 1000, h: 600 },
            { tag: "bottom-right corner", area: "resizeBottomRight", press: [992, 692], to: [900, 650], x: 100, y: 100, w: 916, h: 666 },
            { tag: "top-left corner", area: "resizeTopLeft", press: [8, 8], to: [56, 66], x: 140, y: 150, w: 960, h: 650 },
            { tag: "top-right corner", area: "resizeTopRight", press: [992, 8], to: [1100, 66], x: 100, y: 150, w: 1116, h: 650 },
            { tag: "bottom-left corner", area: "resizeBottomLeft", press: [8, 692], to: [-40, 800], x: 44, y: 100, w: 1056, h: 816 },
        ]
    }
    function test_resize(row) {
        makeWindow()
        var area = findChild(controls(), row.area)
        verify(area !== null, row.area)
        var root = win.contentItem
        mousePress(root, row.press[0], row.press[1])
        verify(area.pressed, "the press lands on " + row.area)
        mouseMove(root, row.to[0], row.to[1])
        tryCompare(win, "width", row.w)
        tryCompare(win, "height", row.h)
        tryCompare(win, "x", row.x)
        tryCompare(win, "y", row.y)
        mouseRelease(root, row.to[0], row.to[1])
    }

    Component { id: dragControl; DragControl {} }
    SignalSpy { id: moveSpy; signalName: "moveFor" }

    // Positions relative to a start of 100; "moved" lists what reached the window.
    function test_drag_filter_data() {
        return [
            { tag: "one direction", moves: [103, 105, 106], moved: [3, 5, 6] },
            { tag: "one move back is ignored", moves: [103, 99, 104], moved: [3, 4] },
            { tag: "three moves back are ignored", moves: [103, 99, 99, 99], moved: [3] },
            { tag: "the fourth move back follows", moves: [103, 99, 99, 99, 99], moved: [3, -1] },
            { tag: "a move forward restarts the count", moves: [103, 99, 99, 104, 99, 99, 99], moved: [3, 4] },
            { tag: "negative first", moves: [98, 97, 101], moved: [-2, -3] },
            { tag: "no move", moves: [100], moved: [] },
        ]
    }
    function test_drag_filter(row) {
        var d = createTemporaryObject(dragControl, this)
        moveSpy.clear()
        moveSpy.target = d
        d.startPosition = 100
        for (var i = 0; i < row.moves.length; ++i)
            d.move(row.moves[i])
        var got = []
        for (var j = 0; j < moveSpy.count; ++j)
            got.push(moveSpy.signalArguments[j][0])
        compare(got, row.moved)
    }

    function test_drag_filter_reset() {
        var d = createTemporaryObject(dragControl, this)
        moveSpy.clear()
        moveSpy.target = d
        d.startPosition = 0
        d.move(5)
        d.move(-1)
        d.move(-1)
        d.move(-1)
        d.reset()
        compare(d.direction, 0)
        compare(d.againstCount, 0)
        d.move(-1)
        compare(moveSpy.count, 2, "after reset a move either way is followed")
    }

    function test_drag_adds_floor_of_each_step() {
        makeWindow()
        win.dragBy(2.7, -1.2)
        tryCompare(win, "x", 102)
        tryCompare(win, "y", 98)
    }

    Component {
        id: dragArea
        WindowDragControls {
            width: 400; height: 40
            onMoveX: parent.Window.window.dragBy(diff, 0)
            onMoveY: parent.Window.window.dragBy(0, diff)
        }
    }

    function test_drag_area_resets_on_press() {
        makeWindow()
        var a = dragArea.createObject(win.contentItem, { x: 100, y: 100 })
        a.dragX.direction = 1
        a.dragX.againstCount = 2
        mousePress(a, 50, 10)
        compare(a.dragX.direction, 0)
        compare(a.dragX.againstCount, 0)
        compare(a.dragX.startPosition, 50)
        compare(a.dragY.startPosition, 10)
        mouseMove(a, 55, 12)
        tryCompare(win, "x", 105)
        tryCompare(win, "y", 102)
        mouseRelease(a, 55, 12)
        a.destroy()
    }

    function test_frame_while_maximised_data() {
        return [
            { tag: "maximised", show: "showMaximized", state: Window.Maximized },
            { tag: "full screen", show: "showFullScreen", state: Window.FullScreen },
        ]
    }
    function test_frame_while_maximised(row) {
        makeWindow()
        var bg = findChild(win.contentItem, "framelessBackground")
        compare(bg.anchors.margins, 2)
        verify(controls().enabled)
        win[row.show]()
        tryCompare(win, "visibility", row.state)
        verify(win.fullscreen)
        compare(bg.anchors.margins, 0)
        compare(bg.children[0].anchors.margins, 0)
        verify(!controls().enabled, "the resize areas ignore the pointer")
        win.showNormal()
        tryCompare(win, "visibility", Window.Windowed)
        compare(bg.anchors.margins, 2)
        verify(controls().enabled)
    }
}
