import QtQuick 2.15

// A filled circle.
IOShapeBase {
    shapeName: "IOShapeCircle"
}
