import QtQuick 2.15

IOShapeBase {
    function tracePath(ctx, s) { ctx.rect(0.5, 0.5, s - 1, s - 1) }
}
