import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Common/NAS"
import "qrc:/Kesl2/Common/Storage"
import "qrc:/Kesl2/Common/Storage/NewStorage"
import "qrc:/Kesl2/Common/RecordingManagement"
import "StorageFixtures.js" as Fx

// The new-storage panel over the recording-management fake: its tabs, the server volumes, the NAS
// tab's relay to the plug-in; the capacity texts, the storage overview and the recording-group
// wrapper.
TestCase {
    id: tc
    name: "StoragePanels"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: loaderComponent
        NewStorageLoader { width: 768; height: 480 }
    }
    Component {
        id: overviewComponent
        StorageInfoPanel { width: 500; height: 400 }
    }
    Component {
        id: labelComponent
        CapacityInfoLabel {}
    }
    Component {
        id: utilityComponent
        RecordingGroupUtility {}
    }
    SignalSpy { id: serverPath; signalName: "addServerPath" }
    SignalSpy { id: nasPath; signalName: "addNASPath" }

    property var folderModel: null

    function init() {
        RecordingManagementPlugin.clearCalls()
        folderModel = modelFixture.build(Fx.folders([]))
        RecordingManagementPlugin.returns = {
            getVolumeModel: modelFixture.build(Fx.volumes()),
            getNASServerModel: modelFixture.build(Fx.servers()),
            getNASServerDirModel: folderModel
        }
        benchControl.clearConsole()
        framework.clearRecords()
    }
    function cleanup() { RecordingManagementPlugin.returns = {} }

    function open(props) {
        var l = createTemporaryObject(loaderComponent, tc, props || {})
        ;[serverPath, nasPath].forEach(function (s) { s.clear(); s.target = l })
        l.open()
        tryVerify(function () { return l.item !== null })
        return l
    }
    function child(root, name) {
        var c = findChild(root, name)
        verify(c, name)
        return c
    }
    function calls(name) {
        return RecordingManagementPlugin.callsOf(name).map(function (c) { return c.args })
    }
    function toNAS(l) {
        Fx.click(tc, child(child(l.item, "storageNavigationBar"), "navTabNAS"))
        compare(l.item.currentType, "NAS")
        return child(l.item, "nasStoragePanel")
    }

    function test_navigation_bar() {
        var l = open()
        var bar = child(l.item, "storageNavigationBar")
        compare(bar.state, "SERVER")
        verify(child(l.item, "serverStoragePanel").visible)
        var highlight = child(bar, "navHighlight")
        compare(highlight.x, 0)
        var slide = Timing.watch(highlight, "x")
        var clicked = Date.now()
        Fx.click(tc, child(bar, "navTabNAS"))
        compare(bar.state, "NAS")
        verify(!child(l.item, "serverStoragePanel").visible)
        // the bar slides in 200 ms
        tryCompare(highlight, "x", 200, 10000)
        verify(Timing.values(slide).some(function (x) { return x > 0 && x < 200 }), "on its way: " + Timing.values(slide))
        var after = Timing.after(slide, clicked, function (x) { return Math.abs(x - 200) < 0.5 })
        verify(after >= 100, "in after " + after + " ms: " + JSON.stringify(slide.changes))
        bar.initial()
        compare(bar.state, "SERVER")
        // without NAS: no bar and no NAS tab
        var plain = open({ nasAvailable: false })
        verify(!child(plain.item, "storageNavigationBar").visible)
        compare(findChild(plain.item, "nasStoragePanel"), null)
    }

    function test_server_volume_refused_when_in_use_data() {
        return [
            { tag: "free volume", existing: [], row: 1, valid: true },
            { tag: "recordings on it", existing: ["D:\\Recordings"], row: 1, valid: false },
            { tag: "written with a slash", existing: ["D:/Recordings"], row: 1, valid: false },
            { tag: "another volume in use", existing: ["C:\\Recordings"], row: 1, valid: true }
        ]
    }
    function test_server_volume_refused_when_in_use(d) {
        var l = open({ existingPath: d.existing })
        compare(calls("getVolume").length, 1)
        var panel = child(l.item, "serverStoragePanel")
        verify(!child(panel, "btnStorageAdd").enabled)
        verify(child(panel, "storageInfoEmpty").visible)
        Fx.click(tc, child(panel, "storageRow" + d.row))
        compare(child(panel, "storageInfoTitle").text, "D:/")
        compare(child(panel, "storageInfoInvalid").visible, !d.valid)
        compare(child(panel, "storageInfoInvalidText").text, "This folder has been selected")
        compare(child(panel, "btnStorageAdd").enabled, d.valid)
    }

    function test_server_add_data() {
        return [
            { tag: "default folder name", props: {}, path: "D:\\Recordings" },
            { tag: "own folder name", props: { appendDirName: "\\Video" }, path: "D:\\Video" },
            { tag: "no folder name", props: { appendDirName: "" }, path: "D:" }
        ]
    }
    function test_server_add(d) {
        var l = open(d.props)
        var panel = child(l.item, "serverStoragePanel")
        Fx.click(tc, child(panel, "storageRow1"))
        // the recovery box is not passed with a server path
        child(panel, "storageInfoRecovery").checked = true
        Fx.click(tc, child(panel, "btnStorageAdd"))
        compare(serverPath.count, 1)
        compare(Fx.args(serverPath, 0)[0], d.path)
        compare(Number(Fx.args(serverPath, 0)[1]), 500000000)
        compare(Number(Fx.args(serverPath, 0)[2]), 50000000)
        compare(Fx.args(serverPath, 0).length, 3)
        tryCompare(l, "item", null)
    }

    function test_losing_the_focus_unloads_the_panel() {
        var l = open()
        tc.forceActiveFocus()
        tryCompare(l, "item", null)
    }

    function test_nas_tab_walk_with_capacity_data() {
        return [
            { tag: "capacity known", capacity: [NASResultCode.nonError, "8000000", "2000000"], total: 8000000,
              avail: 6000000 },
            { tag: "capacity failed", capacity: [NASResultCode.getCapacityFailed, 0, 0], total: 0, avail: 0 }
        ]
    }
    function test_nas_tab_walk_with_capacity(d) {
        var l = open()
        var nas = toNAS(l)
        compare(calls("getNASServers").length, 1)
        verify(child(nas, "nasStorageInfo").empty)
        RecordingManagementPlugin.emitLater("getNASServersResponded")
        var setup = child(nas, "nasSetupPanel")
        tryVerify(function () { return setup.visible })
        compare(setup.viewState, "selectServer")
        compare(setup.width, 768)
        compare(setup.height, 435)
        compare(child(setup, "nasServerList").width, 400)
        verify(!child(setup, "btnNasPanelClose").visible)
        Fx.click(tc, child(setup, "nasServerRow0"))
        compare(calls("getNASServerDir"), [["\\\\nas1", "Host", "rec", "s3cret-Pw1"]])
        compare(calls("getNASServerCapacity"), [["\\\\nas1", "Host", "rec", "s3cret-Pw1"]])
        modelFixture.refill(folderModel, Fx.folders(["rec"]))
        RecordingManagementPlugin.emitLater("getNASServerDirResponded", NASResultCode.nonError, "\\\\nas1")
        tryCompare(setup, "viewState", "chooseFolder")
        compare(child(setup, "nasFolderList").width, 305)
        Fx.click(tc, child(setup, "nasFolderRow0"))
        modelFixture.refill(folderModel, Fx.folders([]))
        RecordingManagementPlugin.emitLater("getNASServerDirResponded", NASResultCode.nonError, "\\\\nas1\\rec")
        RecordingManagementPlugin.emitLater.apply(RecordingManagementPlugin,
                                                  ["getNASServerCapacityResponded"].concat(d.capacity))
        tryCompare(child(setup, "nasChooseFolder"), "currentPath", "\\\\nas1\\rec")
        var info = child(nas, "nasStorageInfo")
        tryCompare(info, "totalSize", d.total)
        compare(info.avaliableSize, d.avail)
        compare(info.empty, d.total === 0)
        verify(info.visible)
        if (!info.empty) {
            compare(child(info, "storageInfoTitle").text, "\\\\nas1\\rec")
            child(info, "storageInfoRecovery").checked = true
        }
        // the path can be added whatever the capacity answer was
        Fx.click(tc, child(setup, "btnNasFolderSelect"))
        compare(nasPath.count, 1)
        compare(Fx.args(nasPath, 0), ["\\\\nas1\\rec", "Host", "rec", "s3cret-Pw1", d.total, d.avail,
                                             d.total !== 0])
        tryCompare(l, "item", null)
        // no password in a log record or on the console
        var text = JSON.stringify(framework.logs) + benchControl.consoleMessages().join("\n")
        verify(text.indexOf("s3cret") < 0)
    }

    function test_owner_relay_of_refused_requests() {
        var l = open()
        var nas = toNAS(l)
        var setup = child(nas, "nasSetupPanel")
        RecordingManagementPlugin.emitNow("getNASServersResponded")
        verify(setup.visible)
        // a refused folder request answers the panel at once
        RecordingManagementPlugin.returns.getNASServerDir = false
        Fx.click(tc, child(setup, "nasServerRow1"))
        compare(child(setup, "nasServerRow1").state, "warning")
        compare(calls("getNASServerCapacity").length, 0)
        // a refused add ends the busy state
        RecordingManagementPlugin.returns.addNASServer = false
        Fx.click(tc, child(setup, "btnNewNASStorage"))
        child(setup, "nasHostInput").text = "10.9.9.9"
        Fx.click(tc, child(setup, "btnNasConnect"))
        compare(calls("addNASServer"), [["10.9.9.9", "Host", "", ""]])
        var form = child(setup, "nasAddServerForm")
        compare(form.connectState, "stop")
        compare(child(setup, "nasAddFailure").text, "Other errors")
        // an accepted add: the answer reaches the form and the servers are asked again
        RecordingManagementPlugin.returns.addNASServer = true
        RecordingManagementPlugin.clearCalls()
        Fx.click(tc, child(setup, "btnNasConnect"))
        RecordingManagementPlugin.emitNow("addNASServerResponded", NASResultCode.logonFailed, "")
        compare(calls("getNASServers").length, 0)
        compare(child(setup, "nasAddFailure").text, "Failed to connect")
        Fx.click(tc, child(setup, "btnNasConnect"))
        RecordingManagementPlugin.emitNow("addNASServerResponded", NASResultCode.nonError, "srv2")
        compare(calls("getNASServers").length, 1)
        compare(form.connectState, "done")
        // cancelling the form tells the plug-in to drop its answer
        tryCompare(form, "connectState", "stop")
        setup.viewState = "addServer"
        Fx.click(tc, child(setup, "btnNasAddCancel"))
        compare(calls("ignoreAddNASServerResponse").length, 1)
    }

    function test_capacity_label() {
        var label = createTemporaryObject(labelComponent, tc, { totalCapacity: 2 * 1024 * 1024 * 1024,
                                                                freeCapacity: 512 * 1024 * 1024,
                                                                capacityColor: "#ffffff" })
        compare(label.text, "<font color='#ffffff'>512 MB</font> available of <font color='#ffffff'>2 GB</font>")
        var plain = createTemporaryObject(labelComponent, tc)
        verify(plain.text.indexOf("color='#616161'") >= 0)
    }

    function test_storage_info_panel() {
        var model = modelFixture.build(Fx.volumes())
        var o = createTemporaryObject(overviewComponent, tc, { volumeModel: model })
        compare(o.tilesPerRow, 4)
        compare(o.tileRows, 1)
        o.width = 359
        compare(o.tilesPerRow, 2)
        compare(o.tileRows, 2)
        var tile = child(o, "storageTile1")
        compare(tile.width, 120)
        compare(tile.height, 130)
        verify(child(tile, "diskRecoverMark").visible)
        verify(child(child(o, "storageTile3"), "diskNASMark").visible)
        // the tooltip under the tile while the pointer is over it
        waitForItemPolished(tile.parent)
        mouseMove(tile, 50, 90)
        mouseMove(tile, 60, 100)
        var tip = child(o, "storageVolumeTip")
        tryVerify(function () { return tip.visible })
        compare(tip.text, "D:/\n\nTotal: 476.84 GB\nUsed: 429.15 GB\nRemaining: 47.68 GB")
        verify(child(tile, "btnVolumeDelete").visible)
        var removed = []
        o.removeVolumeClicked.connect(function (i) { removed.push(i) })
        Fx.click(tc, child(tile, "btnVolumeDelete"))
        compare(removed, [1])
        mouseMove(o, 480, 10)
        tryVerify(function () { return !tip.visible })
        // used never below 0
        compare(o.tipText("X:/", 100, 150).split("\n")[3], "Used: 0 bytes")
        // backup: New storage only with no volume, no recycle options
        verify(child(o, "btnRecycleOptions").visible)
        o.state = "backup"
        verify(!child(o, "btnRecycleOptions").visible)
        verify(!child(o, "btnNewStorage").enabled)
        o.volumeModel = modelFixture.build(Fx.volumes([]))
        verify(child(o, "btnNewStorage").enabled)
        o.showStorageTip()
        verify(child(o, "storageRequiredTip").visible)
        Fx.click(tc, child(o, "btnNewStorage"))
        verify(!child(o, "storageRequiredTip").visible)
    }

    function test_tooltip_goes_with_its_tile() {
        var model = modelFixture.build(Fx.volumes())
        var o = createTemporaryObject(overviewComponent, tc, { volumeModel: model })
        // shown as the pointer would, but with no pointer to leave the tile: only its going hides the tip
        child(o, "storageTile0").tileEntered()
        var tip = child(o, "storageVolumeTip")
        verify(tip.visible)
        compare(tip.text.split("\n")[0], "C:/")
        modelFixture.refill(model, Fx.volumes([]))
        tryVerify(function () { return !tip.visible })
    }

    function test_recording_group_utility_data() {
        return [
            { tag: "in a group", ids: ["g1"], expect: true },
            { tag: "in none", ids: [], expect: false }
        ]
    }
    function test_recording_group_utility(d) {
        RecordingManagementPlugin.returns = { getRecordingGroupIDList: d.ids }
        var u = createTemporaryObject(utilityComponent, tc)
        compare(u.isNodeIdExistInRecordingGroup("S_2/C_1"), d.expect)
        compare(calls("getRecordingGroupIDList"), [["S_2/C_1"]])
        u.updateData()
        compare(calls("retrieveRecordingGroupTreeModel").length, 1)
        compare(RecordingPathType.netDomain, 2)
    }
}
