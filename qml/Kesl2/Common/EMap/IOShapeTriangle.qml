import QtQuick 2.15

// A triangle, a corner up.
IOShapeBase {
    shapeName: "IOShapeTriangle"
}
