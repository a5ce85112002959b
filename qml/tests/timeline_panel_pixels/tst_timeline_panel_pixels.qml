import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../common/Pixels.js" as Pixels
import "../timeline_panel/PanelSuite.js" as PanelSuite

// Screenshots of the timeline panel: playing at 4x, live with its live button, stopped with its
// controls disabled, with the daylight-saving warning and with a zoom tip. The panel is drawn in
// the preferences' timeline colour; a disabled button blends over it at opacity 0.3.
TestCase {
    id: tc
    name: "TimelinePanelPixels"
    width: 1600
    height: 400
    visible: true
    when: windowShown

    readonly property color panelColour: Preferences.settings.style.common.timeline.backgroundColor

    Rectangle {
        id: scene
        width: 1600
        height: 400
        color: "#101214"
    }
    Component {
        id: panelComponent
        TimelinePanel { x: 62; y: 200; width: 1476; height: 110 }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
    }

    function make(state, props) {
        var panel = createTemporaryObject(panelComponent, scene, props || {})
        verify(panel)
        panel.setPlayState(state)
        PanelSuite.settle(tc, findChild(panel, "timeline"))
        panel.tickTock(Date.parse("2024-05-01T10:07:30Z"))
        // The symbols' fades (150 ms) to their ends: on a loaded machine a fixed wait can end mid-fade.
        var faded = symbols(panel, [])
        verify(faded.length >= 2, "the play button's symbols")
        tryVerify(function () {
            return faded.every(function (s) { return s.opacity === 0 || s.opacity === 1 })
        }, 5000, "the symbols' fades")
        return panel
    }
    function symbols(item, out) {
        if (item.objectName === "playSymbol" || item.objectName === "pauseSymbol")
            out.push(item)
        for (var i = 0; i < item.children.length; ++i)
            symbols(item.children[i], out)
        return out
    }
    function child(panel, name) {
        var c = findChild(panel, name)
        verify(c, name)
        return c
    }
    // grabImage draws the scene itself: waiting for a frame would wait in vain on a still scene
    function shoot(name) {
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath(name))
        return img
    }
    function whole(img, item, colour, step) {
        return Pixels.anyNear(img, scene, item, 0, 0, item.width, item.height, colour, step)
    }
    function brightest(img, item) {
        return Pixels.brightest(img, scene, item, 0, 0, item.width, item.height)
    }
    // white drawn at opacity a over the panel's colour
    function blend(a) {
        var bg = Pixels.channels(panelColour)
        return bg.map(function (c) { return Math.round(255 * a + c * (1 - a)) })
    }
    function close(a, b, step) {
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - b[i]) > step)
                return false
        return true
    }
    function checkBackground(img, panel) {
        verify(Pixels.near(Pixels.pixelOf(img, scene, panel, 4, 4), panelColour, 2),
               Pixels.pixelOf(img, scene, panel, 4, 4))
        verify(Pixels.near(Pixels.pixelOf(img, scene, panel, panel.width - 4, 15), panelColour, 2))
    }

    function test_playing_at_four_times() {
        var panel = make(TimelineStatus.playing, { enabledNextFrameButton: true, enabledPreviousFrameButton: true })
        panel.setSpeed(2)
        var img = shoot("timeline_panel_playing")
        checkBackground(img, panel)
        compare(child(panel, "speedText").text, "4x")
        verify(whole(img, child(panel, "speedText"), "#ffffff", 60), "the speed in white")
        // the pause symbol: two bars, white in full, with the panel's colour between them
        var play = child(panel, "playButton")
        verify(close(brightest(img, play), [255, 255, 255], 6), brightest(img, play))
        var pause = findChild(play, "pauseSymbol")
        verify(Pixels.near(Pixels.pixelOf(img, scene, pause, 12, 12), panelColour, 6),
               Pixels.pixelOf(img, scene, pause, 12, 12))
        verify(whole(img, pause, "#ffffff", 6))
        // the band of the recording intervals: the preferences' gradient, top to bottom
        var band = findChild(child(panel, "timeline"), "intervalSection")
        var style = Preferences.settings.style.common.timeline
        verify(Pixels.near(Pixels.pixelOf(img, scene, band, 30, 0), style.intervalSectionGradientStart, 3),
               Pixels.pixelOf(img, scene, band, 30, 0))
        verify(Pixels.near(Pixels.pixelOf(img, scene, band, 30, band.height - 1), style.intervalSectionGradientEnd, 3),
               Pixels.pixelOf(img, scene, band, 30, band.height - 1))
        // the running play head in the accent colour
        var head = findChild(child(panel, "timeline").indicator, "indicatorHead")
        verify(whole(img, head, _GProperty_.iconColor.accent, 16))
    }

    function test_live_with_its_button() {
        var panel = make(TimelineStatus.live, { enableSwitchToLiveButtonForcely: true })
        var img = shoot("timeline_panel_live")
        checkBackground(img, panel)
        var live = child(panel, "switchToLiveButton")
        verify(live.visible)
        verify(whole(img, live, _GProperty_.iconColor.ok, 12), "the live symbol")
        // play enabled with the play symbol, the steps disabled
        verify(close(brightest(img, child(panel, "playButton")), [255, 255, 255], 6))
        var next = child(panel, "nextFrameButton")
        verify(close(brightest(img, next), blend(0.3), 6), brightest(img, next) + " vs " + blend(0.3))
    }

    function test_stopped_with_its_controls_disabled() {
        var panel = make(TimelineStatus.stop, { enabledNextFrameButton: true })
        var img = shoot("timeline_panel_stop")
        checkBackground(img, panel)
        ;["rewindButton", "playButton", "speedUpButton", "speedDownButton"].forEach(function (name) {
            var b = child(panel, name)
            verify(close(brightest(img, b), blend(0.3), 6), name + " " + brightest(img, b) + " vs " + blend(0.3))
        })
        // the step button is enabled in stop
        verify(close(brightest(img, child(panel, "nextFrameButton")), [255, 255, 255], 6))
        verify(!child(panel, "switchToLiveButton").visible)
    }

    function test_daylight_saving_warning() {
        zoneClock.use("Europe/Berlin")
        var panel = make(TimelineStatus.pause)
        panel.tickTock(Date.parse("2024-03-31T08:00:00Z"))
        var fields = child(panel, "dateTimeControl")
        fields.daylightSavingTip.autoDisappearInterval = 60000
        var picker = fields.timePicker.timePicker
        mouseClick(picker.blocks[0])
        tryCompare(picker, "editing", true)
        "023000".split("").forEach(function (k) { keyClick(k) })
        var tip = fields.daylightSavingTip
        tryCompare(tip, "visible", true)
        var img = shoot("timeline_panel_daylight_saving")
        verify(Pixels.near(Pixels.pixelOf(img, scene, tip, 6, tip.height - 4), Preferences.settings.style.common.importantHintColor, 4),
               Pixels.pixelOf(img, scene, tip, 6, tip.height - 4))
        verify(whole(img, findChild(tip, "tipText"), "#262a33", 40), "the warning's text")
        // over the buttons beside the fields
        var live = child(panel, "switchToLiveButton")
        var centre = live.mapToItem(tip, live.width / 2, live.height / 2)
        verify(centre.x > 0 && centre.x < tip.width && centre.y > 0 && centre.y < tip.height, "the tip covers the live button")
        verify(Pixels.near(Pixels.pixelOf(img, scene, tip, centre.x, centre.y), Preferences.settings.style.common.importantHintColor, 4),
               Pixels.pixelOf(img, scene, tip, centre.x, centre.y))
        // the tip stands right of the picker, the picker shows 01:59:00
        verify(tip.mapToItem(scene, 0, 0).x >= fields.timePicker.mapToItem(scene, fields.timePicker.width, 0).x)
        compare(picker.time, "01:59:00")
    }

    function test_zoom_tip() {
        var panel = make(TimelineStatus.pause)
        mouseClick(child(panel, "zoomOutButton"))
        var tip = child(panel, "zoomButtonTip")
        verify(tip.visible)
        compare(tip.text, "1 hour")
        var img = shoot("timeline_panel_zoom_tip")
        verify(Pixels.near(Pixels.pixelOf(img, scene, tip, 4, tip.height / 2), "#fcfcb2", 4),
               Pixels.pixelOf(img, scene, tip, 4, tip.height / 2))
        verify(whole(img, findChild(tip, "tipText"), "#262a33", 40))
        // above the zoom-out button, pointing at its middle
        var button = child(panel, "zoomOutButton")
        verify(tip.mapToItem(scene, 0, tip.height).y <= button.mapToItem(scene, 0, 0).y)
        fuzzyCompare(tip.mapToItem(scene, tip.width / 2, 0).x, button.mapToItem(scene, button.width / 2, 0).x, 1)
    }
}
