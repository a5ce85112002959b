import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "qrc:/Kesl2/Common/GoogleMap/GPSInformation"
import "GpsFixture.js" as Fx

// The panels over the GPS map: the focused receiver's information, the warning, and the place
// search box with its suggestions, driven by pointer and keys.
TestCase {
    id: tc
    name: "GPSMapPanels"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component { id: mapComponent; CustomizeGoogleMap { width: 800; height: 600 } }
    Component { id: informationComponent; GPSInformation { width: 420; height: 95 } }
    Component { id: spyComponent; SignalSpy {} }

    property var log: []

    function init() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("EMapPlugin")
        benchControl.resetFake("ServerInfoPlugin")
        log = []
    }
    function makeMap() {
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.receivers()) }
        ClientSettingsPlugin.gpsDisplayList = ["G_1", "G_2"]
        var map = createTemporaryObject(mapComponent, tc, { signalCheckInterval: 100000, signalWarningDelay: 100000,
                                                           getAllGPSLastPositionDelayTime: 100000 })
        var channel = map.publishedObject
        ;["setCenter", "searchSuggestionPlace", "findPlaceAndPutMarker", "createPlaceMarker", "removePlaceMarkers"]
                .forEach(function (name) {
                    channel[name].connect(function () { log.push([name].concat(Array.prototype.slice.call(arguments))) })
                })
        channel.mapInitialFinished()
        log.length = 0
        return map
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }
    function fileName(url) { var s = String(url); return s.substring(s.lastIndexOf("/") + 1) }

    // ---- information ----

    function test_information_values_data() {
        return [
            { tag: "strong", info: { latitude: 25.033964, longitude: 121.564468, speedOverGround: 10, status: "A" },
              position: "25.033964, 121.564468", speed: "18.52", signal: "settings_map_signal_3.svg" },
            { tag: "invalid, cut not rounded", info: { latitude: -1.5, longitude: 0.0000004, speedOverGround: 1.3, status: "V" },
              position: "-1.500000, 0.000000", speed: "2.40", signal: "settings_map_signal_0.svg" },
            { tag: "no speed, empty status", info: { latitude: 1, longitude: 2, status: "" }, position: "1.000000, 2.000000",
              speed: "0.00", signal: "settings_map_signal_off.svg" },
            { tag: "no status", info: { latitude: 1, longitude: 2, speedOverGround: null }, position: "1.000000, 2.000000",
              speed: "0.00", signal: "settings_map_signal_off.svg" }
        ]
    }
    function test_information_values(data) {
        ServerInfoPlugin.returns = { getDateTimeString: function (utc, format) { return format + " at " + utc } }
        var info = data.info
        info.name = "Van 1"
        info.timestamp = 1700000000000
        var view = createTemporaryObject(informationComponent, tc, { info: info })
        compare(view.positionText, data.position)
        compare(view.speedText, data.speed)
        compare(findChild(view, "gpsSpeedText").text, "Speed " + data.speed + " km/h")
        compare(view.timeText, "yyyy/MM/dd hh:mm:ss at 1700000000000")
        compare(fileName(view.signalIcon), data.signal)
    }

    // updateInfo keeps the last non-empty info for the next show(); the information and warning
    // panels exclude each other.
    function test_information_panel() {
        var map = makeMap()
        var panel = map.informationPanel
        panel.hide()
        panel.updateInfo({ name: "Van 2", latitude: 3, longitude: 4, status: "A" })
        panel.updateInfo({})
        panel.updateInfo(null)
        panel.updateInfo(undefined)
        verify(!panel.opened)
        panel.show()
        verify(panel.opened)
        compare([panel.item.information.nameText, panel.item.information.positionText], ["Van 2", "3.000000, 4.000000"])
        verify(panel.y + 95 <= map.height - 30, "over the bottom of the map")

        map.warningPanel.show("Failed to load path")
        verify(map.warningPanel.shown)
        verify(!panel.opened, "the warning hides the information")
        panel.show()
        verify(!map.warningPanel.shown, "the information hides the warning")
        compare(panel.item.information.nameText, "Van 2")
    }

    // ---- warning ----

    function test_warning_panel() {
        var map = makeMap()
        var warning = map.warningPanel
        warning.show("GPS signal not found")
        var first = warning.item
        verify(first)
        compare(findChild(first, "gpsWarningText").text, "GPS signal not found")
        warning.show("A warning long enough to need more than one line of the panel, whatever the font")
        verify(warning.item !== first, "shown again")
        var text = findChild(warning.item, "gpsWarningText")
        verify(text.width <= 218)
        verify(text.lineCount > 1)
        mouseClick(findChild(warning.item, "gpsWarningCloseButton"))
        verify(!warning.shown)
    }

    // ---- place search ----

    function places(n) {
        var list = []
        for (var i = 0; i < n; ++i)
            list.push({ name: "Pier " + i, formatted_address: i + " Pier Road", lat: 1 + i, lng: 2 + i })
        return list
    }
    function suggestionNames(box) {
        return box.results.map(function (p) { return p.name })
    }

    function test_place_search() {
        var map = makeMap()
        var box = map.placeSearchBox
        compare(box.inputBox.hintText, "Search Google Maps")
        var asked = spy(box, "placeToSearch")
        var direct = spy(box, "directlyFindPlace")
        var going = spy(box, "goToPlace")
        box.text = "set from outside"
        compare(asked.count, 0, "only typing while focused asks")
        box.text = ""
        mouseClick(box.inputBox)
        keyClick("p")
        keyClick("i")
        compare(asked.count, 2)
        compare(args(asked, 1), ["pi"])
        verify(box.searching, "the icon turns")
        compare(log, [["searchSuggestionPlace", "p"], ["searchSuggestionPlace", "pi"]])
        box.setResults(places(2))
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(log[log.length - 1], ["removePlaceMarkers"], "an empty text removes the place markers")
        compare(suggestionNames(box), [], "and the suggestions")
        keyClick("p")

        map.publishedObject.searchPlaceResults = places(7)
        compare(suggestionNames(box), ["Pier 0", "Pier 1", "Pier 2", "Pier 3", "Pier 4"])
        var second = null
        tryVerify(function () {
            second = findChild(box, "googleSearchSuggestion_1")
            return second !== null && second.visible && box.suggestionList.count === 5
        })
        log.length = 0
        map.enableUpdateCenter = true
        mouseClick(second)
        compare(box.text, "Pier 1")
        compare(going.count, 1)
        compare(args(going, 0).slice(1), [2, 3])
        compare(args(going, 0)[0].name, "Pier 1")
        compare(suggestionNames(box), [])
        verify(!map.enableUpdateCenter, "the map stops following")
        compare(log.map(function (e) { return e[0] }), ["setCenter", "removePlaceMarkers", "createPlaceMarker"])
        compare(log[0], ["setCenter", 2, 3])

        // Enter on a suggestion
        mouseClick(box.inputBox)
        map.publishedObject.searchPlaceResults = places(3)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(box.text, "Pier 1")
        compare(going.count, 2)
        compare(suggestionNames(box), [])

        // the icon searches the text at once
        log.length = 0
        mouseClick(findChild(box, "googleSearchIcon"))
        compare(direct.count, 1)
        compare(args(direct, 0), ["Pier 1"])
        compare(log, [["findPlaceAndPutMarker", "Pier 1"]])
    }

    function test_suggestions_go_when_the_focus_leaves() {
        var map = makeMap()
        var box = map.placeSearchBox
        mouseClick(box.inputBox)
        box.setResults(places(2))
        keyClick(Qt.Key_Down)
        verify(box.suggestionList.activeFocus)
        verify(box.inputBoxActiveFocus)
        wait(20)
        compare(suggestionNames(box).length, 2, "the focus went to the list: they stay")
        findChild(map.listPanel.item, "gpsFilterBox").inputBoxTxtInfo.forceActiveFocus()
        verify(!box.inputBoxActiveFocus)
        tryCompare(box, "results", [])
    }

    function test_search_box_hides_with_street_view() {
        var map = makeMap()
        verify(map.placeSearchBox.visible)
        map.publishedObject.streetViewVisible = true
        verify(!map.placeSearchBox.visible)
        map.publishedObject.streetViewVisible = false
        verify(map.placeSearchBox.visible)
    }
}
