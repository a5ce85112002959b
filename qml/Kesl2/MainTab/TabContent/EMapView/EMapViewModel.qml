import QtQuick 2.15
import "../../../Common"
import "../../../Common/EMap"
import "../../../Common/Topology"
import "../../../Common/EMap/MapTree.js" as MapTree

// What the map panel decides: which map is open (its id and sub-type), what an item click means
// (a camera to play, an output to toggle) and the selector's text.
//
//   vm.openMap("/Campus/Parking")   // mapChangeTo("/Campus/Parking", EMapSubType.normal)
QtObject {
    id: vm

    property string currentMapId: ""
    property int mapSubType: EMapSubType.none
    property var doControl: DeviceDOControl {}

    signal mapChangeTo(string mapId, int subType)
    signal updateMapSelector(string mapId, string mapName)
    signal cameraWidgetClicked(string nodeID, var widgetObj)
    signal cameraWidgetDoubleClicked(string nodeID, var widgetObj)
    signal didoWidgetClicked(var widgetObj)

    function changeMap(mapId, subType) {
        currentMapId = mapId
        mapSubType = subType
        mapChangeTo(mapId, subType)
    }

    // Opens a map by id; nothing when it is the open one. The sub-type comes from the tree (a
    // picture map when the tree does not know the id).
    function openMap(mapId) {
        var id = mapId === undefined || mapId === null ? "" : String(mapId)
        if (id === "" || id === currentMapId)
            return false
        var subType = getEMapModelValueById(id, EMapModelItemRoles.mapSubTypeRole)
        if (subType !== EMapSubType.normal && subType !== EMapSubType.googlemap)
            subType = EMapSubType.normal
        var name = getEMapModelValueById(id, EMapModelItemRoles.nameRole)
        updateMapSelector(id, name ? String(name) : MapTree.lastElement(id))
        changeMap(id, subType)
        return true
    }

    // A role of a map's row in the plug-in's tree, or undefined.
    function getEMapModelValueById(mapId, role) {
        var model = EMapPluginInterface.getModel()
        if (!model)
            return undefined
        var index = MapTree.indexOf(model, mapId)
        return index ? model.data(index, role) : undefined
    }

    function isCameraDragItem(widgetObj) {
        return !!widgetObj && !!widgetObj.widgetInfo && widgetObj.widgetInfo.widgetType === "CameraDragItem"
    }
    function isDIDODragItem(widgetObj) {
        return !!widgetObj && !!widgetObj.widgetInfo && widgetObj.widgetInfo.widgetType === "DIDODragItem"
    }
    function nodeIdOf(widgetObj) {
        var props = widgetObj && widgetObj.widgetInfo ? widgetObj.widgetInfo.props : null
        return props && props.nodeID !== undefined ? String(props.nodeID) : ""
    }

    function handleWidgetClicked(widgetObj) {
        if (isCameraDragItem(widgetObj))
            cameraWidgetClicked(nodeIdOf(widgetObj), widgetObj)
        else if (isDIDODragItem(widgetObj))
            didoWidgetClicked(widgetObj)
    }
    function handleWidgetDoubleClicked(widgetObj) {
        if (isCameraDragItem(widgetObj))
            cameraWidgetDoubleClicked(nodeIdOf(widgetObj), widgetObj)
    }

    // An output item is set to the opposite of what it shows; an input is left alone.
    function toggleCameraDO(widgetObj) {
        if (!isDIDODragItem(widgetObj))
            return false
        var props = widgetObj.widgetInfo.props || {}
        if (props.didoType !== DIDOModeItemType.digitalOutput)
            return false
        return doControl.setDO(props.nodeID, widgetObj.value !== DIDOModeItemValue.rising)
    }
}
