import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "MapPage.js" as MapPage
import "../gpsmap/GpsFixture.js" as Fx

// The GPS map in the real web engine over the stand-in maps script: the key asked from the e-map
// plug-in and the page reloaded with it, the provider's refusals, and receivers' markers and a
// played-back day reaching the page.
TestCase {
    id: tc
    name: "GPSMapWeb"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: mapComponent
        CustomizeGoogleMap {
            width: 800
            height: 600
            scriptAddress: mapsSite.scriptAddress
            signalCheckInterval: 100000
            signalWarningDelay: 100000
            getAllGPSLastPositionDelayTime: 0
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("EMapPlugin")
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.receivers()) }
        ClientSettingsPlugin.gpsDisplayList = ["G_1", "G_2"]
    }
    function js(map, code) { return MapPage.run(tc, map, code) }
    function waitFor(map, code, expected, timeout) { MapPage.waitFor(tc, map, code, expected, timeout) }

    // A map given `key` by the plug-in, its page ready.
    function openMap(key) {
        var map = createTemporaryObject(mapComponent, tc)
        compare(EMapPlugin.callsOf("getGoogleAPIKey").length, 1, "the key is asked on creation")
        verify(!map.webViewLoaded, "no page without a key")
        var ready = createTemporaryObject(spyComponent, tc, { target: map, signalName: "webEngineViewReady" })
        EMapPlugin.emitLater("getGoogleAPIKeyResp", key)
        tryCompare(ready, "count", 1, 15000)
        return map
    }

    function test_key_flow() {
        var map = openMap("first")
        compare(map.mapKey, "first")
        compare(js(map, "__mapsStub.key"), "first")
        map.errorPage.showOverQuotaMessage()
        verify(map.errorPage.visible)

        // a saved key is asked again and the page starts over with it, the error page hidden
        EMapPlugin.clearCalls()
        var ready = createTemporaryObject(spyComponent, tc, { target: map, signalName: "webEngineViewReady" })
        EMapPlugin.emitNow("saveGoogleAPIKeyResp", true)
        compare(EMapPlugin.callsOf("getGoogleAPIKey").length, 1)
        EMapPlugin.emitNow("getGoogleAPIKeyResp", "second")
        verify(!map.errorPage.visible)
        tryCompare(ready, "count", 1, 15000)
        compare(js(map, "__mapsStub.key"), "second")
    }

    function test_refusals_data() {
        return [
            { tag: "invalid key", key: "invalid", message: "Invalid Google Map API key." },
            { tag: "over quota", key: "quota", message: "Maximum request quota for this API is reached." },
            // the provider's script cannot be fetched: the page says so instead of staying blank
            { tag: "script out of reach", key: "test", script: "missing.js",
              message: "The map script could not be loaded from " + mapsSite.scriptAddress.split("/")[2]
                       + ". The online map needs its provider, Google Maps, to be reachable from this computer." }
        ]
    }
    function test_refusals(data) {
        var map = createTemporaryObject(mapComponent, tc)
        if (data.script)
            map.scriptAddress = mapsSite.scriptAddress.replace("maps.js", data.script)
        EMapPlugin.emitNow("getGoogleAPIKeyResp", data.key)
        tryCompare(map.errorPage, "visible", true, 15000)
        compare(map.errorPage.message, data.message)
    }

    function test_receivers_and_a_played_day() {
        var map = openMap("test")
        tryVerify(function () { return GPSManagerPlugin.callsOf("getLastPosition").length === 3 })
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "G_1", latitude: 0.01, longitude: 0.01, status: "A" })
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "G_2", latitude: -0.01, longitude: 0.02, status: "A" })
        waitFor(map, "['G_1', 'G_2'].map(function (k) { var m = markerControl.marker(k); "
                + "return m ? [m.getLabel().text, m.getLabel().color, m.getVisible()] : null })",
                [["Van 1", "#541a86", true], ["Van 2", "#192fff", true]])

        // a day played back: four chunks newest first, the track oldest first on the page
        compare(map.startPlayback(), "G_1_pb")
        var end = 1700000000000
        map.getGPSRecordPath("G_1", end - 86400000, end, "G_1_pb")
        for (var i = 0; i < 4; ++i) {
            var calls = GPSManagerPlugin.callsOf("getRecordPositions")
            compare(calls.length, i + 1)
            GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, "G_1",
                                     [{ latitude: 0.001 * (4 - i), longitude: 0 }], calls[i].args[4])
        }
        waitFor(map, "var l = pathControl.paths['G_1_pb'] && pathControl.paths['G_1_pb'].line; "
                + "l ? l.getPath().getArray().map(function (p) { return p.lat() }) : null", [0.001, 0.002, 0.003, 0.004])
        waitFor(map, "[markerControl.marker('G_1').getOpacity(), pathControl.paths['G_1_pb'].line.get('strokeColor')]",
                [0.5, "#541a86"])
    }
}
