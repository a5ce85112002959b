import QtQuick 2.15
import "LayoutMenu"
import "ViewDisplaySettingsPanel"
import "../js/Common.js" as Common

// The cell menus of a layout panel and what their entries do: the menu and its one sub-menu, the
// camera's streams for the stream menu, the display information of one or all cells, the data
// switch, and the display-information editor.
Item {
    id: root

    property var layoutPanel: null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var clientSettingsPlugin: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var cameraInformationPlugin: typeof CameraInformationPlugin !== "undefined" ? CameraInformationPlugin : null
    property var dataIntegratorPlugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null
    property var viewManagerPlugin: typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
    readonly property alias menuLoader: menuLoader
    readonly property alias subMenuLoader: subMenuLoader
    readonly property alias displaySettingsLoader: settingsLoader
    // The cell the open menu is for.
    readonly property var menuCell: menuLoader.cell
    readonly property int autoAdjust: 1000

    // A right click at (x, y) of a cell.
    function openCellMenu(cell, x, y) {
        closeMenu()
        if (!cell)
            return
        menuLoader.nodeID = cell.nodeID
        menuLoader.posMachineBinding = !!cell.posMachineBinding
        menuLoader.pos = Qt.point(x, y)
        menuLoader.cell = cell
        menuLoader.isLayoutCellAllEmpty = !layoutPanel || layoutPanel.isLayoutCellAllEmpty()
        menuLoader.isEmptyView = !core.anyView()
        if (cell.isLive) {
            core.resetStreams(cell)
            menuLoader.openLiveMenu()
            if (menuLoader.item && !cell.isEmpty && !cell.isEmap && cameraInformationPlugin)
                cameraInformationPlugin.getCameraResolutionsById(Common.getCameraId(cell.nodeID),
                                                                 Common.getRelayPath(cell.nodeID))
        } else {
            menuLoader.openPlaybackMenu(cell.fromLocalDB)
        }
    }

    function closeMenu() {
        subMenuLoader.close()
        menuLoader.close()
    }

    // Display information of all cells, kept for the cells to come.
    function setCameraInfoOnAll(checked) {
        if (layoutPanel)
            layoutPanel.getAllViewCells().forEach(function (c) { if (c) c.cameraInfoVisible = checked })
        if (clientSettingsPlugin)
            clientSettingsPlugin.showAllCamInfo = checked
    }

    function setShowData(cell, checked) {
        if (!cell)
            return
        cell.showExternalData = checked
        if (checked)
            core.subscribeExternalData()
    }

    function openDisplaySettings(cell) {
        if (!cell)
            return
        settingsLoader.cell = cell
        settingsLoader.active = true
        settingsLoader.item.run(cell)
    }

    // The editor's result, on one cell or on every cell and the stored defaults.
    function applyDisplaySettings(result, cell) {
        var options = {}
        core.settingKeys.forEach(function (key) { options[key] = core.copy(result[key]) })
        var cells = result.applyToAll && layoutPanel ? layoutPanel.getAllViewCells() : [cell]
        cells.forEach(function (c) {
            if (!c)
                return
            core.settingKeys.forEach(function (key) {
                if (key === "fitRatio")
                    c.originalRatio = options.fitRatio
                else
                    c[key] = core.copy(options[key])
            })
        })
        if (result.applyToAll && clientSettingsPlugin)
            clientSettingsPlugin.viewCellDisplayOptions = options
        if (options.showExternalData)
            core.subscribeExternalData()
    }

    QtObject {
        id: core

        readonly property var settingKeys: ["displayOptions", "fitRatio", "showPOSTransactions", "showExternalData",
                                            "showVCARules", "showMotionWindows", "showRuleName", "showCellMotion",
                                            "showTrackingBlock", "showExclusiveArea", "showHumanDetectionArea"]

        function copy(value) { return value === undefined ? value : JSON.parse(JSON.stringify(value)) }

        function anyView() {
            var model = root.viewManagerPlugin ? root.viewManagerPlugin.getViewModel() : null
            return !!model && model.count > 0
        }

        function subscribeExternalData() {
            if (root.dataIntegratorPlugin)
                root.dataIntegratorPlugin.subscribeLiveExternalData()
        }

        function resetStreams(cell) {
            subMenuLoader.resolutionModel = []
            subMenuLoader.optionList = []
            subMenuLoader.resolutionIdx = cell.streamIdx - 1
            subMenuLoader.enableAutoStreamSize = !!cell.enableAutoStream
        }

        // The camera id as the stream store names it: prefixed by its relay path when it has one.
        function storedCameraId(nodeID) {
            var relay = Common.getRelayPath(nodeID)
            var id = Common.getCameraId(nodeID)
            return relay ? relay + "/" + id : id
        }

        function cellIndex() {
            var cell = menuLoader.cell
            return root.layoutPanel && cell ? root.layoutPanel.getAllViewCells().indexOf(cell) : -1
        }

        function showAllCamInfo() { return !!(root.clientSettingsPlugin && root.clientSettingsPlugin.showAllCamInfo) }

        function subMenuAt(pos) {
            subMenuLoader.layoutMenuWidth = menuLoader.item ? menuLoader.item.width : 0
            return pos
        }
    }

    LayoutMenuLoader {
        id: menuLoader
        objectName: "layoutMenuLoader"
        hostWindow: root.hostWindow
        cellOnMap: !!root.layoutPanel && root.layoutPanel.menuForViewCellOnMap
        onDigialZoom: root.layoutPanel.toggleDZoom(core.cellIndex())
        onSnapshot: root.layoutPanel.saveSnapshot(core.cellIndex())
        onBookmark: root.layoutPanel.bookmarking(core.cellIndex())
        onPosHighlight: root.layoutPanel.openPOSHighlightDlg(posHighlightList)
        onSyncPlayback: root.layoutPanel.syncPlayback(timestamp)
        onAsyncPlayback: root.layoutPanel.asyncPlayback()
        onRemoveCam: root.layoutPanel.rmCellContent(core.cellIndex())
        onRemoveAllCam: root.layoutPanel.removeAllCellContent()
        onSaveAsLayoutTemplate: root.layoutPanel.saveLayoutTemplate()
        onSaveCurrentView: root.layoutPanel.saveView()
        onReplaceCurrentView: root.layoutPanel.replaceView()
        onOpenAudioControlPanel: root.layoutPanel.openAudioControlPanel(nodeID)
        onOpenResolutionMenu: subMenuLoader.openResolutionMenu(core.subMenuAt(pos), cell)
        onCloseResolutionMenu: subMenuLoader.close()
        onOpenDisplayInformationMenu: subMenuLoader.openDisplayInformationMenu(core.subMenuAt(pos), cell,
                                                                               core.showAllCamInfo())
        onOpenDataBrennixOptions: subMenuLoader.openDataBrennixOptions(core.subMenuAt(position), cell)
        onItemChanged: if (!item) subMenuLoader.close()
    }

    LayoutSubMenuLoader {
        id: subMenuLoader
        objectName: "layoutSubMenuLoader"
        hostWindow: root.hostWindow
        onClicked: root.closeMenu()
        onSetResolution: {
            var cell = menuLoader.cell
            if (!cell)
                return
            if (root.cameraInformationPlugin)
                root.cameraInformationPlugin.setCameraStreamID(core.storedCameraId(cell.nodeID), "", index)
            cell.setStreamID(index)
        }
        onAuto: {
            var cell = menuLoader.cell
            if (!cell)
                return
            if (root.cameraInformationPlugin)
                root.cameraInformationPlugin.setCameraStreamID(core.storedCameraId(cell.nodeID), "", root.autoAdjust)
            cell.setStreamID(root.autoAdjust)
        }
        onShowDisplayInformationItemClicked: if (menuLoader.cell) menuLoader.cell.cameraInfoVisible = checked
        onShowDisplayInformationToAllItemClicked: root.setCameraInfoOnAll(checked)
        onShowDataItemClicked: root.setShowData(menuLoader.cell, checked)
        onOpenEditDisplayInformationPanel: {
            var cell = menuLoader.cell
            // The menu goes first: the editor takes the focus.
            Qt.callLater(root.openDisplaySettings, cell)
        }
    }

    Loader {
        id: settingsLoader
        objectName: "displaySettingsLoader"
        property var cell: null
        active: false
        sourceComponent: ViewDisplaySettingsPanel {
            hostWindow: root.hostWindow
            onApply: root.applyDisplaySettings({ displayOptions: displayOptions, applyToAll: applyToAll,
                                                 fitRatio: fitRatio, showPOSTransactions: showPOSTransactions,
                                                 showExternalData: showExternalData, showVCARules: showVCARules,
                                                 showMotionWindows: showMotionWindows, showRuleName: showRuleName,
                                                 showCellMotion: showCellMotion, showTrackingBlock: showTrackingBlock,
                                                 showExclusiveArea: showExclusiveArea,
                                                 showHumanDetectionArea: showHumanDetectionArea },
                                               settingsLoader.cell)
            onClose: Qt.callLater(function () {
                settingsLoader.active = false
                settingsLoader.cell = null
            })
        }
    }

    Connections {
        target: root.cameraInformationPlugin
        ignoreUnknownSignals: true
        function onGetCameraResolutionsResp(success, cameraID, relayPath, resolutionList) {
            var cell = menuLoader.cell
            if (!menuLoader.item || !cell || !cell.isLive)
                return
            if (cameraID !== Common.getCameraId(cell.nodeID) || relayPath !== Common.getRelayPath(cell.nodeID))
                return
            if (!success || !Array.isArray(resolutionList) || resolutionList.length === 0) {
                menuLoader.disableResolutionOption()
                return
            }
            subMenuLoader.resolutionModel = resolutionList.map(function (r) {
                return { width: Number(r.width), height: Number(r.height) }
            })
            subMenuLoader.optionList = resolutionList.map(function (r, i) {
                return "%1. %2*%3".arg(i + 1).arg(r.width).arg(r.height)
            })
            subMenuLoader.resolutionIdx = cell.streamIdx - 1
            subMenuLoader.enableAutoStreamSize = !!cell.enableAutoStream
            menuLoader.setResolutionHint(cell.enableAutoStream ? qsTr("Auto") : qsTr("Stream %1").arg(cell.streamIdx))
        }
    }
}
