import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../KorvQuick/KvButton/KvIconTextButton"
import "Liveview"
import "Playback"
import "."

// The resizable panel at the left of the live and playback tab: the live side (sources, views,
// e-maps, inputs and outputs) or the search side (point-of-sale search and bookmark search). Each
// side remembers its width; the search side needs 525 px, the live side 360. The tab owns the
// splitter (ScaleBar) and moves the panel's right edge with it.
FocusScope {
    id: root

    property real mininumWidth: core.preferredMinimumWidth
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool opened: true
    property bool isLayoutCellAllEmpty: true
    property bool isLiveOnly: false
    property bool isPlaybackOnly: false
    property bool switchVisible: true
    readonly property int mode: core.mode
    readonly property var liveSide: liveLoader.item
    readonly property var searchSide: searchLoader.item
    readonly property color backgroundColor: (Preferences.settings.style && Preferences.settings.style.common
                                              && Preferences.settings.style.common.panelBackgroundColor) || "#232629"

    signal bookmarkBtnClicked()
    signal showViewCellHint(int camNum)
    signal hideViewCellHint()
    signal showTimeline()
    signal adjustPanelWidth(real posX, real minDragX)
    signal changePanelWidth(int preferredWidth)
    signal changePanelWidthForWiderPanel(int preferredWidth, int insufficientWidth)
    signal liveviewPlayLive(var actionType, var nodeIDs)
    signal playEMap(string mapid)
    signal playToReplaceEMap(var mapids)
    signal cameraNotFound()
    signal posSearchPlayback(var actionType, var nodeIDs, var timestamp)
    signal dragNDropSetup(var position, var name, var number, var iconSource)
    signal dragNDropDragging(var position, var hostID)
    signal dragNDropDropping(var deferAction)
    signal focusViewCellBySelectedItem(var nodeID)
    signal switchClicked()
    signal saveCurrentViewClicked()
    signal viewClicked(string viewId)
    signal viewItemApplied(string viewId)
    signal dragStarted()
    signal dragFinished()

    function openLiveCtrlPanel() { core.mode = core.live }
    function openSearchCtrlPanel() { core.mode = core.search }
    function resetDefault() {
        core.liveWidth = core.preferredMinimumWidth
        core.posSearchWidth = core.posSearchMinimumWidth
        mininumWidth = core.preferredMinimumWidth
        if (liveSide)
            liveSide.deviceGroup.resetDefault()
    }
    function switchToViewManagement() {
        openLiveCtrlPanel()
        if (liveSide)
            liveSide.switchToViewManagement()
    }
    function preload() {
        if (liveSide)
            liveSide.deviceGroup.preload()
    }

    width: 360
    onWidthChanged: {
        if (core.mode === core.live)
            core.liveWidth = width
        else
            core.posSearchWidth = width
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            return
        var side = core.mode === core.live ? liveLoader.item : searchLoader.item
        if (side)
            side.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }
    // a click anywhere on the panel gives it the focus; the click goes on to what is under it
    MouseArea {
        objectName: "ctrlPanelFocusArea"
        anchors.fill: parent
        z: 10
        onPressed: {
            if (!root.activeFocus)
                root.forceActiveFocus()
            mouse.accepted = false
        }
    }

    Loader {
        id: liveLoader
        anchors.fill: parent
        active: core.mode === core.live
        focus: core.mode === core.live
        sourceComponent: LiveviewCtrlPanel {
            objectName: "liveviewCtrlPanel"
            hostWindow: root.hostWindow
            isLiveOnly: root.isLiveOnly
            isPlaybackOnly: root.isPlaybackOnly
            isLayoutCellAllEmpty: root.isLayoutCellAllEmpty
            onShowViewCellHint: root.showViewCellHint(camNum)
            onHideViewCellHint: root.hideViewCellHint()
            onLiveviewPlayLive: root.liveviewPlayLive(actionType, nodeIDs)
            onPlayEMap: root.playEMap(mapid)
            onPlayToReplaceEMap: root.playToReplaceEMap(mapids)
            onCameraNotFound: root.cameraNotFound()
            onFocusViewCellBySelectedItem: root.focusViewCellBySelectedItem(nodeID)
            onSaveCurrentViewClicked: root.saveCurrentViewClicked()
            onViewClicked: root.viewClicked(viewId)
            onViewItemApplied: root.viewItemApplied(viewId)
            onDragStarted: root.dragStarted()
            onDragFinished: root.dragFinished()
            onDragNDropSetup: root.dragNDropSetup(position, name, number, iconSource)
            onDragNDropDragging: root.dragNDropDragging(position, hostID)
            onDragNDropDropping: root.dragNDropDropping(deferAction)
        }
        onLoaded: {
            root.mininumWidth = core.preferredMinimumWidth
            root.changePanelWidth(core.liveWidth)
        }
    }
    Loader {
        id: searchLoader
        anchors.fill: parent
        active: core.mode === core.search
        focus: core.mode === core.search
        sourceComponent: PlaybackCtrlPanel {
            objectName: "playbackCtrlPanel"
            hostWindow: root.hostWindow
            onBookmarkBtnClicked: root.bookmarkBtnClicked()
            onPosSearchPlayback: {
                root.showTimeline()
                root.posSearchPlayback(actionType, nodeIDs, timestamp)
            }
            onTypeChanged: core.widenForPosSearch()
        }
        onLoaded: core.widenForPosSearch()
    }

    KvIconTextButton {
        id: switchButton
        objectName: "ctrlPanelSwitch"
        z: 11
        width: 24
        height: 24
        radius: 12
        x: root.width - width - 6
        y: 6
        visible: root.switchVisible
        buttonColor: "transparent"
        iconSource: root.opened ? (hovered ? "../../../../img/btn_ctrlpanel_close_hover.svg" : "../../../../img/btn_ctrlpanel_close.svg")
                                : (hovered ? "../../../../img/btn_ctrlpanel_open_hover.svg" : "../../../../img/btn_ctrlpanel_open.svg")
        onClicked: root.switchClicked()
    }

    QtObject {
        id: core

        readonly property int live: 0
        readonly property int search: 1
        readonly property int preferredMinimumWidth: 360
        readonly property int posSearchMinimumWidth: 525
        property int mode: live
        property real liveWidth: 360
        property real posSearchWidth: 525

        // The search side needs 525 px: the remembered width is asked for, as a wider panel when
        // the panel is narrower now.
        function widenForPosSearch() {
            var remembered = posSearchWidth
            root.mininumWidth = posSearchMinimumWidth
            if (root.width < remembered)
                root.changePanelWidthForWiderPanel(remembered, root.width - remembered)
            else
                root.changePanelWidth(remembered)
        }
    }
}
