import QtQuick 2.15

// An output: a ring 4 pixels wide.
IOShapeBase {
    ringWidth: 4
    function tracePath(ctx, s) { ctx.arc(s / 2, s / 2, s / 2 - 2, 0, 2 * Math.PI, false) }
}
