import QtQuick 2.15

// A regular pentagon, a corner up.
IOShapeBase {
    shapeName: "IOShapePentagon"
}
