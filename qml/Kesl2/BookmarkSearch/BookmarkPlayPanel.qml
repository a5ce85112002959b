import QtQuick 2.15
import "../Common/SimplePlayPanel"
import "../js/Common.js" as Common
import "../js/Logger.js" as Logger

// The player of a bookmark: the clip player positioned on bookmark starts (start-time-only
// playing), its clips the bookmarks of the played camera by start. While shown, every successful
// add, delete or update of a bookmark asks the plug-in for the whole list again.
//   player.playVideoClips("S_2/C_7", t)   // false (and a log line) for an empty node id
SimplePlayPanel {
    id: root
    objectName: "bookmarkPlayPanel"

    property var bookmarkModel: null
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
    readonly property var cameraBookmarks: core.clips

    // the player's own list button: back to the bookmark list
    signal backToList()

    function playVideoClips(nodeId, timestamp) {
        var id = nodeId === undefined || nodeId === null ? "" : String(nodeId)
        if (id === "") {
            Logger.error("Play video clips error, nodeID is empty.", "BookmarkPlayPanel")
            return false
        }
        core.showCamera(id)
        visible = true
        playVideo(id, Number(timestamp))
        return true
    }

    playingMode: ePlayingMode.eStartTimeOnlyPlaying
    snapshotPostfixNotation: "BMK_PLAY_PANEL"
    addonIntervalModel: core.clips
    title: qsTr("Bookmark")

    onOpenBookmarkCollection: root.backToList()

    QtObject {
        id: core
        property var clips: null
        // The camera's bookmarks by start. The relay path takes part too: a camera id alone may
        // name cameras of different stations.
        function showCamera(nodeId) {
            var model = root.bookmarkModel
            if (!model || typeof model.GetFilterModel !== "function") {
                clips = null
                return
            }
            var rules = [{ RoleName: "cameraIDRole", Rule: 0, Value: Common.getCameraId(nodeId) },
                         { RoleName: "relayPathRole", Rule: 0, Value: Common.getRelayPath(nodeId) }]
            if (!clips) {
                clips = model.GetFilterModel(rules, false)
                clips.SortByRules([{ RoleName: "startTimestampRole", Ascending: true }], 1)
            } else {
                clips.UpdateFilterRules(rules, false)
            }
        }
        function requery(what, ok) {
            Logger.info(what + " responded: " + ok, "Bookmark Search Panel")
            if (ok && root.bookmarkPlugin)
                root.bookmarkPlugin.queryAllBookmarks()
        }
    }

    Connections {
        target: root.bookmarkPlugin
        enabled: root.visible
        ignoreUnknownSignals: true
        function onAddBookmarkResponsed(success) { core.requery("addBookmark", success === true) }
        function onAddBookmarksResponsed(failCamNameList) {
            core.requery("addBookmarks", !failCamNameList || failCamNameList.length === 0)
        }
        function onDeleteBookmarkResponsed(success) { core.requery("deleteBookmark", success === true) }
        function onUpdateBookmarkResponsed(success) { core.requery("updateBookmark", success === true) }
    }
}
