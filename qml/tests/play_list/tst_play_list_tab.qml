import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "../live_playback_tab"
import "PlayListFiles.js" as PlayListFiles

// The play list in the live and playback tab of the standalone player: where it shows, the warning
// and the password window after adding, previews, files played one after another in the focused
// cell through the media stand-in, and removed files leaving the queue.
TabTestCase {
    id: tc
    name: "PlayListTab"

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    function url(name) { return PlayListFiles.url(fm.clipFolder, name) }

    function standaloneTab(settingsFile) {
        framework.set("isStandalone", true)
        StandalonePlayerPlugin.settingsFileExist = !!settingsFile
        PlayListFiles.useMounting(StandalonePlayerPlugin, benchControl)
        PlayListFiles.addLocations(modelFixture, models.location, 2)
        ClientSettingsPlugin.localDBList = Object.keys(PlayListFiles.locations)
        // a mounted file's recording starts at its head
        IntervalSearchPlugin.returns = {
            queryNeighborRecTime: function (uid, loc, t, type) {
                IntervalSearchPlugin.emitLater("queryNeighborRecTimeResp", loc, uid, type === 0 ? at("10:00:00") : 0, 0)
                return true
            }
        }
        var tab = makeTab()
        fm.manualClock = true
        return tab
    }
    function withFiles(tab, names) {
        tab.playList.addFiles(names.map(url))
        tryCompare(tab.playList.panel.viewModel, "count", names.length)
        benchControl.waitForFrame(tab)
    }
    function focusCell(tab) { return tab.videoPanel.focusViewCell }
    function playingNode(tab) {
        var c = focusCell(tab)
        return c && c.playState === KvViewCellPlayState.playing ? c.nodeID : ""
    }
    // Moves the media clock in steps until the check holds.
    function advanceUntil(check, ms, what) {
        for (var t = 0; t < (ms || 20000) && !check(); t += 200) {
            fm.advance(200)
            wait(0)
        }
        tryVerify(check, 2000, what)
    }
    // Runs the media clock beside real time until the check holds: a tile shows a stop only after
    // holding it back for a second of real time (a stream back within it never shows one), which
    // the media clock alone never lets pass.
    function playUntil(check, what) {
        for (var i = 0; i < 600 && !check(); ++i) {
            fm.advance(100)
            wait(50)
        }
        verify(check(), what)
    }

    function test_shown_beside_the_video_without_a_settings_file_data() {
        return [
            { tag: "standalone without settings", standalone: true, settings: false, shown: true },
            { tag: "standalone with settings", standalone: true, settings: true, shown: false },
            { tag: "desktop client", standalone: false, settings: false, shown: false },
        ]
    }
    function test_shown_beside_the_video_without_a_settings_file(data) {
        framework.set("isStandalone", data.standalone)
        StandalonePlayerPlugin.settingsFileExist = data.settings
        var tab = makeTab()
        compare(tab.playList !== null, data.shown)
        if (!data.shown) {
            compare(tab.videoPanel.x + tab.videoPanel.width, tab.width)
            return
        }
        var list = tab.playList
        var at = list.mapToItem(tab, 0, 0)
        compare(at.x, tab.width - list.width)
        compare(tab.videoPanel.x + tab.videoPanel.width, at.x)
        compare([at.y, list.height], [tab.videoPanel.y, tab.videoPanel.height])
        verify(list.panel.isOpened)
        verify(findChild(list.panel, "playListDropHint").visible)
    }

    function test_drag_over_the_video_area_draws_its_frame() {
        var tab = standaloneTab()
        var frame = findNamed(tab, "videoPanelDropFrame")
        verify(!frame.visible)
        var source = createTemporaryQmlObject("import QtQuick 2.15; Item { width: 10; height: 10 }", tc)
        source.Drag.hotSpot = Qt.point(5, 5)
        var mid = tab.videoPanel.mapToItem(tc, tab.videoPanel.width / 2, tab.videoPanel.height / 2)
        source.x = mid.x
        source.y = mid.y
        source.Drag.active = true
        tryVerify(function () { return frame.visible })
        compare(frame.border.width, 1)
        compare(String(frame.border.color), String(tab.playList.panel.dragHoverColor))
        source.Drag.active = false
        tryVerify(function () { return !frame.visible })
    }

    function test_unsupported_files_are_named_then_passwords_asked_data() {
        return [
            { tag: "unsupported and protected", files: ["unsupported.mp4", "locked_a.mp4", "locked_b.mp4", "locked_c.mp4", "alpha.mp4"],
              warned: "unsupported.mp4", asked: 3 },
            { tag: "protected only", files: ["locked_c.mp4", "alpha.mp4"], warned: "", asked: 1 },
            { tag: "unsupported only", files: ["unsupported.mp4", "beta.3gp"], warned: "unsupported.mp4", asked: 0 },
        ]
    }
    function test_unsupported_files_are_named_then_passwords_asked(data) {
        var tab = standaloneTab()
        var list = tab.playList
        list.addFiles(data.files.map(url))
        tryCompare(list.panel.viewModel, "count", 1)
        if (data.warned !== "") {
            tryVerify(function () { return list.warningDialog && list.warningDialog.visible })
            var w = list.warningDialog
            compare([w.width, w.height], [425, 210])
            compare(findChild(w.contentItem, "unsupportedNames").text, data.warned)
            verify(!list.passwordWindow || !list.passwordWindow.visible)
            mouseClick(findChild(w.contentItem, "btnAction"))
            tryVerify(function () { return !w.visible })
        }
        if (data.asked === 0) {
            verify(!list.passwordWindow)
            return
        }
        tryVerify(function () { return list.passwordWindow && list.passwordWindow.visible })
        var pw = list.passwordWindow
        compare(pw.titleBar.txtInfo.text, "Decrypt " + data.asked + " clips")
        pw.panel.viewModel.verifyAllPassword(data.asked === 3 ? "amber-42" : "cobalt-7")
        var vm = list.panel.viewModel
        var rows = []
        for (var i = 0; i < vm.count; ++i)
            rows.push([PlayListFiles.baseName(vm.model.get(i).filePath), vm.model.get(i).password])
        if (data.asked === 3)
            compare(rows, [["alpha.mp4", ""], ["locked_a.mp4", "amber-42"], ["locked_b.mp4", "amber-42"]])
        else
            compare(rows, [["alpha.mp4", ""], ["locked_c.mp4", "cobalt-7"]])
    }

    function test_selected_files_play_one_after_another() {
        var tab = standaloneTab()
        var list = tab.playList
        withFiles(tab, ["alpha.mp4", "beta.3gp", "delta.mp4"])
        list.panel.viewModel.selectFile(0, Qt.NoModifier)
        list.panel.viewModel.selectFile(2, Qt.ControlModifier)
        list.panel.playSelectedVideos()
        tryCompare(list.panel, "highlightNodeId", "LDB_2/Loc1")
        advanceUntil(function () { return playingNode(tab) === "LDB_2/Loc1" }, 20000, "first plays")
        verify(list.sequence.playing)
        compare(list.sequence.queue, ["LDB_4/Loc1"])
        // the focused cell stops: the next file starts in it
        focusCell(tab).stop()
        advanceUntil(function () { return playingNode(tab) === "LDB_4/Loc1" }, 30000, "next plays: " + focusCell(tab).nodeID)
        compare(list.panel.highlightNodeId, "LDB_4/Loc1")
        verify(list.sequence.isEmpty)
        // the last one stops: the video panel is reset
        focusCell(tab).stop()
        tryVerify(function () { return !list.sequence.playing })
        compare(list.panel.highlightNodeId, "")
        tryVerify(function () { return nodeIDs(tab).every(function (n) { return n === "" }) })
    }

    function test_a_file_played_to_its_end_starts_the_next() {
        var tab = standaloneTab()
        var list = tab.playList
        withFiles(tab, ["alpha.mp4", "beta.3gp"])
        list.panel.viewModel.selectFile(0, Qt.NoModifier)
        list.panel.viewModel.selectFile(1, Qt.ControlModifier)
        list.panel.playSelectedVideos()
        advanceUntil(function () { return playingNode(tab) === "LDB_2/Loc1" }, 20000, "the first plays")
        compare(list.sequence.queue, ["LDB_3/Loc1"])
        // the ten-second recording runs out: its stop starts the next file
        playUntil(function () { return playingNode(tab) === "LDB_3/Loc1" }, "the next plays after the first ended")
        compare(list.panel.highlightNodeId, "LDB_3/Loc1")
        verify(list.sequence.isEmpty)
        // the last one runs out too: the video panel is reset
        playUntil(function () { return !list.sequence.playing }, "the sequence ends with the last file")
        compare(list.panel.highlightNodeId, "")
        tryVerify(function () { return nodeIDs(tab).every(function (n) { return n === "" }) })
    }

    function test_removed_file_leaves_the_queue_and_stops_its_cell() {
        var tab = standaloneTab()
        var list = tab.playList
        withFiles(tab, ["alpha.mp4", "beta.3gp", "delta.mp4"])
        // picking rows previews them: the rows to remove are picked before all play
        list.panel.viewModel.selectFile(0, Qt.NoModifier)
        list.panel.viewModel.selectFile(1, Qt.ControlModifier)
        list.panel.playAllVideos()
        advanceUntil(function () { return playingNode(tab) === "LDB_2/Loc1" }, 20000, "the first plays")
        compare(list.sequence.queue, ["LDB_3/Loc1", "LDB_4/Loc1"])
        var played = []
        list.sequence.play.connect(function (id) { played.push(id) })
        list.panel.viewModel.removeSelectedFiles()
        // the removed file's cell stopped, which starts the one left in the queue
        advanceUntil(function () { return playingNode(tab) === "LDB_4/Loc1" }, 5000, "the one left plays")
        compare(played, ["LDB_4/Loc1"])
        verify(list.sequence.isEmpty)
        compare(list.panel.highlightNodeId, "LDB_4/Loc1")
    }

    function test_snapshot_preview_pauses_at_its_first_frame() {
        var tab = standaloneTab()
        var list = tab.playList
        withFiles(tab, ["alpha.mp4", "beta.3gp"])
        list.panel.viewModel.selectFile(1, Qt.NoModifier)
        var c = null
        advanceUntil(function () {
            c = focusCell(tab)
            return c && c.nodeID === "LDB_3/Loc1" && c.playState === KvViewCellPlayState.paused
        })
        verify(!list.sequence.playing)
        compare(list.panel.highlightNodeId, "")
        // removing the previewed file stops its tile
        list.panel.viewModel.removeSelectedFiles()
        tryCompare(c, "playState", KvViewCellPlayState.stopped)
    }
}
