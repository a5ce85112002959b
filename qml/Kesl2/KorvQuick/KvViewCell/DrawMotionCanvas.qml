import QtQuick 2.15
import QtQuick.Window 2.15
import "shapes.js" as Shapes

// Draws over a camera's video what its analytics know: motion windows, the rules (lines, fields,
// counting lines, flow paths, exclusion areas) that blink when they fire, people counts, tracked
// objects, missing objects, active motion cells and the person-detection area. It reads the rule
// and metadata records of the stream item; the effects layer places it over the video.
//
//   DrawMotionCanvas {
//       anchors.fill: video
//       rules: tile.rules; jsonRules: tile.jsonRules; metadata: tile.metadata; metj: tile.metj
//       motionDetectionAlerts: tile.motionDetectionAlerts; humanDetectionArea: tile.humanDetectionArea
//   }
//
// Records come from outside: every handler reads them defensively (missing keys, texts for numbers,
// non-finite values) and a record it cannot use is dropped with a warning, never half drawn.
Canvas {
    id: canvas

    property var motionDetectionAlerts
    property var rules
    property var jsonRules
    property var humanDetectionArea
    property var metadata
    property var metj
    property var videoOutput

    // undefined: every rule; a text: only the rule of that name ("" none).
    property var showAnalyticRules
    property bool showDirection: false
    property bool showPosition: true
    property bool showTrackingBlock: true
    property bool showObjectHeight: false
    property bool showExclusiveArea: true
    property bool showSummary: true
    property bool showRuleName: true
    property bool showCellMotion: true
    property int drawMetadataName: 0
    property alias showObjectID: canvas.drawMetadataName
    property bool isStitch: false
    property real objScaleX: 1
    property real objScaleY: 1
    property var objTranslation: ({ x: 0, y: 0 })

    property var _exclusions: []
    property var _ruleShapes: []
    property var _summary: null
    property bool _drawMotionAlerts: true
    property var _rectangles: []
    property var _missing: []
    property string _missingJson: "[]"
    property var _loitering: []
    property var _cells: null
    property string _cellsKey: ""
    property var _projection: null
    property var _humanArea: null
    // The last paint drew nothing (no analytics on the cell, the usual case): the canvas is hidden,
    // so that the window does not blend a transparent picture as large as the cell in every frame.
    // It still paints while hidden; what it paints shows once something is drawn.
    property bool _blank: true
    visible: !_blank

    onShowAnalyticRulesChanged: requestPaint()
    onShowDirectionChanged: requestPaint()
    onShowPositionChanged: requestPaint()
    onShowTrackingBlockChanged: requestPaint()
    onShowObjectHeightChanged: requestPaint()
    onShowExclusiveAreaChanged: requestPaint()
    onShowSummaryChanged: requestPaint()
    onShowRuleNameChanged: requestPaint()
    onShowCellMotionChanged: requestPaint()
    onDrawMetadataNameChanged: requestPaint()
    onIsStitchChanged: requestPaint()
    onObjScaleXChanged: requestPaint()
    onObjScaleYChanged: requestPaint()
    onObjTranslationChanged: requestPaint()
    onMotionDetectionAlertsChanged: requestPaint()

    // A camera answers its rules as XML or as JSON, and the cell sets both records each time (the one
    // not answered empty, in no fixed order): the JSON rules are drawn when there are some, else the
    // XML rules. Read alone on its own change, an empty JSON record read after the rules took every
    // shape of theirs away.
    onRulesChanged: _readRuleRecords()
    onJsonRulesChanged: _readRuleRecords()
    onMetadataChanged: _guard("metadata", function () { _readMetadata(metadata) })
    onMetjChanged: _guard("metj", function () { _readMetj(metj) })
    onHumanDetectionAreaChanged: _guard("humanDetectionArea", function () { _readHumanArea(humanDetectionArea) })
    Component.onDestruction: _clearRuleShapes()

    onPaint: paintOn(getContext("2d"))

    // The standing person drawn at the scale of the person-detection area (loaded by the canvas).
    readonly property url manImg: Qt.resolvedUrl("../../img/overlay_person.svg")
    Component.onCompleted: {
        loadImage(manImg)
        // Made while its rules were already there (a layout cell makes its overlay late).
        if (rules || jsonRules)
            _readRuleRecords()
    }
    onImageLoaded: requestPaint()

    // The sheet the object texts are drawn on once each, to be drawn as pictures after that
    // (shapes.js drawText); never shown.
    Canvas {
        id: textSheet
        visible: false
        width: 256
        height: 48
    }

    Component {
        id: blinkTimer
        Timer {
            property var fire
            interval: Shapes.blinkMs
            onTriggered: fire()
        }
    }

    // ---- the public helpers ----

    // obj[k1][k2]...; undefined when a step is missing.
    function access(obj) { return Shapes.access.apply(null, arguments) }
    // One element or many as a list; undefined stays undefined.
    function unpack(obj) { return Shapes.unpack(obj) }
    // Bytes (0 to 255) of Base64 text; characters outside the alphabet are skipped.
    function base64_decode(input) {
        var alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        var out = [], bits = 0, count = 0
        var s = String(input)
        for (var i = 0; i < s.length; ++i) {
            var c = s.charAt(i)
            if (c === "=")
                break
            var v = alphabet.indexOf(c)
            if (v < 0)
                continue
            bits = (bits << 6) | v
            count += 6
            if (count >= 8) {
                count -= 8
                out.push((bits >> count) & 0xff)
            }
        }
        return out
    }
    // Run-length decoding: a header n >= 128 repeats the next byte 257 - n times, n < 128 copies the
    // next n + 1 bytes. A header without its data ends the output; a copy stops at the data's end.
    function unpackBits(data) {
        var out = []
        var i = 0
        while (i < data.length) {
            var n = data[i++]
            if (n >= 128) {
                if (i >= data.length)
                    break
                for (var r = 0; r < 257 - n; ++r)
                    out.push(data[i])
                ++i
            } else {
                var end = Math.min(data.length, i + n + 1)
                for (; i < end; ++i)
                    out.push(data[i])
            }
        }
        return out
    }

    function clearRectangles() {
        _rectangles = []
        requestPaint()
    }
    function updateRectangles(rectangles) {
        Shapes.markLoitering(rectangles, _loitering)
        if (Shapes.sameObjects(rectangles, _rectangles))
            return
        _rectangles = rectangles
        requestPaint()
    }
    function updateMissingObjects(objects) {
        var json = JSON.stringify(objects)
        if (json === _missingJson)
            return
        _missing = objects
        _missingJson = json
        requestPaint()
    }
    function updateLoitering() {
        if (Shapes.markLoitering(_rectangles, _loitering))
            requestPaint()
    }
    function accumulative(ruleName, countIn, countOut) {
        if (typeof ruleName !== "string")
            return
        var ci = Shapes.isNum(countIn) ? Shapes.num(countIn) : 0
        var co = Shapes.isNum(countOut) ? Shapes.num(countOut) : 0
        if (ci === 0 && co === 0)
            return
        _rulesNamed(ruleName).forEach(function (r) { r.accumulative(ci, co, showSummary) })
        if (_summary) {
            _summary.accumulative(ci, co)
            requestPaint()
        }
    }

    // Paints everything on ctx, in layers from the bottom up.
    function paintOn(ctx) {
        var fw = width, fh = height
        ctx.reset()
        ctx.save()
        ctx.beginPath()
        ctx.rect(0, 0, fw, fh)
        ctx.clip()
        ctx.strokeStyle = "#ff0000"
        // Whether anything is drawn: any record that a branch below draws from (kept shown when unsure).
        var drawn = false
        if (_drawMotionAlerts && motionDetectionAlerts) {
            var alerts = _polylines(motionDetectionAlerts)
            drawn = alerts.length > 0
            Shapes.drawMotionDetectionAlert(ctx, alerts, fw, fh)
        }
        if (showExclusiveArea && _exclusions.length > 0) {
            drawn = true
            _exclusions.forEach(function (e) { e.draw(ctx, fw, fh) })
        }
        if (_humanArea) {
            drawn = true
            _humanArea.draw(ctx, fw, fh)
        }
        if (showCellMotion && _cells) {
            drawn = true
            Shapes.drawCellMotion(ctx, _cells, fw, fh)
        }
        var opts = { showSummary: showSummary, showRuleName: showRuleName, showDirection: showDirection }
        _ruleShapes.forEach(function (r) {
            if (showAnalyticRules === undefined || showAnalyticRules === null || r.name === showAnalyticRules) {
                drawn = true
                r.draw(ctx, fw, fh, opts)
            }
        })
        if (showSummary && _summary) {
            drawn = true
            _summary.draw(ctx, fw, fh)
        }
        if ((drawMetadataName || showPosition || showTrackingBlock || showObjectHeight) && _rectangles.length > 0) {
            drawn = true
            var objectOpts = { drawMetadataName: drawMetadataName, showPosition: showPosition,
                               showTrackingBlock: showTrackingBlock, showObjectHeight: showObjectHeight,
                               textSheet: function () { return _sheet() } }
            Shapes.drawObjects(ctx, _rectangles, fw, fh, objectOpts)
        }
        if (_missing.length > 0) {
            drawn = true
            Shapes.drawMissingObjects(ctx, _missing, fw, fh)
        }
        ctx.restore()
        _blank = !drawn
    }

    // ---- reading records ----

    function _guard(what, fn) {
        try {
            fn()
        } catch (e) {
            console.warn("DrawMotionCanvas: " + what + " not read: " + e)
        }
    }
    function _text(v) { return Shapes.textValue(v) }
    function _makeTimer(onTimeout) {
        return blinkTimer.createObject(canvas, { fire: onTimeout })
    }
    function _repaint() { requestPaint() }
    // The text sheet while a window can draw it; null otherwise (texts are then drawn directly). Asked
    // for only when a text has no picture yet, and never kept: a canvas taken out of its window drops
    // its context.
    function _sheet() {
        if (!textSheet.available || !textSheet.Window.window)
            return null
        var ctx = textSheet.getContext("2d")
        return ctx ? { ctx: ctx, width: textSheet.width, height: textSheet.height } : null
    }
    function _rulesNamed(name) {
        return _ruleShapes.filter(function (r) { return r.name === name })
    }
    // A normalised point from record coordinates in ten-thousandths; null when not numeric.
    function _point(p, at) {
        var x = Shapes.num(access(p, at + "x")), y = Shapes.num(access(p, at + "y"))
        return isNaN(x) || isNaN(y) ? null : new Shapes.Point(x / 10000, y / 10000)
    }
    // Points of a list ({x, y} or {"@x", "@y"}); null when any is not numeric.
    function _points(list, at) {
        list = unpack(list)
        if (!list || list.length > 10000)
            return null
        var out = []
        for (var i = 0; i < list.length; ++i) {
            var p = _point(list[i], at)
            if (!p)
                return null
            out.push(p)
        }
        return out
    }
    function _polylines(alerts) {
        var out = []
        ;(unpack(alerts) || []).forEach(function (line) {
            var pts = (unpack(line) || []).map(function (p) {
                var x = Shapes.num(access(p, "x")), y = Shapes.num(access(p, "y"))
                return new Shapes.Point(x, y)
            })
            if (Shapes.allFinite(pts))
                out.push(pts)
        })
        return out
    }

    function _clearRuleShapes() {
        _ruleShapes.forEach(function (r) { r.destroyQmlObjects() })
        _exclusions.forEach(function (r) { r.destroyQmlObjects() })
        _ruleShapes = []
        _exclusions = []
        _summary = null
        _drawMotionAlerts = true
    }
    function _addSummary() {
        if (!_summary)
            _summary = new Shapes.Summary()
    }
    function _addShape(shape) {
        var list = _ruleShapes
        list.push(shape)
        _ruleShapes = list
    }
    function _addExclusion(polygon) {
        if (!Shapes.isPolygon(polygon))
            return
        var list = _exclusions
        list.push(new Shapes.ExclusiveArea(polygon))
        _exclusions = list
    }

    // The SOAP answer's rule in the simple form of the "Rules" / "Rule" records.
    function _simpleRule(r) {
        var out = { "@Name": access(r, "@Name"), "@Type": access(r, "@Type") }
        ;(unpack(access(r, "tt:Parameters", "tt:ElementItem")) || []).forEach(function (item) {
            var line = access(item, "tt:Polyline")
            if (line !== undefined)
                out.Polyline = { Point: access(line, "tt:Point") }
            var polygons = unpack(access(item, "tt:Polygon"))
            if (polygons)
                out.Polygon = polygons.map(function (p) { return { Point: access(p, "tt:Point") } })
            var array = access(item, "tt:PolylineArray")
            if (array !== undefined)
                out.PolylineArray = { Segment: (unpack(access(array, "tt:Segment")) || []).map(function (s) {
                    return { Point: access(s, "tt:Point") }
                }) }
        })
        ;(unpack(access(r, "tt:Parameters", "tt:SimpleItem")) || []).forEach(function (item) {
            var name = access(item, "@Name")
            if (typeof name === "string")
                out[name] = access(item, "@Value")
        })
        return out
    }
    function _readRuleRecords() {
        if (jsonRules && typeof jsonRules === "object")
            _guard("jsonRules", function () { _readJsonRules(jsonRules) })
        else
            _guard("rules", function () { _readRules(rules) })
    }
    function _readRules(tree) {
        _clearRuleShapes()
        requestPaint()
        if (!tree)
            return
        var soap = unpack(access(tree, "env:Envelope", "env:Body", "tan:GetRulesResponse", "tan:Rule"))
        var list = soap ? soap.map(_simpleRule) : (unpack(access(tree, "Rules", "Rule")) || [])
        list.forEach(_addSimpleRule)
    }
    function _addSimpleRule(r) {
        var name = access(r, "@Name"), type = access(r, "@Type")
        var named = typeof name === "string"
        var polygons = (unpack(access(r, "Polygon")) || []).map(function (p) { return _points(access(p, "Point"), "@") })
        var segments = (unpack(access(r, "PolylineArray", "Segment")) || []).map(function (s) {
            return _points(access(s, "Point"), "@")
        })
        if (type === "LineDetection" && named) {
            var line = _points(access(r, "Polyline", "Point"), "@")
            if (Shapes.isPolyline(line))
                _addShape(new Shapes.LineDetection(name, line, access(r, "Direction"), _makeTimer, _repaint))
        } else if ((type === "FieldDetection" || type === "LoiteringDetection") && named) {
            if (Shapes.isPolygon(polygons[0]))
                _addShape(new Shapes.FieldDetection(name, polygons[0], _makeTimer, _repaint, _makeTimer))
        } else if (type === "Counting" && named) {
            if (Shapes.isPolyline(segments[0])) {
                _addShape(new Shapes.Counting(name, segments[0], _makeTimer, _repaint))
                _addSummary()
            }
        } else if (type === "NonDetectionField") {
            polygons.forEach(_addExclusion)
        } else if (type === "FlowPathCounting" && named) {
            if (Shapes.isFlowPathCounting(segments)) {
                _addShape(new Shapes.FlowPathCounting(name, segments, _makeTimer, _repaint))
                _addSummary()
            }
        }
    }

    // A geometry entry of the JSON rules: a list of points or {Point: [...]}.
    function _jsonPoints(v) {
        return _points(Array.isArray(v) ? v : access(v, "Point"), "")
    }
    function _readJsonRules(json) {
        _clearRuleShapes()
        requestPaint()
        if (!json || typeof json !== "object")
            return
        var fields = ["ZoneDetection", "CrowdDetection", "FaceDetection", "IntrusionDetection",
                      "MissingObjectDetection", "UnattendedObjectDetection", "LoiteringDetection"]
        Object.keys(json).forEach(function (group) {
            var first = (unpack(json[group]) || [])[0]
            if (!first || typeof first !== "object")
                return
            Object.keys(first).forEach(function (key) {
                var rec = first[key]
                var name = access(rec, "RuleName")
                var named = typeof name === "string"
                var lines = unpack(access(rec, "Line")) || []
                var field = unpack(access(rec, "Field")) || []
                if (group === "Counting" && named) {
                    var line = _jsonPoints(lines[0])
                    if (Shapes.isPolyline(line)) {
                        _addShape(new Shapes.Counting(name, line, _makeTimer, _repaint))
                        _addSummary()
                    }
                } else if (group === "ExclusiveArea") {
                    field.forEach(function (f) { _addExclusion(_jsonPoints(f)) })
                } else if (group === "FlowPathCounting" && named) {
                    var segments = lines.map(_jsonPoints)
                    if (Shapes.isFlowPathCounting(segments)) {
                        _addShape(new Shapes.FlowPathCounting(name, segments, _makeTimer, _repaint))
                        _addSummary()
                    }
                } else if (fields.indexOf(group) >= 0 && named) {
                    var polygon = _jsonPoints(field[0])
                    if (Shapes.isPolygon(polygon))
                        _addShape(new Shapes.FieldDetection(name, polygon, _makeTimer, _repaint, _makeTimer))
                } else if (group === "LineCrossingDetection" && named) {
                    var crossing = _jsonPoints(lines[0])
                    if (Shapes.isPolyline(crossing))
                        _addShape(new Shapes.LineDetection(name, crossing, access(rec, "Direction"), _makeTimer, _repaint))
                } else if (group === "MotionDetection") {
                    // The motion regions are drawn as rules instead of the plain motion windows.
                    ;(unpack(access(rec, "Roi")) || []).forEach(function (roi) {
                        var roiName = access(roi, "Name")
                        var pts = _points(access(roi, "PolygonStd"), "")
                        if (typeof roiName === "string" && Shapes.isPolygon(pts))
                            _addShape(new Shapes.FieldDetection(roiName, pts, _makeTimer, _repaint, _makeTimer))
                    })
                    _drawMotionAlerts = false
                }
            })
        })
    }

    // The camera projection of a record: the pinhole form (CamH, f, ...) or the lens form (fx, ...);
    // at is the attribute prefix ("@" in the XML tree). null when the numbers are not all there.
    function _readProjection(p, at) {
        if (!p || typeof p !== "object")
            return null
        var n = function (k) { return Shapes.num(p[at + k]) }
        var has = function (keys) { return keys.every(function (k) { return !isNaN(n(k)) }) }
        if (at === "" && has(["CamH", "Cx", "Cy", "H", "Offsetx", "Offsety", "W", "f"])) {
            return new Shapes.Project({
                pinhole: true, f: n("f"), Cx: n("Cx"), Cy: n("Cy"), OffsetX: n("Offsetx"), OffsetY: n("Offsety"),
                W: n("W"), H: n("H"), CamHeight: n("CamH"), TiltAngle: isNaN(n("Tilt")) ? 0 : n("Tilt"),
                RollAngle: isNaN(n("Roll")) ? undefined : n("Roll")
            })
        }
        var fishEye = p[at + "IsFishEye"]
        if (typeof fishEye === "boolean")
            fishEye = fishEye ? 1 : 0
        if (!has(["fx", "fy", "cx", "cy", "k1", "k2", "k3", "k4", "ORGWidth", "ORGHeight", "CamHeight", "TiltAngle"])
                || !Shapes.isNum(fishEye))
            return null
        var distortion = []
        for (var k = 1; k <= 12; ++k)
            distortion.push(isNaN(n("k" + k)) ? 0 : n("k" + k))
        return new Shapes.Project({
            cameraMatrix: [[n("fx"), 0, n("cx")], [0, n("fy"), n("cy")], [0, 0, 1]], distortion: distortion,
            IsFishEye: Shapes.num(fishEye) !== 0, CamHeight: n("CamHeight"), TiltAngle: n("TiltAngle"),
            RollAngle: isNaN(n("RollAngle")) ? undefined : n("RollAngle"),
            ORGWidth: n("ORGWidth"), ORGHeight: n("ORGHeight")
        })
    }
    // A world point {x, y} (or {"@x", "@y"}); null when not numeric.
    function _world(p, at) {
        var x = Shapes.num(access(p, at + "x")), y = Shapes.num(access(p, at + "y"))
        return isNaN(x) || isNaN(y) ? null : new Shapes.Point(x, y)
    }
    function _clearMetadata() {
        clearRectangles()
        updateMissingObjects([])
        _cells = null
        _cellsKey = ""
        requestPaint()
    }
    function _names(items, name) {
        return (items || []).filter(function (i) { return access(i, "@Name") === name })
                .map(function (i) { return access(i, "@Value") })
    }

    // Runs for every metadata frame: it calls the library's access() and unpack() itself, where the
    // canvas's own helpers of those names are calls through the item.
    function _readMetadata(md) {
        var stream = Shapes.access(md, "tt:MetadataStream") || Shapes.access(md, "tt:MetaDataStream")
        if (!stream || typeof stream !== "object") {
            _clearMetadata()
            return
        }
        var analytics = (Shapes.unpack(Shapes.access(stream, "tt:VideoAnalytics")) || [])[0]
        var frame = (Shapes.unpack(Shapes.access(analytics, "tt:Frame")) || [])[0]
        if (frame)
            updateRectangles(Shapes.frameObjects(frame))
        ;(Shapes.unpack(Shapes.access(stream, "tt:Event")) || []).forEach(function (event) {
            ;(Shapes.unpack(Shapes.access(event, "wsnt:NotificationMessage")) || []).forEach(_readNotification)
            ;(Shapes.unpack(Shapes.access(event, "Counting")) || []).forEach(function (c) {
                accumulative(Shapes.access(c, "@RuleName"), Shapes.access(c, "@In"), Shapes.access(c, "@Out"))
            })
        })
        var projection = _readProjection(Shapes.access(analytics, "Project"), "@")
        if (projection) {
            _projection = projection
            var objects = (Shapes.unpack(Shapes.access(analytics, "Frame")) || [])[0]
            var boxes3d = []
            ;(Shapes.unpack(Shapes.access(objects, "Object")) || []).forEach(function (o) {
                var c = _world(Shapes.access(o, "Centroid"), "@"), org = _world(Shapes.access(o, "Origin"), "@")
                var h = Shapes.num(Shapes.access(o, "@Height")), id = Shapes.access(o, "@Id")
                if (!c || !org || isNaN(h) || !Shapes.isNum(id))
                    return
                var gid = Shapes.access(o, "@GId")
                var box = Shapes.box3D(projection, Shapes.isNum(gid) ? Shapes.num(gid) : Shapes.num(id), c, org, h)
                if (box)
                    boxes3d.push(box)
            })
            updateRectangles(boxes3d)
        }
    }
    function _readNotification(n) {
        var message = access(n, "wsnt:Message", "tt:Message")
        if (!message)
            return
        var topic = _text(access(n, "wsnt:Topic"))
        var source = unpack(access(message, "tt:Source", "tt:SimpleItem"))
        var data = unpack(access(message, "tt:Data", "tt:SimpleItem"))
        var key = unpack(access(message, "tt:Key", "tt:SimpleItem"))
        var each = function (names, fn) { names.forEach(function (name) { _rulesNamed(name).forEach(fn) }) }
        if (topic === "tns1:RuleEngine/FieldDetector/KRVN_ObjectsInside") {
            if (_names(data, "IsInside").indexOf("true") >= 0)
                each(_names(source, "Rule"), function (r) { r.objectIsInside() })
        } else if (topic === "tns1:RuleEngine/LineDetector/KRVN_Crossed") {
            each(_names(source, "Rule"), function (r) { r.crossed() })
        } else if (topic === "tns1:RuleEngine/CountAggregation/KRVN_Accumulative") {
            var countIn = _names(data, "In")[0], countOut = _names(data, "Out")[0]
            _names(source, "Rule").concat(_names(key, "Rule")).forEach(function (name) {
                accumulative(name, countIn, countOut)
            })
        } else if (topic === "tns1:RuleEngine/LoiteringDetector/KRVN_ObjectIsLoitering") {
            var op = access(message, "@PropertyOperation")
            var ids = _names(key, "ObjectId").map(String)
            var loitering = _loitering.slice()
            if (op === "Deleted") {
                loitering = loitering.filter(function (id) { return ids.indexOf(id) < 0 })
            } else {
                each(_names(source, "Rule").filter(function (name) { return name !== "Fake" }),
                     function (r) { r.objectIsLoitering() })
                if (op === "Initialized")
                    ids.forEach(function (id) { if (loitering.indexOf(id) < 0) loitering.push(id) })
            }
            _loitering = loitering
            updateLoitering()
        } else if (topic === "tns1:VideoAnalytics/tnsvca:CrowdAlarm") {
            ;(unpack(access(message, "tt:Data", "tt:ElementItem")) || []).forEach(function (item) {
                ;(unpack(access(item, "ivs:DetectAreaReference")) || []).forEach(function (ref) {
                    _rulesNamed(_text(ref)).forEach(function (r) { r.crowdAlarm() })
                })
            })
        }
    }

    // Polygons of world points (x, y on the ground) projected at height 0; those of fewer than three
    // points, or that do not project, are left out.
    function _groundPolygons(objects, types) {
        var out = []
        if (!_projection)
            return out
        ;(unpack(objects) || []).forEach(function (o) {
            if (types && types.indexOf(access(o, "Type")) < 0)
                return
            var pts = (unpack(access(o, "Polygon")) || []).map(function (p) {
                var w = _world(p, "")
                return w ? _projection.project(w.x, w.y, 0) : null
            })
            if (pts.length >= 3 && Shapes.allFinite(pts))
                out.push(pts)
        })
        return out
    }
    function _readMetj(m) {
        var tag = access(m, "Tag")
        if (!m || typeof m !== "object" || (tag !== "MetaData" && tag !== "Event")) {
            if (!m)
                _clearMetadata()
            return
        }
        if (tag === "Event") {
            (unpack(access(m, "Data")) || []).forEach(_readEventData)
            return
        }
        _projection = _readProjection(access(m, "Project"), "")
        var frame = (unpack(access(m, "Frame")) || [])[0]
        if (_projection) {
            var source = (unpack(access(m, isStitch ? "Stitch" : "Frame")) || [])[0]
            var boxes = [], faces = []
            var sx = objScaleX, sy = objScaleY
            var tx = Shapes.num(access(objTranslation, "x")), ty = Shapes.num(access(objTranslation, "y"))
            var move = function (p) { return new Shapes.Point(p.x * sx + (tx || 0), p.y * sy + (ty || 0)) }
            ;(unpack(access(source, "Objects")) || []).forEach(function (o) {
                var id = access(o, "Id")
                var rect = access(o, "Face", "Rectangle")
                if (Shapes.isNum(id) && rect !== undefined) {
                    var r = ["x", "y", "w", "h"].map(function (k) { return Shapes.num(access(rect, k)) })
                    if (r.every(function (v) { return !isNaN(v) }))
                        faces.push(new Shapes.Face(Shapes.num(id), r[0] / 9999, r[1] / 9999, r[2] / 9999, r[3] / 9999))
                }
                var c = _world(access(o, "Centroid"), ""), org = _world(access(o, "Origin"), "")
                var h = Shapes.num(access(o, "Height"))
                if (!c || !org || isNaN(h) || !Shapes.isNum(id))
                    return
                var gid = access(o, "GId")
                var box = Shapes.box3D(_projection, typeof gid === "number" && isFinite(gid) ? gid : Shapes.num(id),
                                       c, org, h)
                if (!box)
                    return
                if (isStitch) {
                    var peak = _projection.project(c.x, c.y, 0)
                    if (!peak)
                        return
                    box.peak = peak
                }
                box.origin = move(box.origin)
                box.peak = move(box.peak)
                box.points = box.points.map(move)
                if (box.origin.isFinite() && box.peak.isFinite() && Shapes.allFinite(box.points))
                    boxes.push(box)
            })
            updateRectangles(boxes.concat(faces))
        }
        _readCellMotion(access(frame, "CellMotion"))
        var missing = []
        ;(unpack(access(frame, "Objects")) || []).forEach(function (o) {
            var behaviour = access(o, "Behaviour")
            var text = Array.isArray(behaviour) ? behaviour.join(" ") : String(behaviour)
            if (text.indexOf("Missing") < 0 && text.indexOf("Unattended") < 0)
                return
            var pts = _points(access(o, "Pos2D"), "")
            if (pts && pts.length >= 3)
                missing.push(pts)
        })
        updateMissingObjects(missing)
    }
    function _readCellMotion(cm) {
        var w = Shapes.num(access(cm, "Layout", "Width")), h = Shapes.num(access(cm, "Layout", "Height"))
        var active = access(cm, "ActiveCells")
        if (isNaN(w) || isNaN(h) || w < 1 || h < 1 || w * h > 1e6) {
            if (_cells)
                requestPaint()
            _cells = null
            _cellsKey = ""
            return
        }
        w = Math.floor(w)
        h = Math.floor(h)
        var key = w + "x" + h + ":" + String(active)
        if (key === _cellsKey)
            return
        var bytes = unpackBits(base64_decode(typeof active === "string" ? active : ""))
        var cells = []
        for (var b = 0; b < bytes.length * 8 && b < w * h; ++b)
            if (bytes[b >> 3] & (0x80 >> (b & 7)))
                cells.push(b)
        _cells = { width: w, height: h, active: cells }
        _cellsKey = key
        requestPaint()
    }
    function _readEventData(d) {
        var type = access(d, "RuleType")
        if (type === "Counting") {
            ;(unpack(access(d, "CountingInfo")) || []).forEach(function (c) {
                accumulative(access(c, "RuleName"), access(c, "In"), access(c, "Out"))
            })
            return
        }
        if (!showSummary)
            return
        if (type === "CellMotion") {
            ;(unpack(access(d, "CellMotionInfo")) || []).forEach(function (c) {
                if (Shapes.num(access(c, "Status")) === 1)
                    _rulesNamed(access(c, "RuleName")).forEach(function (r) { r.behaviorAlarm() })
            })
            return
        }
        var objectTypes = type === "BehaviorAlarm" ? ["Missing", "Abandon"]
                        : (type === "MissingObjectDetection" || type === "UnattendedObjectDetection") ? null
                        : undefined
        ;(unpack(access(d, "BehaviorAlarmInfo")) || []).forEach(function (info) {
            _rulesNamed(access(info, "RuleName")).forEach(function (r) {
                r.behaviorAlarm()
                if (objectTypes !== undefined && _projection)
                    r.objectDetected(_groundPolygons(access(info, "Objects"), objectTypes))
            })
        })
    }

    // The person-detection area: the grid cells on the ground whose corners the camera sees.
    function _readHumanArea(area) {
        _humanArea = null
        requestPaint()
        var projection = _readProjection(access(area, "Project"), "")
        if (!projection)
            return
        var fov2d = _points(access(area, "Fov", "Fov"), "")
        var fov3d = (unpack(access(area, "Fov", "Fov3D")) || []).map(function (p) { return _world(p, "") })
        if (!fov2d || fov2d.length < 3 || fov3d.length < 3 || !Shapes.allFinite(fov3d)) {
            console.warn("DrawMotionCanvas: person-detection area without a usable field of view")
            return
        }
        var grid = Shapes.humanDetectionGrid(projection, fov2d, fov3d)
        if (typeof grid === "string") {
            console.warn("DrawMotionCanvas: person-detection area not drawn: " + grid)
            return
        }
        _humanArea = new Shapes.HumanDetectionArea(grid.cells, manImg, grid.foot, grid.head)
    }
}
