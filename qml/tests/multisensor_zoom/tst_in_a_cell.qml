import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "../ptz/PtzBench.js" as PtzBench

// Both widgets in a real camera cell over the fixture topology: the multi-sensor control offered
// for a camera whose stream says multi-sensor (the style allowing it) and its mode reaching the
// picture; the digital zoom opened by the wheel over the cell, switching the PTZ button off.
TestCase {
    id: tc
    name: "MultisensorZoomInACell"
    width: 640
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 480; height: 300 }
    }

    function init() { CellSuite.prepare(panel, fm) }
    function cleanup() {
        panel.unload()
        fm.setStreamFacts("C_1", {})
    }

    function liveCell() {
        return CellSuite.liveCell(tc, cellComponent, fm, { nodeID: "C_1" }, KvViewCellPlayType.live,
                                  KvViewCellPlayState.playing)
    }
    function widgets(c) { return findChild(c, "cellWidgets").item }

    function test_multisensor_control_follows_the_stream() {
        fm.setStreamFacts("C_1", { isMultisensor: true, multisensorInfo: { sensorCount: 4 },
                                   deviceAngleInfo: { horizontal: 180, vertical: 45 } })
        var c = liveCell()
        tryCompare(findChild(c, "cameraTile"), "isMultisensor", true)
        mouseMove(c, 100, 150)
        var control = findChild(c, "multisensorControl")
        tryCompare(control, "visible", true)
        // A multi-sensor cell has no digital zoom.
        verify(!c.digitalZoomAvailable)
        control.layoutPanel.choose("1P2R")
        var effects = findChild(c, "videoEffects")
        compare(effects.multisensorLayoutName, "1P2R")
        compare(control.layoutPanel.layoutName, "1P2R")
        compare(c.getCellInfo().multisensorLayoutInfo.panLocList, [0, -0.5, 0.5])
        // The camera turned plain: no control, no cover.
        fm.setStreamFacts("C_1", { isMultisensor: false })
        tryCompare(findChild(c, "cameraTile"), "isMultisensor", false)
        tryCompare(control, "visible", false)
        compare(effects.multisensorLayoutName, "")
    }

    // With C_1 a PTZ camera: the wheel over the cell opens the zoom while PTZ is off, and takes the
    // camera's own zoom while the PTZ panel is open; the zoom and the PTZ panel never show together.
    function test_wheel_opens_the_zoom_and_the_ptz_panel_closes() {
        PtzBench.prepare(panel, fm)
        var c = liveCell()
        mouseMove(c, 100, 150)
        var button = findChild(c, "ptzButton")
        tryCompare(button, "active", true)
        var ptzPanel = findChild(c, "ptzControlPanel")
        mouseClick(button.item)
        compare([ptzPanel.visible, widgets(c).ptzEnabled], [true, true])
        mouseWheel(c, 200, 150, 0, 120)
        mouseWheel(c, 200, 150, 0, 120)
        verify(!c.digitalZoomLaunched)
        mouseClick(button.item)
        compare([ptzPanel.visible, widgets(c).ptzEnabled], [false, false])
        mouseWheel(c, 200, 150, 0, 120)
        verify(!c.digitalZoomLaunched)
        mouseWheel(c, 200, 150, 0, 120)
        verify(c.digitalZoomLaunched)
        compare(widgets(c).getDZInfo().launched, true)
        // The PTZ button back on closes the zoom; a zoom opened again switches PTZ off.
        mouseMove(c, 100, 150)
        mouseClick(button.item)
        compare([ptzPanel.visible, c.digitalZoomLaunched], [true, false])
        widgets(c).openDigitalZoom(Qt.point(10, 10), 2)
        compare([ptzPanel.visible, button.item.checked, widgets(c).ptzEnabled], [false, false, false])
    }
}
