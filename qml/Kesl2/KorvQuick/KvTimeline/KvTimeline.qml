import QtQuick 2.15
import "."
import "js/Timeline.js" as Timeline
import "js/SrvDateCtrl.js" as SrvDateCtrl
import "../../js/Logger.js" as Logger

// A horizontal timeline: a strip of time slices aligned to the server's wall clock that scrolls
// under a play head, with tick labels, a hover cursor that tells the time under the mouse, eight
// zoom levels and two layers of decorations (under and above the strip) that follow it. It knows
// nothing of cameras: its user drives it with setDate, movingTo, moveIndicatorTo and the zoom
// operations, and listens to its signals.
//
// The strip holds 30 slices: the visible ones (tmlSlot) and 12 on each side, so that a drag or a
// flick finds slices ready; when the strip has moved 6 slices away from the middle, one slice is
// moved from one end to the other.
Item {
    id: root

    readonly property real indicatorTimestamp: core.currentPointTimestamp
    readonly property real movingTimestamp: core.movingTimestamp
    readonly property real visualHeadTimestamp: core.headTS
    readonly property real visualTailTimestamp: core.tailTS
    readonly property real bufferHeadTimestamp: core.sliceHeadTS
    readonly property real bufferTailTimestamp: core.sliceTailTS
    readonly property real sliceWidth: tmlSlot > 0 ? width / tmlSlot : 0
    readonly property int visualRangeScale: core.scale
    readonly property real millisecondPerPixelSize: sliceWidth > 0 ? core.sliceSec * 1000 / sliceWidth : 0
    readonly property bool isIndicatorDragging: indicatorItem.dragging
    readonly property bool isTimelineDragging: strip.dragging
    readonly property bool isTimelineMoving: strip.moving
    readonly property bool isHoverCursorVisibled: hover.visible
    readonly property real hoverCursorPosition: hover.x
    readonly property real contentWidth: strip.contentWidth
    readonly property real realCntX: strip.contentX - core.origin

    property bool enableAdjIndicator: true
    property int tmlSlot: 6
    property url hoverCursorSource: ""
    property var underTmlCompList: []
    property var aboveTmlCompList: []
    property string fontFamily: ""
    property var indicatorInfoModel: ListModel {}
    property alias indicator: indicatorItem
    property Gradient intervalSectionBackgroundGradient: null

    signal visualBoundaryChanged(real visualHeadTimestamp, real visualTailTimestamp, real millisecondPerPixelSize)
    signal clickToSetTimeChanged(real timestamp)
    signal draggingStart()
    signal draggingStopToSetTimeChanged(real timestamp)
    signal clicked(var mouse, real pos)
    signal sliceBoundaryChanged()
    signal repaint()
    signal compHovered(var context, real timestamp, var posInfo)
    signal compExited()

    implicitWidth: 600
    implicitHeight: 41

    // ---- operations ----

    // Rebuilds the slices so that timestamp lies under the indicator (or under x = baseOnPos).
    function setDate(timestamp, baseOnPos) {
        if (!core.isTime(timestamp, "setDate"))
            return
        var pos = (baseOnPos === undefined || !isFinite(baseOnPos)) ? indicatorItem.centerX : Number(baseOnPos)
        if (!(sliceWidth > 0)) {
            core.currentPointTimestamp = timestamp
            return
        }
        var secs = KvTimelineRange.tmSliceSecList
        var slice = core.sliceSec
        var first = Timeline.getSlotDateTimestamp(core.scale, timestamp, Math.floor(pos / sliceWidth), secs,
                                                  SrvDateCtrl.getUtcOffsetSec)
        core.inSetDate = true
        core.rebuilding = true
        var rows = []
        for (var i = -core.preBufAmount; i < core.sliceCount - core.preBufAmount; ++i)
            rows.push({ utcTimestamp: Timeline.getTSWithOffsetWithoutMs(first, i * slice) })
        sliceModel.clear()
        sliceModel.append(rows)
        core.origin = core.homeOrigin
        core.takeBufferEdges()
        strip.contentX = core.origin + core.preBufAmount * sliceWidth
        core.lastContentX = strip.contentX
        core.headTS = sliceModel.get(core.preBufAmount).utcTimestamp
        core.tailTS = core.headTS + tmlSlot * slice * 1000
        core.rebuilding = false
        var before = strip.contentX
        strip.contentX += (timestamp - (core.headTS + millisecondPerPixelSize * pos)) / millisecondPerPixelSize
        if (strip.contentX === before)
            core.stripMoved()
        core.inSetDate = false
        sliceBoundaryChanged()
        repaint()
        core.movementPixel = 0
        core.currentPointTimestamp = timestamp
    }

    function zoomIn(baseOnTimestamp, baseOnPos) {
        core.zoom(core.scale - 1, baseOnTimestamp, baseOnPos)
    }
    function zoomOut(baseOnTimestamp, baseOnPos) {
        core.zoom(core.scale + 1, baseOnTimestamp, baseOnPos)
    }
    function zoomTo(scale) {
        core.zoom(scale)
    }

    // Follows playback: the strip scrolls (by whole pixels, the rest carried to the next step) so
    // that timestamp comes under the indicator; a time beyond the visible strip rebuilds it.
    function movingTo(timestamp) {
        if (!core.isTime(timestamp, "movingTo"))
            return
        var onePixel = millisecondPerPixelSize
        if (timestamp > core.tailTS + onePixel || timestamp < core.headTS - onePixel) {
            setDate(timestamp)
        } else if (onePixel > 0) {
            core.movementPixel += (timestamp - core.currentPointTimestamp) / onePixel
            if (Math.abs(core.movementPixel) >= 0.5) {
                var step = core.movementPixel < 0 ? -Math.round(-core.movementPixel) : Math.round(core.movementPixel)
                core.movementPixel -= step
                strip.contentX += step
            }
        }
        core.movingTimestamp = timestamp
        core.currentPointTimestamp = timestamp
    }

    // Moves the indicator over the still strip; a time outside the visible strip is ignored.
    function moveIndicatorTo(timestamp) {
        if (!core.isTime(timestamp, "moveIndicatorTo"))
            return
        if (timestamp < core.headTS || timestamp > core.tailTS)
            return
        indicatorItem.x = getPosByTimestamp(timestamp) - indicatorItem.width / 2
        core.currentPointTimestamp = timestamp
    }

    function getTimeDurationToPixel(ms) {
        return Timeline.timeDurationToPixel(ms, millisecondPerPixelSize > 0 ? 1 / millisecondPerPixelSize : 0)
    }
    function getPixelDurationToTime(px) {
        return Timeline.pixelDurationToTime(px, millisecondPerPixelSize)
    }
    function getTimestampByPos(x) {
        return Timeline.getTimestampByPos(x, KvTimelineRange.tmSliceSecList, sliceWidth, core.headTS, core.scale)
    }
    function getPosByTimestamp(timestamp) {
        return Timeline.getPosByTimestamp(timestamp, KvTimelineRange.tmSliceSecList, sliceWidth, core.headTS, core.scale)
    }

    function stopMoving() {
        strip.cancelFlick()
    }

    function setHoverCursorInvisible() {
        hover.visible = false
    }

    // Decorations (BaseDecorationItem) hand in their spans so that a repaint places them all in one
    // pass; entries are {item, start, end, shown, listed, slot}. A decoration whose span changes is placed
    // through placeDecoration, so that the timeline knows which ones are shown.
    // Each entry knows its slot in the list, so that one goes in constant time (the last takes its
    // slot): layers of thousands of decorations are made and dropped in one go.
    function attachDecoration(entry) {
        entry.slot = core.decorations.length
        core.decorations.push(entry)
        entry.shown = entry.item.visible
        entry.listed = false
    }
    function detachDecoration(entry) {
        var list = core.decorations
        var i = entry.slot
        if (i >= 0 && i < list.length && list[i] === entry) {
            var last = list.pop()
            if (last !== entry) {
                list[i] = last
                last.slot = i
            }
        }
        entry.slot = -1
        if (entry.listed) {
            core.shownDecorations.splice(core.shownDecorations.indexOf(entry), 1)
            entry.listed = false
        }
    }
    function placeDecoration(entry) {
        Timeline.placeDecoration(entry, core.sliceHeadTS, core.sliceTailTS, core.headTS, millisecondPerPixelSize)
        if (entry.shown && !entry.listed) {
            entry.listed = true
            core.shownDecorations.push(entry)
        }
    }

    // ---- inner state ----

    QtObject {
        id: core
        readonly property int preBufAmount: 12
        readonly property int preloadThreshold: 6
        readonly property int sliceCount: 2 * preBufAmount + root.tmlSlot
        property int scale: KvTimelineRange._12min
        readonly property int sliceSec: KvTimelineRange.tmSliceSecList[scale]
        property real headTS: 0
        property real tailTS: 0
        property real sliceHeadTS: 0
        property real sliceTailTS: 0
        property real currentPointTimestamp: Date.now()
        property real movingTimestamp: Date.now()
        property real lastContentX: 0
        // Where the first slice lies in the strip's content. It starts far from the content's left
        // end so that the strip can slide back a long way (a drag back in time) before meeting it;
        // each rebuild puts it back there.
        readonly property real homeOrigin: 1 << 20
        property real origin: homeOrigin
        property real movementPixel: 0
        property real indicatorStickPosRatio: 0.5
        property bool rebuilding: false
        property bool inSetDate: false
        property bool sliding: false
        property bool userMoving: false
        property var createdUnder: []
        property var createdAbove: []
        // plain arrays kept by reference: changing them notifies nobody
        readonly property var decorations: []
        // the decorations shown (each with listed set), and the slices and scale they were placed for
        readonly property var shownDecorations: []
        readonly property var placedFor: ({ head: NaN, tail: NaN, ms: NaN })

        // Which decorations are shown depends only on the buffered slices, so while those and the
        // scale stay (a step of playback, a drag within the buffer) only the shown ones move; else
        // all of them are placed again.
        function placeDecorations() {
            var ms = root.millisecondPerPixelSize
            var shown = shownDecorations
            var i, d
            if (placedFor.head === sliceHeadTS && placedFor.tail === sliceTailTS && placedFor.ms === ms) {
                var kept = 0
                for (i = 0; i < shown.length; ++i) {
                    d = shown[i]
                    Timeline.placeDecoration(d, sliceHeadTS, sliceTailTS, headTS, ms)
                    if (d.shown)
                        shown[kept++] = d
                    else
                        d.listed = false
                }
                shown.length = kept
                return
            }
            placedFor.head = sliceHeadTS
            placedFor.tail = sliceTailTS
            placedFor.ms = ms
            for (i = 0; i < shown.length; ++i)
                shown[i].listed = false
            shown.length = 0
            var list = decorations
            var head = sliceHeadTS
            var tail = sliceTailTS
            for (i = 0; i < list.length; ++i) {
                d = list[i]
                // hidden and staying so: nothing to do (most of them, far from the strip)
                if (!d.shown && (d.end < head || d.start > tail))
                    continue
                Timeline.placeDecoration(d, head, tail, headTS, ms)
                if (d.shown) {
                    d.listed = true
                    shown.push(d)
                }
            }
        }

        // A time is a finite number; anything else is logged once per call and changes nothing.
        function isTime(value, operation) {
            if (typeof value === "number" && isFinite(value))
                return true
            Logger.error(operation + ": not a time: " + value, "KvTimeline")
            return false
        }

        function zoom(level, baseOnTimestamp, baseOnPos) {
            if (typeof level !== "number" || level < KvTimelineRange._1min || level > KvTimelineRange._3day
                    || level === scale)
                return
            var t = (baseOnTimestamp === undefined) ? currentPointTimestamp : baseOnTimestamp
            if (!isTime(t, "zoom"))
                return
            scale = level
            root.setDate(t, baseOnPos)
        }

        function takeBufferEdges() {
            sliceHeadTS = sliceModel.get(0).utcTimestamp
            sliceTailTS = sliceModel.get(sliceModel.count - 1).utcTimestamp
        }

        // Every change of the strip's position: visible edges, slices, hover text, indicator time.
        function stripMoved() {
            if (rebuilding || sliding || !(root.sliceWidth > 0))
                return
            var x = strip.contentX
            var edges = Timeline.calcBoundryDateTimestamp(scale, lastContentX, x, root.tmlSlot,
                                                          KvTimelineRange.tmSliceSecList, root.sliceWidth, headTS, tailTS)
            lastContentX = x
            headTS = edges.headTs
            tailTS = edges.tailTs
            slideSlices()
            if (hover.visible)
                refreshHoverText()
            if (userMoving)
                currentPointTimestamp = root.getTimestampByPos(indicatorItem.centerX)
            root.visualBoundaryChanged(headTS, tailTS, root.millisecondPerPixelSize)
            if (!inSetDate)
                root.repaint()
        }

        // One slice from one end to the other while the strip is 6 slices or more away from the
        // middle of its buffer.
        function slideSlices() {
            if (sliceModel.count === 0)
                return
            var w = root.sliceWidth
            var step = sliceSec * 1000
            sliding = true
            for (var guard = 0; guard < sliceCount; ++guard) {
                var at = strip.contentX - origin
                if (at >= (preBufAmount + preloadThreshold) * w - 1e-6) {
                    sliceModel.append({ utcTimestamp: sliceModel.get(sliceModel.count - 1).utcTimestamp + step })
                    sliceModel.remove(0)
                    origin += w
                } else if (at <= (preBufAmount - preloadThreshold) * w + 1e-6 && origin >= w) {
                    sliceModel.insert(0, { utcTimestamp: sliceModel.get(0).utcTimestamp - step })
                    sliceModel.remove(sliceModel.count - 1)
                    origin -= w
                } else {
                    break
                }
                takeBufferEdges()
                root.sliceBoundaryChanged()
            }
            sliding = false
        }

        function refreshHoverText() {
            hover.timeText = Timeline.updateHoverTickerTime(hover, KvTimelineRange.tmSliceSecList, root.sliceWidth,
                                                            headTS, scale) || ""
        }

        function showHoverAt(centerX) {
            if (strip.moving || indicatorItem.dragging)
                return
            hover.x = centerX - hover.width / 2
            refreshHoverText()
            hover.visible = true
        }

        // A user move ends on a whole second: a remainder under 500 ms is dropped, else rounded up,
        // by moving the strip.
        function snapToSecond() {
            var t = currentPointTimestamp
            var rest = ((t % 1000) + 1000) % 1000
            var target = rest < 500 ? t - rest : t + 1000 - rest
            if (target !== t && root.millisecondPerPixelSize > 0)
                strip.contentX += (target - t) / root.millisecondPerPixelSize
            currentPointTimestamp = target
        }

        function rebuildLayer(layer, oldObjects, components) {
            for (var i = 0; i < oldObjects.length; ++i) {
                if (oldObjects[i])
                    oldObjects[i].destroy()
            }
            var made = []
            var list = components || []
            for (var j = 0; j < list.length; ++j) {
                var o = list[j] ? list[j].createObject(layer, { timelineHost: root }) : null
                if (o)
                    made.push(o)
                else
                    Logger.error("decoration " + j + " cannot be made", "KvTimeline")
            }
            return made
        }
    }

    onRepaint: core.placeDecorations()
    onUnderTmlCompListChanged: core.createdUnder = core.rebuildLayer(underLayer, core.createdUnder, underTmlCompList)
    onAboveTmlCompListChanged: core.createdAbove = core.rebuildLayer(aboveLayer, core.createdAbove, aboveTmlCompList)

    // After a width change the indicator goes back to its share of the width and the strip is
    // rebuilt around its time, once the size has settled.
    onWidthChanged: {
        repaint()
        reanchor.restart()
    }
    Timer {
        id: reanchor
        objectName: "timelineReanchorTimer"
        interval: 10
        onTriggered: {
            indicatorItem.x = core.indicatorStickPosRatio * root.width - indicatorItem.width / 2
            if (sliceModel.count > 0)
                root.setDate(core.currentPointTimestamp)
        }
    }

    onCompHovered: {
        if (!posInfo || !posInfo.host)
            return
        var px = (typeof posInfo.pos === "number") ? posInfo.pos : (posInfo.pos ? posInfo.pos.x : 0)
        var at = root.mapFromItem(posInfo.host, px, 0).x
        hover.x = at - hover.width / 2
        hover.timeText = SrvDateCtrl.getFormattedStr(timestamp, "hh:mm:ss") || ""
        hover.visible = true
    }
    onCompExited: hover.visible = false

    // ---- the pieces, bottom to top ----

    Rectangle {
        id: intervalSection
        objectName: "intervalSection"
        y: 29
        width: root.width
        height: Math.max(0, root.height - y)
        gradient: root.intervalSectionBackgroundGradient
        // a wholly transparent rectangle draws nothing, not even its gradient: any opaque colour lets
        // the gradient show (the gradient replaces the colour)
        color: root.intervalSectionBackgroundGradient ? "#000000" : "transparent"
    }
    Item {
        id: underLayer
        objectName: "underLayer"
        anchors.fill: parent
        clip: true
    }

    Flickable {
        id: strip
        objectName: "timelineStrip"
        anchors.fill: parent
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: core.origin + core.sliceCount * root.sliceWidth
        contentHeight: height

        Repeater {
            id: sliceRepeater
            objectName: "timelineSlices"
            model: ListModel { id: sliceModel }
            delegate: TimelineDelegate {
                x: core.origin + index * root.sliceWidth
                width: root.sliceWidth
                height: strip.height
                utcTimestamp: model.utcTimestamp
                timeline: root
                fontFamily: root.fontFamily
                onHovered: core.showHoverAt(mapToItem(root, atX, 0).x)
                onLeft: hover.visible = false
                onClicked: {
                    var pos = mapToItem(root, atX, 0).x
                    root.clicked(mouse, pos)
                    // a click without a move before it (a touch) finds the cursor where it lands
                    core.showHoverAt(pos)
                    if (mouse.button === Qt.LeftButton && root.enableAdjIndicator && hover.visible) {
                        var centre = hover.x + hover.width / 2
                        indicatorItem.x = centre - indicatorItem.width / 2
                        core.currentPointTimestamp = root.getTimestampByPos(centre)
                        root.clickToSetTimeChanged(core.currentPointTimestamp)
                    }
                }
            }
        }

        onContentXChanged: core.stripMoved()
        onMovingChanged: {
            if (moving) {
                core.userMoving = true
                hover.visible = false
                root.draggingStart()
            } else if (core.userMoving) {
                core.snapToSecond()
                core.userMoving = false
                root.draggingStopToSetTimeChanged(core.currentPointTimestamp)
            }
        }
    }

    Item {
        id: aboveLayer
        objectName: "aboveLayer"
        anchors.fill: parent
        clip: true
    }

    HoverIndicator {
        id: hover
        objectName: "hoverCursor"
        height: root.height
        source: root.hoverCursorSource
        infoModel: root.indicatorInfoModel
        fontFamily: root.fontFamily
    }

    Indicator {
        id: indicatorItem
        objectName: "timelineIndicator"
        height: root.height
        x: (root.width - width) / 2

        onDraggingChanged: {
            if (dragging) {
                hover.visible = false
                root.draggingStart()
                root.visualBoundaryChanged(core.headTS, core.tailTS, root.millisecondPerPixelSize)
                root.repaint()
            } else {
                root.draggingStopToSetTimeChanged(core.currentPointTimestamp)
            }
        }
        onXChanged: {
            if (!dragging)
                return
            var centre = x + width / 2 // centerX follows after this handler
            core.currentPointTimestamp = root.getTimestampByPos(centre)
            if (root.width > 0)
                core.indicatorStickPosRatio = centre / root.width
        }
    }
}
