import QtQuick 2.15

// The play head: a 2-px white bar over the whole height and a head picture on top (runningIcon
// while running). Its bar and its head drag it along x within dragMinX .. dragMaxX (by default half
// of it may leave either end of the parent).
Item {
    id: root
    property bool running: false
    property url icon: "../../img/timeline/indicator.svg"
    property url runningIcon: "../../img/timeline/indicator_running.svg"
    property real dragMinX: -width / 2
    property real dragMaxX: (parent ? parent.width : 0) - width / 2
    readonly property bool dragging: barArea.drag.active || headArea.drag.active
    readonly property real centerX: x + width / 2

    width: 21
    height: 41

    Rectangle {
        objectName: "indicatorBar"
        x: (root.width - width) / 2
        width: 2
        height: root.height
        color: "#ffffff"
    }
    Image {
        id: head
        objectName: "indicatorHead"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width
        height: 12
        sourceSize: Qt.size(width, height)
        source: root.running ? root.runningIcon : root.icon
    }

    // the bar is thin: its area is a little wider than the line so that it can be caught
    MouseArea {
        id: barArea
        x: (root.width - width) / 2
        width: 7
        height: root.height
        cursorShape: Qt.SplitHCursor
        drag { target: root; axis: Drag.XAxis; minimumX: root.dragMinX; maximumX: root.dragMaxX; threshold: 1 }
    }
    MouseArea {
        id: headArea
        anchors.fill: head
        cursorShape: Qt.SplitHCursor
        drag { target: root; axis: Drag.XAxis; minimumX: root.dragMinX; maximumX: root.dragMaxX; threshold: 1 }
    }
}
