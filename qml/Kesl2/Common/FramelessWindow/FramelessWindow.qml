import QtQuick 2.15
import QtQuick.Window 2.15

// Border-less top-level window with its own frame: resize areas along its inside and the answers
// to them, and dragBy() for the drag areas of its title. Maximised or full screen, the frame has
// no margin and no resize areas, since the window manager owns the geometry then.
Window {
    id: win
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 1600
    height: 1000
    minimumWidth: 800
    minimumHeight: 600
    color: "transparent"

    readonly property int shadowLength: 2
    readonly property int borderLength: 2
    readonly property int mouseEffectLength: 16
    readonly property bool fullscreen: visibility === Window.Maximized || visibility === Window.FullScreen
    default property alias content: contentArea.data

    // Answers to the resize areas (positions in window coordinates, the areas fill the window).
    function resizeBottom(requiredHeight) {
        height = Math.max(requiredHeight + mouseEffectLength, minimumHeight)
    }
    function resizeRight(requiredWidth) {
        width = Math.max(requiredWidth + mouseEffectLength, minimumWidth)
    }
    // The left and top edges move the window too; at the minimum size the opposite edge stays put.
    function resizeLeft(requiredX) {
        var next = edgeMove(x, width, minimumWidth, requiredX)
        x = next.pos
        width = next.size
    }
    function resizeTop(requiredY) {
        var next = edgeMove(y, height, minimumHeight, requiredY)
        y = next.pos
        height = next.size
    }
    function edgeMove(pos, size, minimum, required) {
        var newSize = size - required + mouseEffectLength
        var newPos = pos + required - mouseEffectLength
        if (newSize < minimum)
            return { pos: newPos + (newSize - minimum), size: minimum }
        return { pos: newPos, size: newSize }
    }
    // A drag area's filtered step; sub-pixel parts are dropped so the window never drifts.
    function dragBy(dx, dy) {
        x += Math.floor(dx)
        y += Math.floor(dy)
    }

    Rectangle {
        id: background
        objectName: "framelessBackground"
        anchors.fill: parent
        anchors.margins: win.fullscreen ? 0 : win.shadowLength
        color: "#181a1c"

        Item {
            id: contentArea
            anchors.fill: parent
            anchors.margins: win.fullscreen ? 0 : win.borderLength
        }
    }

    WindowSizeControls {
        objectName: "windowSizeControls"
        anchors.fill: parent
        enabled: !win.fullscreen
        mouseEffectLength: win.mouseEffectLength
        onMoveTop: win.resizeTop(y)
        onMoveBottom: win.resizeBottom(height)
        onMoveLeft: win.resizeLeft(x)
        onMoveRight: win.resizeRight(width)
    }
}
