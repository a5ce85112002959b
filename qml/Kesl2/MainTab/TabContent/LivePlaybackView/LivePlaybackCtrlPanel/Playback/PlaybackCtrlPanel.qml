import QtQuick 2.15
import "../../../../../fonts"
import ".."
import "POSSearch"
import "."

// The search side of the tab's side panel: the bar, the section's title and the point-of-sale
// search, whose plays go out as posSearchPlayback.
FocusScope {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property alias type: bar.type
    property bool posSearchAvailable: true
    readonly property var posSearchPanel: posSearch

    signal bookmarkBtnClicked()
    signal posSearchPlayback(var actionType, var nodeIDs, var timestamp)
    signal showTimeline()

    PlaybackControlBar {
        id: bar
        objectName: "playbackControlBar"
        y: 25
        width: root.width
        posSearchAvailable: root.posSearchAvailable
        onBookmarkBtnClicked: root.bookmarkBtnClicked()
    }
    Text {
        id: title
        objectName: "playbackCtrlTitle"
        y: bar.y + bar.height
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: bar.type === PlaybackControlType.posSearch ? qsTr("POS search") : ""
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 18
    }
    Item {
        objectName: "posSearchSection"
        y: title.y + title.height + 10
        width: root.width
        height: Math.max(0, root.height - y)
        visible: bar.type === PlaybackControlType.posSearch
        POSSearchPanel {
            id: posSearch
            anchors.fill: parent
            hostWindow: root.hostWindow
            onPlayback: root.posSearchPlayback(actionType, nodeIDs, timestamp)
        }
    }
}
