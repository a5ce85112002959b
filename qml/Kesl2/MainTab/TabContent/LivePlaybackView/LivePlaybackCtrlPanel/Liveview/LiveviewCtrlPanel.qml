import QtQuick 2.15
import "../../../../../Common"
import "../../../../../Common/UserPermission"
import ".."
import "DeviceGroup"
import "IODeviceGroup"
import "EMapManagement"
import "ViewManagement"
import "."

// The live side of the tab's side panel: the tab bar over the sources, the saved views, the
// e-maps and the inputs and outputs. The sources are always made; the other sections are loaded
// while chosen. Requests of the sections go up as the panel's signals.
FocusScope {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool isLiveOnly: false
    property bool isPlaybackOnly: false
    property bool isLayoutCellAllEmpty: true
    property var viewManagerPlugin: typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property alias type: bar.type
    readonly property alias controlBar: bar
    readonly property alias deviceGroup: deviceGroup
    readonly property var viewSection: viewLoader.item
    readonly property var emapSection: emapLoader.item
    readonly property var ioSection: ioLoader.item
    readonly property var viewModel: core.viewModel
    readonly property int viewCount: core.viewCount

    signal showViewCellHint(int camNum)
    signal hideViewCellHint()
    signal liveviewPlayLive(var actionType, var nodeIDs)
    signal playEMap(string mapid)
    signal playToReplaceEMap(var mapids)
    signal cameraNotFound()
    signal focusViewCellBySelectedItem(var nodeID)
    signal saveCurrentViewClicked()
    signal viewClicked(string viewId)
    signal viewItemApplied(string viewId)
    signal dragStarted()
    signal dragFinished()
    signal dragNDropSetup(var position, var name, var number, var iconSource)
    signal dragNDropDragging(var position, var hostID)
    signal dragNDropDropping(var deferAction)

    function switchToViewManagement() {
        if (bar.viewVisible)
            bar.type = LiveviewControlType.viewManagement
    }

    onActiveFocusChanged: {
        if (activeFocus && bar.type === LiveviewControlType.deviceGroup)
            deviceGroup.forceActiveFocus()
    }

    LiveviewControlBar {
        id: bar
        objectName: "liveviewControlBar"
        y: 25
        width: root.width
        isPlaybackOnly: root.isPlaybackOnly
        onTypeChanged: {
            if (type === LiveviewControlType.viewManagement)
                unreadViewNum = 0
            if (type === LiveviewControlType.deviceGroup)
                deviceGroup.forceActiveFocus()
        }
    }

    Item {
        id: sections
        y: bar.y + bar.height
        width: root.width
        height: Math.max(0, root.height - y)

        DeviceGroupPanel {
            id: deviceGroup
            objectName: "deviceGroupPanel"
            anchors.fill: parent
            visible: bar.type === LiveviewControlType.deviceGroup
            hostWindow: root.hostWindow
            isLiveOnly: root.isLiveOnly
            isPlaybackOnly: root.isPlaybackOnly
            onShowViewCellHint: root.showViewCellHint(camNum)
            onHideViewCellHint: root.hideViewCellHint()
            onFocusViewCellBySelectedItem: root.focusViewCellBySelectedItem(nodeID)
            onPlayLive: root.liveviewPlayLive(actionType, nodeIDs)
            onCameraNotFound: root.cameraNotFound()
            onDragStarted: root.dragStarted()
            onDragFinished: root.dragFinished()
        }
        Loader {
            id: viewLoader
            anchors.fill: parent
            active: bar.type === LiveviewControlType.viewManagement && !root.isPlaybackOnly
            sourceComponent: ViewManagementPanel {
                objectName: "viewManagementPanel"
                hostWindow: root.hostWindow
                serverInfoPlugin: root.serverInfoPlugin
                mdFilteredView: core.viewModel
                saveBtnEnabled: !root.isLayoutCellAllEmpty
                saveBtnVisible: core.mayAddViews && core.viewCount === 0
                saveBtnOnListVisible: core.mayAddViews && core.viewCount > 0
                viewListVisible: core.viewCount > 0
                onViewItemApplied: root.viewItemApplied(viewId)
                onViewClicked: root.viewClicked(viewId)
                onSaveCurrentViewClicked: root.saveCurrentViewClicked()
                onRenameView: if (root.viewManagerPlugin) root.viewManagerPlugin.renameView(viewID, name)
                onRemoveView: core.removeView(viewID)
                onFilterTextChanged: core.filterViews(text)
                onDragNDropSetup: root.dragNDropSetup(position, name, number, iconSource)
                onDragNDropDragging: root.dragNDropDragging(position, hostID)
                onDragNDropDropping: root.dragNDropDropping(deferAction)
            }
        }
        Loader {
            id: emapLoader
            anchors.fill: parent
            active: bar.type === LiveviewControlType.eMapManagement
            sourceComponent: EMapManagement {
                objectName: "emapManagement"
                hostWindow: root.hostWindow
                onPlayEMap: root.playEMap(mapid)
                onPlayToReplaceEMap: root.playToReplaceEMap(mapids)
                onDragStarted: root.dragStarted()
                onDragFinished: root.dragFinished()
            }
        }
        Loader {
            id: ioLoader
            anchors.fill: parent
            active: bar.type === LiveviewControlType.ioDevGroup
            sourceComponent: IODeviceGroup {
                objectName: "ioDeviceGroup"
                hostWindow: root.hostWindow
            }
        }
    }

    QtObject {
        id: core

        readonly property var sourceViewModel: root.viewManagerPlugin ? root.viewManagerPlugin.getViewModel() : null
        readonly property var viewModel: sourceViewModel && typeof sourceViewModel.GetFilterModel === "function"
                                         ? sourceViewModel.GetFilterModel() : sourceViewModel
        // views in the plug-in's list, whatever the filter shows
        property int viewCount: 0
        property string nextViewId: ""
        readonly property bool redundantServer: !!root.serverInfoPlugin
                                                && root.serverInfoPlugin.serverVersion === ServerVersion.redundant
        readonly property bool mayAddViews: !redundantServer && UserPermission.hasViewSettings

        function countViews() {
            var m = sourceViewModel
            viewCount = !m ? 0 : typeof m.rowCount === "function" ? m.rowCount() : (m.count || 0)
        }
        function idAt(row) {
            var m = viewModel
            if (!m || row < 0 || row >= m.rowCount())
                return ""
            var id = m.data(m.index(row, 0), 257)
            return id === undefined || id === null ? "" : String(id)
        }
        // The view shown after the removal: the next row, or the one before a removed last row.
        function removeView(viewId) {
            var m = viewModel
            var row = m && typeof m.FindItemRow === "function" ? m.FindItemRow(viewId) : -1
            var rows = m ? m.rowCount() : 0
            nextViewId = row < 0 ? "" : row === rows - 1 ? idAt(row - 1) : idAt(row + 1)
            if (root.viewManagerPlugin)
                root.viewManagerPlugin.deleteView(viewId)
        }
        // Names holding the text, whatever the case; an empty text shows every view.
        function filterViews(text) {
            var m = viewModel
            if (!m || typeof m.UpdateFilterRules !== "function")
                return
            m.UpdateFilterRules(text === "" ? [] : [{ RoleName: "nameRole", Rule: 7, Value: text }], true)
        }
    }
    Connections {
        target: core.sourceViewModel
        ignoreUnknownSignals: true
        function onRowsInserted() { core.countViews() }
        function onRowsRemoved() { core.countViews() }
        function onModelReset() { core.countViews() }
    }
    Component.onCompleted: core.countViews()
    Connections {
        target: root.viewManagerPlugin
        ignoreUnknownSignals: true
        function onViewAdded(viewID) {
            core.countViews()
            if (bar.type === LiveviewControlType.deviceGroup || bar.type === LiveviewControlType.ioDevGroup)
                bar.unreadViewNum += 1
            if (root.viewSection)
                root.viewSection.viewAdded(viewID)
        }
        function onDelViewResp(success, errorCode) {
            core.countViews()
            if (root.viewSection)
                root.viewSection.selectViewItem(core.nextViewId)
            core.nextViewId = ""
        }
        function onRenameViewResp(success, errorCode) {
            if (!success && root.viewSection)
                root.viewSection.handleRenameFailed(errorCode)
        }
    }
}
