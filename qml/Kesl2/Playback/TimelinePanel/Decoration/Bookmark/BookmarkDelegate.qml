import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"
import "."

// One bookmark: a transparent bar over its span holding the parts that were recorded, and its
// icon centred on its start (larger while the pointer is on it); a click on the icon says
// clicked(id, start).
BaseDecorationItem {
    id: root

    property var qryIntervals: null
    property var indexedIntervals: null
    property var bookmarkId: null
    readonly property alias iconHovered: iconArea.containsMouse

    signal clicked(var bmkID, real timestamp)

    height: 14

    Rectangle {
        objectName: "bookmarkBar"
        anchors.fill: parent
        radius: 3
        color: "transparent"
        BookmarkInterval {
            anchors.fill: parent
            qryIntervals: root.qryIntervals
            indexedIntervals: root.indexedIntervals
            start: root.start
            end: root.end
        }
    }
    Image {
        id: icon
        objectName: "bookmarkIcon"
        x: -width / 2
        y: (iconArea.containsMouse ? 9 : 12) - root.y
        // loaded only while the mark is shown: thousands of marks lie outside the strip
        source: !root.visible ? "" : iconArea.containsMouse ? "../../../../img/timeline/bookmark_large.svg"
                                                            : "../../../../img/timeline/bookmark.svg"
        MouseArea {
            id: iconArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.clicked(root.bookmarkId, root.start)
        }
    }
}
