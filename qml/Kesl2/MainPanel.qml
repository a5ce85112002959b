import QtQuick 2.15

// The client's working surface after sign-in. Toolbar, tabs and the signed-in state come with the
// main-panel feature; this keeps the outward interface the main window relies on.
Item {
    id: kesl2MainPanel
    objectName: "kesl2MainPanel"

    // true while signed out; set to false by the main window to start the panel
    property bool logout: true
    readonly property bool componentReady: core.completed
    signal logoutManually()

    // names of the tabs with unfinished work (set by tests until the tabs exist)
    property var tst_workingTabNames: []
    property var tst_lastClosingWarning: undefined

    function getWorkingTabViewString() {
        return tst_workingTabNames.join(", ")
    }
    function showWinClosingWarningMsgBox(workingProgress) {
        tst_lastClosingWarning = workingProgress
    }

    QtObject {
        id: core
        property bool completed: false
    }
    Component.onCompleted: core.completed = true
}
