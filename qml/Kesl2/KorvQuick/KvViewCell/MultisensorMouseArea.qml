import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick

// The mouse of a multi-sensor view: in the rectilinear view the wheel changes the zoom by 1.05 per
// notch within 1 to 4 (not while linked) and dragging moves the view; other views keep zoom 1.
MouseArea {
    id: root

    property Item effect: null
    property point last: Qt.point(0, 0)
    readonly property bool rectilinear: !!effect
                                        && effect.dewarpType === KorvQuick.MultisensorShaderEffect.DewarpRectilinear

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton

    onWheel: {
        if (!effect || effect.isLinked)
            return
        if (!rectilinear) {
            effect.zoom = 1
            return
        }
        var zoom = effect.zoom * Math.pow(1.05, wheel.angleDelta.y / 120)
        effect.zoom = Math.min(4, Math.max(1, zoom))
    }
    onPressed: {
        last = Qt.point(mouse.x, mouse.y)
        if (effect)
            effect.mousePressed(mouse)
    }
    onPositionChanged: {
        if (!effect)
            return
        if (pressed && rectilinear) {
            var now = Qt.point(mouse.x, mouse.y)
            effect.setPTZWithMouse(last, now, effect.isLinked)
            last = now
        }
        effect.mousePositionChanged(mouse)
    }
    onReleased: if (effect) effect.mouseReleased(mouse)
    onEntered: if (effect) effect.entered()
    onExited: if (effect) effect.exited()
}
