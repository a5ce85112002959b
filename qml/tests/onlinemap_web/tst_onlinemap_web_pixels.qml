import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "../common/Pixels.js" as Pixels
import "MapPage.js" as MapPage

// The online map as drawn: three markers, a focused track beside another, the focus button and the
// mini map; a place's information window; the error page in both modes; the key dialog.
TestCase {
    id: tc
    name: "OnlineMapWebPixels"
    width: 800
    height: 600
    visible: true
    when: windowShown

    readonly property string pin: "qrc:/Kesl2/KorvQuick/KvCheckBox/img/icon_global_checked.svg"
    // The road tile of the suite's maps folder.
    readonly property color roadTile: "#f2efe9"

    Component { id: mapComponent; GoogleMap { width: 800; height: 600 } }
    Component { id: pageComponent; ErrorPage { width: 800; height: 600 } }
    Component { id: dialogComponent; APIKeySettingDialog { slideDuration: 0 } }
    Component { id: spyComponent; SignalSpy {} }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function js(map, code) { return MapPage.run(tc, map, code) }

    function openMap() {
        var map = createTemporaryObject(mapComponent, tc)
        var ready = createTemporaryObject(spyComponent, tc, { target: map, signalName: "webEngineViewReady" })
        map.scriptAddress = mapsSite.scriptAddress
        map.mapKey = "test"
        map.loadWebEnginView()
        tryCompare(ready, "count", 1, 15000)
        return map
    }
    // How many pixels wide a line of `colour` is across column x: the sum of its coverage of each
    // pixel over the tile, read in the channel the line takes away from the tile.
    function coverage(image, x, y0, y1, channel) {
        var tile = Pixels.channels(roadTile)[channel]
        var sum = 0
        for (var y = y0; y < y1; ++y) {
            var c = Pixels.channels(image.pixel(x, y))
            sum += Math.max(0, Math.min(1, (tile - c[channel]) / tile))
        }
        return sum
    }
    // The view's picture once the page holds the state `code` tests and a grab shows what `drawn(image)`
    // looks for: the engine draws a change of the page in frames of its own, a while after it.
    function grabWhenDrawn(map, code, drawn, what) {
        MapPage.waitFor(tc, map, code, true)
        var image = null
        tryVerify(function () {
            image = grabImage(map)
            return image !== null && drawn(image)
        }, 15000, what)
        return image
    }

    function test_markers_track_focus_and_mini_map() {
        var map = openMap()
        // Two level tracks across the view at zoom 10 (plain weight 4): the red one focused.
        map.addMarker("m1", "Van 1", 0.05, 0.1, tc.pin, "#ff0000", true)
        map.addMarker("m2", "Van 2", -0.05, 0.1, tc.pin, "#0000ff", true)
        map.addMarker("m3", "Van 3", 0.0, -0.2, tc.pin, "#008800", true)
        map.focusMarker("m1")
        map.addPath("m1", [{ lat: 0.05, lng: -0.3 }, { lat: 0.05, lng: 0.1 }], "#ff0000", true)
        map.addPath("m2", [{ lat: -0.05, lng: -0.3 }, { lat: -0.05, lng: 0.1 }], "#0000ff", true)
        map.enableUpdateCenter = false
        // The view is centred on the focused marker (0.05, 0.1); a column at lng -0.2 crosses both tracks.
        var x = Math.round(MapPage.pixel(map, { lat: 0.05, lng: 0.1 }, 10, 0, -0.2).x)
        var redY = MapPage.pixel(map, { lat: 0.05, lng: 0.1 }, 10, 0.05, 0).y
        var blueY = MapPage.pixel(map, { lat: 0.05, lng: 0.1 }, 10, -0.05, 0).y
        var red = function (image) { return coverage(image, x, Math.round(redY - 12), Math.round(redY + 12), 1) }
        var blue = function (image) { return coverage(image, x, Math.round(blueY - 12), Math.round(blueY + 12), 0) }
        var button = js(map, "var r = document.getElementById('focusButton').getBoundingClientRect(); [r.left, r.top]")
        var image = grabWhenDrawn(map, "document.querySelectorAll('polyline').length === 2 && "
                                  + "focusControl.ring.getVisible() && __mapsStub.maps[0].getCenter().lat() === 0.05",
                                  function (image) {
                                      return red(image) > 1 && blue(image) > 1
                                              && Pixels.mismatch(image, map, map, 60, 600 - 60, "#2e4a2e", 40) === ""
                                              && Pixels.mismatch(image, map, map, button[0] + 1, button[1] + 1,
                                                                 "#ffffff", 12) === ""
                                  }, "both tracks, the mini map's satellite tiles and the focus button drawn")
        save(image, "onlinemap_markers_tracks")
        verify(Math.abs(red(image) / blue(image) - 1.5) < 0.15, "focused " + red(image) + " px, other " + blue(image) + " px")
        // The mini map's border is white on the road map; the mini map shows the satellite tiles.
        compare(Pixels.mismatch(image, map, map, 21, 600 - 21, "#ffffff", 12), "")
        compare(Pixels.mismatch(image, map, map, 60, 600 - 60, "#2e4a2e", 40), "")
        // The focus button's white face at the bottom right.
        compare(Pixels.mismatch(image, map, map, button[0] + 1, button[1] + 1, "#ffffff", 12), "")
    }

    function test_place_window() {
        var map = openMap()
        js(map, "__mapsStub.places['<img>'] = [{ name: '<img src=x onerror=alert(1)>', "
           + "formatted_address: '1 Pier Road', lat: 0, lng: 0 }]")
        map.findPlaceAndPutMarker("<img>")
        MapPage.waitFor(tc, map, "placeControl.markers.length", 1)
        js(map, "__mapsStub.click(placeControl.markers[0])")
        MapPage.waitFor(tc, map, "document.querySelector('.stub-info-window') !== null", true)
        var box = js(map, "var r = document.querySelector('.stub-info-window').getBoundingClientRect(); [r.left, r.top, r.width]")
        var image = grabWhenDrawn(map, "document.querySelector('.stub-info-window') !== null", function (image) {
            return Pixels.mismatch(image, map, map, box[0] + 3, box[1] + 3, "#ffffff", 12) === ""
        }, "the place's window drawn")
        save(image, "onlinemap_place_window")
        verify(box[2] >= 235)
        compare(Pixels.mismatch(image, map, map, box[0] + 3, box[1] + 3, "#ffffff", 12), "")
    }

    function test_error_page_and_key_dialog() {
        var page = createTemporaryObject(pageComponent, tc)
        page.showInvalidKeyMessage()
        benchControl.waitForFrame(page)
        save(grabImage(page), "onlinemap_error_page")
        page.settingMode = true
        benchControl.waitForFrame(page)
        var image = grabImage(page)
        save(image, "onlinemap_error_page_setting")
        var button = findChild(page, "errorPageConfigButton")
        verify(button.visible)
        page.destroy()

        var dlg = createTemporaryObject(dialogComponent, tc)
        dlg.open()
        tryVerify(function () { return dlg.active })
        benchControl.waitForFrame(dlg.contentItem)
        var shot = grabImage(dlg.contentItem)
        save(shot, "onlinemap_key_dialog")
        compare(Pixels.mismatch(shot, dlg.contentItem, dlg.contentItem, 5, dlg.height - 5, dlg.boxColor, 12), "")
    }
}
