import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../common"
import "CellSuite.js" as CellSuite

// A layout cell's record for saved views, its sound, its point-of-sale binding and what it tells
// the plug-ins when it goes.
TestCase {
    id: tc
    name: "LayoutCellInfo"
    // Shown: a tile's sound follows whether it is seen.
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 320; height: 180 }
    }

    function init() {
        CellSuite.prepare(panel, fm)
        benchControl.clearConsole()
    }

    function cleanup() {
        panel.unload()
    }

    function makeCell(props) {
        var c = createTemporaryObject(cellComponent, tc, props || {})
        verify(c !== null)
        return c
    }

    readonly property var defaultFisheye: ({ isLinked: false, isPanorama: false, layoutName: "1O", originalIdx: 0,
                                             panLocList: [0], scheme: Layout.getLayout_1x1(), tiltLocList: [0],
                                             zoomValueList: [1] })

    function test_cell_info_without_widgets() {
        var c = makeCell({ nodeID: "C_1" })
        compare(c.getCellInfo(), {
            nodeID: "C_1", dzInfo: { launched: false, percentage: 100, ROICenter: { x: 0, y: 0, width: 1, height: 1 } },
            fisheyeLayoutInfo: defaultFisheye, multisensorLayoutInfo: {},
            showPOSTransactions: true, cameraInfoVisible: true, streamID: 1000, playingStreamIndex: 1, zoomSpeed: 4,
            showExternalData: false, displayOptions: [["status", "camName", "serverTime"], []], emapID: "",
            emapLocation: { x: 0, y: 0, zoom: 0 }
        })
        // The zoom's overview: a fifth of the cell's picture high.
        compare(c.getDZGlobalViewSize().height, findChild(c, "cellWidgets").height / 5)
        // A chosen stream and a shown map.
        c.setStreamID(1)
        c.openEmap("M_3")
        compare(c.getCellInfo().streamID, 1)
        compare(c.getCellInfo().playingStreamIndex, 2)
        compare(c.getCellInfo().emapID, "M_3")
    }

    function test_set_cell_info_restores_its_fields() {
        var c = makeCell({ nodeID: "C_1" })
        var fisheye = { isLinked: true, isPanorama: false, layoutName: "1O3R", originalIdx: 0, panLocList: [0, 10, 20, 30],
                        scheme: Layout.getLayout_2x2(), tiltLocList: [0, 5, 5, 5], zoomValueList: [1, 2, 2, 2] }
        var multisensor = { layoutName: "4R", panoramaIdx: 1 }
        var saved = {
            nodeID: "C_2", dzInfo: { scale: 2 }, fisheyeLayoutInfo: fisheye, multisensorLayoutInfo: multisensor,
            showPOSTransactions: false, cameraInfoVisible: false, streamID: 0, playingStreamIndex: 1, zoomSpeed: 6,
            showExternalData: true, displayOptions: [["camName", "cameraTime"], ["codec"]], emapID: "M_1",
            emapLocation: { x: 5, y: 6, zoom: 2 }
        }
        verify(c.setCellInfo(saved))
        var info = c.getCellInfo()
        compare(info.fisheyeLayoutInfo, fisheye)
        compare(info.multisensorLayoutInfo, multisensor)
        compare([info.showPOSTransactions, info.cameraInfoVisible, info.showExternalData], [false, false, true])
        compare(info.displayOptions, [["camName", "cameraTime"], ["codec"]])
        verify(!c.showServerTime)
        // The panel's to restore: node, stream and map; the zoom speed goes to the camera's widgets.
        compare([info.nodeID, info.streamID, info.emapID, info.zoomSpeed], ["C_1", 1000, "", 6])
        // A plain layout name is the plain view again ("1P" is one for multi-sensor cameras only).
        verify(c.setCellInfo({ fisheyeLayoutInfo: { layoutName: "1O" }, multisensorLayoutInfo: { layoutName: "1P" } }))
        compare(c.getCellInfo().fisheyeLayoutInfo, defaultFisheye)
        compare(c.getCellInfo().multisensorLayoutInfo, {})
        // The record handed out is a copy.
        c.getCellInfo().displayOptions[0].push("codec")
        compare(c.displayOptions, [["camName", "cameraTime"], ["codec"]])
    }

    function test_bad_cell_info_changes_nothing_data() {
        return [
            { tag: "not a record", info: "show everything" },
            { tag: "null", info: null },
            { tag: "a list", info: [true] },
            { tag: "text for a switch", info: { showPOSTransactions: "false", cameraInfoVisible: false } },
            { tag: "one bar", info: { displayOptions: [["camName"]], cameraInfoVisible: false } },
            { tag: "number for a key", info: { displayOptions: [["camName"], [7]], cameraInfoVisible: false } },
            { tag: "fisheye layout as text", info: { fisheyeLayoutInfo: "1O3R", cameraInfoVisible: false } },
            { tag: "zoom speed as text", info: { zoomSpeed: "fast", cameraInfoVisible: false } }
        ]
    }
    function test_bad_cell_info_changes_nothing(data) {
        var c = makeCell({ nodeID: "C_1" })
        var before = c.getCellInfo()
        verify(!c.setCellInfo(data.info))
        compare(c.getCellInfo(), before)
        var log = benchControl.consoleMessages()
        compare(log.length, 1)
        verify(log[0].indexOf("[UI][Error][Layout cell] Cell information not restored: ") === 0, log[0])
    }

    function test_mute_data() {
        return [
            { tag: "selected, audio, two-way right", selected: true, visible: true, audio: true, rights: [9], mute: false },
            { tag: "not selected", selected: false, visible: true, audio: true, rights: [9], mute: true },
            { tag: "hidden", selected: true, visible: false, audio: true, rights: [9], mute: true },
            { tag: "audio off", selected: true, visible: true, audio: false, rights: [9], mute: true },
            { tag: "no two-way right", selected: true, visible: true, audio: true, rights: [0], mute: true },
            { tag: "standalone, no rights", selected: true, visible: true, audio: true, rights: [], standalone: true,
              mute: false }
        ]
    }
    function test_mute(data) {
        UserManagementPlugin.permissionList = data.rights
        framework.set("isStandalone", !!data.standalone)
        var c = makeCell({ nodeID: "C_1", cellSelected: data.selected, enableAudio: data.audio })
        var tile = findChild(c, "cameraTile")
        tile.visible = data.visible
        compare(tile.mute, data.mute)
        compare(findChild(c, "viewCellExt").audioOn, !data.mute)
    }

    function test_is_live_and_sync() {
        var c = makeCell({ nodeID: "C_1" })
        verify(c.isLive)
        c.isSync = true
        verify(!c.isLive)
        c.isSync = false
        verify(c.isLive)
    }

    function test_point_of_sale_binding() {
        var c = makeCell({ nodeID: "C_1" })
        compare(POSManagerPlugin.callsOf("retrievePosIDList").map(function (x) { return x.args }), [["C_1"]])
        verify(!c.posMachineBinding)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_2", ["POS_1"])
        verify(!c.posMachineBinding)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_1", [])
        verify(!c.posMachineBinding)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_1", ["POS_1"])
        verify(c.posMachineBinding)
        // A node change forgets it and asks again; an empty node asks nothing.
        c.nodeID = "C_2"
        verify(!c.posMachineBinding)
        POSManagerPlugin.clearCalls()
        c.nodeID = ""
        verify(!c.posMachineBinding)
        compare(POSManagerPlugin.callsOf("retrievePosIDList").length, 0)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "", ["POS_1"])
        verify(!c.posMachineBinding)
    }

    function test_destruction_drops_the_cell_models() {
        var c = cellComponent.createObject(tc, { nodeID: "C_1" })
        var uid = c.uid
        c.destroy()
        wait(0)
        compare(IntervalSearchPlugin.callsOf("removeModel").map(function (x) { return x.args }), [[uid]])
        compare(TimelineEventSearchPlugin.callsOf("removeModel").map(function (x) { return x.args }), [[uid]])
        compare(BookmarkPlugin.callsOf("removeTimelineModel").map(function (x) { return x.args }), [[uid]])
    }

    function test_outputs_without_widgets() {
        var c = makeCell({ nodeID: "C_1" })
        compare([c.digitalZoomLaunched, c.digitalZoomAvailable, c.snapshotAvailable, c.bookmarkAvailable, c.hasRecording],
                [false, false, false, false, false])
        compare(c.camName, "Camera 1")
        verify(!c.isEmpty && !c.isEmap && !c.fromLocalDB)
        verify(c.enableAutoStream && c.autoStreamSizeEnabled)
        compare(c.getCameraStreamIndex(), 0)
        c.setStreamID(1)
        verify(!c.enableAutoStream && !c.autoStreamSizeEnabled)
        compare(c.getCameraStreamIndex(), 1)
    }
}
