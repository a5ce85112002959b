.pragma library

// Records of the overlay suites: rules in the camera's SOAP tree and in the simple tree, JSON rules,
// metadata frames and events in both stream forms, person-detection areas, and random trees for
// the fuzz test. Rules are written once in a short form and turned into each record form here:
// {name, type, line: [[x, y] x3], polygons: [[[x, y]...]], segments: [[[x, y] x2]...], direction}.

var sampleRules = [
    { name: "Gate", type: "LineDetection", line: [[1000, 5000], [5000, 5500], [9000, 5000]], direction: "Any" },
    { name: "Yard", type: "FieldDetection", polygons: [[[1000, 1000], [4000, 1000], [4000, 4000], [1000, 4000]]] },
    { name: "Door", type: "Counting", segments: [[[6000, 1000], [7000, 2000], [8000, 1000]]] },
    { name: "Path", type: "FlowPathCounting", segments: [0, 1, 2, 3, 4, 5, 6].map(function (i) {
        return [[1000 + 1000 * i, 8000], [1500 + 1000 * i, 8500]]
    }) },
    { type: "NonDetectionField", polygons: [[[5000, 6000], [6000, 6000], [6000, 7000]]] },
    { name: "Fake", type: "FieldDetection", polygons: [[[100, 100], [500, 100], [500, 500]]] }
]

// One element stands alone, more make a list: as the XML reader gives them.
function one(list) { return list.length === 1 ? list[0] : list }
function xmlPoints(points, prefix) {
    return points.map(function (p) {
        var o = {}
        o[prefix + "x"] = String(p[0])
        o[prefix + "y"] = String(p[1])
        return o
    })
}

function simple(rules) {
    return { Rules: { Rule: one(rules.map(function (r) {
        var out = { "@Name": r.name, "@Type": r.type }
        if (r.line)
            out.Polyline = { Point: xmlPoints(r.line, "@") }
        if (r.polygons)
            out.Polygon = one(r.polygons.map(function (p) { return { Point: xmlPoints(p, "@") } }))
        if (r.segments)
            out.PolylineArray = { Segment: one(r.segments.map(function (s) { return { Point: xmlPoints(s, "@") } })) }
        if (r.direction)
            out.Direction = r.direction
        return out
    })) } }
}

function soap(rules) {
    return { "env:Envelope": { "env:Body": { "tan:GetRulesResponse": { "tan:Rule": one(rules.map(function (r) {
        var items = []
        if (r.line)
            items.push({ "@Name": "Segments", "tt:Polyline": { "tt:Point": xmlPoints(r.line, "@") } })
        if (r.polygons)
            items.push({ "@Name": "Field", "tt:Polygon": one(r.polygons.map(function (p) {
                return { "tt:Point": xmlPoints(p, "@") }
            })) })
        if (r.segments)
            items.push({ "@Name": "Segments", "tt:PolylineArray": { "tt:Segment": one(r.segments.map(function (s) {
                return { "tt:Point": xmlPoints(s, "@") }
            })) } })
        var parameters = { "tt:ElementItem": one(items) }
        if (r.direction)
            parameters["tt:SimpleItem"] = { "@Name": "Direction", "@Value": r.direction }
        return { "@Name": r.name, "@Type": r.type, "tt:Parameters": parameters }
    })) } } } }
}

// The line rule "Gate" as a camera answers it.
var soapXml = '<?xml version="1.0" encoding="UTF-8"?>'
        + '<env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope" xmlns:tan="http://www.onvif.org/ver20/analytics/wsdl" xmlns:tt="http://www.onvif.org/ver10/schema">'
        + '<env:Body><tan:GetRulesResponse><tan:Rule Name="Gate" Type="LineDetection"><tt:Parameters>'
        + '<tt:ElementItem Name="Segments"><tt:Polyline><tt:Point x="1000" y="5000"/><tt:Point x="5000" y="5500"/>'
        + '<tt:Point x="9000" y="5000"/></tt:Polyline></tt:ElementItem>'
        + '<tt:SimpleItem Name="Direction" Value="Any"/></tt:Parameters></tan:Rule></tan:GetRulesResponse></env:Body></env:Envelope>'

function jsonLine(points) { return points.map(function (p) { return { x: p[0], y: p[1] } }) }

var jsonRules = {
    Counting: [{ r1: { RuleName: "Entry", Line: [jsonLine([[1000, 1000], [2000, 2000], [3000, 1000]])] } },
               { r2: { RuleName: "Ignored", Line: [jsonLine([[1000, 1000], [2000, 2000], [3000, 1000]])] } }],
    ExclusiveArea: [{ e: { Field: [jsonLine([[100, 100], [900, 100], [900, 900]]),
                                   { Point: jsonLine([[5000, 5000], [6000, 5000], [6000, 6000]]) },
                                   jsonLine([[100, 100], [100, 500], [100, 900]])] } }],
    ZoneDetection: [{ z: { RuleName: "Zone A", Field: [jsonLine([[2000, 2000], [4000, 2000], [4000, 4000], [2000, 4000]])] } }],
    LineCrossingDetection: [{ l: { RuleName: "Cross", Direction: "AtoB",
                                   Line: [{ Point: jsonLine([[500, 9000], [5000, 9500], [9500, 9000]]) }] } }],
    MotionDetection: [{ m: { Roi: [{ Name: "Roi 1", PolygonStd: jsonLine([[0, 0], [1000, 0], [1000, 1000]]) },
                                   { Name: "Roi 2", PolygonStd: jsonLine([[8000, 0], [9000, 0], [9000, 1000]]) }] } }]
}

// A frame of two objects: one with a rectified 3-D box, one with a plain box (scale -0.5, 0.25).
function onvifFrame(streamName) {
    var corners = [[10, 10], [20, 10], [20, 20], [10, 20], [30, 10], [40, 10], [40, 30], [40, 20]]
    var out = {}
    out[streamName] = { "tt:VideoAnalytics": { "tt:Frame": {
        "tt:Transformation": { "tt:Scale": { "@x": "-0.5", "@y": "0.25" } },
        "tt:Object": [
            { "@ObjectId": "1", "tt:Appearance": { "tt:Shape": {
                "tt:BoundingBox": { "@left": "0", "@top": "0", "@right": "1", "@bottom": "1" },
                "tt:Extension": { "tt:RectifiedImageCoordinate": {
                    "tt:Height": "1700", "tt:Origin": { "@x": "160", "@y": "104" }, "tt:Peak": { "@x": "150", "@y": "50" },
                    "tt:BoundingBox3D": { "tt:Point": xmlPoints(corners, "@") } } } } } },
            { "@ObjectId": "2", "tt:Appearance": { "tt:Shape": {
                "tt:BoundingBox": { "@left": "0.1", "@top": "0.2", "@right": "0.3", "@bottom": "0.4" } } } },
            { "@ObjectId": "x", "tt:Appearance": { "tt:Shape": {
                "tt:BoundingBox": { "@left": "0.1", "@top": "0.2", "@right": "0.3", "@bottom": "0.4" } } } }
        ] } } }
    return out
}

function simpleItems(pairs) {
    return pairs ? one(pairs.map(function (p) { return { "@Name": p[0], "@Value": p[1] } })) : undefined
}

// One notification: {topic, operation, source, key, data: [[name, value]...], crowd: [names]}.
function onvifEvent(e) {
    var message = {}
    if (e.operation)
        message["@PropertyOperation"] = e.operation
    if (e.source)
        message["tt:Source"] = { "tt:SimpleItem": simpleItems(e.source) }
    if (e.key)
        message["tt:Key"] = { "tt:SimpleItem": simpleItems(e.key) }
    message["tt:Data"] = {}
    if (e.data)
        message["tt:Data"]["tt:SimpleItem"] = simpleItems(e.data)
    if (e.crowd)
        message["tt:Data"]["tt:ElementItem"] = { "@Name": "Areas", "ivs:DetectAreaReference": one(e.crowd) }
    return { "tt:MetadataStream": { "tt:Event": { "wsnt:NotificationMessage": {
        "wsnt:Topic": { "@Dialect": "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet", "#text": e.topic },
        "wsnt:Message": { "tt:Message": message } } } } }
}

// A fisheye projection with one object (id 4, global id 42) and two counting entries.
function onvifProjected() {
    return { "tt:MetadataStream": {
        "tt:VideoAnalytics": {
            "Project": { "@fx": "800", "@fy": "790", "@cx": "960", "@cy": "960", "@k1": "0.1", "@k2": "-0.05",
                         "@k3": "0.01", "@k4": "-0.002", "@IsFishEye": "1", "@ORGWidth": "1920", "@ORGHeight": "1920",
                         "@CamHeight": "4000", "@TiltAngle": "0" },
            "Frame": { "Object": { "@Id": "4", "@GId": "42", "@Height": "1700", "Centroid": { "@x": "1000", "@y": "2000" },
                                   "Origin": { "@x": "1000", "@y": "2000" } } } },
        "tt:Event": { "Counting": [{ "@RuleName": "Door", "@In": "3", "@Out": "1" },
                                   { "@RuleName": "Path", "@In": "1", "@Out": "0" }] } } }
}

var metjProject = { CamH: 3000, Cx: 960, Cy: 540, H: 1080, Offsetx: 0, Offsety: 0, W: 1920, f: 1000, Tilt: 30 }

function metjObjects() {
    return [
        { Id: 3, Centroid: { x: 1000, y: 4000 }, Origin: { x: 1000, y: 4000 }, Height: 1700 },
        { Id: 4, Face: { Rectangle: { x: 999, y: 1998, w: 3333, h: 4444 } } },
        { Id: 5, Behaviour: "Missing", Pos2D: jsonLine([[1000, 1000], [2000, 1000], [2000, 2000]]) },
        { Id: 6, Behaviour: ["Walking", "Unattended"], Pos2D: jsonLine([[5000, 5000], [6000, 5000], [6000, 6000]]) },
        { Id: 7, Behaviour: "Missing", Pos2D: jsonLine([[1000, 1000], [2000, 1000]]) }
    ]
}

function metjFrame(stitch) {
    var out = { Tag: "MetaData", Project: metjProject,
                Frame: [{ Objects: metjObjects(), CellMotion: { Layout: { Width: 8, Height: 2 }, ActiveCells: "AaAB" } },
                        { Objects: [{ Id: 9, Centroid: { x: 0, y: 4000 }, Origin: { x: 0, y: 4000 }, Height: 1 }] }] }
    if (stitch)
        out.Stitch = [{ Objects: metjObjects() }]
    return out
}

function metjEvent(type) {
    var ground = function (x, y) { return jsonLine([[x, y], [x + 500, y], [x + 500, y + 500]]) }
    var objects = [{ Type: "Missing", Polygon: ground(0, 4000) }, { Type: "Person", Polygon: ground(500, 4000) }]
    var data = {
        Counting: { RuleType: "Counting", CountingInfo: [{ RuleName: "Door", In: 3, Out: "x" },
                                                         { RuleName: "Path", In: "2", Out: 0 }] },
        BehaviorAlarm: { RuleType: "BehaviorAlarm", BehaviorAlarmInfo: { RuleName: "Yard", Objects: objects } },
        CellMotion: { RuleType: "CellMotion", CellMotionInfo: [{ RuleName: "Gate", Status: 1 },
                                                               { RuleName: "Door", Status: 0 }] },
        IntrusionDetection: { RuleType: "IntrusionDetection", BehaviorAlarmInfo: [{ RuleName: "Yard" }] },
        UnattendedObjectDetection: { RuleType: "UnattendedObjectDetection",
                                     BehaviorAlarmInfo: { RuleName: "Yard", Objects: objects } }
    }
    return { Tag: "Event", Data: [data[type]] }
}

// The person-detection area over the ground polygon fov3d (world units) seen by a camera 3 m up.
function humanArea(fov3d) {
    return { Project: { CamH: 3000, Cx: 960, Cy: 540, H: 1080, Offsetx: 0, Offsety: 0, W: 1920, f: 1000, Tilt: 60 },
             Fov: { Fov: jsonLine([[0, 0], [10000, 0], [10000, 10000], [0, 10000]]),
                    Fov3D: fov3d.map(function (p) { return { x: p[0], y: p[1] } }) } }
}
var groundArea = [[-2000, -6000], [2000, -6000], [2000, -1000], [-2000, -1000]]

// Every layer at once, for the painting order.
function everything() {
    return { motionDetectionAlerts: [[{ x: 0.1, y: 0.1 }, { x: 0.2, y: 0.2 }]], rules: simple(sampleRules),
             humanDetectionArea: humanArea(groundArea), metj: metjFrame(false) }
}

// ---- random trees ----

// A small seeded generator (mulberry32): the same seed gives the same trees.
function random(seed) {
    var a = seed >>> 0
    return function () {
        a = (a + 0x6d2b79f5) >>> 0
        var t = a
        t = Math.imul(t ^ (t >>> 15), t | 1)
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296
    }
}

function seedFor(field) {
    switch (field) {
    case "rules": return soap(sampleRules)
    case "jsonRules": return jsonRules
    case "metadata": return onvifProjected()
    case "metj": return metjFrame(true)
    case "humanDetectionArea": return humanArea(groundArea)
    default: return [[{ x: 0.1, y: 0.1 }, { x: 0.2, y: 0.2 }]]
    }
}

// A copy of tree with some values broken: keys dropped, texts for numbers, NaN and infinities,
// a long list (one per tree), deep nesting, wrong types.
var longLists = 0
function mutate(rnd, tree, depth) {
    if (depth === 0)
        longLists = 1
    var r = rnd()
    if (depth > 0 && r < 0.04) {
        var odd = [undefined, null, "x", "", NaN, Infinity, -Infinity, 1e308, -1, true, {}, [], "1e999", "NaN"]
        return odd[Math.floor(rnd() * odd.length)]
    }
    if (r < 0.06) {
        var deep = tree
        for (var d = 0; d < 60; ++d)
            deep = d % 2 ? { "tt:Point": deep } : [deep]
        return deep
    }
    if (Array.isArray(tree)) {
        var list = tree.map(function (e) { return mutate(rnd, e, depth + 1) })
        if (rnd() < 0.05 && list.length > 0 && longLists-- > 0)
            for (var n = 0; n < 300; ++n)
                list.push(list[n % list.length])
        return list
    }
    if (tree !== null && typeof tree === "object") {
        var out = {}
        Object.keys(tree).forEach(function (k) {
            if (rnd() < 0.08)
                return
            out[k] = mutate(rnd, tree[k], depth + 1)
        })
        return out
    }
    if (typeof tree === "number" && rnd() < 0.1)
        return String(tree)
    if (typeof tree === "string" && rnd() < 0.1)
        return Number(tree) * 1e6
    return tree
}

// A camera 3 m up looking down at 60 degrees at two people, a face and a missing bag, with motion
// cells: the metadata of the screenshot.
function metjScene() {
    var project = { CamH: 3000, Cx: 960, Cy: 540, H: 1080, Offsetx: 0, Offsety: 0, W: 1920, f: 1000, Tilt: 60 }
    return { Tag: "MetaData", Project: project, Frame: [{
        Objects: [{ Id: 3, Centroid: { x: -600, y: -3000 }, Origin: { x: -600, y: -3000 }, Height: 1750 },
                  { Id: 8, Centroid: { x: 900, y: -4200 }, Origin: { x: 900, y: -4200 }, Height: 1600 },
                  { Id: 4, Face: { Rectangle: { x: 8300, y: 1200, w: 700, h: 1000 } } },
                  { Id: 5, Behaviour: "Missing", Pos2D: jsonLine([[6600, 6200], [7600, 6200], [7600, 7200], [6600, 7200]]) }],
        CellMotion: { Layout: { Width: 8, Height: 6 }, ActiveCells: "AaAB" } }] }
}

// The crossing of the rule "Gate" as the stream reports it.
function crossing(rule) {
    return onvifEvent({ topic: "tns1:RuleEngine/LineDetector/KRVN_Crossed", source: [["Rule", rule]] })
}
