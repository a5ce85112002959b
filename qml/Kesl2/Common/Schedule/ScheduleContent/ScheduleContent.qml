import QtQuick 2.15
import "ScheduleMath.js" as M
import "."

// A weekly schedule: the grid with the day names over it and the hours beside it, and the drawing
// surface on the cells. The grid takes the room left of the labels.
Item {
    id: root

    property real timeTextWidth: 44
    property real weekNamesHeight: 24
    readonly property bool hasRegion: surface.hasRegion
    readonly property bool hasDirty: surface.hasDirty
    readonly property bool hasInvalidSchedule: surface.hasInvalidSchedule
    property alias scheduleType: surface.state
    readonly property alias settingArea: surface

    // an event region asks for its trigger events; `callback(map)` stores the chosen ones
    signal triggerEventsRequested(var oldTriggerEvents, var callback)

    function getAllScheduleInfo() { return surface.getAllScheduleInfo() }
    function setAllScheduleInfo(text) { surface.setAllScheduleInfo(text) }
    function setTriggerEvents(map) { surface.setTriggerEvents(map) }
    function clearRegionList() { surface.clearRegionList() }
    function resetDirty() { surface.resetDirty() }

    WeekNames {
        objectName: "scheduleWeekNames"
        x: grid.x
        width: grid.width
        height: root.weekNamesHeight
        cellWidth: surface.cellWidth
    }
    TimeText {
        objectName: "scheduleTimeText"
        y: grid.y
        width: root.timeTextWidth
        height: grid.height
        cellHeight: surface.cellHeight
    }
    ScheduleGrid {
        id: grid
        objectName: "scheduleGrid"
        x: root.timeTextWidth
        // room under the grid for half of the last hour label
        y: root.weekNamesHeight
        width: root.width - x
        height: root.height - y - 8
        columnNum: M.dayCount
        rowNum: M.hourCount
    }
    ScheduleSettingArea {
        id: surface
        objectName: "scheduleSettingArea"
        x: grid.x
        y: grid.y
        width: grid.width
        height: grid.height
        onTriggerEventsRequested: root.triggerEventsRequested(oldTriggerEvents, callback)
    }
}
