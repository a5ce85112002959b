import QtQuick 2.15
import "../.."
import ".."
import "../../../Common"
import "../../../Common/UserPermission"
import "../../../Common/LazyWindow"
import "../../../VideoPanel"
import "../../../Playback/TimelinePanel"
import "../../../Playback/TimelinePanel/Controls/EventControl"
import "../../../Playback/PlayControlMediator"
import "../../../BookmarkSearch"
import "../../../ThumbnailSearch"
import "LivePlaybackCtrlPanel"
import "RotatePanel"
import "."
import "../../../js/Logger.js" as Logger
import "../../../js/QryCtrl.js" as QryCtrl
import "../../../js/DeviceQueryTypes.js" as Types

// The live and playback tab: the toolbar (live/search switch, layout, tours), the side panel beside
// its splitter, the video panel, the timeline under it (made the first time playback needs it)
// driven by the play-control mediator, the bookmark and thumbnail searches over the tab and the
// tour panel under the toolbar. The tab decides what plays where, live or back, and carries out
// views, tours and full screen.
MainTabContent {
    id: root
    objectName: "livePlaybackView" + uid
    tabType: MainTabType.live

    readonly property bool isExportFinished: mediator.isExportFinished
    readonly property bool touring: core.touring
    readonly property bool toolbarButtonEnabled: !(bookmarks.item && bookmarks.item.isOpened)
                                                 && !(thumbnails.item && thumbnails.item.isOpened)
                                                 && !videoPanel.isOpenedPOSHighlightDialog
                                                 && !(timelineLoader.item && timelineLoader.item.isOpenedExportRangeSettingDialog)
    readonly property var viewModel: core.viewManager ? core.viewManager.getViewModel() : null
    property bool ctrlPanelDefaultOpen: true
    property var userPermission: UserPermission
    property alias viewCellBorderColor: videoPanel.viewCellBorderColor
    property alias viewCellMergedBallColor: videoPanel.viewCellMergedBallColor
    readonly property alias videoPanel: videoPanel
    readonly property alias sidePanel: ctrlPanel
    readonly property alias scaleBar: scaleBar
    readonly property alias toolbar: toolbar
    readonly property alias mediator: mediator
    readonly property alias rotationControl: rotation
    readonly property alias saveViewControl: saveView
    // the question asked before leaving a tour being set up, null until first asked
    readonly property alias abortBox: abortBox.window
    readonly property alias tabModel: tabModel
    readonly property alias logic: logic
    readonly property var timeline: timelineLoader.item
    readonly property var rotatePanel: rotateLoader.item
    readonly property var bookmarkSearch: bookmarks.item
    readonly property var thumbnailSearch: thumbnails.item
    // the standalone player's play list (without a settings file), or null
    readonly property var playList: playListLoader.item
    readonly property string appliedViewId: core.appliedViewId
    readonly property bool toolbarVisible: core.toolbarShown && !core.videoWallClient && !core.standalone
    readonly property bool controlPanelVisible: core.sidePanelShown && !core.videoWallClient && !core.standalone
    readonly property bool rotatePanelOpened: core.rotatePanelOpened
    readonly property int preBufTimeOfAlarmPlay: 5000
    // the cells' event filter models by cell uid
    readonly property var eventFilterModels: core.filterModels
    // the names and colours of the events under the pointer on the timeline
    readonly property alias indicatorInfoModel: indicatorInfo

    signal maximize()
    signal restore()
    signal smartSearchPanelOpened(string nodeID)
    signal layoutMerged(var newLayout)
    signal layoutSchemeChanged(var newLayout)
    signal layoutChanged(var layoutSetting)

    // ---- playing

    function playCamera(nodeIDs) { videoPanel.playLive_Fill(core.list(nodeIDs)) }
    function handlePlay(actionType, nodeIDs) { core.play(actionType, core.list(nodeIDs)) }
    function handlePlaySingleView(actionType, nodeIDs) {
        var ids = core.list(nodeIDs)
        core.play(actionType, ids)
        if (ids.length > 0 && actionType !== PlayLiveActionType.playToReplace)
            videoPanel.setCellSelected(ids[ids.length - 1])
        videoPanel.showSingleView()
    }
    // The point-of-sale search sends the playback tokens, not the live ones: a drop compared with
    // the live token never replaced the cell it landed on.
    function handlePosPlay(actionType, nodeIDs, timestamp) {
        loadTimeline()
        if (actionType === PlaybackActionType.playToReplace)
            videoPanel.playback_Replace(core.list(nodeIDs), timestamp, videoPanel.draggingHoverCellIdx)
        else
            videoPanel.playback_Fill(core.list(nodeIDs), timestamp)
    }
    function switchLiveSingleView(cell) {
        core.hideBars()
        videoPanel.switchLayout({ cellnumber: 1, cellRect: [[0, 0, 1, 1]] })
        videoPanel.setCellsInfo([cell])
    }
    function switchPlaybackSingleView(nodeIDs, timestamp) {
        loadTimeline()
        core.hideBars()
        videoPanel.switchLayout({ cellnumber: 1, cellRect: [[0, 0, 1, 1]] })
        videoPanel.playback_Fill(core.list(nodeIDs), timestamp)
    }
    function handleAlarmNotifyPlayback(nodeID, timestamp) {
        closeSearchPanel()
        loadTimeline()
        videoPanel.playback_Fill([nodeID], Number(timestamp) - preBufTimeOfAlarmPlay)
    }

    // ---- modes

    function initToPlaybackOnly() {
        loadTimeline(true)
        mediator.updateTimelineFocusInfo()
        toolbar.switcher.setPlayback()
    }
    function initToLiveOnly() {
        toolbar.switcher.setLiveOnly()
        videoPanel.showSmartSearchWidgetButton = false
        videoPanel.showThumbnailSearchWidgetButton = false
    }
    function setDefaultPlaybackMode() {
        tabModel.setDefaultPlaybackMode()
        initToPlaybackOnly()
    }
    function switchToPlayback() {
        core.askLeavingTour(function () {
            core.showSidePanelPinned()
            closeRotationPanel()
            ctrlPanel.openSearchCtrlPanel()
            loadTimeline()
            toolbar.switcher.setPlayback()
        })
    }
    function switchToLiveView() {
        core.showSidePanelPinned()
        ctrlPanel.openLiveCtrlPanel()
        loadTimeline()
        if (toolbar.switcher.state !== "liveViewCtrlOnlyMode")
            toolbar.switcher.setLive()
    }

    // ---- layout

    function switchLayout(cellNum, cellRect) {
        videoPanel.switchLayout({ cellnumber: cellNum, cellRect: cellRect })
    }
    function setDefaultLayout(cellNumber, cellRect, layoutId) {
        videoPanel.defaultLayoutCellNumber = cellNumber
        videoPanel.defaultLayoutCellRect = cellRect
        toolbar.layoutControl.setLayout(layoutId, cellNumber, cellRect)
        switchLayout(cellNumber, cellRect)
    }

    // ---- views

    function currentViewInfo() {
        return { layoutType: videoPanel.layout, cellsInfo: videoPanel.getCellsInfo() }
    }
    function switchViewTo(viewId) {
        mediator.stopSync()
        var m = viewModel
        var data = m && typeof m.FindItemValue === "function" ? m.FindItemValue(String(viewId), "dataRole") : undefined
        if (data === undefined || data === null) {
            Logger.info("no view " + viewId + " to switch to", "LivePlaybackView")
            return false
        }
        core.applyView(data, false)
        core.appliedViewId = String(viewId)
        return true
    }
    function saveCurrentView() { saveView.openSave() }
    function replaceCurrentView() { saveView.openReplace(core.appliedViewId) }

    // ---- tours

    function openRotationPanel() {
        rotateLoader.active = true
        rotateLoader.item.open()
        core.rotatePanelOpened = true
    }
    function closeRotationPanel() {
        if (rotateLoader.item)
            rotateLoader.item.close()
        core.rotatePanelOpened = false
    }
    function startTouringById(tourId) {
        rotateLoader.active = true
        var m = core.viewManager ? core.viewManager.getTourModel() : null
        var list = m && typeof m.FindItemValue === "function" ? m.FindItemValue(String(tourId), "viewListRole") : undefined
        if (list === undefined || list === null) {
            Logger.info("no tour " + tourId, "LivePlaybackView")
            return false
        }
        rotation.setup(tourId, list)
        core.startTouring()
        return true
    }
    function cancelTouring() {
        if (videoPanel.beFullscreen)
            videoPanel.cancelFullscreen()
        else if (core.touring)
            core.stopTouring()
    }

    // ---- panels and tasks

    function loadTimeline(atOnce) {
        if (!timelineLoader.active) {
            timelineLoader.animated = !atOnce
            timelineLoader.active = true
        }
        timelineLoader.item.show()
    }
    function closeSearchPanel() {
        if (bookmarks.item)
            bookmarks.item.close()
        if (thumbnails.item)
            thumbnails.item.close()
    }
    function openBookmarkSearch(nodeID) {
        bookmarks.active = true
        bookmarks.item.open(nodeID === undefined ? "" : nodeID)
    }
    function openThumbnailSearch(nodeID, timestamp, resolution) {
        core.askLeavingTour(function () {
            thumbnails.active = true
            thumbnails.item.open(nodeID, timestamp, resolution)
        })
    }
    function clearAllExportTasks() { mediator.clearAllExportTasks() }
    function closeAndResetAllTasks() {
        if (timelineLoader.item)
            timelineLoader.item.closeExport()
        clearAllExportTasks()
        closeSearchPanel()
        videoPanel.stop()
        videoPanel.reset()
        if (timelineLoader.item)
            timelineLoader.item.resetDefault()
        ctrlPanel.resetDefault()
        switchToLiveView()
    }
    function preload() { ctrlPanel.preload() }
    // the shared full-screen switch
    function enterFullScreen() {
        core.hideBars()
        root.maximize()
    }
    function leaveFullScreen() {
        core.showBars()
        root.restore()
    }
    function hideScaleBar() {
        scaleBar.hide()
        core.sidePanelShown = false
    }
    function keyEventHandler(event) {
        var cell = videoPanel.focusViewCell
        if (cell && !cell.isLive && toolbar.enabled)
            mediator.keyEventHandler(event)
    }

    // ---- standalone start

    function playExportedVideo() {
        var sp = core.standalonePlayer
        if (!sp)
            return false
        loadTimeline(true)
        var locInfo = typeof sp.locInfo === "function" ? sp.locInfo() : sp.locInfo
        var recPath = typeof sp.recPath === "function" ? sp.recPath() : sp.recPath
        if (!locInfo || typeof locInfo !== "object")
            return false
        if (typeof TopologyMgtPlugin !== "undefined")
            TopologyMgtPlugin.addNewLocation(locInfo, recPath, "")
        var start = Number(sp.firstFrameTime) > 0 ? Number(sp.firstFrameTime) : Number(sp.startTime)
        var t = timelineLoader.item
        t.seek(start)
        var keys = Object.keys(locInfo)
        var last = -1
        keys.forEach(function (key) {
            var idx = Number(locInfo[key].cellIdx)
            videoPanel.playback_Replace([recPath + "/" + key], start, idx)
            last = Math.max(last, idx)
        })
        if (keys.length > 1 && mediator.syncPBGroup && !mediator.syncPBGroup.isSync)
            t.redirectSynchronousButtonClick()
        if (last >= 0)
            videoPanel.selectCell(last)
        t.seek(start)
        mediator.runPlaybackAction("play")
        return true
    }

    Rectangle {
        objectName: "livePlaybackBackground"
        anchors.fill: parent
        color: "#141517"
    }

    LivePlaybackViewModel { id: tabModel }
    LivePlaybackViewLogic {
        id: logic
        view: root
    }
    ViewRotationControl {
        id: rotation
        onStarted: {
            core.applyView(core.viewData(curViewID), false)
            core.applyView(core.viewData(nxtViewID), true)
        }
        onStepped: {
            videoPanel.swapLayoutObj()
            core.applyView(core.viewData(nxtViewID), true)
        }
    }
    SaveViewControl {
        id: saveView
        viewModel: root.viewModel
        currentViewInfo: root.currentViewInfo
    }

    LivePlaybackToolbar {
        id: toolbar
        z: 5
        width: root.width
        y: root.toolbarVisible ? 0 : -height
        visible: y > -height
        enabled: root.toolbarVisible && root.toolbarButtonEnabled
        popupParent: root
        tourButtonVisible: root.userPermission.hasLive && root.userPermission.hasCameraTourOperation
                           && root.userPermission.hasViewOperation
        tourButtonSelected: core.rotatePanelOpened
        switchEnabled: core.standalone || root.userPermission.hasPlayback
        onGoToLiveView: root.switchToLiveView()
        onGoToPlayback: root.switchToPlayback()
        onTourButtonClicked: {
            if (core.rotatePanelOpened)
                core.askLeavingTour(root.closeRotationPanel)
            else
                root.openRotationPanel()
        }
        onLayoutChanged: {
            root.switchLayout(cellNum, cellRect)
            root.layoutChanged({ cellRect: cellRect, cellnumber: cellNum, layoutId: layoutId })
        }
        onEnabledChanged: if (!enabled && core.rotatePanelOpened) root.closeRotationPanel()
    }

    Loader {
        id: rotateLoader
        objectName: "rotatePanelLoader"
        z: 4
        y: toolbar.y + toolbar.height
        width: root.width
        height: 130
        active: false
        sourceComponent: RotatePanel {
            objectName: "rotatePanel"
            onTouring: root.startTouringById(tourId)
            onSwitchView: root.switchViewTo(viewId)
            onCreateTourPanelOpened: ctrlPanel.switchToViewManagement()
        }
    }

    LivePlaybackCtrlPanel {
        id: ctrlPanel
        objectName: "livePlaybackCtrlPanel"
        z: 3
        y: videoPanel.y
        height: videoPanel.height
        x: scaleBar.x - width
        width: Math.max(mininumWidth, scaleBar.openWidth)
        visible: scaleBar.x > 0
        opened: scaleBar.opened
        isLiveOnly: root.isLiveOnly
        isPlaybackOnly: root.isPlaybackOnly
        isLayoutCellAllEmpty: core.layoutEmpty
        onLiveviewPlayLive: root.handlePlay(actionType, nodeIDs)
        onPosSearchPlayback: root.handlePosPlay(actionType, nodeIDs, timestamp)
        onShowTimeline: root.loadTimeline()
        onPlayEMap: videoPanel.playEMap(mapid)
        onPlayToReplaceEMap: videoPanel.playEMap_Drag_Replace(mapids)
        onCameraNotFound: videoPanel.cameraNotFound()
        onShowViewCellHint: videoPanel.showHintCells(camNum)
        onHideViewCellHint: videoPanel.hideHintCells()
        onFocusViewCellBySelectedItem: videoPanel.setCellSelected(nodeID)
        onSwitchClicked: scaleBar.toggle()
        onSaveCurrentViewClicked: root.saveCurrentView()
        onViewItemApplied: root.switchViewTo(viewId)
        onViewClicked: if (rotateLoader.item && rotateLoader.item.isEditing) rotateLoader.item.addViewToCreatePanel(viewId)
        onBookmarkBtnClicked: root.openBookmarkSearch("")
        onChangePanelWidth: core.resizeSidePanel(Math.max(preferredWidth, mininumWidth))
        onChangePanelWidthForWiderPanel: core.resizeSidePanel(preferredWidth)
        onDragStarted: if (!scaleBar.pinned) scaleBar.hide()
        onDragFinished: if (scaleBar.pinned && core.sidePanelShown) scaleBar.show()
    }
    ScaleBar {
        id: scaleBar
        objectName: "livePlaybackScaleBar"
        z: 3
        y: videoPanel.y
        height: videoPanel.height
        onXChanged: if (opened && !animationRunning && x > 0) openWidth = x
    }
    // an unpinned side panel hides when the pointer rests beside the bar
    MouseArea {
        objectName: "sidePanelHideStrip"
        z: 3
        x: scaleBar.x + scaleBar.width
        y: videoPanel.y
        width: 10
        height: videoPanel.height
        visible: scaleBar.opened && !scaleBar.pinned
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        Timer {
            running: parent.containsMouse
            interval: 200
            onTriggered: scaleBar.hide()
        }
    }

    VideoPanel {
        id: videoPanel
        objectName: "videoPanel"
        x: root.controlPanelVisible && scaleBar.opened && !beFullscreen ? scaleBar.x + scaleBar.width : 0
        y: beFullscreen ? 0 : (toolbar.y + toolbar.height + core.videoTopMargin)
        width: root.width - x - (playListLoader.active && !beFullscreen ? playListLoader.width : 0)
        height: (timelineLoader.item && !beFullscreen ? timelineLoader.y : root.height) - y
        z: beFullscreen ? 6 : 1
        Behavior on x { enabled: !core.touring; NumberAnimation { duration: 500; easing.type: Easing.InOutQuart } }
        onLayoutEmpty: {
            if (timelineLoader.item)
                timelineLoader.item.resetDefault()
            mediator.stopSync()
        }
        onCellDestruction: core.dropFilterModel(uid)
        onOpenSmartSearchPanel: core.askLeavingTour(function () { root.smartSearchPanelOpened(nodeID) })
        onOpenThumbnailSearchPanel: root.openThumbnailSearch(nodeID, timestamp, resolution)
        onOpenBookmarkCollection: root.openBookmarkSearch(nodeID)
        onLayoutMerged: {
            LastModifiedLayoutScheme.cellnumber = newLayout.cellnumber
            LastModifiedLayoutScheme.cellRect = newLayout.cellRect
            LastModifiedLayoutScheme.wasEdited = true
            toolbar.layoutControl.setLayout(LastModifiedLayoutScheme.id, newLayout.cellnumber, newLayout.cellRect)
            root.layoutMerged(newLayout)
        }
        onLayoutSchemeChanged: {
            toolbar.layoutControl.setLayout("", newLayout.cellnumber, newLayout.cellRect)
            root.layoutSchemeChanged(newLayout)
        }
        onSaveCurrentView: root.saveCurrentView()
        onReplaceCurrentView: root.replaceCurrentView()
        onOpenAudioControlPanel: root.openAudioControlPanel(nodeId)
        onEnterLeftBoundary: if (root.controlPanelVisible && !scaleBar.opened && !core.touring) scaleBar.show()
        onBeFullscreenChanged: if (!beFullscreen && core.touring) core.stopTouring()
        onFocusViewCellChanged: core.focusChanged()
        onLayoutChanged: core.followScheme()
    }

    Loader {
        id: playListLoader
        objectName: "playListLoader"
        z: 1
        x: root.width - width
        y: videoPanel.y
        width: 300
        height: videoPanel.height
        active: core.playListShown
        sourceComponent: StandalonePlayList { videoPanel: root.videoPanel }
    }
    // files dropped on the video area join the play list
    DropArea {
        id: videoDrop
        objectName: "videoPanelFileDrop"
        z: 1
        x: videoPanel.x
        y: videoPanel.y
        width: videoPanel.width
        height: videoPanel.height
        enabled: !!playListLoader.item
        onDropped: {
            var urls = []
            for (var i = 0; i < drop.urls.length; ++i)
                urls.push(String(drop.urls[i]))
            playListLoader.item.addFiles(urls)
        }
        Rectangle {
            objectName: "videoPanelDropFrame"
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: playListLoader.item ? playListLoader.item.panel.dragHoverColor : "transparent"
            visible: videoDrop.containsDrag
        }
    }

    Loader {
        id: timelineLoader
        objectName: "timelineLoader"
        property bool animated: true
        property bool opened: !!item && item.isOpened
        z: 2
        width: root.width
        height: 140
        y: opened ? root.height - height : root.height
        Behavior on y {
            enabled: timelineLoader.animated
            NumberAnimation { duration: 500; easing.type: Easing.InOutQuart }
        }
        active: false
        sourceComponent: TimelinePanel {
            objectName: "tmlPanel"
            showSwitchToLiveButton: root.userPermission.hasLive && !core.focusFromLocalDB
            enableSwitchButton: false
            isSyncPlaybackAvailable: true
            enabledPreviousFrameButton: mediator.isPreviousFrameButtonEnable()
            enabledNextFrameButton: mediator.isNextFrameButtonEnable()
            bookmarkModel: core.focusModel("bookmark")
            recIntervalModel: core.focusModel("interval")
            eventMergeModel: core.focusModel("merge")
            indicatorInfoModel: indicatorInfo
            onEventTypeListChanged: core.filterFocusEvents(eventTypeList)
            onEventCompEntered: EventUtil.setEventModel(indicatorInfo, context)
            onEventCompExited: indicatorInfo.clear()
            onSwitchToLive: {
                var c = videoPanel.focusViewCell
                if (c && c.nodeID)
                    videoPanel.playLive_Replace([c.nodeID], videoPanel.curLayoutObj.selectedCellIdx)
            }
            Keys.onPressed: root.keyEventHandler(event)
        }
        onLoaded: {
            animated = true
            mediator.updateTimelineFocusInfo()
        }
    }

    ListModel { id: indicatorInfo }

    PlayControlMediator {
        id: mediator
        timeline: timelineLoader.item
        videopanel: videoPanel
        statusIconHdlr: videoPanel.statusIconHdrl
    }

    Loader {
        id: bookmarks
        objectName: "bookmarkSearchLoader"
        anchors.fill: parent
        z: 10
        active: false
        sourceComponent: BookmarkSearch {
            onOpenThumbnailSearchPanel: root.openThumbnailSearch(nodeID, timestamp, resolution)
        }
    }
    Loader {
        id: thumbnails
        objectName: "thumbnailSearchLoader"
        anchors.fill: parent
        z: 11
        active: false
        sourceComponent: ThumbnailSearch {
            objectName: "livePlaybackThumbnailSearch"
            onOpenBookmarkSearchPanel: root.openBookmarkSearch(nodeID)
        }
    }

    QtObject {
        id: core

        readonly property var viewManager: typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
        readonly property var standalonePlayer: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null
        readonly property bool standalone: typeof framework !== "undefined" && framework !== null && !!framework.isStandalone
        readonly property bool playListShown: standalone && !!standalonePlayer && !standalonePlayer.settingsFileExist
        readonly property bool videoWallClient: ApplicationInfo.isMatrixClient
        property bool toolbarShown: true
        property bool sidePanelShown: true
        property bool touring: false
        property bool rotatePanelOpened: false
        property string appliedViewId: ""
        property bool layoutEmpty: true
        property real videoTopMargin: rotatePanelOpened && rotateLoader.item ? rotateLoader.height : 0
        Behavior on videoTopMargin { NumberAnimation { duration: 200; easing.type: Easing.Linear } }
        property var filterModels: ({})
        // the event type list each cell's filter model filters by now, by cell uid
        property var filteredTypes: ({})
        property var focusCell: null
        readonly property bool focusFromLocalDB: !!focusCell && !!focusCell.nodeID
                                                 && QryCtrl.qryLocationQueryFrom(focusCell.nodeID) === Types.MediaQuerySource.localDB
        property bool lastFocusLive: false
        onFocusCellChanged: refreshEmpty()

        function list(ids) {
            if (Array.isArray(ids))
                return ids
            if (ids === undefined || ids === null)
                return []
            if (typeof ids === "string")
                return [ids]
            var out = []
            for (var i = 0; i < ids.length; ++i)
                out.push(ids[i])
            return out
        }
        function playbackFrom() {
            var t = timelineLoader.item
            if (!root.isLiveOnly && !root.isPlaybackOnly && mediator.syncPBGroup && mediator.syncPBGroup.isSync && t)
                return t.indicatorTimestamp
            if (root.isPlaybackOnly || (!root.isLiveOnly && tabModel.defaultPlayMode === DefaultPlayMode.playback))
                return Date.now() - 30000
            return undefined
        }
        function play(actionType, ids) {
            root.loadTimelineQuietly()
            var t = playbackFrom()
            var replace = actionType === PlayLiveActionType.playToReplace
            if (t === undefined) {
                if (replace)
                    videoPanel.playLive_Drag_Replace(ids)
                else
                    videoPanel.playLive_Fill(ids)
            } else if (replace) {
                videoPanel.playback_Replace(ids, t, videoPanel.draggingHoverCellIdx)
                videoPanel.hideHintCells()
            } else {
                videoPanel.playback_Fill(ids, t)
            }
        }
        function viewData(viewId) {
            var m = root.viewModel
            return m && typeof m.FindItemValue === "function" ? m.FindItemValue(String(viewId), "dataRole") : undefined
        }
        // Shows a view's layout and cells, on the shown panel or the one behind it.
        function applyView(data, behind) {
            if (!data)
                return
            var scheme = data.layoutType
            var cells = data.cellsInfo || []
            if (behind) {
                if (scheme)
                    videoPanel.switchLayoutOfNextLayoutObj(scheme)
                videoPanel.setCellsInfoOfNextLayoutObj(cells)
                return
            }
            if (scheme) {
                videoPanel.switchLayout(scheme)
                toolbar.layoutControl.setLayout("", scheme.cellnumber, scheme.cellRect)
            }
            videoPanel.setCellsInfo(cells)
        }
        function hideBars() {
            toolbarShown = false
            sidePanelShown = false
            scaleBar.hide()
        }
        function showBars() {
            toolbarShown = true
            if (root.ctrlPanelDefaultOpen || scaleBar.pinned) {
                sidePanelShown = true
                scaleBar.show()
            }
        }
        function showSidePanelPinned() {
            sidePanelShown = true
            if (!scaleBar.opened)
                scaleBar.showAndPin()
        }
        function startTouring() {
            ViewCellSelectionViewModel.unselect()
            mediator.stopSync()
            videoPanel.closeMenu()
            closeRotationPanelQuietly()
            hideBars()
            ctrlPanel.switchVisible = false
            touring = true
            videoPanel.setFullscreen()
            root.maximize()
            videoPanel.startRotation()
            if (!rotation.start())
                Logger.error("tour " + rotation.tourId + " did not start", "LivePlaybackView")
        }
        function stopTouring() {
            videoPanel.setStopRotationStatus()
            rotation.stop()
            touring = false
            root.restore()
            ctrlPanel.switchVisible = true
            toolbarShown = true
            root.openRotationPanel()
            sidePanelShown = true
            scaleBar.show()
            videoPanel.cleanNextLayoutObj()
        }
        function closeRotationPanelQuietly() {
            if (rotateLoader.item)
                rotateLoader.item.close()
            rotatePanelOpened = false
        }
        // Leaving a tour being edited asks first.
        function askLeavingTour(action) {
            var p = rotateLoader.item
            if (!p || !p.isEditing) {
                action()
                return
            }
            abortBox.make().pending = action
            abortBox.open()
        }
        function focusModel(kind) {
            var c = focusCell
            if (!c || !c.uid)
                return null
            if (kind === "bookmark")
                return typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin.getBookmarkModelForTimeline(c.uid) : null
            if (kind === "interval")
                return typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin.getIntervalModel(c.uid) : null
            var f = filterModels[c.uid]
            return typeof TimelineEventSearchPlugin !== "undefined" && f !== undefined
                    ? TimelineEventSearchPlugin.getEventResultMergeModel(c.uid, f) : null
        }
        // A cell's events are filtered from the start by the kinds the cell shows.
        function ensureFilterModel(cell) {
            var uid = cell.uid
            if (!uid || filterModels[uid] !== undefined || typeof TimelineEventSearchPlugin === "undefined")
                return
            var m = TimelineEventSearchPlugin.getEventResultModel(uid)
            var types = eventTypesOf(cell)
            var copy = Object.assign({}, filterModels)
            copy[uid] = m && typeof m.GetFilterModel === "function"
                    ? m.GetFilterModel(EventUtil.getFilterRules(types), true) : null
            filteredTypes[uid] = JSON.stringify(types)
            filterModels = copy
        }
        function dropFilterModel(uid) {
            delete filteredTypes[uid]
            if (filterModels[uid] === undefined)
                return
            var copy = Object.assign({}, filterModels)
            delete copy[uid]
            filterModels = copy
        }
        function eventTypesOf(cell) {
            return Array.isArray(cell.eventTypeList) ? cell.eventTypeList : ["none"].concat(EventType.allEvent())
        }
        // The kinds chosen on the timeline filter the focused cell's events; the same list again
        // filters nothing anew.
        function filterFocusEvents(list) {
            var c = videoPanel.focusViewCell
            if (!c || !c.uid)
                return
            ensureFilterModel(c)
            var f = filterModels[c.uid]
            var key = JSON.stringify(list)
            if (!f || typeof f.UpdateFilterRules !== "function" || filteredTypes[c.uid] === key)
                return
            f.UpdateFilterRules(EventUtil.getFilterRules(list), true)
            filteredTypes[c.uid] = key
        }
        // A scheme shown by anything but the layout button (an undo, a view, a tour, a single
        // view) is none of the chooser's layouts: the button shows it without a layout id.
        function followScheme() {
            var s = videoPanel.layout
            var lc = toolbar.layoutControl
            if (!s || !Array.isArray(s.cellRect) || sameScheme(s, lc.cellNum, lc.cellRect))
                return
            lc.setLayout("", s.cellnumber, s.cellRect)
        }
        function sameScheme(s, num, rects) {
            if (Number(s.cellnumber) !== Number(num) || !rects || s.cellRect.length !== rects.length)
                return false
            for (var i = 0; i < rects.length; ++i) {
                var a = s.cellRect[i], b = rects[i]
                if (!a || !b || a.length !== b.length)
                    return false
                for (var k = 0; k < a.length; ++k) {
                    if (Math.abs(a[k] - b[k]) > 1e-9)
                        return false
                }
            }
            return true
        }
        function focusChanged() {
            var c = videoPanel.focusViewCell
            focusCell = c
            indicatorInfo.clear()
            if (!c)
                return
            ensureFilterModel(c)
            filterFocusEvents(eventTypesOf(c))
            lastFocusLive = !!c.isLive
            root.talkToCamera(c.nodeID, !!c.isLive)
        }
        // The side panel's sides want their own widths: the splitter moves with an open panel.
        function resizeSidePanel(w) {
            scaleBar.openWidth = w
            if (scaleBar.opened)
                scaleBar.show()
        }
        function refreshEmpty() { layoutEmpty = videoPanel.isLayoutCellAllEmpty() }
    }
    Connections {
        target: core.focusCell
        ignoreUnknownSignals: true
        function onIsLiveChanged() {
            var c = core.focusCell
            if (!c || !!c.isLive === core.lastFocusLive)
                return
            core.lastFocusLive = !!c.isLive
            root.focusCellPlayTypeChanged(c.nodeID, c.isLive ? "live" : "playback")
        }
        function onNodeIDChanged() { core.refreshEmpty() }
    }
    LazyWindow {
        id: abortBox
        AbortMessageBox {
            objectName: "tourAbortBox"
            property var pending: null
            onBtnActionClicked: {
                var a = pending
                pending = null
                if (rotateLoader.item)
                    rotateLoader.item.closeDetailPanel()
                if (typeof a === "function")
                    a()
            }
        }
    }

    function loadTimelineQuietly() {
        if (!timelineLoader.active)
            timelineLoader.active = true
    }

    Component.onCompleted: {
        if (!ctrlPanelDefaultOpen || core.videoWallClient || core.standalone) {
            core.sidePanelShown = false
        } else {
            scaleBar.showAndPin()
        }
        if (core.viewManager)
            core.viewManager.retrieveView()
        if (isLiveOnly)
            initToLiveOnly()
        if (isPlaybackOnly)
            initToPlaybackOnly()
        if (core.standalone)
            Qt.callLater(playExportedVideo)
    }
    Component.onDestruction: {
        gc()
        if (typeof framework !== "undefined" && framework !== null)
            framework.clearQMLComponentCache()
    }
}
