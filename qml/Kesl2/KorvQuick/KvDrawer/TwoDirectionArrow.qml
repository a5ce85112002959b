import QtQuick 2.15
import "ArrowLabels.js" as ArrowLabels
import "../../js/Logger.js" as Logger

// Two arrows from `centerPoint`, as long as the distance to `insidePoint`: the first pointing away
// from the inside point ("out"), the second toward it ("in"), both turned by `rotation`.
// render() answers the two tips.
QtObject {
    id: root
    property var centerPoint: ({ x: 0, y: 0 })
    property var insidePoint: ({ x: 0, y: 0 })
    property real rotation: 0
    property color strokeColor: "#ffffff"
    property int strokeWidth: 1

    property OneDirectionArrow arrow: OneDirectionArrow {}

    function setPresetParameter(centre, inside, r, colour, width) {
        if (centre !== undefined)
            centerPoint = centre
        if (inside !== undefined)
            insidePoint = inside
        if (r !== undefined)
            rotation = r
        if (colour !== undefined)
            strokeColor = colour
        if (width !== undefined)
            strokeWidth = width
    }

    // The angle of (inside - centre) in [0, 2 pi); the centre itself counts as 0.
    function insideAngle() {
        var dx = insidePoint.x - centerPoint.x
        var dy = insidePoint.y - centerPoint.y
        if (dx === 0 && dy === 0) {
            Logger.error("[ERROR]: Invalid point.", "KvDrawer")
            return 0
        }
        var a = Math.atan2(dy, dx)
        return a < 0 ? a + 2 * Math.PI : a
    }

    function render(ctx) {
        var a = insideAngle()
        var len = Math.sqrt(Math.pow(insidePoint.x - centerPoint.x, 2) + Math.pow(insidePoint.y - centerPoint.y, 2))
        var tips = [a + rotation + Math.PI, a + rotation].map(function (angle) {
            arrow.setPresetParameter(centerPoint, angle, strokeColor, strokeWidth, len)
            return arrow.render(ctx)
        })
        var mid = function (p) { return { x: (centerPoint.x + p.x) / 2, y: (centerPoint.y + p.y) / 2 } }
        ArrowLabels.draw(ctx, qsTr("out"), mid(tips[0]), strokeColor)
        ArrowLabels.draw(ctx, qsTr("in"), mid(tips[1]), strokeColor)
        return tips
    }
}
