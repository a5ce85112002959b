import QtQuick 2.15
import "../BorderResizeControl"

// The window's eight resize areas. A corner reports the two edges it joins, so the window needs
// only the four edge answers (moveTop, moveBottom, moveLeft, moveRight).
BorderResizeControl {
    onMoveTopLeft: { moveLeft(x); moveTop(y) }
    onMoveTopRight: { moveRight(width); moveTop(y) }
    onMoveBottomLeft: { moveLeft(x); moveBottom(height) }
    onMoveBottomRight: { moveRight(width); moveBottom(height) }
}
