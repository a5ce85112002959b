import QtQuick 2.15

// What the mediator and the synchronised group read of the video panel: its cells, the focused one,
// the sync flag and the badge; switchToLive(index) is recorded.
Item {
    id: root

    property var cells: []
    property var focusViewCell: null
    property bool isSync: false
    property var layout: null
    property var statusIconHdrl: null
    property var liveSwitches: []

    signal oneCellInfoUpdated(string uid)
    signal syncPlayback(var timestamp)
    signal asyncPlayback()
    signal playBookmark(string bmkID, var timestamp)

    function getAllViewCells() { return cells.slice() }
    function getViewCellByUID(uid) {
        for (var i = 0; i < cells.length; ++i)
            if (cells[i].uid === uid)
                return cells[i]
        return null
    }
    function getCellsInfo() { return cells.map(function (c) { return { nodeID: c.nodeID } }) }
    function switchToLive(index) { liveSwitches = liveSwitches.concat([index]) }
}
