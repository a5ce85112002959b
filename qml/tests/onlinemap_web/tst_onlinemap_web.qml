import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "MapPage.js" as MapPage

// The online map's page in the real web engine over the stand-in maps script: the script address,
// the map's options, markers, focus, tracks, places, errors and the page staying put.
TestCase {
    id: tc
    name: "OnlineMapWeb"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component { id: mapComponent; GoogleMap { width: 800; height: 600 } }
    Component { id: spyComponent; SignalSpy {} }

    property var shared: null
    readonly property string pin: "qrc:/Kesl2/KorvQuick/KvCheckBox/img/icon_global_checked.svg"

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function js(map, code) { return MapPage.run(tc, map, code) }
    function waitFor(map, code, expected, timeout) { MapPage.waitFor(tc, map, code, expected, timeout) }

    // A map with the stand-in's address (or `address`), loaded and ready.
    function openMap(key, language, region, address, owner) {
        var map = owner ? mapComponent.createObject(tc) : createTemporaryObject(mapComponent, tc)
        map.scriptAddress = address || mapsSite.scriptAddress
        map.mapKey = key
        map.mapLanguage = language || ""
        map.mapRegion = region || ""
        var ready = spy(map, "webEngineViewReady")
        map.loadWebEnginView()
        if (!address) {
            tryVerify(function () { return ready.count === 1 }, 15000, JSON.stringify(framework.logs))
        }
        return map
    }
    function sharedMap() {
        if (shared === null)
            shared = openMap("test", "", "", "", true)
        return shared
    }
    function errorsOf(module) {
        return framework.logs.filter(function (l) { return l.module === module && l.level <= 2 })
    }

    function initTestCase() {
        compare(mapsSite.error, "")
    }
    function cleanupTestCase() {
        if (shared)
            shared.destroy()
        var seen = mapsSite.seenRequests()
        verify(seen.length > 0)
        compare(seen.filter(function (u) { return !/^(qrc:|http:\/\/127\.0\.0\.1[:/])/.test(u) }), [])
        compare(mapsSite.blockedRequests(), [])
    }

    function test_script_address_data() {
        return [
            { tag: "plain", key: "test", language: "ja", region: "JP",
              query: "libraries=places&language=ja&region=JP&callback=initialMap&key=test" },
            { tag: "encoded", key: "a&b c", language: "", region: "",
              query: "libraries=places&language=&region=&callback=initialMap&key=a%26b%20c" }
        ]
    }
    function test_script_address(data) {
        var map = openMap(data.key, data.language, data.region)
        compare(js(map, "__mapsStub.address"), mapsSite.scriptAddress + "?" + data.query)
        compare(js(map, "__mapsStub.key"), data.key)
        verify(mapsSite.servedRequests().indexOf("/maps/maps.js?" + data.query) >= 0)
    }

    function test_map_options() {
        var map = sharedMap()
        compare(js(map, "var o = __mapsStub.maps[0].options; [o.center.lat, o.center.lng, o.zoom, o.minZoom, "
                   + "o.scaleControl, o.mapTypeControl, o.streetViewControl, o.fullscreenControl]"),
                [0, 0, 10, 3, true, false, true, false])
        compare(map.mapType, "roadmap")
        compare(js(map, "var m = __mapsStub.maps[1].options; [m.draggable, m.scrollwheel, m.disableDoubleClickZoom]"),
                [false, false, true])
        compare(js(map, "getComputedStyle(document.getElementById('miniMapBorder')).backgroundColor"), "rgb(255, 255, 255)")
        map.setCenter(1.5, -2.5)
        js(map, "__mapsStub.zoomTo(12)")
        waitFor(map, "var m = __mapsStub.maps[1]; [m.getZoom(), m.getCenter().lat(), m.getCenter().lng()]", [9, 1.5, -2.5])
        map.setCenter(0, 0)
        js(map, "__mapsStub.zoomTo(10)")
        waitFor(map, "__mapsStub.maps[1].getZoom()", 7)
        // A click on the mini map swaps the types, and back.
        js(map, "__mapsStub.click(__mapsStub.maps[1])")
        tryCompare(map, "mapType", "satellite")
        compare(js(map, "[__mapsStub.maps[1].getMapTypeId(), "
                   + "getComputedStyle(document.getElementById('miniMapBorder')).backgroundColor]"),
                ["roadmap", "rgb(0, 0, 0)"])
        js(map, "__mapsStub.click(__mapsStub.maps[1])")
        tryCompare(map, "mapType", "roadmap")
        compare(js(map, "__mapsStub.maps[1].getMapTypeId()"), "satellite")
    }

    function test_markers() {
        var map = sharedMap()
        map.setCenter(0, 0)
        map.addMarker("m1", "Van 1", 0.01, 0.02, tc.pin, "#ff0000", true)
        map.addMarker("m1", "Van 1b", 0.02, 0.03, tc.pin, "#00ff00", true)
        waitFor(map, "var m = markerControl.marker('m1'); [Object.keys(markerControl.markers).length, "
                + "m.getPosition().lat(), m.getPosition().lng(), m.getLabel().text, m.getLabel().color, "
                + "m.getLabel().fontSize, m.getLabel().fontWeight, m.getZIndex()]",
                [1, 0.02, 0.03, "Van 1b", "#00ff00", "16px", "bold", 2])
        map.setMarkerName("m1", "")
        waitFor(map, "markerControl.marker('m1').getLabel() === null", true)
        map.setMarkerName("m1", "Back")
        waitFor(map, "markerControl.marker('m1').getLabel().text", "Back")

        var clicked = spy(map, "markerBeClicked")
        waitFor(map, "__mapsStub.maps[0].getCenter().lat()", 0)
        js(map, "__mapsStub.click(markerControl.marker('m1'))")
        tryCompare(clicked, "count", 1)
        compare(clicked.signalArguments[0][0], "m1")
        compare(clicked.signalArguments[0][1], MapPage.pixel(map, { lat: 0, lng: 0 }, 10, 0.02, 0.03))

        map.getMarkerPosition("m1")
        tryVerify(function () { return map.markerLatLng.lat === 0.02 && map.markerLatLng.lng === 0.03 })

        map.updateMarkerDisplay("m1", false)
        waitFor(map, "markerControl.marker('m1').getVisible()", false)
        map.updateMarkerDisplay("m1", true)
        map.addPath("m1", [{ lat: 0, lng: 0 }, { lat: 0.02, lng: 0.03 }], "#00ff00", true)
        map.setMarkerPathOpacity("m1", 0.5)
        waitFor(map, "[markerControl.marker('m1').getOpacity(), pathControl.paths['m1'].line.get('strokeOpacity')]",
                [0.5, 0.5])

        // Keys the page does not hold change nothing and raise no page error.
        framework.clearRecords()
        map.updateMarkerDisplay("nobody", false)
        map.setMarkerName("nobody", "x")
        map.deleteMarker("nobody")
        map.setMarkerPathOpacity("nobody", 0.1)
        map.updatePathDisplay("nobody", false)
        map.deletePath("nobody")
        map.deleteMarker("m1")
        map.deletePath("m1")
        waitFor(map, "[Object.keys(markerControl.markers).length, Object.keys(pathControl.paths).length]", [0, 0])
        compare(errorsOf("GoogleMap"), [])
    }

    // Offsets of the focus picture strip, and the ring under the focused marker.
    function test_focus() {
        var map = sharedMap()
        var shift = "parseInt(document.getElementById('focusButtonPicture').style.backgroundPosition)"
        map.addMarker("f1", "A", 0.01, 0.01, tc.pin, "#ff0000", true)
        map.addMarker("f2", "B", -0.01, -0.01, tc.pin, "#0000ff", true)
        map.focusMarker("")
        map.enableUpdateCenter = true
        waitFor(map, shift, -18)
        map.enableUpdateCenter = false
        waitFor(map, shift, -18)

        map.focusMarker("f2")
        waitFor(map, "[focusControl.ring.getVisible(), focusControl.ring.getIcon().strokeColor, "
                + "focusControl.ring.getPosition().lat(), focusControl.ring.getIcon().scale, "
                + "focusControl.ring.getZIndex()]", [true, "#0000ff", -0.01, 17, 0])
        waitFor(map, shift, 0)
        map.updateMarkerDisplay("f2", false)
        waitFor(map, "focusControl.ring.getVisible()", false)
        map.updateMarkerDisplay("f2", true)
        waitFor(map, "focusControl.ring.getVisible()", true)

        // The button follows the focused marker again; a drag stops following.
        js(map, "document.getElementById('focusButton').click()")
        tryCompare(map, "enableUpdateCenter", true)
        waitFor(map, "[__mapsStub.maps[0].getCenter().lat(), " + shift + "]", [-0.01, -162])
        js(map, "__mapsStub.drag()")
        tryCompare(map, "enableUpdateCenter", false)
        waitFor(map, shift, 0)

        // A change of bounds reports where the focused marker now is.
        var moved = spy(map, "markerPositionChanged")
        js(map, "__mapsStub.zoomTo(11)")
        tryVerify(function () { return moved.count > 0 })
        var centre = js(map, "var c = __mapsStub.maps[0].getCenter(); ({ lat: c.lat(), lng: c.lng() })")
        var last = moved.signalArguments[moved.count - 1]
        compare(last[0], "f2")
        var expected = MapPage.pixel(map, centre, 11, -0.01, -0.01)
        compare([last[1], last[2]], [expected.x, expected.y])
        js(map, "__mapsStub.zoomTo(10)")

        map.clearMarkerPath("f2")
        compare(map.focusMarkerKey, "")
        waitFor(map, "[focusControl.ring.getVisible(), " + shift + "]", [false, -18])
        map.deleteMarker("f1")
    }

    function test_track_weights_data() {
        return [
            { tag: "zoom 1", zoom: 1, weight: 4 }, { tag: "zoom 12", zoom: 12, weight: 4 },
            { tag: "zoom 13", zoom: 13, weight: 5 }, { tag: "zoom 22", zoom: 22, weight: 14 },
            { tag: "zoom 0", zoom: 0, weight: 8 }, { tag: "zoom 23", zoom: 23, weight: 8 }
        ]
    }
    function test_track_weights(data) {
        var map = sharedMap()
        compare(js(map, "pathWeight(" + data.zoom + ")"), data.weight)
        if (data.zoom < 3 || data.zoom > 22)
            return
        map.addPath("t1", [{ lat: 0, lng: 0 }, { lat: 0.001, lng: 0.001 }], "#ff0000", true)
        map.addPath("t2", [{ lat: 0, lng: 0 }, { lat: -0.001, lng: 0.001 }], "#00ff00", true)
        map.focusMarker("t1")
        js(map, "__mapsStub.zoomTo(" + data.zoom + ")")
        waitFor(map, "[pathControl.paths.t1.line.get('strokeWeight'), pathControl.paths.t1.line.get('zIndex'), "
                + "pathControl.paths.t2.line.get('strokeWeight'), pathControl.paths.t2.line.get('zIndex')]",
                [data.weight * 1.5, 1, data.weight, 0])
        map.focusMarker("")
        map.deletePath("t1")
        map.deletePath("t2")
        js(map, "__mapsStub.zoomTo(10)")
    }

    function test_tracks() {
        var map = sharedMap()
        map.addPath("p1", [{ lat: 0, lng: 0 }, { lat: 1, lng: 1 }, { lat: 2, lng: 2 }], "#ff0000", true)
        map.addPath("p1", [{ lat: 5, lng: 5 }], "#ff0000", false)
        waitFor(map, "var l = pathControl.paths.p1.line; [l.getPath().getLength(), l.getPath().getAt(0).lat(), "
                + "l.getVisible(), l.get('geodesic')]", [1, 5, false, true])
        map.updatePathDisplay("p1", true)
        waitFor(map, "pathControl.paths.p1.line.getVisible()", true)
        map.updatePathPosition("p2", 3, 4, "#0000ff")
        waitFor(map, "var l = pathControl.paths.p2 && pathControl.paths.p2.line; "
                + "l ? [l.getPath().getLength(), l.getPath().getAt(0).lng()] : null", [1, 4])

        // A full track keeps its newest 86,400 points: one removal and one push. Handing the page a
        // day of points and drawing them took 18 to 24 s at a load average of 47 on 8 cores.
        var points = []
        for (var i = 0; i < 86400; ++i)
            points.push({ lat: i / 100000, lng: 0 })
        map.addPath("full", points, "#ff0000", true)
        waitFor(map, "pathControl.paths.full ? pathControl.paths.full.line.getPath().getLength() : 0", 86400, 90000)
        map.updatePathPosition("full", 1, 1, "#ff0000")
        waitFor(map, "var p = pathControl.paths.full.line.getPath(); [p.getLength(), p.pushCount, p.removeAtCount, "
                + "p.getAt(0).lat(), p.getAt(86399).lat()]", [86400, 1, 1, 1 / 100000, 1])
        map.deletePath("p1")
        map.deletePath("p2")
        map.deletePath("full")
    }

    function test_places() {
        var map = sharedMap()
        js(map, "__mapsStub.places['harbour'] = [{ name: 'North pier', formatted_address: '1 Pier Road', lat: 1.5, lng: 2.5 },"
           + "{ name: 'South pier', formatted_address: '2 Pier Road', lat: 1.4, lng: 2.4 }];"
           + "__mapsStub.places['broken'] = 'ERROR';"
           + "__mapsStub.places['<img>'] = [{ name: '<img src=x onerror=alert(1)>', formatted_address: '<b>x</b>', lat: 3, lng: 3 }]")
        map.searchSuggestionPlace("harbour")
        tryVerify(function () { return map.searchPlaceResults.length === 2 })
        compare(map.searchPlaceResults[0].name, "North pier")
        compare(map.searchPlaceResults[1].formatted_address, "2 Pier Road")
        map.searchSuggestionPlace("broken")
        waitFor(map, "__mapsStub.searches[__mapsStub.searches.length - 1]", "broken")
        wait(50)
        compare(map.searchPlaceResults.length, 2, "a failed search changes nothing")
        map.searchSuggestionPlace("")
        tryVerify(function () { return map.searchPlaceResults.length === 0 })

        map.setCenter(0, 0)
        map.enableUpdateCenter = true
        map.findPlaceAndPutMarker("harbour")
        tryCompare(map, "enableUpdateCenter", false)
        waitFor(map, "var c = __mapsStub.maps[0].getCenter(); [c.lat(), c.lng(), placeControl.markers.length]",
                [1.5, 2.5, 2])
        map.findPlaceAndSetCenter("broken")
        map.findPlaceAndSetCenter("<img>")
        waitFor(map, "var c = __mapsStub.maps[0].getCenter(); [c.lat(), c.lng(), placeControl.markers.length]",
                [3, 3, 2])
        map.removePlaceMarkers()
        waitFor(map, "placeControl.markers.length", 0)

        // A place named like markup opens a window that shows the markup as text.
        map.findPlaceAndPutMarker("<img>")
        waitFor(map, "placeControl.markers.length", 1)
        js(map, "__mapsStub.click(placeControl.markers[0])")
        waitFor(map, "var w = document.querySelector('.stub-info-window'); "
                + "w ? [w.innerText.indexOf('<img src=x onerror=alert(1)>') >= 0, w.querySelectorAll('img').length, "
                + "w.querySelectorAll('b').length, w.firstChild.style.width] : null", [true, 0, 0, "235px"])
        map.removePlaceMarkers()
        map.enableUpdateCenter = true
    }

    function test_refused_key() {
        var map = createTemporaryObject(mapComponent, tc)
        var failed = spy(map, "apiKeyAuthFailure")
        map.scriptAddress = mapsSite.scriptAddress
        map.mapKey = "invalid"
        map.loadWebEnginView()
        tryCompare(failed, "count", 1, 15000)
    }

    function test_request_quota() {
        framework.clearRecords()
        var map = createTemporaryObject(mapComponent, tc)
        var quota = spy(map, "overRequestQuota")
        map.scriptAddress = mapsSite.scriptAddress
        map.mapKey = "quota"
        map.loadWebEnginView()
        tryCompare(quota, "count", 1, 15000)
        js(map, "console.error('request quota again'); console.info('plain note')")
        tryVerify(function () {
            return framework.logs.some(function (l) { return String(l.text).indexOf("plain note, line:") === 0 })
        })
        compare(quota.count, 1)
        var logged = framework.logs.filter(function (l) { return l.module === "GoogleMap" })
        verify(logged.some(function (l) {
            return /^Google Maps JavaScript API error: .*request quota.*, line:\d+$/.test(l.text) && l.level <= 2
        }), JSON.stringify(logged))
    }

    function test_key_never_logged() {
        framework.clearRecords()
        var map = openMap("secret-123", "", "", mapsSite.scriptAddress.replace("maps.js", "missing.js"))
        tryVerify(function () {
            return framework.logs.some(function (l) { return String(l.text).indexOf("could not be loaded") >= 0 })
        }, 15000)
        var all = JSON.stringify(framework.logs)
        verify(all.indexOf("secret-123") < 0, all)
        verify(all.indexOf("key=***") >= 0, all)
    }

    function test_page_stays() {
        var map = sharedMap()
        var page = String(map.webView.url)
        js(map, "location.href = '" + mapsSite.scriptAddress.replace("maps.js", "road.png") + "'")
        js(map, "window.open('" + mapsSite.scriptAddress.replace("maps.js", "road.png") + "', '_blank')")
        // the engine asks for the window after the page's script ran both lines
        tryVerify(function () {
            return framework.logs.some(function (l) { return String(l.text).indexOf("new window: refused") >= 0 })
        }, 15000, "the new window refused")
        compare(String(map.webView.url), page)
        compare(js(map, "typeof __mapsStub"), "object")
    }
}
