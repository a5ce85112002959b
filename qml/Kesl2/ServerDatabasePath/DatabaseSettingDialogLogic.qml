import QtQuick 2.15

// The state behind the database-path dialog: the typed path, the busy state while the server
// answers updateDatabasePath (for at most answerDeadline: an answer that never comes ends in a
// warning and an enabled button, not a busy ring for ever), and the warning of a refused path.
QtObject {
    id: logic

    property string path: ""
    property bool busy: false
    property string warningText: ""
    readonly property bool applyEnabled: path !== "" && !busy
    // how long the server's answer may take (tests lower it)
    property int answerDeadline: 30000

    // the server took the path: the dialog closes
    signal finished()

    function _plugin() {
        return typeof ServerInfoPlugin !== "undefined" && ServerInfoPlugin ? ServerInfoPlugin : null
    }
    function _status(name) {
        return typeof UpdateDatabasePathStatus !== "undefined" && UpdateDatabasePathStatus
               ? UpdateDatabasePathStatus[name] : undefined
    }

    // The folder chosen in the storage chooser becomes "<folder>\Database" (one separator).
    function pathFromChooser(folder) {
        var f = folder === undefined || folder === null ? "" : String(folder)
        if (f === "")
            return ""
        while (f.length > 1 && (f.charAt(f.length - 1) === "\\" || f.charAt(f.length - 1) === "/"))
            f = f.substring(0, f.length - 1)
        return f + "\\Database"
    }

    function warningFor(returnCode) {
        var code = Number(returnCode)
        if (code === _status("databasePathNotEmpty"))
            return qsTr("Selected folder is not empty.\nPlease select another folder.")
        if (code === _status("otherError"))
            return qsTr("Failed to create location folder")
        return ""
    }

    function apply() {
        if (!applyEnabled)
            return false
        var p = _plugin()
        busy = true
        warningText = ""
        // a request that was not sent ends the busy state at once, as a failed answer would
        if (!p || p.updateDatabasePath(path) === false)
            handleResponse(false, _status("otherError"))
        else
            _deadline.restart()
        return true
    }

    // Answers that come while no request runs are stale and change nothing.
    function handleResponse(success, returnCode) {
        if (!busy)
            return
        busy = false
        _deadline.stop()
        if (success === true) {
            warningText = ""
            finished()
            return
        }
        warningText = warningFor(returnCode)
    }

    property Timer _deadline: Timer {
        interval: logic.answerDeadline
        onTriggered: {
            if (!logic.busy)
                return
            logic.busy = false
            logic.warningText = qsTr("The server did not answer.\nPlease try again.")
        }
    }

    property Connections _answers: Connections {
        target: logic._plugin()
        ignoreUnknownSignals: true
        function onUpdateDatabasePathResponsed(success, returnCode) {
            logic.handleResponse(success, returnCode)
        }
    }
}
