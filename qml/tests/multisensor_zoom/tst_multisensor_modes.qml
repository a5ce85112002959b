import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import KExtension.ShaderEffect 1.0 as KorvQuick
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMultisensorWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMultisensorWidget/MultisensorData.js" as MultisensorData

// The multi-sensor cover over the fixture's multi-sensor camera (C_24): the modes' cells, views and
// starting values, the record written back and restored, the regions' outlines on the panorama with
// their drag and wheel, and the mode pop-up of the cell's button.
TestCase {
    id: tc
    name: "MultisensorModes"
    width: 600
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property int rect: KorvQuick.MultisensorShaderEffect.DewarpRectilinear
    readonly property int panorama: KorvQuick.MultisensorShaderEffect.DewarpUnwarpPanorama

    Component { id: sceneComponent; MultisensorScene {} }
    Component {
        id: controlComponent
        Item {
            property alias control: control
            width: 400; height: 300
            ViewCellMultisensorControl {
                id: control
                x: 300; width: 30; height: 30
                panelVisualBoundaryParent: parent
            }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
    }
    function cleanupTestCase() { fm.reset() }

    function playing() {
        var s = createTemporaryObject(sceneComponent, tc)
        s.tile.camId = "C_24"
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        verify(s.tile.isMultisensor)
        return s
    }
    function view(s, i) { return findChild(s.cover, "multisensorView_" + i) }
    function cell(s, i) { return findChild(s.cover, "multisensorCell_" + i) }
    function outlines(s) { return findChild(cell(s, 0), "multisensorPanoramaMouse").list }
    // Where a region's centre lies on the panorama cell, in its pixels.
    function centreOf(s, i) {
        var p = view(s, 0).viewPointOf(view(s, i).pan, view(s, i).tilt)
        return Qt.point(p.x * cell(s, 0).width, p.y * cell(s, 0).height)
    }

    function test_modes_data() {
        var third = 1 / 3
        return [
            { tag: "1P", rects: [[0, 0, 1, 1]], types: [panorama], pan: [0], tip: "Panorama" },
            { tag: "1R", rects: [[0, 0, 1, 1]], types: [rect], pan: [0], tip: "Region" },
            { tag: "1P2R", rects: [[0, 0, 1, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]],
              types: [panorama, rect, rect], pan: [0, -0.5, 0.5], tip: "1 Panorama + 2 Regions" },
            { tag: "1P3R", rects: [[0, 0, 1, 0.5], [0, 0.5, third, 0.5], [third, 0.5, third, 0.5], [2 * third, 0.5, third, 0.5]],
              types: [panorama, rect, rect, rect], pan: [0, -0.5, 0, 0.5], tip: "1 Panorama + 3 Regions" }
        ]
    }
    // Each mode's cells, the panorama among them, and the starting values: tilt 0 and zoom 1 everywhere.
    function test_modes(data) {
        var s = playing()
        s.cover.setLayoutScheme(data.tag, 0, [], 7)
        compare(s.cover.layoutName, data.tag)
        compare(MultisensorData.layout(data.tag).tip, data.tip)
        var info = s.cover.getLayoutInfo()
        var zeros = data.pan.map(function () { return 0 }), ones = data.pan.map(function () { return 1 })
        compare(info, { layoutName: data.tag, panoramaIdx: data.types[0] === panorama ? 0 : -1,
                        scheme: { cellnumber: data.rects.length, cellRect: data.rects },
                        panLocList: data.pan, tiltLocList: zeros, zoomValueList: ones })
        for (var i = 0; i < data.types.length; ++i) {
            var c = cell(s, i), v = view(s, i)
            fuzzyCompare(c.x, data.rects[i][0] * 600, 1e-6)
            fuzzyCompare(c.y, data.rects[i][1] * 300, 1e-6)
            fuzzyCompare(c.width, data.rects[i][2] * 600, 1e-6)
            compare(v.dewarpType, data.types[i], "cell " + i)
            compare([v.pan, v.tilt, v.zoom], [data.pan[i], 0, 1], "cell " + i)
        }
        // Outlines on the panorama for the regions of the combined modes only.
        var combined = data.types.length > 1
        compare(findChild(cell(s, 0), "multisensorOutlines").visible, combined)
        compare(outlines(s).map(function (o) { return o.index }), combined ? data.types.slice(1).map(function (t, k) { return k + 1 }) : [])
    }

    // Only the regions take the record's values and write theirs back; the record round-trips.
    function test_values_of_regions_only() {
        var s = playing()
        s.cover.setLayoutInfo({ layoutName: "1P2R", panLocList: [0.7, -0.25, 0.25], tiltLocList: [0.3, 0.1, -0.1],
                                zoomValueList: [3, 2, 1.5] })
        compare([view(s, 0).pan, view(s, 0).tilt, view(s, 0).zoom], [0, 0, 1])
        compare([view(s, 1).pan, view(s, 1).tilt, view(s, 1).zoom], [-0.25, 0.1, 2])
        compare([view(s, 2).pan, view(s, 2).tilt, view(s, 2).zoom], [0.25, -0.1, 1.5])
        // The mouse steers a region: its record follows.
        mouseDrag(view(s, 2), 100, 60, -50, 0)
        var info = s.cover.getLayoutInfo()
        verify(info.panLocList[2] > 0.25, "dragged left, the region turns right: " + info.panLocList[2])
        compare(info.panLocList[2], view(s, 2).pan)
        mouseWheel(view(s, 1), 50, 50, 0, 3 * 120)
        fuzzyCompare(s.cover.getLayoutInfo().zoomValueList[1], 2 * Math.pow(1.05, 3), 1e-9)
        compare(s.cover.getLayoutInfo().panLocList[0], 0.7)
        // The record given back restores the same cover.
        info = s.cover.getLayoutInfo()
        var other = playing()
        other.cover.setLayoutInfo(info)
        compare(other.cover.getLayoutInfo(), info)
        compare(view(other, 2).pan, info.panLocList[2])
    }

    function test_default_and_empty_records_data() {
        return [
            { tag: "empty record", record: {} },
            { tag: "unknown mode", record: { layoutName: "4R" } },
            { tag: "wrong list length", record: { layoutName: "1P3R", panLocList: [0, 1] } },
            { tag: "set default", record: null }
        ]
    }
    function test_default_and_empty_records(data) {
        var s = playing()
        s.cover.setLayoutScheme("1P3R")
        if (data.record)
            s.cover.setLayoutInfo(data.record)
        else
            s.cover.setDefaultInfo()
        compare(s.cover.getLayoutInfo(), { layoutName: "1P", panoramaIdx: 0, scheme: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] },
                                           panLocList: [], tiltLocList: [], zoomValueList: [] })
        compare(view(s, 0).dewarpType, panorama)
    }

    // Dragging inside a region's outline turns that region to the pointer; the others stay.
    function test_drag_inside_an_outline() {
        var s = playing()
        s.cover.setLayoutScheme("1P3R")
        var mouse = findChild(cell(s, 0), "multisensorPanoramaMouse")
        var from = centreOf(s, 1)
        var pans = [view(s, 2).pan, view(s, 3).pan]
        mousePress(mouse, from.x, from.y)
        mouseMove(mouse, from.x + 40, from.y + 10)
        mouseRelease(mouse, from.x + 40, from.y + 10)
        var to = centreOf(s, 1)
        fuzzyCompare(to.x, from.x + 40, 1)
        fuzzyCompare(to.y, from.y + 10, 1)
        compare(s.cover.getLayoutInfo().panLocList[1], view(s, 1).pan)
        compare([view(s, 2).pan, view(s, 3).pan], pans)
        // The outline follows its region.
        var moved = outlines(s).filter(function (o) { return o.index === 1 })[0].points
        verify(moved.some(function (p) { return p.x > from.x + 40 }), "the outline moved right")
    }

    // The wheel on a region's outline zooms that region within 1 to 4.
    function test_wheel_on_an_outline() {
        var s = playing()
        s.cover.setLayoutScheme("1P2R")
        var mouse = findChild(cell(s, 0), "multisensorPanoramaMouse")
        var at = centreOf(s, 2)
        for (var i = 0; i < 40; ++i)
            mouseWheel(mouse, at.x, at.y, 0, 120)
        compare(view(s, 2).zoom, 4)
        compare(view(s, 1).zoom, 1)
        compare(s.cover.getLayoutInfo().zoomValueList, [1, 1, 4])
        at = centreOf(s, 2)
        for (i = 0; i < 60; ++i)
            mouseWheel(mouse, at.x, at.y, 0, -120)
        compare(view(s, 2).zoom, 1)
    }

    // The pop-up groups the modes; choosing one asks for its scheme with its panorama's index.
    function test_pop_up() {
        var model = createTemporaryQmlObject("import 'qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMultisensorWidget'; MultisensorLayoutModel {}", tc)
        var groups = []
        for (var g = 0; g < model.count; ++g) {
            var modes = model.get(g).childModelRole, names = []
            for (var m = 0; m < modes.count; ++m)
                names.push(modes.get(m).name)
            groups.push([model.get(g).nameRole, names])
        }
        compare(groups, [["PanoramaAndRegion", ["1P", "1R"]], ["Combined", ["1P2R", "1P3R"]]])

        var host = createTemporaryObject(controlComponent, tc)
        var asked = createTemporaryObject(spyComponent, tc, { target: host.control, signalName: "setMultisensorLayoutScheme" })
        compare(host.control.layoutPanel.layoutName, "1P")
        var button = findChild(host.control, "multisensorButton")
        compare(button.tooltip.text, "Multi-Sensor display mode")
        mouseClick(button)
        var panel = host.control.layoutPanel
        tryCompare(panel, "opened", true)
        verify(button.checked)
        mouseClick(findChild(panel.contentItem, "multisensorMode_1P3R"))
        compare(asked.count, 1)
        compare(asked.signalArguments[0][0], "1P3R")
        compare(asked.signalArguments[0][1], 4)
        compare(asked.signalArguments[0][3], 0)
        tryCompare(panel, "opened", false)
        verify(!button.checked)
    }
}
