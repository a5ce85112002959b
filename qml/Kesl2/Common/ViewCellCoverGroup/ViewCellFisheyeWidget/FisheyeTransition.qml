import QtQuick 2.15

// The animated change between the whole circle and a panorama or a region: the values it runs
// through (pan, tilt, zoom and the dewarp view's transition type) while `running`; the cover
// hands them to its first view. `finished(name)` comes when the change is over.
Item {
    id: root

    property real pan: 0
    property real tilt: 0
    property real zoom: 1
    property int type: 0
    property bool running: false
    property string target: ""

    signal finished(string name)

    // from, to: mode names; wall: the mounting; value: {pan, tilt, zoom} of the first view at the
    // goal ("1P", "1R") or now (going back to "1O").
    function start(from, to, wall, value) {
        stop()
        var kind = from + ">" + to
        if (["1O>1P", "1P>1O", "1O>1R", "1R>1O"].indexOf(kind) < 0)
            return false
        target = to
        // From here each value set reaches the view.
        running = true
        var origin = function (p) { return wall ? 0 : (p > 180 ? 360 : 0) }
        if (kind === "1O>1P") {
            setAll(wall ? 0 : 180, 0, 0, 1)
            panorama.toPan = value.pan
            panorama.toZoom = 1
            panorama.after = -1
            panorama.start()
        } else if (kind === "1P>1O") {
            setAll(value.pan, value.tilt, value.zoom, 1)
            panorama.toPan = wall ? 0 : 180
            panorama.toZoom = 0
            panorama.after = 0
            panorama.start()
        } else if (kind === "1O>1R") {
            setAll(0, 0, 0, 4)
            toRegion.fromPan = origin(value.pan)
            toRegion.toPan = value.pan
            toRegion.toTilt = value.tilt
            toRegion.toZoom = value.zoom
            toRegion.start()
        } else {
            setAll(value.pan, value.tilt, value.zoom, 4)
            fromRegion.toPan = origin(value.pan)
            fromRegion.start()
        }
        return true
    }

    function stop() {
        panorama.stop()
        toRegion.stop()
        fromRegion.stop()
        running = false
    }

    function setAll(p, t, z, ty) {
        pan = p
        tilt = t
        zoom = z
        type = ty
    }

    function end() {
        running = false
        finished(target)
    }

    SequentialAnimation {
        id: panorama
        property real toPan: 0
        property real toZoom: 1
        property int after: -1
        ParallelAnimation {
            NumberAnimation { target: root; property: "pan"; to: panorama.toPan; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { target: root; property: "zoom"; to: panorama.toZoom; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { target: root; property: "tilt"; to: 0; duration: 800; easing.type: Easing.InOutQuad }
        }
        ScriptAction { script: { if (panorama.after >= 0) root.type = panorama.after; root.end() } }
    }

    SequentialAnimation {
        id: toRegion
        property real fromPan: 0
        property real toPan: 0
        property real toTilt: 0
        property real toZoom: 1
        NumberAnimation { target: root; property: "zoom"; from: 0; to: 1; duration: 200; easing.type: Easing.InQuart }
        ScriptAction { script: root.pan = toRegion.fromPan }
        ParallelAnimation {
            NumberAnimation { target: root; property: "pan"; to: toRegion.toPan; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { target: root; property: "tilt"; to: toRegion.toTilt; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { target: root; property: "zoom"; to: toRegion.toZoom; duration: 800; easing.type: Easing.InOutQuad }
        }
        ScriptAction { script: root.end() }
    }

    SequentialAnimation {
        id: fromRegion
        property real toPan: 0
        ParallelAnimation {
            NumberAnimation { target: root; property: "pan"; to: fromRegion.toPan; duration: 600; easing.type: Easing.InQuart }
            NumberAnimation { target: root; property: "tilt"; to: 0; duration: 600; easing.type: Easing.InQuart }
            NumberAnimation { target: root; property: "zoom"; to: 1; duration: 600; easing.type: Easing.InQuart }
        }
        NumberAnimation { target: root; property: "zoom"; to: 0; duration: 200; easing.type: Easing.OutQuart }
        ScriptAction { script: { root.type = 0; root.end() } }
    }
}
