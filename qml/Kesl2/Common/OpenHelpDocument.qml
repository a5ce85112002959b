pragma Singleton
import QtQuick 2.15

// Opens the user manual beside the program with the desktop's viewer.
QtObject {
    readonly property string manualPath: typeof applicationDirPath !== "undefined"
                                         ? "file:///" + applicationDirPath + "/UserManual/User_Guide.pdf" : ""
    function open() {
        if (manualPath === "")
            return false
        return Qt.openUrlExternally(manualPath)
    }
}
