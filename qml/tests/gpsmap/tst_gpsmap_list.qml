import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "GpsFixture.js" as Fx

// The GPS list beside the map, driven by pointer and keys: its rows, the filter, the eyes and the
// offline marks, clicks over ranges, "All GPS", its height, and a row click focusing the receiver.
TestCase {
    id: tc
    name: "GPSMapList"
    width: 800
    height: 700
    visible: true
    when: windowShown

    Component { id: mapComponent; CustomizeGoogleMap { width: 800; height: 700 } }
    Component { id: spyComponent; SignalSpy {} }

    // the rows in the list's order: by name, as people sort them
    readonly property var allRows: ["B_9", "L_1", "T_1", "V_N", "G_1"]

    function init() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("EMapPlugin")
        benchControl.resetFake("TopologyMgtPlugin")
        benchControl.loadTopology("topology")
        // the display list changes as the settings plug-in would change it
        ClientSettingsPlugin.returns = {
            addDisplayGPSes: function (ids) { this.gpsDisplayList = this.gpsDisplayList.concat(ids) },
            removeDisplayGPSes: function (ids) {
                this.gpsDisplayList = this.gpsDisplayList.filter(function (id) { return ids.indexOf(id) < 0 })
            }
        }
    }

    // A map over the list fixture with `display` shown, its page ready and its list open.
    function makeMap(display, props) {
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.listReceivers()) }
        ClientSettingsPlugin.gpsDisplayList = display === undefined ? ["G_1", "T_1"] : display
        var p = { signalCheckInterval: 100000, signalWarningDelay: 100000, getAllGPSLastPositionDelayTime: 100000 }
        for (var k in props)
            p[k] = props[k]
        var map = createTemporaryObject(mapComponent, tc, p)
        map.publishedObject.mapInitialFinished()
        verify(map.listPanel.opened)
        ClientSettingsPlugin.clearCalls()
        return map
    }
    function panel(map) { return map.listPanel.item }
    function row(map, id) { return findChild(panel(map), "gpsRow_" + id) }
    function shownIds(map) { return panel(map).shownRows.map(function (r) { return r.idRole }) }
    function typeFilter(map, text) {
        var box = findChild(panel(map), "gpsFilterBox")
        mouseClick(box)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
        compare(box.text, text)
    }
    function clickRow(map, id, shift) {
        var r = row(map, id)
        verify(r, id)
        mouseClick(r, 60, r.height / 2, Qt.LeftButton, shift ? Qt.ShiftModifier : Qt.NoModifier)
    }
    function clickEye(map, id, shift) {
        var eye = findChild(row(map, id), "gpsEye")
        mouseClick(eye, eye.width / 2, eye.height / 2, Qt.LeftButton, shift ? Qt.ShiftModifier : Qt.NoModifier)
    }
    function eyeName(map, id) {
        var s = String(row(map, id).eyeSource)
        return s.substring(s.lastIndexOf("/") + 1)
    }
    function displayed() { return ClientSettingsPlugin.gpsDisplayList.slice().sort() }

    function test_rows_and_filter_data() {
        return [
            { tag: "no filter", text: "", rows: allRows },
            { tag: "pattern", text: "tr.ck", rows: ["T_1"] },
            { tag: "alternatives", text: "bus|ted", rows: ["B_9", "L_1"] },
            { tag: "case-insensitive", text: "VAN", rows: ["V_N", "G_1"] },
            { tag: "anchored pattern", text: "^van \\d$", rows: ["G_1"] },
            { tag: "not a pattern: as typed", text: "(", rows: ["V_N"] },
            { tag: "not a pattern, a closing bracket", text: "h)", rows: ["V_N"] },
            { tag: "nothing found", text: "zebra", rows: [] },
            { tag: "not a pattern, nothing found", text: "[x", rows: [] }
        ]
    }
    function test_rows_and_filter(data) {
        var map = makeMap()
        compare(shownIds(map), allRows, "live receivers with an address or mounted, by name")
        compare(panel(map).rows.map(function (r) { return [r.idRole, r.nameRole, r.relayPathRole] })[2],
                ["T_1", "Truck 1", "S_10"])
        typeFilter(map, data.text)
        compare(shownIds(map), data.rows)
        var found = data.rows.filter(function (id) { return row(map, id) !== null && row(map, id).visible })
        compare(found, data.rows, "the rows drawn")
        var notFound = findChild(panel(map), "gpsNotFound")
        compare(notFound.visible, data.rows.length === 0)
        if (notFound.visible) {
            var all = findChild(panel(map), "displayAllGPSButton")
            verify(notFound.mapToItem(panel(map), 0, 0).y >= all.y + all.height, "below All GPS")
        }
    }

    function test_playback_marker_is_not_a_row() {
        var map = makeMap()
        map.startPlayback()
        GPSManagerPlugin.emitNow("updateGPSBroadcast", { id: "G_1" })
        compare(shownIds(map), allRows)
    }

    // Eyes show the display list, offline while the receiver's station (or one it is relayed
    // through) is disconnected; the focused row has a border.
    function test_eyes_and_offline() {
        var map = makeMap(["G_1", "T_1"])
        compare(map.focusGpsId, "G_1")
        var eyes = function () { return allRows.map(function (id) { return eyeName(map, id) }) }
        compare(eyes(), ["icon_settings_map_invisible.svg", "icon_settings_map_invisible.svg",
                         "icon_settings_map_offline_visible.svg", "icon_settings_map_invisible.svg",
                         "icon_settings_map_visible.svg"])
        TopologyMgtPlugin.emitNow("stationConnectionStatusChanged", "S_2", false)
        TopologyMgtPlugin.emitNow("stationConnectionStatusChanged", "S_2", false)
        TopologyMgtPlugin.emitNow("stationConnectionStatusChanged", "S_10", true)
        compare(panel(map).disconnectedStations, ["S_2"], "no duplicates")
        compare(eyeName(map, "T_1"), "icon_settings_map_visible.svg")
        compare(eyeName(map, "V_N"), "icon_settings_map_offline_invisible.svg", "relayed through S_2")
        compare(eyeName(map, "B_9"), "icon_settings_map_invisible.svg")
        ClientSettingsPlugin.gpsDisplayList = ["V_N"]
        compare(eyeName(map, "V_N"), "icon_settings_map_offline_visible.svg")
        compare(eyeName(map, "G_1"), "icon_settings_map_invisible.svg")

        compare(allRows.filter(function (id) { return row(map, id).border.width > 0 }), ["G_1"])
        compare(row(map, "G_1").height, 40)
    }

    // Clicks: on [row index, "eye" or "row", shift]; the display list afterwards.
    function test_clicks_data() {
        return [
            { tag: "eye hides", display: ["G_1", "T_1"], clicks: [[4, "eye", false]], after: ["T_1"] },
            { tag: "eye shows", display: ["G_1"], clicks: [[0, "eye", false]], after: ["B_9", "G_1"] },
            { tag: "row focuses and shows", display: [], clicks: [[3, "row", false]], after: ["V_N"], focus: "V_N" },
            { tag: "shift eye down a range", display: ["G_1", "T_1"], clicks: [[0, "eye", false], [3, "eye", true]],
              after: ["B_9", "G_1", "L_1", "T_1", "V_N"] },
            { tag: "shift eye up hides a range", display: ["B_9", "L_1", "T_1", "V_N", "G_1"],
              clicks: [[4, "eye", false], [1, "eye", true]], after: ["B_9"] },
            { tag: "shift row up shows a range", display: [], clicks: [[3, "row", false], [1, "row", true]],
              after: ["L_1", "T_1", "V_N"], focus: "L_1" },
            { tag: "shift with no click before", display: [], clicks: [[2, "eye", true]], after: ["T_1"] },
            { tag: "shift row with no click before", display: [], clicks: [[2, "row", true]], after: ["T_1"], focus: "T_1" }
        ]
    }
    function test_clicks(data) {
        var map = makeMap(data.display)
        var focused = map.focusGpsId
        data.clicks.forEach(function (c) {
            var id = allRows[c[0]]
            if (c[1] === "eye")
                clickEye(map, id, c[2])
            else
                clickRow(map, id, c[2])
        })
        compare(displayed(), data.after)
        compare(map.focusGpsId, data.focus || focused, "a row click focuses its receiver, an eye click none")
    }

    function test_shift_range_follows_the_filter() {
        var map = makeMap([])
        typeFilter(map, "van|bus")
        compare(shownIds(map), ["B_9", "V_N", "G_1"])
        clickEye(map, "B_9", false)
        clickEye(map, "G_1", true)
        compare(displayed(), ["B_9", "G_1", "V_N"], "the rows between in the shown order only")
    }

    function test_display_all() {
        var map = makeMap(["G_1"])
        var button = findChild(panel(map), "displayAllGPSButton")
        verify(!button.displayAll)
        mouseClick(button)
        compare(displayed(), ["B_9", "G_1", "L_1", "T_1", "V_N"])
        verify(button.displayAll)
        compare(String(button.eyeSource).split("/").pop(), "icon_settings_map_visible.svg")
        ClientSettingsPlugin.gpsDisplayList = ["B_9", "G_1", "L_1", "T_1", "V_N", "G_3"]
        verify(button.displayAll, "receivers not listed do not count")
        mouseClick(button)
        compare(displayed(), ["G_3"])
        verify(!button.displayAll)
        panel(map).setGPSDataMap([])
        ClientSettingsPlugin.gpsDisplayList = []
        verify(!button.displayAll, "off with an empty table")
    }

    function test_heights_data() {
        return [
            { tag: "small map: the minimum", mapHeight: 200, height: 201 },
            { tag: "rows within the map", mapHeight: 700, height: 141 + 5 * 40 + 30 },
            { tag: "rows taller than the map", mapHeight: 300, height: 300 - 52 - 10 },
            { tag: "dragged above the minimum", mapHeight: 700, drag: 50, height: 201 },
            { tag: "dragged below the map", mapHeight: 700, drag: 900, height: 700 - 52 - 10 }
        ]
    }
    function test_heights(data) {
        var map = makeMap()
        map.height = data.mapHeight
        var p = panel(map)
        if (data.drag !== undefined) {
            var grip = findChild(p, "gpsListResize")
            mousePress(grip, 10, 4)
            mouseMove(grip, 10, 4 + (data.drag - p.height) / 2)
            mouseMove(grip, 10, 4 + data.drag - p.height)
            mouseRelease(grip, 10, 4 + data.drag - p.height)
        }
        compare(p.height, data.height)
        compare(p.minPanelHeight, 141 + 30 + 30)
    }

    function test_update_changes_an_open_list_only() {
        var map = makeMap()
        map.listPanel.close()
        map.listPanel.update([{ idRole: "X", nameRole: "X" }])
        verify(!map.listPanel.opened)
        compare(map.listPanel.item, null)
        map.listPanel.open("G_1", [{ idRole: "X", nameRole: "X" }])
        compare(shownIds(map), ["X"])
        map.listPanel.update([{ idRole: "Y", nameRole: "Y" }, { idRole: "X", nameRole: "X" }])
        compare(shownIds(map), ["X", "Y"])
        GPSManagerPlugin.emitNow("updateGPSBroadcast", { id: "T_1" })
        compare(shownIds(map), allRows, "a changed receiver rebuilds the list")
    }

    // A row click reports the receiver as clicked, focuses and centres it and shows its last fix;
    // the close button closes the list.
    function test_row_click_focuses_the_receiver() {
        var map = makeMap(["G_1", "T_1"])
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "T_1", latitude: 1.5, longitude: 2.5, status: "V",
                                                             speedOverGround: 10, timestamp: 0 })
        var centred = []
        map.publishedObject.setMarkerToCenter.connect(function (k) { centred.push(k) })
        var clicked = createTemporaryObject(spyComponent, tc, { target: map, signalName: "gpsMarkerClicked" })
        map.informationPanel.hide()
        clickRow(map, "T_1", false)
        compare(clicked.count, 1)
        compare(Array.prototype.slice.call(clicked.signalArguments[0]), ["T_1", "T_1"])
        compare(map.focusMarkerKey, "T_1")
        compare(centred, ["T_1"])
        verify(map.informationPanel.opened)
        var info = map.informationPanel.item.information
        compare([info.nameText, info.positionText, info.speedText], ["Truck 1", "1.500000, 2.500000", "18.52"])
        compare(info.signalStatus, GPSSignalStatus.invalid)
        compare(row(map, "T_1").border.width, 1, "the focused row's border moves")
        compare(row(map, "G_1").border.width, 0)

        mouseClick(findChild(panel(map), "gpsListCloseButton"))
        verify(!map.listPanel.opened)
    }
}
