import QtQuick 2.15
import KExtension.LayoutSnapshot 1.0

// A layout's thumbnail: getLayoutSnapshot(lineColor, bgColor, cellRect, circleIdx) gives the
// module's picture of the cells (cellRect: [x, y, width, height] fractions), drawn at targetWidth
// by targetHeight.
LayoutSnapshot {
}
