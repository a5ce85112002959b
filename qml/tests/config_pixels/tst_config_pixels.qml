import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/ConfigCommon"
import "qrc:/Kesl2/ConfigCommon/DeviceTree"
import "qrc:/Kesl2/ConfigCommon/GPSDeviceTree"
import "qrc:/Kesl2/Common/PageStatus"
import "../common"
import "../common/Pixels.js" as Px
import "../config/ConfigTrees.js" as Fx

// Screenshots of the settings-page blocks with colour checks at known places: the command buttons
// idle, busy and with the tick; a device tree with a rename box, the four processing marks and a
// failover mark, beside a GPS tree; the context menu; the page cover busy, empty and failed (its
// window compared with a reference picture).
TestCase {
    id: tc
    name: "ConfigPixels"
    width: 1400
    height: 1070
    visible: true
    when: windowShown

    readonly property color pageColour: "#2e3236"
    Rectangle { anchors.fill: parent; color: tc.pageColour }
    FixtureMainPanel { id: panel }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function check(img, item, x, y, colour, what, tolerance) { Px.expectAt(tc, img, item, x, y, colour, what, tolerance) }
    function drawn(img, item, colour, step, what) { Px.expectDrawn(tc, img, item, colour, step, what) }
    // A colour laid at `alpha` over another, as a colour text.
    function over(top, alpha, below) {
        var t = Px.channels(top), b = Px.channels(below), out = "#"
        for (var i = 0; i < 3; ++i)
            out += ("0" + Math.round(alpha * t[i] + (1 - alpha) * b[i]).toString(16)).slice(-2)
        return out
    }

    Column {
        x: 20
        y: 20
        spacing: 20
        CommandButtons { id: idle; height: 30; applyButtonEnabled: true; cancelButtonEnabled: true }
        CommandButtons { id: busyRow; height: 30; applyButtonEnabled: true; cancelButtonEnabled: true }
        // a slow drop: the tick must still be there when a loaded machine takes the picture
        CommandButtons { id: tickRow; height: 30; tickDropDuration: 6000 }
    }

    function test_1_command_buttons() {
        mouseMove(tc, tc.width - 2, tc.height - 2)
        busyRow.startLoading()
        tickRow.applySuccessEffect()
        var tick = findChild(tickRow, "commandButtonsTick")
        // half way down: the tick shows (the busy arc has grown by then)
        tryVerify(function () { return tick.y > -10 }, 5000)
        tryVerify(function () { return findChild(busyRow, "commandButtonsBusy").endAngle > 1 }, 2000)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        verify(tick.visible, "the tick was gone before the picture was taken")
        save(img, "command_buttons")
        var rows = [idle, busyRow, tickRow]
        for (var i = 0; i < rows.length; ++i) {
            // the cancel button's own colour, enabled or not, at its left edge
            check(img, rows[i].cancelButton, 3, rows[i].cancelButton.height / 2, "#616161", "cancel button " + i, 6)
            check(img, rows[i].applyButton, 3, rows[i].applyButton.height / 2, "#3498db", "apply button " + i, 6)
        }
        drawn(img, findChild(busyRow, "commandButtonsBusy"), "#1c8cd4", 40, "busy mark")
        drawn(img, tick, "#2ecc71", 40, "tick")
        verify(!Px.anyNear(img, tc, idle, -15, 0, 12, idle.height, "#2ecc71", 40), "no mark left of the idle row")
    }

    Component { id: treeComponent; DeviceTree { x: 20; y: 200; width: 360; height: 860 } }
    Component { id: menuComponent; DeviceTreeRightClickMenu { canAdd: true; canEdit: true; showMoreSettings: true } }
    Component { id: gpsComponent; GPSDeviceTree { x: 1000; y: 200; width: 360; height: 200 } }

    function row(t, id) { return t.getItemDelegateObj(t._viewRowOf(t.findNode(id))) }

    function test_2_device_trees_and_menu() {
        var models = panel.load("topology")
        verify(panel.decorate(models.standardTopology, Fx.topologyDecoration))
        var t = createTemporaryObject(treeComponent, tc, { model: panel.mdStdTopologyModel })
        t.expandRootItem()
        var gps = createTemporaryObject(gpsComponent, tc, { model: modelFixture.hierarchical(modelFixture.build(Fx.gpsTree())) })
        gps.expandAll(gps.model.index(0, 0))
        benchControl.waitForFrame(t)
        var renamed = row(t, "C_10")
        renamed.openRenameBox()
        // the name shown as typed text, not as a selection
        findChild(renamed, "deviceRowRenameInput").deselect()
        var statuses = { "C_1": "#c5cace", "C_2": "#1c8cd4", "C_4": "#2ecc71", "C_5": "#f5b800" }
        for (var id in statuses)
            if (!row(t, id).loadingIconVisible)
                tryCompare(findChild(row(t, id), "deviceRowIcon"), "status", Image.Ready)
        tryCompare(findChild(row(gps, "ST_1/G_1"), "deviceRowIcon"), "status", Image.Ready)
        // the busy arc grows from nothing
        var arc = findChild(row(t, "C_2"), "deviceRowBusy")
        tryVerify(function () { return arc.endAngle - arc.startAngle > 1 }, 2000)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "device_trees")
        for (var k in statuses) {
            var r = row(t, k)
            var mark = r.loadingIconVisible ? findChild(r, "deviceRowBusy") : findChild(r, "deviceRowIcon")
            drawn(img, mark, statuses[k], 40, "processing mark of " + k)
        }
        // the failover mark of the taken-over station
        drawn(img, findChild(row(t, "S_2"), "failoverIcon"), "#f5b800", 40, "failover mark")
        // the rename box: white with the accent frame, the name in dark text
        var box = renamed.renameBox
        verify(Px.anyNear(img, tc, box, 0, 4, 2, box.height - 8, "#44a8f6", 16), "rename box frame")
        check(img, box, box.width - 6, box.height / 2, "#ffffff", "rename box", 6)
        drawn(img, box, "#1b1b1b", 60, "the name in the rename box")
        // the GPS tree: the station and a receiver's GPS icon
        drawn(img, findChild(row(gps, "ST_1"), "deviceRowIcon"), "#c5cace", 30, "GPS station")
        drawn(img, findChild(row(gps, "ST_1/G_1"), "deviceRowIcon"), "#c5cace", 30, "GPS receiver")
        // the context menu beside the tree (it takes the focus: the rename box ends)
        var menu = createTemporaryObject(menuComponent, tc, { x: 420, y: 300 })
        menu.open()
        var m = findChild(menu, "deviceTreeRightClickMenu")
        benchControl.waitForFrame(tc)
        img = grabImage(tc)
        save(img, "device_tree_menu")
        verify(!renamed.renameBox.visible)
        check(img, m, m.width - 4, 4, "#f6f6f6", "menu panel", 6)
        compare(m.height, 30 + 5 * 30)
        for (var e = 0; e < 5; ++e)
            drawn(img, m.getListItem(e), "#616161", 60, "text of entry " + e)
        menu.close()
        panel.unload()
    }

    Rectangle { id: pageArea; x: 450; y: 20; width: 500; height: 400; color: "#ffffff" }
    Component { id: coverComponent; PageStatusCover { anchors.fill: parent } }

    function test_3_page_cover() {
        mouseMove(tc, tc.width - 2, tc.height - 2)
        var cover = createTemporaryObject(coverComponent, pageArea)
        cover.state = cover.archiveLoading
        var spinner = findChild(cover, "pageStatusBusyMark")
        tryVerify(function () { return spinner.endAngle - spinner.startAngle > 1 }, 2000)
        benchControl.waitForFrame(tc)
        var img = grabImage(tc)
        save(img, "page_cover_busy")
        // the busy cover covers the whole page: its corners and middle edges
        var covered = over("#232629", 0xb3 / 255, "#ffffff")
        var points = [[1, 1], [pageArea.width - 2, 1], [1, pageArea.height - 2], [pageArea.width - 2, pageArea.height - 2],
                      [pageArea.width / 2, 2], [2, pageArea.height / 2]]
        for (var i = 0; i < points.length; ++i)
            check(img, pageArea, points[i][0], points[i][1], covered, "busy cover at " + points[i], 4)
        drawn(img, spinner, "#1c8cd4", 40, "busy mark on the cover")
        // the page's surroundings show just outside it
        check(img, pageArea, pageArea.width + 2, 10, tc.pageColour, "outside the cover", 4)
        cover.state = cover.noArchiveLoaded
        var picture = findChild(cover, "pageStatusIllustration")
        tryCompare(picture, "status", Image.Ready)
        benchControl.waitForFrame(tc)
        img = grabImage(tc)
        save(img, "page_cover_empty")
        check(img, pageArea, 4, 4, tc.pageColour, "empty panel", 4)
        drawn(img, picture, "#666b70", 30, "empty illustration")
        cover.state = cover.progressFailed
        var fail = findChild(cover.progressStatus.item, "progressStatusFail")
        tryVerify(function () { return fail.visible })
        var warning = findChild(fail.contentItem, "failFeedbackWarning")
        tryCompare(warning, "status", Image.Ready)
        benchControl.waitForFrame(fail.contentItem)
        // a window of its own: compared whole with its reference picture
        verify(benchControl.compareToReference(benchControl.grabWindow(fail), "page_cover_failed.png",
                                               { fraction: 0.01, step: 24 }))
        cover.progressStatus.close()
    }
}
