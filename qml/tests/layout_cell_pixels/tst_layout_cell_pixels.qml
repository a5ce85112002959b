import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvLayout"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite

// A 2 x 2 layout of layout cells as drawn: C_1 live (selected, with its merge frame), S_2/C_7 in
// playback, both under their information bars, an empty cell, and C_4 refused (gone from the
// logical tree).
TestCase {
    id: tc
    name: "LayoutCellPixels"
    width: 800
    height: 450
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var models

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell {
            cellRect: Qt.rect(parent.x, parent.y, parent.width, parent.height)
            layoutPanelSize: Qt.size(layout.width, layout.height)
        }
    }

    Rectangle {
        id: scene
        width: 800; height: 450
        color: "#202225"
        KvLayout { id: layout; anchors.fill: parent; displayCellItem: cellComponent }
    }

    function near(got, hex) {
        var want = [1, 3, 5].map(function (k) { return parseInt(hex.substr(k, 2), 16) })
        return Math.abs(got.r * 255 - want[0]) <= 10 && Math.abs(got.g * 255 - want[1]) <= 10
                && Math.abs(got.b * 255 - want[2]) <= 10
    }

    function initTestCase() {
        models = CellSuite.prepare(panel, fm)
        verify(panel.decorate(models.logicalTree, { "LT_4": { cameraNodeIDRole: "C_4-removed" } }))
    }

    function cleanupTestCase() {
        fm.reset()
        panel.unload()
    }

    // The cell's background is left out while the picture covers the whole cell, and drawn where it
    // shows: beside a fitted picture, under the bars, in a stopped cell. A cell of 600 x 450 (C_1 is
    // 16:9) in a layout of one.
    function test_background_behind_the_picture_data() {
        return [
            { tag: "plain picture", resample: -1, bars: false, covered: true },
            { tag: "resampled by the tile", resample: 0, bars: false, covered: true },
            { tag: "under digital zoom", resample: -1, bars: false, zoom: true, covered: true },
            { tag: "information bars", resample: -1, bars: true, covered: false },
            { tag: "fitted, bands above and below", resample: -1, bars: false, fitted: true, covered: false },
            { tag: "fitted, resampled", resample: 0, bars: false, fitted: true, covered: false },
            { tag: "stopped", resample: -1, bars: false, stop: true, covered: false }
        ]
    }
    function test_background_behind_the_picture(data) {
        ClientSettingsPlugin.viewCellResampleType = data.resample
        layout.setScheme({ cellnumber: 1, cellRect: [[0, 0, 0.75, 1]] })
        var cell = layout.getCellItem(0)
        var options = cell.displayOptions
        cell.displayOptions = data.bars ? [["camName"], []] : [[], []]
        cell.originalRatio = !!data.fitted
        cell.nodeID = "C_1"
        cell.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(cell.playState, KvViewCellPlayState.playing)
        compare(findChild(cell, "topInformationBar").active, data.bars)
        if (data.zoom) {
            cell.openDigitalZoom(Qt.point(100, 50), 2)
            verify(cell.digitalZoomLaunched)
        }
        if (data.stop) {
            cell.stop()
            tryCompare(cell, "playState", KvViewCellPlayState.stopped)
        }
        // (the video item takes the stream's format on its own turn)
        tryCompare(findChild(cell, "cellBackground"), "visible", !data.covered)
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("background_" + data.tag.replace(/[^a-z]+/g, "_")))
        // Where the background shows: the edges of the cell (the picture reaches them when it
        // covers the cell; fitted, the bands above and below; bars in the picture).
        var edge = image.pixel(590, 445)
        if (data.covered)
            verify(near(edge, "#c83c28"), "picture at the edge: " + edge)
        else if (data.fitted || data.stop)
            verify(near(edge, "#181a1c"), "background at the edge: " + edge)
        cell.closeDigitalZoom()
        cell.reset()
        cell.displayOptions = options
        ClientSettingsPlugin.viewCellResampleType = -1
    }

    function test_live_playback_empty_refused() {
        layout.setScheme(Layout.getLayout_2x2())
        var live = layout.getCellItem(0), recorded = layout.getCellItem(1), empty = layout.getCellItem(2),
            refused = layout.getCellItem(3)
        live.nodeID = "C_1"
        recorded.nodeID = "S_2/C_7"
        refused.nodeID = "C_4"
        live.cellSelected = true
        live.play(KvViewCellPlayType.live)
        recorded.playback("S_2/C_7", Date.parse("2026-01-05T10:00:05Z"))
        refused.play(KvViewCellPlayType.live)
        verify(!refused.hasPermission)
        wait(0)
        fm.advance(1000)
        compare([live.playState, recorded.playState, empty.playState, refused.playState],
                [KvViewCellPlayState.playing, KvViewCellPlayState.playing, KvViewCellPlayState.stopped,
                 KvViewCellPlayState.stopped])
        verify(empty.isEmpty)
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("live_playback_empty_refused"))
        // The centres: the clips' colours where something plays, the cell's background on the
        // empty one; the refused one under its bar (the camera's name) and its no-permission cover.
        verify(near(image.pixel(200, 112), "#c83c28"), "live: " + image.pixel(200, 112))
        verify(near(image.pixel(600, 112), "#28a0a0"), "playback: " + image.pixel(600, 112))
        verify(near(image.pixel(200, 337), "#181a1c"), "empty: " + image.pixel(200, 337))
        verify(near(image.pixel(790, 245), "#25282b"), "refused, its bar: " + image.pixel(790, 245))
        verify(near(image.pixel(790, 440), "#181a1c"), "refused, its cover: " + image.pixel(790, 440))
        compare(findChild(refused, "statusCover").state, "authFailed")
        // The merge frame on the live cell's edges, in the global colour; none on the others.
        var frame = findChild(live, "mergedBorder")
        verify(frame.visible)
        compare(frame.shownFrame, Qt.rect(0, 0, 400, 225))
        var global = String(frame.globalColor)
        compare(String(image.pixel(1, 60)), global)
        compare(String(image.pixel(398, 60)), global)
        compare(String(image.pixel(60, 1)), global)
        compare(String(image.pixel(60, 223)), global)
        verify(!findChild(recorded, "mergedBorder").visible)
        verify(String(image.pixel(401, 60)) !== global)
    }
}
