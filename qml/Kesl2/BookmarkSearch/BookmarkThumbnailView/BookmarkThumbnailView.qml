import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl
import "."

// The grouped page as a grid of bookmark pictures: six cells per row and four rows per view height
// after a 40-px left margin, each group under its title; the title of the group scrolled through
// floats at the top. Pictures come one at a time through the bookmark snapshot control at the cell
// size (0 x 0 for a stereo camera: its own size); the pictures this view asked for leave the cache
// with it.
Item {
    id: root

    property var groupModel: null
    property var selection: null
    property var groupTitleOf: function (value) { return value === undefined || value === null ? "" : String(value) }
    property var isStereo: function (nodeId) { return !!QryCtrl.isStereoCamera(nodeId) }
    readonly property int leftMargin: 40
    readonly property real cellWidth: Math.max(1, (width - leftMargin) / 6)
    readonly property real cellHeight: Math.max(1, height / 4)
    readonly property alias listView: list
    readonly property alias floatingTitle: floating
    readonly property alias snapshotCtrl: snapshots

    // a press on a bookmark: pos in this view's coordinates
    signal bookmarkPressed(int groupIdx, int bookmarkIdx, var mouse, var pos)
    signal playRequested(int groupIdx, int bookmarkIdx)
    signal moved()

    function scrollToTop() { list.positionViewAtBeginning(); list.contentY = list.originY }
    function groupAt(groupIdx) { return list.itemAtIndex(groupIdx) }
    function cellAt(groupIdx, bookmarkIdx) {
        var g = groupAt(groupIdx)
        return g ? g.cellAt(bookmarkIdx) : null
    }
    function membersOf(groupIdx) {
        var g = root.groupModel
        return g && groupIdx >= 0 && groupIdx < g.count ? g.FindItemValue(groupIdx, "childModelRole") : null
    }
    // Where the bookmark with this idRole is shown on the page; null when it is not.
    function locate(bookmarkID) {
        var g = root.groupModel
        for (var i = 0; g && i < g.count; ++i) {
            var members = membersOf(i)
            var row = members ? members.FindItemRow(bookmarkID) : -1
            if (row >= 0)
                return { groupIdx: i, bookmarkIdx: row }
        }
        return null
    }
    function refreshFloatingTitle() { core.refreshFloating() }

    clip: true

    QtObject {
        id: core
        function refreshFloating() {
            var idx = list.indexAt(10, list.contentY + 1)
            var item = idx >= 0 ? list.itemAtIndex(idx) : null
            floating.groupIdx = idx
            floating.visible = !!item && list.contentY > item.y
            floating.text = item ? item.title : ""
        }
    }

    ListView {
        id: list
        objectName: "bookmarkThumbnailList"
        x: root.leftMargin
        width: root.width - root.leftMargin
        height: root.height
        model: root.groupModel
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: core.refreshFloating()
        onMovementStarted: root.moved()
        onFlickStarted: root.moved()
        onCountChanged: Qt.callLater(core.refreshFloating)
        delegate: GroupDelegate {
            id: group
            groupIdx: index
            members: model.childModelRole
            width: list.width
            title: root.groupTitleOf(model.nameRole)
            cellWidth: root.cellWidth
            cellHeight: root.cellHeight
            selectedCols: root.selection && root.selection.selection2DArray[index] ? root.selection.selection2DArray[index] : []
            isStereo: root.isStereo
            sourceOf: function (id) { return snapshots.sourceOf(id) }
            onBackgroundClicked: root.bookmarkPressed(groupIdx, bookmarkIdx, mouse, group.mapToItem(root, pos.x, pos.y))
            onPlayButtonClicked: root.playRequested(groupIdx, bookmarkIdx)
            onCellAdded: snapshots.getSnapshot(groupIdx, -1, bookmarkID, locID, relayPath, timestamp,
                                               root.isStereo(nodeId) ? Qt.size(0, 0)
                                                                     : Qt.size(Math.round(root.cellWidth), Math.round(root.cellHeight)))
        }
    }

    GroupTitle {
        id: floating
        objectName: "thumbnailFloatingTitle"
        property int groupIdx: -1
        x: list.x
        width: list.width
        visible: false
    }

    BookmarkSnapshotCtrl {
        id: snapshots
        objectName: "bookmarkSnapshotCtrl"
        locate: root.locate
        onSnapshotRetrieved: {
            var cell = root.cellAt(groupIdx, bookmarkIdx)
            if (cell && cell.bookmarkID === bookmarkID)
                cell.snapshotSource = source === "" ? "failed" : source
        }
    }
}
