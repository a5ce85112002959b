import QtQuick 2.15

// An undo/redo history of any values. Enqueueing after an undo drops the undone elements.
QtObject {
    id: queue
    property var _history: []
    property int _position: 0

    readonly property int numHistory: _history.length
    readonly property var currentElement: _history.length > 0 ? _history[_position] : undefined
    readonly property bool canUndo: _position > 0
    readonly property bool canRedo: _position < _history.length - 1

    function enqueue(data) {
        var h = _history.length > 0 ? _history.slice(0, _position + 1) : []
        h.push(data)
        _position = h.length - 1
        _history = h
    }
    function undo() {
        if (canUndo)
            _position = _position - 1
    }
    function redo() {
        if (canRedo)
            _position = _position + 1
    }
    function clear() {
        _position = 0
        _history = []
    }
}
