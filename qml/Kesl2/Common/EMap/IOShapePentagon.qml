import QtQuick 2.15

// A regular pentagon, a corner up.
IOShapeBase {
    corners: starPoints(shapeBlockSize, 5, shapeBlockSize / 2 - 0.5, 0)
}
