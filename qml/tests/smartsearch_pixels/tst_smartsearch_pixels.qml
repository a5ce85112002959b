import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchSetup"
import "../common"
import "../common/Pixels.js" as Pixels
import "../CameraTopology.js" as CameraTopology

// The smart search screens drawn: the region set-up over camera C_1's decoded picture with a drawn
// region, its analytics areas and the custom-properties panel; the criteria panel with each form
// and the range tip of an emptied box.
TestCase {
    id: tc
    name: "SmartSearchPixels"
    width: 1000
    height: 900
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    // the colour of camera C_1's picture in the stream fixture
    readonly property color cameraColour: "#c83c28"
    readonly property color outline: "#ff00ff"

    FixtureMainPanel { id: panel }

    Rectangle {
        id: scene
        width: 1000
        height: 900
        color: "#101214"
        SetupPanel {
            id: setup
            x: 10; y: 10
            width: 640; height: 396
            enablePolygonRegionSetup: true
        }
        SearchCriteriaPanel {
            id: criteriaPanel
            x: 660; y: 10
            width: 320; height: 880
            slideDuration: 0
            smartSearchKey: "pixels-key"
        }
    }

    function initTestCase() {
        CameraTopology.load(panel, modelFixture)
        framework.set("host", "10.0.0.100")
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        ServerInfoPlugin.httpsPort = 3455
        ServerInfoPlugin.httpPort = 3454
        ClientSettingsPlugin.substationStreamingRelay = false
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        criteriaPanel.open()
    }
    function cleanupTestCase() {
        setup.stop()
        panel.unload()
    }

    function test_1_setup_panel() {
        var canvas = findChild(setup, "searchRegionsCanvas")
        canvas.normalBorderColor = outline
        canvas.lineWidth = 3
        setup.nodeID = "C_1"
        tryCompare(setup.viewCell, "camId", "C_1")
        wait(0)
        fm.advance(400)
        tryCompare(setup.viewCell, "playState", KvViewCellPlayState.playing)
        setup.setPointList([{ x: 120, y: 60, isFirst: true, isLast: false }, { x: 520, y: 90, isFirst: false, isLast: false },
                            { x: 300, y: 320, isFirst: false, isLast: true }])
        mouseClick(findChild(setup, "customPropertiesButton"))
        var props = findChild(setup, "customPropertiesPanel")
        verify(props.visible)
        var bar = findChild(setup, "setupInformationBar")
        tryVerify(function () { return bar.visible })
        // the region canvas repaints on its timer: a paint from now on has the points, then that paint on screen
        var painted = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", tc)
        painted.target = canvas
        painted.wait(10000)
        verify(benchControl.drawNow(scene), "a frame drawn")
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("setup_panel"))

        // the decoded picture fills the video area
        var area = findChild(setup, "setupVideoArea")
        compare(Pixels.mismatch(image, scene, area, 30, 330, cameraColour, 24), "")
        // the region's outline in the polygon's colour, along its first edge
        for (var t = 0.25; t < 0.8; t += 0.25) {
            var x = 120 + 400 * t, y = 60 + 30 * t
            verify(Pixels.anyNear(image, scene, canvas, x - 3, y - 3, 7, 7, outline, 40), "outline at " + x + "," + y)
        }
        // the information bar under the video, in its own colour
        var barTop = bar.mapToItem(area, 0, 0).y
        verify(barTop >= area.height, "bar top " + barTop)
        compare(Pixels.mismatch(image, scene, bar, bar.width - 4, bar.height / 2, "#25282b", 12), "")
        // the custom-properties panel over the video
        compare(Pixels.mismatch(image, scene, props, props.width - 6, 6, "#2a2d31", 10), "")
    }

    function test_2_criteria_forms_data() {
        return [
            { tag: "smart search I", support: false, name: "criteria_smart_search_i" },
            { tag: "smart search II with the range tip", support: true, name: "criteria_smart_search_ii" }
        ]
    }
    function test_2_criteria_forms(data) {
        criteriaPanel.isSupportSmartSearchII = data.support
        criteriaPanel.selectedNodeId = "C_1"
        var form = criteriaPanel.criteriaForm
        var hint = findChild(criteriaPanel, "smartSearchIOnlyHint")
        var tip = null
        if (data.support) {
            findChild(form, "timeFilterSwitch").checked = true
            findChild(form, "minActivityDurationBox").text = ""
            tip = findChild(form, "minActivityDurationTip")
            verify(tip.visible)
        }
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(data.name))
        compare(hint.visible, !data.support)
        // the hint stands below the criteria's scrolled fields, not over the last of them
        var area = findChild(criteriaPanel, "criteriaScrollArea")
        var areaBottom = area.mapToItem(scene, 0, area.height).y
        if (hint.visible)
            verify(hint.mapToItem(scene, 0, 0).y >= areaBottom, "hint top " + hint.mapToItem(scene, 0, 0).y + ", fields to " + areaBottom)
        var shown = data.support ? tip : hint
        // the hint and the tip are written in the warning yellow
        verify(Pixels.anyNear(image, scene, shown, 0, 0, Math.min(shown.width, 200), shown.height, "#f0c20d", 60),
               data.tag)
        // the search button is disabled by the emptied box only
        compare(findChild(criteriaPanel, "searchButton").enabled, !data.support)
    }
}
