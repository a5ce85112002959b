import QtQuick 2.15
import "../../../Common/EMap"
import "../../../Common/EMap/MapTree.js" as MapTree
import "."

// The open map with the map selector over it; the map panel of the tab and the map of a layout
// cell. Item clicks go to the view model; a map chosen in the selector opens through it.
//
//   EMapSelectionPanel { viewModel: vm; isEMapTab: true; onCameraWidgetClicked: ... }
Item {
    id: root
    objectName: "emapSelectionPanel"

    property var viewModel: null
    property bool isEMapTab: false
    property bool emapToolBarVisible: true
    property bool googleMapVisible: true
    property int mapListMaxHeight: 300
    readonly property alias map: emap
    readonly property alias selector: selector
    readonly property string mapName: selector.mapName
    readonly property string mapID: emap.mapId
    readonly property int mapSubType: emap.mapSubType
    property string highlightedNodeID: ""

    signal selectionMapChanged()
    signal dragStarted()
    signal dragEnded()
    signal pressed()
    signal positionChanged(var mouse)
    signal gMapWidgetClicked(var widgetInfo, var emapId, real emapX, real emapY)
    signal cameraWidgetClicked(string nodeID, var widgetObj)
    signal cameraWidgetDoubleClicked(string nodeID, var widgetObj)
    signal widgetsReady()
    signal allWidgetsCoordChanged()

    function changeMap(mapId, subType) {
        var id = mapId === undefined || mapId === null ? "" : String(mapId)
        emap.mapSubType = subType === EMapSubType.googlemap ? EMapSubType.googlemap : EMapSubType.normal
        emap.mapId = emap.isGoogleMap ? "" : id
        _googleMapId = emap.isGoogleMap ? id : ""
        if (selector.mapName === "" || selector.currentAreaId !== MapTree.parentId(id))
            selector.setRootIndexByMapID(id)
        if (!root.viewModel || selector.mapName === "")
            selector.mapName = MapTree.lastElement(id)
        selectionMapChanged()
    }
    function updateMapSelector(mapId, mapName) {
        selector.mapName = mapName
        selector.setRootIndexByMapID(mapId)
    }
    function getMapID() { return emap.isGoogleMap ? _googleMapId : emap.mapId }
    function getLocation() { return emap.getLocation() }
    function setLocation(location) { return emap.setLocation(location) }
    function highlighNodeID(nodeID) {
        highlightedNodeID = nodeID
        emap.highlightWidgetByID(nodeID)
    }
    function refreshCoordinates() { emap.updateCoord() }

    property string _googleMapId: ""
    function _isCamera(w) { return !!w && !!w.widgetInfo && w.widgetInfo.widgetType === "CameraDragItem" }

    EMap {
        id: emap
        anchors.fill: parent
        // the online map's place search and list below the selector's header, not under it
        onlinePanelsTop: selector.visible ? selector.y + selector.headerHeight + 10 : 10
        // the picture map opens with its items clear of the selector's header (the map fills the panel)
        widgetMap.keepClear: selector.visible ? Qt.rect(selector.x, selector.y, selector.width, selector.headerHeight)
                                              : Qt.rect(0, 0, 0, 0)
        // with a view model (the tab) it decides; a cell's map reports its cameras itself
        onWidgetClicked: {
            if (root.viewModel)
                root.viewModel.handleWidgetClicked(widgetObj)
            else if (root._isCamera(widgetObj))
                root.cameraWidgetClicked(String(widgetObj.widgetInfo.props.nodeID), widgetObj)
        }
        onWidgetDoubleClicked: {
            if (root.viewModel)
                root.viewModel.handleWidgetDoubleClicked(widgetObj)
            else if (root._isCamera(widgetObj))
                root.cameraWidgetDoubleClicked(String(widgetObj.widgetInfo.props.nodeID), widgetObj)
        }
        onWidgetsReady: root.widgetsReady()
        onAllWidgetsCoordChanged: root.allWidgetsCoordChanged()
        onDragStarted: root.dragStarted()
        onDragEnded: root.dragEnded()
        onPressed: root.pressed()
        onPositionChanged: root.positionChanged(mouse)
        onGMapWidgetClicked: root.gMapWidgetClicked(widgetInfo, emapId, emapX, emapY)
    }

    MapSelector {
        id: selector
        objectName: "emapMapSelector"
        x: leftMargin
        y: topMargin
        z: 10
        visible: root.emapToolBarVisible
        googleMapVisible: root.googleMapVisible
        maxListHeight: root.mapListMaxHeight
        onMapSelected: {
            if (root.viewModel)
                root.viewModel.openMap(mapId)
            else
                root.changeMap(mapId, subType)
        }
    }
}
