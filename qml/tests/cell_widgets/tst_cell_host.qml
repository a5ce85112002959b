import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite

// The widgets of a real camera cell over the fixture topology and the video stand-in: what the cell
// reports, the row under the pointer and where its requests go.
TestCase {
    id: tc
    name: "CellWidgetHost"
    width: 640
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: ViewCellExt.FakeMedia

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 480; height: 300 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        CellSuite.prepare(panel, fm)
        CameraControlPlugin.clearCalls()
    }
    function cleanup() {
        panel.unload()
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function liveCell(props) {
        // The pointer starts outside the cell.
        mouseMove(tc, tc.width - 1, tc.height - 1)
        var c = createTemporaryObject(cellComponent, tc, props || { nodeID: "C_1" })
        c.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        return c
    }
    function widgets(c) { return findChild(c, "cellWidgets").item }

    function test_widgets_only_for_a_camera() {
        var c = createTemporaryObject(cellComponent, tc)
        compare(findChild(c, "cellWidgets").item, null)
        compare([c.digitalZoomAvailable, c.snapshotAvailable, c.bookmarkAvailable, c.hasRecording],
                [false, false, false, false])
        c.nodeID = "C_1"
        verify(widgets(c) !== null)
        c.openEmap("M_1")
        compare(findChild(c, "cellWidgets").item, null)
    }

    function test_live_cell_reports() {
        var c = liveCell()
        compare([c.digitalZoomAvailable, c.snapshotAvailable, c.bookmarkAvailable, c.hasRecording],
                [true, true, false, false])
    }

    function test_row_follows_the_pointer() {
        var c = liveCell()
        var box = findChild(c, "controlRowBox")
        compare(box.visible, false)
        mouseMove(c, 100, 150)
        tryCompare(box, "visible", true)
        // Top-right corner of the picture.
        var corner = box.mapToItem(c, box.width, 0)
        compare(Math.round(corner.x), c.width)
        // Onto a button of the row: the row stays.
        mouseMove(findChild(c, "playTypeControl"), 5, 5)
        wait(50)
        compare(box.visible, true)
        mouseMove(tc, 600, 380)
        tryCompare(box, "visible", false)
    }

    function test_play_type_selects_then_asks_for_playback() {
        var c = liveCell()
        var heard = []
        c.requireSelectedCell.connect(function () { heard.push("select") })
        c.changeToPlayback.connect(function () { heard.push("playback") })
        mouseMove(c, 100, 150)
        var button = findChild(c, "playTypeControl")
        tryCompare(button, "visible", true)
        compare(button.tooltip.text, "Replay")
        mouseClick(button)
        compare(heard, ["select", "playback"])
    }

    function test_row_swallows_clicks_and_the_wheel() {
        var c = liveCell()
        mouseMove(c, 100, 150)
        var shield = findChild(c, "controlRowShield")
        tryCompare(findChild(c, "controlRowBox"), "visible", true)
        var menus = spy(c, "requireRightClickMenu")
        var selected = spy(c, "requireSelectedCell")
        mouseClick(shield, 1, 1, Qt.RightButton)
        mouseWheel(shield, 1, 1, 0, 120)
        compare(menus.count, 0)
        compare(selected.count, 0)
    }

    function test_circle_steers_panoramic_ptz() {
        var c = liveCell({ nodeID: "S_2/C_7" })
        widgets(c).drawCircleComplete(Qt.point(40, 30), 12)
        var calls = CameraControlPlugin.callsOf("setPanoramicPTZ")
        compare(calls.length, 1)
        compare(calls[0].args[0], "C_7")
        compare(calls[0].args[1], "S_2")
        var area = calls[0].args[2]
        compare([area.x, area.y, area.radius, area.stretch], [40, 30, 12, true])
        compare([area.width, area.height], [findChild(c, "cameraTile").width, findChild(c, "cameraTile").height])
    }

    function test_return_to_map_picture() {
        var c = liveCell({ nodeID: "C_1", hasEmapBinding: true,
                           bindingEmapSource: Qt.resolvedUrl("emap_1200x800.svg") })
        var picture = findChild(c, "emapPicture")
        compare(findChild(c, "returnToEMap").visible, false)
        mouseMove(c, 300, 100)
        tryCompare(picture, "visible", true)
        tryCompare(findChild(c, "returnToEMap"), "visible", true)
        var back = spy(c, "returnToEmap")
        mouseClick(picture)
        compare(back.count, 1)
    }

    function test_zoom_speed_in_the_record() {
        var c = liveCell()
        verify(c.setCellInfo({ zoomSpeed: 7 }))
        compare(c.getCellInfo().zoomSpeed, 7)
    }
}
