import QtQuick 2.15

// A regular pentagon, a corner up.
IOShapeBase {
    function tracePath(ctx, s) { polygon(ctx, starPoints(s, 5, s / 2 - 0.5, 0)) }
}
