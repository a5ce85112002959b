import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"
import "../DecorationUtil.js" as DecorationUtil
import ".."
import "."

// The bookmarks above the timeline's strip, in a band 20 px high 23 px below its top: one mark per
// row of `mdTmlBookmarks` (idRole, startTimestampRole, endTimestampRole) with the parts of it that
// `qryIntervals` (the recording intervals) cover.
TimelineDecorationWrapper {
    id: root

    property var mdTmlBookmarks: null
    property var qryIntervals: null
    readonly property int bookmarkCnt: DecorationUtil.formOf(mdTmlBookmarks) === "model" ? repeater.count : 0

    signal bookmarkClicked(var bmkID, real timestamp)

    // the recording intervals read once for every bookmark, again when they change
    QtObject {
        id: core
        property var indexed: []
        function refresh() { indexed = DecorationUtil.indexIntervals(DecorationUtil.intervalsOf(root.qryIntervals)) }
    }
    onQryIntervalsChanged: core.refresh()
    Component.onCompleted: core.refresh()
    ModelWatch {
        model: root.qryIntervals
        onChanged: core.refresh()
    }

    Item {
        objectName: "bookmarkBand"
        y: 23
        width: root.width
        height: 20

        Repeater {
            id: repeater
            model: DecorationUtil.formOf(root.mdTmlBookmarks) === "model" ? root.mdTmlBookmarks : null
            delegate: BookmarkDelegate {
                objectName: "bookmarkDelegate"
                hostTml: root.timelineHost
                y: 3
                qryIntervals: root.qryIntervals
                indexedIntervals: core.indexed
                bookmarkId: model.idRole
                start: model.startTimestampRole
                end: DecorationUtil.endOf(model)
                onClicked: root.bookmarkClicked(bmkID, timestamp)
            }
        }
    }
}
