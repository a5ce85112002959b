import QtQuick 2.15

// The face of a tab: rounded top corners, a fill for the current tab, and hover and press tints.
Canvas {
    id: root

    property bool current: false
    property bool hovered: false
    property bool pressed: false
    property real cornerRadius: 4
    property color currentColor: "#2b3033"
    property color normalColor: "transparent"
    readonly property color tint: pressed ? "#1a000000" : hovered ? "#0dffffff" : "transparent"

    onCurrentChanged: requestPaint()
    onTintChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function shape(ctx) {
        var r = Math.min(cornerRadius, width / 2)
        ctx.beginPath()
        ctx.moveTo(0, height)
        ctx.lineTo(0, r)
        ctx.quadraticCurveTo(0, 0, r, 0)
        ctx.lineTo(width - r, 0)
        ctx.quadraticCurveTo(width, 0, width, r)
        ctx.lineTo(width, height)
        ctx.closePath()
    }

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        if (width <= 0 || height <= 0)
            return
        ctx.fillStyle = current ? currentColor : normalColor
        shape(ctx)
        ctx.fill()
        ctx.fillStyle = tint
        shape(ctx)
        ctx.fill()
    }
}
