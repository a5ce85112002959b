pragma Singleton
import QtQuick 2.15

// The one way views reach the outside e-map plug-in (`EMapPlugin`): every operation forwards to it
// with the same arguments and returns its answer, and its answer signals are re-emitted here.
// Without the plug-in (outside the host, or not installed) an operation does nothing and answers
// false (a getter: null), so a view needs no presence test of its own.
//
//   EMapPluginInterface.getMapImage(id)      // later: receivedImage(id, success)
//   Connections { target: EMapPluginInterface; function onReceivedImage(mapId, ok) { ... } }
QtObject {
    id: root

    readonly property var plugin: typeof EMapPlugin !== "undefined" && EMapPlugin ? EMapPlugin : null

    signal mapModelChanged()
    signal receivedImage(string receivedMapId, bool success)
    signal receivedWidgetsInfo(string receivedMapId)
    signal getMapByNodeIdResponse(bool success, string mapId, string nodeId)
    signal getMapListByNodeIdResponse(bool success, var mapIdList, string nodeId)
    signal getGoogleAPIKeyResp(string googleAPIKey)
    signal saveGoogleAPIKeyResp(bool success)

    function _forward(name, args, absent) {
        if (!plugin || typeof plugin[name] !== "function")
            return absent
        return plugin[name].apply(plugin, args)
    }

    // -> mapModelChanged
    function requestMapTopology() { return _forward("requestMapTopology", [], false) }
    function getModel() { return _forward("getModel", [], null) }
    // A sort-filter model over the tree, owned by `parent`.
    function getSortFilterModel(parent) { return _forward("getSortFilterModel", [parent], null) }
    // -> receivedImage(mapId, success); the picture is then "image://emap/" + mapId
    function getMapImage(mapId) { return _forward("getMapImage", [mapId], false) }
    function saveMapImage(currentArea, emapURL) { return _forward("saveMapImage", [currentArea, emapURL], false) }
    // Every picture of the folder, its sub-folders too.
    function saveMapImagesInFolder(currentArea, folderPath) {
        return _forward("saveMapImagesInFolder", [currentArea, folderPath, true], false)
    }
    function saveWidgetsInfo(mapId, widgetsInfo) { return _forward("saveWidgetsInfo", [mapId, widgetsInfo], false) }
    // -> receivedWidgetsInfo(mapId), after which requestWidgetsInfo(mapId) gives the items document
    function getMapWidgetsInfo(mapId) { return _forward("getMapWidgetsInfo", [mapId], false) }
    function requestWidgetsInfo(mapId) { return _forward("requestWidgetsInfo", [mapId], null) }
    function renameArea(oldAreaId, newAreaId) { return _forward("renameArea", [oldAreaId, newAreaId], false) }
    function renameMap(oldMapId, newMapId) { return _forward("renameMap", [oldMapId, newMapId], false) }
    function isDir(filename) { return _forward("isDir", [filename], false) }
    function createArea(currentArea, areaName) { return _forward("createArea", [currentArea, areaName], false) }
    function deleteMap(mapIdList) { return _forward("deleteMap", [mapIdList], false) }
    // -> getMapByNodeIdResponse(success, mapId, nodeId)
    function getMapByNodeId(nodeId) { return _forward("getMapByNodeId", [nodeId], false) }
    // -> getMapListByNodeIdResponse(success, mapIdList, nodeId)
    function getMapListByNodeId(nodeId) { return _forward("getMapListByNodeId", [nodeId], false) }
    // -> getGoogleAPIKeyResp(key)
    function getGoogleAPIKey() { return _forward("getGoogleAPIKey", [], false) }
    // -> saveGoogleAPIKeyResp(success)
    function saveGoogleAPIKey(key) { return _forward("saveGoogleAPIKey", [key], false) }

    property Connections _answers: Connections {
        target: root.plugin
        ignoreUnknownSignals: true
        function onMapModelChanged() { root.mapModelChanged() }
        function onReceivedImage(receivedMapId, success) { root.receivedImage(receivedMapId, success) }
        function onReceivedWidgetsInfo(receivedMapId) { root.receivedWidgetsInfo(receivedMapId) }
        function onGetMapByNodeIdResponse(success, mapId, nodeId) { root.getMapByNodeIdResponse(success, mapId, nodeId) }
        function onGetMapListByNodeIdResponse(success, mapIdList, nodeId) {
            root.getMapListByNodeIdResponse(success, mapIdList, nodeId)
        }
        function onGetGoogleAPIKeyResp(key) { root.getGoogleAPIKeyResp(key) }
        function onSaveGoogleAPIKeyResp(success) { root.saveGoogleAPIKeyResp(success) }
    }
}
