import QtQuick 2.15
import "../../../js/QryCtrl.js" as QryCtrl
import "../../../js/Common.js" as Common
import "../PopupPlacement.js" as PopupPlacement
import "../../UserPermission"
import "../.."
import "."

// The bookmark corner of a playback cell: the star adds a bookmark at the time shown, the arrow
// opens the camera's latest bookmarks as snapshots (asked from the server first, through
// queryBookmarkList) to play or delete. The drop-down lives on panelParent, centred under the star
// and kept inside panelVisualBoundaryParent.
//   ViewCellBookmarkCover { nodeID: cell.nodeID; playingTime: cell.playingTime; addButtonEnabled: true
//                           onAddBookmark: ...; onQueryBookmarkList: control.queryBookmarkList(nodeID, callback) }
Item {
    id: root

    property string nodeID: ""
    property var playingTime: 0
    property bool addButtonEnabled: false
    property bool showCollectionButton: true
    property size bmkStarBtnSize: Qt.size(46, 40)
    property size bmkListImgSize: Qt.size(24, 40)
    property Item panelParent: root
    property Item panelVisualBoundaryParent: panelParent
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
    property var serverInfo: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property int closeDelay: 6000
    readonly property bool panelOpened: !!panelLoader.item && panelLoader.item.opened
    readonly property Item listPanel: panelLoader.item

    signal openBookmarkSearchPanel()
    signal openBookmarkSettings()
    signal playBookmark(string bookmarkID, var timestamp)
    signal btnClicked()
    signal addBookmark(var timestamp)
    signal queryBookmarkList(var callback)
    signal deleteBookmark(var bmkID, var updateFunc)

    width: bmkStarBtnSize.width + bmkListImgSize.width
    height: bmkStarBtnSize.height

    onVisibleChanged: if (!visible) core.closePanel()
    Component.onDestruction: core.forgetSnapshots()

    QtObject {
        id: core

        property var requestedSnapshots: []
        readonly property bool redundant: !!root.serverInfo && root.serverInfo.serverVersion === ServerVersion.redundant

        function recentModel() {
            return root.bookmarkPlugin ? root.bookmarkPlugin.getBookmarkModelForRecent() : null
        }
        function nodeOf(row) {
            var relay = row.relayPathRole ? String(row.relayPathRole) : ""
            return relay === "" ? String(row.cameraIDRole) : relay + "/" + row.cameraIDRole
        }
        // Entries from the recent model, in its order, until the panel is full.
        function fill(panel) {
            var model = recentModel()
            panel.totalBmkAmount = model ? model.count : 0
            for (var i = 0; model && i < model.count && !panel.full; ++i) {
                var row = model.get(i)
                panel.addBookmark({ bookmarkID: row.idRole, start: row.startTimestampRole, end: row.endTimestampRole,
                                    locID: row.locationIDRole, relayPath: row.relayPathRole || "",
                                    nodeID: nodeOf(row) })
            }
        }
        // The answer to queryBookmarkList: the list button may have been unchecked meanwhile.
        function open() {
            if (!listButton.checked || !root.visible)
                return
            panelLoader.active = true
            var panel = panelLoader.item
            panel.reset()
            fill(panel)
            place(panel)
            panel.openPanel()
        }
        function place(panel) {
            var host = root.panelParent || root
            var under = listButton.mapToItem(host, 0, 0)
            var star = starButton.mapToItem(host, starButton.width / 2, starButton.height)
            var h = panel.getHeight(Math.min(panel.maxListNum, panel.totalBmkAmount) || 0)
            if (panel.totalBmkAmount === 0)
                h = panel.snapshotSize.height + panel.listTopMargin + panel.buttonSpace + panel.buttonHeight
            var want = PopupPlacement.inside(host, root.panelVisualBoundaryParent,
                                             Qt.point(star.x - panel.width / 2, under.y + listButton.height),
                                             panel.width, h)
            panelLoader.x = Math.max(0, want.x)
            panelLoader.y = Math.max(0, want.y)
        }
        function closePanel() {
            if (panelLoader.item)
                panelLoader.item.closePanel()
            listButton.checked = false
        }
        // Only this drop-down's pictures: the cache is shared by every view.
        function forgetSnapshots() {
            if (requestedSnapshots.length > 0 && snapshots)
                snapshots.removeCachedSnapshotList(requestedSnapshots)
            requestedSnapshots = []
        }
    }

    StarButton {
        id: starButton
        objectName: "bookmarkStarButton"
        width: root.bmkStarBtnSize.width
        height: root.bmkStarBtnSize.height
        enabled: root.addButtonEnabled
        onClicked: {
            playBlink()
            root.btnClicked()
            root.addBookmark(root.playingTime)
        }
        onBlinkHeld: listButton.flash()
    }
    BookmarkListButton {
        id: listButton
        objectName: "bookmarkListButton"
        x: starButton.width
        width: root.bmkListImgSize.width
        height: root.bmkListImgSize.height
        onToggled: {
            if (checked) {
                root.btnClicked()
                root.queryBookmarkList(core.open)
            } else {
                core.closePanel()
            }
        }
    }

    SnapshotCtrl {
        id: snapshots
        snapshotUniquePrefix: "bookmarkList_" + Common.guid()
        onSnapshotResp: if (panelLoader.item) panelLoader.item.setSnapshot(snapshotID, imgSource)
    }

    Loader {
        id: panelLoader
        objectName: "bookmarkListPanelLoader"
        active: false
        parent: root.panelParent || root
        z: 100
        sourceComponent: BookmarkListPanel {
            objectName: "bookmarkListPanel"
            showCollectionButton: root.showCollectionButton
            showSettingsButton: !core.redundant
            canDelete: UserPermission.hasBookmarkSettings && !core.redundant
            closeDelay: root.closeDelay
            isStereo: function (nodeID) { return !!QryCtrl.isStereoCamera(nodeID) }
            onReqSnapshot: {
                core.requestedSnapshots = core.requestedSnapshots.concat([snapshotID])
                if (!snapshots.getNextSnapshot(snapshotID, locID, relayPath, timestamp, preferSize))
                    setSnapshot(snapshotID, "")
            }
            onPlayBookmark: root.playBookmark(bmkID, timestamp)
            onOpenCollection: root.openBookmarkSearchPanel()
            onOpenBookmarkSettings: root.openBookmarkSettings()
            onDelBookmark: root.deleteBookmark(bmkID, function () {
                if (panelLoader.item && panelLoader.item.opened)
                    core.fill(panelLoader.item)
            })
            onPanelClosed: {
                core.forgetSnapshots()
                listButton.checked = false
            }
        }
    }
}
