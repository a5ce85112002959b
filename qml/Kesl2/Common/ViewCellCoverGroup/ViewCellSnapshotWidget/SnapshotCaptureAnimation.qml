import QtQuick 2.15

// The white flash of a saved snapshot: from startRect at half opacity it shrinks into endRect and
// fades out over `duration`, then hides and tells done().
Rectangle {
    id: root

    property rect startRect: Qt.rect(0, 0, 0, 0)
    property rect endRect: Qt.rect(0, 0, 0, 0)
    property int duration: 200

    signal done()

    color: "#FFFFFF"
    visible: false

    function start() {
        anim.stop()
        x = startRect.x
        y = startRect.y
        width = startRect.width
        height = startRect.height
        opacity = 0.5
        visible = true
        anim.start()
    }
    function stop() {
        anim.stop()
        visible = false
    }

    ParallelAnimation {
        id: anim
        NumberAnimation { target: root; property: "x"; to: root.endRect.x; duration: root.duration }
        NumberAnimation { target: root; property: "y"; to: root.endRect.y; duration: root.duration }
        NumberAnimation { target: root; property: "width"; to: root.endRect.width; duration: root.duration }
        NumberAnimation { target: root; property: "height"; to: root.endRect.height; duration: root.duration }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: root.duration }
        onFinished: {
            root.visible = false
            root.done()
        }
    }
}
