import QtQuick 2.15

// A five-pointed star: outer radius half the block, inner a quarter.
IOShapeBase {
    shapeName: "IOShapeStar"
}
