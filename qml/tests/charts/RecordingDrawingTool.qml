import QtQuick 2.15

// A drawing tool that records every call, in order, as {call, args}, instead of drawing.
QtObject {
    property var context: null
    property var calls: []

    function _record(name, args) { calls.push({ call: name, args: Array.prototype.slice.call(args) }) }
    function eraseCanvas() { _record("eraseCanvas", arguments) }
    function drawLine(begin, end, color, width) { _record("drawLine", arguments) }
    function drawRectangle(corner, w, h, color) { _record("drawRectangle", arguments) }
    function drawCircle(centre, r, color) { _record("drawCircle", arguments) }
    function drawPath(points, width, color) { _record("drawPath", arguments) }
    function drawPathFill(points, color) { _record("drawPathFill", arguments) }
    function drawText(pixelSize, fontName, color, text, position) { _record("drawText", arguments) }

    function names() { return calls.map(function (c) { return c.call }) }
    function of(name) { return calls.filter(function (c) { return c.call === name }) }
}
