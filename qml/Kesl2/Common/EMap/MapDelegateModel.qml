import QtQuick 2.15
import QtQml.Models 2.15
import "."

// The rows of one area of the map tree, each drawn by the area component (type area) or the map
// component (anything else), given as file names beside this one: the grid uses "AreaItem.qml"
// and "MapItem.qml", the selector "MapSelectorAreaItem.qml" and "MapSelectorMapItem.qml". The
// shown area is the delegate model's rootIndex.
DelegateModel {
    id: dm

    property bool isEditable: false
    property string areaItem: "AreaItem.qml"
    property string mapItem: "MapItem.qml"
    // What the row components read: cell size, the grid's selection, camera-marked map ids.
    property real itemWidth: 100
    property real itemHeight: 100
    property var selectionModel: null
    property var mapIdsCameraFocusOn: []
    property int textSize: 16

    signal mapClicked(string mapName, string mapId, int subType)
    signal areaClicked(int index, string mapId)
    signal areaDoubleClicked(int index, string mapId, string mapName)
    // A single click on a map.
    signal mapSingleClicked(int index, string mapId)

    delegate: MapDelegateItem {
        delegateModel: dm
        rowIndex: index
        mapId: model.mapIDRole !== undefined ? String(model.mapIDRole) : ""
        mapName: model.nameRole !== undefined ? String(model.nameRole) : ""
        mapType: model.mapTypeRole !== undefined ? model.mapTypeRole : EMapType.map
        subType: model.mapSubTypeRole !== undefined ? model.mapSubTypeRole : EMapSubType.normal
        persistent: model.persistentRole === true
    }
}
