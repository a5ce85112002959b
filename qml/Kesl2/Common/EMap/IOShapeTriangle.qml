import QtQuick 2.15

IOShapeBase {
    corners: [[shapeBlockSize / 2, 0.5], [shapeBlockSize - 0.5, shapeBlockSize - 0.5], [0.5, shapeBlockSize - 0.5]]
}
