import QtQuick 2.15
import "ScheduleMath.js" as M
import "."

// One region of a schedule surface: the days [startDay, endDay) and hours [startTime, endTime),
// drawn on the surface's cells. Dragging its body moves it (snapped to columns and half hours on
// release), dragging an edge resizes it; Delete removes it when focused. The surface owns the
// region list, the focus and the dirty mark; a region tells it what happened.
Rectangle {
    id: root

    property Item surface: null
    property int startDay: 0
    property int endDay: 1
    property real startTime: 0
    property real endTime: 0.5
    property int recordingType: RecordingType.continuous
    property var triggerEvents: M.defaultTriggerEvents()
    property bool focusedRegion: false
    property bool showTypeList: true
    // the move under way, in pixels
    property real moveX: 0
    property real moveY: 0

    signal focusRequested(Item region)
    signal changed(Item region)
    signal removeRequested(Item region)
    signal triggerEventsRequested(Item region)

    readonly property real stepX: surface ? surface.cellWidth + 1 : 1
    readonly property real stepY: surface ? surface.cellHeight + 1 : 1
    readonly property real restX: startDay * stepX
    readonly property real restY: startTime * stepY

    function record() {
        return { left: startDay, right: endDay, top: startTime, bottom: endTime, recordingType: recordingType,
                 triggerEvents: triggerEvents }
    }
    function setTriggerEvents(map) {
        triggerEvents = M.normalisedTriggerEvents(map)
        changed(root)
    }
    function setRecordingType(type) {
        if (recordingType === type)
            return
        recordingType = type
        changed(root)
    }

    objectName: "scheduleRegion"
    x: restX + moveX
    y: restY + moveY
    width: Math.max(0, (endDay - startDay) * stepX - 1)
    height: Math.max(0, (endTime - startTime) * stepY - 1)
    color: recordingType === RecordingType.event ? (focusedRegion ? "#1eda85" : "#04bf6b")
                                                 : (focusedRegion ? "#3598DB" : "#2f87c2")
    activeFocusOnTab: false

    Keys.onDeletePressed: root.removeRequested(root)

    MouseArea {
        id: body
        objectName: "scheduleRegionBody"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        preventStealing: true
        property point start
        property bool moved: false
        onPressed: {
            root.focusRequested(root)
            start = mapToItem(root.surface, mouse.x, mouse.y)
            moved = false
        }
        onPositionChanged: {
            var p = mapToItem(root.surface, mouse.x, mouse.y)
            root.moveX = M.clamp(p.x - start.x, -root.restX, root.surface.width - root.width - root.restX)
            root.moveY = M.clamp(p.y - start.y, -root.restY, root.surface.height - root.height - root.restY)
            moved = moved || root.moveX !== 0 || root.moveY !== 0
        }
        onReleased: {
            var days = root.endDay - root.startDay
            var hours = root.endTime - root.startTime
            var left = M.clamp(M.dayAt(root.x, root.surface.cellWidth), 0, M.dayCount - days)
            var top = M.clamp(M.nearestHalfHour(root.y, root.surface.cellHeight), 0, M.hourCount - hours)
            root.moveX = 0
            root.moveY = 0
            if (!moved || (left === root.startDay && top === root.startTime))
                return
            root.startDay = left
            root.endDay = left + days
            root.startTime = top
            root.endTime = top + hours
            root.changed(root)
        }
    }

    SensingRectangle {
        objectName: "scheduleRegionEdges"
        anchors.fill: parent
        surface: root.surface
        onEdgePressed: root.focusRequested(root)
        onEdgeMoved: {
            var cw = root.surface.cellWidth, ch = root.surface.cellHeight
            switch (edge) {
            case "top":
                root.startTime = M.clamp(M.startTimeAt(Math.max(0, surfaceY), ch), 0, root.endTime)
                break
            case "bottom":
                root.endTime = M.clamp(M.timeAt(Math.max(0, surfaceY), ch), root.startTime, M.hourCount)
                break
            case "left":
                root.startDay = M.clamp(Math.floor(Math.max(0, surfaceX) / (cw + 1)), 0, root.endDay)
                break
            case "right":
                root.endDay = M.clamp(M.dayWhileResizing(Math.max(0, surfaceX), cw), root.startDay, M.dayCount)
                break
            }
        }
        onEdgeReleased: {
            if (M.isMinimal(root.startDay, root.endDay, root.startTime, root.endTime))
                root.changed(root)
            else
                root.removeRequested(root)
        }
    }

    // made only for the focused region: a week may hold many regions
    Loader {
        x: 6
        y: 4
        z: 1
        active: root.focusedRegion
        sourceComponent: ScheduleRegionSettings {
            objectName: "scheduleRegionSettings"
            region: root
            showTypeList: root.showTypeList
            onRecordingTypeChosen: root.setRecordingType(type)
            onTriggerEventsClicked: root.triggerEventsRequested(root)
        }
    }
}
