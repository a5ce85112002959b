import QtQuick 2.15

// Holds the place of a guard or card of the main panel until its document is in the tree: it has
// the signals the panel connects and does nothing. The panel loads the real document by its URL
// and falls back to this one.
Item {
    visible: false
    property real backgroundPanelWidth: 0
    signal systemLogout()
    signal closeApplication()
    signal alarmNotifyPlayback(var nodeID, var timestamp)
    function open(snapshotImageSrc, title, description) {}
}
