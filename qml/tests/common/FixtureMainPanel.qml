import QtQuick 2.15

// Stands in for the main panel's shared models (the device queries read them through
// `kesl2MainPanel`): load() fills them from a fixture topology, list models where the panel
// holds list models and hierarchical views where it holds trees, and publishes the object.
QtObject {
    id: panel
    objectName: "kesl2MainPanel"

    property var models: ({})
    property var mdCamInfoModel: null
    property var mdStdTopologyModel: null
    property var mdFailoverTopologyModel: null
    property var mdLocation: null
    property var mdLogicalTree: null
    property var mdAreaModel: null
    property var mdCameraDiDo: null
    property var mdExternalDevice: null
    property var mdStationDiDo: null
    // The point-of-sale machines as the main panel holds them: a filter view over the plug-in's model.
    property var mdPosInfo: null

    function load(topologyName) {
        models = benchControl.loadTopology(topologyName)
        mdCamInfoModel = models.camera
        mdStdTopologyModel = modelFixture.hierarchical(models.standardTopology)
        mdFailoverTopologyModel = modelFixture.hierarchical(models.failoverTopology)
        mdLocation = models.location
        mdLogicalTree = modelFixture.hierarchical(models.logicalTree)
        mdAreaModel = models.area
        mdCameraDiDo = modelFixture.hierarchical(models.cameraDiDo)
        mdExternalDevice = modelFixture.hierarchical(models.externalDevice)
        mdStationDiDo = modelFixture.hierarchical(models.stationDiDo)
        benchControl.setContextProperty("kesl2MainPanel", panel)
        return models
    }

    // Writes fields the fixture records leave out: { "<node id>": { key: value, ... } }.
    function decorate(model, table) {
        for (var id in table) {
            var item = model.FindItem(id, true)
            if (!item)
                return false
            for (var key in table[id])
                item.setData(key, table[id][key])
        }
        return true
    }

    // Machines of the point-of-sale plug-in's model (idRole, nameRole, cameraIdRole, highlightRole).
    function loadPosMachines(items) {
        var model = modelFixture.build({ kind: "posMachine", items: items })
        mdPosInfo = model ? model.GetFilterModel() : null
        return model
    }

    function unload() {
        mdPosInfo = null
        benchControl.removeContextProperty("kesl2MainPanel")
    }
}
