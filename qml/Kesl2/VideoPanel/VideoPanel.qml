import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../Common"
import "../Common/Joystick"
import "../Common/LazyWindow"
import "../Common/NotificationBox"
import "."
import "../js/Layout.js" as Layout

// The video area of the live and playback tab: the shown layout panel, and a second one that a
// tour prepares behind it. The tab's requests (fill, replace, switch layouts, restore) go to the
// shown panel; the area adds the shortcuts, the picture that follows a dragged cell, the
// full-screen overlay, the status badge and the bookmark-failure notification, the joystick
// feedback and the point-of-sale highlight dialog.
//
//     VideoPanel { id: video; anchors.fill: parent }
//     video.playLive_Fill(["C_1", "C_2"])      // into the next free cells, focus to the area
//     video.startRotation()                     // "layoutPanelObj1" made behind, badge "PlayRotation"
//     video.switchLayoutOfNextLayoutObj(scheme); video.setCellsInfoOfNextLayoutObj(info)
//     video.swapLayoutObj()                     // the prepared view shows, the old one resets behind
FocusScope {
    id: root

    readonly property bool isOpenedPOSHighlightDialog: posLoader.item !== null
    readonly property bool beFullscreen: core.fullscreen
    readonly property var focusViewCell: curLayoutObj ? curLayoutObj.selectedCell : null
    readonly property alias statusIconHdrl: statusIcon
    readonly property int draggingHoverCellIdx: curLayoutObj ? curLayoutObj.draggingHoverCellIdx : 0
    readonly property var layout: curLayoutObj ? curLayoutObj.layout : null
    readonly property bool hasSelectionViewCell: !!curLayoutObj && curLayoutObj.selectedCellIdx >= 0
    readonly property int curDispIdx: core.curDispIdx
    readonly property var curLayoutObj: core.curDispIdx >= 0 ? core.panels[core.curDispIdx] : null
    readonly property var nxtLayoutObj: core.curDispIdx >= 0 ? core.panels[1 - core.curDispIdx] : null

    property int leftRegionCoveredByOtherPanelWidth: 0
    property bool enableAudio: true
    property Item popOutDialogParent: root
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool isSync: false
    property bool menuForViewCellOnMap: false
    readonly property bool standalone: typeof framework !== "undefined" && framework !== null && framework.isStandalone
    readonly property var standalonePlayer: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null
    property int defaultLayoutCellNumber: standalone && standalonePlayer ? standalonePlayer.layoutCellNum : 4
    property var defaultLayoutCellRect: standalone && standalonePlayer ? standalonePlayer.layoutCellRect
                                                                       : Layout.getLayout_2x2().cellRect
    property bool showSmartSearchWidgetButton: true
    property bool showThumbnailSearchWidgetButton: true
    property bool showBookmarkCollectionButton: true
    readonly property var styleCommon: Preferences.settings && Preferences.settings.style
                                       ? Preferences.settings.style.common : null
    readonly property color globalColor: (styleCommon && styleCommon.globalColor) || "#f1c40f"
    property color viewCellBorderColor: globalColor
    property color viewCellMergedBallColor: globalColor
    property bool cellHasEmapBinding: false
    property url cellBindingEmapSource: ""

    signal cellDestruction(string uid)
    signal openSmartSearchPanel(string nodeID)
    signal nodeIDClickOnCell(string nodeID)
    signal openBookmarkCollection(string nodeID)
    signal openBookmarkSettings()
    signal playBookmark(string bmkID, variant timestamp)
    signal snapshotSaved(bool success)
    signal openThumbnailSearchPanel(string nodeID, var timestamp, size resolution)
    signal layoutEmpty()
    signal oneCellInfoUpdated(string uid)
    signal syncPlayback(var timestamp)
    signal asyncPlayback()
    signal layoutMerged(var newLayout)
    signal layoutSchemeChanged(var newLayout)
    signal saveCurrentView()
    signal replaceCurrentView()
    signal changeToLive(string nodeID)
    signal changeToPlayback(string nodeID)
    signal returnToEmap(string nodeId)
    signal openAudioControlPanel(string nodeId)
    signal enterLeftBoundary()

    // ---- Filling the shown panel

    function playLive_Fill(nodeIDs) {
        core.withList("playLive_Fill: nodeID undefined", nodeIDs, function (p) {
            p.fillCamerasIntoCellsWithDefaultStream(nodeIDs)
        })
    }
    function playLive_Replace(nodeIDs, index) {
        core.withList("playLive_Replace: nodeID undefined", nodeIDs, function (p) {
            p.replaceCamerasInCellsWithDefaultStream(nodeIDs, index)
        })
    }
    function playLive_Drag_Replace(nodeIDs) {
        core.withList("playLive_Drag_Replace: nodeID undefined", nodeIDs, function (p) {
            p.replaceCamerasInCellsWithDefaultStream(nodeIDs, p.draggingHoverCellIdx)
            root.hideHintCells()
        })
    }
    function playback_Fill(nodeIDs, timestamp) {
        core.withList("playback_Fill: nodeID undefined", nodeIDs, function (p) {
            p.fillCamerasIntoCells(nodeIDs, timestamp)
        })
    }
    function playback_Replace(nodeIDs, timestamp, replaceIdx) {
        core.withList("playback_Replace: nodeID undefined", nodeIDs, function (p) {
            p.replaceCamerasInCells(nodeIDs, replaceIdx, timestamp)
        })
    }
    function playLocalDB_Fill(nodeIDs, password) {
        core.withList("playLocalDB_Fill: nodeID undefined", nodeIDs, function (p) {
            p.fillCamerasIntoCellsForLocalDB(nodeIDs, password)
        })
    }
    function playEMap(mapid) {
        if (curLayoutObj) {
            curLayoutObj.playEMap(mapid)
            root.forceActiveFocus()
        }
    }
    function playEMap_Drag_Replace(mapids) {
        core.withList("playEMap_Drag_Replace: mapids undefined", mapids, function (p) {
            p.replaceEMapsInCells(mapids, p.draggingHoverCellIdx)
            root.hideHintCells()
        })
    }

    function hoverEffectOnVideoPanel(srcCoordSys, srcPos, dragNum) {
        return curLayoutObj ? curLayoutObj.setDraggingHoverIdx(srcCoordSys, srcPos, dragNum) : false
    }

    // ---- The shown panel

    function stop() {
        if (focusViewCell)
            focusViewCell.stop()
    }
    function reset() {
        stop()
        if (curLayoutObj)
            curLayoutObj.reset()
    }
    function disableDragFocus() { hideHintCells() }
    function hideHintCells() {
        if (!curLayoutObj)
            return
        curLayoutObj.hideAllHintCells()
        curLayoutObj.draggingHoverCellIdx = -1
    }
    function showHintCells(camNum) {
        if (curLayoutObj)
            curLayoutObj.showHintCells(camNum)
    }
    function getMaxCellNum() { return curLayoutObj ? curLayoutObj.cellNum : 0 }
    function switchLayout(newLayout) {
        if (curLayoutObj)
            curLayoutObj.switchLayout(newLayout)
    }
    function setCellSelected(nodeID) {
        if (curLayoutObj)
            curLayoutObj.setSelectedIdxByNodeID(nodeID)
    }
    function selectCell(index) {
        if (curLayoutObj && curLayoutObj.getViewCellByIndex(index))
            ViewCellSelectionViewModel.select(index, curLayoutObj)
    }
    function getAllViewCells() { return curLayoutObj ? curLayoutObj.getAllViewCells() : [] }
    function getViewCellByUID(uid) { return curLayoutObj ? curLayoutObj.getViewCellByUID(uid) : null }
    function clearLayoutUndoRedoQueue() {
        if (curLayoutObj)
            curLayoutObj.clearLayoutUndoRedoQueue()
    }
    function getCellsInfo() { return curLayoutObj ? curLayoutObj.getCellsInfo() : [] }
    function setCellsInfo(cellsInfo) {
        if (curLayoutObj)
            curLayoutObj.setCellsInfo(cellsInfo)
    }
    function isLayoutCellAllEmpty() { return curLayoutObj ? curLayoutObj.isLayoutCellAllEmpty() : true }
    function closeMenu() {
        if (curLayoutObj)
            curLayoutObj.closeMenu()
    }
    function showSingleView() {
        if (curLayoutObj)
            curLayoutObj.showSingleView()
    }
    function showNormalView() {
        if (curLayoutObj)
            curLayoutObj.showNormalView()
    }
    function switchToLive(index) {
        if (curLayoutObj)
            curLayoutObj.switchToLive(index)
    }

    // A key press that another component received: the shortcut table applies to it as if the
    // video area had the focus.
    function handleExternalKeyEvent(event) {
        if (!event)
            return
        var row = core.rowOf(core.sequenceOf(event.key, event.modifiers))
        if (row && (row.always || !root.standalone)) {
            core.run(row.action)
            event.accepted = true
        }
    }

    // ---- Full screen

    function setFullscreen() { core.fullscreen = true }
    function cancelFullscreen() { core.fullscreen = false }

    // ---- Tour rotation with two panels

    function startRotation() {
        if (core.curDispIdx >= 0 && !nxtLayoutObj)
            core.createPanel(1 - core.curDispIdx)
        statusIcon.state = "PlayRotation"
    }
    function setStopRotationStatus() { statusIcon.state = "StopRotation" }
    function switchLayoutOfNextLayoutObj(newLayout) {
        core.behind(function (p) { p.switchLayout(newLayout) })
    }
    function setCellsInfoOfNextLayoutObj(cellsInfo) {
        core.behind(function (p) { p.setCellsInfo(cellsInfo) })
    }
    function cleanNextLayoutObj() {
        core.behind(function (p) { p.reset() })
    }
    function swapLayoutObj() {
        var shown = curLayoutObj
        var next = nxtLayoutObj
        if (!shown || !next)
            return
        var selected = shown.selectedCellIdx
        shown.reset()
        shown.z = 0
        next.z = 1
        core.curDispIdx = 1 - core.curDispIdx
        // The selection moves with the view: the shown panel owns it from now on.
        if (selected >= 0 || ViewCellSelectionViewModel.currentOwnerLayoutPanel === shown)
            ViewCellSelectionViewModel.select(next.getViewCellByIndex(Math.max(selected, 0)) ? Math.max(selected, 0) : 0, next)
    }

    // ---- Joystick feedback

    function cameraNotFound() {
        if (hasSelectionViewCell)
            cameraFeedback.showNotFound()
    }
    function viewNotFound() {
        if (hasSelectionViewCell)
            viewFeedback.showNotFound()
    }

    QtObject {
        id: core
        objectName: "videoPanelCore"

        readonly property int error: 1
        readonly property int info: 2
        // The layout panel's document; a panel that fails to build leaves its slot empty.
        property url panelSource: Qt.resolvedUrl("LayoutPanel.qml")
        property var panels: [null, null]
        property int curDispIdx: -1
        property bool fullscreen: false
        // The selected index restored when the area shows again.
        property int rememberedSelectedIdx: 0

        // sequence, action, and whether it also serves in standalone mode
        readonly property var shortcuts: [
            { sequence: Hotkey.bookmark, action: "bookmark", always: false },
            { sequence: "Ctrl+S", action: "saveLayout", always: false },
            { sequence: "Ctrl+Y", action: "redo", always: false },
            { sequence: "Ctrl+Z", action: "undo", always: false },
            { sequence: "Delete", action: "delete", always: false },
            { sequence: Hotkey.snapshot, action: "snapshot", always: true },
            { sequence: Hotkey.digitalZoom, action: "digitalZoom", always: true },
            { sequence: "Left", action: "left", always: true },
            { sequence: "Right", action: "right", always: true },
            { sequence: "Up", action: "up", always: true },
            { sequence: "Down", action: "down", always: true }
        ]

        function log(level, text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(level, "VideoPanel", text)
        }

        function withList(undefinedText, list, fill) {
            if (list === undefined) {
                log(error, undefinedText)
                return
            }
            if (!root.curLayoutObj)
                return
            fill(root.curLayoutObj)
            root.forceActiveFocus()
        }

        function rowOf(sequence) {
            for (var i = 0; i < shortcuts.length; ++i) {
                if (shortcuts[i].sequence === sequence)
                    return shortcuts[i]
            }
            return null
        }

        function sequenceOf(key, modifiers) {
            var names = {}
            names[Qt.Key_Delete] = "Delete"
            names[Qt.Key_Left] = "Left"
            names[Qt.Key_Right] = "Right"
            names[Qt.Key_Up] = "Up"
            names[Qt.Key_Down] = "Down"
            var name = names[key] !== undefined ? names[key]
                       : (key >= Qt.Key_A && key <= Qt.Key_Z ? String.fromCharCode(key) : "")
            if (name === "")
                return ""
            return (modifiers & Qt.ControlModifier ? "Ctrl+" : "") + (modifiers & Qt.ShiftModifier ? "Shift+" : "")
                    + (modifiers & Qt.AltModifier ? "Alt+" : "") + name
        }

        function run(action) {
            var p = root.curLayoutObj
            if (!p)
                return
            var idx = p.selectedCellIdx
            var arrows = { left: Qt.Key_Left, right: Qt.Key_Right, up: Qt.Key_Up, down: Qt.Key_Down }
            if (action === "bookmark")
                p.bookmarking(idx)
            else if (action === "saveLayout")
                p.saveLayoutTemplate()
            else if (action === "redo")
                p.redoLayoutChange()
            else if (action === "undo")
                p.undoLayoutChange()
            else if (action === "delete")
                p.rmCellContent(idx)
            else if (action === "snapshot")
                p.saveSnapshot(idx)
            else if (action === "digitalZoom")
                p.toggleDZoom(idx)
            else if (arrows[action] !== undefined)
                p.traversalCellByKeyCtrl(arrows[action])
        }

        // Work on the background panel leaves the application's selection where it was: a reset or
        // a layout switch selects a cell of the panel it works on.
        function behind(work) {
            var p = root.nxtLayoutObj
            if (!p)
                return
            var owner = ViewCellSelectionViewModel.currentOwnerLayoutPanel
            var idx = owner ? owner.selectedCellIdx : -1
            work(p)
            if (ViewCellSelectionViewModel.currentOwnerLayoutPanel === p) {
                if (owner && owner !== p && idx >= 0)
                    ViewCellSelectionViewModel.select(idx, owner)
                else
                    ViewCellSelectionViewModel.unselect(p)
            }
        }

        function createPanel(slot) {
            var name = "layoutPanelObj" + slot
            var component = Qt.createComponent(panelSource)
            var p = component.status === Component.Ready ? component.createObject(panelArea, { objectName: name, z: 0 }) : null
            if (!p) {
                log(error, "Create layout panel fail:" + component.errorString())
                return null
            }
            bindPanel(p)
            var list = panels.slice()
            list[slot] = p
            panels = list
            return p
        }

        function bindPanel(p) {
            p.anchors.fill = panelArea
            p.anchors.margins = 1
            p.enableAudio = Qt.binding(function () { return root.enableAudio })
            p.enabledAddedEffect = Qt.binding(function () { return !root.beFullscreen })
            p.hostWindow = Qt.binding(function () { return root.hostWindow })
            p.leftRegionCoveredByOtherPanelWidth = Qt.binding(function () { return root.leftRegionCoveredByOtherPanelWidth })
            p.viewCellBorderColor = Qt.binding(function () { return root.viewCellBorderColor })
            p.viewCellMergedBallColor = Qt.binding(function () { return root.viewCellMergedBallColor })
            p.isSync = Qt.binding(function () { return root.isSync })
            p.showSmartSearchWidgetButton = Qt.binding(function () { return root.showSmartSearchWidgetButton })
            p.showThumbnailSearchWidgetButton = Qt.binding(function () { return root.showThumbnailSearchWidgetButton })
            p.showBookmarkCollectionButton = Qt.binding(function () { return root.showBookmarkCollectionButton })
            p.cellHasEmapBinding = Qt.binding(function () { return root.cellHasEmapBinding })
            p.cellBindingEmapSource = Qt.binding(function () { return root.cellBindingEmapSource })
            p.menuForViewCellOnMap = Qt.binding(function () { return root.menuForViewCellOnMap })
            p.defaultLayoutCellNumber = Qt.binding(function () { return root.defaultLayoutCellNumber })
            p.defaultLayoutCellRect = Qt.binding(function () { return root.defaultLayoutCellRect })

            p.cellDestruction.connect(root.cellDestruction)
            p.openSmartSearchPanel.connect(root.openSmartSearchPanel)
            p.cellClicked.connect(root.nodeIDClickOnCell)
            p.openBookmarkCollection.connect(root.openBookmarkCollection)
            p.openBookmarkSettings.connect(root.openBookmarkSettings)
            p.playBookmark.connect(root.playBookmark)
            p.snapshotSaved.connect(root.snapshotSaved)
            p.openThumbnailSearchPanel.connect(root.openThumbnailSearchPanel)
            p.layoutEmpty.connect(root.layoutEmpty)
            p.oneCellInfoUpdated.connect(root.oneCellInfoUpdated)
            p.syncPlayback.connect(root.syncPlayback)
            p.asyncPlayback.connect(root.asyncPlayback)
            p.layoutMerged.connect(root.layoutMerged)
            p.layoutSchemeChanged.connect(root.layoutSchemeChanged)
            p.saveCurrentView.connect(root.saveCurrentView)
            p.replaceCurrentView.connect(root.replaceCurrentView)
            p.changeToLive.connect(root.changeToLive)
            p.changeToPlayback.connect(root.changeToPlayback)
            p.returnToEmap.connect(root.returnToEmap)
            p.openAudioControlPanel.connect(root.openAudioControlPanel)
            p.openPOSHighlightDlg.connect(openPOSHighlightDlg)

            p.setDragNDropCellInfo.connect(function (nodeID, pos) { dragControl.setDragNDropCellInfo(p, nodeID, pos) })
            p.setDragNDropEMapInfo.connect(function (name, pos) { dragControl.setDragNDropEMapInfo(p, name, pos) })
            p.createAndDraggingDNDCellItem.connect(dragControl.createAndDraggingDNDCellItem)
            p.destroyDragNDropCellItem.connect(dragControl.destroyDragNDropCellItem)
        }

        function openPOSHighlightDlg(posHighlightList) {
            posLoader.pendingList = posHighlightList
            posLoader.active = false
            posLoader.active = true
        }

        function visibilityChanged() {
            var p = root.curLayoutObj
            if (!p)
                return
            if (!root.visible) {
                // Cell 0 counts as a selection to come back to as much as any other.
                if (p.selectedCellIdx >= 0)
                    rememberedSelectedIdx = p.selectedCellIdx
                ViewCellSelectionViewModel.unselect(p)
            } else if (p.getViewCellByIndex(rememberedSelectedIdx)) {
                ViewCellSelectionViewModel.select(rememberedSelectedIdx, p)
            } else {
                ViewCellSelectionViewModel.select(0, p)
            }
        }
    }

    onVisibleChanged: core.visibilityChanged()

    Rectangle {
        objectName: "videoPanelBackground"
        anchors.fill: parent
        color: "#181a1c"
    }

    Item {
        id: panelArea
        objectName: "videoPanelArea"
        anchors.fill: parent
    }

    Instantiator {
        model: core.shortcuts
        delegate: Shortcut {
            sequence: modelData.sequence
            context: Qt.WindowShortcut
            enabled: root.activeFocus && (modelData.always || !root.standalone)
            onActivated: core.run(modelData.action)
        }
    }

    VideoPanelViewModel {
        id: viewModel
        objectName: "videoPanelViewModel"
        isSync: root.isSync
        isFocused: root.activeFocus
        onStatusIconStateUpdated: statusIcon.state = iconState
        onBookmarkFailTextVisibilityChanged: {
            if (bookmarkFailTextVisibility)
                bookmarkFailBox.open()
            else
                bookmarkFailBox.hide()
        }
    }

    VideoPanelDraggingControl {
        id: dragControl
        objectName: "videoPanelDraggingControl"
        host: root
        onDragNDropObjDeleted: root.forceActiveFocus()
    }

    // The strip along the left edge: resting on it slides the tab's side panel out.
    MouseArea {
        id: leftBoundary
        objectName: "videoPanelLeftBoundary"
        x: 0
        width: 2
        height: parent.height
        z: 10
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onContainsMouseChanged: containsMouse ? leftBoundaryTimer.restart() : leftBoundaryTimer.stop()
        Timer {
            id: leftBoundaryTimer
            interval: 200
            onTriggered: root.enterLeftBoundary()
        }
    }

    JoystickFeedbackControl {
        id: cameraFeedback
        objectName: "cameraJoystickFeedback"
        z: 20
        visible: root.hasSelectionViewCell
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round((root.height - feedbackIcon.height) / 2)
        action: "camera"
        iconSize: 200
        textSize: 38
        notFoundText: qsTr("No camera is found")
    }

    JoystickFeedbackControl {
        id: viewFeedback
        objectName: "viewJoystickFeedback"
        z: 20
        visible: root.hasSelectionViewCell
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round((root.height - feedbackIcon.height) / 2)
        // The number keys steer the camera feedback; this one only answers a view request.
        joystickPlugin: null
        action: "changeLayout"
        iconSize: 180
        notFoundText: qsTr("No view is found")
    }

    VideoPanelStatusIcon {
        id: statusIcon
        objectName: "videoPanelStatusIcon"
        z: 30
        anchors.centerIn: parent
    }

    Connections {
        target: root
        function onSnapshotSaved(success) { statusIcon.state = success ? "SaveSnapshotDone" : "SaveSnapshotFailed" }
    }

    LazyWindow {
        id: bookmarkFailBox
        NotificationBox {
            objectName: "bookmarkFailNotification"
            // Centred on the main window, or on the window the panel is in when there is none:
            // without a window to centre on, the box's slide would follow its own position.
            hostWindow: root.hostWindow ? root.hostWindow : root.Window.window
            maxHeight: 406
            notificationType: eNotifyType.warning
            bEnableAutoDisappear: true
            notificationTextInfo.text: viewModel.bookmarkFailText
            onVisibleChanged: viewModel.bookmarkFailTextVisibility = visible
        }
    }

    // Full screen: any click or turn of the wheel on the area ends it.
    MouseArea {
        objectName: "videoPanelFullscreenOverlay"
        anchors.fill: parent
        z: 40
        visible: root.beFullscreen
        acceptedButtons: Qt.AllButtons
        onPressed: root.cancelFullscreen()
        onWheel: root.cancelFullscreen()
    }

    // The settings bundle's point-of-sale highlight dialog, made for one request and unloaded when
    // it closes.
    Loader {
        id: posLoader
        objectName: "posHighlightLoader"
        property var pendingList: []
        parent: root.popOutDialogParent
        anchors.centerIn: parent
        z: 50
        active: false
        source: Qt.resolvedUrl("../../QMLPlugins/Senvarro/QML/POS/POSHighlightSettingDlg.qml")
        onLoaded: {
            item.importHighlights(pendingList)
            item.open()
        }
        onStatusChanged: {
            if (status === Loader.Error) {
                core.log(core.error, "POS highlight dialog not loaded")
                active = false
            }
        }
        Connections {
            target: posLoader.item
            ignoreUnknownSignals: true
            function onClosed() { Qt.callLater(function () { posLoader.active = false }) }
        }
    }

    Component.onCompleted: {
        var p = core.createPanel(0)
        if (!p)
            return
        p.z = 1
        core.curDispIdx = 0
        ViewCellSelectionViewModel.select(0, p)
        root.forceActiveFocus()
    }
}
