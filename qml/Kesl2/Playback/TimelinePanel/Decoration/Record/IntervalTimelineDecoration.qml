import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"
import "../DecorationUtil.js" as DecorationUtil
import "."

// The recording intervals under the timeline's strip: a band 20 px high across its middle, one bar
// per interval of `qryIntervals` (a model with startTimestampRole and endTimestampRole, or a list
// of {startTimestamp, endTimestamp}; anything else shows nothing).
TimelineDecorationWrapper {
    id: root

    property var qryIntervals: null
    property color intervalColor: "#03abd2"
    property real intervalRadius: 3
    property real intervalHeight: 14
    property color intervalBorderColor: "#ffffff"
    property real intervalBorderWidth: 0
    readonly property string form: DecorationUtil.formOf(qryIntervals)

    Item {
        id: band
        objectName: "intervalBand"
        y: (root.height - height) / 2
        width: root.width
        height: 20

        Repeater {
            objectName: "intervalRepeater"
            model: root.form === "unknown" ? null : root.qryIntervals
            delegate: IntervalDelegate {
                objectName: "intervalDelegate"
                hostTml: root.timelineHost
                listVersionModel: root.form === "list"
                y: (band.height - height) / 2
                height: root.intervalHeight
                color: root.intervalColor
                radius: root.intervalRadius
                borderColor: root.intervalBorderColor
                borderWidth: root.intervalBorderWidth
                start: listVersionModel ? modelData.startTimestamp : model.startTimestampRole
                end: listVersionModel ? modelData.endTimestamp : DecorationUtil.endOf(model)
            }
        }
    }
}
