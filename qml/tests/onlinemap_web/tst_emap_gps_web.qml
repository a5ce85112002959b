import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/EMapView"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_cell/CellSuite.js" as CellSuite
import "../emap/EMapBench.js" as Bench
import "../gpsmap/GpsFixture.js" as Fx
import "MapPage.js" as MapPage

// The e-map tab on the online map, in the real web engine over the stand-in maps script: a camera
// clicked on the map bound to the focused receiver plays in the one "gpsMarker" window at the bound
// map's place, joined to the focused marker by a line in the map type's colour; the window goes
// with its marker; switching it to playback and back drives the receiver's playback on the map;
// its return-to-map shows the bound map where the window was.
TestCase {
    id: tc
    name: "EMapGPSWindowWeb"
    width: 1200
    height: 800
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property color roadTile: "#f2efe9"
    readonly property color satelliteTile: "#2e4a2e"

    FixtureMainPanel { id: mainPanel }
    Component { id: viewComponent; EMapView { width: 1200; height: 800; uid: "W1" } }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        CellSuite.prepare(mainPanel, fm)
        Bench.showInputsOf(mainPanel, modelFixture, [])
        Bench.load(benchControl)
        // Van 1 is bound to the Overview map, Van 2 to none
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build({ kind: "gpsReceiver", items: [
            Fx.receiver("G_1", "Van 1", "10.0.0.1", 5000, "S_1", "/Overview", true, false),
            Fx.receiver("G_2", "Van 2", "10.0.0.2", 5001, "S_1", "", false, false)
        ] }) }
        ClientSettingsPlugin.gpsDisplayList = ["G_1", "G_2"]
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        benchControl.resetFake("EMapPlugin")
        mainPanel.unload()
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function js(page, code) { return MapPage.run(tc, page, code) }
    function fix(id, lat, lng) {
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: id, latitude: lat, longitude: lng, status: "A" })
    }
    // where the page draws a point, the map centred on 0, 0 at zoom 10
    function pointOf(page, lat, lng) { return MapPage.pixel(page, { lat: 0, lng: 0 }, 10, lat, lng) }

    // The tab on the online map, its page ready: Van 1 focused in the left half, Van 2 in the right.
    function openOnlineMap() {
        var v = createTemporaryObject(viewComponent, tc)
        v.setMap("/Online Map")
        var panel = v.panel
        var page = panel.selectionPanel.map.googleMap
        verify(page, "the online map")
        page.scriptAddress = mapsSite.scriptAddress
        var ready = spy(page, "webEngineViewReady")
        EMapPlugin.emitNow("getGoogleAPIKeyResp", "test")
        tryCompare(ready, "count", 1, 15000)
        page.enableUpdateCenter = false
        page.setCenter(0, 0)
        fix("G_1", 0, -0.12)
        fix("G_2", 0, 0.12)
        MapPage.waitFor(tc, page, "['G_1', 'G_2'].every(function (k) { var m = markerControl.marker(k); "
                        + "return m && m.getVisible() }) && __mapsStub.maps[0].getCenter().lng() === 0", true)
        compare(page.focusMarkerKey, "G_1")
        // where the focused marker is, known once it shows (the map has not moved since)
        var p = pointOf(page, 0, -0.12)
        tryVerify(function () { return page.focusGpsMarkerX === p.x && page.focusGpsMarkerY === p.y }, 5000,
                  "the focused marker at " + [page.focusGpsMarkerX, page.focusGpsMarkerY] + ", not " + [p.x, p.y])
        tryCompare(findChild(panel, "emapPanelMask"), "visible", false)
        return { view: v, panel: panel, page: page, viewer: page.emapViewer }
    }

    // Van 1's marker clicked on the page and camera C_1 clicked on its bound map: the camera's
    // window, where the bound map was, and the viewer hidden.
    function openWindow(t) {
        js(t.page, "__mapsStub.click(markerControl.marker('G_1'))")
        tryVerify(function () { return t.viewer.visible && t.viewer.getWidgetObjByID("C_1") !== null }, 10000,
                  "the bound map beside the marker")
        var camera = t.viewer.getWidgetObjByID("C_1")
        var at = t.viewer.mapToItem(t.panel.videoPanel, t.viewer.mapX, t.viewer.mapY)
        mouseClick(camera, camera.width / 2, camera.height - 4)
        var w = t.panel.videoPanel.getCell("gpsMarker")
        verify(w, "the camera's window")
        verify(!t.viewer.visible, "the bound map hidden")
        compare([w.x, w.y], [at.x, at.y])
        return w
    }

    // The line runs from the focused marker's point + (2, 2) to the window's centre (asked until the
    // timeline has opened and the page has reported the marker where it now draws it).
    function lineFromMarker(t, w, lat, lng) {
        var segs = t.panel.lineSegments
        if (segs.length !== 1)
            return false
        var p = pointOf(t.page, lat, lng)
        return Math.abs(segs[0][0].x - (p.x + 2)) < 0.5 && Math.abs(segs[0][0].y - (p.y + 2)) < 0.5
                && segs[0][1].x === w.x + w.width / 2 && segs[0][1].y === w.y + w.height / 2
    }
    function timelineStill(t) {
        var loader = t.panel.timelineLoader
        return loader.item !== null && loader.y === t.panel.height - loader.height
    }
    // The window's play type button, the pointer over the cell so that its row shows.
    function clickPlayType(w) {
        var cell = w.viewCell
        mouseMove(cell, cell.width / 2, cell.height / 2)
        var button = findChild(cell, "playTypeControl")
        tryCompare(button, "visible", true)
        mouseClick(button)
    }
    function hasMarker(t, key) { return js(t.page, "markerControl.has('" + key + "')") }

    function test_camera_of_the_bound_map_plays_in_the_gps_window() {
        var t = openOnlineMap()
        var w = openWindow(t)
        compare(w.widgetName, "gpsMarker")
        compare(w.viewCell.nodeID, "C_1")
        verify(w.viewCell.isLive)
        compare(w.mapId, "/Overview")
        tryVerify(function () { return timelineStill(t) && lineFromMarker(t, w, 0, -0.12) }, 10000,
                  "the line from the focused marker: " + JSON.stringify(t.panel.lineSegments))
        verify(w.y + w.height <= t.panel.height - t.panel.timelineLoader.height, "above the timeline")
        // the marker moves: the line follows
        fix("G_1", 0.03, -0.1)
        tryVerify(function () { return lineFromMarker(t, w, 0.03, -0.1) }, 10000)

        // the line's colour by the map type
        compare(String(t.panel.lineColor), "#49000000")
        js(t.page, "__mapsStub.maps[0].setMapTypeId('satellite')")
        tryVerify(function () { return String(t.panel.lineColor) === "#ffffff" })
        js(t.page, "__mapsStub.maps[0].setMapTypeId('roadmap')")
        tryVerify(function () { return String(t.panel.lineColor) === "#49000000" })

        // to playback and back: the receiver's playback marker comes and goes
        clickPlayType(w)
        verify(!w.viewCell.isLive, "the window plays back")
        tryCompare(t.page, "focusMarkerKey", "G_1_pb")
        tryVerify(function () { return hasMarker(t, "G_1_pb") })
        // the timeline plays the window's recording: the receiver's track up to its indicator is asked
        tryVerify(function () {
            return GPSManagerPlugin.callsOf("getRecordPositions").some(function (c) { return c.args[0] === "G_1" })
        }, 10000, "the played track asked")
        // the playback marker is the focused one: clicked, it keeps the window
        var clicked = spy(t.page, "gpsMarkerClicked")
        js(t.page, "__mapsStub.click(markerControl.marker('G_1_pb'))")
        tryCompare(clicked, "count", 1)
        compare(t.panel.videoPanel.getCell("gpsMarker"), w)
        clickPlayType(w)
        verify(w.viewCell.isLive, "the window is live again")
        tryCompare(t.page, "focusMarkerKey", "G_1")
        tryVerify(function () { return !hasMarker(t, "G_1_pb") })
        compare(t.panel.videoPanel.getCell("gpsMarker"), w)
    }

    // Back to the map from playback: the playback stops and the bound map shows where the window
    // was, still joined to its marker.
    function test_return_to_map() {
        var t = openOnlineMap()
        var w = openWindow(t)
        var base = t.viewer.basePos
        clickPlayType(w)
        tryVerify(function () { return hasMarker(t, "G_1_pb") })
        w.x = 150
        w.y = 120
        var cell = w.viewCell
        mouseMove(cell, cell.width / 2, cell.height / 2)
        var back = findChild(cell, "emapPicture")
        tryVerify(function () { return back.visible && findChild(cell, "returnToEMap").visible }, 5000,
                  "the bound map's picture on the window")
        mouseClick(back)
        compare(t.panel.videoPanel.getCell("gpsMarker"), null)
        verify(t.viewer.visible, "the bound map shown again")
        var at = t.viewer.mapToItem(t.panel.videoPanel, t.viewer.mapX, t.viewer.mapY)
        compare([at.x, at.y], [150, 120])
        compare(t.viewer.basePos, base)
        compare(t.page.focusMarkerKey, "G_1")
        tryVerify(function () { return !hasMarker(t, "G_1_pb") })
    }

    function test_window_goes_with_its_marker_data() {
        return [
            { tag: "another marker clicked", act: "click" },
            { tag: "the focused marker hidden", act: "hide" },
            { tag: "the focused marker removed", act: "remove" }
        ]
    }
    function test_window_goes_with_its_marker(row) {
        var t = openOnlineMap()
        var w = openWindow(t)
        // its own marker clicked again: the window stays, the bound map shows again
        js(t.page, "__mapsStub.click(markerControl.marker('G_1'))")
        tryVerify(function () { return t.viewer.visible }, 10000)
        compare(t.panel.videoPanel.getCell("gpsMarker"), w)
        if (row.act === "click")
            js(t.page, "__mapsStub.click(markerControl.marker('G_2'))")
        else if (row.act === "hide")
            ClientSettingsPlugin.gpsDisplayList = ["G_2"]
        else
            GPSManagerPlugin.emitNow("deleteGPSBroadcast", "G_1")
        tryVerify(function () { return t.panel.videoPanel.getCell("gpsMarker") === null }, 10000)
        compare(t.panel.lineSegments.length, 0)
    }

    // The window and its line as drawn over the road map and over the satellite map.
    // The place search box and the receivers' list float below the map selector's header, whole.
    function test_panels_clear_of_the_map_selector() {
        var t = openOnlineMap()
        var selector = findChild(t.panel, "emapMapSelector")
        verify(selector.visible)
        var header = selector.mapToItem(t.panel, 0, 0, selector.width, selector.headerHeight)
        ;[t.page.placeSearchBox, t.page.listPanel].forEach(function (item) {
            var r = item.mapToItem(t.panel, 0, 0, item.width, item.height)
            verify(item.visible && r.height > 0, item.objectName)
            verify(r.y >= header.y + header.height || r.x >= header.x + header.width || r.x + r.width <= header.x,
                   item.objectName + " at " + [r.x, r.y, r.width, r.height] + " under the selector's header at "
                   + [header.x, header.y, header.width, header.height])
        })
    }

    function test_window_and_line_pixels() {
        var t = openOnlineMap()
        var w = openWindow(t)
        tryVerify(function () { return timelineStill(t) && lineFromMarker(t, w, 0, -0.12) }, 10000)
        var lines = t.panel.lineCanvas
        function check(tile, colour, screenshot) {
            var bare = null, image = null, drawn = null
            // the lines hidden by their opacity: shown again they are not painted afresh
            tryVerify(function () {
                lines.opacity = 0
                benchControl.waitForFrame(t.view)
                bare = grabImage(tc)
                lines.opacity = 1
                benchControl.waitForFrame(t.view)
                image = grabImage(tc)
                // the page draws its tiles on its own turn: wait until the line runs over them
                drawn = Bench.linePixelOver(image, bare, tc, lines, t.panel.lineSegments[0], tile)
                return drawn !== null
            }, 15000, "a point of the line over the page's tiles")
            image.save(benchControl.screenshotPath(screenshot))
            verify(Pixels.near(drawn.pixel, colour, 8), drawn.pixel + " not " + colour + " at " + drawn.x + "," + drawn.y)
            // the window's caption whole
            var caption = findChild(w, "mapVideoCaption")
            ;[[6, 6], [w.width / 2, 5], [w.width - 34, 25], [6, 25]].forEach(function (pt) {
                compare(Pixels.mismatch(image, tc, caption, pt[0], pt[1], caption.color, 6), "", String(pt))
            })
        }
        check(roadTile, Bench.blend("#49000000", roadTile), "emap_gps_window_road")
        js(t.page, "__mapsStub.maps[0].setMapTypeId('satellite')")
        tryVerify(function () { return String(t.panel.lineColor) === "#ffffff" })
        check(satelliteTile, "#ffffff", "emap_gps_window_satellite")
    }
}
