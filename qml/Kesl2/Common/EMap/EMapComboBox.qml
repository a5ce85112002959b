import QtQuick 2.15
import "MapTree.js" as MapTree
import "MapSelector.js" as MapSelectorJs
import "."

// The map selector as a form's combo box: it names the chosen map, "Select one map" while none
// is, or "No existing map" when the tree is empty, and opens its 190-pixel list upwards when it
// would pass the bottom of `hostPage`. setup(mapId) shows a map chosen before; it runs again when
// the tree changes while the box shows.
//
//   EMapComboBox { hostPage: page; Component.onCompleted: setup(settings.mapId) }
MapSelector {
    id: combo

    property string selectedMapId: ""
    property var hostPage: null

    function setup(mapId) {
        if (!model || model.rowCount() === 0) {
            selectedMapId = ""
            mapName = qsTr("No existing map")
            return
        }
        var name = mapId ? MapTree.nameOf(model, mapId) : ""
        if (name === "") {
            selectedMapId = ""
            mapName = qsTr("Select one map")
            return
        }
        setRootIndexByMapID(mapId)
        selectedMapId = mapId
        mapName = name
    }

    objectName: "emapComboBox"
    width: 200
    headerHeight: 30
    itemHeight: 30
    textSize: 14
    maxListHeight: 190
    enabled: modelCount > 0 || currentAreaId !== ""

    onShowListChanged: {
        if (!showList || !hostPage)
            return
        var bottom = mapToItem(hostPage, 0, headerHeight).y
        dropdownMenuDirection = MapSelectorJs.direction(bottom, maxListHeight, hostPage.height)
    }
    onMapSelected: selectedMapId = mapId
    onMapModelChanged: if (visible) setup(selectedMapId)
}
