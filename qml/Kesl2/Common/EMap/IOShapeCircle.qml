import QtQuick 2.15

IOShapeBase {
    corners: circlePoints(shapeBlockSize, shapeBlockSize / 2 - 0.5)
}
