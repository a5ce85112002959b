import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/RotatePanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/ViewManagement"

// The tour panel under the toolbar: opening, the tiles and what clicks on them do, and the detail
// panel that builds a tour from views, orders them, sets their durations and saves the tour.
TestCase {
    id: tc
    name: "TourPanel"
    width: 1100
    height: 700
    visible: true
    when: windowShown

    readonly property var everyPermission: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                            20, 21, 23, 24, 25, 26, 27, 28, 29]
    readonly property var grid4: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    readonly property var views: [
        { idRole: "V_1", nameRole: "Entrance", dataRole: { layoutType: { cellnumber: 4, cellRect: grid4 } } },
        { idRole: "V_2", nameRole: "Garage", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } },
        { idRole: "V_3", nameRole: "Yard", dataRole: { layoutType: { cellnumber: 2, cellRect: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]] } } }
    ]
    readonly property var tours: [
        { idRole: "T_2", nameRole: "Tour Name 2", viewListRole: [{ viewID: "V_2", viewDuration: 7 }, { viewID: "V_1", viewDuration: 12 }] },
        { idRole: "T_1", nameRole: "Tour Name", viewListRole: [{ viewID: "V_1", viewDuration: 5 }] },
        { idRole: "T_3", nameRole: "Empty", viewListRole: [] }
    ]
    property var viewModel: null

    Component {
        id: rotateComponent
        RotatePanel { y: 40; width: 1100; height: 130 }
    }
    Component {
        id: viewsComponent
        ViewManagementPanel { y: 200; width: 360; height: 400 }
    }
    Component { id: spyComponent; SignalSpy {} }

    // Lets the pending polish and frame of `item` happen. An item with nothing new to draw makes no
    // frame, so waiting for one would run into its timeout every time.
    function settle(item) {
        wait(50)
        tryVerify(function () { return !isPolishScheduled(item) }, 2000, "laid out")
    }
    function init() {
        UserManagementPlugin.permissionList = everyPermission
        ServerInfoPlugin.serverVersion = 2
        viewModel = modelFixture.build({ kind: "view", items: views })
        ViewManagerPlugin.returns = { getViewModel: viewModel, getTourModel: modelFixture.build({ kind: "tour", items: tours }) }
        ViewManagerPlugin.clearCalls()
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        ViewManagerPlugin.returns = {}
        ServerInfoPlugin.serverVersion = 2
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var f = findNamed(item.children[i], name)
            if (f)
                return f
        }
        return null
    }
    function opened(tourItems) {
        if (tourItems !== undefined) {
            var r = ViewManagerPlugin.returns
            r.getTourModel = modelFixture.build({ kind: "tour", items: tourItems })
            ViewManagerPlugin.returns = r
        }
        var p = createTemporaryObject(rotateComponent, tc)
        verify(p !== null)
        p.open()
        tryVerify(function () { return p.isOpened }, 2000)
        settle(p)
        return p
    }
    function tile(p, tourId) {
        var t = p.tourPanel.list.tileOf(tourId)
        verify(t !== null, "tile " + tourId)
        return t
    }
    function detail(p, tourId) {
        verify(p.openDetailPanel(tourId === undefined ? "" : tourId))
        tryVerify(function () { return p.detailPanel !== null && findNamed(p, "tourDetailDropDown").fullyOpened }, 2000)
        settle(p)
        return p.detailPanel
    }
    // Menus open in the window, beside the test case.
    function menuNamed(name) {
        return findNamed(tc.parent ? tc.parent : tc, name)
    }
    function shownViews(d) {
        var out = []
        for (var i = 0; i < d.views.count; ++i) {
            var v = d.views.get(i)
            out.push(v.idRole + ":" + v.durationRole)
        }
        return out
    }
    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }

    // ---- the tour panel

    function test_open_asks_for_tours_and_slides_down() {
        var p = createTemporaryObject(rotateComponent, tc)
        var drop = findNamed(p, "tourDropDown")
        verify(!p.isOpened)
        compare(drop.y, -drop.height)
        p.open()
        compare(ViewManagerPlugin.callsOf("retrieveTour").length, 1)
        // it slides: not open at once, in place once the 200 ms slide has run
        verify(!p.isOpened)
        compare(drop.duration, 200)
        verify(drop.y < 0)
        tryVerify(function () { return p.isOpened }, 2000)
        compare(drop.y, 0)
        p.close()
        verify(!p.isOpened)
        tryCompare(drop, "active", false, 1000)
        compare(drop.y, -drop.height)
    }

    function test_add_button_by_rights_data() {
        return [
            { tag: "settings, normal server", rights: everyPermission, version: 2, shown: true },
            { tag: "no settings", rights: [0, 1, 10, 12, 13], version: 2, shown: false },
            { tag: "redundant server", rights: everyPermission, version: 6, shown: false }
        ]
    }
    function test_add_button_by_rights(data) {
        UserManagementPlugin.permissionList = data.rights
        ServerInfoPlugin.serverVersion = data.version
        var p = opened()
        compare(findNamed(p, "tourAddButton").visible, data.shown)
        verify(!findNamed(p, "tourNotFound").visible)
    }

    function test_no_tour_shows_the_not_found_picture() {
        var p = opened([])
        verify(findNamed(p, "tourNotFound").visible)
        verify(!findNamed(p, "tourList").visible)
    }

    function test_tiles_show_their_first_views_layout() {
        var p = opened()
        compare(p.tourPanel.list.count, 3)
        compare(tile(p, "T_3").tourName, "Empty")
        compare(tile(p, "T_2").cellRect, [[0, 0, 1, 1]])
        compare(tile(p, "T_1").cellRect, grid4)
        verify(findNamed(tile(p, "T_1"), "tourPicture").visible)
        verify(findNamed(tile(p, "T_1"), "tourPicture").hasPicture)
        verify(!findNamed(tile(p, "T_1"), "tourWithoutViews").visible)
        compare(tile(p, "T_3").cellRect, [])
        verify(findNamed(tile(p, "T_3"), "tourWithoutViews").visible)
        verify(!findNamed(tile(p, "T_3"), "tourPicture").visible)

        // V_2 gets another layout: the tile of the tour that starts with it follows the notice
        var changed = views.slice()
        changed[1] = { idRole: "V_2", nameRole: "Garage", dataRole: { layoutType: { cellnumber: 4, cellRect: grid4 } } }
        verify(modelFixture.refill(viewModel, { kind: "view", items: changed }))
        compare(tile(p, "T_2").cellRect, [[0, 0, 1, 1]])
        ViewManagerPlugin.emitNow("viewUpdated", "V_2")
        compare(tile(p, "T_2").cellRect, grid4)
    }

    function test_left_click_starts_a_tour_data() {
        return [
            { tag: "tour operation", rights: everyPermission, started: 1 },
            { tag: "no tour operation", rights: [0, 1, 11, 12, 13], started: 0 }
        ]
    }
    function test_left_click_starts_a_tour(data) {
        UserManagementPlugin.permissionList = data.rights
        var p = opened()
        var touring = spy(p, "touring")
        var t = tile(p, "T_1")
        mouseMove(t, 50, 30)
        tryVerify(function () { return findNamed(t, "tourPlayIcon").visible })
        mouseClick(t, 50, 30)
        compare(touring.count, data.started)
        compare(p.selectedTourId, data.started ? "T_1" : "")
        compare(findNamed(t, "tourSelectedFrame").visible, data.started === 1)
        if (data.started)
            compare(touring.signalArguments[0][0], "T_1")
    }

    function test_tile_menu_edits_and_deletes_at_once() {
        var p = opened()
        var t = tile(p, "T_2")
        mouseClick(t, 50, 30, Qt.RightButton)
        compare(p.selectedTourId, "T_2")
        var menu = menuNamed("tourItemRightClickMenu")
        verify(menu !== null && menu.visible)
        compare(menu.menuModel[0].text, "Edit")
        compare(menu.menuModel[1].text, "Delete")
        menu.choose("Delete")
        compare(ViewManagerPlugin.callsOf("deleteTour").length, 1)
        compare(ViewManagerPlugin.callsOf("deleteTour")[0].args, ["T_2"])
        tryVerify(function () { return menuNamed("tourItemRightClickMenu") === null })

        mouseClick(t, 50, 30, Qt.RightButton)
        menuNamed("tourItemRightClickMenu").choose("Edit")
        tryVerify(function () { return p.detailPanel !== null })
        compare(p.detailPanel.tourId, "T_2")
    }

    function test_no_tile_menu_on_a_redundant_server() {
        ServerInfoPlugin.serverVersion = 6
        var p = opened()
        mouseClick(tile(p, "T_2"), 50, 30, Qt.RightButton)
        compare(menuNamed("tourItemRightClickMenu"), null)
    }

    // ---- the detail panel

    function test_new_tour_proposes_the_next_name() {
        var p = opened()
        var openedSpy = spy(p, "createTourPanelOpened")
        mouseClick(findNamed(p, "tourAddButton"))
        compare(openedSpy.count, 1)
        tryVerify(function () { return p.isEditing && p.detailPanel !== null })
        var d = p.detailPanel
        compare(d.tourId, "")
        verify(!d.isEditingMode)
        compare(d.nameBox.text, "Tour Name 3")
        compare(d.views.count, 0)
        verify(findNamed(d, "tourViewHint").visible)
        compare(findNamed(d, "tourViewHintText").text, "Click views to add a tour")
        compare(d.actionButton.text, "Add tour")
        verify(!d.actionButton.enabled, "nothing to save without views")
    }

    function test_editing_loads_the_tours_views() {
        var p = opened()
        var openedSpy = spy(p, "createTourPanelOpened")
        var switched = spy(p, "switchView")
        var d = detail(p, "T_2")
        compare(openedSpy.count, 1)
        verify(d.isEditingMode)
        compare(d.nameBox.text, "Tour Name 2")
        compare(shownViews(d), ["V_2:7", "V_1:12"])
        compare(d.viewList.currentIndex, -1)
        compare(switched.count, 0)
        compare(d.actionButton.text, "Apply")
        verify(d.actionButton.enabled)
        verify(!findNamed(d, "tourViewHint").visible)
    }

    function test_clicked_views_are_added_and_kept_current() {
        var p = opened()
        var list = createTemporaryObject(viewsComponent, tc, { mdFilteredView: viewModel.GetFilterModel() })
        list.viewClicked.connect(p.addViewToCreatePanel)
        var d = detail(p)
        var switched = spy(p, "switchView")
        var rows = list.list.contentItem.children
        var yard = null
        for (var i = 0; i < rows.length; ++i)
            if (rows[i].viewName === "Yard")
                yard = rows[i]
        mouseClick(yard, 60, 20)
        wait(500)   // not a double click
        mouseClick(yard, 60, 20)
        compare(shownViews(d), ["V_3:5", "V_3:5"])
        compare(d.viewList.currentIndex, 1)
        compare(switched.count, 1, "the same view twice: shown once")
        compare(d.views.get(0).nameRole, "Yard")
        compare(d.views.get(0).layoutRole.cellnumber, 2)

        p.addViewToCreatePanel("V_1")
        d.setDuration(0, 9, false)
        compare(shownViews(d), ["V_3:9", "V_3:5", "V_1:5"])
        // renamed and re-laid out on the server: the name and layout follow, durations stay
        var changed = views.slice()
        changed[2] = { idRole: "V_3", nameRole: "Back yard", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] } } }
        verify(modelFixture.refill(viewModel, { kind: "view", items: changed }))
        ViewManagerPlugin.emitNow("viewUpdated", "V_3")
        compare(d.views.get(0).nameRole, "Back yard")
        compare(d.views.get(1).layoutRole.cellnumber, 1)
        compare(shownViews(d), ["V_3:9", "V_3:5", "V_1:5"])
        // deleted on the server: every entry goes
        ViewManagerPlugin.emitNow("viewDeleted", "V_3")
        compare(shownViews(d), ["V_1:5"])
    }

    function test_duration_box_data() {
        return [
            { tag: "below 3 keeps the old", typed: "2", duration: 5 },
            { tag: "1000 is accepted", typed: "1000", duration: 1000 },
            { tag: "1001 cannot be typed", typed: "1001", duration: 100 },
            { tag: "empty keeps the old", typed: "", duration: 5 },
            { tag: "another", typed: "30", duration: 30 }
        ]
    }
    function test_duration_box(data) {
        var p = opened()
        var d = detail(p)
        p.addViewToCreatePanel("V_1")
        settle(d)
        var t = d.viewList.tileAt(0)
        var input = t.durationInput
        compare(input.text, "5s")
        compare(findNamed(t, "durationBox").color, "#244459")
        mouseClick(input)
        verify(input.activeFocus)
        compare(input.text, "5")
        keyClick(Qt.Key_Backspace)
        typeText(data.typed)
        keyClick(Qt.Key_Return)
        verify(!input.activeFocus)
        compare(d.views.get(0).durationRole, data.duration)
        compare(input.text, data.duration + "s")
    }

    function test_duration_dialog_data() {
        return [{ tag: "one view", all: false, want: ["V_1:5", "V_2:42"] },
                { tag: "to all views", all: true, want: ["V_1:42", "V_2:42"] }]
    }
    function test_duration_dialog(data) {
        var p = opened()
        var d = detail(p)
        p.addViewToCreatePanel("V_1")
        p.addViewToCreatePanel("V_2")
        settle(d)
        mouseClick(d.viewList.tileAt(1), 80, 50, Qt.RightButton)
        var menu = menuNamed("tourDetailRightClickMenu")
        verify(menu !== null && menu.visible)
        menu.choose("Duration")
        var dlg = d.durationDialog
        verify(dlg !== null)
        tryCompare(dlg, "visible", true)
        compare(dlg.durationInput.text, "5")
        dlg.durationInput.text = "42"
        dlg.applyToAllViews.checked = data.all
        dlg.runAction()
        compare(shownViews(d), data.want)
        tryVerify(function () { return d.durationDialog === null })
    }

    function test_menu_delete_and_close_button_remove_a_view() {
        var p = opened()
        var d = detail(p)
        ;["V_1", "V_2", "V_3"].forEach(p.addViewToCreatePanel)
        settle(d)
        mouseClick(d.viewList.tileAt(0), 80, 50, Qt.RightButton)
        menuNamed("tourDetailRightClickMenu").choose("Delete")
        compare(shownViews(d), ["V_2:5", "V_3:5"])
        var t = d.viewList.tileAt(1)
        mouseMove(t, 50, 50)
        var close = findNamed(t, "viewInTourClose")
        tryCompare(close, "visible", true)
        mouseClick(close)
        compare(shownViews(d), ["V_2:5"])
    }

    function test_dragging_a_tile_reorders_and_clicks_switch_the_view() {
        var p = opened()
        var d = detail(p)
        ;["V_1", "V_2", "V_3"].forEach(p.addViewToCreatePanel)
        settle(d)
        var switched = spy(p, "switchView")
        mouseClick(d.viewList.tileAt(0), 80, 50)
        mouseClick(d.viewList.tileAt(0), 80, 50)
        mouseClick(d.viewList.tileAt(1), 80, 50)
        compare(switched.count, 2)
        compare(switched.signalArguments[0][0], "V_1")
        compare(switched.signalArguments[1][0], "V_2")

        // V_1 dragged onto the third tile's place
        var list = d.viewList
        var from = d.viewList.tileAt(0).mapToItem(list, 80, 50)
        mousePress(list, from.x, from.y)
        for (var dx = 10; dx <= 240; dx += 10)
            mouseMove(list, from.x + dx, from.y)
        mouseRelease(list, from.x + 240, from.y)
        tryVerify(function () { return shownViews(d).join() === "V_2:5,V_3:5,V_1:5" }, 2000, shownViews(d).join())
    }

    function test_saving_data() {
        return [
            { tag: "new tour", tourId: "", name: "Porch tour", method: "createTour", sent: true, success: true },
            { tag: "empty name", tourId: "", name: "", method: "createTour", sent: true, success: true },
            { tag: "edited tour", tourId: "T_1", name: "Front", method: "updateTour", sent: true, success: true },
            { tag: "name taken", tourId: "", name: "Tour Name", method: "createTour", sent: true, success: false, code: "-2" },
            { tag: "update failed", tourId: "T_1", name: "Front", method: "updateTour", sent: true, success: false, code: "9" },
            { tag: "not sent", tourId: "", name: "Porch tour", method: "createTour", sent: false }
        ]
    }
    function test_saving(data) {
        if (!data.sent) {
            var r = ViewManagerPlugin.returns
            r.createTour = false
            ViewManagerPlugin.returns = r
        }
        var p = opened()
        var d = detail(p, data.tourId)
        if (!data.tourId) {
            p.addViewToCreatePanel("V_2")
            p.addViewToCreatePanel("V_1")
        }
        d.setDuration(0, 8, false)
        d.nameBox.text = data.name
        var button = findNamed(d.actionButton, "btnProc")
        mouseClick(button)
        var calls = ViewManagerPlugin.callsOf(data.method)
        compare(calls.length, 1)
        var args = calls[0].args
        var name = data.name === "" ? "Tour name" : data.name
        var list = data.tourId ? [{ viewDuration: 8, viewID: "V_1" }]
                               : [{ viewDuration: 8, viewID: "V_2" }, { viewDuration: 5, viewID: "V_1" }]
        if (data.tourId) {
            compare(args[0], data.tourId)
            compare(args[1], name)
            compare(args[2], list)
        } else {
            compare(args[0], name)
            compare(args[1], list)
        }
        var failureTip = findNamed(d.actionButton, "failureTip")
        if (!data.sent) {
            compare(d.actionButton.status, "stop", "busy ended at once")
            verify(failureTip.visible)
            compare(failureTip.text, "Failed to add tour")
            verify(p.isEditing)
            compare(d.views.count, 2)
            return
        }
        compare(d.actionButton.status, "processing")
        if (data.method === "createTour")
            ViewManagerPlugin.emitNow("addTourResp", data.success, data.success ? 0 : data.code, data.success ? "T_9" : "")
        else
            ViewManagerPlugin.emitNow("updateTourResp", data.success, data.success ? 0 : data.code)
        if (data.success) {
            compare(d.actionButton.status, "done")
            if (data.method === "createTour")
                compare(p.selectedTourId, "T_9")
            tryCompare(p, "isEditing", false, 3000)
            return
        }
        compare(d.actionButton.status, "stop")
        verify(p.isEditing)
        var warning = findNamed(d, "tourNameWarning")
        compare(warning.visible, data.code === "-2")
        compare(failureTip.visible, data.code !== "-2")
        if (data.code !== "-2")
            compare(failureTip.text, "Failed to apply")
        verify(d.nameBox.textInputActiveFocus)
        if (data.code === "-2") {
            compare(warning.text, "Name already exists")
            d.nameBox.text = "Other"
            verify(!warning.visible)
        }
    }

    // The server never answers the save: after the deadline the spinner stops, the tip says so and
    // the button can be pressed again; an answer that comes later changes nothing.
    function test_unanswered_save_ends_at_the_deadline() {
        var p = opened()
        var d = detail(p)
        p.addViewToCreatePanel("V_2")
        d.answerDeadline = 300
        var button = findNamed(d.actionButton, "btnProc")
        mouseClick(button)
        compare(d.actionButton.status, "processing")
        verify(!button.enabled)
        tryCompare(d.actionButton, "status", "stop", 5000)
        var failureTip = findNamed(d.actionButton, "failureTip")
        verify(failureTip.visible)
        compare(failureTip.text, "The server did not answer. Please try again.")
        verify(button.enabled)
        ViewManagerPlugin.emitNow("addTourResp", true, 0, "T_9")
        compare(d.actionButton.status, "stop")
        verify(p.isEditing)
        mouseClick(button)
        compare(ViewManagerPlugin.callsOf("createTour").length, 2)
        compare(d.actionButton.status, "processing")
        ViewManagerPlugin.emitNow("addTourResp", false, 9, "")
        compare(failureTip.text, "Failed to add tour")
    }

    function test_cancel_closes_the_detail_panel() {
        var p = opened()
        var d = detail(p)
        mouseClick(findNamed(d, "tourCancelButton"))
        tryCompare(p, "isEditing", false, 1000)
        verify(p.isOpened)
    }

    function test_abort_question() {
        var box = createTemporaryQmlObject(
            "import QtQuick 2.15; import \"qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/RotatePanel\"; AbortMessageBox {}", tc)
        compare(box.messageTxtInfo.text, "Abort this setup?")
        compare(box.actionBtnInfo.text, "Abort")
        compare(box.cancelBtnInfo.text, "Cancel")
    }
}
