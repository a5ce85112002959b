import QtQuick 2.15

// The operation log of the cameras and maps a view shows. For now it keeps each call with its
// arguments in `calls` (name, args) and sends nothing to the server.
QtObject {
    id: logger

    property var calls: []

    function _record(name, args) {
        var copy = Array.prototype.slice.call(args).map(function (a) {
            return Array.isArray(a) ? a.slice() : a
        })
        calls = calls.concat([{ name: name, args: copy }])
    }

    function playCamera(nodeIDs, original, current) { _record("playCamera", arguments) }
    function removeCamera(original, current) { _record("removeCamera", arguments) }
    function playEMap(targetIDs, originalIDs, resultIDs) { _record("playEMap", arguments) }
    function removeEMap(originalIDs, resultIDs) { _record("removeEMap", arguments) }
}
