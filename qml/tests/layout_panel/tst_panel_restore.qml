import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "PanelSuite.js" as PanelSuite

// A saved view's cells restored into a panel of real cells, and read back.
PanelTestCase {
    id: tc
    name: "LayoutPanelRestore"

    function widgets(c) { return findChild(c, "cellWidgets").item }
    function settle() {
        wait(0)
        fm.advance(200)
    }

    readonly property var saved: [
        { emapID: "M_1", emapLocation: { x: 0.25, y: 0.75, zoom: 2 } },
        { nodeID: "C_1", playingStreamIndex: 2, streamID: 1, showExternalData: true, cameraInfoVisible: true,
          displayOptions: [["camName"], ["status"]], zoomSpeed: 6,
          dzInfo: { launched: true, ROICenterRatioOfGV: { x: 0.25, y: 0.5 }, percentage: 200 } },
        { nodeID: "C_2" },
        { nodeID: "C_3", cameraInfoVisible: false, showExternalData: false, streamID: 1000, zoomSpeed: 7 },
        { nodeID: "C_4" }
    ]

    function test_restore_cells() {
        var p = makePanel()
        p.setCellsInfo(saved)
        settle()
        compare(PanelSuite.nodeIDs(p), ["map:M_1", "C_1", "C_2", "C_3"])
        ;[1, 2, 3].forEach(function (i) {
            compare(cell(p, i).isLive, true)
            compare(cell(p, i).playState, KvViewCellPlayState.playing, "cell " + i)
        })
        // C_1 on its second stream, by hand, with its zoom at the stored point of the picture.
        var c1 = cell(p, 1)
        compare(c1.streamIdx, 2)
        compare(c1.enableAutoStream, false)
        verify(c1.digitalZoomLaunched)
        var dz = widgets(c1).getDZInfo()
        compare([dz.launched, dz.percentage, dz.ROICenterRatioOfGV], [true, 200, { x: 0.25, y: 0.5 }])
        compare(c1.displayOptions, [["camName"], ["status"]])
        compare(c1.getCellInfo().zoomSpeed, 6)
        verify(c1.showExternalData)
        // The defaults of a record without those fields; the camera's default stream is asked for.
        var c2 = cell(p, 2)
        compare([c2.cameraInfoVisible, c2.showExternalData, c2.displayOptions, c2.getCellInfo().zoomSpeed],
                [true, false, [["status", "camName", "serverTime"], []], 4])
        compare(CameraInformationPlugin.callsOf("getCameraStreamID").map(function (c) { return c.args }),
                [["C_2", "", c2.uid]])
        compare(cell(p, 3).cameraInfoVisible, false)
        compare(cell(p, 3).enableAutoStream, true)
        // A zoom speed restored while the cell's widgets wait reaches the PTZ panel they bring.
        tryVerify(function () { return widgets(cell(p, 3)) !== null })
        compare(widgets(cell(p, 3)).getZoomSpeed(), 7)
        compare(CameraProxyPlugin.callsOf("getLiveVcaRules").length, 3)
        compare(DataIntegratorPlugin.callsOf("subscribeLiveExternalData").length, 1)
        compare(PanelSuite.operationLog(), [["AddMonitorCamera", "C_1,C_2,C_3", "C_1,C_2,C_3"],
                                            ["AddEMap", "Overview", "Overview"]])
    }

    function test_cells_round_trip() {
        var p = makePanel()
        p.setCellsInfo(saved)
        settle()
        var first = p.getCellsInfo()
        compare(first.length, 4)
        compare(first[0].emapID, "M_1")
        compare(first[0].emapLocation, saved[0].emapLocation)
        var q = makePanel()
        q.setCellsInfo(first)
        settle()
        compare(q.getCellsInfo(), first)
    }

    function test_records_without_a_cell_or_not_records_are_skipped() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_4"], 0)
        p.setCellsInfo([null, "C_1", { nodeID: "C_1" }])
        settle()
        compare(PanelSuite.nodeIDs(p), ["C_4", "", "C_1", ""])
        compare(DataIntegratorPlugin.callsOf("subscribeLiveExternalData").length, 0)
        p.setCellsInfo("not a list")
        compare(PanelSuite.nodeIDs(p), ["C_4", "", "C_1", ""])
    }
}
