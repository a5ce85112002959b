import QtQuick 2.15

// Holds the place of a panel of the GPS map: it shows nothing yet and keeps the calls it gets, in
// order, as {name, args}.
Item {
    id: root
    visible: false

    readonly property var _store: ({ calls: [] })

    function record(name, args) {
        _store.calls.push({ name: name, args: Array.prototype.slice.call(args) })
    }
    function recordedCalls() { return _store.calls.slice() }
    function callsOf(name) { return _store.calls.filter(function (c) { return c.name === name }) }
    function clearCalls() { _store.calls.length = 0 }
}
