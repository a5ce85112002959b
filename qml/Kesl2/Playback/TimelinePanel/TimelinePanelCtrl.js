// The timeline panel's handlers: what frame ticks, step clicks, drags, typed dates, zoom clicks and
// mouse buttons do to the timeline and which signals they give the playback mediator. A script of
// the panel's own document: it works on the panel's items (root, core, timeline, controls,
// previewAgent, decorations, menu).

// ---- pure ----

// The timeline's width in a panel `w` wide: 75 % of a panel as wide as maxSize or wider, growing
// to 95 % at the smallest window.
function timelineWidth(w, maxSize, minSize, ratioInMax, ratioInMin) {
    var r = (ratioInMin - ratioInMax) * (Math.max(maxSize, w) - w) / (maxSize - minSize)
    return w * (ratioInMax + Math.min(r, ratioInMin - ratioInMax))
}

// The start of the server-local hour holding t (offsetSec: the server's UTC offset at t).
function wholeHourBefore(t, offsetSec) {
    var local = t + (offsetSec || 0) * 1000
    return t - (((local % 3600000) + 3600000) % 3600000)
}

// ---- state ----

function isRunning() {
    return core.tmlPlayStatus === TimelineStatus.playing || core.tmlPlayStatus === TimelineStatus.rewinding
}

function isStopOrLive() {
    return core.tmlPlayStatus === TimelineStatus.stop || core.tmlPlayStatus === TimelineStatus.live
}

function isTime(t) {
    return typeof t === "number" && isFinite(t)
}

// ---- following playback ----

function hdlrTickTock(t) {
    core.updateRuningTimestamp = t
    if (!decorations.isRangeSelecting) {
        timeline.movingTo(t)
    } else if (isRunning()) {
        timeline.movingTo(t)
        hdlrTickingInExporMode(t)
    } else {
        timeline.moveIndicatorTo(t)
    }
}

// Playback reaching the end of the selected range (the start while rewinding) pauses there, and
// the next play starts from the other end. Compared in whole seconds: frames do not fall on the
// range's milliseconds.
function hdlrTickingInExporMode(t) {
    var sec = Math.floor(t / 1000)
    var start = decorations.selectedRangeStart, end = decorations.selectedRangeEnd
    var rewinding = core.tmlPlayStatus === TimelineStatus.rewinding
    var edge = rewinding ? start : end
    if (rewinding ? sec > Math.floor(start / 1000) : sec < Math.floor(end / 1000))
        return
    root.pauseButtonClicked()
    timeline.movingTo(edge)
    decorations.resetPlayStartInRangeSelect = true
}

// Brings t into the visible span (under the indicator, put back in the middle) when it lies outside.
function checkIfExceedBoundaryAndMoveTimelineTo(t) {
    if (!isTime(t) || (t >= timeline.visualHeadTimestamp && t <= timeline.visualTailTimestamp))
        return false
    timeline.indicator.x = timeline.width / 2 - timeline.indicator.width / 2
    timeline.setDate(t)
    return true
}

// ---- play, rewind and step ----

function hdlrPlayButton() { startRunning(true) }
function hdlrRewindButton() { startRunning(false) }

function startRunning(forward) {
    previewAgent.stop()
    if (core.tmlPlayStatus === (forward ? TimelineStatus.playing : TimelineStatus.rewinding))
        return
    if (decorations.isRangeSelecting && decorations.resetPlayStartInRangeSelect) {
        var from = forward ? decorations.selectedRangeStart : decorations.selectedRangeEnd
        if (!checkIfExceedBoundaryAndMoveTimelineTo(from))
            timeline.moveIndicatorTo(from)
        if (forward)
            root.playOnTimestamp(from)
        else
            root.rewindOnTimestamp(from)
    } else if (forward) {
        root.playButtonClicked()
    } else {
        root.rewindButtonClicked()
    }
    decorations.resetPlayStartInRangeSelect = false
}

function hdlrNextFrameButton() { stepFrame(true) }
function hdlrPreviousFrameButton() { stepFrame(false) }

// An ordinary step is the player's own (undefined), from the time under the indicator while the
// timeline is dragged. In a range, a step past its end starts again at the other end.
function stepFrame(next) {
    previewAgent.stop()
    var emit = function (t) {
        if (next)
            root.nextFrameButtonClicked(t)
        else
            root.previousFrameButtonClicked(t)
    }
    var ordinary = root.dragging ? core.updateRuningTimestamp : undefined
    if (!decorations.isRangeSelecting) {
        emit(ordinary)
        return
    }
    var t = core.updateRuningTimestamp
    checkIfExceedBoundaryAndMoveTimelineTo(t)
    decorations.resetPlayStartInRangeSelect = false
    var sec = Math.floor(t / 1000)
    if (next && sec >= Math.floor(decorations.selectedRangeEnd / 1000))
        emit(decorations.selectedRangeStart)
    else if (!next && sec <= Math.floor(decorations.selectedRangeStart / 1000))
        emit(decorations.selectedRangeEnd)
    else
        emit(ordinary)
    decorations.showIndicatorForAWhile()
}

// ---- the indicator and drags ----

function hdlrIndicatorChanged() {
    var t = timeline.indicatorTimestamp
    if (root.dragging && !isStopOrLive() && timeline.indicator.visible)
        previewAgent.kick(t)
    controls.updateCalendarAndTime(t)
}

function hdlrDragStart() {
    var s = core.tmlPlayStatus
    core.stripDragInRange = false
    if (s === TimelineStatus.stop) {
        core.statusBeforeDragging = TimelineStatus.stop
        return
    }
    if (s === TimelineStatus.live) {
        // dragging the live timeline plays the recording where the drag ends
        previewAgent.stop()
        core.statusBeforeDragging = TimelineStatus.playing
        root.playButtonClicked()
        return
    }
    core.statusBeforeDragging = s
    // the indicator's own flag: the timeline's copy of it may not have followed yet
    if (decorations.isRangeSelecting && !timeline.indicator.dragging) {
        core.stripDragInRange = true
        root.pauseButtonClicked()
    }
}

function hdlrDragEnd(t) {
    if (core.stripDragInRange) {
        core.stripDragInRange = false
        return
    }
    if (core.statusBeforeDragging === TimelineStatus.playing) {
        previewAgent.stop()
        root.playOnTimestamp(t)
    } else if (core.statusBeforeDragging === TimelineStatus.rewinding) {
        previewAgent.stop()
        root.rewindOnTimestamp(t)
    }
}

// During range selection the indicator stays between the range's ends where they are in sight.
function getIndicatorDragMinX() {
    var half = timeline.indicator.width / 2
    var s = decorations.selectedRangeStart
    if (decorations.isRangeSelecting && s > timeline.visualHeadTimestamp && s <= timeline.visualTailTimestamp)
        return timeline.getTimeDurationToPixel(s - timeline.visualHeadTimestamp) - half
    return -half
}

function getIndicatorDragMaxX() {
    var half = timeline.indicator.width / 2
    var e = decorations.selectedRangeEnd
    if (decorations.isRangeSelecting && e >= timeline.visualHeadTimestamp && e < timeline.visualTailTimestamp)
        return timeline.getTimeDurationToPixel(e - timeline.visualHeadTimestamp) - half
    return timeline.width - half
}

// ---- zoom, dates and the mouse ----

// Zooms around the middle of a range held still at its centre, else around the indicator.
function hdlrZoom(zoomIn) {
    var inRange = decorations.isRangeSelecting && !isRunning()
    var t = inRange ? decorations.selectedRangeMiddle : timeline.indicatorTimestamp
    var x = inRange ? decorations.selectedRangeCenterX : timeline.indicator.centerX
    if (zoomIn)
        timeline.zoomIn(t, x)
    else
        timeline.zoomOut(t, x)
}

function hdlrDateTimeStartEditing() {
    var s = core.tmlPlayStatus
    if (s === TimelineStatus.live)
        return
    root.dateTimeStartEditing()
    core.previousPlayStatusOfDateTimeEditing = s
    if (s !== TimelineStatus.stop)
        root.pauseButtonClicked()
}

function hdlrDateTimeSet(t) {
    if (core.tmlPlayStatus === TimelineStatus.live) {
        timeline.setDate(t)
    } else if (decorations.isRangeSelecting) {
        root.updateExportSection(t)
    } else {
        timeline.setDate(t)
        root.dateTimeSettingChanged(t, core.previousPlayStatusOfDateTimeEditing)
    }
}

// A right click opens the menu at the pointer (pos in the panel), a left click takes the keys.
function mouseBehavior(mouse, pos) {
    if (mouse.button === Qt.RightButton)
        openRightClickMenu(pos)
    else if (mouse.button === Qt.LeftButton)
        root.forceActiveFocus()
}

function openRightClickMenu(pos) {
    if (controls.isStandalone || isStopOrLive())
        return false
    menu.setEventTypeList(controls.getEventTypeList())
    menu.openOn(root, pos)
    return true
}
