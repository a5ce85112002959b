import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// Which entries each cell menu shows, as truth tables over the cell, the layout, the server, the
// user's rights and the preferences; separators ("|") stand only between groups with entries.
MenuTestCase {
    id: tc
    name: "CellMenuEntries"

    readonly property var liveBase: ["Digital zoom", "Snapshot", "Viewing quality", "Display information",
                                     "Broadcast", "|", "Add a layout", "Add a view", "|", "Remove", "Remove all"]
    readonly property string syncText: "Synchronized play ( 10:00:05 )"
    readonly property var playbackBase: ["Digital zoom", "Snapshot", "Bookmark", syncText, "Display information",
                                         "|", "Add a layout", "Add a view", "|", "Remove", "Remove all"]

    // Sets up the world of a row, opens the menu through a loader and gives the loaded menu.
    function openFor(row, playback) {
        var cell = stubCell(row.cell || {})
        if (row.otherGeneration)
            verify(mainPanel.decorate(models.standardTopology, { "": { isKesl2Role: false } }))
        if (row.redundant)
            ServerInfoPlugin.serverVersion = 6
        if (row.permissions)
            UserManagementPlugin.permissionList = row.permissions
        if (row.standalone)
            framework.set("isStandalone", true)
        if (row.matrix)
            matrixClient(true)
        if (row.dataBinding)
            DataIntegratorPlugin.returns = { getDataSourceModel: modelFixture.build({ kind: "dataSource", items: [{ idRole: "DS_1", nameRole: "Plates", cameraIDRole: ["C_1"] }] }) }
        if (row.posMachines)
            mainPanel.loadPosMachines(row.posMachines)
        if (row.recordingOptions === false)
            usePreferencesWith("recording", function (s) { s.configuration.recordingOptions = false })
        var loader = createTemporaryObject(loaderComponent, tc, {
            nodeID: cell.nodeID, cell: cell, pos: Qt.point(10, 10),
            isLayoutCellAllEmpty: !!row.emptyLayout, isEmptyView: !row.viewExists,
            posMachineBinding: !!row.posBinding, cellOnMap: !!row.mapLayout })
        if (playback)
            loader.openPlaybackMenu(!!row.localDB)
        else
            loader.openLiveMenu()
        return loader.item
    }

    function test_live_entries_data() {
        var all = everyPermission
        function without(n) { return all.filter(function (p) { return p !== n }) }
        return [
            { tag: "camera playing", expect: liveBase },
            { tag: "camera not playing", cell: { playState: KvViewCellPlayState.stopped },
              expect: ["Digital zoom", "Snapshot", "Display information", "|", "Add a layout", "Add a view", "|",
                       "Remove", "Remove all"] },
            { tag: "fisheye", cell: { isFisheye: true },
              expect: liveBase.filter(function (e) { return e !== "Digital zoom" }) },
            { tag: "empty cell", cell: { nodeID: "", playState: KvViewCellPlayState.stopped },
              expect: ["Display information", "Add a layout", "Add a view", "|", "Remove all"] },
            { tag: "map cell", cell: { nodeID: "", isEmap: true, playState: KvViewCellPlayState.stopped },
              expect: ["Add a layout", "Add a view", "|", "Remove", "Remove all"] },
            { tag: "map cell on a map layout", mapLayout: true,
              cell: { nodeID: "", isEmap: true, playState: KvViewCellPlayState.stopped }, expect: ["|", "Remove"] },
            { tag: "camera on a map layout", mapLayout: true,
              expect: ["Digital zoom", "Snapshot", "Viewing quality", "Display information", "Broadcast"] },
            { tag: "redundant server", redundant: true,
              expect: ["Digital zoom", "Snapshot", "Viewing quality", "Display information", "Broadcast", "|",
                       "Remove", "Remove all"] },
            { tag: "a view exists", viewExists: true,
              expect: ["Digital zoom", "Snapshot", "Viewing quality", "Display information", "Broadcast", "|",
                       "Add a layout", "Add a view", "Replace view", "|", "Remove", "Remove all"] },
            { tag: "empty layout", emptyLayout: true, viewExists: true,
              expect: ["Digital zoom", "Snapshot", "Viewing quality", "Display information", "Broadcast", "|",
                       "Add a layout", "|", "Remove", "Remove all"] },
            { tag: "without view settings", viewExists: true, permissions: without(13),
              expect: ["Digital zoom", "Snapshot", "Viewing quality", "Display information", "Broadcast", "|",
                       "Add a layout", "|", "Remove", "Remove all"] },
            { tag: "without two-way audio", permissions: without(9),
              expect: liveBase.filter(function (e) { return e !== "Broadcast" }) },
            { tag: "point-of-sale binding", posBinding: true,
              expect: liveBase.slice(0, 9).concat(["Show transaction details", "|", "Remove", "Remove all"]) },
            { tag: "binding and highlights", posBinding: true,
              posMachines: [{ idRole: "P1", nameRole: "Till 1", cameraIdRole: "C_1", highlightRole: ["void"] }],
              expect: liveBase.slice(0, 9).concat(["Show transaction details", "Highlight transaction details", "|",
                                                   "Remove", "Remove all"]) },
            { tag: "highlights without binding",
              posMachines: [{ idRole: "P1", nameRole: "Till 1", cameraIdRole: "C_1", highlightRole: [] }],
              expect: liveBase.slice(0, 9).concat(["Highlight transaction details", "|", "Remove", "Remove all"]) },
            { tag: "data source bound", dataBinding: true,
              expect: ["Digital zoom", "Snapshot", "Viewing quality", "Display information", "Data brennix",
                       "Broadcast", "|", "Add a layout", "Add a view", "|", "Remove", "Remove all"] },
            { tag: "data source bound without the data right", dataBinding: true, permissions: without(7),
              expect: liveBase },
            { tag: "standalone camera", standalone: true, expect: liveBase },
            { tag: "standalone empty cell", standalone: true, cell: { nodeID: "" }, expect: null },
            { tag: "matrix camera playing", matrix: true, expect: ["Digital zoom", "Snapshot", "Viewing quality"] },
            { tag: "matrix camera stopped", matrix: true, cell: { playState: KvViewCellPlayState.stopped },
              expect: ["Digital zoom", "Snapshot"] },
            { tag: "matrix fisheye", matrix: true, cell: { isFisheye: true }, expect: ["Snapshot", "Viewing quality"] },
            { tag: "matrix empty cell", matrix: true, cell: { nodeID: "" }, expect: null }
        ]
    }
    function test_live_entries(data) {
        var menu = openFor(data, false)
        if (data.expect === null) {
            compare(menu, null)
            return
        }
        verify(menu !== null)
        compare(menu.objectName, data.matrix ? "matrixLiveViewRightClickMenu" : "liveViewRightClickMenu")
        verify(menu.visible)
        compare(shownEntries(menu), data.expect)
    }

    function test_playback_entries_data() {
        var all = everyPermission
        return [
            { tag: "server playback", expect: playbackBase },
            { tag: "synchronised", cell: { isSync: true },
              expect: ["Digital zoom", "Snapshot", "Bookmark", "Stop synchronized play", "Display information", "|",
                       "Add a layout", "Add a view", "|", "Remove", "Remove all"] },
            { tag: "fisheye", cell: { isFisheye: true },
              expect: playbackBase.filter(function (e) { return e !== "Digital zoom" }) },
            { tag: "local database", localDB: true,
              expect: ["Digital zoom", "Snapshot", "Display information", "|", "Add a layout", "Add a view", "|",
                       "Remove", "Remove all"] },
            { tag: "standalone", standalone: true, permissions: [],
              expect: ["Digital zoom", "Snapshot", "Display information"] },
            { tag: "standalone empty cell", standalone: true, cell: { nodeID: "" }, expect: null },
            { tag: "empty cell", cell: { nodeID: "" },
              expect: ["Display information", "Add a layout", "Add a view", "|", "Remove all"] },
            { tag: "map layout", mapLayout: true,
              expect: ["Digital zoom", "Snapshot", "Bookmark", "Display information"] },
            { tag: "redundant server", redundant: true,
              expect: ["Digital zoom", "Snapshot", syncText, "Display information", "|", "Remove", "Remove all"] },
            { tag: "camera of another server generation", otherGeneration: true,
              expect: playbackBase.filter(function (e) { return e !== "Bookmark" }) },
            { tag: "recording options off", recordingOptions: false,
              expect: playbackBase.filter(function (e) { return e !== "Bookmark" }) },
            { tag: "a view exists", viewExists: true,
              expect: playbackBase.slice(0, 8).concat(["Replace view", "|", "Remove", "Remove all"]) },
            { tag: "a view exists, empty layout", viewExists: true, emptyLayout: true,
              expect: playbackBase },
            { tag: "without view settings", permissions: all.filter(function (p) { return p !== 13 }),
              expect: ["Digital zoom", "Snapshot", "Bookmark", syncText, "Display information", "|", "Add a layout",
                       "|", "Remove", "Remove all"] },
            { tag: "point-of-sale binding", posBinding: true,
              expect: playbackBase.slice(0, 8).concat(["|", "Show transaction details", "|", "Remove", "Remove all"]) },
            { tag: "matrix", matrix: true, expect: ["Digital zoom", "Snapshot", "Bookmark", syncText] },
            { tag: "matrix synchronised", matrix: true, cell: { isSync: true },
              expect: ["Digital zoom", "Snapshot", "Bookmark", "Stop synchronized play"] },
            { tag: "matrix local database", matrix: true, localDB: true, expect: ["Digital zoom", "Snapshot"] },
            { tag: "matrix map layout", matrix: true, mapLayout: true, expect: ["Digital zoom", "Snapshot", "Bookmark"] },
            { tag: "matrix other generation", matrix: true, otherGeneration: true, expect: ["Digital zoom", "Snapshot", syncText] },
            { tag: "matrix redundant", matrix: true, redundant: true, expect: ["Digital zoom", "Snapshot", syncText] },
            { tag: "matrix empty cell", matrix: true, cell: { nodeID: "" }, expect: null }
        ]
    }
    function test_playback_entries(data) {
        var row = JSON.parse(JSON.stringify(data))
        row.cell = row.cell || {}
        row.cell.isLive = false
        var menu = openFor(row, true)
        if (data.expect === null) {
            compare(menu, null)
            return
        }
        verify(menu !== null)
        compare(menu.objectName, data.matrix ? "matrixPlaybackRightClickMenu" : "playbackRightClickMenu")
        compare(shownEntries(menu), data.expect)
    }

    // Enabled and checked states follow the cell.
    function test_enabled_and_checked_data() {
        return [
            { tag: "zoom unavailable", cell: { digitalZoomAvailable: false }, entry: "Digital zoom", enabled: false, checked: false },
            { tag: "zoom launched", cell: { digitalZoomLaunched: true }, entry: "Digital zoom", enabled: true, checked: true },
            { tag: "snapshot unavailable", cell: { snapshotAvailable: false }, entry: "Snapshot", enabled: false },
            { tag: "no talk support", cell: { hasTalkSupport: false }, entry: "Broadcast", enabled: false },
            { tag: "empty layout: remove all", emptyLayout: true, entry: "Remove all", enabled: false },
            { tag: "transactions shown", posBinding: true, cell: { showPOSTransactions: true },
              entry: "Show transaction details", enabled: true, checked: true },
            { tag: "transactions hidden", posBinding: true, cell: { showPOSTransactions: false },
              entry: "Show transaction details", enabled: true, checked: false },
            { tag: "playback without recording", playback: true, posBinding: true,
              cell: { isLive: false, hasRecording: false }, entry: "Show transaction details", enabled: false, checked: false },
            { tag: "playback bookmark unavailable", playback: true, cell: { isLive: false, bookmarkAvailable: false },
              entry: "Bookmark", enabled: false }
        ]
    }
    function test_enabled_and_checked(data) {
        var menu = openFor(data, !!data.playback)
        var o = option(menu, data.entry)
        verify(o !== null && o.show)
        compare(o.enabled, data.enabled)
        if (data.checked !== undefined)
            compare(o.checked, data.checked)
    }

    // The transaction box follows the cell each time the menu is set up, and is off while disabled.
    function test_transaction_box_follows_each_set_up() {
        var a = stubCell({ nodeID: "C_1", showPOSTransactions: false, isLive: false })
        var b = stubCell({ nodeID: "S_2/C_7", showPOSTransactions: true, isLive: false })
        var loader = createTemporaryObject(loaderComponent, tc, { cell: a, nodeID: "C_1", posMachineBinding: true,
                                                                  isLayoutCellAllEmpty: false })
        loader.openPlaybackMenu(false)
        var menu = loader.item
        compare(option(menu, "Show transaction details").checked, false)
        menu.setup(Qt.point(0, 0), b, false, true, true, false)
        compare(option(menu, "Show transaction details").checked, true)
        b.hasRecording = false
        menu.setup(Qt.point(0, 0), b, false, true, true, false)
        compare(option(menu, "Show transaction details").enabled, false)
        compare(option(menu, "Show transaction details").checked, false)
    }

    function test_sync_text_and_time() {
        var cell = stubCell({ isLive: false })
        var loader = createTemporaryObject(loaderComponent, tc, { cell: cell, nodeID: "C_1", isLayoutCellAllEmpty: false })
        var synced = spy(loader, "syncPlayback")
        loader.openPlaybackMenu(false)
        verify(option(loader.item, syncText) !== null)
        // The time is the one of the set-up, not of the click.
        cell.playbackTime = Date.UTC(2026, 11, 14, 11, 0, 0)
        clickEntry(loader.item, syncText)
        compare(synced.count, 1)
        compare(synced.signalArguments[0][0], Date.UTC(2026, 11, 14, 10, 0, 5))
        tryCompare(loader, "item", null)
    }

    function test_pos_list() {
        var loader = createTemporaryObject(loaderComponent, tc, { cell: stubCell(), nodeID: "C_1", isLayoutCellAllEmpty: false })
        loader.openLiveMenu()
        var menu = loader.item
        // Without the model: nothing.
        compare(menu.getPosList("C_1"), [])
        mainPanel.loadPosMachines([
            { idRole: "P2", nameRole: "Till 2", cameraIdRole: "C_1", highlightRole: ["refund"] },
            { idRole: "P9", nameRole: "Till 9", cameraIdRole: "S_2/C_7", highlightRole: [] },
            { idRole: "P1", nameRole: "Till 1", cameraIdRole: "C_1", highlightRole: ["void", "discount"] }
        ])
        compare(menu.getPosList("C_1"), [{ highlights: ["refund"], id: "P2", name: "Till 2" },
                                         { highlights: ["void", "discount"], id: "P1", name: "Till 1" }])
        compare(menu.getPosList("C_404"), [])
    }
}
