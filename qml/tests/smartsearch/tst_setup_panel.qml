import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchSetup"
import "../common"
import "../CameraTopology.js" as CameraTopology

// The region set-up over the media stand-in: a new camera clears the region and plays (live, or
// ten recorded seconds again and again), the rules are asked after every start, the sign-in kind
// reaches the video, the bar's figures, and the canvas's "Clear" menu kept inside the canvas.
TestCase {
    id: tc
    name: "SmartSearchSetupPanel"
    when: windowShown
    visible: true
    width: 700
    height: 460

    readonly property var fm: MediaFixture
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    FixtureMainPanel { id: panel }
    Component {
        id: setupComponent
        SetupPanel { width: 640; height: 396 }
    }

    function init() {
        CameraTopology.load(panel, modelFixture)
        framework.set("host", "10.0.0.100")
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        framework.set("authType", "")
        ServerInfoPlugin.httpsPort = 3455
        ServerInfoPlugin.httpPort = 3454
        ClientSettingsPlugin.substationStreamingRelay = false
        CameraProxyPlugin.clearCalls()
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        fm.clearCallLog()
    }
    function cleanup() {
        panel.unload()
    }

    function makeSetup(props) {
        var s = createTemporaryObject(setupComponent, tc, props || {})
        verify(s !== null)
        return s
    }
    function triangle() {
        return [{ x: 100, y: 60, isFirst: true, isLast: false }, { x: 400, y: 80, isFirst: false, isLast: false },
                { x: 200, y: 300, isFirst: false, isLast: true }]
    }
    function rulesAsked() {
        return CameraProxyPlugin.callsOf("getLiveVcaRules").map(function (c) { return c.args })
    }

    function test_new_camera_clears_and_plays_data() {
        return [
            { tag: "live", live: true, node: "C_1", camId: "C_1", relayPath: "" },
            { tag: "recorded span", live: false, node: "C_1", camId: "C_1", relayPath: "" },
            { tag: "sub-station, live", live: true, node: "S_2/C_7", camId: "C_7", relayPath: "S_2" }
        ]
    }
    function test_new_camera_clears_and_plays(data) {
        var s = makeSetup({ isLive: data.live, setupTimestamp: at("10:00:10"), enablePolygonRegionSetup: true })
        s.setPointList(triangle())
        compare(s.getPointList().length, 3)
        s.nodeID = data.node
        compare(s.getPointList().length, 0)
        tryVerify(function () { return rulesAsked().length === 1 })
        compare(rulesAsked()[0], [data.camId, data.relayPath, s.viewCell.uid])
        fm.advance(200)
        tryCompare(s.viewCell, "playState", KvViewCellPlayState.playing)
        compare(s.viewCell.isLive, data.live)
        compare(s.viewCell.mute, true)
        if (!data.live) {
            compare(s.viewCell.startTimestamp, at("10:00:10"))
            compare(s.viewCell.endTimestamp, at("10:00:20"))
        }
        compare(s.getSize(), Qt.size(640, 360))
    }

    function test_recorded_span_repeats() {
        var s = makeSetup({ isLive: false, setupTimestamp: at("10:00:10") })
        s.nodeID = "C_1"
        tryVerify(function () { return rulesAsked().length === 1 })
        fm.advance(200)
        tryCompare(s.viewCell, "playState", KvViewCellPlayState.playing)
        fm.advance(11000)
        // the span ended: it starts again from its beginning, asking the rules again
        tryVerify(function () { return rulesAsked().length === 2 }, 3000)
        fm.advance(200)
        tryCompare(s.viewCell, "playState", KvViewCellPlayState.playing)
        verify(s.viewCell.playingTime < at("10:00:15"), "again from the start: " + s.viewCell.playingTime)
        // stopped by the panel: no repeat
        s.stop()
        wait(300)
        compare(rulesAsked().length, 2)
    }

    function test_windows_ad_follows_the_sign_in_data() {
        return [{ tag: "ad", auth: "ad", ad: true }, { tag: "plain", auth: "", ad: false },
                { tag: "other", auth: "ldap", ad: false }]
    }
    function test_windows_ad_follows_the_sign_in(data) {
        framework.set("authType", data.auth)
        var s = makeSetup()
        compare(s.viewCell.windowsADAuth, data.ad)
    }

    function test_information_bar() {
        var s = makeSetup()
        var bar = findChild(s, "setupInformationBar")
        verify(!bar.visible)
        s.nodeID = "C_1"
        tryVerify(function () { return rulesAsked().length === 1 })
        fm.advance(200)
        tryCompare(s.viewCell, "playState", KvViewCellPlayState.playing)
        tryVerify(function () { return bar.visible })
        var texts = bar.info.filter(function (e) { return e.type === "text" }).map(function (e) { return e.value })
        var v = s.viewCell
        verify(texts.indexOf(v.frameRate.toFixed(2) + " fps " + (v.bitRate / 1000000).toFixed(2) + " Mbit/s") >= 0,
               JSON.stringify(texts))
        verify(texts.indexOf(v.resolution.width + "x" + v.resolution.height) >= 0, JSON.stringify(texts))
        verify(texts.indexOf("Camera 1") >= 0)
        // the bar is under the video
        var area = findChild(s, "setupVideoArea")
        verify(bar.mapToItem(s, 0, 0).y >= area.height)
        s.stop()
        tryVerify(function () { return !bar.visible })
    }

    function test_throughput_text_data() {
        return [{ tag: "whole", fps: 25, bits: 2000000, text: "25.00 fps 2.00 Mbit/s" },
                { tag: "fractions", fps: 7.456, bits: 1234567, text: "7.46 fps 1.23 Mbit/s" },
                { tag: "nothing yet", fps: 0, bits: 0, text: "0.00 fps 0.00 Mbit/s" }]
    }
    function test_throughput_text(data) {
        var s = makeSetup()
        var logic = null
        for (var i = 0; i < s.resources.length; ++i) {
            if (typeof s.resources[i].throughputOf === "function")
                logic = s.resources[i]
        }
        verify(logic !== null)
        compare(logic.throughputOf(data.fps, data.bits), data.text)
    }

    function test_clear_menu_stays_inside_data() {
        return [{ tag: "middle", x: 100, y: 100 }, { tag: "bottom right corner", x: 636, y: 356 }]
    }
    function test_clear_menu_stays_inside(data) {
        var s = makeSetup({ enablePolygonRegionSetup: true })
        var canvas = findChild(s, "searchRegionsCanvas")
        s.setPointList(triangle())
        mouseClick(canvas, data.x, data.y, Qt.RightButton)
        var menu = findChild(canvas, "regionMenu")
        verify(menu.visible)
        verify(menu.x >= 0 && menu.x + menu.width <= canvas.width, "x " + menu.x)
        verify(menu.y >= 0 && menu.y + menu.height <= canvas.height, "y " + menu.y)
        if (data.x < canvas.width - menu.width)
            compare(Qt.point(menu.x, menu.y), Qt.point(data.x, data.y))
        var option = menu.getListItemByName("Clear")
        verify(option !== null)
        mouseClick(option)
        verify(!menu.visible)
        compare(s.getPointList().length, 0)
        compare(s.getActiveCells().indexOf(1), -1)
    }

    function test_custom_properties() {
        var s = makeSetup()
        var props = findChild(s, "customPropertiesPanel")
        verify(!props.visible)
        mouseClick(findChild(s, "customPropertiesButton"))
        verify(props.visible)
        compare(findChild(props, "customPropertiesTitle").text, "Custom properties")
        verify(props.showExclusiveArea && props.showHumanDetectionArea)
        var overlay = findChild(s, "setupOverlay")
        verify(overlay.showExclusiveArea)
        verify(s.viewCell.humanDetectionSwitch)
        findChild(props, "exclusiveAreaCheckBox").checked = false
        findChild(props, "humanDetectionAreaCheckBox").checked = false
        verify(!overlay.showExclusiveArea)
        verify(!s.viewCell.humanDetectionSwitch)
        compare(overlay.humanDetectionArea, undefined)
    }
}
