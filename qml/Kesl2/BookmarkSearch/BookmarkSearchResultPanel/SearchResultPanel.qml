import QtQuick 2.15
import "../BookmarkListView"
import "../BookmarkThumbnailView"
import "."

// The results: the grouped page as thumbnails or as a table (both kept, one shown, the selection
// drawn in both), the page switch under them and the menu of a pressed bookmark. A press selects
// (SelectionControl); a right press also opens the menu where deleting is allowed. The menu closes
// when a view moves.
Item {
    id: root

    property var groupModel: null
    property var pagingModel: null
    property bool thumbnailMode: true
    property bool canDelete: false
    property var groupTitleOf: function (value) { return value === undefined || value === null ? "" : String(value) }
    readonly property alias selection: selection
    readonly property alias thumbnailView: thumbnails
    readonly property alias listView: table
    readonly property alias pageSwitch: pageSwitch
    readonly property alias menu: menu

    signal deleteRequested()
    signal playRequested(string nodeId, real timestamp)
    signal sortRequested(string roleName, bool ascending)
    signal pageChangeRequested(int page)

    function clearSelection() { selection.clear() }
    function scrollToTop() {
        thumbnails.scrollToTop()
        table.scrollToTop()
        thumbnails.refreshFloatingTitle()
    }
    function refreshTitle() { thumbnails.refreshFloatingTitle() }
    function membersOf(groupIdx) {
        var g = root.groupModel
        return g && groupIdx >= 0 && groupIdx < g.count ? g.FindItemValue(groupIdx, "childModelRole") : null
    }
    function recordOf(groupIdx, bookmarkIdx) {
        var members = membersOf(groupIdx)
        return members && bookmarkIdx >= 0 && bookmarkIdx < members.count ? members.get(bookmarkIdx) : null
    }
    // The selected bookmarks' records, in the order shown.
    function selectedRecords() {
        return selection.entries().map(function (e) { return recordOf(e.group, e.col) })
                                  .filter(function (r) { return r !== null })
    }
    function nodeIdOf(r) {
        var cam = r.cameraIDRole === undefined || r.cameraIDRole === null ? "" : String(r.cameraIDRole)
        var relay = r.relayPathRole === undefined || r.relayPathRole === null ? "" : String(r.relayPathRole)
        return relay === "" ? cam : relay + "/" + cam
    }

    QtObject {
        id: core
        function pressed(groupIdx, bookmarkIdx, mouse, pos, view) {
            selection.press(groupIdx, bookmarkIdx, mouse.button, mouse.modifiers)
            if (mouse.button === Qt.RightButton && root.canDelete)
                menu.openAt(view.mapToItem(root, pos.x, pos.y))
            else
                menu.close()
        }
        function play(groupIdx, bookmarkIdx) {
            var r = root.recordOf(groupIdx, bookmarkIdx)
            if (r)
                root.playRequested(root.nodeIdOf(r), Number(r.startTimestampRole))
        }
    }

    SelectionControl {
        id: selection
        countOf: function (groupIdx) {
            var m = root.membersOf(groupIdx)
            return m ? m.count : 0
        }
    }

    BookmarkThumbnailView {
        id: thumbnails
        objectName: "bookmarkThumbnailView"
        width: root.width
        height: pageSwitch.y - 10
        visible: root.thumbnailMode
        groupModel: root.groupModel
        selection: selection
        groupTitleOf: root.groupTitleOf
        onBookmarkPressed: core.pressed(groupIdx, bookmarkIdx, mouse, pos, thumbnails)
        onPlayRequested: core.play(groupIdx, bookmarkIdx)
        onMoved: menu.close()
    }
    BookmarkListView {
        id: table
        objectName: "bookmarkListView"
        width: root.width
        height: pageSwitch.y - 10
        visible: !root.thumbnailMode
        groupModel: root.groupModel
        selection: selection
        groupTitleOf: root.groupTitleOf
        onBookmarkPressed: core.pressed(groupIdx, bookmarkIdx, mouse, pos, table)
        onPlayRequested: core.play(groupIdx, bookmarkIdx)
        onSortRequested: root.sortRequested(roleName, ascending)
        onMoved: menu.close()
    }
    SearchResultPageSwitch {
        id: pageSwitch
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height - buttonHeight
        pagingModel: root.pagingModel
        onPageChangeRequested: root.pageChangeRequested(page)
    }
    RemoveBookmarkRightClickMenu {
        id: menu
        onDeleteChosen: root.deleteRequested()
    }
}
