import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/Common.js" as Common

// Adds, deletes and lists the bookmarks of the server for the views. Listing and deleting are
// answered later by the plug-in: the step given by the caller runs once, when the answer comes.
//   control.queryBookmarkList("Relay1/C_2", function () { ...read BookmarkPlugin.getBookmarkModelForRecent()... })
QtObject {
    id: root

    readonly property int maxNumBookmarkInList: 3
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null

    // records: [{ CameraID, LocationID, relayPath }], one bookmark each over the span
    function addBookmarks(addInfo, startTimestamp, endTimestamp) {
        if (!bookmarkPlugin || !addInfo || addInfo.length === 0)
            return
        addInfo.forEach(function (r) {
            core.log("Try to add a bookmark: cam id(" + r.CameraID + "), loc id(" + r.LocationID + "), relay path("
                        + r.relayPath + "), start timestamp(" + startTimestamp + "), end timestamp(" + endTimestamp + ")",
                        "Bookmark")
        })
        var creator = typeof framework !== "undefined" && framework ? String(framework.username) : ""
        bookmarkPlugin.addBookmarks(addInfo, startTimestamp, endTimestamp, "", creator, "")
    }

    function queryBookmarkList(nodeID, callbackFunc) {
        if (!bookmarkPlugin)
            return
        core.pendingOpen = typeof callbackFunc === "function" ? callbackFunc : null
        bookmarkPlugin.queryBookmarkForRecent(QryCtrl.qryLocationID(nodeID), Common.getRelayPath(nodeID),
                                              maxNumBookmarkInList + 1)
    }

    function deleteBookmark(bookmarkID, nodeID, callbackFunc) {
        if (!bookmarkPlugin)
            return
        core.pendingUpdate = function () { root.queryBookmarkList(nodeID, callbackFunc) }
        core.log("Delete a bookmark id(" + bookmarkID + ")", "VideoPanel Bookmark")
        bookmarkPlugin.deleteBookmark(bookmarkID, Common.getRelayPath(nodeID))
    }

    property QtObject _core: QtObject {
        id: core
        property var pendingOpen: null
        property var pendingUpdate: null

        function log(text, module) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.info, module, text)
        }

        function runOnce(name) {
            var step = core[name]
            core[name] = null
            if (typeof step === "function")
                step()
        }
    }

    property Connections _answers: Connections {
        target: root.bookmarkPlugin
        ignoreUnknownSignals: true
        function onQueryBookmarkForRecentResponsed(success) {
            if (typeof uifEnv === "undefined")
                return
            core.log("Query bookmark for latest model? " + success, "BookmarkPlugin Resp")
            core.runOnce("pendingOpen")
        }
        function onDeleteBookmarkResponsed(success) {
            if (typeof uifEnv === "undefined")
                return
            core.log("Delete a bookmark ? " + success, "BookmarkPlugin Resp")
            core.runOnce("pendingUpdate")
        }
    }
}
