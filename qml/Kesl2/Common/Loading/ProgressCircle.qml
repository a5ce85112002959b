import QtQuick 2.15
import KExtension.Preferences 1.0

// A ring filling clockwise from the top with the progress (0..100).
Item {
    id: root

    property real radius: 20
    property real lineWidth: 3
    property color lineColor: (Preferences.settings.style && Preferences.settings.style.common
                               && Preferences.settings.style.common.globalColor) || "#1c8cd4"
    readonly property alias current: core.current

    function setCurrent(value) {
        var v = Number(value)
        core.current = isNaN(v) ? 0 : Math.max(0, Math.min(100, v))
        canvas.requestPaint()
    }

    width: 2 * radius
    height: 2 * radius

    QtObject {
        id: core
        property real current: 0
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var r = root.radius - root.lineWidth / 2
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = "#33ffffff"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI, false)
            ctx.stroke()
            if (core.current <= 0)
                return
            ctx.strokeStyle = root.lineColor
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * core.current / 100, false)
            ctx.stroke()
        }
    }

    Text {
        objectName: "progressText"
        anchors.centerIn: parent
        text: Math.round(core.current) + "%"
        color: "#ffffff"
        font.pixelSize: Math.max(8, root.radius / 2)
    }
}
