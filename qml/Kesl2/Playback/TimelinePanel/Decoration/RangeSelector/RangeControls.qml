import QtQuick 2.15
import "../.."

// Ties the current range selector to the timeline panel: it opens a range over one slice width
// ending at the play head (pausing playback), keeps the chosen range, previews and shows the
// touched end while it moves, passes the export limit to the controls and a right click on the
// range to the menu, and puts the timeline at the touched end when the range closes in pause.
QtObject {
    id: root

    property var rangeSelector: null
    property var previewAgent: null
    property var tmlCtrls: null
    property var kvTml: null
    property var timelinePanel: null
    property var checkIfExceedBoundaryAndMoveTimelineTo: null
    property int tmlPlayStatus: TimelineStatus.stop
    readonly property real selectedRangeStart: core.start
    readonly property real selectedRangeEnd: core.end
    readonly property real selectedRangeMiddle: core.start + (core.end - core.start) / 2
    readonly property real selectedRangeCenterX: core.centerX
    readonly property bool isRangeSelecting: core.selecting
    property bool resetPlayStartInRangeSelect: false

    signal pauseViewCell()
    signal openRightClickMenu(var pos)

    function openWith(obj) {
        if (!obj || !kvTml)
            return
        // the range being chosen stays as the user left it
        if (obj === rangeSelector && core.selecting && obj.visible)
            return
        if (rangeSelector && rangeSelector !== obj && rangeSelector.visible)
            rangeSelector.resetExportSection()
        rangeSelector = obj
        var centre = kvTml.indicator.x + kvTml.indicator.width / 2
        var to = kvTml.getTimestampByPos(centre)
        var from = kvTml.getTimestampByPos(centre - kvTml.sliceWidth)
        resetPlayStartInRangeSelect = true
        core.selecting = true
        obj.openSection(from, to)
        if (tmlPlayStatus === TimelineStatus.playing || tmlPlayStatus === TimelineStatus.rewinding)
            pauseViewCell()
    }
    function close() {
        core.selecting = false
        if (rangeSelector)
            rangeSelector.resetExportSection()
    }
    // A date typed during range selection moves the touched end; the range stays ordered.
    function updateExportSection(t) {
        var s = rangeSelector
        if (!s || !core.selecting)
            return
        s.moveTouchedEnd(t)
        if (checkIfExceedBoundaryAndMoveTimelineTo)
            checkIfExceedBoundaryAndMoveTimelineTo(t)
    }
    function touched() { return rangeSelector ? rangeSelector.touchedTimestamp() : 0 }
    function previewTouched() {
        if (previewAgent)
            previewAgent.kick(touched())
    }
    function showTouched(t) {
        if (tmlCtrls)
            tmlCtrls.updateCalendarAndTime(t)
    }

    property QtObject core: QtObject {
        property real start: 0
        property real end: 0
        property real centerX: root.timelinePanel ? root.timelinePanel.width / 2 : 0
        property bool selecting: false
    }

    property Connections selectorLink: Connections {
        target: root.rangeSelector
        function onStartChanged() {
            var s = root.rangeSelector
            root.core.start = s.start
            if (s.visible && s.touchedLeft) {
                root.previewTouched()
                root.showTouched(s.start)
                root.resetPlayStartInRangeSelect = true
            }
        }
        function onEndChanged() {
            var s = root.rangeSelector
            root.core.end = s.end
            if (s.visible && !s.touchedLeft) {
                root.previewTouched()
                root.showTouched(s.end)
                root.resetPlayStartInRangeSelect = true
            }
        }
        function onEdited() { root.pauseViewCell() }
        function onInvalidChanged() {
            if (root.tmlCtrls)
                root.tmlCtrls.invalidExport = root.rangeSelector.invalid
        }
        function onClicked(mouse, pos) {
            if (mouse.button === Qt.RightButton) {
                var at = root.timelinePanel ? root.rangeSelector.mapToItem(root.timelinePanel, pos, mouse.y)
                                            : Qt.point(pos, mouse.y)
                root.openRightClickMenu(at)
            } else if (mouse.button === Qt.LeftButton) {
                root.rangeSelector.forceActiveFocus()
            }
            root.previewTouched()
        }
        function onExited(restartTimestamp) {
            if (root.tmlPlayStatus === TimelineStatus.pause && root.kvTml)
                root.kvTml.setDate(restartTimestamp)
        }
        function onCenterPosChanged(pos) { root.core.centerX = pos }
        function onUpdateDateTime(timestamp) { root.showTouched(timestamp) }
        function onRangDragging() {
            if (root.kvTml)
                root.kvTml.setHoverCursorInvisible()
        }
    }

    // a left click on the timeline moves the nearer end of an open range there
    property Connections timelineLink: Connections {
        target: root.kvTml
        function onClicked(mouse, pos) {
            var s = root.rangeSelector
            if (!root.core.selecting || !s || !s.visible || mouse.button !== Qt.LeftButton)
                return
            s.setExportRange(pos)
            s.edited()
            root.previewTouched()
        }
        function onDraggingStopToSetTimeChanged() {
            if (root.rangeSelector && root.rangeSelector.visible)
                root.rangeSelector.centerPosChanged(root.rangeSelector.centre())
        }
    }
}
