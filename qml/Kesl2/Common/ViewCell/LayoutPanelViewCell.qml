import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import "../../Common/UserPermission"
import "../../Common/ViewCellCoverGroup"
import "../../Common/ViewCellCoverGroup/ViewCellMergedCover"
import "../../Common/ViewCellCoverGroup/ViewCellStatusCover"
import "../../Common/ViewCellCoverGroup/ViewCellBorderCover"
import "../../Common/ViewCellCoverGroup/ViewCellCameraInfoCover"
import "../../Common/DeviceInfo"
import "../../Playback/TimelinePanel/Controls/EventControl"
import "AutoStreamSize"
import "LayoutViewCellWidgets"
import "EMap"
import "PTZControl"
import "ViewCellJoystickLogic"
import "../DataIntegrator"
import "../../js/Common.js" as Common
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/Layout.js" as Layout

// One cell of a layout: a camera tile, live or in playback, that the layout panel fills and
// drives. The cell decides whether the user may play the camera (and that it still exists),
// restarts broken streams, follows recording at its playback time for clip navigation, turns
// mouse actions into selection, drag and menu requests, carries the merge frame while selected,
// and keeps its state for saved views in one record (getCellInfo / setCellInfo). From back to
// front: the background, the information bars, the picture in the region between them, the status
// cover, the border of a drag over the cell, the merge frame and the flash of a new camera.
FocusScope {
    id: root

    // Set by the layout panel.
    property alias nodeID: tile.nodeID
    property bool cellSelected: false
    property bool isDraggingHovered: false
    property bool showHint: false
    property bool enableAudio: true
    property bool playTypeCtrlVisible: true
    property bool showPOSTransactions: true
    property bool enabledAddedEffect: true
    property var syncPBGrp: null
    property var eventTypeList: EventType.allEvent()
    property Item panelVisualBoundaryParent: root
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool showSmartSearch: true
    property bool showThumbnailCtrl: true
    property bool showBookmarkCollectionButton: true
    property size layoutPanelSize: Qt.size(0, 0)
    property rect cellRect: Qt.rect(0, 0, 0, 0)
    property bool isSingleView: false
    property bool hasEmapBinding: false
    property url bindingEmapSource: ""
    property bool cameraInfoVisible: true
    property bool showExternalData: false
    property bool originalRatio: false
    property bool isSync: false
    property bool playbackReconnect: true
    property bool showVCARules: true
    property bool showMotionWindows: true
    property bool showRuleName: true
    property bool showCellMotion: true
    property bool showTrackingBlock: true
    property bool showExclusiveArea: true
    property bool showHumanDetectionArea: true
    property var displayOptions: [["status", "camName", "serverTime"], []]
    // While set, a camera cell waits with its widgets (the button row, the covers, the PTZ panel,
    // the analytics overlay): a layout panel filling or restoring cells sets it before it starts
    // each stream and clears it once the streams are under way, so that no stream waits for the
    // widgets of the cells before it. Anything that needs the widgets sooner makes them at once
    // (makeWidgetsNow); clearing the cell clears it.
    property bool widgetsDeferred: false
    // Set when the widgets that waited are made in the window's idle time between frames
    // (makeWidgetsSoon): made at once, a camera cell's widgets hold the thread for over ten
    // milliseconds, so a panel making them for many cells would hold the pictures back.
    // makeWidgetsNow finishes them at once; clearing the cell clears it.
    property bool widgetsInIdleTime: false
    // Set while widgets that were half made between frames when the cell was cleared are still
    // made: they are finished in idle time as they were, then let go (or kept, when the cell has a
    // camera again by then). Dropped half made, Qt printed the binding errors it holds back while
    // an object is made (a control read before its style had made its parts); finished at once,
    // they held the thread that refilling many cells needs. Widgets not begun yet (the Loader has
    // no child before its item's objects are all made, and none of its bindings has run) are
    // dropped: of the many cells of a fill, only the one being made is finished.
    property bool widgetsFinishing: false
    // Set while the layout panel starts cells: the cell it selects then keeps waiting with its
    // widgets (the panel makes them once its stream shows a picture). Otherwise selecting a
    // waiting cell makes its widgets at once.
    property bool selectionKeepsWidgetsWaiting: false
    // The camera's own time when a bar shows it, else the server's.
    readonly property bool showServerTime: !barLogic.showCameraTime(displayOptions)

    // What the cell tells.
    readonly property bool hasTalkSupport: !!QryCtrl.isSupportTalk(nodeID)
    readonly property int ptSpeedLevel: QryCtrl.qryPTSpeedLevel(nodeID)
    readonly property int zoomSpeedLevel: QryCtrl.qryZoomSpeedLevel(nodeID)
    readonly property bool isLive: tile.isLive && !isSync
    readonly property bool isEmap: currentMapID !== ""
    readonly property bool isEmpty: tile.isEmpty && !isEmap
    readonly property string mapID: currentMapID
    readonly property bool isConnected: statusCover.state === "normal"
    // What the cell's widgets allow; nothing while they are not loaded (no camera, or waiting).
    readonly property bool digitalZoomLaunched: !!widgets.item && widgets.item.digitalZoomLaunched
    readonly property bool digitalZoomAvailable: !!widgets.item && widgets.item.digitalZoomAvailable
    readonly property bool snapshotAvailable: !!widgets.item && widgets.item.snapshotAvailable
    readonly property bool bookmarkAvailable: !!widgets.item && widgets.item.bookmarkAvailable
    readonly property bool hasRecording: !!widgets.item && widgets.item.hasRecording
    // The camera's PTZ commands while the widgets offer PTZ; null otherwise.
    readonly property var ptzControl: ptz.item
    readonly property bool posMachineBinding: posBinding.binding
    readonly property bool fromLocalDB: tile.fromLocalDB
    readonly property bool enableAutoStream: autoStream.enableAutoStream
    readonly property alias autoStreamSizeEnabled: autoStream.enabled
    // Refused play, or the tile's own refused login.
    readonly property bool authFailed: !hasPermission || tile.authFailed

    property alias startTimestamp: tile.startTimestamp
    property alias endTimestamp: tile.endTimestamp
    property alias playSpeed: tile.playSpeed
    readonly property alias isFisheye: tile.isFisheye
    readonly property alias isStereoCamera: tile.isStereoCamera
    readonly property alias isNVRDevice: tile.isNVRDevice
    readonly property alias playDir: tile.playDir
    readonly property alias playbackTime: tile.playbackTime
    readonly property alias resolution: tile.resolution
    readonly property alias playingTime: tile.playingTime
    readonly property alias oneFrameRecordingTime: tile.oneFrameRecordingTime
    readonly property alias playState: tile.playState
    property alias streamIdx: tile.streamIdx
    readonly property alias uid: tile.uid
    readonly property alias camName: tile.camName
    property alias hideMergedBorder: mergedBorder.hideMergedBorder
    property alias borderColor: mergedBorder.borderColor
    property alias mergedBallColor: mergedBorder.mergedBallColor

    property string currentMapID: ""
    property bool hasPermission: true

    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var dataIntegratorPlugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null
    property var joystickPlugin: typeof JoystickPlugin !== "undefined" ? JoystickPlugin : null

    signal doubleClicked(var mouse)
    signal requireRightClickMenu(var mouse)
    signal requireSelectedCell(string selectedNodeID)
    signal openBookmarkSearchPanel()
    signal openBookmarkSettings()
    signal playBookmark(string bookmarkID, var timestamp)
    signal addBookmark(var timestamp)
    signal queryBookmarkList(var callback)
    signal deleteBookmark(var bmkID, var updateFunc)
    signal openThumbnailSearch()
    signal openSmartSearchPanel()
    signal setDragNDropCellInfo(int x, int y)
    signal setDragNDropEMapInfo(string emapName, int x, int y)
    signal createAndDraggingDNDCellItem(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()
    signal snapshotSaved(bool success)
    signal startMerging()
    signal cellsMerged(var startCell, var mergedCells)
    signal changeToLive()
    signal changeToPlayback()
    signal returnToEmap()
    signal playCameraFromMapCell(string nodeIDOnMap)
    // A switch between live and playback (changeToPlaybackAt, changeToPlaybackRewindAt) was made.
    signal playTypeSwitched()

    // Plays only a camera the user may play and that still exists; otherwise nothing plays and
    // the cell shows the refusal.
    function play(playType) {
        if (!core.mayPlay(playType)) {
            core.refuse()
            return
        }
        hasPermission = true
        tile.play(playType)
        tile.reloadVCARules()
    }

    function playLive() {
        tile.play(KvViewCellPlayType.live)
        tile.reloadVCARules()
    }

    function stop() { tile.stop() }
    function rewind() { tile.rewind() }
    function pause() { tile.pause() }
    function previousFrame(timestamp) { tile.previousFrame(timestamp) }
    function nextFrame(timestamp) { tile.nextFrame(timestamp) }
    function seekForward(timestamp, andPlay) { tile.seekForward(timestamp, andPlay) }
    function seekBackward(timestamp, andPlay) { tile.seekBackward(timestamp, andPlay) }
    function seek(playDir, timestamp, andPlay) { tile.seek(playDir, timestamp, andPlay) }
    function reconnect() { tile.reconnect() }
    function setPlayType(type) { tile.setPlayType(type) }
    function setPassword(password) { tile.setPassword(password) }
    function getPlayContext() { return tile.getPlayContext() }
    function adjustViewCellAlignment() { tile.align() }

    function playback(nodeId, timestamp) {
        tile.nodeID = nodeId
        tile.startTimestamp = timestamp
        play(KvViewCellPlayType.playback)
    }

    // The cell's part of switching it to playback at a time: stopped, from that time on at normal
    // speed, forward or backward.
    function changeToPlaybackAt(timestamp) {
        core.switchTo(timestamp, function () { root.play(KvViewCellPlayType.playback) })
    }
    function changeToPlaybackRewindAt(timestamp) {
        core.switchTo(timestamp, function () { root.rewind() })
    }
    // ... and of switching it back to live.
    function changeToLiveNow() {
        core.switchTo(0, function () { root.play(KvViewCellPlayType.live) })
    }

    // (root.x, not x: a bare name is written through a search of the whole context each time, and
    // every cell of a fill is reset)
    function reset() {
        tile.stop()
        root.widgetsDeferred = false
        core.zoomSpeed = undefined
        root.hasPermission = true
        // Before the cell is empty, which would let go of the widgets still being made.
        if (widgets.status === Loader.Loading && root.widgetsInIdleTime && widgets.children.length > 0)
            root.widgetsFinishing = true
        root.currentMapID = ""
        tile.nodeID = ""
        // Widgets made from now on are made at once (unless made soon again); those still being
        // made between frames go on there (making them at once would force them to finish).
        if (!root.widgetsFinishing)
            root.widgetsInIdleTime = false
        root.syncPBGrp = null
        root.eventTypeList = EventType.allEvent()
        root.originalRatio = false
    }

    // The cell keeps which map it shows; a map without an id is refused and the cell stays as it was.
    function openEmap(mapID) {
        var id = mapID === undefined || mapID === null ? "" : String(mapID)
        if (id === "") {
            core.log("Map not opened: no map id")
            return
        }
        currentMapID = id
        if (emap.item)
            emap.item.changeMap(id, core.normalMapSubType)
    }
    function closeEmap() {
        if (isEmap)
            currentMapID = ""
    }
    function setEmapLocation(location) {
        if (emap.item && location && typeof location === "object")
            emap.item.setLocation(location)
    }
    function highlightNodeIDOnEMap(focusNodeID) {
        if (emap.item)
            emap.item.highlighNodeID(focusNodeID)
    }

    // The widgets that went on being made after a clear are made: kept when the cell has a camera
    // again (which then needs not wait for them), else let go.
    function finishWidgets() {
        if (!root.widgetsFinishing)
            return
        if (!root.isEmpty && !root.isEmap)
            root.widgetsDeferred = false
        root.widgetsFinishing = false
        if (!widgets.active)
            root.widgetsInIdleTime = false
    }
    function makeWidgetsNow() {
        root.widgetsInIdleTime = false
        root.widgetsDeferred = false
    }
    function makeWidgetsSoon() {
        if (!root.widgetsDeferred)
            return
        root.widgetsInIdleTime = true
        root.widgetsDeferred = false
    }
    // The picture shown, saved into the export folder; the result comes as snapshotSaved and the
    // thumbnail under the snapshot button (whose widgets are made first if they still wait).
    function saveSnapshot() {
        makeWidgetsNow()
        snapshotHandler.saveSnapshotAndShowResultWithNotification()
    }
    function getDZGlobalViewSize() {
        makeWidgetsNow()
        return widgets.item ? widgets.item.getDZGlobalViewSize() : {}
    }
    function openDigitalZoom(point, scale) {
        makeWidgetsNow()
        if (widgets.item)
            widgets.item.openDigitalZoom(point, scale)
    }
    function closeDigitalZoom() { if (widgets.item) widgets.item.closeDigitalZoom() }

    // The flash of a camera just put in the cell; one at a time.
    function cellAdded() {
        if (root.enabledAddedEffect && !addedEffect.active)
            addedEffect.active = true
    }

    function getViewCellInfo(keyList) {
        return barLogic.getOptionsInfo(keyList).map(function (entry) { return entry.value })
    }

    function refreshMergedBorderCover() { mergedBorder.init(root.cellRect) }
    function setMergedInfo(cellRects, selectedCellIdx) { mergedBorder.resetMergeCover(cellRects, selectedCellIdx) }

    function getCameraStreamIndex() { return liveStream.getCameraStreamIndex() }
    function setStreamID(newStream) { autoStream.setStreamID(newStream) }
    function switchToDefaultStream() { autoStream.switchToDefaultStream() }

    function seekPreviousClip() { timeInterval.seekPreviousClip() }
    function seekNextClip() { timeInterval.seekNextClip() }

    function getCellInfo() {
        makeWidgetsNow()
        return {
            nodeID: root.nodeID,
            dzInfo: widgets.item ? widgets.item.getDZInfo() : {},
            fisheyeLayoutInfo: tile.isFisheye ? effects.getFisheyeLayoutInfo() : core.fisheyeLayoutInfo(),
            multisensorLayoutInfo: tile.isMultisensor ? effects.getMultisensorLayoutInfo() : core.copy(core.multisensorLayout),
            showPOSTransactions: root.showPOSTransactions,
            cameraInfoVisible: root.cameraInfoVisible,
            streamID: autoStream.getStreamID(),
            playingStreamIndex: tile.streamIdx,
            zoomSpeed: widgets.item ? widgets.item.getZoomSpeed() : 4,
            showExternalData: root.showExternalData,
            displayOptions: core.copy(root.displayOptions),
            emapID: root.currentMapID,
            emapLocation: emap.item ? emap.item.getLocation() : { x: 0, y: 0, zoom: 0 }
        }
    }

    // Node, stream and map are the layout panel's to restore. A record with a field of the wrong
    // type changes nothing.
    function setCellInfo(cellInfo) {
        var problem = core.cellInfoProblem(cellInfo)
        if (problem !== "") {
            core.log("Cell information not restored: " + problem)
            return false
        }
        if (cellInfo.fisheyeLayoutInfo !== undefined)
            core.fisheyeLayout = core.plainLayout(cellInfo.fisheyeLayoutInfo, ["1O"]) ? null : core.copy(cellInfo.fisheyeLayoutInfo)
        if (cellInfo.multisensorLayoutInfo !== undefined)
            core.multisensorLayout = core.plainLayout(cellInfo.multisensorLayoutInfo, ["1O", "1P"]) ? {} : core.copy(cellInfo.multisensorLayoutInfo)
        core.applyLayouts()
        if (cellInfo.showPOSTransactions !== undefined)
            showPOSTransactions = cellInfo.showPOSTransactions
        if (cellInfo.cameraInfoVisible !== undefined)
            cameraInfoVisible = cellInfo.cameraInfoVisible
        if (cellInfo.showExternalData !== undefined)
            showExternalData = cellInfo.showExternalData
        if (cellInfo.displayOptions !== undefined)
            displayOptions = core.copy(cellInfo.displayOptions)
        if (cellInfo.zoomSpeed !== undefined) {
            if (widgets.item)
                widgets.item.setZoomSpeed(cellInfo.zoomSpeed)
            else if (widgets.due)
                core.zoomSpeed = cellInfo.zoomSpeed
        }
        return true
    }

    onStartTimestampChanged: timeInterval.queryHasRecording(tile.startTimestamp)
    // The selected cell is the one the keys, the joystick and the menus act on.
    onCellSelectedChanged: if (cellSelected && !selectionKeepsWidgetsWaiting) makeWidgetsNow()

    QtObject {
        id: core

        property string uid: ""
        // A picture shown plainly (no dewarp or other cover, which may leave parts of the cell
        // undrawn) over the cell's whole rectangle: the video item has frames (a paused stream may
        // wait for its first), the region between the bars is all of the cell, and the picture
        // fills it (the zoom's enlarged view does) or, fitted, reaches its edges.
        readonly property bool pictureCoversCell: (tile.playState === KvViewCellPlayState.playing
                                                   || tile.playState === KvViewCellPlayState.paused)
                                                  && tile.videoOutput.sourceRect.width > 0
                                                  && effects.logic.noShader && !topBar.active && !bottomBar.active
                                                  && (root.digitalZoomLaunched
                                                      || (effects.x <= 0 && effects.y <= 0 && effects.x + effects.width >= root.width
                                                          && effects.y + effects.height >= root.height))
        readonly property int normalMapSubType: 0
        // Asked again when the camera or the data sources change.
        property bool boundToData: false
        function checkDataBinding() { boundToData = DataIntegratorUtility.isBindingCamera(root.nodeID, root.dataIntegratorPlugin) }
        // The layout records of the fisheye and multisensor views: kept as given until the
        // camera's stream tells it has the feature, then handed to the effects layer; null and {}
        // are the plain views.
        property var fisheyeLayout: null
        property var multisensorLayout: ({})
        // A zoom speed restored while the widgets wait, for the PTZ panel they bring.
        property var zoomSpeed: undefined

        function applyLayouts() {
            if (tile.isFisheye && fisheyeLayout !== null) {
                effects.setFisheyeLayoutInfo(fisheyeLayout)
                fisheyeLayout = null
            }
            if (tile.isMultisensor && multisensorLayout.layoutName !== undefined) {
                effects.setMultisensorLayoutInfo(multisensorLayout)
                multisensorLayout = {}
            }
        }

        // The keys of the top (0) or bottom (1) bar.
        function barKeys(which) {
            var options = root.displayOptions
            return Array.isArray(options) && Array.isArray(options[which]) ? options[which] : []
        }

        function barShown(info) {
            return barLogic.hasDisplayOptions(info) && root.cameraInfoVisible && statusCover.state !== "empty"
                    && !root.isEmap
        }

        function log(text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "Layout cell", text)
        }

        function copy(v) { return v === undefined ? undefined : JSON.parse(JSON.stringify(v)) }

        function mayPlay(playType) {
            if (tile.fromLocalDB || tile.camId === "")
                return true
            var model = root.topologyMgtPlugin ? root.topologyMgtPlugin.logicalTreeModelWithRemovedCamera : null
            if (!QryCtrl.existedInLogicalTree(tile.camId, Common.getRelayPath(root.nodeID), model))
                return false
            if (playType === KvViewCellPlayType.live)
                return UserPermission.hasLive
            if (playType === KvViewCellPlayType.playback)
                return UserPermission.hasPlayback
            return false
        }

        function refuse() {
            root.hasPermission = false
            tile.stop()
        }

        function switchTo(timestamp, playFunction) {
            if (root.isEmpty)
                return
            tile.stop()
            tile.endTimestamp = 0
            tile.startTimestamp = timestamp
            tile.playSpeed = KvViewCellPlaySpeed.playSpeed_1x
            playFunction()
            root.playTypeSwitched()
        }

        // A fisheye panorama is a dewarped mode of its own; a multi-sensor one is the picture as it comes.
        function plainLayout(info, plainNames) {
            var name = info && info.layoutName
            return !name || plainNames.indexOf(name) >= 0
        }

        // The area drawn on a fisheye picture steers its panoramic PTZ: the circle in the tile's
        // coordinates, with the tile's size and resolution to scale it to the picture.
        function setCirclePTZ(center, radius) {
            if (typeof CameraControlPlugin === "undefined" || !CameraControlPlugin)
                return
            CameraControlPlugin.setPanoramicPTZ(Common.getCameraId(root.nodeID), Common.getRelayPath(root.nodeID),
                                               { x: center.x, y: center.y, radius: radius,
                                                 width: tile.width, height: tile.height,
                                                 resolution: tile.resolution, stretch: true })
        }

        // A rectangle drawn on the panorama: the first dewarp view tells where it lies in the picture.
        function setRectanglePTZ(rectangle) {
            if (typeof CameraControlPlugin === "undefined" || !CameraControlPlugin)
                return
            CameraControlPlugin.setPanoramicPTZ(Common.getCameraId(root.nodeID), Common.getRelayPath(root.nodeID),
                                               effects.getPPTZParameter(rectangle))
        }

        function fisheyeLayoutInfo() {
            if (fisheyeLayout !== null)
                return copy(fisheyeLayout)
            return { isLinked: false, isPanorama: false, layoutName: "1O", originalIdx: 0, panLocList: [0],
                     scheme: Layout.getLayout_1x1(), tiltLocList: [0], zoomValueList: [1] }
        }

        function isObject(v) { return v !== null && typeof v === "object" && !Array.isArray(v) }

        function cellInfoProblem(info) {
            if (!isObject(info))
                return "not a record"
            var checks = {
                fisheyeLayoutInfo: isObject, multisensorLayoutInfo: isObject,
                showPOSTransactions: function (v) { return typeof v === "boolean" },
                cameraInfoVisible: function (v) { return typeof v === "boolean" },
                showExternalData: function (v) { return typeof v === "boolean" },
                zoomSpeed: function (v) { return typeof v === "number" && isFinite(v) },
                displayOptions: function (v) {
                    return Array.isArray(v) && v.length === 2 && v.every(function (bar) {
                        return Array.isArray(bar) && bar.every(function (k) { return typeof k === "string" })
                    })
                }
            }
            for (var field in checks) {
                if (info[field] !== undefined && !checks[field](info[field]))
                    return field + " " + JSON.stringify(info[field])
            }
            return ""
        }

        function onPreviousClip(timestamp) {
            if (root.syncPBGrp) {
                root.syncPBGrp.seekBackward(timestamp)
                root.syncPBGrp.rewind()
            } else if (tile.playDir === KvViewCellPlayDir.backward) {
                tile.seekBackward(timestamp, true)
            } else {
                // The last 30 seconds before the found time.
                tile.seekForward(timestamp - 30000, true)
            }
        }
    }

    // Left out while the picture covers the whole cell: behind it the background would only be
    // filled again in every frame (on a software renderer, every pixel of the cell).
    ViewCellBackground {
        objectName: "cellBackground"
        anchors.fill: parent
        visible: !core.pictureCoversCell
    }

    InformationBarLogic {
        id: barLogic
        camName: tile.camName
        resolution: tile.resolution.width + "x" + tile.resolution.height
        codec: tile.codec
        frameRate: tile.frameRate
        bitRate: tile.bitRate
        streamingTimestamp: tile.playingTime
        isLive: root.isLive
        isRecording: recording.value && root.isLive
        isConnected: root.isConnected
    }

    IsRecording {
        id: recording
        nodeId: root.nodeID
    }

    // The region between the bars; the picture keeps the video's aspect ratio in it on request.
    Item {
        id: displayRegion
        objectName: "displayRegion"
        anchors.fill: parent
        anchors.topMargin: topBar.active ? topBar.y + topBar.height : 0
        anchors.bottomMargin: bottomBar.active ? root.height - bottomBar.y : 0
    }

    FitRatioCalculator {
        id: fit
        sourceSize: tile.resolution
        displaySize: Qt.size(displayRegion.width, displayRegion.height)
    }

    ViewCell {
        id: tile
        objectName: "cameraTile"
        readonly property bool fitted: root.originalRatio && tile.videoFollowsItemSize
        x: displayRegion.x + (displayRegion.width - width) / 2
        y: displayRegion.y + (displayRegion.height - height) / 2
        width: fitted ? fit.fittedSize.width : displayRegion.width
        height: fitted ? fit.fittedSize.height : displayRegion.height
        mute: permission.mute
        showServerTime: root.showServerTime
        humanDetectionSwitch: root.showHumanDetectionArea
        syncPBGrp: root.syncPBGrp
    }

    // Between the picture and the widgets: how the picture is drawn, and the analytics overlay.
    VideoShaderEffects {
        id: effects
        objectName: "videoEffects"
        viewCell: tile
        x: tile.x + (tile.width - width) / 2
        y: tile.y + (tile.height - height) / 2
        originalRatio: root.originalRatio
        fittedSize: fit.fittedSize
        digitalZoomLaunched: root.digitalZoomLaunched
        showVCARules: root.showVCARules
        showMotionWindows: root.showMotionWindows
        showRuleName: root.showRuleName
        showCellMotion: root.showCellMotion
        showTrackingBlock: root.showTrackingBlock
        showExclusiveArea: root.showExclusiveArea
        // The overlay comes with the widgets: it is a canvas whose making was about half of what
        // giving a cell its camera cost, and before the first picture the status cover hides it.
        overlayHeldBack: root.widgetsDeferred
        overlayInIdleTime: root.widgetsInIdleTime
        onRequireSelectedCell: root.requireSelectedCell(root.nodeID)
        onSetDragNDropCellInfo: root.setDragNDropCellInfo(x + effects.x, y + effects.y)
        onCreateAndDraggingDNDCellItemIfNotInCell: root.createAndDraggingDNDCellItemIfNotInCell(x + effects.x, y + effects.y)
        onDestroyDragNDropCellItem: root.destroyDragNDropCellItem()
    }
    Connections {
        target: tile
        function onIsFisheyeChanged() { core.applyLayouts() }
        function onIsMultisensorChanged() { core.applyLayouts() }
    }

    ViewCellPermission {
        id: permission
        cellSelected: root.cellSelected
        enableAudio: root.enableAudio
        tileVisible: tile.visible
    }

    PlayStateChangedLogic {
        id: playStateLogic
        objectName: "playStateChangedLogic"
        playState: tile.playState
        isLive: tile.isLive
        idle: root.isEmpty || root.isEmap
        hasPermission: root.hasPermission
        playbackReconnect: root.playbackReconnect
        onQueryHasRecording: timeInterval.queryHasRecording()
        onRestartLive: {
            tile.setCameraInfo()
            root.play(KvViewCellPlayType.live)
        }
        onRestartPlayback: {
            if (core.mayPlay(KvViewCellPlayType.playback))
                tile.reconnect()
            else
                core.refuse()
        }
    }

    TimeIntervalControl {
        id: timeInterval
        objectName: "timeIntervalControl"
        uid: tile.uid
        locID: tile.locId
        relayPath: tile.relayPath
        playbackTime: tile.playbackTime
        available: !root.isLive
        onHasRecordingChanged: {
            // A cell waiting in a gap starts when recording comes.
            if (hasRecording && !root.isEmpty && (tile.playState === KvViewCellPlayState.paused
                                                  || tile.playState === KvViewCellPlayState.stopped))
                tile.seek(tile.playDir, tile.playbackTime)
        }
        onNextClipFound: {
            if (root.syncPBGrp) {
                root.syncPBGrp.seekForward(timestamp)
                root.syncPBGrp.play()
            }
        }
        onPreviousClipFound: core.onPreviousClip(timestamp)
        onClipNotFound: {
            root.makeWidgetsNow()
            if (widgets.item)
                widgets.item.showNoNextClipTipInSyncMode()
        }
    }

    SnapshotHandler {
        id: snapshotHandler
        objectName: "snapshotHandler"
        viewCell: tile
        fisheyeCover: effects
        onShowSuccessNotification: root.snapshotSaved(true)
        onShowFailedNotification: root.snapshotSaved(false)
        onShowThumbnail: if (widgets.item) widgets.item.showThumbnail(targetNameUrl)
        onShowFailedThumbnail: if (widgets.item) widgets.item.showThumbnailWarningMsg()
    }

    POSBindingChecker {
        id: posBinding
        nodeID: root.nodeID
    }

    LiveStream {
        id: liveStream
        viewCell: tile
    }

    AutoStreamSize {
        id: autoStream
        objectName: "autoStreamSize"
        viewCell: root
        enabled: root.isLive && !root.isEmpty && autoStream.enableAutoStream
        onChangeStream: liveStream.setCameraStreamIndex(autoStreamIndex)
    }

    StatusCover {
        id: statusCover
        objectName: "statusCover"
        x: displayRegion.x
        y: displayRegion.y
        width: displayRegion.width
        height: displayRegion.height
        playState: tile.playState
        authFailed: root.authFailed
        empty: root.isEmpty || root.isEmap
    }

    // The map itself is not drawn yet; a user who may not open maps sees why.
    Loader {
        objectName: "mapNoPermissionCover"
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        active: root.isEmap && !UserPermission.hasEMapOperation
        sourceComponent: MapNoPermissionCover {}
    }

    MouseArea {
        id: mouseArea
        objectName: "cellMouseArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onPressed: {
            // A dewarp cover under the pointer takes the left button itself.
            if (mouse.button === Qt.LeftButton && effects.coverAt(mapToItem(effects, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            root.requireSelectedCell(root.nodeID)
            if (mouse.button === Qt.LeftButton) {
                root.setDragNDropCellInfo(mouse.x, mouse.y)
                root.createAndDraggingDNDCellItem(mouse.x, mouse.y)
            }
        }
        onPositionChanged: {
            if (!(mouse.buttons & Qt.LeftButton))
                return
            if (root.isEmap)
                root.createAndDraggingDNDCellItemIfNotInCell(mouse.x, mouse.y)
            else
                root.createAndDraggingDNDCellItem(mouse.x, mouse.y)
        }
        onReleased: root.destroyDragNDropCellItem()
        onClicked: {
            root.forceActiveFocus()
            if (mouse.button === Qt.RightButton) {
                root.makeWidgetsNow()
                if (widgets.item)
                    widgets.item.viewCellRightClickHandler(mouse)
                root.requireRightClickMenu(mouse)
            }
        }
        onDoubleClicked: root.doubleClicked(mouse)
        onContainsMouseChanged: {
            if (containsMouse)
                root.makeWidgetsNow()
            if (!widgets.item)
                return
            if (containsMouse)
                widgets.item.showControls()
            else
                widgets.item.hideControls()
        }
    }

    Loader {
        id: widgets
        objectName: "cellWidgets"
        x: displayRegion.x
        y: displayRegion.y
        width: displayRegion.width
        height: displayRegion.height
        // A camera cell whose widgets wait.
        readonly property bool due: !root.isEmpty && !root.isEmap && root.widgetsDeferred
        active: (!root.isEmpty && !root.isEmap && !root.widgetsDeferred) || root.widgetsFinishing
        asynchronous: root.widgetsInIdleTime
        sourceComponent: LayoutViewCellWidgets {
            _viewCell: tile
            _layoutPanelViewCell: root
            videoSource: effects
            panelParent: mouseArea
            hasRecordingInterval: timeInterval.hasRecording
            onRequireSelectedCell: root.requireSelectedCell(root.nodeID)
            onOpenThumbnailSearch: root.openThumbnailSearch()
            onOpenSmartSearchPanel: root.openSmartSearchPanel()
            onOpenBookmarkSearchPanel: root.openBookmarkSearchPanel()
            onOpenBookmarkSettings: root.openBookmarkSettings()
            onPlayBookmark: root.playBookmark(bookmarkID, timestamp)
            onAddBookmark: root.addBookmark(timestamp)
            onQueryBookmarkList: root.queryBookmarkList(callback)
            onDeleteBookmark: root.deleteBookmark(bmkID, updateFunc)
            onSetDragNDropCellInfo: root.setDragNDropCellInfo(x, y)
            onCreateAndDraggingDNDCellItem: root.createAndDraggingDNDCellItem(x, y)
            onCreateAndDraggingDNDCellItemIfNotInCell: root.createAndDraggingDNDCellItemIfNotInCell(x, y)
            onDestroyDragNDropCellItem: root.destroyDragNDropCellItem()
            onNextClipInSyncMode: root.seekNextClip()
            onPreviousClipInSyncMode: root.seekPreviousClip()
            onChangeToLive: root.changeToLive()
            onChangeToPlayback: root.changeToPlayback()
            onReturnToEmap: root.returnToEmap()
            onDrawCircleComplete: core.setCirclePTZ(center, radius)
            onDrawRectangleComplete: core.setRectanglePTZ(rectangle)
            onSetFisheyeLayoutScheme: effects.setFisheyeLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked)
            onToggleFisheyeAutoPan: effects.toggleFisheyeAutoPan()
            onSetFisheyeAutoPanSpeed: effects.setFisheyeAutoPanSpeed(speed)
            onSetMultisensorLayoutScheme: effects.setMultisensorLayoutScheme(name, cellNum, cellRect, panoramaIdx)
            onSaveSnapshotButtonClicked: snapshotHandler.saveSnapshotAndShowResultWithThumbnail()
        }
        onStatusChanged: if (status === Loader.Error) root.finishWidgets()
        onLoaded: {
            if (root.widgetsFinishing) {
                root.finishWidgets()
                if (!item)
                    return
            }
            if (core.zoomSpeed !== undefined) {
                item.setZoomSpeed(core.zoomSpeed)
                core.zoomSpeed = undefined
            }
            if (mouseArea.containsMouse)
                item.showControls()
        }
    }

    Loader {
        id: ptz
        objectName: "ptzControlLoader"
        active: !!widgets.item && widgets.item.supportPTZ
        sourceComponent: PTZControl {
            nodeID: root.nodeID
            streamIdx: tile.streamIdx
        }
    }

    // A hardware joystick steers the selected cell only; a cell selected anew starts from rest.
    Loader {
        id: joystick
        objectName: "joystickLogic"
        x: displayRegion.x
        y: displayRegion.y
        width: displayRegion.width
        height: displayRegion.height
        active: root.cellSelected && !!root.joystickPlugin && !!root.joystickPlugin.joystickList
                && root.joystickPlugin.joystickList.length > 0
        sourceComponent: ViewCellJoystickLogic {
            ptzControl: ptz.item
            joystickPlugin: root.joystickPlugin
            isSingleView: root.isSingleView
            ptSpeedLevel: root.ptSpeedLevel
            zoomSpeedLevel: root.zoomSpeedLevel
            onSaveSnapshot: root.saveSnapshot()
        }
    }

    onNodeIDChanged: core.checkDataBinding()
    Connections {
        target: root.dataIntegratorPlugin
        ignoreUnknownSignals: true
        function onDataSourceModelChanged() { core.checkDataBinding() }
    }

    // The live data of a camera bound to a data source, behind the cell on its right: 30 % of the
    // cell, and only where that leaves the panel 150 px.
    Loader {
        id: dataPanel
        objectName: "dataPanel"
        z: -1
        // (no parent while the cell is taken down with its layout position)
        anchors.top: parent ? parent.top : undefined
        anchors.bottom: parent ? parent.bottom : undefined
        anchors.right: parent ? parent.right : undefined
        anchors.margins: 1
        width: root.width * 0.3
        active: root.showExternalData && core.boundToData && tile.isLive && !root.isEmpty && root.width * 0.3 >= 150
        sourceComponent: ExternalDataPanel { nodeID: root.nodeID }
    }

    // The map of a map cell, for a user who may open maps (the others get the cover above).
    Loader {
        id: emap
        objectName: "emapLoader"
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        active: root.isEmap && UserPermission.hasEMapOperation
        sourceComponent: EMapViewCell {
            emapToolBarVisible: root.cellSelected
            onMapPressed: root.requireSelectedCell(root.nodeID)
            // The layout panel places drags in the cell's own coordinates.
            onMapDragged: {
                var p = mapToItem(root, x, y)
                root.setDragNDropEMapInfo(mapName, p.x, p.y)
                root.createAndDraggingDNDCellItemIfNotInCell(p.x, p.y)
            }
            onMapReleased: root.destroyDragNDropCellItem()
            onCameraClicked: root.requireSelectedCell(nodeID)
            onCameraDoubleClicked: root.playCameraFromMapCell(nodeID)
            onMapIDChanged: if (mapID !== "") root.currentMapID = mapID
        }
        onLoaded: item.changeMap(root.currentMapID, core.normalMapSubType)
    }

    // Over the cell's mouse area: the bars follow the pointer for their tooltip, clicks go through.
    Loader {
        id: topBar
        objectName: "topInformationBar"
        anchors.top: parent ? parent.top : undefined
        anchors.topMargin: 2
        readonly property var info: barLogic.getOptionsInfo(core.barKeys(0))
        active: core.barShown(info)
        sourceComponent: informationBar
    }

    Loader {
        id: bottomBar
        objectName: "bottomInformationBar"
        anchors.bottom: parent ? parent.bottom : undefined
        anchors.bottomMargin: 2
        readonly property var info: barLogic.getOptionsInfo(core.barKeys(1))
        active: core.barShown(info)
        sourceComponent: informationBar
    }

    Component {
        id: informationBar
        InformationBar {
            x: 1
            width: root.width - 2
            cellSize: Qt.size(root.width, root.height)
            info: parent.info
        }
    }

    Loader {
        objectName: "borderCover"
        anchors.fill: parent
        active: root.isDraggingHovered || root.showHint
        sourceComponent: ViewCellBorderCover {}
    }

    // The merge frame, in the layout panel's coordinates: shown on the selected cell only.
    MergedBorderCover {
        id: mergedBorder
        objectName: "mergedBorder"
        x: -root.cellRect.x
        y: -root.cellRect.y
        width: root.layoutPanelSize.width
        height: root.layoutPanelSize.height
        visible: root.cellSelected
        enabled: root.cellSelected
        onVisibleChanged: if (visible) init(root.cellRect)
        onStartDragging: root.startMerging()
        onMerged: {
            root.cellsMerged(startCell, mergedCells)
            root.refreshMergedBorderCover()
            root.cellAdded()
        }
    }

    Loader {
        id: addedEffect
        objectName: "addedEffect"
        anchors.fill: parent
        active: false
        sourceComponent: ViewCellAddedEffectCover {
            // Unloaded once the handler has returned; the loader is held by reference because the cell
            // (and the id's context) can be gone by then when its position went away mid-effect.
            onFinished: {
                var loader = addedEffect
                Qt.callLater(function () { if (loader) loader.active = false })
            }
        }
        onLoaded: item.start()
    }

    Component.onCompleted: {
        core.uid = tile.uid
        core.checkDataBinding()
    }
    // The plug-ins keep intervals, events and bookmarks per cell. Widgets half made between frames
    // are finished first (see widgetsFinishing): at most the one cell being made when a layout,
    // view or panel goes.
    Component.onDestruction: {
        if (widgets.status === Loader.Loading && root.widgetsInIdleTime && widgets.children.length > 0)
            root.widgetsInIdleTime = false
        if (typeof IntervalSearchPlugin !== "undefined" && IntervalSearchPlugin)
            IntervalSearchPlugin.removeModel(core.uid)
        if (typeof TimelineEventSearchPlugin !== "undefined" && TimelineEventSearchPlugin)
            TimelineEventSearchPlugin.removeModel(core.uid)
        if (typeof BookmarkPlugin !== "undefined" && BookmarkPlugin)
            BookmarkPlugin.removeTimelineModel(core.uid)
    }
}
