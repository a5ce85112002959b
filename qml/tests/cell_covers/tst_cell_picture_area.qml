import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite

// The covers and bars of a layout cell over the fixture topology and the video stand-in: when the
// bars show and what they say, the picture in the region between them, the status cover, the
// border of a drag and the flash of a new camera.
TestCase {
    id: tc
    name: "CellPictureArea"
    width: 800
    height: 600
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property string format: _GProperty_.sysDateFmt + " hh:mm:ss"

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 400; height: 300 }
    }
    Component { id: fitComponent; FitRatioCalculator {} }

    function init() {
        CellSuite.prepare(panel, fm)
        verify(zoneClock.use("Australia/Perth"))
    }

    function cleanup() {
        fm.setStreamFacts("C_1", {})
        panel.unload()
    }

    function makeCell(props) {
        var c = createTemporaryObject(cellComponent, tc, props || {})
        verify(c !== null)
        return c
    }
    function playing(c, type) {
        c.play(type === undefined ? KvViewCellPlayType.live : type)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
    }
    function bar(c, which) { return findChild(c, which === 1 ? "bottomInformationBar" : "topInformationBar") }
    function texts(c, which) {
        var loader = bar(c, which)
        return loader.active ? loader.item.info.map(function (e) { return e.type === "status" ? e.value : e.value }) : null
    }

    function test_bars_shown_data() {
        return [
            { tag: "default options", props: {}, top: true, bottom: false },
            { tag: "bottom only", props: { displayOptions: [[], ["camName"]] }, top: false, bottom: true },
            { tag: "both", props: { displayOptions: [["status"], ["camName"]] }, top: true, bottom: true },
            { tag: "information hidden", props: { cameraInfoVisible: false }, top: false, bottom: false },
            { tag: "empty cell", node: "", props: {}, top: false, bottom: false },
            { tag: "map cell", map: true, props: {}, top: false, bottom: false },
            { tag: "never played", play: false, props: {}, top: false, bottom: false }
        ]
    }
    function test_bars_shown(data) {
        var c = makeCell({ nodeID: data.node === undefined ? "C_1" : data.node })
        for (var key in data.props)
            c[key] = data.props[key]
        if (data.play !== false && c.nodeID !== "") {
            playing(c)
            verify(c.isConnected)
        }
        if (data.map)
            c.openEmap("M_1")
        compare([bar(c, 0).active, bar(c, 1).active], [data.top, data.bottom])
        var region = findChild(c, "displayRegion")
        if (data.top) {
            var top = bar(c, 0).item
            compare([top.x, top.mapToItem(c, 0, 0).y, top.width], [1, 2, 398])
            compare(region.y, 2 + top.height)
        } else {
            compare(region.y, 0)
        }
        if (data.bottom) {
            var bottom = bar(c, 1).item
            compare(bottom.mapToItem(c, 0, bottom.height).y, 298)
            compare(region.y + region.height, 298 - bottom.height)
        } else {
            compare(region.y + region.height, 300)
        }
    }

    // Connecting, the cell is not connected yet: its bar names the camera only.
    function test_bar_while_connecting_names_the_camera() {
        var c = makeCell({ nodeID: "C_1" })
        c.play(KvViewCellPlayType.live)
        tryCompare(c, "playState", KvViewCellPlayState.connecting)
        verify(bar(c, 0).active)
        compare(texts(c, 0), ["Camera 1"])
        fm.advance(200)
        compare(texts(c, 0).length, 3)
        compare(texts(c, 0)[0], [true, true])   // live, and C_1 records
    }

    function test_stream_texts() {
        fm.setStreamFacts("C_1", { bitrate: 2000000 })
        var c = makeCell({ nodeID: "C_1" })
        playing(c)
        compare(c.getViewCellInfo(["camName", "resolution", "throughput", "codec"]),
                ["Camera 1", "640x360", "25.00 fps 2.00 Mbit/s", "H264"])
    }

    // The server's time of the frame in Perth; with the camera's time asked for, the tile reports
    // the camera's clock (3 s ahead in the fixture) and the bar shows its wall time.
    function test_times() {
        var c = makeCell({ nodeID: "C_1" })
        playing(c)
        verify(c.showServerTime)
        var server = fm.serverTime
        compare(c.playingTime, server)
        compare(texts(c, 0)[2], zoneClock.dateTimeString(server, format))
        c.displayOptions = [["status", "cameraTime"], []]
        verify(!c.showServerTime)
        fm.advance(40)
        compare(c.playingTime, fm.serverTime + 3000)
        compare(texts(c, 0)[1], zoneClock.localDateTimeString(fm.serverTime + 3000, format))
        // in playback the camera's time is the server's
        var recorded = makeCell({ nodeID: "C_1", startTimestamp: Date.parse("2026-01-05T10:00:10Z"),
                                  displayOptions: [["cameraTime"], []] })
        playing(recorded, KvViewCellPlayType.playback)
        compare(texts(recorded, 0), [zoneClock.dateTimeString(recorded.playingTime, format)])
    }

    function test_fit_data() {
        return [
            { tag: "wide", source: Qt.size(1920, 1080), region: Qt.size(400, 300), fitted: Qt.size(400, 225) },
            { tag: "tall", source: Qt.size(1080, 1920), region: Qt.size(400, 300), fitted: Qt.size(168.75, 300) },
            { tag: "no picture yet", source: Qt.size(0, 0), region: Qt.size(400, 300), fitted: Qt.size(400, 300) },
            { tag: "no height", source: Qt.size(1920, 0), region: Qt.size(400, 300), fitted: Qt.size(400, 300) },
            { tag: "no region", source: Qt.size(1920, 1080), region: Qt.size(0, 0), fitted: Qt.size(0, 0) }
        ]
    }
    function test_fit(data) {
        var fit = createTemporaryObject(fitComponent, tc, { sourceSize: data.source, displaySize: data.region })
        compare(fit.fittedSize, data.fitted)
        verify(isFinite(fit.fittedSize.width) && isFinite(fit.fittedSize.height))
    }

    // C_1 is 640 x 360: fitted and centred in the 400 x 300 cell without bars, else filling it.
    function test_tile_in_the_region_data() {
        return [
            { tag: "original ratio", ratio: true, tile: Qt.rect(0, 37.5, 400, 225) },
            { tag: "stretched", ratio: false, tile: Qt.rect(0, 0, 400, 300) }
        ]
    }
    // The picture is the effects layer's: the tile's own video, or (with Qt's scaling, the client
    // setting's default) the layer's texture of it.
    function test_tile_in_the_region(data) {
        var c = makeCell({ nodeID: "C_1", displayOptions: [[], []], originalRatio: data.ratio })
        var picture = findChild(c, "videoEffects")
        // before the first picture the picture has the whole region
        compare(Qt.rect(picture.x, picture.y, picture.width, picture.height), Qt.rect(0, 0, 400, 300))
        playing(c)
        compare(Qt.rect(picture.x, picture.y, picture.width, picture.height), data.tile)
        // The tile's video follows the cell's size only without Qt's scaling.
        ClientSettingsPlugin.viewCellResampleType = 0
        var tile = findChild(c, "cameraTile")
        compare(Qt.rect(tile.x, tile.y, tile.width, tile.height), data.tile)
        compare(Qt.rect(picture.x, picture.y, picture.width, picture.height), data.tile)
        ClientSettingsPlugin.viewCellResampleType = -1
    }

    function test_status_cover_in_the_cell() {
        var c = makeCell({ nodeID: "C_1" })
        var cover = findChild(c, "statusCover")
        compare(cover.state, "empty")
        playing(c)
        compare(cover.state, "normal")
        var refused = makeCell({ nodeID: "C_404" })
        refused.play(KvViewCellPlayType.live)
        compare(findChild(refused, "statusCover").state, "authFailed")
        verify(!refused.isConnected)
        var map = makeCell({ nodeID: "" })
        UserManagementPlugin.permissionList = []
        map.openEmap("M_1")
        verify(findChild(map, "mapNoPermissionCover").active)
        UserManagementPlugin.permissionList = CellSuite.everyPermission
        verify(!findChild(map, "mapNoPermissionCover").active)
    }

    function test_border_cover_data() {
        return [ { tag: "nothing", props: {}, shown: false }, { tag: "drag", props: { isDraggingHovered: true }, shown: true },
                 { tag: "hint", props: { showHint: true }, shown: true } ]
    }
    function test_border_cover(data) {
        var c = makeCell(data.props)
        var border = findChild(c, "borderCover")
        compare(border.active, data.shown)
        if (data.shown)
            compare([border.item.width, border.item.height, String(border.item.border.color)], [400, 300, "#80ffffff"])
    }

    function test_added_flash() {
        var c = makeCell({ nodeID: "C_1" })
        var effect = findChild(c, "addedEffect")
        c.cellAdded()
        verify(effect.active)
        var flash = effect.item
        compare(flash.opacity, 0.15)
        var fade = findChild(flash, "addedEffectFade")
        verify(fade.running)
        compare(fade.duration, 300)
        // held while it runs: a second call starts nothing
        fade.pause()
        var partly = flash.opacity
        c.cellAdded()
        compare(effect.item, flash)
        compare(flash.opacity, partly)
        fade.resume()
        tryCompare(effect, "active", false, 1000)
        c.enabledAddedEffect = false
        c.cellAdded()
        verify(!effect.active)
    }

    function test_clicks_on_the_bar_reach_the_cell() {
        var c = makeCell({ nodeID: "C_1" })
        playing(c)
        var selected = []
        c.requireSelectedCell.connect(function (node) { selected.push(node) })
        mousePress(bar(c, 0).item, 100, 10)
        mouseRelease(bar(c, 0).item, 100, 10)
        compare(selected, ["C_1"])
    }
}
