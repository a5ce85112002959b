import QtQuick 2.15
import "js/Timeline.js" as Timeline

// A decoration of the timeline from start to end (ms): placed against the slices the timeline holds
// on creation, when start or end change and on each repaint of the timeline; hidden when it lies
// wholly outside them. A KvTimeline host places its decorations itself on a repaint (it keeps their
// spans and knows which are shown, so a step of playback moves only those); another host's repaint
// signal is followed item by item.
Item {
    id: root
    property var hostTml: null
    property real start: 0
    property real end: 0

    QtObject {
        id: inner
        // what the host keeps of this item: {item, start, end, shown, listed}, made once (never a binding:
        // the host holds this very object)
        property var entry: null
        property var attachedTo: null

        function own() {
            if (!entry)
                entry = { item: root, start: root.start, end: root.end, shown: root.visible }
            return entry
        }
        function attach() {
            own()
            var host = (hostTml && hostTml.attachDecoration && hostTml.placeDecoration) ? hostTml : null
            // already there (the host set at creation, then completion): finding the entry again in
            // the host's list would cost a walk of it per item, for every item made
            if (host === attachedTo)
                return
            if (attachedTo && attachedTo.detachDecoration)
                attachedTo.detachDecoration(entry)
            attachedTo = host
            if (attachedTo)
                attachedTo.attachDecoration(entry)
        }
    }

    function place() {
        var tl = hostTml
        if (!tl)
            return
        if (inner.attachedTo) {
            inner.attachedTo.placeDecoration(inner.own())
            return
        }
        Timeline.placeDecoration(inner.own(), tl.bufferHeadTimestamp, tl.bufferTailTimestamp, tl.visualHeadTimestamp,
                                 tl.millisecondPerPixelSize)
    }

    onStartChanged: {
        inner.own().start = start
        place()
    }
    onEndChanged: {
        inner.own().end = end
        place()
    }
    onHostTmlChanged: {
        inner.attach()
        place()
    }
    Component.onCompleted: {
        inner.attach()
        place()
    }
    Component.onDestruction: {
        if (inner.attachedTo)
            inner.attachedTo.detachDecoration(inner.entry)
    }

    Connections {
        target: inner.attachedTo ? null : root.hostTml
        ignoreUnknownSignals: true
        function onRepaint() { root.place() }
    }
}
