import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/PlayListPanel"
import "PlayListFiles.js" as PlayListFiles

// The play list on its own: mounting in sorted order, table selection, removing, the menu and the
// shortcuts, the drop hint and the drag frame, the highlighted row.
TestCase {
    id: tc
    name: "PlayListPanel"
    width: 400
    height: 700
    visible: true
    when: windowShown

    readonly property string clips: MediaFixture.clipFolder
    readonly property var five: ["alpha.mp4", "beta.3gp", "delta.mp4", "epsilon.mp4", "gamma.mp4"]

    Component {
        id: panelComponent
        PlayListPanel { width: 300; height: 600; slideDuration: 0 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("StandalonePlayerPlugin")
        PlayListFiles.useMounting(StandalonePlayerPlugin, benchControl)
        ClientSettingsPlugin.clearCalls()
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function url(name) { return PlayListFiles.url(clips, name) }
    function makePanel() {
        var p = createTemporaryObject(panelComponent, tc)
        verify(p !== null)
        p.open()
        return p
    }
    // A panel holding the named files (the five plain ones by default), mounted.
    function filled(names) {
        var p = makePanel()
        var list = names || five
        p.addFiles(list.map(url))
        tryCompare(p.viewModel, "count", list.length)
        benchControl.waitForFrame(p)
        return p
    }
    function row(p, i) { return findChild(p.list, "playListRow" + i) }
    function clickRow(p, i, modifiers, button) {
        var r = row(p, i)
        verify(r !== null, "row " + i)
        mouseClick(r, 20, 20, button || Qt.LeftButton, modifiers || Qt.NoModifier)
    }
    function selectedRows(p) {
        var out = []
        for (var i = 0; i < p.viewModel.count; ++i)
            if (p.viewModel.model.get(i).isSelected)
                out.push(i)
        return out
    }
    function names(p) {
        var out = []
        for (var i = 0; i < p.viewModel.count; ++i)
            out.push(PlayListFiles.baseName(p.viewModel.model.get(i).filePath))
        return out
    }

    // ---- mounting

    function test_files_mount_in_sorted_order_data() {
        return [
            { tag: "reversed", files: ["gamma.mp4", "epsilon.mp4", "beta.3gp", "alpha.mp4"] },
            { tag: "shuffled", files: ["delta.mp4", "alpha.mp4", "gamma.mp4", "beta.3gp"] },
        ]
    }
    function test_files_mount_in_sorted_order(row) {
        var p = makePanel()
        var alerts = spy(p, "showAlertWindow")
        p.addFiles(row.files.map(url))
        var asked = StandalonePlayerPlugin.callsOf("mountFiles")
        compare(asked.length, 1)
        var sorted = row.files.map(url).sort()
        compare(asked[0].args[0], sorted)
        tryCompare(p.viewModel, "count", row.files.length)
        compare(names(p), sorted.map(PlayListFiles.baseName))
        var added = ClientSettingsPlugin.callsOf("addOneLifeLocalDB").map(function (c) { return c.args })
        compare(added, sorted.map(function (u) { return [PlayListFiles.mounts[PlayListFiles.baseName(u)], 2] }))
        for (var i = 0; i < p.viewModel.count; ++i)
            compare(p.viewModel.model.get(i).password, "")
        compare(alerts.count, 0)
    }

    function test_failures_and_protected_files_go_to_the_alert() {
        var p = makePanel()
        var alerts = spy(p, "showAlertWindow")
        p.addFiles([url("locked_b.mp4"), url("unsupported.mp4"), url("alpha.mp4"), url("locked_a.mp4")])
        tryCompare(alerts, "count", 1)
        compare(names(p), ["alpha.mp4"])
        compare(alerts.signalArguments[0][0], ["unsupported.mp4"])
        compare(alerts.signalArguments[0][1], [{ mountPath: "LDB_7", filePath: url("locked_a.mp4") },
                                               { mountPath: "LDB_8", filePath: url("locked_b.mp4") }])
        compare(ClientSettingsPlugin.callsOf("addOneLifeLocalDB").length, 1)
    }

    function test_nothing_is_mounted_for_no_files() {
        var p = makePanel()
        p.addFiles([])
        compare(StandalonePlayerPlugin.callsOf("mountFiles").length, 0)
    }

    function test_verified_file_keeps_its_password() {
        var p = filled(["alpha.mp4"])
        p.appendFileAfterVerify(url("locked_a.mp4"), "LDB_7", "amber-42")
        compare(names(p), ["alpha.mp4", "locked_a.mp4"])
        compare(ClientSettingsPlugin.callsOf("addOneLifeLocalDB").pop().args, ["LDB_7", 2])
        compare(p.getPassword("LDB_7/Loc1"), "amber-42")
        compare(p.getPassword("LDB_2/Loc1"), "")
        compare(p.getPassword("LDB_99/Loc1"), "")
        compare(p.getAllNodeID(), ["LDB_2/Loc1", "LDB_7/Loc1"])
    }

    // ---- selection

    // Each step: a click on a row with its keys; the rows selected after it, in picking order.
    function test_selection_as_a_table_data() {
        return [
            { tag: "plain click", steps: [[2, Qt.NoModifier]], order: [2] },
            { tag: "plain click moves", steps: [[2, Qt.NoModifier], [4, Qt.NoModifier]], order: [4] },
            { tag: "control adds", steps: [[1, Qt.NoModifier], [3, Qt.ControlModifier]], order: [1, 3] },
            { tag: "control unselects alone", steps: [[0, Qt.NoModifier], [2, Qt.ControlModifier], [4, Qt.ControlModifier],
                                                     [2, Qt.ControlModifier]], order: [0, 4] },
            { tag: "shift fills the range", steps: [[0, Qt.NoModifier], [1, Qt.ControlModifier], [4, Qt.ShiftModifier]],
              order: [0, 1, 2, 3, 4] },
            { tag: "shift upwards", steps: [[3, Qt.NoModifier], [1, Qt.ShiftModifier]], order: [3, 2, 1] },
            { tag: "shift on nothing selects one", steps: [[2, Qt.ShiftModifier]], order: [2] },
            { tag: "plain click after a range", steps: [[0, Qt.NoModifier], [1, Qt.ControlModifier], [4, Qt.ShiftModifier],
                                                       [3, Qt.NoModifier]], order: [3] },
            { tag: "control and shift together clear", steps: [[0, Qt.NoModifier], [2, Qt.ControlModifier | Qt.ShiftModifier]],
              order: [2] },
        ]
    }
    function test_selection_as_a_table(data) {
        var p = filled()
        data.steps.forEach(function (s) { clickRow(p, s[0], s[1]) })
        compare(p.viewModel.selectedFileIndexes, data.order)
        compare(selectedRows(p), data.order.slice().sort())
        compare(p.getSelectedNodeID(), data.order.slice().sort().map(function (i) { return p.viewModel.nodeIdAt(i) }))
    }

    function test_selection_changes_announce_the_snapshot() {
        var p = filled()
        var changed = spy(p, "selectedVideosChanged")
        var snaps = spy(p, "showSnapshot")
        clickRow(p, 1)
        clickRow(p, 3, Qt.ControlModifier)
        // row 3 stays the last selected: no new snapshot
        clickRow(p, 1, Qt.ControlModifier)
        compare(changed.count, 3)
        compare(snaps.count, 2)
        compare([snaps.signalArguments[0][0], snaps.signalArguments[1][0]], ["LDB_3/Loc1", "LDB_5/Loc1"])
        compare(p.viewModel.lastSelectedItemNodeId, "LDB_5/Loc1")
        // unselecting the last one shows the one before it
        clickRow(p, 1, Qt.ControlModifier)
        clickRow(p, 3, Qt.ControlModifier)
        compare(snaps.signalArguments[snaps.count - 1][0], "LDB_3/Loc1")
    }

    function test_right_click_selects_and_opens_the_menu_data() {
        return [
            { tag: "on an unselected row", row: 4, order: [4] },
            { tag: "on a selected row", row: 1, order: [0, 1] },
        ]
    }
    function test_right_click_selects_and_opens_the_menu(data) {
        var p = filled()
        clickRow(p, 0)
        clickRow(p, 1, Qt.ControlModifier)
        clickRow(p, data.row, Qt.NoModifier, Qt.RightButton)
        compare(p.viewModel.selectedFileIndexes, data.order)
        verify(p.menu.visible)
        var at = row(p, data.row).mapToItem(p, 20, 20)
        compare([p.menu.x, p.menu.y], [at.x, at.y])
    }

    function test_menu_choices_data() {
        return [
            { tag: "play selected", text: "Play selected videos", signal: "playSelectedVideos", left: 5 },
            { tag: "play all", text: "Play all videos", signal: "playAllVideos", left: 5 },
            { tag: "delete selected", text: "Delete selected videos", signal: "localDbRemoved", left: 4 },
            { tag: "delete all", text: "Delete all videos", signal: "localDbRemoved", left: 0 },
        ]
    }
    function test_menu_choices(data) {
        var p = filled()
        var s = spy(p, data.signal)
        clickRow(p, 2, Qt.NoModifier, Qt.RightButton)
        var item = p.menu.getListItemByName(data.text)
        verify(item !== null)
        mouseClick(item)
        compare(s.count, 1)
        compare(p.viewModel.count, data.left)
        verify(!p.menu.visible)
    }

    function test_menu_closes_when_it_loses_the_focus() {
        var p = filled()
        clickRow(p, 2, Qt.NoModifier, Qt.RightButton)
        verify(p.menu.visible)
        p.forceActiveFocus()
        verify(!p.menu.visible)
    }

    function test_double_click_plays_the_row() {
        var p = filled()
        var s = spy(p, "playLocalDB")
        mouseDoubleClickSequence(row(p, 3), 20, 20)
        compare(s.count, 1)
        compare(s.signalArguments[0][0], "LDB_5/Loc1")
    }

    // ---- removing

    function test_removing_rows_one_and_three() {
        var p = filled()
        var removed = spy(p, "localDbRemoved")
        clickRow(p, 3)
        clickRow(p, 1, Qt.ControlModifier)
        ClientSettingsPlugin.clearCalls()
        p.viewModel.removeSelectedFiles()
        compare(names(p), ["alpha.mp4", "delta.mp4", "gamma.mp4"])
        // highest first
        compare(ClientSettingsPlugin.callsOf("removeLocalDB").map(function (c) { return c.args[0] }), ["LDB_5", "LDB_3"])
        compare(removed.count, 1)
        compare(removed.signalArguments[0][0], ["LDB_3/Loc1", "LDB_5/Loc1"])
        compare(p.viewModel.selectedFileIndexes, [])
        compare(selectedRows(p), [])
    }

    function test_delete_all_unregisters_every_path() {
        var p = filled()
        var removed = spy(p, "localDbRemoved")
        ClientSettingsPlugin.clearCalls()
        p.viewModel.removeAllFiles()
        compare(ClientSettingsPlugin.callsOf("removeLocalDB").map(function (c) { return c.args[0] }),
                ["LDB_2", "LDB_3", "LDB_4", "LDB_5", "LDB_6"])
        compare(removed.signalArguments[0][0], ["LDB_2/Loc1", "LDB_3/Loc1", "LDB_4/Loc1", "LDB_5/Loc1", "LDB_6/Loc1"])
        verify(p.isEmpty)
    }

    function test_shortcuts_select_all_and_delete() {
        var p = filled()
        p.forceActiveFocus()
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(p.viewModel.selectedFileIndexes, [0, 1, 2, 3, 4])
        clickRow(p, 2, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        compare(names(p), ["delta.mp4"])
    }

    // ---- look

    function test_drop_hint_only_while_empty() {
        var p = makePanel()
        var hint = findChild(p, "playListDropHint")
        verify(hint.visible)
        compare(findChild(hint, "dropHintText").text, "Drag and drop files here")
        p.addFiles([url("alpha.mp4")])
        tryVerify(function () { return !hint.visible })
        p.viewModel.removeAllFiles()
        verify(hint.visible)
    }

    // The hint lies under the list: a click on it still reaches it, not the list's flicking.
    function test_click_on_the_empty_lists_hint_opens_the_file_browser() {
        var p = makePanel()
        benchControl.waitForFrame(p)
        verify(!p.fileBrowser)
        mouseClick(findChild(p, "playListDropHint"))
        tryVerify(function () { return p.fileBrowser !== null && p.fileBrowser.visible })
        p.fileBrowser.close()
        tryVerify(function () { return !p.fileBrowser.visible })
        // the browser took the keyboard: the window's shortcuts want it back
        tc.Window.window.requestActivate()
        tryVerify(function () { return tc.Window.window.active })
    }

    function test_frame_shows_while_dragging_over_the_panel() {
        var p = makePanel()
        var frame = findChild(p, "playListDragFrame")
        verify(!frame.visible)
        var source = createTemporaryQmlObject("import QtQuick 2.15; Item { width: 10; height: 10 }", tc)
        source.Drag.hotSpot = Qt.point(5, 5)
        source.x = 150
        source.y = 300
        source.Drag.active = true
        tryVerify(function () { return frame.visible })
        compare(frame.border.color, p.dragHoverColor)
        compare(frame.border.width, 1)
        source.Drag.active = false
        tryVerify(function () { return !frame.visible })
    }

    function test_highlighted_row_is_drawn_in_the_global_colour() {
        var p = filled()
        p.highlightNodeId = "LDB_4/Loc1"
        compare(String(findChild(row(p, 2), "playListRowName").color), String(p.globalColor))
        compare(String(findChild(row(p, 1), "playListRowName").color), "#ffffff")
    }
}
