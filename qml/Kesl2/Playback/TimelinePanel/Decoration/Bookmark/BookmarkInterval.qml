import QtQuick 2.15
import KExtension.Preferences 1.0
import "../DecorationUtil.js" as DecorationUtil
import ".."

// The recorded parts of a bookmark's span start..end: one rectangle per recording interval of
// `qryIntervals` that overlaps it, in the important-hint colour, redrawn when the span, the width
// or the intervals change.
Item {
    id: root

    property var qryIntervals: null
    // the intervals already read and indexed (DecorationUtil.indexIntervals) by the layer, which
    // reads its model once for all its bookmarks; else they are read from qryIntervals here
    property var indexedIntervals: null
    property real start: 0
    property real end: 0
    property color partColor: (Preferences.settings.style && Preferences.settings.style.common
                               && Preferences.settings.style.common.importantHintColor) || "#f5a623"
    readonly property var parts: core.parts

    QtObject {
        id: core
        property var parts: []
        // nothing is read before every property is set: a bookmark made with the layer's indexed
        // intervals must not read the whole interval model on its own first
        property bool ready: false
        function refresh() {
            if (!ready)
                return
            var indexed = root.indexedIntervals
                          || DecorationUtil.indexIntervals(DecorationUtil.intervalsOf(root.qryIntervals))
            parts = DecorationUtil.recordedParts(indexed, root.start, root.end, root.width)
        }
    }

    onStartChanged: core.refresh()
    onEndChanged: core.refresh()
    onWidthChanged: core.refresh()
    onQryIntervalsChanged: core.refresh()
    onIndexedIntervalsChanged: core.refresh()
    Component.onCompleted: {
        core.ready = true
        core.refresh()
    }

    ModelWatch {
        model: root.indexedIntervals ? null : root.qryIntervals
        onChanged: core.refresh()
    }

    Repeater {
        model: core.parts
        delegate: Rectangle {
            objectName: "recordedPart"
            x: modelData.x
            width: modelData.width
            height: root.height
            radius: 3
            color: root.partColor
        }
    }
}
