import QtQuick 2.15

// A decoration of the timeline from start to end (ms): placed against the slices the timeline holds
// on creation, when start or end change and on each repaint of the timeline; hidden when it lies
// wholly outside them.
Item {
    id: root
    property var hostTml: null
    property real start: 0
    property real end: 0

    function place() {
        if (!hostTml)
            return
        var head = hostTml.bufferHeadTimestamp
        var tail = hostTml.bufferTailTimestamp
        if (end < head || start > tail) {
            visible = false
            return
        }
        var from = Math.max(start, head)
        x = hostTml.getPosByTimestamp(from)
        width = hostTml.getTimeDurationToPixel(Math.min(end, tail) - from)
        visible = true
    }

    onStartChanged: place()
    onEndChanged: place()
    onHostTmlChanged: place()
    Component.onCompleted: place()

    Connections {
        target: root.hostTml
        function onRepaint() { root.place() }
    }
}
