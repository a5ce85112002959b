import QtQuick 2.15

// A five-pointed star: outer radius half the block, inner a quarter.
IOShapeBase {
    corners: starPoints(shapeBlockSize, 5, shapeBlockSize / 2 - 0.5, shapeBlockSize / 4)
}
