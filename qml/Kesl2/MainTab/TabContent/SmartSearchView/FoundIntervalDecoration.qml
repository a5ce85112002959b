import QtQuick 2.15
import Kesl2.Timeline 1.0
import "../../../KorvQuick/KvTimeline"

// The found intervals of a smart search under a timeline: one 8 px green bar along the bottom of
// the strip per interval (a list of {startTimestamp, endTimestamp} or a model with
// startTimestampRole and endTimestampRole), placed by the timeline's left edge time and scale.
TimelineDecorationWrapper {
    id: root

    property var qryIntervals: null
    readonly property color sectionColor: "#30f25a"
    readonly property int sectionHeight: 8
    readonly property alias bars: layer

    KvSpanLayer {
        id: layer
        objectName: "foundIntervalBars"
        anchors.fill: parent
        rows: root.qryIntervals
        visualHead: root.timelineHost ? root.timelineHost.visualHeadTimestamp : 0
        msPerPx: root.timelineHost ? root.timelineHost.millisecondPerPixelSize : 0
        barY: height - root.sectionHeight
        barHeight: root.sectionHeight
        barRadius: 0
        barColor: root.sectionColor
    }
}
