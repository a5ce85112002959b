import QtQuick 2.15

// A vertex of a polygon (x, y is the top-left of the handle, the vertex is its centre). It shows
// while it is the rubber-band point or its polygon is hovered or selected, grows under the pointer
// and can be dragged within the canvas to reshape its polygon.
BasePoint {
    id: point

    property string polygonUid: ""
    property bool isFirst: false
    property bool isLast: false
    property bool isHint: false
    property real canvasW: 1
    property real canvasH: 1
    property Item hostID: parent
    property var drawer: null
    property real dragMinX: -width / 2
    property real dragMaxX: (hostID ? hostID.width : 0) - width / 2
    property real dragMinY: -height / 2
    property real dragMaxY: (hostID ? hostID.height : 0) - height / 2

    readonly property real centerX: x + width / 2
    readonly property real centerY: y + height / 2

    visible: isHint || (hostID !== null && (hostID.hoverUid === polygonUid || hostID.selectedUid === polygonUid))
    scale: pointMouse.containsMouse ? 1.5 : 1

    function recordJSON() {
        return { uid: polygonUid, x: centerX, y: centerY, isFirst: isFirst, isLast: isLast,
                 canvasW: canvasW, canvasH: canvasH }
    }

    onXChanged: if (drawer) drawer.pointMoved()
    onYChanged: if (drawer) drawer.pointMoved()

    MouseArea {
        id: pointMouse
        objectName: "pointMouse"
        anchors.fill: parent
        // the rubber-band point sits under the pointer and must never catch its clicks
        enabled: !point.isHint && point.drawer !== null && point.drawer.interactive
        hoverEnabled: true
        drag.target: point
        drag.threshold: 0
        // the vertex stays under the pointer from the first move on
        drag.smoothed: false
        drag.minimumX: point.dragMinX
        drag.maximumX: point.dragMaxX
        drag.minimumY: point.dragMinY
        drag.maximumY: point.dragMaxY
        property point pressedAt

        onPressed: {
            // while drawing, only the first point of the polygon in progress is ours (to close
            // it); other presses belong to the canvas, which adds points
            if (!point.drawer.pointPressed(point)) {
                mouse.accepted = false
                return
            }
            pressedAt = Qt.point(point.x, point.y)
        }
        onClicked: point.drawer.pointClicked(point, mouse)
        onDoubleClicked: point.drawer.pointDoubleClicked(point, mouse)
        onReleased: {
            if (point.x !== pressedAt.x || point.y !== pressedAt.y)
                point.drawer.polygonSizeChanged(point.polygonUid)
        }
    }
}
