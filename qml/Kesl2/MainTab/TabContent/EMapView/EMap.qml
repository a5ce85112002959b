import QtQuick 2.15
import "../../../Common/EMap"
import "../../../Common/GoogleMap"

// The open map: the picture map with its items, or the online GPS map (made only while shown),
// with the tilt slider and the zoom buttons of the picture map.
//
//   EMap { mapId: "/Campus/Parking"; mapSubType: EMapSubType.normal; onWidgetClicked: ... }
Item {
    id: root
    objectName: "emap"

    property int mapSubType: EMapSubType.normal
    property alias mapId: widgetMap.mapId
    property alias mapName: widgetMap.mapName
    readonly property alias widgetMap: widgetMap
    readonly property var widgetList: widgetMap.widgetList
    readonly property Item googleMap: online.item
    readonly property bool isGoogleMap: mapSubType === EMapSubType.googlemap
    readonly property string googleMapType: online.item && online.item.mapType ? online.item.mapType : ""
    readonly property real focusGpsMarkerX: online.item ? online.item.focusGpsMarkerX : 0
    readonly property real focusGpsMarkerY: online.item ? online.item.focusGpsMarkerY : 0
    readonly property string focusMarkerKey: online.item && online.item.focusMarkerKey ? online.item.focusMarkerKey : ""
    property bool timelineDragging: false
    // the online map's floating panels start here (below the map selector in the tab)
    property int onlinePanelsTop: 10
    readonly property real tiltStep: 1.25
    readonly property real zoomStep: 0.035
    readonly property alias tiltSlider: tilt

    signal widgetClicked(var widgetObj)
    signal widgetDoubleClicked(var widgetObj)
    signal widgetsReady()
    signal allWidgetsCoordChanged()
    signal dragStarted()
    signal dragEnded()
    signal pressed()
    signal positionChanged(var mouse)
    signal gMapWidgetClicked(var widgetInfo, var emapId, real emapX, real emapY)
    signal gpsMarkerClicked(string markerKey, string gpsId)
    signal gpsMarkerDisplayed(string markerKey, bool isDisplay)
    signal gpsRemoved(string markerKey)

    function updateCoord() { widgetMap.updateAllWidgetsCoord() }
    function showEMapViewerInGoogle(x, y) { if (online.item) online.item.showEMapViewer(x, y) }
    function hideEMapViewerInGoogle() { if (online.item) online.item.hideEMapViewer() }
    function closeEMapViewerInGoogle() { if (online.item) online.item.closeEMapViewer() }
    function startPlaybackInGoogle() { return online.item ? online.item.startPlayback() : false }
    function stopPlaybackInGoogle() { return online.item ? online.item.stopPlayback() : false }
    function deleteGoogleMapPath(pathKey) { if (online.item) online.item.deletePath(pathKey) }
    function getGPSRecord(gpsId, timestamp) { if (online.item) online.item.getGPSRecord(gpsId, timestamp) }
    function getGPSRecordPath(gpsId, start, end, key) { if (online.item) online.item.getGPSRecordPath(gpsId, start, end, key) }
    function changeQueryingMarkerKey(key) { if (online.item) online.item.changeQueryingMarkerKey(key) }
    function getWidgetObjByID(nodeID) { return isGoogleMap ? null : widgetMap.getWidgetObjByID(nodeID) }
    function highlightWidgetByID(nodeID) { if (!isGoogleMap) widgetMap.highlightWidgetByID(nodeID) }
    function getLocation() { return widgetMap.getLocation() }
    function setLocation(location) {
        var done = widgetMap.setLocation(location)
        if (done && location && typeof location.slope === "number")
            tilt.value = Math.max(tilt.from, Math.min(tilt.to, location.slope * tiltStep))
        return done
    }
    function zoom(steps) {
        widgetMap.imageScale = Math.max(0.1, widgetMap.imageScale + steps * zoomStep)
        widgetMap.updateAllWidgetsCoord()
    }

    WidgetMap {
        id: widgetMap
        objectName: "emapWidgetMap"
        anchors.fill: parent
        visible: !root.isGoogleMap
        translateXValue: tilt.value / root.tiltStep
        onWidgetClicked: root.widgetClicked(widgetObj)
        onWidgetDoubleClicked: root.widgetDoubleClicked(widgetObj)
        onWidgetsReady: root.widgetsReady()
        onAllWidgetsCoordChanged: root.allWidgetsCoordChanged()
        onDragStarted: root.dragStarted()
        onDragEnded: root.dragEnded()
        onPressed: root.pressed()
        onPositionChanged: root.positionChanged(mouse)
    }

    Loader {
        id: online
        objectName: "emapOnlineMap"
        anchors.fill: parent
        active: root.isGoogleMap
        sourceComponent: CustomizeGoogleMap {
            settingMode: false
            timelineDragging: root.timelineDragging
            panelsTop: root.onlinePanelsTop
            onWidgetClicked: root.gMapWidgetClicked(widgetInfo, emapId, emapX, emapY)
            onGpsMarkerClicked: root.gpsMarkerClicked(markerKey, gpsId)
            onGpsMarkerDisplayed: root.gpsMarkerDisplayed(markerKey, isDisplay)
            onGpsRemoved: root.gpsRemoved(markerKey)
        }
        onLoaded: root.widgetsReady()
    }

    // the tilt of the picture map, 0..100 for 0..80 degrees, and its zoom buttons
    Column {
        objectName: "emapViewControls"
        visible: !root.isGoogleMap
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 6
        z: 5
        Repeater {
            model: [{ name: "emapZoomIn", text: "+", steps: 1 }, { name: "emapZoomOut", text: "\u2212", steps: -1 }]
            Rectangle {
                objectName: modelData.name
                width: 28
                height: 28
                radius: 2
                color: "#2b3033"
                Text { anchors.centerIn: parent; color: "#e6e6e6"; font.pixelSize: 18; text: modelData.text }
                MouseArea { anchors.fill: parent; onClicked: root.zoom(modelData.steps) }
            }
        }
        Item {
            id: tilt
            objectName: "emapTiltSlider"
            width: 28
            height: 120
            property real from: 0
            property real to: 100
            property real value: 0
            Rectangle { x: 13; width: 2; height: parent.height; color: "#3d4247" }
            Rectangle {
                objectName: "emapTiltHandle"
                x: 6
                y: (1 - tilt.value / tilt.to) * (tilt.height - height)
                width: 16
                height: 16
                radius: 8
                color: "#e6e6e6"
            }
            MouseArea {
                anchors.fill: parent
                function set(y) {
                    var v = Math.round((1 - y / tilt.height) * tilt.to)
                    tilt.value = Math.max(tilt.from, Math.min(tilt.to, v))
                }
                onPressed: set(mouse.y)
                onPositionChanged: if (pressed) set(mouse.y)
            }
        }
    }
}
