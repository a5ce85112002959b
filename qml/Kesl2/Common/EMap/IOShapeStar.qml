import QtQuick 2.15

// A five-pointed star: outer radius half the block, inner a quarter.
IOShapeBase {
    function tracePath(ctx, s) { polygon(ctx, starPoints(s, 5, s / 2 - 0.5, s / 4)) }
}
