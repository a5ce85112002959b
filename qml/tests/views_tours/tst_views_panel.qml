import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/ViewManagement"
import "../side_panel"

// The saved views section: what it shows by the views and the rights, its pointer and key
// gestures, renaming, deleting and the drag of a view onto the video panel.
SideTestCase {
    id: tc
    name: "ViewsPanel"

    readonly property var threeViews: [
        { idRole: "V_3", nameRole: "Yard", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } },
        { idRole: "V_1", nameRole: "Entrance", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } },
        { idRole: "V_2", nameRole: "Garage", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } }
    ]

    Component {
        id: sideComponent
        LivePlaybackCtrlPanel { height: 700; width: 360 }
    }
    Component {
        id: panelComponent
        ViewManagementPanel { width: 360; height: 600 }
    }
    Component { id: dragControlComponent; VideoPanelDraggingControl {} }

    // Lets the pending polish and frame of `item` happen. An item with nothing new to draw makes no
    // frame, so waiting for one would run into its timeout every time.
    function settle(item) {
        wait(50)
        tryVerify(function () { return !isPolishScheduled(item) }, 2000, "laid out")
    }
    function initMore() {
        ServerInfoPlugin.serverVersion = 2
    }
    function viewModel(items) {
        return modelFixture.build({ kind: "view", items: items === undefined ? threeViews : items })
    }
    // The section of a side panel over the plug-in's views.
    function section(items, props) {
        ViewManagerPlugin.returns = { getViewModel: viewModel(items) }
        var side = createTemporaryObject(sideComponent, tc, props || {})
        tryVerify(function () { return side.liveSide !== null })
        side.switchToViewManagement()
        var s = side.liveSide.viewSection
        verify(s !== null)
        settle(s)
        return s
    }
    // A lone panel over its own filtered model.
    function panel(items) {
        var p = createTemporaryObject(panelComponent, tc, { mdFilteredView: viewModel(items).GetFilterModel() })
        verify(p !== null)
        settle(p)
        return p
    }
    function shownNames(p) {
        var m = p.list.model, out = []
        for (var r = 0; r < p.list.count; ++r)
            out.push(String(m.data(m.index(r, 0), 258)))
        return out
    }
    function row(p, name) {
        var items = p.list.contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].viewName === name)
                return items[i]
        fail("no row " + name)
        return null
    }
    function shown(p, name) { return findChildNamed(p, name).visible }

    function test_what_shows_by_views_and_rights_data() {
        return [
            { tag: "no view", items: [], rights: everyPermission, big: true, small: false, list: false },
            { tag: "views", items: undefined, rights: everyPermission, big: false, small: true, list: true },
            { tag: "views, no view settings", items: undefined, rights: [0, 1, 12], big: false, small: false, list: true },
            { tag: "no view, no view settings", items: [], rights: [0, 1, 12], big: false, small: false, list: false }
        ]
    }
    function test_what_shows_by_views_and_rights(data) {
        UserManagementPlugin.permissionList = data.rights
        var s = section(data.items)
        compare(shown(s, "viewAddButton"), data.big)
        compare(shown(s, "viewAddHint"), data.big)
        compare(shown(s, "viewAddSmallButton"), data.small)
        compare(shown(s, "viewFilter"), data.list)
        compare(shown(s, "viewList"), data.list)
        if (data.big)
            compare(findChildNamed(s, "viewAddHint").text, "Add as a new view")
        if (data.list)
            compare(shownNames(s), ["Entrance", "Garage", "Yard"])
    }

    function test_add_buttons_follow_save_enabled() {
        var p = panel()
        p.saveBtnVisible = true
        p.saveBtnOnListVisible = true
        var saved = spy(p, "saveCurrentViewClicked")
        ;["viewAddButton", "viewAddSmallButton"].forEach(function (name) {
            var b = findChildNamed(p, name)
            p.saveBtnEnabled = false
            verify(!b.enabled, name)
            mouseClick(b)
            compare(saved.count, 0, name)
            p.saveBtnEnabled = true
            verify(b.enabled, name)
            mouseClick(b)
            compare(saved.count, 1, name)
            saved.clear()
        })
        compare(findChildNamed(p, "viewAddButton").borderColor, "#999999")
        p.saveBtnEnabled = false
        compare(findChildNamed(p, "viewAddSmallButton").borderColor, "#4d999999")
    }

    function test_filter_and_not_found() {
        var s = section()
        var filtered = spy(s, "filterTextChanged")
        var notFound = findChildNamed(s, "viewNotFound")
        verify(!notFound.visible)
        s.filterBox.forceActiveFocus()
        typeText("GAR")
        compare(filtered.count, 3)
        compare(filtered.signalArguments[2][0], "GAR")
        tryCompare(s.list, "count", 1)
        compare(shownNames(s), ["Garage"])
        verify(row(s, "Garage").filtering)
        typeText("x")
        tryCompare(s.list, "count", 0)
        // the list tells its new count when it next lays out
        tryCompare(notFound, "visible", true)
        compare(notFound.y, s.filterBox.y + s.filterBox.height + 20)
        s.filterBox.text = ""
        tryCompare(notFound, "visible", false)
        compare(s.list.count, 3)
    }

    function test_click_double_click_and_selection() {
        var p = panel()
        var clicked = spy(p, "viewClicked"), applied = spy(p, "viewItemApplied")
        var garage = row(p, "Garage")
        mouseClick(garage, 60, 20)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "V_2")
        compare(p.selectedViewID, "V_2")
        verify(findChildNamed(garage, "viewSelectedFrame").visible)
        compare(findChildNamed(garage, "viewSelectedFrame").border.color, "#44a8f6")
        verify(!findChildNamed(row(p, "Yard"), "viewSelectedFrame").visible)
        compare(applied.count, 0)
        mouseDoubleClickSequence(row(p, "Yard"), 60, 20)
        compare(applied.count, 1)
        compare(applied.signalArguments[0][0], "V_3")
    }

    // The tab follows the drag with the side panel's drag picture and applies the view where the
    // video panel takes it.
    function test_drag_applies_only_over_the_video_panel_data() {
        return [
            { tag: "onto the video panel", to: Qt.point(800, 200), applied: 1 },
            { tag: "outside it", to: Qt.point(800, 700), applied: 0 }
        ]
    }
    function test_drag_applies_only_over_the_video_panel(data) {
        var v = makeVideo()
        var p = panel()
        var ctrl = createTemporaryObject(dragControlComponent, tc)
        var setup = spy(p, "dragNDropSetup"), dragging = spy(p, "dragNDropDragging"), dropping = spy(p, "dragNDropDropping")
        var applied = spy(p, "viewItemApplied")
        p.dragNDropSetup.connect(function (position, name, number, icon) {
            ctrl.setupDraggingInfo(name, position, number, icon, v.getMaxCellNum())
        })
        p.dragNDropDragging.connect(function (position, host) {
            ctrl.createDraggableTreeItem(tc, host, position)
            var at = host.mapToItem(tc, position.x, position.y)
            ctrl.updateDraggingInfo(position, v.hoverEffectOnVideoPanel(tc, at, 1))
        })
        p.dragNDropDropping.connect(function (deferAction) { ctrl.destroyDraggedItem(deferAction) })

        var entrance = row(p, "Entrance")
        mousePress(entrance, 60, 20)
        compare(setup.count, 1)
        compare(setup.signalArguments[0][1], "Entrance")
        compare(setup.signalArguments[0][2], 1)
        compare(setup.signalArguments[0][3], "qrc:/Kesl2/img/icon_global_view.svg")
        compare(dragging.count, 1)
        compare(dragging.signalArguments[0][1], p)
        verify(!p.list.interactive, "the list does not scroll under a drag")
        var to = tc.mapToItem(entrance, data.to.x, data.to.y)
        for (var i = 1; i <= 5; ++i)
            mouseMove(entrance, 60 + (to.x - 60) * i / 5, 20 + (to.y - 20) * i / 5)
        verify(dragging.count >= 5)
        mouseRelease(entrance, to.x, to.y)
        compare(dropping.count, 1)
        verify(p.list.interactive)
        compare(applied.count, data.applied)
        if (data.applied)
            compare(applied.signalArguments[0][0], "V_1")
    }

    function test_rename_box() {
        var p = panel()
        var renamed = spy(p, "renameView")
        var garage = row(p, "Garage")
        mouseClick(garage, 60, 20)
        keyClick(Qt.Key_F2)
        verify(garage.renaming)
        compare(garage.renameText, "Garage")
        var input = findChildNamed(garage, "viewRenameInput")
        verify(input.activeFocus)
        keyClick(Qt.Key_Escape)
        verify(!garage.renaming)
        compare(renamed.count, 0)

        // losing the focus with an empty text or the same name sends nothing
        ;["", "Garage"].forEach(function (text) {
            keyClick(Qt.Key_F2)
            verify(garage.renaming)
            input.text = text
            p.filterBox.forceActiveFocus()
            verify(!garage.renaming)
            compare(renamed.count, 0, "text '" + text + "'")
        })
        // Enter moves the focus away with another name: sent
        mouseClick(garage, 60, 20)
        keyClick(Qt.Key_F2)
        input.selectAll()
        typeText("Car park")
        keyClick(Qt.Key_Return)
        verify(!garage.renaming)
        compare(renamed.count, 1)
        compare(renamed.signalArguments[0][0], "V_2")
        compare(renamed.signalArguments[0][1], "Car park")
    }

    function test_failed_rename_shows_the_warning_data() {
        return [
            { tag: "name taken", code: "-2", text: "Name already exists" },
            { tag: "name taken, as a number", code: -2, text: "Name already exists" },
            { tag: "other", code: "7", text: "Failed to apply changes" }
        ]
    }
    function test_failed_rename_shows_the_warning(data) {
        var p = panel()
        var yard = row(p, "Yard")
        mouseClick(yard, 60, 20)
        p.handleRenameFailed(data.code)
        verify(yard.renaming)
        var warning = findChildNamed(p, "viewListWarning")
        verify(warning !== null && warning.visible)
        compare(warning.text, data.text)
        var end = yard.mapToItem(p, yard.width, yard.height / 2)
        compare(warning.arrowX, Math.round(end.x))
        compare(warning.arrowY, Math.round(end.y))
        // typing hides (and destroys) it
        keyClick(Qt.Key_A)
        tryVerify(function () { return findChildNamed(p, "viewListWarning") === null })
    }

    function test_delete_asks_first_data() {
        return [{ tag: "Delete key", byMenu: false }, { tag: "menu", byMenu: true }]
    }
    function test_delete_asks_first(data) {
        var p = panel()
        var removed = spy(p, "removeView")
        // nothing selected: no question (the box is not even made)
        p.list.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        compare(p.deleteQuestion, null)
        var yard = row(p, "Yard")
        if (data.byMenu) {
            mouseClick(yard, 60, 20, Qt.RightButton)
            var menu = findChildNamed(p, "viewManagementRightClickMenu")
            verify(menu !== null && menu.visible)
            compare(menu.menuModel[0].text, "Rename")
            compare(menu.menuModel[0].hintText, "F2")
            compare(menu.menuModel[1].hintText, "Delete")
            menu.choose("Delete")
            tryVerify(function () { return findChildNamed(p, "viewManagementRightClickMenu") === null })
        } else {
            mouseClick(yard, 60, 20)
            keyClick(Qt.Key_Delete)
        }
        tryVerify(function () { return p.deleteQuestion !== null && p.deleteQuestion.visible })
        var box = p.deleteQuestion
        compare(box.messageTxtInfo.text, "Delete selected views?")
        compare(box.actionBtnInfo.text, "Delete")
        compare(removed.count, 0)
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(box, "visible", false)
        compare(removed.count, 1)
        compare(removed.signalArguments[0][0], "V_3")
    }

    function test_menu_rename_opens_the_box() {
        var p = panel()
        var entrance = row(p, "Entrance")
        mouseClick(entrance, 60, 20, Qt.RightButton)
        compare(p.selectedViewID, "V_1")
        findChildNamed(p, "viewManagementRightClickMenu").choose("Rename")
        verify(entrance.renaming)
        compare(entrance.renameText, "Entrance")
    }

    function test_redundant_server_neither_renames_nor_deletes() {
        ServerInfoPlugin.serverVersion = 6
        var p = panel()
        var yard = row(p, "Yard")
        var clicked = spy(p, "viewClicked")
        mouseClick(yard, 60, 20, Qt.RightButton)
        compare(findChildNamed(p, "viewManagementRightClickMenu"), null)
        compare(p.selectedViewID, "", "a right click is not taken")
        mouseClick(yard, 60, 20)
        compare(clicked.count, 1)
        keyClick(Qt.Key_F2)
        verify(!yard.renaming)
        keyClick(Qt.Key_Delete)
        wait(50)
        compare(p.deleteQuestion, null, "no question asked")
    }

    function test_tip_reset_and_added_animation() {
        var p = panel()
        var garage = row(p, "Garage")
        var tip = findChildNamed(p, "viewTooltip")
        var shown = Timing.watch(tip, "visible")
        var moved = Date.now()
        mouseMove(garage, 70, 15)
        tryVerify(function () { return tip.visible }, 10000)
        var after = Timing.after(shown, moved)
        verify(after >= 500, "the tip not at once: shown after " + after + " ms")
        compare(findChildNamed(tip, "viewTooltipText").text, "Garage")
        var at = garage.mapToItem(p, 70, 15)
        compare(tip.x, Math.round(at.x))
        compare(tip.y, Math.round(at.y) + 20)
        mouseMove(tc, tc.width - 1, tc.height - 1)
        verify(!tip.visible)

        mouseClick(garage, 60, 20)
        p.filterBox.text = "ar"
        p.visible = false
        compare(p.filterBox.text, "")
        compare(p.selectedViewID, "")
        p.visible = true

        var yard = row(p, "Yard")
        p.viewAdded("V_3")
        verify(yard.addedAnimation.running)
        verify(findChildNamed(yard, "viewAddedShade").opacity > 0)
        tryCompare(findChildNamed(yard, "viewAddedShade"), "opacity", 0, 1000)
    }
}
