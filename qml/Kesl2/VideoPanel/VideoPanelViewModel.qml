import QtQuick 2.15

// The answers of the plug-ins that the video area confirms on its status badge: a custom layout
// saved (only while the video area has the focus, since only it asked), a view added or updated,
// bookmarks added. Failed bookmarks of a synchronised panel name their cameras in a notification
// instead of the badge, as several cameras may fail at once.
//
//     viewModel.statusIconStateUpdated.connect(function (s) { badge.state = s })
QtObject {
    id: vm

    property bool isSync: false
    property bool isFocused: false
    property bool bookmarkFailTextVisibility: false
    property string bookmarkFailText: ""

    property var layoutManagerPlugin: typeof LayoutManagerPlugin !== "undefined" ? LayoutManagerPlugin : null
    property var viewManagerPlugin: typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
    property var bookmarkPlugin: typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin : null

    signal statusIconStateUpdated(string iconState)

    function bookmarksAdded(failCamNameList) {
        var failed = Array.isArray(failCamNameList) ? failCamNameList
                     : (failCamNameList && failCamNameList.length !== undefined ? Array.prototype.slice.call(failCamNameList) : [])
        if (failed.length === 0) {
            statusIconStateUpdated("BookmarkMode")
        } else if (isSync) {
            var text = qsTr("Failed to bookmark") + "\n"
            failed.forEach(function (name) { text += "\n" + name })
            bookmarkFailText = text
            bookmarkFailTextVisibility = true
        } else {
            statusIconStateUpdated("CantBookmarkMode")
        }
    }

    property list<QtObject> connections: [
        Connections {
            target: vm.layoutManagerPlugin
            ignoreUnknownSignals: true
            function onCustomLayoutAdded(success) {
                if (vm.isFocused)
                    vm.statusIconStateUpdated(success ? "SavedLayout" : "SavedLayoutFailed")
            }
        },
        Connections {
            target: vm.viewManagerPlugin
            ignoreUnknownSignals: true
            function onAddViewResp(success) {
                if (success)
                    vm.statusIconStateUpdated("SavedView")
            }
            function onUpdateViewResp(success) { vm.statusIconStateUpdated(success ? "SavedView" : "SavedViewFailed") }
        },
        Connections {
            target: vm.bookmarkPlugin
            ignoreUnknownSignals: true
            function onAddBookmarksResponsed(failCamNameList) { vm.bookmarksAdded(failCamNameList) }
        }
    ]
}
