import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"
import "../DecorationUtil.js" as DecorationUtil
import "."

// The events above the timeline's strip, in a band 20 px high 26 px below its top: one bar per row
// of the merged event model `mdTmlEvents` (startTimestampRole, endTimestampRole, eventTypeRole and
// mergeItemListRole, the merged source items).
TimelineDecorationWrapper {
    id: root

    property var mdTmlEvents: null

    Item {
        objectName: "eventBand"
        y: 26
        width: root.width
        height: 20

        Repeater {
            objectName: "eventRepeater"
            model: DecorationUtil.formOf(root.mdTmlEvents) === "model" ? root.mdTmlEvents : null
            delegate: EventDelegate {
                objectName: "eventDelegate"
                hostTml: root.timelineHost
                y: 6
                eventType: model.eventTypeRole
                mergeItems: model.mergeItemListRole
                start: model.startTimestampRole
                end: DecorationUtil.endOf(model)
            }
        }
    }
}
