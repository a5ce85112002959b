import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"
import "../DecorationUtil.js" as DecorationUtil
import "."

// The thumbnail marks of the thumbnail search's player: one mark per row of `mdTmlThumbnails`
// (idRole, startTimestampRole, endUtcTSRole).
TimelineDecorationWrapper {
    id: root

    property var mdTmlThumbnails: null

    signal thumbnailClicked(var bmkID, real timestamp)

    Item {
        objectName: "thumbnailBand"
        width: root.width
        height: 20

        Repeater {
            model: DecorationUtil.formOf(root.mdTmlThumbnails) === "model" ? root.mdTmlThumbnails : null
            delegate: ThumbnailDelegate {
                objectName: "thumbnailDelegate"
                hostTml: root.timelineHost
                height: 20
                thumbnailId: model.idRole
                start: model.startTimestampRole
                end: DecorationUtil.endOf(model)
                onClicked: root.thumbnailClicked(bmkID, timestamp)
            }
        }
    }
}
