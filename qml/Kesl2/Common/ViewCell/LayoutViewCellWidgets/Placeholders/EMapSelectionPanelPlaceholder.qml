import QtQuick 2.15

// Stands where the map panel of a cell goes: the map shown, its cameras, where it is looked at.
Item {
    property string mapID: ""
    property string mapName: ""
    property int mapSubType: 0
    property int mapListMaxHeight: 210
    property bool onlineMapEnabled: false
    property bool isEMapTab: false
    property bool toolBarVisible: true
    property var location: ({ x: 0, y: 0, zoom: 0 })
    property string highlightedNodeID: ""

    signal mapPressed(int x, int y)
    signal mapDragged(int x, int y)
    signal mapReleased()
    signal cameraClicked(string nodeID)
    signal cameraDoubleClicked(string nodeID)

    function changeMap(id, subType) {
        mapID = id
        mapSubType = subType
    }
    function highlightNodeID(nodeID) { highlightedNodeID = nodeID }
    // The real panel re-reads its items' positions here; the placeholder draws no items.
    function refreshCoordinates() {}
}
