import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"

// One thumbnail mark: an icon centred on its start (larger while the pointer is on it); a click
// says clicked(id, start).
BaseDecorationItem {
    id: root

    property var thumbnailId: null
    readonly property alias iconHovered: area.containsMouse

    signal clicked(var bmkID, real timestamp)

    Image {
        id: icon
        objectName: "thumbnailIcon"
        x: -width / 2
        y: area.containsMouse ? 9 : 12
        // loaded only while the mark is shown
        source: !root.visible ? "" : area.containsMouse ? "../../../../img/icon_timeline_thumbnail_large.svg"
                                                        : "../../../../img/icon_timeline_thumbnail.svg"
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.clicked(root.thumbnailId, root.start)
        }
    }
}
