import QtQuick 2.15

IOShapeBase {
    function tracePath(ctx, s) { ctx.arc(s / 2, s / 2, s / 2 - 0.5, 0, 2 * Math.PI, false) }
}
