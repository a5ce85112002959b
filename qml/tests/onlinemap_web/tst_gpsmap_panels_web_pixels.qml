import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "../common/Pixels.js" as Pixels
import "MapPage.js" as MapPage
import "../emap/EMapBench.js" as Bench
import "../gpsmap/GpsFixture.js" as Fx
import "../local_site_e2e/ProbeItems.js" as ProbeItems

// The GPS map's panels as drawn over the road map: the list filtered, with an offline receiver and
// the focused row's border; the information panel; the place search with suggestions; and the bound
// e-map beside its marker with the line that joins them.
TestCase {
    id: tc
    name: "GPSMapPanelsWebPixels"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    readonly property color roadTile: "#f2efe9"

    Component {
        id: mapComponent
        CustomizeGoogleMap {
            width: 1000
            height: 700
            scriptAddress: mapsSite.scriptAddress
            signalCheckInterval: 100000
            signalWarningDelay: 100000
            getAllGPSLastPositionDelayTime: 100000
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function fix(id, lat, lng) {
        GPSManagerPlugin.emitNow("gpsInformationReceived",
                                 { id: id, latitude: lat, longitude: lng, status: "A", speedOverGround: 10 })
    }
    function find(item, name) { return ProbeItems.find(item, name) }

    function test_panels_over_the_road_map() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("TopologyMgtPlugin")
        benchControl.loadTopology("topology")
        Bench.load(benchControl)
        benchControl.setEMapImageSize("/Campus/Parking", 300, 200)
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.listReceivers()) }
        ClientSettingsPlugin.gpsDisplayList = ["G_1", "T_1", "V_N"]
        var map = createTemporaryObject(mapComponent, tc)
        var ready = createTemporaryObject(spyComponent, tc, { target: map, signalName: "webEngineViewReady" })
        EMapPlugin.emitNow("getGoogleAPIKeyResp", "test")
        tryCompare(ready, "count", 1, 15000)
        map.enableUpdateCenter = false
        map.setCenter(0, 0)
        fix("G_1", 0, -0.12)
        fix("T_1", 0.03, 0.08)
        fix("V_N", -0.03, 0.08)
        MapPage.waitFor(tc, map, "['G_1', 'T_1', 'V_N'].every(function (k) { var m = markerControl.marker(k); "
                        + "return m && m.getVisible() }) && __mapsStub.maps[0].getCenter().lng() === 0", true)

        // the list filtered to the vans and the truck; the truck's station is disconnected
        var list = map.listPanel.item
        var box = find(list, "gpsFilterBox")
        mouseClick(box)
        ;"van|truck".split("").forEach(function (c) { keyClick(c) })
        compare(list.shownRows.map(function (r) { return r.idRole }), ["T_1", "V_N", "G_1"])
        var focused = find(list, "gpsRow_G_1")
        compare(focused.height, 40)
        compare(String(find(list, "gpsRow_T_1").eyeSource).split("/").pop(), "icon_settings_map_offline_visible.svg")

        // the bound map beside the focused receiver's marker
        var marker = MapPage.pixel(map, { lat: 0, lng: 0 }, 10, 0, -0.12)
        map.publishedObject.markerBeClicked("G_1", marker.x, marker.y)
        var viewer = map.emapViewer
        tryVerify(function () { return viewer.visible }, 5000)
        compare(viewer.mapId, "/Campus/Parking")
        verify(viewer.mapX > marker.x, "right of a marker in the left half")
        map.informationPanel.show()

        // suggestions under the search box
        MapPage.run(tc, map, "__mapsStub.places['harbour'] = [{ name: 'North pier', formatted_address: '1 Pier Road', "
                    + "lat: 1.5, lng: 2.5 }, { name: 'South pier', formatted_address: '2 Pier Road', lat: 1.4, lng: 2.4 }]")
        var search = map.placeSearchBox
        mouseClick(search.inputBox)
        ;"harbour".split("").forEach(function (c) { keyClick(c) })
        tryVerify(function () { return search.results.length === 2 }, 10000)
        tryVerify(function () { return search.suggestionList.count === 2 && find(search, "googleSearchSuggestion_1") !== null })

        var image = null
        var drawn = function () {
            // above the binding line, which leaves the border at the marker's height
            var border = viewer.mapToItem(map, viewer.mapX - 2, viewer.mapY + 10)
            var outside = viewer.mapToItem(map, viewer.mapX - 8, viewer.mapY + 10)
            return Pixels.near(image.pixel(Math.round(border.x), Math.round(border.y)), "#313131", 12)
                    && Pixels.near(image.pixel(Math.round(outside.x), Math.round(outside.y)), roadTile, 12)
                    && Pixels.anyNear(image, map, focused, 0, 0, focused.width, 2, "#3498db", 24)
                    && Pixels.anyNear(image, map, find(search, "googleSearchSuggestion_1"), 0, 0, 100, 40, "#202124", 60)
        }
        tryVerify(function () {
            image = grabImage(map)
            return image !== null && drawn()
        }, 15000, "the viewer's border over the road map, the focused row's border and the suggestions drawn")
        image.save(benchControl.screenshotPath("gpsmap_panels"))

        // the focused row's border: its top and bottom edges 40 pixels apart
        verify(Pixels.anyNear(image, map, focused, 0, 39, focused.width, 1, "#3498db", 24), "the row's bottom edge")
        verify(!Pixels.anyNear(image, map, focused, 2, 3, focused.width - 40, 30, "#3498db", 24), "inside the row")
        // the line from the marker to the map, in the border's colour, halfway along
        var line = find(viewer, "emapBindingLine")
        verify(line.visible && line.width > 20)
        var mid = line.mapToItem(map, line.width / 2, 1)
        verify(Pixels.anyNear(image, map, map, mid.x - 2, mid.y - 2, 4, 4, "#313131", 24), "the binding line")
        // the information panel's position text
        var info = map.informationPanel.item
        verify(info && info.visible)
        compare(info.information.positionText, "0.000000, -0.120000")
    }
}
