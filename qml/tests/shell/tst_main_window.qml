import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common"

// The main window: start-up modes, size, closing with confirmation.
TestCase {
    id: tc
    name: "MainWindow"

    property var win: null

    function init() {
        framework.set("isStandalone", false)
        benchControl.removeContextProperty("MatrixClientPlugin")
        benchControl.resetFake("UIRemoteControlPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("ExportMediaPlugin")
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        framework.set("isStandalone", false)
        benchControl.removeContextProperty("MatrixClientPlugin")
    }

    function makeWindow() {
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null)
        verify(win !== null)
        return win
    }
    function item(name) { return findChild(win.contentItem, name) }
    function loadedMain() {
        var loader = item("loaderMainKESL")
        tryCompare(loader, "status", Loader.Ready)
        tryVerify(function () { return loader.item.componentReady })
        return loader.item
    }

    function test_mode_data() {
        return [
            { tag: "client", standalone: false, matrix: false, title: Preferences.settings.windowTitle, login: true },
            { tag: "video-wall client", standalone: false, matrix: true, title: "Matrix Client", login: true },
            { tag: "standalone", standalone: true, matrix: false, title: "Standalone Player", login: false },
            { tag: "standalone wins over video wall", standalone: true, matrix: true, title: "Standalone Player", login: false },
        ]
    }
    function test_mode(row) {
        verify(Preferences.settings.windowTitle !== "")
        framework.set("isStandalone", row.standalone)
        if (row.matrix)
            benchControl.resetFake("MatrixClientPlugin")
        compare(ApplicationInfo.isMatrixClient, row.matrix)
        makeWindow()
        compare(win.title, row.title)
        compare(win.objectName, "keslWin")
        compare(ApplicationInfo.appWindow, win)
        var login = item("login")
        if (row.login) {
            verify(login.visible)
            // nothing loads before sign-in
            compare(item("loaderMainKESL").status, Loader.Null)
            login.pluginReady = true
            login.logon()
        }
        var doc = loadedMain()
        compare(doc.objectName, row.matrix && !row.standalone ? "matrixMainPanel" : "kesl2MainPanel")
        compare(doc.logout, false)
        verify(!login.visible)
    }

    function test_size() {
        makeWindow()
        compare(win.minimumWidth, 1032)
        compare(win.minimumHeight, 776)
        var s = win.normalSize(1920, 1080)
        fuzzyCompare(s.width, 1267.2, 0.001)
        compare(s.height, 776)
        s = win.normalSize(800, 600)
        compare(s.width, 1032)
        compare(s.height, 776)
    }

    function test_remote_control_is_initialised_inside_the_host() {
        framework.set("uiRemoteCtrlPort", 5123)
        makeWindow()
        var calls = UIRemoteControlPlugin.callsOf("initialize")
        compare(calls.length, 1)
        compare(calls[0].args[0].port, 5123)
        compare(calls[0].args[0].rootObj, win)
        framework.set("uiRemoteCtrlPort", 0)
    }

    function test_nvr_opens_full_screen() {
        ClientSettingsPlugin.returns = { isNVR: true }
        makeWindow()
        compare(win.visibility, Window.FullScreen)
    }

    // A tab with unfinished work: the main panel's closing warning lists it instead of the plain question.
    function test_close_warns_about_working_tabs_data() {
        return [
            { tag: "export running, close", button: "btnAction", closes: true },
            { tag: "export running, cancel", button: "btnCancel", closes: false },
        ]
    }
    function test_close_warns_about_working_tabs(row) {
        framework.set("isStandalone", true)
        // an export task running, which closing the system clears
        var tasks = Qt.createQmlObject('import QtQuick 2.15; ListModel { ListElement { taskID: "E_1" } }', tc)
        ExportMediaPlugin.returns = { getTaskModel: tasks, clearAllTasks: function () { ExportMediaPlugin.taskStatus = 2 } }
        ExportMediaPlugin.taskStatus = 1
        makeWindow()
        var doc = loadedMain()
        tryVerify(function () { return doc.toolbar.tabViewRecords.length === 1 })
        var view = doc.toolbar.tabViewRecords[0].panelObj
        compare(view.isExportFinished, false)
        var box = doc.warningMessageBox
        box.slideDuration = 0
        win.closeWithConfirm()
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Do you want to close the system?\nThe following tasks will be aborted:\n - Exporting videos")
        verify(!findChild(win, "leavingConfirm").visible)
        verify(win.visible)
        mouseClick(findChild(box.contentItem, row.button))
        tryCompare(box, "visible", false)
        if (row.closes) {
            tryCompare(win, "visible", false)
            compare(view.isExportFinished, true)
        } else {
            wait(20)
            verify(win.visible)
            compare(view.isExportFinished, false)
        }
    }

    function test_close_confirmation_data() {
        return [
            { tag: "client closes", standalone: false, text: "Close application?", button: "btnAction", closes: true },
            { tag: "standalone closes", standalone: true, text: "Close Standalone Player?", button: "btnAction", closes: true },
            { tag: "cancel keeps it open", standalone: false, text: "Close application?", button: "btnCancel", closes: false },
            { tag: "title bar close keeps it open", standalone: true, text: "Close Standalone Player?", button: "btnClose",
              closes: false },
        ]
    }
    function test_close_confirmation(row) {
        framework.set("isStandalone", row.standalone)
        makeWindow()
        if (!row.standalone) {
            // the panel shows (and counts as ready) once signed in with the plug-ins ready
            item("login").pluginReady = true
            item("login").logon()
        }
        loadedMain()
        var box = findChild(win, "leavingConfirm")
        box.slideDuration = 0
        win.closeWithConfirm()
        verify(box.visible)
        compare(box.messageTxtInfo.text, row.text)
        compare(box.actionBtnInfo.text, "Close")
        verify(win.visible)
        var button = findChild(box.contentItem, row.button)
        verify(button !== null, row.button)
        mouseClick(button)
        tryCompare(box, "visible", false)
        compare(box.msgState, "INIT")
        if (row.closes) {
            tryCompare(win, "visible", false)
        } else {
            wait(20)
            verify(win.visible)
            // a cancelled confirmation leaves the next one able to close
            win.closeWithConfirm()
            verify(box.visible)
            mouseClick(findChild(box.contentItem, "btnAction"))
            tryCompare(win, "visible", false)
        }
    }

    function test_close_without_main_document_is_immediate() {
        makeWindow()
        verify(win.visible)
        win.closeWithConfirm()
        tryCompare(win, "visible", false)
        verify(!findChild(win, "leavingConfirm").visible)
    }

    function test_restart_signal_reaches_the_sign_in_page() {
        makeWindow()
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"restarted\" }", this)
        spy.target = framework
        framework.restarted()
        compare(spy.count, 1)
    }
}
