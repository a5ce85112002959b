import QtQuick 2.15
import "Record"
import "Bookmark"
import "Event"
import "RangeSelector"
import "Export"
import ".."
import "../../../KorvQuick/KvTimeline"
import "../../../js/Logger.js" as Logger

// What the timeline panel puts on its timeline: the recording intervals under the strip, the
// bookmarks and events above it, and the two range selectors (the export range, limited to six
// hours, and the bookmark range) with the controls that tie the open one to the panel. The layers
// are the timeline's to make: the panel hands them over (intervalLayer, aboveLayers).
Item {
    id: root

    property var kvTml: null
    property var previewAgent: null
    property var tmlCtrls: null
    property var timelinePanel: null
    property var checkIfExceedBoundaryAndMoveTimelineTo: null
    property int tmlPlayStatus: TimelineStatus.stop
    property var bookmarkModel: null
    property var recIntervalModel: null
    property var eventMergeModel: null

    // "export" or "bookmark" while a range is being chosen, else ""
    readonly property string rangeKind: !controls.isRangeSelecting || !controls.rangeSelector ? ""
                                        : controls.rangeSelector === exportRange ? "export" : "bookmark"
    readonly property bool isRangeSelecting: controls.isRangeSelecting
    readonly property real selectedRangeStart: controls.selectedRangeStart
    readonly property real selectedRangeEnd: controls.selectedRangeEnd
    readonly property real selectedRangeMiddle: controls.selectedRangeMiddle
    readonly property real selectedRangeCenterX: controls.selectedRangeCenterX
    property alias resetPlayStartInRangeSelect: controls.resetPlayStartInRangeSelect
    readonly property bool showIndicator: indicatorTimer.running
    readonly property var currentRange: controls.isRangeSelecting ? controls.rangeSelector : null
    readonly property Component intervalLayer: intervalComponent
    readonly property var aboveLayers: [bookmarkComponent, eventComponent, rangeComponent]
    // the two range selectors, once the timeline has made them
    property var exportRange: null
    property var bookmarkRange: null

    signal bookmarkClicked(var bmkID, real timestamp)
    signal pauseViewCell()
    signal openRightClickMenu(var pos)

    function openWith(kind) {
        var selector = kind === "export" ? exportRange : kind === "bookmark" ? bookmarkRange : null
        if (selector)
            controls.openWith(selector)
        else
            Logger.error("openWith: no range selector for \"" + kind + "\"", "TimelinePanel")
    }
    function close() { controls.close() }
    function updateExportSection(timestamp) { controls.updateExportSection(timestamp) }
    // the export indicator control: the play head shows for a second during range selection
    function showIndicatorForAWhile() { indicatorTimer.restart() }

    Timer {
        id: indicatorTimer
        interval: 1000
    }

    RangeControls {
        id: controls
        previewAgent: root.previewAgent
        tmlCtrls: root.tmlCtrls
        kvTml: root.kvTml
        timelinePanel: root.timelinePanel
        checkIfExceedBoundaryAndMoveTimelineTo: root.checkIfExceedBoundaryAndMoveTimelineTo
        tmlPlayStatus: root.tmlPlayStatus
        onPauseViewCell: root.pauseViewCell()
        onOpenRightClickMenu: root.openRightClickMenu(pos)
    }

    Component {
        id: intervalComponent
        IntervalTimelineDecoration { objectName: "intervalLayer"; qryIntervals: root.recIntervalModel }
    }
    Component {
        id: eventComponent
        EventTimelineDecoration { objectName: "eventLayer"; mdTmlEvents: root.eventMergeModel }
    }
    Component {
        id: bookmarkComponent
        BookmarkTimelineDecoration {
            objectName: "bookmarkLayer"
            mdTmlBookmarks: root.bookmarkModel
            qryIntervals: root.recIntervalModel
            onBookmarkClicked: root.bookmarkClicked(bmkID, timestamp)
        }
    }

    // the range selectors stand in the timeline's upper layer, over the strip and under the play
    // head; they say here who they are once made
    Component {
        id: rangeComponent
        TimelineDecorationWrapper {
            objectName: "rangeLayer"
            ExportTimelineDecoration {
                id: exportRange
                objectName: "exportRange"
                anchors.fill: parent
                visualHeadTimestamp: root.kvTml ? root.kvTml.visualHeadTimestamp : 0
                millisecondPerPixelSize: root.kvTml && root.kvTml.millisecondPerPixelSize > 0
                                         ? root.kvTml.millisecondPerPixelSize : 1
                hoverCursorVisibled: root.kvTml ? root.kvTml.isHoverCursorVisibled : false
                hoverCursorPosition: root.kvTml ? root.kvTml.hoverCursorPosition : 0
            }
            RangeSelector {
                id: bookmarkRange
                objectName: "bookmarkRange"
                anchors.fill: parent
                visualHeadTimestamp: exportRange.visualHeadTimestamp
                millisecondPerPixelSize: exportRange.millisecondPerPixelSize
                hoverCursorVisibled: exportRange.hoverCursorVisibled
                hoverCursorPosition: exportRange.hoverCursorPosition
            }
            Component.onCompleted: {
                root.exportRange = exportRange
                root.bookmarkRange = bookmarkRange
            }
            // a layer made again replaces this one before this one goes: only its own selectors are let go
            Component.onDestruction: {
                if (controls.rangeSelector === exportRange || controls.rangeSelector === bookmarkRange)
                    root.close()
                if (root.exportRange === exportRange)
                    root.exportRange = null
                if (root.bookmarkRange === bookmarkRange)
                    root.bookmarkRange = null
            }
        }
    }
}
