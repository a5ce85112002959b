import QtQuick 2.15

IOShapeBase {
    function tracePath(ctx, s) { polygon(ctx, [[s / 2, 0.5], [s - 0.5, s - 0.5], [0.5, s - 0.5]]) }
}
