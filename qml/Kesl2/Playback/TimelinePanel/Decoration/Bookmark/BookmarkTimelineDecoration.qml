import QtQuick 2.15
import Kesl2.Timeline 1.0
import KExtension.Preferences 1.0
import "../../../../KorvQuick/KvTimeline"
import "../DecorationUtil.js" as DecorationUtil

// The bookmarks above the timeline's strip: one transparent 14 px bar per row of `mdTmlBookmarks`
// (idRole, startTimestampRole, endTimestampRole) holding the parts that `qryIntervals` (the
// recording intervals) cover, in the important-hint colour, and a bookmark icon centred on its
// start, 12 px from the top (the large one 9 px while the pointer is on it, so that both stay
// within the 41 px timeline above the bar). A click on an icon says bookmarkClicked(id, start).
// Every mark is drawn by one painted layer.
TimelineDecorationWrapper {
    id: root

    property var mdTmlBookmarks: null
    property var qryIntervals: null
    property color partColor: (Preferences.settings.style && Preferences.settings.style.common
                               && Preferences.settings.style.common.importantHintColor) || "#f5a623"
    readonly property int bookmarkCnt: DecorationUtil.formOf(mdTmlBookmarks) === "model" ? layer.count : 0
    readonly property alias marks: layer

    signal bookmarkClicked(var bmkID, real timestamp)

    KvSpanLayer {
        id: layer
        objectName: "bookmarkMarks"
        anchors.fill: parent
        rows: DecorationUtil.formOf(root.mdTmlBookmarks) === "model" ? root.mdTmlBookmarks : null
        cover: root.qryIntervals
        visualHead: root.timelineHost ? root.timelineHost.visualHeadTimestamp : 0
        msPerPx: root.timelineHost ? root.timelineHost.millisecondPerPixelSize : 0
        barY: 26
        barHeight: 14
        barRadius: 3
        coverColor: root.partColor
        icon: "../../../../img/timeline/bookmark.svg"
        hoverIcon: "../../../../img/timeline/bookmark_large.svg"
        iconY: 12
        hoverIconY: 9
        hitIcons: true
        clickable: true
        onSpanClicked: root.bookmarkClicked(id, start)
    }
}
