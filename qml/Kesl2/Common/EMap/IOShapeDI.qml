import QtQuick 2.15

// An input: a 10 x 18 bar in the middle of the block.
IOShapeBase {
    shapeName: "IOShapeDI"
}
