import QtQuick 2.15
import "../Common/BlockPanel"
import "../js/Common.js" as Common
import "."

// "Bookmark management": every bookmark of the server, or those of one camera, in a pop-up over
// its parent, and the player of a chosen bookmark over that. Outside the program's host nothing
// opens. Closing unloads both.
//   bookmarkSearch.open("S_2/C_7")   // one camera
//   bookmarkSearch.open()            // every camera
Item {
    id: root
    objectName: "bookmarkSearch"

    property string nodeID: ""
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
    readonly property bool isOpened: panelLoader.active
    readonly property var searchPanel: panelLoader.item ? panelLoader.item.searchPanel : null
    readonly property var playPanel: playerLoader.item

    signal openThumbnailSearchPanel(var nodeID, var timestamp, var resolution)

    function open(nodeId) {
        if (typeof uifEnv === "undefined" || !uifEnv)
            return false
        nodeID = nodeId === undefined || nodeId === null ? "" : String(nodeId)
        playerLoader.active = false
        panelLoader.active = false
        panelLoader.active = true
        visible = true
        return true
    }
    function close() {
        playerLoader.active = false
        panelLoader.active = false
    }

    visible: isOpened

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: false
        sourceComponent: PopupDialog {
            id: dialog
            readonly property alias searchPanel: search
            objectName: "bookmarkSearchDialog"
            title: qsTr("Bookmark management")
            onClose: root.close()
            panel: BookmarkSearchPanel {
                id: search
                width: dialog.mainPanel.width
                height: dialog.mainPanel.height - 40
                camID: Common.getCameraId(root.nodeID)
                relayPath: Common.getRelayPath(root.nodeID)
                hostWindow: root.hostWindow
                onPlayVideoClips: {
                    playerLoader.active = true
                    playerLoader.item.playVideoClips(camID, timestamp)
                }
                Component.onCompleted: setBookmarkModel(root.bookmarkPlugin ? root.bookmarkPlugin.getAllBookmarksModel() : null)
            }
        }
    }
    Loader {
        id: playerLoader
        anchors.fill: parent
        active: false
        z: 5
        sourceComponent: BookmarkPlayPanel {
            hostWindow: root.hostWindow
            bookmarkModel: root.bookmarkPlugin ? root.bookmarkPlugin.getAllBookmarksModel() : null
            onClosed: playerLoader.active = false
            onBackToList: playerLoader.active = false
            onOpenThumbnailSearchPanel: {
                playerLoader.active = false
                root.openThumbnailSearchPanel(nodeID, timestamp, resolution)
            }
        }
    }
}
