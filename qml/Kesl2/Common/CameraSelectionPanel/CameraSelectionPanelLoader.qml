import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "."

// The single-station camera picker, made when first used. Its models come from the topology
// plug-in: the single station of the standard topology and the tree's filter model over it; both
// belong to this loader.
Loader {
    id: root

    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var singleStationModel: null
    property var devTreeIDFilterModel: null
    property var disabledCamIDList: []
    property bool hasShowAllDeviceChooser: false
    property int panelWidth: Math.max(Screen.width * 0.2, 200)
    property int panelHeight: Math.max(Window.height * 0.6, 570)
    readonly property var _common: Preferences.settings.style && Preferences.settings.style.common
                                   ? Preferences.settings.style.common : ({})
    property color panelColor: _common.settings && _common.settings.dialogColor !== undefined
                               ? _common.settings.dialogColor : "#2a2d31"

    property var _pendingIds: null

    signal cancel()
    signal selected(var camInfoList)

    function _makeModels() {
        if (singleStationModel || !topologyMgtPlugin)
            return
        singleStationModel = topologyMgtPlugin.getDeviceTreeSingleStationModel(root, topologyMgtPlugin.getStandardTopologyModel())
        devTreeIDFilterModel = singleStationModel ? topologyMgtPlugin.getLogicalTreeIDFilterModel(root, singleStationModel) : null
    }
    // Marks the cameras (node ids) as selected, now or when the picker is made.
    function setSelectedCameraID(idList) {
        if (item)
            item.setSelectedCameraID(idList)
        else
            _pendingIds = idList
    }

    active: false
    onActiveChanged: if (active) _makeModels()
    onLoaded: {
        // the models before the cameras: the picker marks rows of them
        _makeModels()
        if (_pendingIds !== null) {
            item.setSelectedCameraID(_pendingIds)
            _pendingIds = null
        }
    }

    sourceComponent: CameraSelectionPanelWithMask {
        model: root.devTreeIDFilterModel
        filterModel: root.singleStationModel
        disabledCamIDList: root.disabledCamIDList
        hasShowAllDeviceChooser: root.hasShowAllDeviceChooser
        panelWidth: root.panelWidth
        panelHeight: root.panelHeight
        panelColor: root.panelColor
        onCancel: root.cancel()
        onSelected: root.selected(camInfoList)
    }
}
