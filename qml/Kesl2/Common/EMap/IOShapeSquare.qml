import QtQuick 2.15

IOShapeBase {
    corners: rectCorners(0.5, 0.5, shapeBlockSize - 1, shapeBlockSize - 1)
}
