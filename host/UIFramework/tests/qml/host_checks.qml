// Loaded by Kesl2 in engine mode: checks what the host publishes and reports each check through the
// host's own log sink, then quits (from the event loop, so that the quit is not lost).
import QtQml 2.15
import com.korvane.frameworkcommon 1.0

QtObject {
    id: root
    property int failures: 0

    function check(name, ok, detail) {
        if (ok)
            framework.LogInfo("CHECK " + name + " ok", "Test", "Checks")
        else {
            failures += 1
            framework.LogError("CHECK " + name + " FAILED " + detail, "Test", "Checks")
        }
    }

    Component.onCompleted: {
        check("uifEnv", uifEnv === true, String(uifEnv))
        check("workingPath", typeof workingPath === "string" && workingPath.length > 0, String(workingPath))
        check("applicationDirPath", typeof applicationDirPath === "string" && applicationDirPath.length > 0,
              String(applicationDirPath))
        check("dbclickInterval", typeof dbclickInterval === "number", String(dbclickInterval))
        check("noWin", typeof win === "undefined", typeof win)
        check("arch", framework.arch === "x64", framework.arch)
        check("uiRemoteCtrlPort", framework.uiRemoteCtrlPort === 2147483647, String(framework.uiRemoteCtrlPort))
        check("enums", FrameworkCommon.Success === 0 && FrameworkCommon.ConnStatusOthers === 3
              && FrameworkCommon.InvalidUserOrPass === 0 && FrameworkCommon.Timeout === 2
              && FrameworkCommon.Others === 5, String(FrameworkCommon.ConnStatusOthers))
        check("clientOnlyPlugin", typeof clientOnlyPlugin !== "undefined"
              && clientOnlyPlugin.tag === "D0000000000000000000000000000001", "")
        check("pairPlugin", typeof pairPlugin !== "undefined"
              && pairPlugin.tag === "10000000000000000000000000000002", "")
        check("defaultPairPlugin", typeof defaultPairPlugin !== "undefined"
              && defaultPairPlugin.tag === "30000000000000000000000000000003", "")
        check("failingPluginUnpublished", typeof failingPlugin === "undefined", "")
        check("duplicateUnpublished", typeof duplicatePlugin === "undefined", "")
        check("wrongIidUnpublished", typeof wrongIidPlugin === "undefined", "")
        // Engine mode: the window operations have no window of the host's to act on.
        framework.showMinimized()
        framework.showFullScreen()
        framework.showNormal()
        framework.SetWindowsFlag(Qt.Window | Qt.FramelessWindowHint)
        framework.clearQMLComponentCache()
        framework.LogError("100% done %n%s", "UI", "Main")
        framework.LogInfo("", "", "")
        framework.LogInfo("PORT " + framework.port, "Test", "Checks")
        framework.LogInfo("DONE failures=" + failures, "Test", "Checks")
        quitTimer.start()
    }

    property Timer quitTimer: Timer { interval: 0; onTriggered: Qt.quit() }
}
