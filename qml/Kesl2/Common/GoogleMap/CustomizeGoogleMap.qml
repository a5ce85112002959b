import QtQuick 2.15
import "GPSInformation"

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
    // where the floating panels (place search, then the list) start: a host with its own header over
    // the map's top left corner moves them below it
    property int panelsTop: 10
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
    readonly property alias placeSearchBox: placeSearch
    readonly property alias emapViewer: boundViewer

    signal widgetClicked(var widgetInfo, var emapId, real emapX, real emapY)
    signal mapMenuItemClicked(string mapId, string mapName, int subType)
    signal gpsRemoved(string markerKey)
    signal gpsMarkerClicked(string markerKey, string gpsId)
    signal gpsMarkerDisplayed(string markerKey, bool isDisplay)

    function updateMarkerPathVisibility(gpsId) { mapLogic.updateMarkerPathVisibility(gpsId) }
    function startPlayback() { return mapLogic.startPlayback() }
    function stopPlayback() { return mapLogic.stopPlayback() }
    // The bound map shown again with its top-left corner at (x, y), still joined to the marker it was
    // opened for; a map closed meanwhile opens afresh beside the focused marker.
    function showEMapViewer(x, y) {
        var related = mapUtility.getRelatedMapId(focusGpsId)
        if (boundViewer.mapReady)
            boundViewer.showMapWithPosition(x, y)
        else if (related !== "")
            boundViewer.open(related, Qt.point(focusGpsMarkerX, focusGpsMarkerY))
    }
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
    onScriptLoadFailed: error.showScriptFailedMessage(address)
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

    // The place search: suggestions while typing, a place chosen stops following the focused
    // receiver and takes the map there with its marker alone.
    Connections {
        target: placeSearch
        function onPlaceToSearch(placeString) {
            if (placeString === "")
                root.removePlaceMarkers()
            else
                root.searchSuggestionPlace(placeString)
        }
        function onDirectlyFindPlace(placeString) { root.findPlaceAndPutMarker(placeString) }
        function onGoToPlace(place, lat, lng) {
            root.enableUpdateCenter = false
            root.setCenter(lat, lng)
            root.removePlaceMarkers()
            root.createPlaceMarker(place)
        }
    }
    onSearchPlaceResultsChanged: placeSearch.setResults(searchPlaceResults)

    EMapViewer {
        id: boundViewer
        objectName: "gpsBoundEMapViewer"
        anchors.fill: parent
        onWidgetClicked: root.widgetClicked(widgetObj.widgetInfo, boundViewer.mapId, boundViewer.mapX, boundViewer.mapY)
    }
    GoogleSearchInputBox {
        id: placeSearch
        objectName: "googleSearchInputBox"
        x: 10
        y: root.panelsTop
        // its suggestions open over the list below it
        z: 2
        visible: !root.streetViewVisible
    }
    GPSListPanelLoader {
        id: gpsList
        objectName: "gpsListPanel"
        x: 10
        y: root.panelsTop + 42
        maxPanelHeight: root.height - y - 10
        focusGPSId: root.focusGpsId
    }
    GPSInformationPanelLoader {
        id: gpsInformation
        objectName: "gpsInformationPanel"
        x: (root.width - width) / 2
        y: root.height - 30 - 95
        onShown: gpsWarning.hide()
    }
    GPSWarningPanelLoader {
        id: gpsWarning
        objectName: "gpsWarningPanel"
        x: (root.width - width) / 2
        y: root.height - 30 - height
        onOpened: gpsInformation.hide()
    }
    ErrorPage {
        id: error
        anchors.fill: parent
        settingMode: root.settingMode
        z: 10
    }
}
