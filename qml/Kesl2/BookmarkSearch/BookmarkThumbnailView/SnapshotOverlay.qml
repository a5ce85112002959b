import QtQuick 2.15

// Hides the right view of a side-by-side stereo picture. The picture is drawn left-aligned at twice
// the cell's width, so that its left view fills (most of) the cell; whatever of the right view
// still reaches into the cell is covered, from the middle of the painted picture to the cell's end.
Rectangle {
    property Item picture: null
    readonly property real middle: picture ? picture.x + picture.paintedWidth / 2 : 0

    color: "#34393d"
    x: middle
    width: parent ? Math.max(0, parent.width - middle) : 0
    height: parent ? parent.height : 0
}
