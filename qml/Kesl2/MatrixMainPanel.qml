import QtQuick 2.15

// The main document of the video-wall client: same outward interface as the main panel; closing
// never warns about working tabs.
Item {
    id: matrixMainPanel
    objectName: "matrixMainPanel"

    property bool logout: true
    readonly property bool componentReady: core.completed
    signal logoutManually()

    function getWorkingTabViewString() { return "" }
    function showWinClosingWarningMsgBox(workingProgress) {}

    QtObject {
        id: core
        property bool completed: false
    }
    Component.onCompleted: core.completed = true
}
