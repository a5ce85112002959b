import QtQuick 2.15
import "../../ViewCellCoverGroup/ViewCellStatusCover"
import "../../EMap"
import "../../../MainTab/TabContent/EMapView"

// A map in a layout cell. Below the size a map needs the map is hidden behind a cover, and the
// cover still passes presses and drags on, so the cell can be selected and moved.
Item {
    id: root
    objectName: "emapViewCell"

    readonly property string mapName: panel.mapName
    readonly property string mapID: panel.getMapID()
    property bool emapToolBarVisible: true
    readonly property bool tooSmall: width < 330 || height < 300

    signal mapPressed(int x, int y)
    signal mapDragged(int x, int y)
    signal mapReleased()
    signal cameraClicked(string nodeID)
    signal cameraDoubleClicked(string nodeID)

    function highlighNodeID(nodeID) { panel.highlighNodeID(nodeID) }
    function changeMap(mapId, mapSubType) { panel.changeMap(mapId, mapSubType) }
    // Where the map is looked at: the map's own once it shows its picture, else the location last
    // given (a saved view's location waits for the picture).
    function getLocation() {
        var l = panel.map.widgetMap.map.hasSource ? panel.getLocation() : core.location
        return { x: l.x, y: l.y, zoom: l.zoom }
    }
    // A saved view's location: three finite numbers, or the map stays where it is.
    function setLocation(location) {
        if (!location || ![location.x, location.y, location.zoom].every(function (v) {
            return typeof v === "number" && isFinite(v)
        }))
            return false
        core.location = { x: location.x, y: location.y, zoom: location.zoom }
        panel.setLocation(core.location)
        return true
    }

    onWidthChanged: panel.refreshCoordinates()
    onHeightChanged: panel.refreshCoordinates()

    QtObject {
        id: core
        property var location: ({ x: 0, y: 0, zoom: 0 })
    }

    EMapSelectionPanel {
        id: panel
        objectName: "emapSelectionPanel"
        anchors.fill: parent
        visible: !root.tooSmall
        mapListMaxHeight: 210
        googleMapVisible: false
        isEMapTab: false
        emapToolBarVisible: root.emapToolBarVisible
        // the cell selects itself on a press wherever it is; a drag reports where the pointer went
        onPressed: root.mapPressed(0, 0)
        onPositionChanged: {
            var p = panel.map.widgetMap.map.mapToItem(root, mouse.x, mouse.y)
            root.mapDragged(p.x, p.y)
        }
        onDragEnded: root.mapReleased()
        onCameraWidgetClicked: root.cameraClicked(nodeID)
        onCameraWidgetDoubleClicked: root.cameraDoubleClicked(nodeID)
        Connections {
            target: panel.map.widgetMap.map
            // the picture there: a location given before it now applies
            function onHasSourceChanged() {
                if (panel.map.widgetMap.map.hasSource && (core.location.x || core.location.y))
                    panel.setLocation(core.location)
            }
        }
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
