import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick

// The mouse of a fisheye view: each wheel notch multiplies (up) or divides (down) the zoom by 1.05,
// except while linked or in a transition; the full-view panorama keeps zoom 1 and the aerial view
// at least 2. Dragging with the button down moves the view; a linked view then asks its partners
// to follow.
MouseArea {
    id: root

    property Item dewarp: null
    property point last: Qt.point(0, 0)

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton

    function zoomFor(type, zoom) {
        if (type === KorvQuick.FisheyeDewarpMesh.DewarpFullviewpanorama)
            return 1
        if (type === KorvQuick.FisheyeDewarpMesh.DewarpAerialView)
            return Math.max(2, zoom)
        return zoom
    }

    onWheel: {
        if (!dewarp || dewarp.isLinked || dewarp.enableTransition)
            return
        var notches = wheel.angleDelta.y / 120
        dewarp.zoom = zoomFor(dewarp.dewarpType, dewarp.zoom * Math.pow(1.05, notches))
        dewarp.wheeled()
    }
    onPressed: {
        last = Qt.point(mouse.x, mouse.y)
        if (dewarp)
            dewarp.mousePressed(mouse)
    }
    onPositionChanged: {
        if (!dewarp)
            return
        if (pressed) {
            var now = Qt.point(mouse.x, mouse.y)
            dewarp.dewarpMesh.setPTZWithMouse(last, now, dewarp.isLinked)
            last = now
            if (dewarp.isLinked)
                dewarp.triggerLinkedPan()
        }
        dewarp.mousePositionChanged(mouse)
    }
    onReleased: if (dewarp) dewarp.mouseReleased(mouse)
    onEntered: if (dewarp) dewarp.entered()
    onExited: if (dewarp) dewarp.exited()
}
