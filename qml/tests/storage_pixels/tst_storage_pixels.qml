import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/NAS"
import "qrc:/Kesl2/Common/Storage"
import "qrc:/Kesl2/Common/Storage/NewStorage"
import "../common/Pixels.js" as Px
import "../storage/StorageFixtures.js" as Fx

// Screenshots of the storage pieces with colour checks at known places: the NAS panel in its three
// views (one warning mark), the volume chooser with a system, a data, a full and a NAS volume and
// the space tip, the new-storage panel on both tabs, the storage overview with a tooltip.
TestCase {
    id: tc
    name: "StoragePixels"
    width: 1200
    height: 800
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#1e2124" }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function check(img, item, x, y, colour, what, tolerance) { Px.expectAt(tc, img, item, x, y, colour, what, tolerance) }
    function drawn(img, item, colour, step, what) { Px.expectDrawn(tc, img, item, colour, step, what) }
    function shot(name) {
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, name)
        return img
    }

    Component { id: nasComponent; NASSetupPanel { x: 20; y: 20 } }
    Component { id: volumesComponent; VolumeControl { x: 20; y: 120; width: 700 } }
    Component { id: loaderComponent; NewStorageLoader { x: 20; y: 20; width: 768; height: 480 } }
    Component { id: overviewComponent; StorageInfoPanel { x: 20; y: 20; width: 600; height: 400 } }

    function test_1_nas_panel_views() {
        var p = createTemporaryObject(nasComponent, tc, {
            nasServerModel: modelFixture.build(Fx.servers()),
            nasServerDirModel: modelFixture.build(Fx.folders(["rec", "backup", "archive"]))
        })
        p.open()
        // the server list with one warning mark
        var row = findChild(p, "nasServerRow1")
        Fx.click(tc, row)
        p.openNASFolderResult(NASResultCode.getDirFailed, "\\\\10.0.0.7")
        var img = shot("nas_select_server")
        check(img, p, 3, p.height - 3, "#2b3033", "panel background")
        drawn(img, findChild(row, "nasRowWarning"), "#f5b800", 40, "warning mark")
        verify(!Px.anyNear(img, tc, findChild(p, "nasServerRow0"), 0, 0, row.width, row.height, "#f5b800", 40),
               "no mark on the other row")
        // the add form
        Fx.click(tc, findChild(p, "btnNewNASStorage"))
        compare(p.height, 380)
        img = shot("nas_add_server")
        check(img, findChild(p, "nasHostInput"), 20, 15, "#ffffff", "host box", 12)
        check(img, findChild(p, "btnNasConnect"), 3, 15, "#3498db", "connect button", 8)
        // the folders one level down
        Fx.click(tc, findChild(p, "btnNasAddCancel"))
        Fx.click(tc, findChild(p, "nasServerRow0"))
        p.openNASFolderResult(NASResultCode.nonError, "\\\\nas1\\rec")
        img = shot("nas_choose_folder")
        verify(findChild(p, "nasFolderUpBar").visible)
        check(img, findChild(p, "nasFolderUpBar"), 100, 3, "#34393d", "up bar")
        drawn(img, findChild(p, "nasFolderRow0"), "#c5cace", 40, "folder icon")
    }

    function test_2_volume_chooser() {
        var c = createTemporaryObject(volumesComponent, tc, {
            volumeModel: modelFixture.build(Fx.volumes()),
            recordingGroupModel: modelFixture.build(Fx.groups()),
            defaultSelection: true
        })
        tryCompare(c, "totalVolumeAmount", 4)
        // the full volume cannot be selected: the tip says why
        Fx.click(tc, findChild(c, "volumeButton2"))
        verify(c.warningVisible)
        var img = shot("volume_chooser")
        var full = findChild(findChild(c, "volumeButton2"), "diskGauge")
        var half = findChild(findChild(c, "volumeButton0"), "diskGauge")
        // over 80 % used: orange; below: blue
        check(img, full, full.width / 2, full.height - 2, "#de744e", "full gauge", 6)
        check(img, half, half.width / 2, half.height - 2, "#3598db", "system gauge (40 % used)", 6)
        drawn(img, findChild(findChild(c, "volumeButton3"), "diskNASMark"), "#3498db", 30, "NAS mark")
        drawn(img, findChild(c, "volumeSpaceTip"), "#fcfcb2", 6, "space tip")
        drawn(img, findChild(findChild(c, "volumeButton1"), "volumeTick"), "#2ecc71", 40, "tick of the data volume")
        verify(!findChild(findChild(c, "volumeButton0"), "volumeTick").visible)
    }

    function test_3_new_storage_tabs() {
        RecordingManagementPlugin.returns = {
            getVolumeModel: modelFixture.build(Fx.volumes()),
            getNASServerModel: modelFixture.build(Fx.servers()),
            getNASServerDirModel: modelFixture.build(Fx.folders([]))
        }
        var l = createTemporaryObject(loaderComponent, tc)
        l.open()
        tryVerify(function () { return l.item !== null })
        var row = findChild(l.item, "storageRow1")
        Fx.click(tc, row)
        var img = shot("new_storage_server")
        check(img, row, 200, 3, "#3598db", "current row")
        var bar = findChild(l.item, "navHighlight")
        check(img, bar, 100, 1, "#3598db", "highlight under Server")
        // D: is 90 % used
        drawn(img, findChild(l.item, "storageInfoBar"), "#de744e", 10, "capacity bar")
        Fx.click(tc, findChild(findChild(l.item, "storageNavigationBar"), "navTabNAS"))
        tryCompare(bar, "x", 200)
        RecordingManagementPlugin.emitNow("getNASServersResponded")
        img = shot("new_storage_nas")
        check(img, bar, 100, 1, "#3598db", "highlight under NAS")
        drawn(img, findChild(l.item, "nasServerRow0"), "#c5cace", 40, "server icon")
        RecordingManagementPlugin.returns = {}
    }

    function test_4_storage_overview_tooltip() {
        var o = createTemporaryObject(overviewComponent, tc, { volumeModel: modelFixture.build(Fx.volumes()) })
        var tile = findChild(o, "storageTile1")
        waitForItemPolished(tile.parent)
        mouseMove(tile, 50, 90)
        mouseMove(tile, 60, 100)
        var tip = findChild(o, "storageVolumeTip")
        tryVerify(function () { return tip.visible })
        var img = shot("storage_overview")
        // tiles are 120 x 130: the hovered tile's colour reaches its corners, the page starts beyond
        var other = findChild(o, "storageTile3")
        check(img, other, 1, 1, "#34393d", "tile top left")
        check(img, other, 118, 128, "#34393d", "tile bottom right")
        check(img, other, 121, 64, "#1e2124", "right of the last tile")
        check(img, findChild(o, "storageTiles"), 2, 131, "#1e2124", "below the tiles")
        check(img, tile, 1, 1, "#3a3f44", "hovered tile")
        drawn(img, tip, "#fcfcb2", 6, "tooltip")
        // the full volume's gauge over 80 % used
        var gauge = findChild(findChild(o, "storageTile2"), "diskGauge")
        check(img, gauge, gauge.width / 2, gauge.height - 2, "#de744e", "full tile gauge", 6)
    }
}
