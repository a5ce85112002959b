import QtQuick 2.15
import KExtension.ProcessRunner 1.0

// Starts the outside report program signed in as the current user. The program takes the password
// on its command line, so the argument list is never logged or printed: a failure names the
// program only.
Item {
    id: root
    visible: false

    readonly property string program: Qt.platform.os === "windows" ? "Telvaro.exe" : "Telvaro"

    function arguments() {
        var f = (typeof framework !== "undefined") ? framework : null
        return ["-q", "qrc:///Telvaro/Entry.qml", "-l", "engine",
                "--host", f ? String(f.host) : "",
                "--port", f ? String(f.port) : "",
                "--user", f ? String(f.username) : "",
                "--pwd", f ? String(f.password) : "",
                "--a", f ? String(f.authType) : "",
                "-s"]
    }

    function start() {
        var ok = Qt.platform.os === "windows" ? runner.start(root.program, root.arguments())
                                              : runner.startDetachedFromAppDir(root.program, root.arguments())
        if (!ok) {
            var text = "start report program fail: " + root.program
            if (typeof framework !== "undefined" && framework && framework.LogError)
                framework.LogError(text, "Toolbar", "Kesl2")
            else
                console.warn(text)
        }
        return ok
    }

    ProcessRunner { id: runner }
}
