import QtQuick 2.15
import "."

// The video windows over a map: one slot per camera item of the map (or the single "gpsMarker"
// slot of the online map), each slot {cellX, cellY, widgetName} and, while active, its window.
// The focused window is on top; closing one focuses the top-most remaining window.
//
//   videoPanel.init([{ x: 120, y: 80, objectName: "camera_C_1" }])
//   videoPanel.playLive("C_1", "camera_C_1")
Item {
    id: root
    objectName: "emapVideoPanel"

    property string mapId: ""
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var slots: ({})
    property Item focusPanel: null
    readonly property Item focusViewCell: focusPanel ? focusPanel.viewCell : null
    // the active windows, bottom to top
    property var windows: []

    signal viewCellClosed(string widgetName)
    signal cellPosChanged()
    signal cellDestruction(string uid)
    signal returnToEmap(var nodeId)
    signal changeToLive(var nodeId)
    signal changeToPlayback(var nodeId)
    // a window's close button was pressed (after the window closed)
    signal closeBtnClicked()
    signal openAudioControlPanel(var nodeId)
    signal openTimelineBookmarkControl()
    signal focused(var window)

    // New slots: the windows of slots that are gone are closed.
    function init(dataList) {
        var next = {}
        var list = dataList || []
        for (var i = 0; i < list.length; ++i) {
            var d = list[i]
            if (!d || !d.objectName)
                continue
            var old = slots[d.objectName]
            next[d.objectName] = { cellX: d.x, cellY: d.y, widgetName: d.objectName, window: old ? old.window : null }
        }
        for (var name in slots)
            if (!next[name] && slots[name].window)
                close(name)
        slots = next
    }
    function hasSlot(name) { return !!slots[name] }
    function getCell(name) {
        var s = slots[name]
        return s ? s.window : null
    }
    function getActiveCells() { return windows.slice() }

    // Opens the window of a slot (at its cell position) unless it is open; null without the slot.
    function activate(name) {
        var s = slots[name]
        if (!s)
            return null
        if (!s.window) {
            var w = windowComponent.createObject(root, { widgetName: name, x: s.cellX, y: s.cellY, mapId: root.mapId,
                                                         hostWindow: root.hostWindow })
            s.window = w
            windows = windows.concat([w])
            w.z = windows.length
        }
        return s.window
    }
    function setPosition(name, x, y) {
        var s = slots[name]
        if (!s)
            return
        s.cellX = x
        s.cellY = y
        if (s.window) {
            s.window.x = x
            s.window.y = y
        }
    }

    function playLive(nodeId, name) {
        var w = activate(name)
        if (!w)
            return null
        w.playLive(nodeId)
        focusWindow(w)
        return w
    }
    function playback(nodeId, timestamp, name) {
        var w = activate(name)
        if (!w)
            return null
        w.playback(nodeId, timestamp)
        focusWindow(w)
        return w
    }
    function playLiveWithNotify(nodeId, name) {
        var w = playLive(nodeId, name)
        if (w)
            w.startAlarm()
        return w
    }
    function playbackWithNotify(nodeId, timestamp, name) {
        var w = playback(nodeId, timestamp, name)
        if (w)
            w.startAlarm()
        return w
    }
    function close(name) {
        var s = slots[name]
        if (s && s.window)
            s.window.close()
    }
    function closeAll() {
        for (var name in slots)
            close(name)
    }

    // The window comes to the top: the ones above it move down one.
    function focusWindow(w) {
        if (!w)
            return
        var top = windows.length
        var z = w.z
        for (var i = 0; i < windows.length; ++i)
            if (windows[i] !== w && windows[i].z > z)
                windows[i].z -= 1
        w.z = top
        w.stopAlarm()
        for (var j = 0; j < windows.length; ++j)
            windows[j].state = windows[j] === w ? "selected" : "normal"
        focusPanel = w
        focused(w)
    }

    function _closed(w) {
        var uid = w.uid
        windows = windows.filter(function (x) { return x !== w })
        for (var name in slots)
            if (slots[name].window === w)
                slots[name].window = null
        var order = windows.slice().sort(function (a, b) { return a.z - b.z })
        for (var i = 0; i < order.length; ++i)
            order[i].z = i + 1
        cellDestruction(uid)
        viewCellClosed(w.widgetName)
        var top = null
        for (var k = 0; k < windows.length; ++k)
            if (!top || windows[k].z > top.z)
                top = windows[k]
        if (focusPanel === w)
            focusPanel = null
        if (top)
            focusWindow(top)
        cellPosChanged()
        w.destroy()
    }

    Component {
        id: windowComponent
        ResizableMapVideoPanel {
            id: win
            host: root
            onClosed: root._closed(win)
            onCellClicked: root.focusWindow(win)
            onXChanged: root.cellPosChanged()
            onYChanged: root.cellPosChanged()
            onWidthChanged: root.cellPosChanged()
            onHeightChanged: root.cellPosChanged()
            onReturnToEmap: root.returnToEmap(nodeId)
            onChangeToLive: root.changeToLive(nodeID)
            onChangeToPlayback: root.changeToPlayback(nodeID)
            onOpenAudioControlPanel: root.openAudioControlPanel(nodeId)
            onOpenTimelineBookmarkControl: root.openTimelineBookmarkControl()
            property Connections _closeButton: Connections {
                target: win.closeButton
                function onClicked() { root.closeBtnClicked() }
            }
        }
    }
}
