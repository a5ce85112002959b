import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KeslHarness 1.0
import KExtension.Core 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "WidgetCells.js" as WidgetCells

// The widgets of a real camera cell over the fixture topology and the video stand-in: what the cell
// reports, the row under the pointer and where its requests go.
TestCase {
    id: tc
    name: "CellWidgetHost"
    width: 640
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }
    KDirectory { id: kdir }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 480; height: 300 }
    }
    Component { id: spyComponent; SignalSpy {} }

    property var models: null
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    function init() {
        models = CellSuite.prepare(panel, fm)
        CameraControlPlugin.clearCalls()
    }
    function cleanup() {
        panel.unload()
        fm.setStreamFacts("C_1", {})
        ServerInfoPlugin.serverVersion = 2
        ClientSettingsPlugin.noDataCoverDelay = 0
        benchControl.usePreferences("")
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function liveCell(props) {
        return CellSuite.liveCell(tc, cellComponent, fm, props || { nodeID: "C_1" }, KvViewCellPlayType.live,
                                  KvViewCellPlayState.playing)
    }
    function widgets(c) { return findChild(c, "cellWidgets").item }
    function playbackCell(props, hms) {
        mouseMove(tc, tc.width - 1, tc.height - 1)
        var c = createTemporaryObject(cellComponent, tc, props)
        c.startTimestamp = at(hms)
        c.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        return c
    }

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

    // Straight from the picture onto a button of the row (one move, as a quick hand makes it), the
    // pointer then resting there while frames go by (each frame hands the resting pointer to what is
    // under it again): the row stays, and a click on the button is the button's.
    function test_row_stays_under_a_pointer_come_from_the_picture_data() {
        return [
            { tag: "play type", button: "playTypeControl", signal: "changeToPlayback" },
            { tag: "snapshot", button: "snapshotButton", signal: "saveSnapshotButtonClicked" }
        ]
    }
    function test_row_stays_under_a_pointer_come_from_the_picture(data) {
        var c = liveCell()
        var box = findChild(c, "controlRowBox")
        mouseMove(c, 100, 150)
        tryCompare(box, "visible", true)
        var flips = spy(box, "visibleChanged")
        var button = findChild(c, data.button)
        mouseMove(button, 5, 5)
        for (var i = 0; i < 6; ++i) {
            c.Window.window.update()
            verify(benchControl.waitForFrame(c))
        }
        compare(flips.count, 0)
        var asked = spy(data.signal === "changeToPlayback" ? c : widgets(c), data.signal)
        var selected = spy(c, "requireSelectedCell")
        mouseClick(button, 5, 5)
        compare(asked.count, 1)
        compare(selected.count, 1)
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
        // S_2/C_7's stream is 640 x 360.
        compare([area.resolution.width, area.resolution.height], [640, 360])
    }

    // A rectangle drawn on a fisheye camera's panorama: the first dewarp view tells where it lies.
    function test_rectangle_steers_panoramic_ptz() {
        fm.setStreamFacts("C_1", { fisheyeDewarp: true, fisheyeInfo: { centerPos: { x: 320, y: 180 }, radius: 170,
                                                                        mountType: "ceiling" } })
        var c = liveCell({ nodeID: "C_1" })
        tryCompare(findChild(c, "cameraTile"), "isFisheye", true)
        verify(c.setCellInfo({ fisheyeLayoutInfo: { layoutName: "1P" } }))
        tryVerify(function () { return findChild(c, "fisheyeView_0") !== null && findChild(c, "fisheyeView_0").width > 0 })
        widgets(c).drawRectangleComplete(Qt.rect(40, 100, 60, 80))
        var calls = CameraControlPlugin.callsOf("setPanoramicPTZ")
        compare(calls.length, 1)
        compare([calls[0].args[0], calls[0].args[1]], ["C_1", ""])
        var area = calls[0].args[2]
        var tile = findChild(c, "cameraTile")
        compare([area.resolution.width, area.resolution.height], [tile.resolution.width, tile.resolution.height])
        verify(area.radius > 0, JSON.stringify(area))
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

    // What a real cell reports from its widgets, as the availability table decides it from the
    // camera, the stream, the server and the play: every row plays C_1 (a camera of the current
    // server generation unless the row says otherwise).
    function test_cell_reports_data() {
        return [
            { tag: "live", expected: [true, true, false, false, false] },
            { tag: "live fisheye", facts: { fisheyeDewarp: true }, expected: [false, true, false, false, false] },
            { tag: "live multisensor", facts: { isMultisensor: true }, expected: [false, true, false, false, false] },
            { tag: "live PTZ camera", camera: { suppMechPtzRole: true }, expected: [true, true, false, true, false] },
            { tag: "playback", at: "10:00:10", expected: [true, true, true, false, true] },
            { tag: "playback on a redundant server", at: "10:00:10", serverVersion: 6,
              expected: [true, true, false, false, true] },
            { tag: "playback of the other generation", at: "10:00:10", generation: { isKesl2Role: false, isProfessionalRole: true },
              expected: [true, true, false, false, true] }
        ]
    }
    function test_cell_reports(data) {
        var generation = data.generation || { isKesl2Role: true }
        verify(panel.decorate(models.standardTopology, { "C_1": generation }))
        // The fixture's stations are of this generation: the other's camera is on a station of the other.
        if (data.generation)
            verify(panel.decorate(models.standardTopology, { "": data.generation }))
        if (data.camera)
            verify(panel.decorate(models.camera, { "C_1": data.camera }))
        if (data.facts)
            fm.setStreamFacts("C_1", data.facts)
        if (data.serverVersion)
            ServerInfoPlugin.serverVersion = data.serverVersion
        var c = data.at ? playbackCell({ nodeID: "C_1" }, data.at) : liveCell()
        // The stream's facts come a turn after the first frame.
        tryCompare(c, "isFisheye", !!(data.facts && data.facts.fisheyeDewarp))
        compare([c.digitalZoomAvailable, c.snapshotAvailable, c.bookmarkAvailable, widgets(c).supportPTZ, c.hasRecording],
                data.expected)
    }

    // Each request of the widgets comes out of the cell under the same name with its arguments; the
    // bookmark control and the zoom cover are asked from inside, through the host.
    function test_requests_reach_the_cell_data() {
        var callback = function () {}
        return [
            { tag: "thumbnail search", signal: "openThumbnailSearch", args: [] },
            { tag: "smart search", signal: "openSmartSearchPanel", args: [] },
            { tag: "live", signal: "changeToLive", args: [] },
            { tag: "playback", signal: "changeToPlayback", args: [] },
            { tag: "back to the map", signal: "returnToEmap", args: [] },
            { tag: "drag info", signal: "setDragNDropCellInfo", args: [3, 4] },
            { tag: "drag", signal: "createAndDraggingDNDCellItem", args: [5, 6] },
            { tag: "drag out of the cell", signal: "createAndDraggingDNDCellItemIfNotInCell", args: [7, 8] },
            { tag: "drop", signal: "destroyDragNDropCellItem", args: [] },
            { tag: "select", signal: "requireSelectedCell", args: [], cellArgs: ["C_1"] },
            { tag: "bookmark search", from: "bookmark", signal: "openBookmarkSearchPanel", args: [] },
            { tag: "bookmark settings", from: "bookmark", signal: "openBookmarkSettings", args: [] },
            { tag: "play bookmark", from: "bookmark", signal: "playBookmark", args: ["bm-1", at("10:00:30")] },
            { tag: "add bookmark", from: "bookmark", signal: "addBookmark", args: [at("10:00:40")] },
            { tag: "bookmark list", from: "bookmark", signal: "queryBookmarkList", args: [callback] },
            { tag: "delete bookmark", from: "bookmark", signal: "deleteBookmark", args: ["bm-1", callback] }
        ]
    }
    function test_requests_reach_the_cell(data) {
        verify(panel.decorate(models.standardTopology, { "C_1": { isKesl2Role: true } }))
        var c = playbackCell({ nodeID: "C_1" }, "10:00:10")
        var source = widgets(c)
        if (data.from === "bookmark")
            source = findChild(c, "bookmarkControl").item
        verify(source !== null)
        var heard = spy(c, data.signal)
        source[data.signal].apply(source, data.args)
        compare(heard.count, 1)
        var expected = data.cellArgs || data.args
        for (var i = 0; i < expected.length; ++i)
            verify(heard.signalArguments[0][i] === expected[i], data.signal + " argument " + i)
    }

    function test_zoom_cover_press_starts_a_drag() {
        var c = liveCell()
        var info = spy(c, "setDragNDropCellInfo")
        var drag = spy(c, "createAndDraggingDNDCellItem")
        findChild(c, "digitalZoomCover").pressed(Qt.point(11, 12), Qt.LeftButton)
        compare([info.count, drag.count], [1, 1])
        compare([drag.signalArguments[0][0], drag.signalArguments[0][1]], [11, 12])
    }

    // A click on any button of the row makes the cell the selected one before it asks for anything.
    function test_buttons_select_first_data() {
        return [
            { tag: "thumbnail", button: "thumbnailControl", asks: "openThumbnailSearch" },
            { tag: "smart search", button: "smartSearchControl", asks: "openSmartSearchPanel" },
            { tag: "play type", button: "playTypeControl", asks: "changeToPlayback" },
            { tag: "wiper", button: "washerButton", command: "setWasherStatusOn" }
        ]
    }
    function test_buttons_select_first(data) {
        verify(panel.decorate(models.camera, { "S_2/C_7": { supportWasherRole: true } }))
        verify(panel.decorate(models.standardTopology, { "S_2": { isKesl2Role: true } }))
        var c = liveCell({ nodeID: "S_2/C_7" })
        var heard = []
        c.requireSelectedCell.connect(function (id) {
            heard.push("select " + id + " after " + CameraControlPlugin.callsOf("setWasherStatusOn").length)
        })
        if (data.asks)
            c[data.asks].connect(function () { heard.push(data.asks) })
        mouseMove(c, 100, 150)
        var button = findChild(c, data.button)
        tryCompare(button, "visible", true)
        mouseClick(button)
        compare(heard[0], "select S_2/C_7 after 0")
        if (data.asks)
            compare(heard, ["select S_2/C_7 after 0", data.asks])
        else
            compare(CameraControlPlugin.callsOf(data.command).length, 1)
    }

    function test_snapshot_button_selects_then_saves() {
        var c = liveCell()
        var heard = []
        c.requireSelectedCell.connect(function () { heard.push("select") })
        widgets(c).saveSnapshotButtonClicked.connect(function () { heard.push("save") })
        findChild(c, "snapshotControl").buttonClicked()
        compare(heard, ["select", "save"])
    }

    // The PTZ panel knows what the camera can do, opens only with its button, and goes when the
    // button does.
    function test_ptz_button_follows_the_camera() {
        verify(panel.decorate(models.camera, { "C_1": { suppMechPtzRole: true, suppIrisRole: true, suppZoomRole: true } }))
        verify(panel.decorate(models.standardTopology, { "C_1": { ptSpeedLevelRole: 64, zoomSpeedLevelRole: 3 } }))
        var c = liveCell()
        var button = findChild(c, "ptzButton")
        var ptz = findChild(c, "ptzControlPanel")
        compare([button.active, button.item.enabled, ptz.visible], [true, true, false])
        compare([ptz.supportAutoTracking, ptz.supportIris, ptz.supportFocus, ptz.supportZoom, ptz.ptSpeedLevel,
                 ptz.zoomSpeedLevel], [false, true, false, true, 64, 3])
        button.item.checked = true
        compare([ptz.visible, widgets(c).ptzEnabled], [true, true])
        widgets(c).openDigitalZoom(Qt.point(10, 10), 2)
        compare([button.item.checked, ptz.visible], [false, false])
        button.item.checked = true
        compare(c.digitalZoomLaunched, false)
        compare(ptz.isViewCellPlaying, true)
        c.stop()
        tryCompare(button.item, "enabled", false)
        compare(ptz.isViewCellPlaying, false)
        c.nodeID = "C_2"
        compare([button.active, ptz.visible], [false, false])
    }

    // Two cells in one synchronised playback from 10:04:59: C_3 has no recording before 10:05, so its
    // stream carries the dummy codec for a second while C_1 plays; the no-data cover waits the
    // configured delay and goes when real frames come.
    function test_no_data_cover_in_a_synchronised_group() {
        ClientSettingsPlugin.noDataCoverDelay = 500
        var cells = WidgetCells.synchronisedPair(tc, fm, panel, models, cellComponent, tc)
        var synced = cells[1]
        compare(findChild(synced, "cameraTile").codec, KvViewCellCodec.dummy)
        var cover = findChild(synced, "noDataCover")
        compare(cover.active, false)
        tryCompare(cover, "active", true, 5000)
        compare([synced.digitalZoomAvailable, synced.snapshotAvailable], [false, false])
        compare(findChild(cells[0], "noDataCover").active, false)
        fm.advance(1000)
        compare(findChild(synced, "cameraTile").codec, "H264")
        compare(cover.active, false)
    }

    // What the stand-ins of the widgets still to come are told, on a live playing cell.
    function test_stand_ins_told_data() {
        return [
            { tag: "fisheye control", facts: { fisheyeDewarp: true }, item: "fisheyeControl", key: "visible", value: true },
            { tag: "no fisheye control", item: "fisheyeControl", key: "visible", value: false },
            { tag: "multisensor control by the style", facts: { isMultisensor: true }, item: "multisensorControl",
              key: "visible", value: true },
            { tag: "multisensor control without the style key", facts: { isMultisensor: true }, noStyleKey: true,
              item: "multisensorControl", key: "visible", value: false },
            { tag: "point of sale shown", item: "posTransactions", key: "active", value: true },
            { tag: "point of sale switched off", props: { showPOSTransactions: false }, item: "posTransactions",
              key: "active", value: false }
        ]
    }
    function test_stand_ins_told(data) {
        if (data.noStyleKey) {
            var prefs = JSON.parse(benchControl.readTextFile(benchControl.importDir()
                                                             + "/KExtension/Preferences/preferences.json"))
            verify(prefs.style.viewCell.multisensorControlEnabled === true)
            delete prefs.style.viewCell.multisensorControlEnabled
            var file = kdir.tempPath() + "/tst_cell_widgets_preferences.json"
            verify(benchControl.writeTextFile(file, [JSON.stringify(prefs)]))
            verify(benchControl.usePreferences(file))
        }
        if (data.facts)
            fm.setStreamFacts("C_1", data.facts)
        var props = data.props || {}
        props.nodeID = "C_1"
        var c = liveCell(props)
        if (data.facts)
            tryCompare(findChild(c, "cameraTile"), data.facts.fisheyeDewarp ? "isFisheye" : "isMultisensor", true)
        // The row's controls show only with the row.
        mouseMove(c, 100, 150)
        tryCompare(findChild(c, "controlRowBox"), "visible", true)
        compare(findChild(c, data.item)[data.key], data.value)
    }

    // The no-data cover's next-clip button asks for the clip after the member's time; with none
    // after it, the cover says there is no more recording.
    function test_no_data_cover_next_clip() {
        var cells = WidgetCells.synchronisedPair(tc, fm, panel, models, cellComponent, tc)
        var synced = cells[1]
        synced.hostWindow = tc.Window.window
        var cover = findChild(synced, "noDataCover")
        tryCompare(cover, "active", true)
        IntervalSearchPlugin.clearCalls()
        mouseClick(findChild(cover.item, "nextClipButton"))
        var asked = IntervalSearchPlugin.callsOf("queryNeighborRecTime")
        compare(asked.length, 1)
        compare([asked[0].args[0], asked[0].args[1], asked[0].args[3]], [synced.uid, "Loc6", 0])
        var tip = findChild(tc.Window.window.contentItem, "noMoreRecordingTip")
        verify(!tip.visible)
        IntervalSearchPlugin.emitNow("queryNeighborRecTimeResp", "Loc6", synced.uid, 0, 0)
        verify(tip.visible)
        compare(tip.text, "No more recording")
    }
}
