import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KExtension.ExportTool 1.0
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/KorvQuick/KvActionDelayTimer"
import "qrc:/Kesl2/js/version.js" as Version
import "qrc:/Kesl2/KorvQuick/js/Map.js" as KvMap
import "qrc:/Kesl2/KorvQuick/js/ModelCtrl.js" as ModelCtrl
import "qrc:/Kesl2/KorvQuick/js/Util.js" as KvUtil

// The application-wide service objects and the component library's scripts.
TestCase {
    id: tc
    name: "AppServices"

    KDirectory { id: dir }
    ExportTool { id: exportTool }
    Component { id: cacheComponent; CacheHelper {} }
    Component { id: queueComponent; UndoRedoQueue {} }
    Component { id: delayComponent; KvActionDelayTimer {} }
    Component { id: hoverComponent; QtObject { signal exited() } }
    Component { id: windowComponent; Window { width: 200; height: 100 } }

    function init() {
        benchControl.clearConsole()
    }

    function cleanup() {
        framework.clearRecords()
        benchControl.clearConsole()
        benchControl.clearOpenedUrls()
    }

    function test_cache_folders() {
        var base = dir.tempPath()
        verify(base !== "")
        verify(base.indexOf("/tmp/") !== 0, base)
        var a = createTemporaryObject(cacheComponent, tc)
        var b = createTemporaryObject(cacheComponent, tc)
        verify(a.key !== b.key)
        verify(a.cacheDir() !== b.cacheDir())
        var c = createTemporaryObject(cacheComponent, tc, { key: "shared" })
        var d = createTemporaryObject(cacheComponent, tc, { key: "shared" })
        compare(c.cacheDir(), base + "/Korvane/shared/")
        compare(d.cacheDir(), c.cacheDir())
        compare(c.cachePath("snap1"), base + "/Korvane/shared/snap1.JPG")
        verify(!c.exists("snap1"))

        verify(exportTool.mkpath(c.cacheDir() + "inner"))
        verify(dir.exists(c.cacheDir()))
        verify(c.removeCachePath())
        verify(!dir.exists(c.cacheDir()))
    }

    function test_cache_keys_that_would_leave_the_folder_data() {
        return [{ tag: "parent", key: ".." }, { tag: "path", key: "../x" }, { tag: "empty", key: "" },
                { tag: "dot", key: "." }, { tag: "absolute", key: "/etc" }]
    }
    function test_cache_keys_that_would_leave_the_folder(d) {
        var h = createTemporaryObject(cacheComponent, tc, { key: d.key })
        compare(h.cacheDir(), "")
        compare(h.cachePath("x"), "")
        verify(!h.exists("x"))
        verify(!h.removeCachePath())
        verify(dir.exists(dir.tempPath()))
    }

    // One helper a key: a tab and its snapshot retrievers ask for the same key, either first, and
    // the tab deletes the one helper when it closes (a second helper for the key was never freed).
    function test_cache_map() {
        var helpers = CacheHelperMap.children.length
        var first = CacheHelperMap.create("k")
        var second = CacheHelperMap.create("k")
        verify(second === first, "one helper a key")
        compare(CacheHelperMap.children.length, helpers + 1)
        compare(CacheHelperMap.get("k"), first)
        compare(first.key, "k")
        compare(CacheHelperMap.get("none"), undefined)
        compare(CacheHelperMap.get("hasOwnProperty"), undefined)
        CacheHelperMap.set("x", first)
        compare(CacheHelperMap.get("x"), first)
        CacheHelperMap.remove("x")
        CacheHelperMap.remove("k")
        compare(CacheHelperMap.get("k"), undefined)
        compare(first.key, "k")
        compare(CacheHelperMap.index, 0)
        first.destroy()
        tryCompare(CacheHelperMap.children, "length", helpers)
        // a key forgotten and asked for again gets a helper of its own
        var again = CacheHelperMap.create("k")
        verify(again !== first)
        compare(CacheHelperMap.children.length, helpers + 1)
        CacheHelperMap.remove("k")
        again.destroy()
        tryCompare(CacheHelperMap.children, "length", helpers)
    }

    function test_undo_redo_queue() {
        var q = createTemporaryObject(queueComponent, tc)
        compare(q.currentElement, undefined)
        q.undo()
        q.redo()
        compare(q.numHistory, 0)
        q.enqueue("A"); q.enqueue("B"); q.enqueue("C")
        compare(q.currentElement, "C")
        verify(q.canUndo)
        verify(!q.canRedo)
        q.undo(); q.undo()
        compare(q.currentElement, "A")
        verify(!q.canUndo)
        q.undo()
        compare(q.currentElement, "A")
        q.redo()
        compare(q.currentElement, "B")
        q.undo()
        q.enqueue("D")
        compare(q.numHistory, 2)
        compare(q.currentElement, "D")
        verify(!q.canRedo)
        q.undo()
        compare(q.currentElement, "A")
        q.clear()
        q.undo()
        compare(q.currentElement, undefined)
        compare(q.numHistory, 0)
    }

    SignalSpy { id: enterSpy; target: FullScreenViewModel; signalName: "fullScreen" }
    SignalSpy { id: exitSpy; target: FullScreenViewModel; signalName: "exitFullScreen" }

    function test_full_screen_switch() {
        enterSpy.clear(); exitSpy.clear()
        verify(FullScreenViewModel.enableEscapeShortcut)
        FullScreenViewModel.setFullScreen(false)
        compare(enterSpy.count + exitSpy.count, 0)
        FullScreenViewModel.setFullScreen(true)
        FullScreenViewModel.setFullScreen(true)
        compare(enterSpy.count, 1)
        FullScreenViewModel.toggleFullScreen()
        verify(!FullScreenViewModel.isFullScreen)
        compare(exitSpy.count, 1)
        FullScreenViewModel.toggleFullScreen()
        verify(FullScreenViewModel.isFullScreen)
        compare(enterSpy.count, 2)
        FullScreenViewModel.setFullScreen(false)
    }

    function test_screen_of_the_main_window() {
        compare(ApplicationInfo.screenIdxOfMainWin, -1)
        verify(!ApplicationInfo.isMatrixClient || typeof MatrixClientPlugin !== "undefined")
        ScreenInfoPlugin.returns = { getScreenIdOfRect: function (r) { return r.x >= 1920 ? 1 : 0 } }
        var w = createTemporaryObject(windowComponent, tc)
        ApplicationInfo.appWindow = w
        compare(ApplicationInfo.screenIdxOfMainWin, 0)
        w.x = 2000
        compare(ApplicationInfo.screenIdxOfMainWin, 1)
        var last = ScreenInfoPlugin.callsOf("getScreenIdOfRect").pop().args[0]
        compare(last.x, 2000)
        compare(last.width, 200)
        w.x = 10
        compare(ApplicationInfo.screenIdxOfMainWin, 0)
        ApplicationInfo.appWindow = null
        compare(ApplicationInfo.screenIdxOfMainWin, -1)
        ScreenInfoPlugin.returns = {}
    }

    function test_matrix_client_presence() {
        var fake = benchControl.contextProperty("MatrixClientPlugin")
        verify(ApplicationInfo.isMatrixClient)
        benchControl.removeContextProperty("MatrixClientPlugin")
        verify(!ApplicationInfo.isMatrixClient)
        benchControl.setContextProperty("MatrixClientPlugin", fake)
        verify(ApplicationInfo.isMatrixClient)
    }

    function test_help_document() {
        OpenHelpDocument.open()
        compare(benchControl.openedUrls(), ["file://" + applicationDirPath + "/UserManual/User_Guide.pdf"])
    }

    function test_version_text_data() {
        return [{ tag: "x64", arch: "x64", text: "v1.2.3 (64-bit)" }, { tag: "x86", arch: "x86", text: "v1.2.3 (32-bit)" }]
    }
    function test_version_text(d) {
        var real = framework
        benchControl.setContextProperty("framework", { arch: d.arch })
        compare(Version.getVersion({ kesl2Version: "1.2.3" }), d.text)
        benchControl.setContextProperty("framework", real)
        compare(Version.getVersion(ClientSettingsPlugin), "v2.0.0 (64-bit)")
    }

    function test_find_root_in_a_window() {
        var w = createTemporaryObject(windowComponent, tc)
        var direct = Qt.createQmlObject("import QtQuick 2.15; Item { Item { objectName: 'inner' } }", w.contentItem)
        compare(KvUtil.findRoot(direct), direct)
        compare(KvUtil.findRoot(direct.children[0]), direct)
    }

    function test_bench_switches_preferences() {
        var file = Qt.resolvedUrl("preferences_test.json").toString().replace(/^file:\/\//, "")
        verify(benchControl.usePreferences(file))
        compare(Preferences.settings.windowTitle, "Preferences of the bench test")
        compare(Preferences.settings.style.common.globalColor, "#123456")
        verify(!benchControl.usePreferences("/nonexistent/preferences.json"))
        verify(benchControl.usePreferences(""))
        verify(Preferences.settings.windowTitle !== "Preferences of the bench test")
    }

    function test_component_library_map() {
        var m = KvMap.createMap()
        m.insert("a", 1)
        m.insert("a", 2)
        compare(m.value("a"), 1)
        compare(m.keys(), ["a", "a"])
        m.remove("a")
        compare(m.values(), [2])
        var inner = new KvMap.Map()
        inner.insert("x", 9)
        m.insert("b", inner)
        m.insert("c", "t")
        compare(m.dump(), "a:2,\nb:[x:9,\n],\nc:t,\n")
        compare(m.keysOf(function (v) { return v === 2 }), ["a"])
        compare(m.value("none"), undefined)
        verify(m.contains("b"))
        m.clear()
        verify(m.isEmpty())
        compare(KvUtil.regulateValue(5, 0, 10), 10)
    }

    ListModel { id: rows; ListElement { nameRole: "one" } }
    Repeater { id: rept; model: 2; Item { signal clicked(var mouse) } }

    function test_model_control_data() {
        return [
            { tag: "no model", call: function () { return ModelCtrl.getModelCount(null) }, log: "Invalid model" },
            { tag: "no model value", call: function () { return ModelCtrl.getModelValue(undefined, 0, "nameRole") }, log: "Invalid model" },
            { tag: "no row", call: function () { return ModelCtrl.getModelValue(rows, 5, "nameRole") }, log: "No item exist" },
            { tag: "no item", call: function () { return ModelCtrl.getReptItem(rept, 9) }, log: "No item exist" },
            { tag: "click no item", call: function () { return ModelCtrl.clickReptlItem(rept, 9) }, log: "No item exist" },
        ]
    }
    function test_model_control(d) {
        compare(d.call(), undefined)
        compare(benchControl.consoleMessages(), ["[UI][Error][UAT_Model] " + d.log])
        compare(framework.logs[0].module, "UAT_Model")
    }

    function test_model_control_reads() {
        compare(ModelCtrl.getModelCount(rows), 1)
        compare(ModelCtrl.getModelValue(rows, 0, "nameRole"), "one")
        var clicks = 0
        rept.itemAt(1).clicked.connect(function () { ++clicks })
        verify(ModelCtrl.clickReptlItem(rept, 1) === rept.itemAt(1))
        compare(clicks, 1)
        var models = benchControl.loadTopology("topology")
        compare(ModelCtrl.getModelCount(models.area), 2)
        compare(ModelCtrl.getModelValue(models.area, 0, "nameRole"), "Entrance")
        compare(ModelCtrl.getModelValue(models.area, 7, "nameRole"), undefined)
    }

    function test_delayed_action() {
        var runs = 0
        var action = function () { ++runs }
        var t = createTemporaryObject(delayComponent, tc)
        var hover = createTemporaryObject(hoverComponent, tc)
        t.setTimeout(action, 50, hover)
        verify(t.running)
        hover.exited()
        verify(!t.running)
        wait(120)
        compare(runs, 0)
        // The cancel connection is gone: a later exit does not stop an arming without a hover object.
        t.setTimeout(undefined, 0)
        hover.exited()
        verify(t.running)
        tryVerify(function () { return runs === 1 })
        // A new call restarts with the stored action and delay.
        t.setTimeout()
        tryVerify(function () { return runs === 2 })
    }

    function test_delayed_action_without_action() {
        var t = createTemporaryObject(delayComponent, tc)
        t.setTimeout(undefined, 0)
        tryVerify(function () { return benchControl.consoleMessages().indexOf("[UI][Error][KvActionDelayTimer] NoneAssignFuncReference!") >= 0 })
    }
}
