import QtQuick 2.15
import "../Common"
import "../Common/ConfirmBox"
import "../Common/UserPermission"
import "../js/DateUtil.js" as DateUtil
import "../js/Logger.js" as Logger
import "BookmarkSearchCtrl"
import "BookmarkSearchResultPanel"
import "."

// The body of the bookmark management pop-up: the control bar and the results over a chain of live
// views of the bookmark model:
//   all bookmarks -> camera filter -> text filter -> time filter (sorted, the count shown)
//                 -> page of numberPerPage -> grouped (by date unless sorted by another role)
// Made anew at each opening: it asks the bookmark plug-in for every bookmark and shows a spinner
// until the answer, after which the camera filter and the grouping and sorting apply again.
// Deleting (with the bookmark-settings right, not on a redundant server) confirms first, sends the
// selected bookmarks in one call and asks for the list again once the server answered.
Rectangle {
    id: root
    objectName: "bookmarkSearchPanel"

    property string camID: ""
    property string relayPath: ""
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null
    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    readonly property int numberPerPage: 50
    readonly property var bookmarkModel: core.all
    readonly property var cameraFilterModel: core.camera
    readonly property var textFilterModel: core.text
    readonly property var timeFilterModel: core.time
    readonly property var pagingModel: core.paging
    readonly property var groupModel: core.group
    readonly property int resultCount: core.time && core.time.count !== undefined ? core.time.count : 0
    readonly property bool searching: core.searching
    readonly property string groupRole: core.groupRole
    readonly property string sortRole: core.sortRole
    readonly property bool sortAscending: core.ascending
    readonly property bool canDelete: UserPermission.hasBookmarkSettings
                                      && !(serverInfoPlugin && serverInfoPlugin.serverVersion === ServerVersion.redundant)
    readonly property alias controlBar: controlBar
    readonly property alias resultPanel: results
    readonly property alias confirmBox: confirm

    // a play request of a result view: the bookmark's node id and start
    signal playVideoClips(string camID, real timestamp)

    function setBookmarkModel(model) {
        core.build(model)
    }
    // Sorts the time-filtered bookmarks by a role and groups the page by it (by time: by start,
    // grouped by date; else by the role then by start, newest first, grouped by the role).
    function changeGroupAndSorting(roleName, ascending) {
        if (roleName === undefined || roleName === null || roleName === "" || ascending === undefined || ascending === null) {
            Logger.error("roleName or ascending is undefined", "Bookmark SearchResultPanel")
            return false
        }
        core.sortRole = String(roleName)
        core.ascending = !!ascending
        core.applySorting()
        return true
    }
    function query() {
        if (!bookmarkPlugin)
            return false
        core.searching = true
        if (bookmarkPlugin.queryAllBookmarks() === false) {
            core.searching = false
            return false
        }
        return true
    }
    function setPage(page) {
        if (!core.paging || page < 0 || page >= Math.max(1, core.paging.totalPage) || page === core.paging.page)
            return
        core.paging.setPage(page)
        core.afterPageChange()
    }
    // The confirm box of deleting the selection.
    function askDelete() {
        if (!canDelete || !results.selection.isSelected)
            return false
        confirm.open()
        return true
    }
    function deleteSelected() {
        if (!canDelete || !bookmarkPlugin)
            return false
        var list = results.selectedRecords().map(function (r) {
            var id = r.bookmarkIDRole === undefined || r.bookmarkIDRole === null ? String(r.idRole) : String(r.bookmarkIDRole)
            var relay = r.relayPathRole === undefined || r.relayPathRole === null ? "" : String(r.relayPathRole)
            Logger.info("Delete Bookmark, ID:" + id + ", relay: " + relay, "Bookmark SearchResultPanel")
            return { BookmarkID: id, relayPath: relay }
        })
        if (list.length === 0)
            return false
        results.clearSelection()
        core.searching = true
        core.awaitingDelete = true
        if (bookmarkPlugin.deleteBookmarks(list) === false) {
            core.awaitingDelete = false
            query()
        }
        return true
    }
    function groupTitleOf(value) {
        var text = value === undefined || value === null ? "" : String(value)
        return core.groupRole === "dispDateRole" ? DateUtil.appendTodayOrYesterdayToDateStr(text) : text
    }
    // Back to the first look: thumbnails, sorting by time (newest first), no text, no time range.
    function reset() {
        controlBar.reset()
        results.thumbnailMode = true
        core.sortRole = "dispDateTimeRole"
        core.ascending = false
        core.textRules = []
        core.timeRules = []
        if (core.text)
            core.text.UpdateFilterRules([], true)
        if (core.time)
            core.time.UpdateFilterRules([], false)
        core.applySorting()
        results.clearSelection()
    }

    color: "#34393d"

    onCamIDChanged: core.applyCameraFilter()
    onRelayPathChanged: core.applyCameraFilter()
    Component.onCompleted: {
        reset()
        query()
    }

    QtObject {
        id: core
        property var all: null
        property var camera: null
        property var text: null
        property var time: null
        property var paging: null
        property var group: null
        property bool searching: false
        property bool awaitingDelete: false
        property string sortRole: "dispDateTimeRole"
        property bool ascending: false
        property string groupRole: "dispDateRole"
        property var textRules: []
        property var timeRules: []

        function cameraRules() {
            if (root.camID === "")
                return []
            return [{ RoleName: "cameraIDRole", Rule: treeRule.eq, Value: root.camID },
                    { RoleName: "relayPathRole", Rule: treeRule.eq, Value: root.relayPath }]
        }
        function build(model) {
            var ok = model && typeof model.GetFilterModel === "function"
            all = ok ? model : null
            camera = ok ? all.GetFilterModel(cameraRules(), false) : null
            text = camera ? camera.GetFilterModel(textRules, true) : null
            time = text ? text.GetFilterModel(timeRules, false) : null
            paging = time ? time.GetPagingModel(root.numberPerPage) : null
            group = paging ? paging.GetGroupModel(groupRole, true) : null
            applySorting()
        }
        function applyCameraFilter() {
            if (camera)
                camera.UpdateFilterRules(cameraRules(), false)
        }
        function isTimeRole(role) { return role === "dispDateTimeRole" || role === "startTimestampRole" }
        function applySorting() {
            var byTime = isTimeRole(sortRole)
            groupRole = byTime ? "dispDateRole" : sortRole
            results.listView.showSorting(sortRole, ascending)
            if (!time)
                return
            var rules = [{ RoleName: byTime ? "startTimestampRole" : sortRole, Ascending: ascending }]
            if (!byTime)
                rules.push({ RoleName: "startTimestampRole", Ascending: false })
            time.SortByRules(rules, treeRule.keepSorting)
            if (group)
                group.UpdateGroupRole(groupRole)
            afterFilterChange()
        }
        function afterFilterChange() {
            results.clearSelection()
            Qt.callLater(results.refreshTitle)
        }
        function afterPageChange() {
            results.clearSelection()
            results.scrollToTop()
        }
        function setText(t) {
            var s = String(t)
            textRules = s === "" ? [] : ["cameraNameRole", "creatorRole", "dispDateTimeRole", "descRole"].map(function (role) {
                return { RoleName: role, Rule: treeRule.insensitiveSubStr, Value: s }
            })
            if (text)
                text.UpdateFilterRules(textRules, true)
            afterFilterChange()
        }
        function setTime(hasRange, start, end) {
            timeRules = hasRange ? [{ RoleName: "startTimestampRole", Rule: treeRule.ge, Value: start },
                                    { RoleName: "startTimestampRole", Rule: treeRule.le, Value: end }] : []
            if (time)
                time.UpdateFilterRules(timeRules, false)
            afterFilterChange()
        }
    }

    // The tree model's rule and flag numbers.
    QtObject {
        id: treeRule
        readonly property int eq: 0
        readonly property int ge: 2
        readonly property int le: 4
        readonly property int insensitiveSubStr: 7
        readonly property int keepSorting: 1
    }

    Connections {
        target: root.bookmarkPlugin
        ignoreUnknownSignals: true
        function onQueryAllBookmarksResponsed(done) {
            Logger.info("onQueryAllBookmarksResponded done ? " + done, "Bookmark SearchResultPanel")
            core.searching = false
            core.applyCameraFilter()
            core.applySorting()
        }
        function onDeleteBookmarksResponsed(failBookmarkIdList) {
            if (!core.awaitingDelete)
                return
            core.awaitingDelete = false
            var failed = failBookmarkIdList && failBookmarkIdList.length !== undefined ? failBookmarkIdList.length : 0
            if (failed > 0)
                Logger.error("Delete bookmarks failed: " + failBookmarkIdList.join(", "), "Bookmark SearchResultPanel")
            root.query()
        }
    }

    SearchControlPanel {
        id: controlBar
        objectName: "bookmarkSearchControlPanel"
        width: root.width
        height: Math.max(100, root.height * 0.15)
        resultCount: root.resultCount
        searching: root.searching
        deleteShown: root.canDelete
        deleteEnabled: results.selection.isSelected
        onFilterTextChanged: core.setText(text)
        onTimeRangeChanged: core.setTime(hasRange, startTimestamp, endTimestamp)
        onViewModeChosen: results.thumbnailMode = thumbnail
        onSortChosen: root.changeGroupAndSorting(roleName, ascending)
        onDeleteClicked: root.askDelete()
        z: 2
    }
    SearchResultPanel {
        id: results
        objectName: "bookmarkSearchResultPanel"
        y: controlBar.height
        width: root.width
        height: root.height - y - 10
        groupModel: core.group
        pagingModel: core.paging
        canDelete: root.canDelete
        groupTitleOf: root.groupTitleOf
        onDeleteRequested: root.askDelete()
        onPlayRequested: root.playVideoClips(nodeId, timestamp)
        onSortRequested: root.changeGroupAndSorting(roleName, ascending)
        onPageChangeRequested: root.setPage(page)
    }

    ConfirmBox {
        id: confirm
        objectName: "bookmarkDeleteConfirm"
        visible: false
        z: 10
        anchors.centerIn: parent
        actionButton.text: qsTr("Delete")
        cancelButton.text: qsTr("Cancel")
        funcWhenAction: function () { root.deleteSelected() }
    }
}
