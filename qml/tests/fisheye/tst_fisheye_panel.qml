import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData

// The fisheye button and its pop-up of display modes: groups, place, tips, choosing and closing;
// and the auto-pan strip.
TestCase {
    id: tc
    name: "FisheyePanel"
    width: 640
    height: 600
    visible: true
    when: windowShown

    Component {
        id: sceneComponent
        Item {
            property alias control: control
            property alias boundary: boundary
            anchors.fill: parent
            Item {
                id: boundary
                x: 20; y: 10; width: 400; height: 580
            }
            ViewCellFisheyeControl {
                id: control
                x: 380; y: 20
                width: 30; height: 30
                layoutName: "1O"
                panelVisualBoundaryParent: boundary
            }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function scene(props) {
        mouseMove(tc, tc.width - 1, tc.height - 1)
        var s = createTemporaryObject(sceneComponent, tc)
        for (var k in (props || {}))
            s.control[k] = props[k]
        return s
    }
    function panel(s) { return findChild(s.control, "fisheyeLayoutPanel") }
    function mode(s, name) { return findChild(panel(s).contentItem, "fisheyeMode_" + name) }
    function open(s) {
        mouseClick(findChild(s.control, "fisheyeButton"))
        tryCompare(panel(s), "opened", true)
        // Its groups are laid out by the next frame.
        benchControl.waitForFrame(s)
    }
    function shownModes(s) {
        return FisheyeData.layouts.map(function (l) { return l.name }).filter(function (n) { return mode(s, n) !== null })
    }

    function test_button() {
        var s = scene()
        var button = findChild(s.control, "fisheyeButton")
        compare(button.tooltip.text, "Fisheye display mode")
        compare(button.iconSource.toString().indexOf("btn_cell_fisheye_dewarp.svg") >= 0, true)
        open(s)
        verify(button.checked)
        compare(button.iconSource.toString().indexOf("btn_cell_fisheye_dewarp_selected.svg") >= 0, true)
        mouseClick(button)
        tryCompare(panel(s), "opened", false)
        verify(!button.checked)
    }

    // The groups and their modes, as the pop-up shows them for each mounting.
    function test_groups_data() {
        return [
            { tag: "ceiling", mount: FisheyeData.mountType.ceiling,
              want: ["1O", "1O3R", "1O8R", "1P", "2P", "1R", "Quad-View", "Linked Quad-View"] },
            { tag: "wall", mount: FisheyeData.mountType.wall, want: ["1O", "1O3R", "1P", "1R", "Quad-View"] }
        ]
    }
    function test_groups(data) {
        var s = scene({ mountType: data.mount })
        open(s)
        compare(shownModes(s), data.want)
        var groups = createTemporaryQmlObject("import 'qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget'; FisheyeLayoutModel {}", tc)
        compare([groups.get(0).nameRole, groups.get(1).nameRole, groups.get(2).nameRole], ["Original", "Panorama", "Region"])
        // Under the button, inside the boundary: its right edge keeps it from going past.
        var p = panel(s).contentItem.parent.mapToItem(s.boundary, 0, 0)
        compare(panel(s).width, 184)
        compare(p.x + panel(s).width <= s.boundary.width + 0.5, true)
        var buttonBottom = s.control.mapToItem(s.boundary, 0, s.control.height).y
        fuzzyCompare(p.y, buttonBottom, 0.5)
    }

    function test_tip_after_a_second() {
        var s = scene()
        open(s)
        var item = mode(s, "1O8R")
        compare(item.tipShown, false)
        var shown = Timing.watch(item, "tipShown")
        var moved = Date.now()
        mouseMove(item, 10, 10)
        tryCompare(item, "tipShown", true, 10000)
        var after = Timing.after(shown, moved)
        verify(after >= 500, "shown after " + after + " ms")
        compare(findChild(item, "fisheyeModeTip").children[0].text, "1 Original + 8 Regions")
    }

    // Another mode asks for it and closes; the current one only closes.
    function test_choose_data() {
        return [
            { tag: "another", name: "Quad-View", want: [["Quad-View", 4, FisheyeData.grid2x2, -1, false, false]] },
            { tag: "panorama", name: "2P", want: [["2P", 2, [[0, 0, 1, 0.5], [0, 0.5, 1, 0.5]], -1, true, true]] },
            { tag: "the current one", name: "1O", want: [] }
        ]
    }
    function test_choose(data) {
        var s = scene()
        var asked = createTemporaryObject(spyComponent, tc, { target: s.control, signalName: "setLayoutScheme" })
        open(s)
        mouseClick(mode(s, data.name))
        tryCompare(panel(s), "opened", false)
        compare(asked.count, data.want.length)
        for (var i = 0; i < data.want.length; ++i)
            compare(Array.prototype.slice.call(asked.signalArguments[i]), data.want[i])
    }

    // It closes when the button hides, on a press elsewhere, and after a while without the pointer.
    function test_closing_data() {
        return [{ tag: "button hidden" }, { tag: "press outside" }, { tag: "idle" }]
    }
    function test_closing(data) {
        var s = scene()
        panel(s).idleInterval = 300
        open(s)
        if (data.tag === "button hidden") {
            s.control.visible = false
            compare(panel(s).opened, false)
            verify(!findChild(s.control, "fisheyeButton").checked)
        } else if (data.tag === "press outside") {
            mouseClick(tc, 600, 580)
            tryCompare(panel(s), "opened", false)
        } else {
            // The pointer on it keeps it open.
            mouseMove(mode(s, "1P"), 5, 5)
            wait(600)   // twice the idle time
            verify(panel(s).opened)
            mouseMove(tc, 600, 10)
            tryCompare(panel(s), "opened", false, 10000)
        }
    }

    function test_auto_pan_strip() {
        var strip = createTemporaryQmlObject("import 'qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget'; AutoPanControl {}", tc)
        compare([strip.width, strip.height, strip.speed], [300, 40, 1])
        var toggled = createTemporaryObject(spyComponent, tc, { target: strip, signalName: "toggleAutoPan" })
        var button = findChild(strip, "fisheyeAutoPanButton")
        compare([button.width, button.height, button.tooltip.text], [70, 40, "Fisheye auto pan"])
        mouseClick(button)
        compare(toggled.count, 1)
        var slider = findChild(strip, "fisheyeAutoPanSpeed")
        compare([slider.minimumValue, slider.maximumValue, slider.stepSize], [1, 5, 1])
        slider.value = 4
        compare(strip.speed, 4)
    }
}
