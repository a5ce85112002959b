import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"

// The side panel: its tabs by the user's rights, the widths of its two sides, the splitter, the
// drag picture of entries dragged out of it and the answers to view requests.
SideTestCase {
    id: tc
    name: "SidePanel"

    Component {
        id: panelComponent
        LivePlaybackCtrlPanel {
            id: panel
            height: 700
            // the tab gives the panel the widths it asks for
            onChangePanelWidth: width = preferredWidth
            onChangePanelWidthForWiderPanel: width = preferredWidth
        }
    }
    Component { id: barComponent; ScaleBar { height: 600; openWidth: 360 } }
    Component { id: dragControlComponent; VideoPanelDraggingControl {} }

    function makePanel() {
        var p = createTemporaryObject(panelComponent, tc)
        verify(p !== null)
        tryVerify(function () { return p.liveSide !== null })
        return p
    }

    function test_tabs_by_rights_and_the_unread_views() {
        UserManagementPlugin.permissionList = [0, 1, 12]   // live, playback, views: no e-map, no DI/DO
        var p = makePanel()
        var bar = p.liveSide.controlBar
        compare(bar.visibleTypes, [LiveviewControlType.deviceGroup, LiveviewControlType.viewManagement])
        var sources = findChild(bar, "liveviewTabSources"), views = findChild(bar, "liveviewTabView")
        compare(sources.width, bar.width / 2)
        compare(views.width, bar.width / 2)
        verify(!findChild(bar, "liveviewTabEMap").visible)
        verify(!findChild(bar, "liveviewTabDiDo").visible)
        compare(bar.state, "deviceGroupControlType")
        var highlight = findChild(bar, "liveviewTabHighlight")
        compare(highlight.height, 2)
        compare(sources.btnOpacity, 1)
        compare(views.btnOpacity, 0.5)

        // views added while the sources show raise the count; choosing the tab clears it
        ViewManagerPlugin.emitNow("viewAdded", "V_7")
        ViewManagerPlugin.emitNow("viewAdded", "V_8")
        compare(views.unreadViewNum, 2)
        verify(findChild(views, "unreadViewBadge").visible)
        mouseClick(views)
        compare(bar.type, LiveviewControlType.viewManagement)
        compare(bar.state, "viewManagementControlType")
        compare(views.unreadViewNum, 0)
        tryCompare(highlight, "x", views.x)
        verify(p.liveSide.viewSection !== null)
        ViewManagerPlugin.emitNow("viewAdded", "V_9")
        compare(views.unreadViewNum, 0)

        UserManagementPlugin.permissionList = everyPermission
        compare(bar.visibleTypes.length, 4)
        compare(sources.width, bar.width / 4)
    }

    function test_search_side_widths() {
        var p = makePanel()
        p.width = 400
        compare(p.mininumWidth, 360)
        var wider = spy(p, "changePanelWidthForWiderPanel")
        p.openSearchCtrlPanel()
        tryVerify(function () { return p.searchSide !== null })
        compare(wider.count, 1)
        compare(wider.signalArguments[0][0], 525)
        compare(wider.signalArguments[0][1], -125)
        compare(p.width, 525)
        compare(p.mininumWidth, 525)
        compare(findChild(p.searchSide, "playbackCtrlTitle").text, "POS search")
        var bookmark = spy(p, "bookmarkBtnClicked")
        mouseClick(findChild(p.searchSide, "bookmarkSearchButton"))
        compare(bookmark.count, 1)

        p.openLiveCtrlPanel()
        tryVerify(function () { return p.liveSide !== null })
        compare(p.mininumWidth, 360)
        compare(p.width, 400)
        p.resetDefault()
        compare(p.mininumWidth, 360)
    }

    function test_panel_takes_the_focus_on_a_click() {
        var p = makePanel()
        verify(!p.activeFocus)
        mouseClick(p, 200, 600)
        verify(p.activeFocus)
        // the live side takes it on to its sources
        tryVerify(function () { return p.liveSide.deviceGroup.activeFocus })
    }

    function test_splitter() {
        var bar = createTemporaryObject(barComponent, tc)
        compare(bar.width, 3)
        verify(!bar.opened)
        compare(bar.x, -4)
        var slide = Timing.watch(bar, "x")
        var shown = Date.now()
        bar.show()
        verify(bar.opened)
        verify(bar.animationRunning)
        verify(!bar.totallyOpened)
        tryCompare(bar, "totallyOpened", true, 10000)
        compare(bar.x, 360)
        verify(Timing.values(slide).some(function (x) { return x > -4 && x < 360 }), "on its way: " + Timing.values(slide))
        var after = Timing.after(slide, shown, function (x) { return Math.abs(x - 360) < 0.5 })
        verify(after >= 250, "open after " + after + " ms: " + JSON.stringify(slide.changes))
        // toggle: an open bar closes unpinned, a closed one opens pinned
        bar.toggle()
        verify(!bar.pinned)
        verify(!bar.opened)
        tryCompare(bar, "x", -4, 1000)
        bar.toggle()
        verify(bar.pinned)
        tryCompare(bar, "totallyOpened", true, 1000)
        // dragged between minDragX and 800
        bar.minDragX = 300
        mousePress(bar, 1, 100)
        ;[-20, -100, -200].forEach(function (dx) { mouseMove(bar, 1 + dx, 100) })
        tryCompare(bar, "x", 300)
        ;[100, 300, 600].forEach(function (dx) { mouseMove(bar, 1 + dx, 100) })
        tryCompare(bar, "x", 800)
        mouseRelease(bar, 1, 100)
        compare(findChild(bar, "scaleBarDragArea").cursorShape, Qt.SizeHorCursor)
    }

    function test_drag_picture_of_entries_dragged_out() {
        var v = makeVideo()
        var ctrl = createTemporaryObject(dragControlComponent, tc)
        var created = spy(ctrl, "created"), deferred = spy(ctrl, "deferActionBeforeDestroy")
        var deleted = spy(ctrl, "dragNDropObjDeleted")
        verify(ctrl.setupDraggingInfo("Entrance", Qt.point(100, 100), 4, "", 4))
        compare(ctrl.dragNDropMode, DragNDropStatus.initial)
        compare(ctrl.createDraggableTreeItem(tc, tc, Qt.point(104, 104)), null)
        verify(!ctrl.setupDraggingInfo("Other", Qt.point(0, 0), 1, "", 4), "one drag at a time")
        var item = ctrl.createDraggableTreeItem(tc, tc, Qt.point(105, 100))
        verify(item !== null)
        compare(item.objectName, "treeNodeDragNDropDevice")
        compare(created.count, 1)
        compare(item.dragNum, 4)
        compare(ctrl.draggedItemNumber, 4)
        compare(item.x + item.width / 2, 105)
        compare(item.y + item.height / 2, 100)

        // over the video panel its hover test says whether the entries can be added
        var at = Qt.point(600, 200)
        ctrl.createDraggableTreeItem(tc, tc, at)
        ctrl.updateDraggingInfo(at, v.hoverEffectOnVideoPanel(tc, at, ctrl.draggedItemNumber))
        verify(item.add)
        var outside = Qt.point(100, 700)
        ctrl.updateDraggingInfo(outside, v.hoverEffectOnVideoPanel(tc, outside, 4))
        verify(!item.add)
        ctrl.updateDraggingInfo(at, v.hoverEffectOnVideoPanel(tc, at, 4))

        var ran = 0
        ctrl.destroyDraggedItem(function () { ++ran })
        compare(ran, 1)
        compare(deferred.count, 1)
        compare(ctrl.dragNDropMode, DragNDropStatus.destroying)
        compare(item.state, "fadeout")
        deleted.wait(1000)
        compare(ctrl.dragNDropMode, DragNDropStatus.none)

        // released where it cannot be added: nothing runs
        verify(ctrl.setupDraggingInfo("Entrance", Qt.point(100, 100), 1, "", 4))
        ctrl.createDraggableTreeItem(tc, tc, Qt.point(120, 100))
        ctrl.updateDraggingInfo(outside, false)
        ctrl.destroyDraggedItem(function () { ++ran })
        compare(ran, 1)
        compare(deferred.count, 1)
        deleted.wait(1000)
    }

    function test_view_requests_and_answers() {
        var views = modelFixture.build({ kind: "view", items: [{ idRole: "V_1", nameRole: "Entrance" },
                                                              { idRole: "V_3", nameRole: "Yard" },
                                                              { idRole: "V_2", nameRole: "Garage" }] })
        ViewManagerPlugin.returns = { getViewModel: views }
        var p = makePanel()
        p.switchToViewManagement()
        var section = p.liveSide.viewSection
        verify(section !== null)
        compare(p.liveSide.viewCount, 3)
        verify(section.viewListVisible)
        // removing the last row selects the one before it
        section.removeView("V_3")
        compare(ViewManagerPlugin.callsOf("deleteView")[0].args, ["V_3"])
        ViewManagerPlugin.emitNow("delViewResp", true, 0)
        compare(section.selectedViewID, "V_2")
        // removing another selects the one after it
        section.removeView("V_1")
        ViewManagerPlugin.emitNow("delViewResp", true, 0)
        compare(section.selectedViewID, "V_2")
        section.removeView("V_2")
        ViewManagerPlugin.emitNow("delViewResp", true, 0)
        compare(section.selectedViewID, "V_3")
        // a failed rename reopens the current row's box with the warning; a good answer does nothing
        section.renameView("V_1", "Front")
        compare(ViewManagerPlugin.callsOf("renameView")[0].args, ["V_1", "Front"])
        section.selectViewItem("V_1")
        ViewManagerPlugin.emitNow("renameViewResp", true, 0)
        verify(!section.list.currentItem.renaming)
        ViewManagerPlugin.emitNow("renameViewResp", false, 7)
        verify(section.list.currentItem.renaming)
        compare(findChildNamed(section, "viewListWarning").text, "Failed to apply changes")
    }

    // A view added while the section shows plays its row's added animation.
    function test_added_view_is_shown() {
        ViewManagerPlugin.returns = { getViewModel: modelFixture.build({ kind: "view", items: [
            { idRole: "V_1", nameRole: "Entrance" }, { idRole: "V_9", nameRole: "Porch" }] }) }
        var p = makePanel()
        p.switchToViewManagement()
        benchControl.waitForFrame(p)
        ViewManagerPlugin.emitNow("viewAdded", "V_9")
        var rows = p.liveSide.viewSection.list.contentItem.children, added = null
        for (var i = 0; i < rows.length; ++i)
            if (rows[i].viewId === "V_9")
                added = rows[i]
        verify(added !== null)
        verify(added.addedAnimation.running)
    }

    function test_action_tokens_are_distinct() {
        verify(PlayLiveActionType.playToFill !== PlayLiveActionType.playToReplace)
        verify(PlaybackActionType.playToFill !== PlaybackActionType.playToReplace)
        verify(PlaybackActionType.playToFill !== PlayLiveActionType.playToFill)
        verify(/^\{[0-9a-f-]{36}\}$/.test(PlayLiveActionType.playToFill))
        compare(LiveviewControlType.eMapManagement, 3)
        compare(PlaybackControlType.posSearch, 1)
    }
}
