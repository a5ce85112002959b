import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/NAS"
import "StorageFixtures.js" as Fx

// The NAS set-up panel on its own: its three views, what it asks for (signals) and how it takes
// the answers; the owner's relay is tested through the storage panel.
TestCase {
    id: tc
    name: "NASPanel"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: panelComponent
        NASSetupPanel {}
    }
    SignalSpy { id: opened; signalName: "folderOpened" }
    SignalSpy { id: added; signalName: "serverAdded" }
    SignalSpy { id: pathAdded; signalName: "recordingPathAdded" }
    SignalSpy { id: canceled; signalName: "addServerCanceled" }

    function make(serverRows) {
        var p = createTemporaryObject(panelComponent, tc, {
            nasServerModel: modelFixture.build(Fx.servers(serverRows)),
            nasServerDirModel: modelFixture.build(Fx.folders([]))
        })
        ;[opened, added, pathAdded, canceled].forEach(function (s) { s.clear(); s.target = p })
        p.open()
        verify(p.visible)
        return p
    }
    function child(p, name) {
        var c = findChild(p, name)
        verify(c, name)
        return c
    }
    function serverRow(p, i) { return child(p, "nasServerRow" + i) }
    function folderRow(p, i) { return child(p, "nasFolderRow" + i) }
    // Opens the first server and answers with its root holding these folders.
    function openRoot(p, names) {
        Fx.click(tc, serverRow(p, 0))
        modelFixture.refill(p.nasServerDirModel, Fx.folders(names))
        p.openNASFolderResult(NASResultCode.nonError, "\\\\nas1")
        compare(p.viewState, "chooseFolder")
    }

    function test_result_codes_and_lookups() {
        compare([NASResultCode.nonError, NASResultCode.logonFailed, NASResultCode.serverExist,
                 NASResultCode.getDirFailed, NASResultCode.getCapacityFailed, NASResultCode.unknown],
                [0, 1, 2, 3, 4, 5])
        var m = modelFixture.build(Fx.servers())
        compare(NASUtil.getRowById(m, "srv2"), 1)
        compare(NASUtil.getModelInfo(m, "srv2").nameRole, "10.0.0.7")
        compare(NASUtil.getRowById(m, "nope"), undefined)
        compare(NASUtil.getModelInfo(m, "nope"), undefined)
        compare(NASUtil.getRowById(null, "srv1"), undefined)
    }

    function test_server_root_pattern_data() {
        return [
            { tag: "server root", path: "\\\\nas1", root: true, up: "\\\\nas1", last: "nas1" },
            { tag: "one level down", path: "\\\\nas1\\rec", root: false, up: "\\\\nas1", last: "rec" },
            { tag: "two levels down", path: "\\\\nas1\\rec\\cam 1", root: false, up: "\\\\nas1\\rec", last: "cam 1" },
            { tag: "no leading backslashes", path: "nas1\\rec", root: true, up: "nas1\\rec", last: "rec" }
        ]
    }
    function test_server_root_pattern(d) {
        compare(NASUtil.isServerRoot(d.path), d.root)
        compare(NASUtil.parentPath(d.path), d.up)
        compare(NASUtil.lastName(d.path), d.last)
    }

    function test_open_shows_the_form_without_servers_data() {
        return [
            { tag: "no server", rows: [], state: "addServer", height: 380 },
            { tag: "known servers", rows: undefined, state: "selectServer", height: 350 }
        ]
    }
    function test_open_shows_the_form_without_servers(d) {
        var p = make(d.rows)
        compare(p.viewState, d.state)
        compare(p.width, 340)
        compare(p.height, d.height)
        compare(child(p, "nasAddServerForm").visible, d.state === "addServer")
        compare(child(p, "nasServerListView").visible, d.state === "selectServer")
        // hiding returns to the server list
        p.close()
        verify(!p.visible)
        compare(p.viewState, "selectServer")
    }

    function test_choosing_a_server_opens_its_root() {
        var p = make()
        Fx.click(tc, serverRow(p, 1))
        compare(serverRow(p, 1).state, "opening")
        verify(findChild(serverRow(p, 1), "nasRowBusy").visible)
        compare(opened.count, 1)
        compare(Fx.args(opened, 0), ["\\\\10.0.0.7", "corp", "ops", "s3cret-Pw2"])
        compare(p.selectedServerId, "srv2")
        // a second choice while one opens is ignored
        Fx.click(tc, serverRow(p, 0))
        compare(opened.count, 1)
        compare(serverRow(p, 0).state, "")
        // a failure marks the opening row; another server may then be chosen
        p.openNASFolderResult(NASResultCode.getDirFailed, "\\\\10.0.0.7")
        compare(serverRow(p, 1).state, "warning")
        verify(findChild(serverRow(p, 1), "nasRowWarning").visible)
        compare(p.viewState, "selectServer")
        Fx.click(tc, serverRow(p, 0))
        compare(opened.count, 2)
        compare(Fx.args(opened, 1), ["\\\\nas1", "Host", "rec", "s3cret-Pw1"])
        compare(serverRow(p, 1).state, "")
    }

    function test_choosing_on_an_empty_list_is_ignored() {
        var p = make([])
        var list = child(p, "nasServerListView")
        verify(!list.open(0))
        compare(opened.count, 0)
    }

    function test_connect_enabled_data() {
        return [
            { tag: "IPv4 and Host", host: "192.168.1.20", domain: "Host", enabled: true },
            { tag: "host name and domain", host: "nas-1.corp.example", domain: "corp", enabled: true },
            { tag: "empty host", host: "", domain: "Host", enabled: false },
            { tag: "empty domain", host: "nas1", domain: "", enabled: false },
            { tag: "address out of range", host: "192.168.1.300", domain: "Host", enabled: false },
            { tag: "three parts", host: "10.0.0", domain: "Host", enabled: false },
            { tag: "trailing hyphen", host: "nas-", domain: "Host", enabled: false },
            { tag: "empty label", host: "nas..corp", domain: "Host", enabled: false }
        ]
    }
    function test_connect_enabled(d) {
        var p = make([])
        var form = child(p, "nasAddServerForm")
        child(p, "nasHostInput").text = d.host
        child(p, "nasDomainInput").text = d.domain
        compare(form.canConnect, d.enabled)
        compare(child(p, "btnNasConnect").enabled, d.enabled)
    }

    function test_typed_boxes_refuse_shell_and_path_characters() {
        var p = make([])
        var host = child(p, "nasHostInput")
        host.forceActiveFocus()
        keyClick(Qt.Key_N); keyClick(Qt.Key_Semicolon); keyClick(Qt.Key_Backslash); keyClick(Qt.Key_1)
        compare(host.text, "n1")
        // Tab walks the boxes in order
        var order = ["nasDomainInput", "nasUserInput", "nasPasswordInput"]
        for (var i = 0; i < order.length; ++i) {
            keyClick(Qt.Key_Tab)
            verify(child(p, order[i]).textInputActiveFocus, order[i])
        }
    }

    function test_connect_results_data() {
        return [
            { tag: "logon failed", result: NASResultCode.logonFailed, text: "Failed to connect" },
            { tag: "exists", result: NASResultCode.serverExist, text: "The NAS storage already exists" },
            { tag: "dir failed", result: NASResultCode.getDirFailed, text: "Other errors" },
            { tag: "unknown", result: NASResultCode.unknown, text: "Other errors" }
        ]
    }
    function test_connect_results(d) {
        var p = make([])
        var form = child(p, "nasAddServerForm")
        child(p, "nasHostInput").text = "10.1.2.3"
        child(p, "nasUserInput").text = "rec"
        child(p, "nasPasswordInput").text = "Pw-9"
        // Enter connects
        child(p, "nasPasswordInput").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(added.count, 1)
        compare(Fx.args(added, 0), ["10.1.2.3", "Host", "rec", "Pw-9"])
        compare(form.connectState, "processing")
        verify(child(p, "commandButtonsBusy").visible)
        verify(!child(p, "btnNasConnect").enabled)
        // a second Enter while connecting sends nothing
        keyClick(Qt.Key_Return)
        compare(added.count, 1)
        p.addNASResult(d.result, "")
        compare(form.connectState, "stop")
        compare(child(p, "nasAddFailure").text, d.text)
        verify(child(p, "nasAddFailure").visible)
        // the boxes stay filled for another try
        compare(child(p, "nasHostInput").text, "10.1.2.3")
        verify(child(p, "btnNasConnect").enabled)
        compare(opened.count, 0)
    }

    function test_added_server_is_selected_and_opened_data() {
        return [
            { tag: "known id", srvId: "srv2", opens: true },
            { tag: "unknown id", srvId: "srv9", opens: false }
        ]
    }
    function test_added_server_is_selected_and_opened(d) {
        var p = make()
        Fx.click(tc, child(p, "btnNewNASStorage"))
        compare(p.viewState, "addServer")
        var form = child(p, "nasAddServerForm")
        child(p, "nasHostInput").text = "10.0.0.7"
        child(p, "nasDomainInput").text = "corp"
        Fx.click(tc, child(p, "btnNasConnect"))
        p.addNASResult(NASResultCode.nonError, d.srvId)
        compare(form.connectState, "done")
        verify(child(p, "commandButtonsTick").visible)
        tryCompare(form, "connectState", "stop")
        compare(opened.count, d.opens ? 1 : 0)
        if (d.opens) {
            compare(p.selectedServerId, "srv2")
            compare(Fx.args(opened, 0), ["\\\\10.0.0.7", "corp", "ops", "s3cret-Pw2"])
        }
    }

    function test_results_while_hidden_are_ignored() {
        var p = make([])
        child(p, "nasHostInput").text = "10.0.0.7"
        Fx.click(tc, child(p, "btnNasConnect"))
        p.close()
        p.addNASResult(NASResultCode.logonFailed, "")
        p.openNASFolderResult(NASResultCode.nonError, "\\\\nas1")
        compare(p.viewState, "selectServer")
        p.open()
        // the form came back empty, the domain box back to "Host"
        compare(child(p, "nasAddFailure").text, "")
        compare(child(p, "nasHostInput").text, "")
        compare(child(p, "nasDomainInput").text, "Host")
        compare(child(p, "nasAddServerForm").connectState, "stop")
    }

    function test_cancel_form_returns_to_the_list() {
        var p = make()
        Fx.click(tc, child(p, "btnNewNASStorage"))
        child(p, "nasHostInput").text = "nas9"
        Fx.click(tc, child(p, "btnNasAddCancel"))
        compare(p.viewState, "selectServer")
        compare(canceled.count, 1)
        Fx.click(tc, child(p, "btnNewNASStorage"))
        compare(child(p, "nasHostInput").text, "")
        compare(child(p, "nasDomainInput").text, "Host")
    }

    function test_folders_walk_and_select() {
        var p = make()
        openRoot(p, ["rec", "backup"])
        compare(serverRow(p, 0).state, "")
        var folders = child(p, "nasChooseFolder")
        compare(folders.currentPath, "\\\\nas1")
        // at a server root: no up bar, Select disabled
        verify(!child(p, "nasFolderUpBar").visible)
        verify(!child(p, "btnNasFolderSelect").enabled)
        Fx.click(tc, folderRow(p, 1))
        compare(folderRow(p, 1).state, "opening")
        compare(Fx.args(opened, 1), ["\\\\nas1\\backup", "Host", "rec", "s3cret-Pw1"])
        // ignored while one opens
        Fx.click(tc, folderRow(p, 0))
        compare(opened.count, 2)
        // a failure marks the row
        p.openNASFolderResult(NASResultCode.getDirFailed, "\\\\nas1\\backup")
        compare(folderRow(p, 1).state, "warning")
        compare(p.viewState, "chooseFolder")
        Fx.click(tc, folderRow(p, 0))
        compare(Fx.args(opened, 2), ["\\\\nas1\\rec", "Host", "rec", "s3cret-Pw1"])
        modelFixture.refill(p.nasServerDirModel, Fx.folders(["cam1"]))
        p.openNASFolderResult(NASResultCode.nonError, "\\\\nas1\\rec")
        compare(folders.currentPath, "\\\\nas1\\rec")
        compare(folderRow(p, 0).state, "")
        // one level down: the up bar with the folder's name, Select enabled
        verify(child(p, "nasFolderUpBar").visible)
        compare(child(p, "nasFolderName").text, "rec")
        verify(child(p, "btnNasFolderSelect").enabled)
        // up removes the last element
        Fx.click(tc, child(p, "btnNasFolderUp"))
        compare(Fx.args(opened, 3), ["\\\\nas1", "Host", "rec", "s3cret-Pw1"])
        verify(!child(p, "btnNasFolderUp").enabled)
        p.openNASFolderResult(NASResultCode.getDirFailed, "\\\\nas1")
        verify(child(p, "btnNasFolderUp").enabled)
        // Select hands the path on with the server's logon and closes
        Fx.click(tc, child(p, "btnNasFolderSelect"))
        compare(pathAdded.count, 1)
        compare(Fx.args(pathAdded, 0), ["\\\\nas1\\rec", "Host", "rec", "s3cret-Pw1"])
        verify(!p.visible)
        compare(p.viewState, "selectServer")
        compare(p.selectedServerId, "")
    }

    // Folder names come from the server: one that is not a plain name is never joined into a path.
    function test_folder_names_that_lead_elsewhere_are_not_followed_data() {
        return [
            { tag: "parent", name: "..", follows: false },
            { tag: "backslash", name: "rec\\..\\admin$", follows: false },
            { tag: "slash", name: "a/b", follows: false },
            { tag: "drive", name: "C:", follows: false },
            { tag: "control character", name: "a\nb", follows: false },
            { tag: "plain with spaces and dots", name: "cam 1.old", follows: true }
        ]
    }
    function test_folder_names_that_lead_elsewhere_are_not_followed(d) {
        var p = make()
        openRoot(p, [d.name])
        Fx.click(tc, folderRow(p, 0))
        compare(opened.count, d.follows ? 2 : 1)
        compare(folderRow(p, 0).state, d.follows ? "opening" : "warning")
        if (d.follows)
            compare(Fx.args(opened, 1)[0], "\\\\nas1\\" + d.name)
    }

    function test_folder_cancel_returns_to_the_list() {
        var p = make()
        openRoot(p, ["rec"])
        Fx.click(tc, child(p, "btnNasFolderCancel"))
        compare(p.viewState, "selectServer")
        // the list comes back without the opening mark
        compare(serverRow(p, 0).state, "")
        Fx.click(tc, serverRow(p, 1))
        compare(opened.count, 2)
    }

    function test_close_button() {
        var p = make()
        Fx.click(tc, child(p, "btnNasPanelClose"))
        verify(!p.visible)
        p.closeButtonVisible = false
        p.open()
        verify(!child(p, "btnNasPanelClose").visible)
    }
}
