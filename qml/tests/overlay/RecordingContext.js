.pragma library

// A 2-D context that draws nothing and lists what it was asked: each call as {op, args} and each
// style set as {op: "set <name>", args: [value]}, in order. Text is measured at 7 px a character.
function make() {
    var ctx = { calls: [] }
    var methods = ["reset", "save", "restore", "beginPath", "closePath", "moveTo", "lineTo", "rect", "arc", "ellipse",
                   "clip", "stroke", "fill", "fillRect", "strokeRect", "fillText", "strokeText", "translate",
                   "rotate", "drawImage"]
    methods.forEach(function (m) {
        ctx[m] = function () {
            ctx.calls.push({ op: m, args: Array.prototype.slice.call(arguments) })
        }
    })
    ctx.measureText = function (t) { return { width: String(t).length * 7 } }
    var styles = ["strokeStyle", "fillStyle", "lineWidth", "font", "textAlign", "lineCap"]
    styles.forEach(function (s) {
        var value
        Object.defineProperty(ctx, s, {
            get: function () { return value },
            set: function (v) {
                value = v
                ctx.calls.push({ op: "set " + s, args: [v] })
            }
        })
    })
    // The calls of these operations, each with the stroke or fill style of that moment.
    ctx.styled = function (ops) {
        var out = [], stroke, fill
        ctx.calls.forEach(function (c) {
            if (c.op === "set strokeStyle") stroke = c.args[0]
            else if (c.op === "set fillStyle") fill = c.args[0]
            else if (ops.indexOf(c.op) >= 0)
                out.push({ op: c.op, args: c.args, style: c.op.indexOf("fill") === 0 ? fill : stroke })
        })
        return out
    }
    ctx.clear = function () { ctx.calls = [] }
    return ctx
}
