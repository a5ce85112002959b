import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/js/Layout.js" as Layout
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"

// Rows of the device tree dragged onto the video panel beside it.
SideTestCase {
    id: tc
    name: "DeviceTreeDrag"

    function cam(n) {
        return { idRole: "LT_D" + n, typeRole: 1, nameRole: "Dock Camera " + n, cameraNodeIDRole: "C_" + n,
                 connectedRole: true, recordingRole: false, camTypeRole: 1, nodeTypeRole: 0, joystickKeyRole: -1 }
    }
    // A folder of twelve of the site's cameras beside the fixture's tree.
    function dockTree() {
        var cams = []
        for (var n = 1; n <= 12; ++n)
            cams.push(cam(n))
        var folder = { idRole: "LF_dock", typeRole: 0, nameRole: "Dock", cameraNodeIDRole: "",
                       children: { items: cams } }
        return modelFixture.sortFilterModel(modelFixture.build({ kind: "logicalTree", items: [folder] }))
    }

    function drag(tree, row, to, release) {
        var from = row.mapToItem(tc, 60, row.height / 2)
        mousePress(tc, from.x, from.y)
        // the drag's moves reach the drop areas on the next turn of the event loop
        ;[Qt.point(from.x + 10, from.y + 2), Qt.point((from.x + to.x) / 2, (from.y + to.y) / 2), to,
          Qt.point(to.x + 1, to.y + 1)].forEach(function (pt) {
            mouseMove(tc, pt.x, pt.y)
            wait(0)
        })
        var item = findChildNamed(tc.parent, "liveTreeDragItem")
        if (release)
            mouseRelease(tc, to.x + 1, to.y + 1)
        return item
    }

    function test_folder_of_twelve_onto_nine_cells_warns_with_the_count() {
        var v = makeVideo()
        v.switchLayout(Layout.getLayout_3x3())
        var p = makeDeviceGroup({ mdlogicalTreeFilter: dockTree() })
        tryVerify(function () { return shownNames(p.tree).length === 13 })
        var playSpy = spy(p, "playLive")
        var startSpy = spy(p, "dragStarted")
        var endSpy = spy(p, "dragFinished")
        var item = drag(p.tree, rowOf(p.tree, "Dock"), v.mapToItem(tc, 50, 50), false)
        verify(item !== null)
        compare(startSpy.count, 1)
        compare(item.dragNum, 12)
        compare(item.maxCell, 9)
        compare(item.badgeKind, "warning")
        compare(findChildNamed(item, "dragDeviceBadgeText").text, "12")
        verify(findChildNamed(item, "dragDeviceBadge").visible)
        // centred on the pointer
        var c = item.mapToItem(tc, item.width / 2, item.height / 2)
        var at = v.mapToItem(tc, 51, 51)
        compare(Math.round(c.x), Math.round(at.x))
        compare(Math.round(c.y), Math.round(at.y))
        mouseRelease(tc, at.x, at.y)
        compare(playSpy.count, 1)
        compare(playSpy.signalArguments[0][0], PlayLiveActionType.playToReplace)
        compare(playSpy.signalArguments[0][1].length, 12)
        compare(playSpy.signalArguments[0][1][0], "C_1")
        compare(endSpy.count, 1)
        tryVerify(function () { return findChildNamed(tc.parent, "liveTreeDragItem") === null })
    }

    function test_camera_row_adds_or_swaps_and_the_drop_plays_there() {
        var v = makeVideo()
        v.playLive_Replace(["C_5"], 1)
        var p = makeDeviceGroup()
        p.playLive.connect(function (action, ids) {
            if (action === PlayLiveActionType.playToReplace)
                v.playLive_Drag_Replace(ids)
        })
        tryVerify(function () { return shownNames(p.tree).indexOf("Camera 2") >= 0 })
        // over the empty cell 0: add
        var item = drag(p.tree, rowOf(p.tree, "Camera 2"), v.mapToItem(tc, 100, 100), false)
        verify(item !== null)
        compare(item.dragNum, 1)
        compare(item.badgeKind, "add")
        verify(findChildNamed(item, "dragDeviceBadgeIcon").visible)
        // over cell 1, which plays C_5: swap
        var over = v.mapToItem(tc, 700, 100)
        mouseMove(tc, over.x, over.y)
        wait(0)
        mouseMove(tc, over.x + 1, over.y)
        wait(0)
        compare(item.badgeKind, "swap")
        mouseRelease(tc, over.x + 1, over.y)
        compare(v.curLayoutObj.getViewCellByIndex(1).nodeID, "C_2")
        compare(v.curLayoutObj.getViewCellByIndex(0).nodeID, "")
        tryVerify(function () { return findChildNamed(tc.parent, "liveTreeDragItem") === null })
    }

    function test_drop_outside_the_video_panel_plays_nothing() {
        var v = makeVideo()
        var p = makeDeviceGroup()
        tryVerify(function () { return shownNames(p.tree).indexOf("Camera 2") >= 0 })
        var playSpy = spy(p, "playLive")
        var item = drag(p.tree, rowOf(p.tree, "Camera 2"), Qt.point(200, 720), true)
        verify(item !== null)
        compare(item.badgeKind, "")
        compare(playSpy.count, 0)
        tryVerify(function () { return findChildNamed(tc.parent, "liveTreeDragItem") === null })
    }
}
