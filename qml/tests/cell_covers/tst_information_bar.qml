import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellCameraInfoCover"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellCameraInfoCover/InformationBar.js" as InformationBar

// A camera cell's information bars: the entries of the chosen keys, their texts and times, the bar's
// row with its overflow mark, the pointer over it, and the status badge.
TestCase {
    id: tc
    name: "CellInformationBar"
    width: 600
    height: 300
    visible: true
    when: windowShown

    readonly property string format: _GProperty_.sysDateFmt + " hh:mm:ss"
    readonly property real at: Date.parse("2026-01-05T10:00:00Z")

    Component {
        id: logicComponent
        InformationBarLogic {
            camName: "Camera 1"
            resolution: "1920x1080"
            codec: "H264"
            throughput: "25.00 fps 2.00 Mbit/s"
            isConnected: true
            isLive: true
        }
    }
    Component { id: iconComponent; CameraStatusIcon {} }

    // A bar over a mouse area that counts the clicks reaching it.
    Component {
        id: benchComponent
        Item {
            width: 400; height: 200
            property alias bar: bar
            property int clicks: 0
            MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
            InformationBar { id: bar; width: 400; cellSize: Qt.size(400, 200); hoverDelay: 100 }
        }
    }

    function init() {
        verify(zoneClock.use("Australia/Perth"))
        benchControl.clearConsole()
    }

    function text(value) { return { type: "text", value: value } }

    function test_entries_data() {
        return [
            { tag: "connected", connected: true, keys: ["status", "camName", "serverTime"],
              want: [{ type: "status", value: [true, false] }, { type: "text", value: "Camera 1" }, "serverTime"] },
            { tag: "disconnected", connected: false, keys: ["status", "camName", "serverTime"],
              want: [{ type: "text", value: "Camera 1" }] },
            { tag: "every text", connected: true, keys: ["codec", "resolution", "throughput"],
              want: [text("H264"), text("1920x1080"), text("25.00 fps 2.00 Mbit/s")] },
            { tag: "none", connected: true, keys: [], want: [] },
            { tag: "not a list", connected: true, keys: "camName", want: [] }
        ]
    }
    function test_entries(data) {
        var logic = createTemporaryObject(logicComponent, tc, { isConnected: data.connected, streamingTimestamp: at })
        var want = data.want.map(function (w) { return w === "serverTime" ? text(logic.serverTime) : w })
        compare(logic.getOptionsInfo(data.keys), want)
        compare(logic.hasDisplayOptions(logic.getOptionsInfo(data.keys)), want.length > 0)
    }

    function test_unknown_key_is_logged_and_skipped() {
        var logic = createTemporaryObject(logicComponent, tc)
        compare(logic.getOptionsInfo(["camName", "bogus", "serverInfoPlugin", "codec"]), [text("Camera 1"), text("H264")])
        // once each, however often the entries are made again
        logic.getOptionsInfo(["bogus"])
        var lines = benchControl.consoleMessages().filter(function (l) { return l.indexOf("unknown display option") >= 0 })
        compare(lines.length, 2)
        verify(lines[0].indexOf("\"bogus\"") >= 0, lines[0])
    }

    function test_show_camera_time_data() {
        return [
            { tag: "top", options: [["status", "cameraTime"], []], shows: true },
            { tag: "bottom", options: [["status"], ["cameraTime"]], shows: true },
            { tag: "server time only", options: [["status", "camName", "serverTime"], []], shows: false },
            { tag: "a third list is no bar", options: [[], [], ["cameraTime"]], shows: false },
            { tag: "not lists", options: "cameraTime", shows: false }
        ]
    }
    function test_show_camera_time(data) {
        var logic = createTemporaryObject(logicComponent, tc)
        compare(logic.showCameraTime(data.options), data.shows)
    }

    function test_tooltip_text_data() {
        var status = { type: "status", value: [true, false] }
        return [
            { tag: "status and two texts", info: [status, text("A"), text("B")], tip: "A\nB" },
            { tag: "no text entry", info: [status], tip: "" },
            { tag: "nothing", info: [], tip: "" }
        ]
    }
    function test_tooltip_text(data) {
        compare(InformationBar.getTooltipText(data.info), data.tip)
    }

    // Server time in the server's zone (Perth, UTC+8) in the system date format; the camera's own
    // time is its clock's wall time while live, the server's time in playback.
    function test_times() {
        var logic = createTemporaryObject(logicComponent, tc, { streamingTimestamp: at })
        compare(logic.dateTimeFormat, format)
        compare(logic.serverTime, zoneClock.dateTimeString(at, format))
        verify(logic.serverTime.indexOf(" 18:00:00") > 0, logic.serverTime)
        compare(logic.cameraTime.substr(-9), " 10:00:00")
        compare(logic.cameraTime, zoneClock.localDateTimeString(at, format))
        logic.isLive = false
        compare(logic.cameraTime, logic.serverTime)
    }

    function test_row_and_overflow_data() {
        return [
            { tag: "fits", texts: ["Camera 1", "H264"], overflow: false },
            { tag: "too long", texts: ["A camera with a very long name indeed", "2026-01-05 18:00:00",
                                       "25.00 fps 2.00 Mbit/s", "1920x1080"], overflow: true }
        ]
    }
    function test_row_and_overflow(data) {
        var bench = createTemporaryObject(benchComponent, tc)
        var bar = bench.bar
        bar.info = [{ type: "status", value: [true, false] }].concat(data.texts.map(text))
        benchControl.waitForFrame(bar)
        compare(bar.height, 36)
        compare(String(bar.color), "#25282b")
        compare(bar.spacing, 18)
        var mark = findChild(bar, "overflowMark")
        compare(mark.visible, data.overflow)
        compare(mark.x + mark.width, bar.width)
        compare(mark.height, bar.height)
        compare(String(mark.color), String(bar.color))
        var row = findChild(bar, "informationRow")
        compare(row.children.length, data.texts.length + 2)   // the entries and the repeater
        var badge = findChild(row, "statusEntry")
        compare(badge.height, 24)
        fuzzyCompare(badge.mapToItem(bar, 0, badge.height / 2).y, bar.height / 2, 0.5)
    }

    // New values of the same keys change the shown texts in place.
    function test_values_update_in_place() {
        var bench = createTemporaryObject(benchComponent, tc)
        bench.bar.info = [text("10:00:00")]
        var shown = findChild(bench.bar, "textEntry")
        bench.bar.info = [text("10:00:01")]
        compare(findChild(bench.bar, "textEntry"), shown)
        compare(shown.text, "10:00:01")
    }

    function test_clicks_go_through_and_hover_shows_the_texts() {
        var bench = createTemporaryObject(benchComponent, tc)
        var bar = bench.bar
        bar.info = [{ type: "status", value: [true, false] }, text("A"), text("B")]
        mouseClick(bar, 200, 10)
        compare(bench.clicks, 1)
        var tip = findChild(bar, "informationBarTip")
        mouseMove(bar, 50, 10)
        verify(!tip.visible)
        mouseMove(bar, 60, 12)
        tryCompare(tip, "visible", true, 1000)
        compare(tip.text, "A\nB")
        compare(tip.x, 60)
        compare(tip.y, 27)
        mouseMove(bench, 200, 150)
        tryCompare(tip, "visible", false)
    }

    function test_status_badge_data() {
        var style = Preferences.settings.style.common
        return [
            { tag: "live", live: true, recording: false, text: "LIVE", colour: style.playState.liveColor },
            { tag: "playback", live: false, recording: false, text: "PLAYBACK", colour: style.playState.playbackColor },
            { tag: "live, recording", live: true, recording: true, text: "LIVE", colour: style.playState.liveColor }
        ]
    }
    function test_status_badge(data) {
        var icon = createTemporaryObject(iconComponent, tc, { isLive: data.live, isRecording: data.recording,
                                                             fontSize: 13, margin: 6 })
        var label = findChild(icon, "playStateText"), mark = findChild(icon, "recordingMark")
        compare(label.text, data.text)
        compare(label.font.pixelSize, 13)
        compare(String(icon.color), data.colour)
        compare(icon.radius, Preferences.settings.style.common.radius)
        compare(mark.visible, data.recording)
        var content = data.recording ? label.width + 5 + mark.width : label.width
        compare(icon.width, content + 12)
        compare(icon.height, 30)
    }
}
