.pragma library

// Geometry, camera projection and drawing of the analytics overlay (DrawMotionCanvas).
//
// Every point a shape keeps is normalised to the video frame (0 to 1 on each axis); drawing
// multiplies by the canvas size fw x fh. Nothing here makes items: the drawing functions take a
// 2-D context, and a rule shape's blink timer comes from the canvas (makeTimer(onTimeout), an
// object with restart() and destroy()).
//
//   var line = new LineDetection("Gate", [new Point(.1, .5), new Point(.5, .55), new Point(.9, .5)],
//                                "Any", makeTimer, repaint)
//   line.crossed()                 // triggered: drawn "#ff5500" until 1500 ms after the last event
//   line.draw(ctx, 640, 360, { showSummary: true, showRuleName: true, showDirection: false })

var idleColour = "#20f4d4"
var triggeredColour = "#ff5500"
var shadowColour = "rgba(0, 0, 0, 0.5)"
var exclusionColour = "rgba(29, 29, 29, 0.6)"
var cellColour = "rgba(0, 147, 211, .4)"
var missingColour = "rgb(255, 85, 0)"
var blinkMs = 1500
// A person-detection grid larger than this is not drawn: its cells are projected on the GUI thread.
var maxGridPoints = 10000

var idColours = ["rgb(255, 0, 0)", "rgb(0, 255, 255)", "rgb(250, 128, 114)", "rgb(173, 216, 173)",
                 "rgb(0, 255, 0)", "rgb(154, 205, 154)", "rgb(255, 0, 255)", "rgb(186, 85, 211)",
                 "rgb(65, 105, 255)", "rgb(255, 105, 180)", "rgb(255, 255, 0)", "rgb(0, 128, 0)"]
var positionColours = ["rgba(19, 143, 124, 0.8)", "rgba(161, 118, 25, 0.8)", "rgba(155, 60, 167, 0.8)",
                       "rgba(79, 168, 20, 0.8)", "rgba(46, 143, 179, 0.8)"]

// ---- numbers and points ----

function clamp(v, lo, hi) { return Math.min(hi, Math.max(lo, v)) }

// A finite number from a number or a numeric text (XML attributes are texts); NaN otherwise.
function num(v) {
    if (typeof v === "number")
        return isFinite(v) ? v : NaN
    if (typeof v === "string") {
        var n = Number(v)
        // Number reads a blank text as 0; trimmed only then, since most texts are numbers.
        if (n === 0 && v.trim() === "")
            return NaN
        return isFinite(n) ? n : NaN
    }
    return NaN
}
function isNum(v) { return !isNaN(num(v)) }

// ---- reading records ----
//
// The readers that run for every metadata frame live here rather than in the canvas: a call between
// functions of this library is a plain script call, where a call of the canvas's own functions goes
// through the item, which costs many times more at tens of objects a frame on many tiles.

// obj[k1][k2]...; undefined when a step is missing.
function access(obj) {
    var v = obj
    for (var i = 1; i < arguments.length; ++i) {
        if (v === undefined || v === null || typeof v !== "object")
            return undefined
        v = v[arguments[i]]
    }
    return v === null ? undefined : v
}
// One element or many as a list; undefined stays undefined.
function unpack(obj) {
    if (obj === undefined || obj === null)
        return undefined
    return Array.isArray(obj) ? obj : [obj]
}
// The text of an element: itself when a text, its "#text" when it has attributes; undefined otherwise.
function textValue(v) {
    if (typeof v === "string")
        return v
    if (v !== null && typeof v === "object" && typeof v["#text"] === "string")
        return v["#text"]
    return undefined
}

// v[k] of a record; undefined when v is not one. The readers that run for every object of every frame
// use it rather than access(), whose list of keys costs several times more.
function child(v, k) {
    return v !== null && typeof v === "object" ? v[k] : undefined
}

// The tracked objects of a metadata frame ("tt:Frame"): objects with a valid rectified 3-D box become
// BoundingBox3D ((x / 320, y / 208)), others with a bounding box and a frame scale BoundingBox scaled by
// |scale|; objects without a numeric id are left out.
function frameObjects(frame) {
    var scale = null
    var transformations = unpack(child(frame, "tt:Transformation")) || []
    for (var t = 0; t < transformations.length && !scale; ++t) {
        var s = (unpack(child(transformations[t], "tt:Scale")) || [])[0]
        var sx = num(child(s, "@x")), sy = num(child(s, "@y"))
        if (!isNaN(sx) && !isNaN(sy))
            scale = { x: Math.abs(sx), y: Math.abs(sy) }
    }
    var boxes = []
    var objects = unpack(child(frame, "tt:Object")) || []
    // The steps into each object are written out rather than made through child(): a script call
    // costs more than the step, and there are nine steps an object. An element that is not a record
    // has nothing to read, as child() would find.
    for (var i = 0; i < objects.length; ++i) {
        var o = objects[i]
        if (o === null || typeof o !== "object")
            continue
        var id = num(o["@ObjectId"])
        if (isNaN(id))
            continue
        var appearance = o["tt:Appearance"]
        var shape = appearance !== null && typeof appearance === "object" ? appearance["tt:Shape"] : undefined
        if (shape === null || typeof shape !== "object")
            continue
        var extension = shape["tt:Extension"]
        var rc = extension !== null && typeof extension === "object" ? extension["tt:RectifiedImageCoordinate"] : undefined
        if (rc !== undefined && rc !== null) {
            var box3d = rectifiedBox(id, rc)
            if (box3d) {
                boxes.push(box3d)
                continue
            }
        }
        var bb = shape["tt:BoundingBox"]
        if (!scale || bb === null || typeof bb !== "object")
            continue
        var left = num(bb["@left"]), top = num(bb["@top"])
        var right = num(bb["@right"]), bottom = num(bb["@bottom"])
        if (!isNaN(left) && !isNaN(top) && !isNaN(right) && !isNaN(bottom))
            boxes.push(new BoundingBox(id, left * scale.x, top * scale.y, right * scale.x, bottom * scale.y))
    }
    return boxes
}
function rectifiedPoint(p) {
    var x = num(child(p, "@x")), y = num(child(p, "@y"))
    return isNaN(x) || isNaN(y) ? null : new Point(x / 320, y / 208)
}
// The 3-D box of a rectified image coordinate record; null unless its height, origin, peak and eight
// corners are all numeric.
function rectifiedBox(id, rc) {
    var h = num(textValue(access(rc, "tt:Height")))
    var origin = rectifiedPoint(access(rc, "tt:Origin")), peak = rectifiedPoint(access(rc, "tt:Peak"))
    var corners = (unpack(access(rc, "tt:BoundingBox3D", "tt:Point")) || []).map(rectifiedPoint)
    if (!isNaN(h) && origin && peak && corners.length === 8 && allFinite(corners))
        return new BoundingBox3D(id, h, origin, peak, corners)
    return null
}

function Point(x, y) {
    this.x = x
    this.y = y
}
Point.prototype.dotProduct = function (p) { return this.x * p.x + this.y * p.y }
Point.prototype.length = function () { return Math.sqrt(this.x * this.x + this.y * this.y) }
Point.prototype.minus = function (p) { return new Point(this.x - p.x, this.y - p.y) }
Point.prototype.plus = function (p) { return new Point(this.x + p.x, this.y + p.y) }
Point.prototype.times = function (f) { return new Point(this.x * f, this.y * f) }
Point.prototype.translate = function (vec) { return this.plus(vec) }
Point.prototype.scale = function (sx, sy) { return new Point(this.x * sx, this.y * sy) }
// The unit vector; the zero vector stays zero.
Point.prototype.normalized = function () {
    var l = this.length()
    return l > 0 ? new Point(this.x / l, this.y / l) : new Point(0, 0)
}
// Rotation by theta degrees (screen coordinates: y grows downwards).
Point.prototype.rotate = function (theta) {
    var r = theta * Math.PI / 180, c = Math.cos(r), s = Math.sin(r)
    return new Point(c * this.x - s * this.y, s * this.x + c * this.y)
}
Point.prototype.isFinite = function () { return isFinite(this.x) && isFinite(this.y) }

function distance(a, b) { return a.minus(b).length() }

function Bounds(points) {
    this.left = Infinity; this.top = Infinity; this.right = -Infinity; this.bottom = -Infinity
    for (var i = 0; i < points.length; ++i) {
        this.left = Math.min(this.left, points[i].x)
        this.right = Math.max(this.right, points[i].x)
        this.top = Math.min(this.top, points[i].y)
        this.bottom = Math.max(this.bottom, points[i].y)
    }
    this.width = this.right - this.left
    this.height = this.bottom - this.top
}

function allFinite(points) {
    for (var i = 0; i < points.length; ++i)
        if (!(points[i] instanceof Point) || !points[i].isFinite())
            return false
    return true
}

// Exactly three points, no two at the same place.
function isPolyline(points) {
    return Array.isArray(points) && points.length === 3 && allFinite(points)
            && distance(points[0], points[1]) > 0 && distance(points[1], points[2]) > 0
            && distance(points[0], points[2]) > 0
}
// At least three points spanning an area of positive width and height.
function isPolygon(points) {
    if (!Array.isArray(points) || points.length < 3 || !allFinite(points))
        return false
    var b = new Bounds(points)
    return b.width > 0 && b.height > 0
}
// Exactly seven segments of two distinct points.
function isFlowPathCounting(segments) {
    if (!Array.isArray(segments) || segments.length !== 7)
        return false
    for (var i = 0; i < segments.length; ++i) {
        var s = segments[i]
        if (!Array.isArray(s) || s.length !== 2 || !allFinite(s) || distance(s[0], s[1]) <= 0)
            return false
    }
    return true
}

function fontUnit(fw) { return 6 - clamp(Math.round(1024 / fw), 3, 6) }

function getColorById(id) {
    var i = Math.floor(Math.abs(num(id))) % idColours.length
    return idColours[isNaN(i) ? 0 : i]
}

// Inside a polygon by the even-odd ray test.
function inside(p, polygon) {
    var c = false
    for (var i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
        var a = polygon[i], b = polygon[j]
        if ((a.y > p.y) !== (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            c = !c
    }
    return c
}

// ---- camera projection ----

// cfg: the pinhole form {pinhole: true, f, Cx, Cy, OffsetX, OffsetY, W, H, CamHeight, TiltAngle,
// RollAngle} or the lens form {cameraMatrix: [[fx, 0, cx], [0, fy, cy], [0, 0, 1]], distortion:
// [k1 .. k12], IsFishEye, CamHeight, TiltAngle, RollAngle, ORGWidth, ORGHeight}.
function Project(cfg) {
    this.cfg = cfg
}
// The normalised image point of a world point (x, y on the ground, z the height above it); null
// when the numbers give no finite point.
Project.prototype.project = function (x, y, z) {
    var c = this.cfg
    z = c.CamHeight - z
    var t = (c.TiltAngle || 0) * Math.PI / 180, ct = Math.cos(t), st = Math.sin(t)
    var roll = c.RollAngle
    var X, Y, Z
    if (roll === undefined || roll === null || roll === 0 || isNaN(roll)) {
        X = x
        Y = ct * y + st * z
        Z = -st * y + ct * z
    } else {
        var r = roll * Math.PI / 180, cr = Math.cos(r), sr = Math.sin(r)
        X = cr * x + sr * ct * y + sr * st * z
        Y = -sr * x + cr * ct * y + cr * st * z
        Z = -st * y + ct * z
    }
    var u, v
    if (c.pinhole) {
        u = (X * c.f / Z + c.Cx - c.OffsetX) / c.W
        var h = c.H / c.W > 0.6125 ? Math.floor(c.W * 0.6125) : c.H
        v = (Y * c.f / Z + c.Cy - c.OffsetY) / h
    } else {
        var m = c.cameraMatrix, d = c.distortion
        var zz = Z === 0 ? 1 : Z
        var a = X / zz, b = Y / zz, r2 = a * a + b * b
        var k = function (i) { var n = d[i - 1]; return isNum(n) ? num(n) : 0 }
        var du, dv
        if (c.IsFishEye) {
            var rr = Math.sqrt(r2), th = Math.atan(rr), t2 = th * th
            var thd = th * (1 + k(1) * t2 + k(2) * t2 * t2 + k(3) * t2 * t2 * t2 + k(4) * t2 * t2 * t2 * t2)
            var scale = rr <= 1e-8 ? 1 : thd / rr
            du = a * scale
            dv = b * scale
        } else {
            var radial = (1 + k(1) * r2 + k(2) * r2 * r2 + k(5) * r2 * r2 * r2)
                    / (1 + k(6) * r2 + k(7) * r2 * r2 + k(8) * r2 * r2 * r2)
            du = a * radial + 2 * k(3) * a * b + k(4) * (r2 + 2 * a * a) + k(9) * r2 + k(10) * r2 * r2
            dv = b * radial + k(3) * (r2 + 2 * b * b) + 2 * k(4) * a * b + k(11) * r2 + k(12) * r2 * r2
        }
        u = (du * m[0][0] + m[0][2]) / c.ORGWidth
        v = (dv * m[1][1] + m[1][2]) / c.ORGHeight
    }
    var p = new Point(u, v)
    return p.isFinite() ? p : null
}

// ---- tracked objects ----

function BoundingBox(id, left, top, right, bottom) {
    this.kind = "BoundingBox"
    this.id = id
    this.left = left; this.top = top; this.right = right; this.bottom = bottom
    this.loitering = false
}
function BoundingBox3D(id, height, origin, peak, points) {
    this.kind = "BoundingBox3D"
    this.id = id
    this.height = height
    this.origin = origin
    this.peak = peak
    this.points = points
    this.loitering = false
}
function Face(id, left, top, width, height) {
    this.kind = "Face"
    this.id = id
    this.left = left; this.top = top; this.width = width; this.height = height
    this.loitering = false
}
BoundingBox.prototype.setLoitering = BoundingBox3D.prototype.setLoitering = Face.prototype.setLoitering
        = function (on) { this.loitering = !!on }

// Whether two lists of tracked objects draw the same: the same kinds, ids, places and loitering marks,
// in the same order. An object met in both lists (a list handed again, perhaps changed in place) counts
// as changed, and so does a kind this does not know.
function sameObjects(a, b) {
    if (a === b || a.length !== b.length)
        return false
    for (var i = 0; i < a.length; ++i) {
        var p = a[i], q = b[i]
        if (p === q || p.kind !== q.kind || p.id !== q.id || p.loitering !== q.loitering)
            return false
        if (p.kind === "BoundingBox") {
            if (p.left !== q.left || p.top !== q.top || p.right !== q.right || p.bottom !== q.bottom)
                return false
        } else if (p.kind === "Face") {
            if (p.left !== q.left || p.top !== q.top || p.width !== q.width || p.height !== q.height)
                return false
        } else if (p.kind === "BoundingBox3D") {
            if (p.height !== q.height || !samePoints([p.origin, p.peak], [q.origin, q.peak]) || !samePoints(p.points, q.points))
                return false
        } else {
            return false
        }
    }
    return true
}
function samePoints(a, b) {
    if (a.length !== b.length)
        return false
    for (var i = 0; i < a.length; ++i)
        if (a[i].x !== b[i].x || a[i].y !== b[i].y)
            return false
    return true
}

// Marks the objects whose ids (as texts) are in the list of loitering ids; true when a mark changed.
function markLoitering(objects, loiteringIds) {
    var changed = false
    for (var i = 0; i < objects.length; ++i) {
        var on = loiteringIds.length > 0 && loiteringIds.indexOf(String(objects[i].id)) >= 0
        if (objects[i].loitering !== on) {
            objects[i].setLoitering(on)
            changed = true
        }
    }
    return changed
}

// The 3-D box of an object standing at centroid c (world units) with its origin o and height h;
// null when a corner does not project.
function box3D(project, id, c, o, h) {
    var origin = project.project(o.x, o.y, 0)
    var peak = project.project(c.x, c.y, 2 * h / 3)
    var corners = [[-180, -180], [180, -180], [180, 180], [-180, 180]]
    var points = []
    for (var level = 0; level < 2; ++level)
        for (var i = 0; i < 4; ++i) {
            var p = project.project(c.x + corners[i][0], c.y + corners[i][1], level * h)
            if (!p)
                return null
            points.push(p)
        }
    if (!origin || !peak)
        return null
    return new BoundingBox3D(id, h, origin, peak, points)
}

// ---- rule shapes ----

// What every rule shape shares: its name, the triggered state and the blink timer.
function RuleBase() {}
RuleBase.prototype.init = function (name, makeTimer, repaint) {
    this.name = name
    this.triggered = false
    this.repaint = repaint || function () {} // a shape made without a canvas has nothing to repaint
    var self = this
    this.timer = makeTimer ? makeTimer(function () {
        self.triggered = false
        self.repaint()
    }) : null
}
RuleBase.prototype.fire = function () {
    this.triggered = true
    if (this.timer)
        this.timer.restart()
    this.repaint()
}
RuleBase.prototype.colour = function () { return this.triggered ? triggeredColour : idleColour }
// The events a stream reports, one member each. Every kind overrides the events it reacts to (and draw);
// the others reach it too, since the canvas hands each event to every rule, and mean nothing to it.
RuleBase.prototype.objectIsInside = function () {}
RuleBase.prototype.crossed = function () {}
RuleBase.prototype.accumulative = function () {}
RuleBase.prototype.objectIsLoitering = function () {}
RuleBase.prototype.crowdAlarm = function () {}
RuleBase.prototype.behaviorAlarm = function () {}
RuleBase.prototype.objectDetected = function () {}
RuleBase.prototype.draw = function () {}
RuleBase.prototype.destroyQmlObjects = function () {
    if (this.timer)
        this.timer.destroy()
    this.timer = null
}
RuleBase.prototype.points = function () { return [] }
RuleBase.prototype.drawName = function (ctx, fw, fh, opts) {
    if (!opts.showSummary || !opts.showRuleName || typeof this.name !== "string" || this.name === "")
        return
    var b = new Bounds(this.points())
    var size = 12 + fontUnit(fw)
    // clear of the shape and of the badges drawn beside it
    var top = b.top * fh, bottom = b.bottom * fh
    this.badges(fw, fh, opts).forEach(function (c) {
        top = Math.min(top, c.centre.y - c.radius)
        bottom = Math.max(bottom, c.centre.y + c.radius)
    })
    var y = top - 10
    if (y - size < 0)
        y = bottom + 10 + 0.7 * size
    ctx.font = size + "px sans-serif"
    ctx.textAlign = "center"
    ctx.fillStyle = this.colour()
    ctx.fillText(this.name, (b.left + b.right) / 2 * fw, y)
    ctx.textAlign = "start"
}
// The circles a shape draws beside its outline (centre in pixels, radius), which its name keeps clear of.
RuleBase.prototype.badges = function (fw, fh, opts) { return [] }
function inherit(Kind) {
    Kind.prototype = Object.create(RuleBase.prototype)
    Kind.prototype.constructor = Kind
}

// Stroked twice: a shadow 2 px down, then in the state colour.
function strokeWithShadow(ctx, colour, trace) {
    ctx.lineWidth = 2
    ctx.strokeStyle = shadowColour
    ctx.beginPath()
    trace(2)
    ctx.stroke()
    ctx.strokeStyle = colour
    ctx.beginPath()
    trace(0)
    ctx.stroke()
}

function tracePath(ctx, points, fw, fh, dy, closed) {
    ctx.moveTo(points[0].x * fw, points[0].y * fh + dy)
    for (var i = 1; i < points.length; ++i)
        ctx.lineTo(points[i].x * fw, points[i].y * fh + dy)
    if (closed)
        ctx.closePath()
}

function circleWithText(ctx, centre, radius, fill, texts, size) {
    ctx.fillStyle = fill
    ctx.beginPath()
    ctx.arc(centre.x, centre.y, radius, 0, 2 * Math.PI, false)
    ctx.fill()
    ctx.fillStyle = "#ffffff"
    ctx.textAlign = "center"
    ctx.font = size + "px sans-serif"
    var lineHeight = size + 2
    var y0 = centre.y - (texts.length - 1) * lineHeight / 2 + size / 3
    for (var i = 0; i < texts.length; ++i)
        ctx.fillText(texts[i], centre.x, y0 + i * lineHeight)
    ctx.textAlign = "start"
}

// The in and out circles beside a line's middle point p1 (pixels), on either side along n.
function countBadges(p1, n, radius, gap) {
    return [{ centre: p1.plus(n.times(gap)), radius: radius }, { centre: p1.minus(n.times(gap)), radius: radius }]
}
function drawCounts(ctx, p1, n, radius, gap, inTexts, outTexts) {
    circleWithText(ctx, p1.plus(n.times(gap)), radius, "rgba(38, 96, 183, 0.4)", inTexts, 12)
    circleWithText(ctx, p1.minus(n.times(gap)), radius, "rgba(244, 96, 32, 0.4)", outTexts, 12)
}

// The unit normal of a three-point line at its middle point.
function lineNormal(p) {
    return p[1].minus(p[0]).normalized().plus(p[2].minus(p[1]).normalized()).normalized().rotate(-90)
}

function pixels(points, fw, fh) {
    return points.map(function (p) { return p.scale(fw, fh) })
}

function LineDetection(name, points, direction, makeTimer, repaint) {
    this.init(name, makeTimer, repaint)
    this.kind = "LineDetection"
    this.linePoints = points
    this.direction = direction
}
inherit(LineDetection)
LineDetection.prototype.points = function () { return this.linePoints }
LineDetection.prototype.crossed = LineDetection.prototype.behaviorAlarm = function () { this.fire() }
LineDetection.prototype.badges = function (fw, fh, opts) {
    if (!opts.showSummary)
        return []
    var px = pixels(this.linePoints, fw, fh)
    return countBadges(px[1], lineNormal(px), 25, 31)
}
LineDetection.prototype.draw = function (ctx, fw, fh, opts) {
    var pts = this.linePoints
    strokeWithShadow(ctx, this.colour(), function (dy) { tracePath(ctx, pts, fw, fh, dy, false) })
    if (opts.showSummary) {
        var px = pixels(pts, fw, fh)
        drawCounts(ctx, px[1], lineNormal(px), 25, 31, ["IN"], ["OUT"])
    }
    this.drawName(ctx, fw, fh, opts)
}

// The counting kinds keep the totals they draw.
RuleBase.prototype.initCounts = function (name, makeTimer, repaint) {
    this.init(name, makeTimer, repaint)
    this.countIn = 0
    this.countOut = 0
}

function Counting(name, points, makeTimer, repaint) {
    this.initCounts(name, makeTimer, repaint)
    this.kind = "Counting"
    this.linePoints = points
}
inherit(Counting)
Counting.prototype.points = function () { return this.linePoints }
Counting.prototype.behaviorAlarm = function () { this.fire() }
Counting.prototype.accumulative = function (countIn, countOut, showSummary) {
    this.countIn += countIn
    this.countOut += countOut
    if (showSummary)
        this.fire()
}
Counting.prototype.badges = function (fw, fh, opts) {
    var px = pixels(this.linePoints, fw, fh)
    if (opts.showSummary)
        return countBadges(px[1], lineNormal(px), 25, 31)
    return opts.showDirection ? countBadges(px[1], lineNormal(px), 19, 25) : []
}
Counting.prototype.drawCircles = function (ctx, p1, n, opts) {
    if (opts.showSummary)
        drawCounts(ctx, p1, n, 25, 31, [String(this.countIn), "IN"], [String(this.countOut), "OUT"])
    else if (opts.showDirection)
        drawCounts(ctx, p1, n, 19, 25, ["In"], ["Out"])
}
Counting.prototype.draw = function (ctx, fw, fh, opts) {
    var pts = this.linePoints
    ctx.lineCap = "round"
    strokeWithShadow(ctx, this.colour(), function (dy) { tracePath(ctx, pts, fw, fh, dy, false) })
    ctx.lineCap = "butt"
    var px = pixels(pts, fw, fh)
    this.drawCircles(ctx, px[1], lineNormal(px), opts)
    this.drawName(ctx, fw, fh, opts)
}

function drawArrow(ctx, from, to, headLength, headWidth) {
    headLength = headLength || 5
    headWidth = headWidth || 4
    var dir = to.minus(from).normalized()
    var side = dir.rotate(90).times(headWidth)
    var base = to.minus(dir.times(headLength))
    ctx.beginPath()
    ctx.moveTo(from.x, from.y)
    ctx.lineTo(to.x, to.y)
    ctx.moveTo(base.x + side.x, base.y + side.y)
    ctx.lineTo(to.x, to.y)
    ctx.lineTo(base.x - side.x, base.y - side.y)
    ctx.stroke()
}

function FlowPathCounting(name, segments, makeTimer, repaint) {
    this.initCounts(name, makeTimer, repaint)
    this.kind = "FlowPathCounting"
    this.segments = segments
}
inherit(FlowPathCounting)
FlowPathCounting.prototype.points = function () {
    return this.segments.reduce(function (all, s) { return all.concat(s) }, [])
}
FlowPathCounting.prototype.behaviorAlarm = function () { this.fire() }
FlowPathCounting.prototype.accumulative = Counting.prototype.accumulative
FlowPathCounting.prototype.draw = function (ctx, fw, fh, opts) {
    var segs = this.segments.map(function (s) { return pixels(s, fw, fh) })
    ctx.lineWidth = 2
    var colours = [shadowColour, this.colour()]
    for (var pass = 0; pass < 2; ++pass) {
        ctx.strokeStyle = colours[pass]
        var dy = new Point(0, pass === 0 ? 2 : 0)
        for (var i = 0; i < segs.length; ++i)
            drawArrow(ctx, segs[i][0].plus(dy), segs[i][1].plus(dy), 5, 4)
    }
    // The counts beside the sixth segment, along its direction from its two ends.
    var s = segs[5], dir = s[1].minus(s[0]).normalized()
    var big = opts.showSummary, gap = big ? 27 : 21, radius = big ? 25 : 19
    if (big || opts.showDirection) {
        circleWithText(ctx, s[0].minus(dir.times(gap)), radius, "rgba(38, 96, 183, 0.4)",
                       big ? [String(this.countIn), "IN"] : ["In"], 12)
        circleWithText(ctx, s[1].plus(dir.times(gap)), radius, "rgba(244, 96, 32, 0.4)",
                       big ? [String(this.countOut), "OUT"] : ["Out"], 12)
    }
    this.drawName(ctx, fw, fh, opts)
}

function FieldDetection(name, polygon, makeTimer, repaint, makeObjectTimer) {
    this.init(name, makeTimer, repaint)
    this.kind = "FieldDetection"
    this.polygon = polygon
    this.detected = []
    var self = this
    this.objectTimer = makeObjectTimer ? makeObjectTimer(function () {
        self.detected = []
        self.repaint()
    }) : null
}
inherit(FieldDetection)
FieldDetection.prototype.points = function () { return this.polygon }
FieldDetection.prototype.objectIsInside = FieldDetection.prototype.objectIsLoitering
        = FieldDetection.prototype.crowdAlarm = FieldDetection.prototype.behaviorAlarm = function () { this.fire() }
// Objects the rule found (polygons of normalised points), shown for 1500 ms.
FieldDetection.prototype.objectDetected = function (objects) {
    this.detected = objects || []
    if (this.objectTimer)
        this.objectTimer.restart()
    this.repaint()
}
FieldDetection.prototype.destroyQmlObjects = function () {
    RuleBase.prototype.destroyQmlObjects.call(this)
    if (this.objectTimer)
        this.objectTimer.destroy()
    this.objectTimer = null
}
FieldDetection.prototype.draw = function (ctx, fw, fh, opts) {
    var pts = this.polygon
    strokeWithShadow(ctx, this.colour(), function (dy) { tracePath(ctx, pts, fw, fh, dy, true) })
    drawMissingObjects(ctx, this.detected, fw, fh)
    this.drawName(ctx, fw, fh, opts)
}

function ExclusiveArea(polygon) {
    this.kind = "ExclusiveArea"
    this.polygon = polygon
}
ExclusiveArea.prototype.draw = function (ctx, fw, fh) {
    ctx.fillStyle = exclusionColour
    ctx.beginPath()
    tracePath(ctx, this.polygon, fw, fh, 0, true)
    ctx.fill()
}
ExclusiveArea.prototype.destroyQmlObjects = function () {}

function Summary() {
    this.kind = "Summary"
    this.countIn = 0
    this.countOut = 0
}
Summary.prototype.accumulative = function (countIn, countOut) {
    this.countIn += countIn
    this.countOut += countOut
}
Summary.prototype.destroyQmlObjects = function () {}
Summary.prototype.draw = function (ctx, fw, fh) {
    var size = 15 + fontUnit(fw), pad = 15, gap = 8, groupGap = 15
    var groups = [[String(this.countIn), "#2660b7", qsTr("in")],
                  [String(this.countOut), "#f46020", qsTr("out")],
                  [String(Math.max(this.countIn - this.countOut, 0)), "#cccccc", qsTr("remaining")]]
    ctx.font = size + "px sans-serif"
    var width = 0
    var widths = groups.map(function (g) {
        var w = [ctx.measureText(g[0]).width, ctx.measureText(g[2]).width]
        width += w[0] + gap + w[1]
        return w
    })
    width += 2 * pad + groupGap * (groups.length - 1)
    var height = size + 2 * pad
    var x = (fw - width) / 2, y = fh - height
    ctx.fillStyle = "rgba(0, 0, 0, 0.8)"
    ctx.fillRect(x, y, width, height)
    var tx = x + pad, ty = y + pad + size * 0.8
    for (var i = 0; i < groups.length; ++i) {
        ctx.fillStyle = groups[i][1]
        ctx.fillText(groups[i][0], tx, ty)
        tx += widths[i][0] + gap
        ctx.fillStyle = "#898989"
        ctx.fillText(groups[i][2], tx, ty)
        tx += widths[i][1] + groupGap
    }
}

// cells: [[four normalised corners], ...]; foot and head: normalised points; image: the figure.
function HumanDetectionArea(cells, image, foot, head) {
    this.kind = "HumanDetectionArea"
    this.cells = cells
    this.image = image
    this.foot = foot
    this.head = head
}
HumanDetectionArea.prototype.destroyQmlObjects = function () {}
HumanDetectionArea.prototype.draw = function (ctx, fw, fh) {
    ctx.lineWidth = 1
    for (var i = 0; i < this.cells.length; ++i) {
        var cell = this.cells[i], last = cell[cell.length - 1]
        ctx.strokeStyle = "rgba(0, 0, 0, " + clamp(last.y * fh / 1000 + 0.2, 0, 1) + ")"
        ctx.beginPath()
        tracePath(ctx, cell.map(function (p) { return new Point(p.x + 2 / fw, p.y) }), fw, fh, 0, true)
        ctx.stroke()
        ctx.strokeStyle = "rgba(120, 217, 9, " + clamp(last.y * fh / 1000 * 1.3, 0, 1) + ")"
        ctx.beginPath()
        tracePath(ctx, cell, fw, fh, 0, true)
        ctx.stroke()
    }
    if (!this.image || !this.foot || !this.head || (ctx.canvas && !ctx.canvas.isImageLoaded(this.image)))
        return
    var head = this.head.scale(fw, fh), foot = this.foot.scale(fw, fh)
    var v = foot.minus(head), h = v.length()
    if (!(h > 0))
        return
    ctx.save()
    ctx.translate(head.x, head.y)
    ctx.rotate(Math.atan2(v.y, v.x) - Math.PI / 2)
    ctx.drawImage(this.image, -h * 62 / 111 / 2, 0, h * 62 / 111, h)
    ctx.restore()
}

// The cells of the grid where a person can be detected. fov2d: the image polygon (normalised);
// fov3d: the ground polygon (world units). Returns {cells, foot, head}, or a text saying why not.
function humanDetectionGrid(project, fov2d, fov3d) {
    var m = 0
    for (var i = 0; i < fov3d.length; ++i)
        m = Math.max(m, Math.abs(fov3d[i].x), Math.abs(fov3d[i].y))
    m = Math.ceil(m / 1000) * 1000
    var side = 2 * m / 1000 + 1
    if (!isFinite(side) || side * side > maxGridPoints)
        return "grid of " + side + " x " + side + " points is larger than " + maxGridPoints
    var cells = [], low = null
    for (var x = -m; x <= m; x += 1000)
        for (var y = -m; y <= m; y += 1000) {
            if (!inside(new Point(x, y), fov3d))
                continue
            var corners = [[-500, -500], [500, -500], [500, 500], [-500, 500]].map(function (d) {
                return project.project(x + d[0], y + d[1], 0)
            })
            var keep = corners.every(function (p) { return p && inside(p, fov2d) })
            if (!keep)
                continue
            cells.push(corners)
            if (!low || y < low.y)
                low = new Point(x, y)
        }
    return {
        cells: cells,
        foot: low ? project.project(low.x, low.y, 0) : null,
        head: low ? project.project(low.x, low.y, 1750) : null
    }
}

// ---- free drawing functions ----

function drawMotionDetectionAlert(ctx, polylines, fw, fh) {
    ctx.strokeStyle = "#ff0000"
    ctx.lineWidth = 1
    for (var i = 0; i < polylines.length; ++i) {
        if (polylines[i].length < 2)
            continue
        ctx.beginPath()
        tracePath(ctx, polylines[i], fw, fh, 0, false)
        ctx.stroke()
    }
}

// Each edge of each polygon in dashes of 4 orange pixels and 4 gaps.
function drawMissingObjects(ctx, polygons, fw, fh) {
    ctx.strokeStyle = missingColour
    ctx.lineWidth = 2
    for (var i = 0; i < polygons.length; ++i) {
        var pts = pixels(polygons[i], fw, fh)
        ctx.beginPath()
        for (var j = 0; j < pts.length; ++j) {
            var a = pts[j], b = pts[(j + 1) % pts.length], l = distance(a, b)
            var dir = b.minus(a).normalized()
            // An edge far longer than the canvas is clipped anyway: drawn whole, not dash by dash.
            if (!(l <= 4 * (fw + fh))) {
                ctx.moveTo(a.x, a.y)
                ctx.lineTo(b.x, b.y)
                continue
            }
            for (var d = 0; d < l; d += 8) {
                var s = a.plus(dir.times(d)), e = a.plus(dir.times(Math.min(d + 4, l)))
                ctx.moveTo(s.x, s.y)
                ctx.lineTo(e.x, e.y)
            }
        }
        ctx.stroke()
    }
}

// ---- texts drawn as pictures ----
//
// Laying a text out and building its glyph outlines is most of a frame's drawing once many objects
// carry ids, and the same ids come back frame after frame. So each text of each style is drawn once on
// a sheet (a canvas that is never shown), read back as pixels and from then on drawn as a picture. The
// cache is shared by every canvas and starts again when full.
//
// sheetOf: a function giving the sheet canvas's 2-D context and size ({ctx, width, height}), or null
// when it cannot be drawn on; called only for a text without a picture. Without a sheet (and for a
// text too wide for it) the text is drawn directly.

var idTextStyle = { name: "id", font: "bold 16px sans-serif", size: 16, fill: "#ffffff", outline: "#000000" }
var idText3DStyle = { name: "id3d", font: "12px sans-serif", size: 12, fill: "#ffffff", outline: "" }
var heightTextStyle = { name: "height", font: "10px sans-serif", size: 10, fill: "#ffffff", outline: "" }
var textCacheLimit = 1024
var textMargin = 2
var textCache = {}   // style name -> text -> picture (null: too wide, drawn directly)
var textCacheSize = 0

function strokeAndFillText(ctx, text, x, y, style) {
    ctx.font = style.font
    if (style.outline) {
        ctx.lineWidth = 3
        ctx.strokeStyle = style.outline
        ctx.strokeText(text, x, y)
    }
    ctx.fillStyle = style.fill
    ctx.fillText(text, x, y)
}

// The picture of a text (or of a number as text): {image, width, height, baseline, textWidth}; null when
// it does not fit the sheet or there is no sheet. Numbers are looked up as they are: most ids are whole
// numbers, found without being made texts first.
function textPicture(sheetOf, value, style) {
    var pictures = textCache[style.name]
    var picture = pictures !== undefined ? pictures[value] : undefined
    if (picture !== undefined)
        return picture
    var sheet = sheetOf()
    if (!sheet)
        return null
    var text = String(value)
    var s = sheet.ctx
    s.reset()
    s.clearRect(0, 0, sheet.width, sheet.height)
    s.font = style.font
    var textWidth = s.measureText(text).width
    var w = Math.ceil(textWidth) + 2 * textMargin, h = Math.ceil(style.size * 1.3) + 2 * textMargin
    var baseline = textMargin + style.size
    picture = null
    if (w <= sheet.width && h <= sheet.height) {
        strokeAndFillText(s, text, textMargin, baseline, style)
        picture = { image: s.getImageData(0, 0, w, h), width: w, height: h, baseline: baseline, textWidth: textWidth }
    }
    if (textCacheSize >= textCacheLimit || pictures === undefined) {
        if (textCacheSize >= textCacheLimit) {
            textCache = {}
            textCacheSize = 0
        }
        pictures = textCache[style.name] = textCache[style.name] || Object.create(null)
    }
    pictures[value] = picture
    ++textCacheSize
    return picture
}

// A text (or a number) with its baseline at y, starting at x or (centred) around x.
function drawText(ctx, sheetOf, value, x, y, style, centred) {
    var picture = sheetOf ? textPicture(sheetOf, value, style) : null
    if (!picture) {
        ctx.textAlign = centred ? "center" : "start"
        strokeAndFillText(ctx, String(value), x, y, style)
        ctx.textAlign = "start"
        return
    }
    // Whole pixels: a picture placed between pixels would be smoothed.
    var left = x - textMargin - (centred ? picture.textWidth / 2 : 0)
    ctx.drawImage(picture.image, Math.round(left), Math.round(y - picture.baseline), picture.width, picture.height)
}

function drawCellMotion(ctx, cells, fw, fh) {
    ctx.fillStyle = cellColour
    var cw = fw / cells.width, ch = fh / cells.height
    for (var i = 0; i < cells.active.length; ++i) {
        var c = cells.active[i]
        ctx.fillRect((c % cells.width) * cw, Math.floor(c / cells.width) * ch, cw, ch)
    }
}

function drawObjects(ctx, objects, fw, fh, opts) {
    for (var i = 0; i < objects.length; ++i)
        drawObject(ctx, objects[i], fw, fh, opts)
}

// opts: showPosition, showTrackingBlock, showObjectHeight, drawMetadataName, textSheet (see drawText).
function drawObject(ctx, o, fw, fh, opts) {
    if (o.kind === "BoundingBox") {
        ctx.lineWidth = 2
        ctx.strokeStyle = o.loitering ? "red" : getColorById(o.id)
        ctx.strokeRect(o.left * fw, o.top * fh, (o.right - o.left) * fw, (o.bottom - o.top) * fh)
        if (opts.drawMetadataName)
            drawText(ctx, opts.textSheet, o.id, o.left * fw, o.top * fh + 16, idTextStyle, false)
    } else if (o.kind === "BoundingBox3D") {
        var p = pixels(o.points, fw, fh)
        if (opts.showTrackingBlock) {
            ctx.lineWidth = 2
            ctx.strokeStyle = o.loitering ? "red" : "#2660b7"
            ctx.beginPath()
            tracePath(ctx, p.slice(0, 4), 1, 1, 0, true)
            tracePath(ctx, p.slice(4, 8), 1, 1, 0, true)
            for (var i = 0; i < 4; ++i) {
                ctx.moveTo(p[i].x, p[i].y)
                ctx.lineTo(p[i + 4].x, p[i + 4].y)
            }
            ctx.stroke()
        }
        var origin = o.origin.scale(fw, fh), peak = o.peak.scale(fw, fh)
        if (opts.showPosition) {
            var colour = positionColours[Math.floor(Math.abs(num(o.id)) % positionColours.length) || 0]
            ctx.lineWidth = 2
            ctx.strokeStyle = colour
            ctx.beginPath()
            ctx.moveTo(origin.x, origin.y)
            ctx.lineTo(peak.x, peak.y)
            ctx.stroke()
            ctx.fillStyle = colour
            ctx.beginPath()
            ctx.arc(origin.x, origin.y, 3, 0, 2 * Math.PI, false)
            ctx.fill()
            ctx.beginPath()
            ctx.arc(peak.x, peak.y, 12, 0, 2 * Math.PI, false)
            ctx.fill()
            ctx.strokeStyle = "rgba(255, 255, 255, 0.6)"
            ctx.stroke()
        }
        if (opts.drawMetadataName)
            drawText(ctx, opts.textSheet, o.id, peak.x, peak.y + 4, idText3DStyle, true)
        if (opts.showObjectHeight) {
            var top = peak.y + ((opts.showPosition || opts.drawMetadataName) ? 25 : 0)
            ctx.fillStyle = "rgba(0, 0, 0, 0.6)"
            ctx.fillRect(peak.x - 20, top, 40, 18)
            drawText(ctx, opts.textSheet, "H:" + Math.floor(o.height / 10), peak.x, top + 13, heightTextStyle, true)
        }
    } else if (o.kind === "Face" && opts.showTrackingBlock) {
        var cx = (o.left + o.width / 2) * fw, cy = (o.top + o.height / 2) * fh
        var rx = o.width * fw / 2, ry = o.height * fh / 2
        var ellipse = function (grow) {
            ctx.beginPath()
            ctx.ellipse(cx - rx - grow, cy - ry - grow, 2 * (rx + grow), 2 * (ry + grow))
            ctx.stroke()
        }
        ctx.lineWidth = 1
        ctx.strokeStyle = shadowColour
        ellipse(1)
        ctx.lineWidth = 2
        ctx.strokeStyle = "#a6ceff"
        ellipse(0)
    }
}
