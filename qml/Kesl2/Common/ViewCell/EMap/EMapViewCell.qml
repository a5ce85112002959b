import QtQuick 2.15
import "../../ViewCellCoverGroup/ViewCellStatusCover"
import "../LayoutViewCellWidgets/Placeholders"

// A map in a layout cell. Below the size a map needs the map is hidden behind a cover, and the
// cover still passes presses and drags on, so the cell can be selected and moved.
Item {
    id: root
    objectName: "emapViewCell"

    readonly property string mapName: panel.mapName
    readonly property string mapID: panel.mapID
    property bool emapToolBarVisible: true
    readonly property bool tooSmall: width < 330 || height < 300

    signal mapPressed(int x, int y)
    signal mapDragged(int x, int y)
    signal mapReleased()
    signal cameraClicked(string nodeID)
    signal cameraDoubleClicked(string nodeID)

    function highlighNodeID(nodeID) { panel.highlightNodeID(nodeID) }
    function changeMap(mapId, mapSubType) { panel.changeMap(mapId, mapSubType) }
    function getLocation() {
        var l = panel.location
        return { x: l.x, y: l.y, zoom: l.zoom }
    }
    // A saved view's location: three finite numbers, or the map stays where it is.
    function setLocation(location) {
        if (!location || ![location.x, location.y, location.zoom].every(function (v) {
            return typeof v === "number" && isFinite(v)
        }))
            return false
        panel.location = { x: location.x, y: location.y, zoom: location.zoom }
        return true
    }

    onWidthChanged: panel.refreshCoordinates()
    onHeightChanged: panel.refreshCoordinates()

    EMapSelectionPanelPlaceholder {
        id: panel
        objectName: "emapSelectionPanel"
        anchors.fill: parent
        visible: !root.tooSmall
        mapListMaxHeight: 210
        onlineMapEnabled: false
        isEMapTab: false
        toolBarVisible: root.emapToolBarVisible
        onMapPressed: root.mapPressed(x, y)
        onMapDragged: root.mapDragged(x, y)
        onMapReleased: root.mapReleased()
        onCameraClicked: root.cameraClicked(nodeID)
        onCameraDoubleClicked: root.cameraDoubleClicked(nodeID)
    }

    ItemTooSmallCover {
        objectName: "emapTooSmallCover"
        anchors.fill: parent
        widthThreshold: 330
        heightThreshold: 300
        text: qsTr("Viewcell is too small for E-Map")

        MouseArea {
            anchors.fill: parent
            enabled: parent.visible
            onPressed: root.mapPressed(mouse.x, mouse.y)
            onPositionChanged: if (pressed) root.mapDragged(mouse.x, mouse.y)
            onReleased: root.mapReleased()
        }
    }
}
