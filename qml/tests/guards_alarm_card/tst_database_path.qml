import QtQuick 2.15
import QtTest 1.2
import "../common"

// The database-path dialog: opened once by the server's signal, Apply and its answers, the
// storage chooser, and the two ways out.
TestCase {
    id: tc
    name: "DatabasePath"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    Component {
        id: harnessComponent
        GuardsMainPanelHarness {}
    }

    function init() {
        ServerInfoPlugin.clearCalls()
        ServerInfoPlugin.returns = {}
    }

    function openDialog() {
        var p = createTemporaryObject(harnessComponent, tc)
        ServerInfoPlugin.databasePathNotExist()
        var dlg = p.serverDatabasePathChecker.dialog
        verify(dlg)
        tryCompare(dlg, "visible", true)
        return p
    }
    function calls(name) {
        return ServerInfoPlugin.callsOf(name).map(function (c) { return c.args })
    }

    function test_signal_opens_one_dialog() {
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        compare(dlg.objectName, "databaseSettingDialog")
        compare(dlg.width, 455)
        compare(dlg.height, 303)
        tryCompare(dlg, "active", true)
        compare(findChild(dlg.contentItem, "databasePathMessage").text,
                "Failed to load database path. All of the data will not be stored. Set up a new path to resume or close the application.")
        compare(findChild(dlg.contentItem, "databasePathLabel").text, "Database path")
        compare(findChild(dlg, "databasePathInput").width, 235)
        var closeBtn = findChild(dlg.contentItem, "btnClose")
        compare(closeBtn.width, 40)
        compare(closeBtn.height, 40)
        // a second signal while it is open makes no second dialog, and leaves the one shown as the
        // user has it: where it was moved to, with what was typed
        var x = dlg.x + 40, y = dlg.y + 30
        dlg.x = x
        dlg.y = y
        findChild(dlg, "databasePathInput").text = "D:\\Half typed"
        ServerInfoPlugin.databasePathNotExist()
        compare(p.serverDatabasePathChecker.dialog, dlg)
        verify(dlg.visible)
        compare(dlg.x, x)
        compare(dlg.y, y)
        compare(findChild(dlg, "databasePathInput").text, "D:\\Half typed")
        findChild(dlg, "databasePathInput").text = ""
        // Apply waits for a path
        verify(!findChild(dlg, "btnApply").enabled)
        findChild(dlg, "databasePathInput").text = "D:\\Records"
        verify(findChild(dlg, "btnApply").enabled)
        findChild(dlg, "databasePathInput").text = ""
        verify(!findChild(dlg, "btnApply").enabled)
        dlg.close()
    }

    function test_answers_data() {
        return [
            { tag: "success", success: true, code: 0, open: false, text: "" },
            { tag: "not empty", success: false, code: UpdateDatabasePathStatus.databasePathNotEmpty, open: true,
              text: "Selected folder is not empty.\nPlease select another folder." },
            { tag: "other error", success: false, code: UpdateDatabasePathStatus.otherError, open: true,
              text: "Failed to create location folder" },
            { tag: "another code", success: false, code: 77, open: true, text: "" }
        ]
    }
    function test_answers(d) {
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        findChild(dlg, "databasePathInput").text = "E:\\Kesl\\Database"
        mouseClick(findChild(dlg, "btnApply"))
        compare(calls("updateDatabasePath"), [["E:\\Kesl\\Database"]])
        // busy until the answer
        verify(dlg.logic.busy)
        verify(findChild(dlg, "databasePathBusy").visible)
        verify(!findChild(dlg, "btnApply").enabled)
        verify(!findChild(dlg, "btnCloseApplication").enabled)
        ServerInfoPlugin.emitLater("updateDatabasePathResponsed", d.success, d.code)
        if (!d.open) {
            // closed and unloaded
            tryVerify(function () { return p.serverDatabasePathChecker.dialog === null })
            compare(p.autoLogoutCalls, [])
            return
        }
        tryCompare(dlg.logic, "busy", false)
        verify(!findChild(dlg, "databasePathBusy").visible)
        verify(dlg.visible)
        compare(findChild(dlg, "databasePathWarning").text, d.text)
        compare(p.autoLogoutCalls, [])
        verify(findChild(dlg, "btnApply").enabled)
        dlg.close()
    }

    function test_request_not_sent_ends_the_busy_state() {
        ServerInfoPlugin.returns = { updateDatabasePath: false }
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        findChild(dlg, "databasePathInput").text = "F:\\Db"
        mouseClick(findChild(dlg, "btnApply"))
        verify(!dlg.logic.busy)
        verify(dlg.visible)
        compare(findChild(dlg, "databasePathWarning").text, "Failed to create location folder")
        // a late stray answer changes nothing
        ServerInfoPlugin.updateDatabasePathResponsed(true, 0)
        verify(dlg.visible)
        dlg.close()
    }

    function test_path_from_chooser_data() {
        return [
            { tag: "folder", folder: "D:\\Records", path: "D:\\Records\\Database" },
            { tag: "drive root", folder: "E:\\", path: "E:\\Database" },
            { tag: "drive without separator", folder: "E:", path: "E:\\Database" },
            { tag: "nothing", folder: "", path: "" }
        ]
    }
    function test_path_from_chooser(d) {
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        compare(dlg.logic.pathFromChooser(d.folder), d.path)
        dlg.close()
    }

    function test_folder_button_opens_the_chooser_data() {
        return [
            { tag: "data volume", row: 1, path: "D:\\Database" },
            { tag: "system volume", row: 0, path: "C:\\Database" }
        ]
    }
    // The chooser is the new-storage panel with the server's volumes only: no NAS tab, no recovery
    // box; the chosen volume's root gets the dialog's own "\Database".
    function test_folder_button_opens_the_chooser(d) {
        RecordingManagementPlugin.returns = { getVolumeModel: modelFixture.build({ kind: "volume", items: [
            { rootPathRole: "C:/", sizeRole: "100000000", availableSizeRole: "60000000", isSystemRole: true },
            { rootPathRole: "D:/", sizeRole: "500000000", availableSizeRole: "50000000", isSystemRole: false }
        ] }) }
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        findChild(dlg, "databasePathInput").text = "F:\\Old"
        mouseClick(findChild(dlg, "btnDatabaseFolder"))
        tryVerify(function () { return dlg.chooserOpen })
        compare(dlg.width, 768)
        compare(dlg.height, 527)
        var panel = findChild(dlg, "newStoragePanel")
        verify(panel)
        verify(!findChild(panel, "storageNavigationBar").visible)
        compare(findChild(panel, "nasStoragePanel"), null)
        verify(!findChild(panel, "storageInfoRecovery").visible)
        // Cancel keeps the old text
        var cancel = findChild(panel, "btnStorageCancel")
        waitForItemPolished(cancel.parent)
        mouseClick(cancel)
        tryVerify(function () { return !dlg.chooserOpen })
        compare(dlg.width, 455)
        compare(dlg.height, 303)
        compare(findChild(dlg, "databasePathInput").text, "F:\\Old")
        tryVerify(function () { return findChild(dlg, "newStoragePanel") === null })
        // a volume and Add fill the box and close the chooser
        mouseClick(findChild(dlg, "btnDatabaseFolder"))
        tryVerify(function () { return dlg.chooserOpen })
        panel = findChild(dlg, "newStoragePanel")
        var row = findChild(panel, "storageRow" + d.row)
        waitForItemPolished(row.parent)
        mouseClick(row)
        var add = findChild(panel, "btnStorageAdd")
        waitForItemPolished(add.parent)
        mouseClick(add)
        tryVerify(function () { return !dlg.chooserOpen })
        compare(findChild(dlg, "databasePathInput").text, d.path)
        verify(findChild(dlg, "btnApply").enabled)
        RecordingManagementPlugin.returns = {}
        dlg.close()
    }

    function test_close_button_keeps_the_user_signed_in() {
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        mouseClick(findChild(dlg.contentItem, "btnClose"))
        tryCompare(dlg, "visible", false)
        compare(p.autoLogoutCalls, [])
        // made again the next time
        tryVerify(function () { return p.serverDatabasePathChecker.dialog === null })
        ServerInfoPlugin.databasePathNotExist()
        verify(p.serverDatabasePathChecker.dialog)
        tryCompare(p.serverDatabasePathChecker.dialog, "visible", true)
        p.serverDatabasePathChecker.dialog.close()
    }

    function test_close_application_signs_out() {
        var p = openDialog()
        var dlg = p.serverDatabasePathChecker.dialog
        mouseClick(findChild(dlg, "btnCloseApplication"))
        compare(p.autoLogoutCalls, [true])
        tryCompare(dlg, "visible", false)
    }
}
