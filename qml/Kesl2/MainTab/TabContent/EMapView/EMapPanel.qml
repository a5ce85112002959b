import QtQuick 2.15
import "../../../Common"
import "../../../Common/EMap"
import "../../../Common/UserPermission"
import "../../../Playback/TimelinePanel"
import "ViewCellPosCtrl.js" as ViewCellPosCtrl
import "."

// An open map with its camera windows: a click on a camera opens a floating window beside it,
// joined to it by a line, and plays the camera; a click on an output toggles it; an alarm opens a
// map and plays its cameras with a blink. In the tab it has a close button and the timeline of the
// focused window.
//
//   EMapPanel { isEMapTab: true; Component.onCompleted: openMapAndPlay(["C_1"], "/Campus/Parking") }
Item {
    id: root
    objectName: "emapPanel"

    readonly property string currentMapId: vm.currentMapId
    property bool isEMapTab: true
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property int mapSubType: vm.mapSubType
    readonly property alias viewModel: vm
    readonly property alias ctrl: ctrl
    readonly property alias selectionPanel: selection
    readonly property alias videoPanel: videoPanel
    readonly property alias lineCanvas: lines
    readonly property alias timelineLoader: timelineLoader
    // the segments the lines are drawn from, [[start, end], ...]
    property var lineSegments: []
    readonly property color lineColor: vm.mapSubType === EMapSubType.googlemap && /satellite|hybrid/.test(selection.map.googleMapType)
                                       ? "#ffffff" : "#49000000"
    readonly property bool itemsReady: core.readyFor !== "" && core.readyFor === vm.currentMapId
    readonly property var eventFilterModels: core.filterModels
    readonly property string gpsWindowName: "gpsMarker"
    // the lowest a window may reach: the timeline's top while it is open or opens with a window
    readonly property real windowFloor: timelineLoader.active ? root.height - timelineLoader.height : root.height
    readonly property bool timelineOpen: timelineLoader.active && videoPanel.focusPanel !== null

    signal mapClicked(string mapId, string mapName)
    signal closeEMap()
    signal openAudioControlPanel(var nodeId)
    signal pressed()

    function openMap(mapId) { return vm.openMap(mapId) }
    // Opens the map and plays the cameras with the alarm blink: at once those whose items exist,
    // the others once the map's items are ready, in the order asked.
    function openMapAndPlay(nodeIDs, mapID) {
        vm.openMap(mapID)
        var list = Array.isArray(nodeIDs) ? nodeIDs : []
        for (var i = 0; i < list.length; ++i) {
            var id = String(list[i])
            if (root.itemsReady)
                core.openCamera(id, null, true)
            else
                ctrl.queue([id])
        }
    }
    function updateMapSelector(mapID, mapName) { selection.updateMapSelector(mapID, mapName) }
    function changeMap(mapID, subType) { vm.changeMap(mapID, subType) }
    // Nothing here is left unsaved: the action runs at once.
    function actionDirtyCheck(deferAction) {
        if (typeof deferAction === "function")
            deferAction()
        return false
    }
    function slotNameOf(nodeId) { return "camera_" + nodeId }
    function updateLines() { core.updateLines() }

    EMapViewModel {
        id: vm
        onMapChangeTo: core.mapChanged(mapId, subType)
        onUpdateMapSelector: selection.updateMapSelector(mapId, mapName)
        onCameraWidgetClicked: if (core.mayClickCamera(nodeID)) ctrl.clicked(nodeID, widgetObj)
        onCameraWidgetDoubleClicked: if (core.mayClickCamera(nodeID)) ctrl.doubleClicked(nodeID, widgetObj)
        onDidoWidgetClicked: vm.toggleCameraDO(widgetObj)
    }

    EMapViewCtrl {
        id: ctrl
        onAct: core.openCamera(nodeId, widgetObj, false)
        onRun: core.openCamera(nodeId, null, true)
    }

    DefaultViewCellProperties { id: defaults }

    QtObject {
        id: core

        property string readyFor: ""
        property var filterModels: ({})
        // the marker the GPS window plays, and the map its camera is on
        property string gpsMarkerKey: ""

        function mayClickCamera(nodeId) {
            return root.isEMapTab && vm.mapSubType !== EMapSubType.googlemap && videoPanel.hasSlot(root.slotNameOf(nodeId))
        }

        function mapChanged(mapId, subType) {
            ctrl.cancel()
            readyFor = ""
            selection.map.closeEMapViewerInGoogle()
            videoPanel.closeAll()
            videoPanel.init([])
            videoPanel.mapId = subType === EMapSubType.googlemap ? "" : mapId
            selection.changeMap(mapId, subType)
            updateLines()
        }

        function widgetsReady() {
            if (vm.mapSubType === EMapSubType.googlemap) {
                videoPanel.init([{ x: 0, y: 0, objectName: root.gpsWindowName }])
            } else {
                var list = selection.map.widgetList, data = []
                for (var i = 0; i < list.length; ++i) {
                    var w = list[i]
                    if (vm.isCameraDragItem(w))
                        data.push({ x: w.x, y: w.y, objectName: root.slotNameOf(vm.nodeIdOf(w)) })
                }
                videoPanel.init(data)
            }
            readyFor = vm.currentMapId
            ctrl.itemsReady()
            updateLines()
        }

        // Opens the camera's window (placed beside its item when it opens) and plays it: live, or
        // from 30 s ago for a user who may play back but not watch live.
        function openCamera(nodeId, widgetObj, notify) {
            var name = root.slotNameOf(nodeId)
            if (!videoPanel.hasSlot(name))
                return null
            var item = widgetObj || selection.map.getWidgetObjByID(nodeId)
            if (!videoPanel.getCell(name) && item)
                place(name, item)
            var w = play(nodeId, name, notify)
            updateLines()
            return w
        }

        // The camera in the window of slot `name`: live, or from 30 s ago for a user who may play
        // back but not watch live (nothing for a user who may do neither); with the alarm blink
        // when `notify`.
        function play(nodeId, name, notify) {
            if (UserPermission.hasLive)
                return notify ? videoPanel.playLiveWithNotify(nodeId, name) : videoPanel.playLive(nodeId, name)
            if (!UserPermission.hasPlayback)
                return null
            var from = Date.now() - 30000
            return notify ? videoPanel.playbackWithNotify(nodeId, from, name) : videoPanel.playback(nodeId, from, name)
        }

        function place(name, item) {
            ViewCellPosCtrl.setCellSize(defaults.width, defaults.height)
            var p = item.mapToItem(videoPanel, 0, 0)
            var rect = { x: p.x, y: p.y, width: item.width, height: item.height }
            var others = videoPanel.getActiveCells().map(function (w) {
                return { x: w.x, y: w.y, width: w.width, height: w.height }
            })
            var pos = ViewCellPosCtrl.initPosition(rect, videoPanel.width, root.windowFloor, others)
            videoPanel.setPosition(name, pos.x, pos.y)
        }

        // A window opened while the timeline was closed may reach below the timeline's top once it
        // opens (its caption and controls would be hidden under it): such a window moves up,
        // keeping 2 pixels from the top.
        function keepAboveTimeline() {
            var floor = root.windowFloor
            var active = videoPanel.getActiveCells()
            for (var i = 0; i < active.length; ++i) {
                var w = active[i]
                if (w.y + w.height > floor)
                    videoPanel.setPosition(w.widgetName, w.x, Math.max(w.resizeLogic.edgeMargin, floor - w.height))
            }
        }

        function updateLines() {
            var segs = []
            var active = videoPanel.getActiveCells()
            for (var i = 0; i < active.length; ++i) {
                var w = active[i]
                var end = Qt.point(w.x + w.width / 2, w.y + w.height / 2)
                if (w.widgetName === root.gpsWindowName) {
                    if (vm.mapSubType === EMapSubType.googlemap)
                        segs.push([Qt.point(selection.map.focusGpsMarkerX + 2, selection.map.focusGpsMarkerY + 2), end])
                    continue
                }
                var item = selection.map.getWidgetObjByID(w.viewCell.nodeID)
                if (!item)
                    continue
                segs.push([item.mapToItem(lines, item.width / 2, item.height), end])
            }
            root.lineSegments = segs
            lines.drawLines(segs)
        }

        function focused(w) {
            var uid = w ? w.uid : ""
            if (uid !== "" && !(uid in filterModels)) {
                var m = typeof TimelineEventSearchPlugin !== "undefined" ? TimelineEventSearchPlugin.getEventResultModel(uid) : null
                var copy = Object.assign({}, filterModels)
                copy[uid] = m && typeof m.GetFilterModel === "function" ? m.GetFilterModel() : null
                filterModels = copy
            }
            attachTimelineModels()
        }
        function windowGone(uid) {
            if (uid in filterModels) {
                var copy = Object.assign({}, filterModels)
                delete copy[uid]
                filterModels = copy
            }
        }

        // The timeline shows the models of the focused window's cell; none without one.
        function attachTimelineModels() {
            var t = timelineLoader.item
            if (!t)
                return
            var cell = videoPanel.focusViewCell
            var uid = cell ? cell.uid : ""
            if (uid === "") {
                t.timeline.recIntervalModel = null
                t.timeline.bookmarkModel = null
                t.timeline.eventMergeModel = null
                return
            }
            t.timeline.recIntervalModel = typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin.getIntervalModel(uid) : null
            t.timeline.bookmarkModel = typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin.getBookmarkModelForTimeline(uid) : null
            t.timeline.eventMergeModel = typeof TimelineEventSearchPlugin !== "undefined"
                    ? TimelineEventSearchPlugin.getEventResultMergeModel(uid, filterModels[uid] || null) : null
        }

        // the GPS map's window
        function gpsWidgetClicked(widgetInfo, emapId, emapX, emapY) {
            var type = widgetInfo ? widgetInfo.widgetType : ""
            if (type === "DIDODragItem") {
                vm.toggleCameraDO({ widgetInfo: widgetInfo, value: widgetInfo.props ? widgetInfo.props.didoValue : undefined })
                return
            }
            if (type !== "CameraDragItem" || !videoPanel.hasSlot(root.gpsWindowName))
                return
            var nodeId = String(widgetInfo.props ? widgetInfo.props.nodeID : "")
            selection.map.hideEMapViewerInGoogle()
            gpsMarkerKey = selection.map.focusMarkerKey
            videoPanel.setPosition(root.gpsWindowName, emapX, emapY)
            var w = videoPanel.activate(root.gpsWindowName)
            keepAboveTimeline()
            w.mapId = emapId ? String(emapId) : ""
            play(nodeId, root.gpsWindowName, false)
            updateLines()
        }
        function closeGpsWindow() {
            videoPanel.close(root.gpsWindowName)
            gpsMarkerKey = ""
        }
    }

    // the map and its windows, above the timeline while the timeline shows
    Item {
        id: content
        objectName: "emapContent"
        width: root.width
        height: timelineLoader.active ? timelineLoader.y : root.height

        EMapSelectionPanel {
            id: selection
            anchors.fill: parent
            viewModel: vm
            isEMapTab: root.isEMapTab
            googleMapVisible: root.isEMapTab
            onWidgetsReady: core.widgetsReady()
            onAllWidgetsCoordChanged: core.updateLines()
            onPressed: root.pressed()
            onGMapWidgetClicked: core.gpsWidgetClicked(widgetInfo, emapId, emapX, emapY)
        }

        Connections {
            target: selection.map
            // the report comes before the focus moves: the window's own marker, or the focused one
            // (its receiver's playback marker while it plays back), keeps the window
            function onGpsMarkerClicked(markerKey, gpsId) {
                if (markerKey !== core.gpsMarkerKey && markerKey !== selection.map.focusMarkerKey)
                    core.closeGpsWindow()
            }
            function onGpsMarkerDisplayed(markerKey, isDisplay) {
                if (!isDisplay && markerKey === core.gpsMarkerKey)
                    core.closeGpsWindow()
            }
            function onGpsRemoved(markerKey) {
                if (markerKey === core.gpsMarkerKey)
                    core.closeGpsWindow()
            }
            function onFocusGpsMarkerXChanged() { core.updateLines() }
            function onFocusGpsMarkerYChanged() { core.updateLines() }
        }

        DrawLine {
            id: lines
            objectName: "emapLines"
            anchors.fill: parent
            lineWidth: 2
            lineColor: root.lineColor
        }

        EMapVideoPanel {
            id: videoPanel
            anchors.fill: parent
            hostWindow: root.hostWindow
            onCellPosChanged: core.updateLines()
            onFocused: core.focused(window)
            onFocusPanelChanged: core.attachTimelineModels()
            onCellDestruction: core.windowGone(uid)
            onOpenAudioControlPanel: root.openAudioControlPanel(nodeId)
            onReturnToEmap: {
                var w = getCell(root.gpsWindowName)
                if (!w || w.viewCell.nodeID !== String(nodeId))
                    return
                selection.map.stopPlaybackInGoogle()
                selection.map.showEMapViewerInGoogle(w.x, w.y)
                core.closeGpsWindow()
            }
            onChangeToPlayback: {
                var w = getCell(root.gpsWindowName)
                if (w && w.viewCell.nodeID === String(nodeId))
                    selection.map.startPlaybackInGoogle()
            }
            onChangeToLive: {
                var w = getCell(root.gpsWindowName)
                if (w && w.viewCell.nodeID === String(nodeId))
                    selection.map.stopPlaybackInGoogle()
            }
        }
    }

    Rectangle {
        id: closeButton
        objectName: "emapCloseButton"
        visible: root.isEMapTab
        readonly property string tipText: qsTr("Close")
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 20
        z: 20
        width: 30
        height: 30
        radius: 2
        color: closeArea.containsMouse ? "#3d4247" : "#2b3033"
        Text { anchors.centerIn: parent; color: "#e6e6e6"; font.pixelSize: 16; text: "\u2715" }
        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.closeEMap()
        }
    }

    // the timeline of the focused window, in the tab while the map shows
    Loader {
        id: timelineLoader
        objectName: "emapTimelineLoader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 140
        y: videoPanel.focusPanel ? root.height - height : root.height
        z: 30
        active: root.isEMapTab && root.visible && selection.visible
        Behavior on y { NumberAnimation { duration: 500; easing.type: Easing.InOutQuart } }
        sourceComponent: Item {
            readonly property alias timeline: timeline
            readonly property alias mediator: mediator
            TimelinePanel {
                id: timeline
                objectName: "emapTimeline"
                anchors.fill: parent
                hostWindow: root.hostWindow
                enableSwitchButton: UserPermission.hasPlayback
                showSwitchToLiveButton: UserPermission.hasLive
                isSyncPlaybackAvailable: false
            }
            GPSMapPlayControlMediator {
                id: mediator
                timeline: timeline
                videopanel: videoPanel
                map: selection.map
                gpsId: selection.map.googleMap ? selection.map.googleMap.focusGpsId : ""
                // the receiver's playback marker while it plays back: its track follows the timeline
                gmapMarkerKey: selection.map.focusMarkerKey
            }
        }
        onLoaded: core.attachTimelineModels()
    }

    Rectangle {
        id: mask
        objectName: "emapPanelMask"
        anchors.fill: parent
        z: 100
        color: "#1e2124"
        visible: true
        MouseArea { anchors.fill: parent; enabled: mask.visible }
        Timer {
            interval: 100
            running: true
            onTriggered: mask.visible = false
        }
    }

    onTimelineOpenChanged: if (timelineOpen) core.keepAboveTimeline()
    onWindowFloorChanged: core.keepAboveTimeline()

    Component.onCompleted: {
        if (typeof GPSManagerPlugin !== "undefined" && GPSManagerPlugin)
            GPSManagerPlugin.retrieveGPS()
    }
    Component.onDestruction: {
        if (typeof framework !== "undefined" && framework !== null)
            framework.clearQMLComponentCache()
    }
}
