import QtQuick 2.15

// A pointer area that drags its window: reports filtered steps as moveX / moveY. The start
// position is the press point in this area; the area moves with the window, so each pointer
// position is already the step since the last one.
MouseArea {
    id: root

    signal moveX(real diff)
    signal moveY(real diff)

    readonly property DragControl dragX: DragControl { onMoveFor: root.moveX(diff) }
    readonly property DragControl dragY: DragControl { onMoveFor: root.moveY(diff) }

    acceptedButtons: Qt.LeftButton
    onPressed: {
        forceActiveFocus()
        dragX.reset()
        dragY.reset()
        dragX.startPosition = mouse.x
        dragY.startPosition = mouse.y
        cursorShape = Qt.SizeAllCursor
    }
    onPositionChanged: {
        if (!pressed)
            return
        dragX.move(mouse.x)
        dragY.move(mouse.y)
    }
    onReleased: cursorShape = Qt.ArrowCursor
}
