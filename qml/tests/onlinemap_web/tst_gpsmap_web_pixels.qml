import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "../common/Pixels.js" as Pixels
import "MapPage.js" as MapPage
import "../gpsmap/GpsFixture.js" as Fx

// The GPS map as drawn: three receivers, one grey after its signal was lost, and the first one
// playing back: its live marker dimmed to half beside the playback marker and its track.
TestCase {
    id: tc
    name: "GPSMapWebPixels"
    width: 800
    height: 600
    visible: true
    when: windowShown

    // The road tile of the suite's maps folder.
    readonly property color roadTile: "#f2efe9"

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

    function fix(id, lat, lng) {
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: id, latitude: lat, longitude: lng, status: "A" })
    }
    // Whether a pixel of the icon of the marker at (lat, lng) is near `colour` (the pin stands above
    // its point; the track's line along the point's row is left out).
    function iconHas(image, map, lat, lng, colour) {
        var p = MapPage.pixel(map, { lat: 0, lng: 0 }, 10, lat, lng)
        return Pixels.anyNear(image, map, map, p.x - 11, p.y - 22, 22, 18, colour, 24)
    }
    function blend(a, b) {
        var x = Pixels.channels(a), y = Pixels.channels(b)
        return Qt.rgba((x[0] + y[0]) / 510, (x[1] + y[1]) / 510, (x[2] + y[2]) / 510, 1)
    }

    function test_lost_signal_and_dimmed_live_marker() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("EMapPlugin")
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.receivers()) }
        ClientSettingsPlugin.gpsDisplayList = ["G_1", "G_2", "G_3"]
        var map = createTemporaryObject(mapComponent, tc)
        var ready = createTemporaryObject(spyComponent, tc, { target: map, signalName: "webEngineViewReady" })
        EMapPlugin.emitNow("getGoogleAPIKeyResp", "test")
        tryCompare(ready, "count", 1, 15000)
        map.enableUpdateCenter = false
        map.setCenter(0, 0)
        fix("G_1", 0, 0)
        fix("G_2", 0.03, 0.06)
        fix("G_3", -0.03, 0.06)
        var timer = map.markerManager.getGpsData("G_3").signalCheckTimer
        timer.interval = 20
        timer.restart()
        tryVerify(function () { return map.markerManager.getCloneLastGpsInfo("G_3").status === "" })

        compare(map.focusMarkerKey, "G_1")
        compare(map.startPlayback(), "G_1_pb")
        map.getGPSRecordPath("G_1", 0, 1000, "G_1_pb")
        GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, "G_1", [{ latitude: 0, longitude: -0.12 }],
                                 GPSManagerPlugin.callsOf("getRecordPositions")[0].args[4])
        GPSManagerPlugin.emitNow("getRecordResponse", true, "G_1", { latitude: 0, longitude: -0.06, status: "A" })
        MapPage.waitFor(tc, map, "var l = pathControl.paths['G_1_pb']; l && l.line.getPath().getLength() === 2 "
                        + "&& markerControl.marker('G_1').getOpacity() === 0.5 "
                        + "&& markerControl.marker('G_3').getLabel().color === '#999999' "
                        + "&& __mapsStub.maps[0].getCenter().lng() === 0", true)
        // the engine draws the markers' pictures as they load, and the track in a frame of its own:
        // grab until all four markers and the track show
        var track = MapPage.pixel(map, { lat: 0, lng: 0 }, 10, 0, -0.10)
        var image = null
        var drawn = function () {
            return iconHas(image, map, -0.03, 0.06, "#999999") && iconHas(image, map, 0.03, 0.06, "#192fff")
                    && iconHas(image, map, 0, -0.06, "#541a86") && iconHas(image, map, 0, 0, blend("#541a86", roadTile))
                    && Pixels.anyNear(image, map, map, track.x - 2, track.y - 4, 4, 8, "#541a86", 40)
        }
        tryVerify(function () {
            image = grabImage(map)
            return image !== null && drawn()
        }, 15000, "the lost signal's marker grey, a live one in its colour, the playback marker in the receiver's "
                  + "colour, the live marker at half and the played track")
        image.save(benchControl.screenshotPath("gpsmap_playback_and_lost_signal"))

        verify(!iconHas(image, map, -0.03, 0.06, "#009fa8"))
        verify(!iconHas(image, map, 0, 0, "#541a86"), "the live marker is not drawn whole")
        // the played track runs between the two positions on the point's row, in the receiver's colour
        verify(Pixels.anyNear(image, map, map, track.x - 2, track.y - 4, 4, 8, "#541a86", 40))
    }
}
