import QtQuick 2.15

// A filled square.
IOShapeBase {
    shapeName: "IOShapeSquare"
}
