import QtQuick 2.15
import ".."
import "."

// The playback menu of a video-wall client: the picture, bookmarks and synchronised play.
LayoutMenuBase {
    id: root
    objectName: "matrixPlaybackRightClickMenu"

    property bool posMachineBinding: false
    property var syncTimestamp: 0

    signal digialZoom()
    signal snapshot()
    signal bookmark()
    signal syncPlayback(var timestamp)
    signal asyncPlayback()

    menuModel: [
        MenuOption {
            id: zoomOpt
            text: qsTr("Digital zoom"); hintText: Hotkey.digitalZoom; hasCheckBox: true
            action: function () { root.digialZoom() }
        },
        MenuOption {
            id: snapshotOpt
            text: qsTr("Snapshot"); hintText: Hotkey.snapshot
            action: function () { root.snapshot() }
        },
        MenuOption {
            id: bookmarkOpt
            text: qsTr("Bookmark"); hintText: Hotkey.bookmark
            action: function () { root.bookmark() }
        },
        MenuOption {
            id: syncOpt
            text: qsTr("Synchronized play"); hintText: Hotkey.syncPlay
            action: function () { root.syncPlayback(root.syncTimestamp) }
        },
        MenuOption {
            id: asyncOpt
            text: qsTr("Stop synchronized play")
            action: function () { root.asyncPlayback() }
        }
    ]

    function setup(position, cell, emptyLayout, noView, posBinding, localDB) {
        baseSetup(cell, emptyLayout, noView)
        posMachineBinding = !!posBinding
        fromLocalDB = !!localDB
        if (update())
            showOptMenu(position)
    }

    function setResolutionHint(text) {}
    function disableResolutionOption() {}

    // Whether any entry is shown.
    function update() {
        var cell = cellBase
        var filled = !emptyCell
        var server = !fromLocalDB && filled
        var synchronised = !!cell && cell.isSync
        syncTimestamp = cell ? cell.playbackTime : 0
        zoomOpt.show = filled && !(cell && cell.isFisheye)
        zoomOpt.enabled = !!cell && cell.digitalZoomAvailable
        zoomOpt.checked = !!cell && cell.digitalZoomLaunched
        snapshotOpt.show = filled
        snapshotOpt.enabled = !!cell && cell.snapshotAvailable
        bookmarkOpt.show = server && isKesl2Device && !isRedundantServer
        bookmarkOpt.enabled = !!cell && cell.bookmarkAvailable
        syncOpt.show = server && !synchronised && !cellOnMap
        syncOpt.text = playbackSyncText(syncTimestamp)
        asyncOpt.show = server && synchronised && !cellOnMap
        refresh()
        return zoomOpt.show || snapshotOpt.show || bookmarkOpt.show || syncOpt.show || asyncOpt.show
    }
}
