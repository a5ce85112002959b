import QtQuick 2.15
import "../../../js/Logger.js" as Logger
import "Record.js" as Record

// Stands in for the timeline's decorations and range selection until they are built: the layers
// (recording intervals, bookmarks, events) and the range controls that choose an export or a
// bookmark range. It keeps the range state the panel reads (writable here: the range selector will
// own it), shows the play head for a second when asked, and logs every call it gets.
Item {
    id: root

    // "export" or "bookmark" while a range is being chosen, else ""
    property string rangeKind: ""
    readonly property bool isRangeSelecting: rangeKind !== ""
    property real selectedRangeStart: 0
    property real selectedRangeEnd: 0
    readonly property real selectedRangeMiddle: selectedRangeStart + (selectedRangeEnd - selectedRangeStart) / 2
    property real selectedRangeCenterX: 0
    property bool resetPlayStartInRangeSelect: false
    readonly property bool showIndicator: indicatorTimer.running
    property var bookmarkModel: null
    property var recIntervalModel: null
    property var eventMergeModel: null
    // the recording-interval layer the timeline shows under its strip (none yet)
    readonly property Component intervalLayer: null

    signal bookmarkClicked(var bmkID, real timestamp)
    signal pauseViewCell()
    signal openRightClickMenu(var pos)

    function openWith(kind) {
        Record.call(Logger, "decorations", "openWith", arguments)
        rangeKind = kind
        resetPlayStartInRangeSelect = true
    }
    function close() {
        Record.call(Logger, "decorations", "close", arguments)
        rangeKind = ""
    }
    function updateExportSection(timestamp) { Record.call(Logger, "decorations", "updateExportSection", arguments) }
    // the export indicator control: the play head shows for a second during range selection
    function showIndicatorForAWhile() { indicatorTimer.restart() }

    Timer {
        id: indicatorTimer
        interval: 1000
    }
}
