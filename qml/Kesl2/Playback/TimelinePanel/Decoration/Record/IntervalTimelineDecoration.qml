import QtQuick 2.15
import Kesl2.Timeline 1.0
import "../../../../KorvQuick/KvTimeline"

// The recording intervals under the timeline's strip: a 14 px bar across its middle with a faint
// white line along its top, one per interval of `qryIntervals` (a model with startTimestampRole and
// endTimestampRole, or a list of {startTimestamp, endTimestamp}; anything else shows nothing). All
// the bars are one painted layer, placed by the timeline's left edge time and scale.
TimelineDecorationWrapper {
    id: root

    property var qryIntervals: null
    property color intervalColor: "#03abd2"
    property real intervalRadius: 3
    property real intervalHeight: 14
    readonly property alias bars: layer

    KvSpanLayer {
        id: layer
        objectName: "intervalBars"
        anchors.fill: parent
        rows: root.qryIntervals
        visualHead: root.timelineHost ? root.timelineHost.visualHeadTimestamp : 0
        msPerPx: root.timelineHost ? root.timelineHost.millisecondPerPixelSize : 0
        barY: Math.round((height - root.intervalHeight) / 2)
        barHeight: root.intervalHeight
        barRadius: root.intervalRadius
        barColor: root.intervalColor
        topLine: true
    }
}
