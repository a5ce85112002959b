import QtQuick 2.15

// A mouse area that tells a drag apart from a click: once a pressed pointer has moved more than
// dragThreshold, it reports dragStarted, then dragMoved for every move and dragFinished on release
// (a release without a drag stays a click).
MouseArea {
    id: root

    property real dragThreshold: 5
    readonly property bool dragging: core.dragging

    signal dragStarted(real x, real y)
    signal dragMoved(real x, real y)
    signal dragFinished(real x, real y)

    QtObject {
        id: core
        property point pressPoint
        property bool dragging: false
    }

    onPressed: {
        core.pressPoint = Qt.point(mouse.x, mouse.y)
        core.dragging = false
    }
    onPositionChanged: {
        if (!pressed)
            return
        if (!core.dragging && Math.max(Math.abs(mouse.x - core.pressPoint.x),
                                       Math.abs(mouse.y - core.pressPoint.y)) > dragThreshold) {
            core.dragging = true
            dragStarted(mouse.x, mouse.y)
        }
        if (core.dragging)
            dragMoved(mouse.x, mouse.y)
    }
    onReleased: {
        if (core.dragging) {
            core.dragging = false
            dragFinished(mouse.x, mouse.y)
        }
    }
    onCanceled: core.dragging = false
}
