import QtQuick 2.15

// Stands where the bookmark control of a playback cell goes.
Item {
    property bool addEnabled: false
    property bool showCollectionButton: true
    property var playingTime: 0
    signal openBookmarkSearchPanel()
    signal openBookmarkSettings()
    signal playBookmark(string bookmarkID, var timestamp)
    signal addBookmark(var timestamp)
    signal queryBookmarkList(var callback)
    signal deleteBookmark(var bmkID, var updateFunc)
}
