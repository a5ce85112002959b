import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../KorvQuick/KvViewCell"
import "../../UserPermission"
import "../../DeviceInfo"
import "../.."
import "../../ViewCellCoverGroup"
import "../../ViewCellCoverGroup/ViewCellStatusCover"
import "../../ViewCellCoverGroup/ViewCellPlayTypeWidget"
import "../../ViewCellCoverGroup/ViewCellThumbnailWidget"
import "../../ViewCellCoverGroup/ViewCellSmartSearchWidget"
import "../../ViewCellCoverGroup/ViewCellWasherWidget"
import "../../ViewCellCoverGroup/ViewCellReturnToEMapWidget"
import "../../ViewCellCoverGroup/ViewCellFisheyeWidget"
import "../../ViewCellCoverGroup/ViewCellPPTZWidget"
import "../../ViewCellCoverGroup/ViewCellPTZWidget"
import "../../ViewCellCoverGroup/ViewCellMultisensorWidget"
import "../../ViewCellCoverGroup/ViewCellDigitalZoomWidget"
import "../../ViewCellCoverGroup/ViewCellBookmarkWidget"
import "../../ViewCellCoverGroup/ViewCellSnapshotWidget"
import "../../ViewCellCoverGroup/ViewCellPOSInfoCover"
import "../../ViewCellCoverGroup/ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
import "../../../js/Common.js" as Common
import "../../../js/QryCtrl.js" as QryCtrl

// The covers and buttons of a camera cell: which of them the cell offers now, the button row in the
// top-right corner, and what the cell may do with its picture (zoom, snapshot, bookmark, PTZ).
Item {
    id: root
    objectName: "layoutViewCellWidgets"

    property Item _viewCell: null
    property Item _layoutPanelViewCell: null
    property Item panelParent: null
    property bool hasRecordingInterval: true
    property Item videoSource: null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var serverInfo: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null

    readonly property string nodeID: _viewCell ? _viewCell.nodeID : ""
    readonly property string camName: _viewCell ? _viewCell.camName : ""
    readonly property var playingTime: _viewCell ? _viewCell.playingTime : 0
    readonly property bool fromLocalDB: !!_viewCell && _viewCell.fromLocalDB
    readonly property bool isFisheye: !!_viewCell && _viewCell.isFisheye
    readonly property bool isMultisensor: !!_viewCell && _viewCell.isMultisensor
    readonly property int playState: _viewCell ? _viewCell.playState : KvViewCellPlayState.stopped
    readonly property bool isLive: !_layoutPanelViewCell || _layoutPanelViewCell.isLive
    readonly property bool isSync: !!_layoutPanelViewCell && _layoutPanelViewCell.isSync
    readonly property var hostWindow: _layoutPanelViewCell ? _layoutPanelViewCell.hostWindow : null
    readonly property bool hasEmapBinding: !!_layoutPanelViewCell && _layoutPanelViewCell.hasEmapBinding
    readonly property url bindingEmapSource: _layoutPanelViewCell ? _layoutPanelViewCell.bindingEmapSource : ""

    readonly property bool digitalZoomLaunched: digitalZoom.launched
    readonly property bool digitalZoomAvailable: logic.digitalZoomVisible
    readonly property bool snapshotAvailable: logic.snapshotEnabled
    readonly property bool bookmarkAvailable: logic.bookmarkVisible && logic.bookmarkAddEnabled
    readonly property bool supportPTZ: logic.ptzVisible
    readonly property string uid: Common.guid()
    readonly property bool isPlayback: logic.isPlayback
    readonly property bool hasRecording: logic.hasRecording
    readonly property bool ptzEnabled: core.ptzOn
    readonly property Item ptzControlPanel: ptz

    signal requireSelectedCell()
    signal saveSnapshotButtonClicked()
    signal openThumbnailSearch()
    signal openSmartSearchPanel()
    signal setFisheyeLayoutScheme(string name, int cellNum, var cellRect, int originalIdx, bool isPanorama, bool isLinked)
    signal toggleFisheyeAutoPan()
    signal setFisheyeAutoPanSpeed(int speed)
    signal setMultisensorLayoutScheme(string name, int cellNum, var cellRect, int panoramaIdx)
    signal openBookmarkSearchPanel()
    signal openBookmarkSettings()
    signal playBookmark(string bookmarkID, var timestamp)
    signal addBookmark(var timestamp)
    signal queryBookmarkList(var callback)
    signal deleteBookmark(var bmkID, var updateFunc)
    signal setDragNDropCellInfo(int x, int y)
    signal createAndDraggingDNDCellItem(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()
    signal nextClipInSyncMode()
    signal previousClipInSyncMode()
    signal changeToLive()
    signal changeToPlayback()
    signal returnToEmap()
    signal drawRectangleComplete(rect rectangle)
    signal drawCircleComplete(point center, int radius)

    // The cell's mouse area loses the pointer to the row's own buttons; the row stays while the
    // pointer is on it. The row lies over the cell and hears the pointer arrive only after the cell
    // let it go: the cell lets go on the next turn of the event loop, by when a row under the
    // pointer holds it. (Let go at once, the row hid before it could hold the pointer; back on the
    // cell, the pointer showed it again, and so on with every frame while it rested there, a click
    // falling on the picture.)
    function showControls() {
        core.leavingCell = false
        core.pointerOnCell = true
    }
    function hideControls() {
        core.leavingCell = true
        Qt.callLater(core.leaveCell)
    }
    function showThumbnail(targetNameUrl) { snapshot.showThumbnail(targetNameUrl) }
    function showThumbnailWarningMsg() { snapshot.showWarningMsg() }
    function openDigitalZoom(point, scale) { digitalZoom.open(point, scale) }
    function closeDigitalZoom() { digitalZoom.close() }
    function getDZInfo() { return digitalZoom.getDZInfo() }
    function getDZGlobalViewSize() { return digitalZoom.getGlobalViewSize() }
    function showNoNextClipTipInSyncMode() {
        if (noDataCover.item)
            noDataCover.item.showWarningTip()
    }
    function viewCellRightClickHandler(mouse) { ptz.viewCellRightClickHandler(mouse) }
    function getZoomSpeed() { return ptz.getZoomSpeed() }
    function setZoomSpeed(speed) { ptz.setZoomSpeed(speed) }

    Component.onDestruction: digitalZoom.close()

    QtObject {
        id: core
        property bool pointerOnCell: false
        property bool leavingCell: false
        function leaveCell() {
            if (!leavingCell)
                return
            leavingCell = false
            pointerOnCell = false
        }
        // Once shown, the auto-pan strip stays made.
        property bool autoPanMade: false
        // The PTZ button's state: the panel is open while it is on.
        property bool ptzOn: false
        onPtzOnChanged: {
            if (ptzButton.item)
                ptzButton.item.checked = ptzOn
            if (ptzOn) {
                digitalZoom.close()
                ptz.open()
            } else {
                ptz.close()
            }
        }
    }

    PTZSupport {
        id: ptzSupport
        nodeID: root.nodeID
        isLive: root.isLive
    }

    IsKesl2Device { id: kesl2; nodeId: root.nodeID }
    IsKesl1Device { id: kesl1; nodeId: root.nodeID }

    LayoutViewCellWidgetsLogic {
        id: logic
        objectName: "widgetLogic"
        isLive: root.isLive
        playState: root.playState
        playDir: root._viewCell && root._viewCell.playDir !== undefined ? root._viewCell.playDir
                                                                         : KvViewCellPlayDir.forward
        hasRecordingInterval: root.hasRecordingInterval
        isSync: root.isSync
        codec: root._viewCell ? root._viewCell.codec : ""
        fromLocalDB: root.fromLocalDB
        controlsShown: core.pointerOnCell || rowBox.pointerOnRow
        buttonsHiddenByPtzPanel: ptz.hideControlButtons
        hasEmapBinding: root.hasEmapBinding
        showThumbnailCtrl: !root._layoutPanelViewCell || root._layoutPanelViewCell.showThumbnailCtrl
        showSmartSearch: !root._layoutPanelViewCell || root._layoutPanelViewCell.showSmartSearch
        showBookmarkCollectionButton: !root._layoutPanelViewCell || root._layoutPanelViewCell.showBookmarkCollectionButton
        playTypeCtrlVisible: !root._layoutPanelViewCell || root._layoutPanelViewCell.playTypeCtrlVisible
        fisheyeLayoutName: root.videoSource && root.videoSource.fisheyeLayoutName !== undefined
                           ? root.videoSource.fisheyeLayoutName : ""
        isFisheye: root.isFisheye
        isMultisensor: root.isMultisensor
        cameraSupportsPTZ: ptzSupport.supported
        cameraSupportsWasher: root.nodeID !== "" && !!QryCtrl.isSupportWasher(root.nodeID)
        pptzAvailable: root.nodeID !== "" && QryCtrl.qryPPTZAvailable(root.nodeID)
        isKesl2Device: kesl2.value
        isKesl1Device: kesl1.value
        // The server signed in to: a redundant one takes no new bookmarks.
        redundantServer: !!root.serverInfo && root.serverInfo.serverVersion === ServerVersion.redundant
        standalone: typeof framework !== "undefined" && framework !== null && !!framework.isStandalone
        hasLive: UserPermission.hasLive
        hasPlayback: UserPermission.hasPlayback
        // A missing key leaves the control off; a plug-in without the delay shows the cover at once.
        multisensorStyleEnabled: !!(Preferences.settings.style && Preferences.settings.style.viewCell
                                    && Preferences.settings.style.viewCell.multisensorControlEnabled === true)
        noDataCoverDelay: root.clientSettings && root.clientSettings.noDataCoverDelay > 0
                          ? root.clientSettings.noDataCoverDelay : 0
        onFisheyeAutoPanVisibleChanged: if (fisheyeAutoPanVisible) core.autoPanMade = true
    }

    ViewCellDigitalZoomCover {
        id: digitalZoom
        objectName: "digitalZoomCover"
        anchors.fill: parent
        visible: logic.digitalZoomVisible
        showDigitalZoomCtrl: logic.controlsShown
        videoSource: root.videoSource
        originalRatio: !!root._layoutPanelViewCell && root._layoutPanelViewCell.originalRatio === true
        hostWindow: root.hostWindow
        // A press on the enlarged picture selects the cell; the left button may drag the camera out.
        onPressed: {
            root.requireSelectedCell()
            if (btnType === Qt.LeftButton) {
                root.setDragNDropCellInfo(pos.x, pos.y)
                root.createAndDraggingDNDCellItem(pos.x, pos.y)
            }
        }
        onDragging: root.createAndDraggingDNDCellItemIfNotInCell(x, y)
        onReleased: root.destroyDragNDropCellItem()
        onLaunchedChanged: if (launched) core.ptzOn = false
        // The zoom goes with the cover: a cell that cannot zoom now shows its whole picture.
        onVisibleChanged: if (!visible) close()
    }

    Loader {
        objectName: "posTransactions"
        anchors.fill: parent
        active: !!root._layoutPanelViewCell && root._layoutPanelViewCell.showPOSTransactions
        sourceComponent: ViewCellPOSInfoCover {
            nodeID: root.nodeID
            viewCellPlaytime: root.playingTime
            isLive: root.isLive
        }
    }

    Loader {
        objectName: "noRecordingCover"
        anchors.fill: parent
        active: logic.noRecordingCoverVisible
        sourceComponent: NoRecordingCover {}
    }

    Loader {
        id: noDataCover
        objectName: "noDataCover"
        anchors.fill: parent
        active: logic.noDataCoverVisible
        sourceComponent: NoDataCover {
            hostWindow: root.hostWindow
            showNextClipBtn: logic.showNextClipButton
            onNextClipButtonClicked: root.nextClipInSyncMode()
            onPreviousClipButtonClicked: root.previousClipInSyncMode()
        }
    }

    // Open while the PTZ button is on; it steers through the cell's PTZ control.
    ViewCellPTZControlPanel {
        id: ptz
        anchors.fill: parent
        nodeID: root.nodeID
        isViewCellPlaying: logic.playing
        supportAutoTracking: root.nodeID !== "" && !!QryCtrl.isSupportAutoTracking(root.nodeID)
        supportIris: root.nodeID !== "" && !!QryCtrl.isSupportIris(root.nodeID)
        supportFocus: root.nodeID !== "" && !!QryCtrl.isSupportFocus(root.nodeID)
        supportZoom: root.nodeID !== "" && !!QryCtrl.isSupportZoom(root.nodeID)
        ptSpeedLevel: QryCtrl.qryPTSpeedLevel(root.nodeID)
        zoomSpeedLevel: QryCtrl.qryZoomSpeedLevel(root.nodeID)
        streamIdx: root._viewCell ? root._viewCell.streamIdx : 0
        ctrlScale: rowScale.scale
        controlButtons: rowBox
        panelVisualBoundaryParent: root._layoutPanelViewCell ? root._layoutPanelViewCell.panelVisualBoundaryParent : root
        ptzControl: root._layoutPanelViewCell ? root._layoutPanelViewCell.ptzControl : null
        onBtnClicked: root.requireSelectedCell()
    }

    // Area PTZ on a fisheye picture: the drawing over the cell while its button is on.
    PPTZControlPanel {
        id: pptzPanel
        anchors.fill: parent
        onDrawRectangleComplete: root.drawRectangleComplete(rectangle)
        onDrawCircleComplete: root.drawCircleComplete(center, radius)
    }

    PPTZButtonLogic {
        id: pptzLogic
        pptzAvailable: logic.areaPTZVisible
        isLive: root.isLive
        fisheyeLayoutName: logic.fisheyeLayoutName
        nodeID: root.nodeID
        pptzButtonLoader: pptzButton
        pptzControlPanel: pptzPanel
    }

    // The auto-pan strip of the fisheye modes that pan, at the cell's bottom right: made the first
    // time such a mode is chosen (most cells never show it), kept after.
    Loader {
        id: autoPan
        objectName: "autoPanLoader"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: logic.fisheyeAutoPanVisible || core.autoPanMade
        sourceComponent: AutoPanControl {
            hostWindow: root.hostWindow
            visible: logic.fisheyeAutoPanVisible && (logic.controlsShown || hovered)
            onToggleAutoPan: root.toggleFisheyeAutoPan()
            onSpeedChanged: root.setFisheyeAutoPanSpeed(speed)
        }
    }

    ViewCellReturnToEMapWidget {
        objectName: "returnToEMap"
        anchors.fill: parent
        visible: logic.returnToMapVisible
        source: root.bindingEmapSource
        onReturnToEmap: root.returnToEmap()
    }

    // The star and the latest bookmarks, in the top-left corner of a playback cell.
    Loader {
        objectName: "bookmarkControl"
        active: logic.bookmarkVisible
        sourceComponent: ViewCellBookmarkCover {
            nodeID: root.nodeID
            addButtonEnabled: logic.bookmarkAddEnabled
            showCollectionButton: logic.bookmarkCollectionVisible
            playingTime: root.playingTime
            hostWindow: root.hostWindow
            panelParent: root.panelParent ? root.panelParent : root
            panelVisualBoundaryParent: root._layoutPanelViewCell && root._layoutPanelViewCell.panelVisualBoundaryParent
                                       ? root._layoutPanelViewCell.panelVisualBoundaryParent : root
            onBtnClicked: root.requireSelectedCell()
            onOpenBookmarkSearchPanel: root.openBookmarkSearchPanel()
            onOpenBookmarkSettings: root.openBookmarkSettings()
            onPlayBookmark: root.playBookmark(bookmarkID, timestamp)
            onAddBookmark: root.addBookmark(timestamp)
            onQueryBookmarkList: root.queryBookmarkList(callback)
            onDeleteBookmark: root.deleteBookmark(bmkID, updateFunc)
        }
    }

    ScaleControl {
        id: rowScale
        backgroundWidth: root.width
        itemWidth: row.implicitWidth
    }

    // The row in the top-right corner, scaled about that corner.
    Item {
        id: rowBox
        objectName: "controlRowBox"
        // What the pointer rests on now: the shield between the buttons, a button, an open pop-up.
        // A button can hear the pointer arrive just after the row was hidden: that does not count.
        readonly property bool pointerNowOnRow: shield.containsMouse || washer.hovered || snapshot.hovered || thumbnail.hovered
                                                || smartSearch.hovered || playType.hovered
                                                || fisheye.hovered || fisheye.panelOpened
                                                || (!!ptzButton.item && ptzButton.item.hovered)
                                                || multisensor.hovered || multisensor.panelOpened
                                                || (!!pptzButton.item && pptzButton.item.hovered)
        // Held for the controls: taken at once on a shown row, let go (or checked against the row's
        // visibility) on the next turn of the event loop. The row's visibility follows the controls,
        // and hiding it ends its buttons' hover and closes its pop-ups: read in a binding, or let go at
        // once, that change fed back into the very update that caused it.
        property bool pointerOnRow: false
        function settlePointer() { pointerOnRow = visible && pointerNowOnRow }
        onPointerNowOnRowChanged: {
            if (pointerNowOnRow && visible)
                pointerOnRow = true
            else
                Qt.callLater(rowBox.settlePointer)
        }
        onVisibleChanged: Qt.callLater(rowBox.settlePointer)
        anchors.top: parent.top
        anchors.right: parent.right
        width: row.implicitWidth
        height: row.implicitHeight
        visible: logic.rowVisible
        transform: Scale {
            origin.x: rowBox.width
            origin.y: 0
            xScale: rowScale.scale
            yScale: rowScale.scale
        }

        // Under the buttons: a click or a turn of the wheel between them must not reach the picture.
        MouseArea {
            id: shield
            objectName: "controlRowShield"
            hoverEnabled: true
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel.accepted = true
        }

        Row {
            id: row
            objectName: "controlRow"
            readonly property int side: 30

            Loader {
                id: pptzButton
                objectName: "pptzButton"
                active: pptzLogic.buttonWanted
                sourceComponent: ViewCellPPTZEnableButton {
                    width: row.side
                    height: row.side
                    enabled: logic.areaPTZEnabled
                    buttonOnTheLeftSideControlList: true
                    tooltip.z: 100
                    tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
                    onPressedChanged: if (pressed) root.requireSelectedCell()
                    onCheckedChanged: pptzLogic.checkedChanged(checked)
                }
            }

            Loader {
                id: ptzButton
                objectName: "ptzButton"
                active: logic.ptzVisible
                sourceComponent: ViewCellPTZEnableButton {
                    id: enableButton
                    // Whether the camera's PTZ starts on, asked while the button shows.
                    property ButtonEnableLogic enableLogic: ButtonEnableLogic {
                        nodeID: root.nodeID
                        viewCellID: root._viewCell ? root._viewCell.uid : ""
                        button: enableButton
                    }
                    width: row.side
                    height: row.side
                    enabled: logic.ptzEnabled
                    buttonOnTheLeftSideControlList: !logic.areaPTZVisible
                    tooltip.z: 100
                    tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
                    onPressedChanged: if (pressed) root.requireSelectedCell()
                    onCheckedChanged: core.ptzOn = checked
                }
                onLoaded: item.checked = core.ptzOn
                // The panel goes with its button.
                onActiveChanged: if (!active) core.ptzOn = false
            }

            ViewCellWasherCover {
                id: washer
                objectName: "washerControl"
                width: row.side
                height: row.side
                visible: logic.washerVisible
                nodeID: root.nodeID
                hostWindow: root.hostWindow
                buttonEnabled: logic.washerEnabled
                buttonOnTheLeftSideControlList: logic.washerFirst
                // The wiper has no button of its own to watch; the click first makes the cell current.
                MouseArea {
                    anchors.fill: parent
                    propagateComposedEvents: true
                    onPressed: { root.requireSelectedCell(); mouse.accepted = false }
                }
            }

            ViewCellFisheyeControl {
                id: fisheye
                objectName: "fisheyeControl"
                width: row.side
                height: row.side
                visible: logic.fisheyeControlVisible
                layoutName: logic.fisheyeLayoutName
                mountType: FisheyeData.mountOf(root._viewCell ? root._viewCell.fisheyeInfo : undefined)
                hostWindow: root.hostWindow
                panelParent: root.panelParent
                panelVisualBoundaryParent: root._layoutPanelViewCell ? root._layoutPanelViewCell.panelVisualBoundaryParent
                                                                     : root
                buttonOnTheLeftSideControlList: logic.fisheyeControlFirst
                onClicked: root.requireSelectedCell()
                onSetLayoutScheme: root.setFisheyeLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked)
            }

            ViewCellMultisensorControl {
                id: multisensor
                objectName: "multisensorControl"
                width: row.side
                height: row.side
                visible: logic.multisensorControlVisible
                multisensorLayoutName: root.videoSource && root.videoSource.multisensorLayoutName !== undefined
                                       ? root.videoSource.multisensorLayoutName : ""
                hostWindow: root.hostWindow
                panelParent: root.panelParent
                panelVisualBoundaryParent: root._layoutPanelViewCell ? root._layoutPanelViewCell.panelVisualBoundaryParent
                                                                     : root
                buttonOnTheLeftSideControlList: logic.multisensorControlFirst
                onClicked: root.requireSelectedCell()
                onSetMultisensorLayoutScheme: root.setMultisensorLayoutScheme(name, cellNum, cellRect, panoramaIdx)
            }

            ViewCellSnapshotCover {
                id: snapshot
                objectName: "snapshotControl"
                width: row.side
                height: row.side
                hostWindow: root.hostWindow
                panelParent: root.panelParent
                buttonEnabled: logic.snapshotEnabled
                buttonOnTheLeftSideControlList: logic.snapshotFirst
                onButtonClicked: {
                    root.requireSelectedCell()
                    root.saveSnapshotButtonClicked()
                }
            }

            ViewCellThumbnailControl {
                id: thumbnail
                objectName: "thumbnailControl"
                width: row.side
                height: row.side
                visible: logic.thumbnailVisible
                onPressedChanged: if (pressed) root.requireSelectedCell()
                onClicked: root.openThumbnailSearch()
            }

            ViewCellSmartSearchControl {
                id: smartSearch
                objectName: "smartSearchControl"
                width: row.side
                height: row.side
                visible: logic.smartSearchVisible
                onPressedChanged: if (pressed) root.requireSelectedCell()
                onClicked: root.openSmartSearchPanel()
            }

            ViewCellPlayTypeControl {
                id: playType
                objectName: "playTypeControl"
                width: row.side
                height: row.side
                visible: logic.playTypeVisible
                isLive: root.isLive
                onPressedChanged: if (pressed) root.requireSelectedCell()
                onChangeToLive: root.changeToLive()
                onChangeToPlayback: root.changeToPlayback()
            }
        }
    }
}
