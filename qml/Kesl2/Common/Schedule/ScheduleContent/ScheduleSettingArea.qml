import QtQuick 2.15
import "../../../KorvQuick/KvJSONListModel"
import "../../../js/Logger.js" as Logger
import "ScheduleMath.js" as M
import ".."
import "."

// The drawing surface of a weekly schedule, laid over the grid's cells. A left drag draws a region
// (with the current default recording type and the default trigger map); regions are moved,
// resized, focused and removed on it; a right click offers "Clear" and "Clear all". Its state is
// the schedule's kind: only recording schedules offer the recording type of a region.
//
//   surface.setAllScheduleInfo('{"Rectangles":[{"Left":1,"Right":4,"Top":8,"Bottom":12,...}]}')
//   surface.getAllScheduleInfo()  // the same text
Item {
    id: root

    property int columnNum: M.dayCount
    readonly property real cellWidth: (width - columnNum + 1) / columnNum
    readonly property real cellHeight: (height - M.hourCount) / M.hourCount
    readonly property bool hasDirty: core.dirty
    readonly property bool hasInvalidSchedule: core.invalid
    readonly property var defaultTriggerEvents: M.defaultTriggerEvents()
    // the type a new region takes: the one last chosen for a region
    property int defaultRecordingType: RecordingType.continuous
    readonly property int regionCount: regionList.count
    readonly property bool hasRegion: regionList.count > 0
    readonly property var regions: regionList.items
    readonly property Item focusedRegion: core.focused
    readonly property bool showTypeList: state === ScheduleType.recording

    // an event region asks for its trigger events; `callback(map)` stores the chosen ones
    signal triggerEventsRequested(var oldTriggerEvents, var callback)

    function getAllScheduleInfo() {
        var records = regionList.items.map(function (r) { return M.recordOfRegion(r.record()) })
        writer.jsonObject = { Rectangles: records }
        return writer.toJSONString()
    }
    // Replaces every region with those of a stored content; records off the grid are skipped and
    // reported by hasInvalidSchedule. The surface is clean afterwards.
    function setAllScheduleInfo(text) {
        core.removeAll()
        var parsed = M.parseContent(text)
        if (parsed.error !== "")
            Logger.error("Schedule: " + parsed.error, "Schedule")
        for (var i = parsed.regions.length - 1; i >= 0; --i)
            regionList.prepend(core.create(parsed.regions[i], true))
        core.invalid = parsed.invalid
        core.dirty = false
    }
    function setTriggerEvents(map) {
        if (core.focused)
            core.focused.setTriggerEvents(map)
    }
    function clearRegionList() {
        if (regionList.count > 0)
            core.dirty = true
        core.removeAll()
    }
    function removeFocusedRegion() {
        if (core.focused)
            core.remove(core.focused)
    }
    function focusRegion(region) { core.focus(region) }
    // The dirty mark goes once the owner has stored the schedule.
    function resetDirty() { core.dirty = false }

    state: ScheduleType.recording
    states: [
        State { name: ScheduleType.recording },
        State { name: ScheduleType.alarm },
        State { name: ScheduleType.backup }
    ]

    RegionListModel { id: regionList }
    KvJSONListModel {
        id: writer
        query: "$.Rectangles[*]"
    }

    QtObject {
        id: core

        property bool dirty: false
        property bool invalid: false
        property Item focused: null
        property Item drawing: null
        property point pressedAt
        property real topZ: 0

        function create(region, visible) {
            var r = regionComponent.createObject(root, {
                startDay: region.left, endDay: region.right, startTime: region.top, endTime: region.bottom,
                recordingType: region.recordingType, triggerEvents: region.triggerEvents, visible: visible,
                z: ++topZ
            })
            return r
        }
        function focus(region) {
            if (focused === region && region.activeFocus)
                return
            if (focused)
                focused.focusedRegion = false
            focused = region
            region.focusedRegion = true
            region.z = ++topZ
            regionList.moveToFront(region)
            region.forceActiveFocus()
        }
        function unfocus() {
            if (focused)
                focused.focusedRegion = false
            focused = null
            root.forceActiveFocus()
        }
        function remove(region) {
            if (focused === region)
                focused = null
            regionList.remove(region)
            region.destroy()
            dirty = true
        }
        function removeAll() {
            focused = null
            regionList.takeAll().forEach(function (r) { r.destroy() })
        }
        // The region between the press and the pointer: whole columns, half hours.
        function span(x, y) {
            var cw = root.cellWidth, ch = root.cellHeight
            var x0 = Math.min(pressedAt.x, x), x1 = Math.max(pressedAt.x, x)
            var y0 = Math.min(pressedAt.y, y), y1 = Math.max(pressedAt.y, y)
            return { left: M.clamp(Math.floor(x0 / (cw + 1)), 0, M.dayCount - 1),
                     right: M.dayWhileResizing(x1, cw),
                     top: M.startTimeAt(y0, ch), bottom: M.timeAt(y1, ch) }
        }
    }

    Component {
        id: regionComponent
        ResizableRectangle {
            surface: root
            showTypeList: root.showTypeList
            onFocusRequested: core.focus(region)
            onChanged: core.dirty = true
            onRemoveRequested: core.remove(region)
            onRecordingTypeChanged: if (focusedRegion) root.defaultRecordingType = recordingType
            onTriggerEventsRequested: {
                root.triggerEventsRequested(region.triggerEvents, function (map) { region.setTriggerEvents(map) })
            }
        }
    }

    MouseArea {
        id: drawArea
        objectName: "scheduleDrawArea"
        anchors.fill: parent
        z: -1
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        preventStealing: true
        onPressed: {
            if (mouse.button === Qt.RightButton) {
                var f = core.focused
                menu.clearEnabled = f !== null && mouse.x >= f.x && mouse.x < f.x + f.width
                                    && mouse.y >= f.y && mouse.y < f.y + f.height
                menu.clearAllEnabled = regionList.count > 0
                menu.open()
                menu.item.x = Math.max(0, Math.min(mouse.x, root.width - menu.item.width))
                menu.item.y = Math.max(0, Math.min(mouse.y, root.height - menu.item.height))
                return
            }
            core.unfocus()
            core.pressedAt = Qt.point(mouse.x, mouse.y)
            var s = core.span(mouse.x, mouse.y)
            core.drawing = core.create({ left: s.left, right: s.left, top: s.top, bottom: s.top,
                                         recordingType: root.defaultRecordingType,
                                         triggerEvents: M.defaultTriggerEvents() }, false)
        }
        onPositionChanged: {
            var r = core.drawing
            if (!r)
                return
            var s = core.span(M.clamp(mouse.x, 0, root.width - 1), M.clamp(mouse.y, 0, root.height - 1))
            r.startDay = s.left
            r.endDay = s.right
            r.startTime = s.top
            r.endTime = s.bottom
            r.visible = M.isMinimal(s.left, s.right, s.top, s.bottom)
        }
        onReleased: {
            var r = core.drawing
            core.drawing = null
            if (!r)
                return
            if (!r.visible) {
                r.destroy()
                return
            }
            regionList.prepend(r)
            core.focus(r)
            core.dirty = true
        }
    }

    ScheduleRightClickMenu {
        id: menu
        onClearClicked: root.removeFocusedRegion()
        onClearAllClicked: root.clearRegionList()
    }
}
