import QtQuick 2.15

// An output: a ring 4 pixels wide.
IOShapeBase {
    shapeName: "IOShapeDO"
}
