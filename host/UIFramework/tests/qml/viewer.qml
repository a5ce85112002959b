// Loaded by Kesl2 in viewer mode (a local file path): a plain coloured square the test finds on the
// screen, and a report of the view the host published as "win".
import QtQuick 2.15

Rectangle {
    width: 240
    height: 180
    color: "#1fa37a"
    Timer {
        interval: 300
        running: true
        onTriggered: framework.LogInfo("VIEWER win=" + (typeof win) + " visible=" + win.visible
                                       + " workingPath=" + (typeof workingPath), "Test", "Viewer")
    }
}
