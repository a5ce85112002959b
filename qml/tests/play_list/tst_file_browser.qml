import QtQuick 2.15
import QtTest 1.2
import Qt.labs.folderlistmodel 2.15
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/PlayListPanel"
import "qrc:/Kesl2/js/LocalFileUrl.js" as LocalFileUrl
import "PlayListFiles.js" as PlayListFiles

// The file browser over the folder of recording files: what it lists, going into and out of
// folders, typed paths and addresses, picking files and applying.
TestCase {
    id: tc
    name: "FileBrowser"
    width: 500
    height: 760
    visible: true
    when: windowShown

    readonly property string folder: PlayListFiles.folder(MediaFixture.clipFolder)

    Component {
        id: contentComponent
        FileBrowserContent {}
    }
    Component {
        id: browserComponent
        FileBrowser {}
    }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    readonly property var topNames: ["archive/", "empty/", "alpha.mp4", "beta.3gp", "delta.mp4", "epsilon.mp4", "gamma.mp4",
                                "locked_a.mp4", "locked_b.mp4", "locked_c.mp4", "unsupported.mp4"]
    // Waits for the listing (names, folders with a "/"): the folder is read in a thread of its own
    // and the old listing stays until the new one comes.
    function ready(content, names) {
        var m = content.viewModel.folderModel
        tryVerify(function () {
            return m.status === FolderListModel.Ready && content.list.count === m.count && listed(content).join() === names.join()
        }, 5000, "listing " + names)
        verify(benchControl.drawNow(content), "a frame drawn")
    }
    // A browser in the folder of recording files (and then in the sub-folder, when given).
    function makeContent(sub, names) {
        var c = createTemporaryObject(contentComponent, tc)
        verify(c !== null)
        c.viewModel.updatePath(folder)
        ready(c, topNames)
        if (sub !== undefined) {
            c.viewModel.updatePath(folder + "/" + sub)
            ready(c, names)
        }
        return c
    }
    function listed(c) {
        var m = c.viewModel.folderModel
        var out = []
        for (var i = 0; i < m.count; ++i)
            out.push(m.get(i, "fileName") + (m.get(i, "fileIsDir") ? "/" : ""))
        return out
    }
    function indexOf(c, name) { return listed(c).indexOf(name) }
    function clickName(c, name) {
        var r = findChild(c.list, "fileRow" + indexOf(c, name))
        verify(r !== null, name)
        mouseClick(r, 30, 20)
    }

    // A typed path and its address name the same place, an absolute path staying absolute.
    function test_addresses_back_to_paths_data() {
        return [
            { tag: "absolute path", url: "file:///home/op/clips", path: "/home/op/clips" },
            { tag: "encoded", url: "file:///home/op/Clips%20%26%20Co%20%232", path: "/home/op/Clips & Co #2" },
            { tag: "drive", url: "file:///C:/Clips", path: "C:/Clips" },
            { tag: "plain path stays", url: "/home/op/clips", path: "/home/op/clips" },
            { tag: "stray percent", url: "file:///clips/100%", path: "/clips/100%" },
            { tag: "empty", url: "", path: "" },
        ]
    }
    function test_addresses_back_to_paths(data) {
        compare(LocalFileUrl.toPath(data.url), data.path)
        if (data.path !== "" && data.tag !== "stray percent")
            compare(LocalFileUrl.toPath(LocalFileUrl.fromPath(data.path)), data.path)
    }

    function test_lists_folders_first_then_recordings_by_name() {
        var c = makeContent()
        compare(c.pathField.text, folder)
        verify(!findChild(c, "fileBrowserNotFound").visible)
    }

    function test_typed_paths_and_addresses_name_the_same_folder_data() {
        return [
            { tag: "path", typed: function (f) { return f + "/archive" }, shown: "/archive", rows: ["older.mp4"] },
            { tag: "address", typed: function (f) { return LocalFileUrl.fromPath(f + "/archive") }, shown: "/archive",
              rows: ["older.mp4"] },
            { tag: "spaces around", typed: function (f) { return "  " + f + "/archive " }, shown: "/archive",
              rows: ["older.mp4"] },
            { tag: "empty is ignored", typed: function (f) { return "" }, shown: "", rows: null },
        ]
    }
    function test_typed_paths_and_addresses_name_the_same_folder(data) {
        var c = makeContent()
        clickName(c, "alpha.mp4")
        var before = listed(c)
        c.pathField.forceActiveFocus()
        c.pathField.selectAll()
        keyClick(Qt.Key_Delete)
        c.pathField.insert(0, data.typed(folder))
        keyClick(Qt.Key_Return)
        ready(c, data.rows || before)
        compare(c.pathField.text, folder + data.shown)
        compare(c.viewModel.selectedIndexes.length, data.rows ? 0 : 1)
    }

    function test_back_button_and_double_click() {
        var c = makeContent()
        var back = findChild(c, "fileBrowserBack")
        verify(back.enabled)
        mouseDoubleClickSequence(findChild(c.list, "fileRow" + indexOf(c, "archive/")), 30, 20)
        tryVerify(function () { return listed(c).join() === "older.mp4" })
        compare(c.pathField.text, folder + "/archive")
        mouseClick(back)
        ready(c, topNames)
        compare(c.pathField.text, folder)
        // the root has no parent
        c.viewModel.updatePath("/")
        tryVerify(function () { return listed(c).indexOf("archive/") < 0 })
        compare(c.pathField.text, "/")
        verify(!back.enabled)
    }

    function test_empty_folder_shows_the_not_found_picture() {
        var c = makeContent("empty", [])
        compare(c.list.count, 0)
        verify(findChild(c, "fileBrowserNotFound").visible)
    }

    // Each case: the names clicked in order; whether apply is enabled; the addresses applied.
    function test_apply_data() {
        return [
            { tag: "nothing picked", clicks: [], enabled: false },
            { tag: "files in picking order", clicks: ["gamma.mp4", "alpha.mp4", "beta.3gp"], enabled: true,
              applied: ["gamma.mp4", "alpha.mp4", "beta.3gp"] },
            { tag: "a folder among them", clicks: ["alpha.mp4", "archive/"], enabled: false },
            { tag: "the folder dropped again", clicks: ["alpha.mp4", "archive/", "archive/"], enabled: true,
              applied: ["alpha.mp4"] },
            { tag: "a file dropped again", clicks: ["alpha.mp4", "delta.mp4", "alpha.mp4"], enabled: true,
              applied: ["delta.mp4"] },
        ]
    }
    function test_apply(data) {
        var c = makeContent()
        var accepted = spy(c, "accepted")
        data.clicks.forEach(function (n) { clickName(c, n) })
        var apply = findChild(c, "fileBrowserApply")
        compare(apply.enabled, data.enabled)
        mouseClick(apply)
        if (!data.enabled) {
            compare(accepted.count, 0)
            return
        }
        compare(accepted.count, 1)
        compare(accepted.signalArguments[0][0], data.applied.map(function (n) { return LocalFileUrl.fromPath(folder + "/" + n) }))
    }

    function test_selected_rows_have_the_blue_border() {
        var c = makeContent()
        clickName(c, "delta.mp4")
        var r = findChild(c.list, "fileRow" + indexOf(c, "delta.mp4"))
        compare([r.border.width, String(r.border.color)], [1, "#44a8f6"])
        compare(findChild(c.list, "fileRow" + indexOf(c, "alpha.mp4")).border.width, 0)
    }

    function test_window_hands_over_the_files_and_forgets_the_selection_when_closed_data() {
        return [
            { tag: "applied", button: "fileBrowserApply", accepted: 1 },
            { tag: "canceled", button: "fileBrowserCancel", accepted: 0 },
            { tag: "closed", button: "btnClose", accepted: 0 },
        ]
    }
    function test_window_hands_over_the_files_and_forgets_the_selection_when_closed(data) {
        var w = createTemporaryObject(browserComponent, tc)
        var accepted = spy(w, "accepted")
        w.open()
        tryVerify(function () { return w.visible })
        compare(w.width, 425)
        compare(w.height, w.titleBar.height + w.content.height)
        w.content.viewModel.updatePath(folder)
        ready(w.content, topNames)
        w.content.viewModel.toggle(indexOf(w.content, "beta.3gp"))
        mouseClick(findChild(w.contentItem, data.button))
        tryVerify(function () { return !w.visible })
        compare(accepted.count, data.accepted)
        compare(w.content.viewModel.selectedIndexes, [])
    }
}
