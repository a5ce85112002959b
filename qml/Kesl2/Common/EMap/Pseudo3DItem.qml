import QtQuick 2.15

// A flickable holder that tilts: its content is `contentSize` plus one view size on each side less
// `keepVisible`, so that however far it is dragged at least that much of the content stays in
// view; the content turns about the X axis by `translateXValue` degrees and about the Z axis by
// `translateZValue`, both about the middle of the view. Children go into `tilted`, in content
// coordinates, the content itself starting at `margin`.
Flickable {
    id: root
    property real translateXValue: 0
    property real translateZValue: 0
    property size contentSize: Qt.size(0, 0)
    property real keepVisible: 50
    readonly property point margin: Qt.point(Math.max(0, width - keepVisible), Math.max(0, height - keepVisible))
    default property alias content: tilted.data

    clip: true
    flickDeceleration: 20000
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: contentSize.width + 2 * margin.x
    contentHeight: contentSize.height + 2 * margin.y

    Item {
        id: tilted
        width: root.contentWidth
        height: root.contentHeight
        // The origins follow the view only while turned: a flat view then pans without touching the
        // content's transform (which every item below it would have to follow).
        transform: [
            Rotation {
                axis { x: 1; y: 0; z: 0 }
                angle: root.translateXValue
                origin.x: root.translateXValue !== 0 ? root.contentX + root.width / 2 : 0
                origin.y: root.translateXValue !== 0 ? root.contentY + root.height / 2 : 0
            },
            Rotation {
                axis { x: 0; y: 0; z: 1 }
                angle: root.translateZValue
                origin.x: root.translateZValue !== 0 ? root.contentX + root.width / 2 : 0
                origin.y: root.translateZValue !== 0 ? root.contentY + root.height / 2 : 0
            }
        ]
    }
}
