import QtQuick 2.15

// An output: a ring 4 pixels wide.
IOShapeBase {
    ringWidth: 4
    corners: circlePoints(shapeBlockSize, shapeBlockSize / 2 - 2)
}
