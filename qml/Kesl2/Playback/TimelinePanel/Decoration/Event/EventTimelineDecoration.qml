import QtQuick 2.15
import Kesl2.Timeline 1.0
import "../../../../KorvQuick/KvTimeline"
import "../../Controls/EventControl"
import "../DecorationUtil.js" as DecorationUtil

// The events above the timeline's strip: one 8 px bar per row of the merged event model
// `mdTmlEvents` (startTimestampRole, endTimestampRole, eventTypeRole and mergeItemListRole, the
// merged source items) in its type's colour, with the type's icon above its start; a row merged
// from events of several types carries a gradient of the event colours and the multiple-events
// icon. The pointer on a bar or an icon tells the timeline which types lie there (compHovered),
// leaving tells it compExited. Every event is drawn by one painted layer.
TimelineDecorationWrapper {
    id: root

    property var mdTmlEvents: null
    readonly property alias bars: layer

    // the picture of each filter name's events
    readonly property var iconOf: ({
        motion: Qt.resolvedUrl("../../../../img/timeline/event_motion.svg"),
        cameraDIDO: Qt.resolvedUrl("../../../../img/timeline/event_dido.svg"),
        pir: Qt.resolvedUrl("../../../../img/timeline/event_pir.svg"),
        tampering: Qt.resolvedUrl("../../../../img/timeline/event_tampering.svg"),
        pptz: Qt.resolvedUrl("../../../../img/timeline/event_pptz.svg"),
        vca: Qt.resolvedUrl("../../../../img/timeline/event_vca.svg")
    })

    // each known type code's colour and picture, the look of other codes and of merged types
    function styles() {
        var out = {
            "default": { color: EventType.colorMap.none },
            "multiple": {
                icon: Qt.resolvedUrl("../../../../img/timeline/event_multiple.svg"),
                gradient: [[0.17, "#d9000e"], [0.33, "#f97d0e"], [0.5, "#bdc3c7"], [0.67, "#8e44ad"],
                           [0.83, "#f5d76e"], [1, "#89c4f4"]]
            }
        }
        for (var name in EventType.type) {
            var code = EventType.type[name]
            if (typeof code !== "number")
                continue
            var filter = EventUtil.filterNameOf(code)
            out[String(code)] = { color: EventType.colorMap[filter], icon: iconOf[filter] || "" }
        }
        return out
    }

    KvSpanLayer {
        id: layer
        objectName: "eventBars"
        anchors.fill: parent
        rows: DecorationUtil.formOf(root.mdTmlEvents) === "model" ? root.mdTmlEvents : null
        kindStyles: root.styles()
        visualHead: root.timelineHost ? root.timelineHost.visualHeadTimestamp : 0
        msPerPx: root.timelineHost ? root.timelineHost.millisecondPerPixelSize : 0
        barY: 32
        barHeight: 8
        barRadius: 2
        iconY: barY - 15
        hitBars: true
        hitIcons: true
        onSpanHovered: {
            if (root.timelineHost && root.timelineHost.compHovered)
                root.timelineHost.compHovered(kinds, start, { host: layer, pos: pos })
        }
        onSpanExited: {
            if (root.timelineHost && root.timelineHost.compExited)
                root.timelineHost.compExited()
        }
    }
}
