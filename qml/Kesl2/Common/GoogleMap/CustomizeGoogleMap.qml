import QtQuick 2.15
import "GPSPanels"

// The online map showing the installation's GPS receivers: a coloured marker per receiver, its
// track, the focused receiver followed and detailed, recorded positions played back in step with
// the timeline. The key comes from the e-map plug-in; the page loads once it is known and the
// error page shows when the provider refuses it.
GoogleMap {
    id: root

    property var rootPanel: null
    property bool settingMode: false
    property int getAllGPSLastPositionDelayTime: 500
    property bool timelineDragging: false
    // how long a receiver may stay silent before its marker shows the signal lost, and how long the
    // map waits for a first fix before warning
    property int signalCheckInterval: 60000
    property int signalWarningDelay: 3000
    property var emapPlugin: typeof EMapPlugin !== "undefined" ? EMapPlugin : null
    property var gpsManager: typeof GPSManagerPlugin !== "undefined" ? GPSManagerPlugin : null
    property alias focusGpsMarkerX: core.focusX
    property alias focusGpsMarkerY: core.focusY
    readonly property string focusGpsId: markerManager.getGpsId(focusMarkerKey) || ""

    readonly property alias markerManager: markers
    readonly property alias utility: mapUtility
    readonly property alias logic: mapLogic
    readonly property alias errorPage: error
    readonly property alias listPanel: gpsList
    readonly property alias informationPanel: gpsInformation
    readonly property alias warningPanel: gpsWarning
    readonly property alias placeSearchPanel: placeSearch
    readonly property alias emapViewer: boundViewer

    signal widgetClicked(var widgetInfo, var emapId, real emapX, real emapY)
    signal mapMenuItemClicked(string mapId, string mapName, int subType)
    signal gpsRemoved(string markerKey)
    signal gpsMarkerClicked(string markerKey, string gpsId)
    signal gpsMarkerDisplayed(string markerKey, bool isDisplay)

    function updateMarkerPathVisibility(gpsId) { mapLogic.updateMarkerPathVisibility(gpsId) }
    function startPlayback() { return mapLogic.startPlayback() }
    function stopPlayback() { return mapLogic.stopPlayback() }
    function showEMapViewer(x, y) { boundViewer.show(mapUtility.getRelatedMapId(focusGpsId), x, y) }
    function hideEMapViewer() { boundViewer.hide() }
    function closeEMapViewer() { boundViewer.close() }
    // The picture maps' widget calls: the online map holds no map widgets, so there is nothing to
    // find or highlight.
    function getWidgetObjByID(nodeID) { return null }
    function highlightWidgetByID(nodeID) {}
    // what the timeline coupling asks of the map
    function getGPSRecord(gpsId, timestamp) { mapUtility.getGPSRecord(gpsId, timestamp) }
    function getGPSRecordPath(gpsId, start, end, markerKey) { mapUtility.getGPSRecordPath(gpsId, start, end, markerKey) }
    function changeQueryingMarkerKey(markerKey) { mapUtility.changeQueryingMarkerKey(markerKey) }

    function _reloadWithKey(key) {
        mapKey = key === undefined || key === null ? "" : String(key)
        error.visible = false
        unloadWebEngineView()
        loadWebEnginView()
    }

    onApiKeyAuthFailure: error.showInvalidKeyMessage()
    onOverRequestQuota: error.showOverQuotaMessage()
    onMarkerPositionChanged: {
        if (markerKey === focusMarkerKey) {
            core.focusX = x
            core.focusY = y
        }
    }

    Component.onCompleted: {
        if (emapPlugin)
            emapPlugin.getGoogleAPIKey()
    }
    Component.onDestruction: mapLogic.clearAll()

    QtObject {
        id: core
        property real focusX: 0
        property real focusY: 0
    }

    MarkerManager { id: markers }
    GoogleMapUtility {
        id: mapUtility
        gpsModel: root.gpsManager ? root.gpsManager.getGPSModel() : null
    }
    CustomizeGoogleMapLogic {
        id: mapLogic
        map: root
        markerManager: markers
        utility: mapUtility
        listPanel: gpsList
        infoPanel: gpsInformation
        warningPanel: gpsWarning
        viewer: boundViewer
        settingMode: root.settingMode
        signalCheckInterval: root.signalCheckInterval
        signalWarningDelay: root.signalWarningDelay
        lastPositionDelay: root.getAllGPSLastPositionDelayTime
        onGpsRemoved: root.gpsRemoved(markerKey)
        onGpsMarkerClicked: root.gpsMarkerClicked(markerKey, gpsId)
        onGpsMarkerDisplayed: root.gpsMarkerDisplayed(markerKey, isDisplay)
    }

    Connections {
        target: root.emapPlugin
        ignoreUnknownSignals: true
        function onGetGoogleAPIKeyResp(googleAPIKey) { root._reloadWithKey(googleAPIKey) }
        function onSaveGoogleAPIKeyResp() { root.emapPlugin.getGoogleAPIKey() }
    }

    GPSListPanel { id: gpsList; objectName: "gpsListPanel" }
    GPSInformationPanel { id: gpsInformation; objectName: "gpsInformationPanel" }
    GPSWarningPanel { id: gpsWarning; objectName: "gpsWarningPanel" }
    GPSPlaceSearchPanel { id: placeSearch; objectName: "gpsPlaceSearchPanel" }
    GPSBoundEMapViewer { id: boundViewer; objectName: "gpsBoundEMapViewer" }
    ErrorPage {
        id: error
        anchors.fill: parent
        settingMode: root.settingMode
        z: 10
    }
}
