pragma Singleton
import QtQuick 2.15

// Opens the user manual beside the program with the desktop's viewer.
QtObject {
    // "file://" and an absolute path ("/opt/..." or, on Windows, "/C:/..."): prefixing "file:///" to
    // a path that already begins with "/" would name the host-less path "//opt/...".
    readonly property string manualPath: {
        if (typeof applicationDirPath === "undefined" || applicationDirPath === "")
            return ""
        var dir = String(applicationDirPath)
        return "file://" + (dir.charAt(0) === "/" ? "" : "/") + dir + "/UserManual/User_Guide.pdf"
    }
    function open() {
        if (manualPath === "")
            return false
        return Qt.openUrlExternally(manualPath)
    }
}
