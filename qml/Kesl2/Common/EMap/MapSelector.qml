import QtQuick 2.15
import "MapTree.js" as MapTree
import "MapSelector.js" as MapSelectorJs
import "."

// A drop-down map picker (over an open map, over the online map, and as the form's combo box):
// the header shows `mapName`; a click opens the list of the current area (areas first with their
// folder, maps with the map icon, or the camera-marked one for ids in `mapIdsCameraFocusOn`).
// Clicking an area descends into it (a back row named after it goes up again); clicking a map
// picks it (`mapSelected`) and closes the list, as does losing the focus. The list holds at most
// `maxListHeight` pixels and opens below the header, or above it with dropdownMenuDirection "up".
// The margins are where a host places the selector over a map.
//
//   MapSelector { mapName: map.name; onMapSelected: map.open(mapId) }
FocusScope {
    id: root

    property string mapName: ""
    // Whether the list can be opened at all.
    property bool enableSelection: true
    property var mapIdsCameraFocusOn: []
    property string dropdownMenuDirection: "down"
    property bool googleMapVisible: true
    property int headerHeight: 30
    property int itemHeight: 40
    property int leftMargin: 40
    property int rightMargin: 40
    property int topMargin: 25
    property int bottomMargin: 25
    property int maxListHeight: 300
    property int textSize: 16
    readonly property string currentAreaId: core.currentAreaId
    readonly property bool showList: core.showList
    readonly property real dropdownMenuHeight: MapSelectorJs.listHeight(delegateModel.count, core.currentAreaId !== "",
                                                                         itemHeight, maxListHeight)
    readonly property int modelCount: delegateModel.count
    readonly property var model: core.model

    signal mapSelected(string mapId, string mapName, int subType)
    signal mapModelChanged()

    // Shows the area of `mapId` (its siblings, the id's parent as current area); remembered until
    // the model comes when there is none yet. False when the tree has no such id.
    function setRootIndexByMapID(mapId) {
        if (!core.model) {
            core.pendingMapId = mapId
            return false
        }
        var path = MapTree.rowPath(core.model, mapId)
        if (!path)
            return false
        path.pop()
        delegateModel.rootIndex = MapTree.indexOfPath(core.model, path)
        core.currentAreaId = MapTree.parentId(mapId)
        return true
    }
    function isMapIdExists(mapId) {
        return MapTree.rowPath(core.model, mapId) !== null
    }
    function openList() {
        if (!enableSelection || (delegateModel.count === 0 && core.currentAreaId === ""))
            return
        core.showList = true
        root.forceActiveFocus()
    }
    function closeList() { core.showList = false }

    width: 240
    height: headerHeight

    QtObject {
        id: core
        property var model: null
        property string currentAreaId: ""
        property bool showList: false
        property var pendingMapId: null

        function take(model) {
            if (!model)
                return
            core.model = model
            model.filterOutGoogleMap(!root.googleMapVisible)
        }
        function treeChanged() {
            // the open area again, or the top when it went
            if (!core.model)
                take(EMapPluginInterface.getSortFilterModel(root))
            else
                goTo(core.currentAreaId)
            if (core.model && core.pendingMapId !== null) {
                var id = core.pendingMapId
                core.pendingMapId = null
                root.setRootIndexByMapID(id)
            }
            root.mapModelChanged()
        }
        // Shows an area by id ("" the top).
        function goTo(areaId) {
            var index = areaId === "" ? null : MapTree.indexOf(core.model, areaId)
            delegateModel.rootIndex = index ? index : core.model.index(-1, -1)
            core.currentAreaId = index ? areaId : ""
        }
    }

    onActiveFocusChanged: if (!activeFocus) core.showList = false
    onGoogleMapVisibleChanged: if (core.model) core.model.filterOutGoogleMap(!googleMapVisible)
    Component.onCompleted: core.take(EMapPluginInterface.getSortFilterModel(root))

    Connections {
        target: EMapPluginInterface
        function onMapModelChanged() { core.treeChanged() }
    }

    MapDelegateModel {
        id: delegateModel
        model: core.model
        areaItem: "MapSelectorAreaItem.qml"
        mapItem: "MapSelectorMapItem.qml"
        itemWidth: root.width
        itemHeight: root.itemHeight
        textSize: root.textSize
        mapIdsCameraFocusOn: root.mapIdsCameraFocusOn
        onAreaClicked: {
            delegateModel.rootIndex = delegateModel.modelIndex(index)
            core.currentAreaId = mapId
        }
        onMapSingleClicked: {
            var row = delegateModel.items.get(index).model
            root.mapName = row.nameRole
            core.showList = false
            root.mapSelected(mapId, row.nameRole, row.mapSubTypeRole)
        }
    }

    MapSelectorHeader {
        id: header
        objectName: "mapSelectorHeader"
        width: root.width
        height: root.headerHeight
        text: root.mapName
        textSize: root.textSize
        opened: core.showList
        onClicked: core.showList ? root.closeList() : root.openList()
    }

    MapSelectorDropdownMenu {
        objectName: "mapSelectorDropdownMenu"
        visible: core.showList
        z: 1000
        width: root.width
        height: root.dropdownMenuHeight
        y: root.dropdownMenuDirection === "up" ? -height : root.headerHeight
        model: delegateModel
        itemHeight: root.itemHeight
        textSize: root.textSize
        showBack: core.currentAreaId !== ""
        backText: MapTree.lastElement(core.currentAreaId)
        onBackClicked: {
            delegateModel.rootIndex = delegateModel.parentModelIndex()
            core.currentAreaId = MapTree.parentId(core.currentAreaId)
        }
    }
}
