import QtQuick 2.15
import "../../js/Logger.js" as Logger

// A text outlined in `borderColor` and filled in `color` at `position`. The font is
// "[bold ]<size> <family>"; a missing size or family falls back to the canvas's default.
QtObject {
    property string text: ""
    property var position: ({ x: 0, y: 0 })
    property string family: ""
    property color color: "#ffffff"
    property string size: ""
    property string textAlign: "start"
    property bool bold: false
    property int borderWidth: 0
    property color borderColor: "transparent"

    readonly property string defaultSize: "12px"
    readonly property string defaultFamily: "sans-serif"

    function setPresetParameter(t, pos, fontFamily, fontColour, fontSize, align, isBold, bWidth, bColour) {
        text = t === undefined ? "" : t
        if (pos !== undefined)
            position = pos
        family = fontFamily === undefined ? "" : fontFamily
        if (fontColour !== undefined)
            color = fontColour
        size = fontSize === undefined ? "" : fontSize
        if (align !== undefined)
            textAlign = align
        bold = isBold === true
        if (bWidth !== undefined)
            borderWidth = bWidth
        if (bColour !== undefined)
            borderColor = bColour
    }

    function setPresetParameterByTextParamObj(t, pos, param) {
        var p = param || {}
        setPresetParameter(t, pos, p.family, p.color, p.size, p.textAlign, p.bold, p.borderWidth, p.borderColor)
    }

    function font() {
        var s = String(size)
        var f = family
        if (s === "") {
            Logger.error("[WARNING]: font-size isn't assigned, use system default value.", "KvDrawer")
            s = defaultSize
        }
        if (f === "") {
            Logger.error("[WARNING]: font-family isn't assigned, use system default value.", "KvDrawer")
            f = defaultFamily
        }
        // a bare number is a pixel size
        if (/^[0-9]+(\.[0-9]+)?$/.test(s))
            s += "px"
        // a family of several words is only understood quoted
        if (/\s/.test(f) && !/^["'].*["']$/.test(f))
            f = "\"" + f + "\""
        return (bold ? "bold " : "") + s + " " + f
    }

    function render(ctx) {
        ctx.save()
        ctx.font = font()
        ctx.textAlign = textAlign
        if (borderWidth > 0) {
            ctx.lineWidth = borderWidth
            ctx.strokeStyle = borderColor
            ctx.strokeText(text, position.x, position.y)
        }
        ctx.fillStyle = color
        ctx.fillText(text, position.x, position.y)
        ctx.restore()
    }
}
