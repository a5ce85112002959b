import QtQuick 2.15
import QtWebEngine 1.10
import QtWebChannel 1.15
import "../../js/Logger.js" as Logger
import "MapLocale.js" as MapLocale

// The provider's street or satellite map in a web view, driven from QML through one object
// published to the page ("mapChannel"): markers, their tracks, the focus ring and button, the mini
// map and the place search. The view loads once the key is known (`loadWebEnginView`); the page
// asks `scriptAddress` for the provider's script with the key, language and region.
Item {
    id: root

    property string mapKey: ""
    property string mapLanguage: ""
    property string mapRegion: ""
    // the program's --maps-script when it was given (a stand-in where the provider is out of reach)
    property string scriptAddress: (typeof framework !== "undefined" && framework && framework.mapsScript)
                                   || "https://maps.googleapis.com/maps/api/js"
    readonly property var searchPlaceResults: channel.searchPlaceResults
    readonly property bool streetViewVisible: channel.streetViewVisible
    readonly property string mapType: channel.mapTypeId
    readonly property var markerLatLng: channel.markerLatLng
    property alias focusMarkerKey: channel.focusMarkerKey
    property alias enableUpdateCenter: channel.enableUpdateCenter
    readonly property alias webView: viewLoader.item
    readonly property bool webViewLoaded: viewLoader.active
    // the object the page sees as "mapChannel"
    readonly property QtObject publishedObject: channel

    signal apiKeyAuthFailure()
    signal overRequestQuota()
    // the page could not load the provider's script from `address` (no map can show)
    signal scriptLoadFailed(string address)
    signal webEngineViewReady()
    signal markerBeClicked(string markerKey, point markerPos)
    signal markerPositionChanged(var markerKey, var x, var y)

    function setMarkerToCenter(key) { channel.setMarkerToCenter(key) }
    function addMarker(markerKey, name, lat, lng, imagePath, focusCircleClr, display) {
        channel.addMarker(markerKey, name, lat, lng, imagePath, focusCircleClr, display)
    }
    function updateMarkerDisplay(key, display) { channel.updateMarkerDisplay(key, display) }
    function setMarkerName(markerKey, name) { channel.setMarkerName(markerKey, name) }
    function deleteMarker(markerKey) { channel.deleteMarker(markerKey) }
    function addPath(pathKey, latlngPosition, color, display) {
        channel.addPath(pathKey, latlngPosition, color, pathKey === focusMarkerKey, display)
    }
    function deletePath(pathKey) { channel.deletePath(pathKey) }
    function updatePathPosition(pathKey, lat, lng, color) {
        channel.updatePathPosition(pathKey, lat, lng, color, pathKey === focusMarkerKey)
    }
    function updatePathFocusState(pathKey) { channel.updatePathFocusState(pathKey) }
    function updatePathDisplay(key, display) { channel.updatePathDisplay(key, display) }
    function setCenter(lat, lng) { channel.setCenter(lat, lng) }
    function searchSuggestionPlace(placeString) { channel.searchSuggestionPlace(placeString) }
    function findPlaceAndPutMarker(placeString) { channel.findPlaceAndPutMarker(placeString) }
    function findPlaceAndSetCenter(placeString) { channel.findPlaceAndSetCenter(placeString) }
    function createPlaceMarker(place) { channel.createPlaceMarker(place) }
    function removePlaceMarkers() { channel.removePlaceMarkers() }
    function setMarkerPathOpacity(markerKey, opacity) { channel.setOpacity(markerKey, opacity) }
    function getMarkerPosition(markerKey) { channel.getMarkerPosition(markerKey) }

    function focusMarker(markerKey) {
        focusMarkerKey = markerKey
        changeMarkerPathFocusState(markerKey)
    }
    function changeMarkerPathFocusState(markerKey) {
        channel.changeFocusMarker(markerKey)
        channel.updatePathFocusState(markerKey)
    }
    function cancelMarkerFocusAndCenterPin(markerKey) {
        if (markerKey !== focusMarkerKey)
            return
        focusMarker("")
        enableUpdateCenter = false
    }
    function clearMarkerPath(markerKey) {
        if (markerKey === focusMarkerKey)
            focusMarker("")
        deleteMarker(markerKey)
        deletePath(markerKey)
    }

    function loadWebEnginView() { viewLoader.active = true }
    function unloadWebEngineView() { viewLoader.active = false }

    // A logged text never carries the key: the page names it in script addresses.
    function _redacted(text) {
        return String(text).replace(/([?&]key=)[^&\s"']*/g, "$1***")
    }
    function _consoleMessage(level, message, lineNumber) {
        var text = _redacted(message) + ", line:" + lineNumber
        if (level === WebEngineView.ErrorMessageLevel)
            Logger.error(text, "GoogleMap")
        else
            Logger.info(text, "GoogleMap")
        errorHandler.run(message)
    }

    Component.onCompleted: {
        var log = function (text) { Logger.info(text, "LanguageCode") }
        var language = typeof framework !== "undefined" && framework ? String(framework.localeLanguage || "") : ""
        var country = typeof framework !== "undefined" && framework ? String(framework.localeCountry || "") : ""
        mapLanguage = MapLocale.language(language, country, log)
        mapRegion = MapLocale.region(country, log)
    }

    ErrorHandler {
        id: errorHandler
        errorActionModel: [{ message: "request quota", action: function () { root.overRequestQuota() } }]
    }

    QtObject {
        id: channel

        property string key: root.mapKey
        property string language: root.mapLanguage
        property string region: root.mapRegion
        property string scriptAddress: root.scriptAddress
        property string mapTypeId: ""
        property bool enableUpdateCenter: true
        property bool streetViewVisible: false
        property string focusMarkerKey: ""
        property var searchPlaceResults: []
        property var markerLatLng: ({})
        property real markerOpacity: 1

        signal setCenter(real lat, real lng)
        signal addMarker(string key, string name, real lat, real lng, string imagePath, string focusCircleClr,
                         bool display)
        signal updateMarkerDisplay(string key, bool display)
        signal setMarkerName(string key, string name)
        signal deleteMarker(string key)
        signal changeFocusMarker(string key)
        signal addPath(string key, var pathPointList, string color, bool isFocus, bool display)
        signal updatePathPosition(string key, real lat, real lng, string color, bool isFocus)
        signal deletePath(string key)
        signal updatePathFocusState(string key)
        signal updatePathDisplay(string key, bool display)
        signal searchSuggestionPlace(string placeString)
        signal findPlaceAndPutMarker(string placeString)
        signal findPlaceAndSetCenter(string placeString)
        signal createPlaceMarker(var place)
        signal removePlaceMarkers()
        signal setOpacity(string key, real opacity)
        signal getMarkerPosition(string key)
        signal getMarkerOpacity(string key)
        signal setMarkerToCenter(string key)

        function mapInitialFinished() { root.webEngineViewReady() }
        function markerBeClicked(markerKey, x, y) { root.markerBeClicked(markerKey, Qt.point(x, y)) }
        function markerPositionChanged(markerKey, x, y) { root.markerPositionChanged(markerKey, x, y) }
        function apiKeyAuthFailure() { root.apiKeyAuthFailure() }
        function scriptLoadFailure(address) { root.scriptLoadFailed(String(address)) }
    }

    WebChannel {
        id: mapWebChannel
        Component.onCompleted: registerObject("mapChannel", channel)
    }

    Loader {
        id: viewLoader
        anchors.fill: parent
        active: false
        sourceComponent: WebEngineView {
            objectName: "googleMapWebView"
            webChannel: mapWebChannel
            url: Qt.resolvedUrl("googleMap.html")
            // The page stays the map: links and scripts of the provider open no other page or window.
            onNavigationRequested: {
                if (request.isMainFrame && String(request.url) !== String(url))
                    request.action = WebEngineNavigationRequest.IgnoreRequest
            }
            // A new window is only opened by a handler that hands the request a view: none does.
            onNewViewRequested: Logger.info("The map page asked for a new window: refused", "GoogleMap")
            onJavaScriptConsoleMessage: root._consoleMessage(level, message, lineNumber)
        }
    }
}
