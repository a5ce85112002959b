import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common/Bookmark"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite

// The bookmark setting and its dialog over the settings fake, and the plug-in control's listing and
// deleting, each finished by the plug-in's later answer.
TestCase {
    id: tc
    name: "BookmarkSettings"
    width: 300
    height: 200
    visible: true
    when: windowShown

    FixtureMainPanel { id: fixturePanel }
    Component { id: dialogComponent; BookmarkSettingsDialog { slideDuration: 0 } }
    Component { id: controlComponent; BookmarkPluginControl {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        CellSuite.prepare(fixturePanel, MediaFixture)
        benchControl.setContextProperty("uifEnv", true)
        benchControl.clearConsole()
        ;[ClientSettingsPlugin, BookmarkPlugin].forEach(function (p) { p.clearCalls(); p.returns = {} })
    }
    function cleanup() { fixturePanel.unload() }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function rowItem(box, row) {
        tryVerify(function () { return box.dropList.listInfo.itemAtIndex(row) !== null })
        return box.dropList.listInfo.itemAtIndex(row)
    }
    function logged(module) {
        var prefix = "[UI][Info][" + module + "] "
        return benchControl.consoleMessages().filter(function (m) { return m.indexOf(prefix) === 0 })
                                             .map(function (m) { return m.slice(prefix.length) })
    }

    function test_dialog_opens_on_stored_type_data() {
        return [
            { tag: "nothing stored", stored: undefined, selected: "defaultType", hint: false },
            { tag: "not a record", stored: "customize", selected: "defaultType", hint: false },
            { tag: "a list", stored: ["customize"], selected: "defaultType", hint: false },
            { tag: "default", stored: { type: "defaultType", duration: 10 }, selected: "defaultType", hint: false },
            { tag: "customize", stored: { type: "customize", duration: -1 }, selected: "customize", hint: true }
        ]
    }
    function test_dialog_opens_on_stored_type(data) {
        ClientSettingsPlugin.returns = { getBookmarkSetting: data.stored }
        var d = createTemporaryObject(dialogComponent, tc)
        d.openDialog()
        tryVerify(function () { return d.active })
        var box = findChild(d, "bookmarkSettingTypeBox")
        compare(box.selectedIds, [data.selected])
        var hint = findChild(d, "customizeHint")
        compare(hint.visible, data.hint)
        compare(hint.text, "Customize duration on timeline")
        compare(box.txtInfo.text, data.selected === "customize" ? "Customize" : "10s")
        d.visible = false
    }

    function test_dialog_apply_data() {
        return [
            { tag: "customize", row: 1, stored: { type: "customize", duration: -1 }, signalName: "applyCustomizeSetting" },
            { tag: "10 s", row: 0, stored: { type: "defaultType", duration: 10 }, signalName: "applyDefaultSetting" }
        ]
    }
    function test_dialog_apply(data) {
        ClientSettingsPlugin.returns = { getBookmarkSetting: { type: data.row === 0 ? "customize" : "defaultType",
                                                               duration: 10 } }
        var d = createTemporaryObject(dialogComponent, tc)
        var applied = spy(d, data.signalName)
        d.openDialog()
        tryVerify(function () { return d.active })
        var box = findChild(d, "bookmarkSettingTypeBox")
        mouseClick(box)
        tryVerify(function () { return box.opened })
        verify(!findChild(d, "customizeHint").visible, "no hint while the list is open")
        mouseClick(rowItem(box, data.row))
        tryVerify(function () { return !box.opened })
        mouseClick(findChild(d, "btnAction"))
        compare(ClientSettingsPlugin.callsOf("setBookmarkSetting").map(function (c) { return c.args }), [[data.stored]])
        compare(applied.count, 1)
        tryVerify(function () { return !d.visible })
    }

    function test_dialog_cancel_stores_nothing() {
        var d = createTemporaryObject(dialogComponent, tc)
        d.openDialog()
        tryVerify(function () { return d.active })
        mouseClick(findChild(d, "btnCancel"))
        compare(ClientSettingsPlugin.callsOf("setBookmarkSetting"), [])
        tryVerify(function () { return !d.visible })
    }

    function test_query_runs_its_step_once_on_the_answer() {
        var c = createTemporaryObject(controlComponent, tc)
        var runs = 0
        c.queryBookmarkList("S_2/C_7", function () { ++runs })
        compare(BookmarkPlugin.callsOf("queryBookmarkForRecent").map(function (x) { return x.args }), [["Loc9", "S_2", 4]])
        compare(runs, 0)
        BookmarkPlugin.emitNow("queryBookmarkForRecentResponsed", true)
        BookmarkPlugin.emitNow("queryBookmarkForRecentResponsed", true)
        compare(runs, 1)
        compare(logged("BookmarkPlugin Resp"), ["Query bookmark for latest model? true", "Query bookmark for latest model? true"])
    }

    function test_answers_outside_the_host_run_nothing() {
        benchControl.removeContextProperty("uifEnv")
        var c = createTemporaryObject(controlComponent, tc)
        var runs = 0
        c.queryBookmarkList("C_1", function () { ++runs })
        BookmarkPlugin.emitNow("queryBookmarkForRecentResponsed", true)
        compare(runs, 0)
    }

    function test_delete_requeries_then_runs_the_step() {
        var c = createTemporaryObject(controlComponent, tc)
        var runs = 0
        c.deleteBookmark("bm-3", "S_2/C_7", function () { ++runs })
        compare(BookmarkPlugin.callsOf("deleteBookmark").map(function (x) { return x.args }), [["bm-3", "S_2"]])
        compare(logged("VideoPanel Bookmark"), ["Delete a bookmark id(bm-3)"])
        compare(BookmarkPlugin.callsOf("queryBookmarkForRecent").length, 0)
        BookmarkPlugin.emitNow("deleteBookmarkResponsed", false)
        compare(logged("BookmarkPlugin Resp"), ["Delete a bookmark ? false"])
        compare(BookmarkPlugin.callsOf("queryBookmarkForRecent").map(function (x) { return x.args }), [["Loc9", "S_2", 4]])
        BookmarkPlugin.emitNow("queryBookmarkForRecentResponsed", true)
        compare(runs, 1)
    }
}
