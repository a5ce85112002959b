import QtQuick 2.15
import Kesl2.Items 1.0

// A spinning arc with round caps. Each tick the arc's ends advance, the end faster than the start
// while it grows and the other way round while it shrinks; the phases swap when the arc has become
// shorter than the big step. Runs only while visible. The arc is drawn natively (rings spin in
// many places at once, a bell of every sounding alarm among them).
Item {
    id: root

    property real radius: 33
    property real lineWidth: 2
    property color lineColor: LoadingStyle.lineColor
    property real globalAlpha: 1
    property real biggerStep: Math.PI / 7
    property real smallerStep: Math.PI / 15
    property int updateInterval: 40
    readonly property alias startAngle: core.start
    readonly property alias endAngle: core.end
    readonly property alias growing: core.growing
    // true: the owner steps the arc itself (advance()) instead of the ring's own timer, so that the
    // steps come in frames the owner draws anyway rather than in frames of their own
    property bool driven: false

    function start() { ticker.start() }
    function stop() { ticker.stop() }
    function advance() { core.advance() }

    width: 2 * radius
    height: 2 * radius

    QtObject {
        id: core
        property real start: 0
        property real end: 0
        property bool growing: true

        function advance() {
            var full = 2 * Math.PI
            start = (start + (growing ? root.smallerStep : root.biggerStep)) % full
            end = (end + (growing ? root.biggerStep : root.smallerStep)) % full
            var diff = end - start
            if (diff > 0 && diff < root.biggerStep)
                growing = !growing
        }
    }

    Timer {
        id: ticker
        objectName: "loadingTimer"
        interval: root.updateInterval
        repeat: true
        running: root.visible && !root.driven
        onTriggered: core.advance()
    }

    onVisibleChanged: if (!visible) ticker.stop()

    RingArc {
        objectName: "loadingArc"
        anchors.fill: parent
        // where a canvas arc of radius - lineWidth + 1 drew it
        radius: root.radius - root.lineWidth + 1
        lineWidth: root.lineWidth
        color: root.lineColor
        opacityFactor: root.globalAlpha
        startAngle: core.start
        endAngle: core.end
    }
}
