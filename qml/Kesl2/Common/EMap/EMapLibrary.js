.pragma library
.import "../../js/DeviceQueryTypes.js" as T

// What the e-map canvas reads out of a map's items document: which component an item record
// makes, the defaults of its missing props, the icon of a camera and the marker of an input or
// output.
//
//   componentOf({widgetType: "CameraDragItem", props: {...}})   -> "widgets/CameraDragItem.qml"
//   componentOf({widgetType: "../Secret"})                      -> ""   (the record is skipped)

// The item kinds a document may name. The name picks a file of the canvas, so it is only ever
// looked up here, never joined into a path as it came.
var _kinds = {
    CameraDragItem: "widgets/CameraDragItem.qml",
    DIDODragItem: "widgets/DIDODragItem.qml",
    RegionDragItem: "widgets/RegionDragItem.qml"
}

function componentOf(record) {
    var type = record && typeof record.widgetType === "string" ? record.widgetType : ""
    return Object.prototype.hasOwnProperty.call(_kinds, type) ? _kinds[type] : ""
}

// Defaults of the props a record leaves out, per kind. A camera without fov_distance takes its
// shape's own default (FOVLib).
var _defaults = {
    CameraDragItem: { cameraType: T.CameraTypeEnum.box, nodeID: "", iconColor: "#fef102", fov_type: 0,
                      fov_angle: 45, fov_rotation: 45 },
    DIDODragItem: { sourceNodeId: "", nodeID: "", didoIndex: 0, didoType: 0, didoValue: 0,
                    iconColor: "#616161", alarmColor: "#616161", iconShapeName: "IOShapeDI" },
    RegionDragItem: { mapID: "", mapName: "", iconColor: "orange", fov_type: 3, fov_distance: 100 }
}

// The record's props over the kind's defaults; a prop of another type than its default's is
// dropped (with a line in `problems`) and the default stands. A map holds a thousand records, so
// each kind's keys are listed once (indexed loops over key lists, not for-in).
var _defaultKeys = {}
function _keysOf(type, defaults) {
    var keys = _defaultKeys[type]
    if (!keys) {
        keys = { list: Object.keys(defaults), has: Object.create(null) }
        for (var i = 0; i < keys.list.length; ++i)
            keys.has[keys.list[i]] = true
        _defaultKeys[type] = keys
    }
    return keys
}

function propsOf(record, problems) {
    var type = record.widgetType
    var defaults = _defaults[type] || {}
    var keys = _keysOf(type, defaults)
    var given = record.props
    var out = {}
    for (var i = 0; i < keys.list.length; ++i)
        out[keys.list[i]] = defaults[keys.list[i]]
    if (given === undefined || given === null)
        return out
    if (typeof given !== "object" || Array.isArray(given)) {
        problems.push("props of a " + type + " are not an object")
        return out
    }
    var names = Object.keys(given)
    for (var j = 0; j < names.length; ++j) {
        var k = names[j], v = given[k]
        if (keys.has[k] !== true || typeof v === typeof defaults[k])
            out[k] = v
        else
            problems.push(type + " prop " + k + " is a " + typeof v + ", not a " + typeof defaults[k])
    }
    return out
}

// The anchor of a record, or null when it has none that is a number.
function anchorOf(record) {
    var x = record.originalX, y = record.originalY
    if (typeof x !== "number" || typeof y !== "number" || !isFinite(x) || !isFinite(y))
        return null
    return { x: x, y: y }
}

function getCameraIcon(cameraType) {
    switch (cameraType) {
    case T.CameraTypeEnum.box: return "qrc:/Kesl2/img/icon_emap_camera.svg"
    case T.CameraTypeEnum.bullet: return "qrc:/Kesl2/img/icon_emap_camera_Bullets.svg"
    case T.CameraTypeEnum.miniBox: return "qrc:/Kesl2/img/icon_emap_camera_Minibox.svg"
    case T.CameraTypeEnum.ptz_speedDome: return "qrc:/Kesl2/img/icon_emap_camera_PTZ.svg"
    case T.CameraTypeEnum.mobileDome: return "qrc:/Kesl2/img/icon_emap_camera_MobileDome.svg"
    case T.CameraTypeEnum.fisheye: return "qrc:/Kesl2/img/icon_emap_camera_PanoramicFisheye.svg"
    case T.CameraTypeEnum.fixedDome: return "qrc:/Kesl2/img/icon_emap_camera_FixedDome.svg"
    case T.CameraTypeEnum.videoServer: return "qrc:/Kesl2/img/icon_emap_camera_videoServer.svg"
    case T.CameraTypeEnum.multiAngle: return "qrc:/Kesl2/img/icon_emap_camera_ma.svg"
    default: return "qrc:/Kesl2/img/icon_emap_camera_Cube.svg"
    }
}

// The marker shapes an input or output may take; another name gets the default bar.
var ioShapes = ["IOShapeDI", "IOShapeDO", "IOShapeCircle", "IOShapeSquare", "IOShapeTriangle",
                "IOShapePentagon", "IOShapeStar"]

function ioShapeOf(name) {
    return ioShapes.indexOf(name) >= 0 ? name : "IOShapeDI"
}

// The markers' geometry: each shape inside an 18-pixel block, with room for a 4-pixel highlight
// on each side of it.
var ioShapeBlockSize = 18
var ioShapeHighlightWidth = 4

function _rectCorners(x, y, w, h) {
    return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]
}

// The corners of a regular star or polygon of `n` points around the block's middle, the first one
// at the top; `inner` > 0 puts a point at that radius between each two.
function _starPoints(s, n, outer, inner) {
    var pts = []
    var steps = inner > 0 ? 2 * n : n
    for (var i = 0; i < steps; ++i) {
        var r = inner > 0 && i % 2 === 1 ? inner : outer
        var a = -Math.PI / 2 + i * 2 * Math.PI / steps
        pts.push([s / 2 + r * Math.cos(a), s / 2 + r * Math.sin(a)])
    }
    return pts
}

// A circle of radius r round the block's middle, smooth at this size.
function _circlePoints(s, r) { return _starPoints(s, 48, r, 0) }

// The outline of each marker as points [x, y] over the block [0, s] x [0, s].
function _ioShapeCorners(name) {
    var s = ioShapeBlockSize
    switch (ioShapeOf(name)) {
    case "IOShapeDO": return _circlePoints(s, s / 2 - 2)                          // a ring, 4 pixels wide
    case "IOShapeCircle": return _circlePoints(s, s / 2 - 0.5)
    case "IOShapeSquare": return _rectCorners(0.5, 0.5, s - 1, s - 1)
    case "IOShapeTriangle": return [[s / 2, 0.5], [s - 0.5, s - 0.5], [0.5, s - 0.5]]
    case "IOShapePentagon": return _starPoints(s, 5, s / 2 - 0.5, 0)            // a corner up
    case "IOShapeStar": return _starPoints(s, 5, s / 2 - 0.5, s / 4)           // five points
    default: return _rectCorners((s - 10) / 2, 0, 10, s)                         // an input: a 10 x 18 bar
    }
}

// The ring's width of a marker drawn as its outline alone (0: a filled shape).
function ioShapeRingWidth(name) {
    return ioShapeOf(name) === "IOShapeDO" ? 4 : 0
}

// A marker's outline in its item's own pixels (the block moved in by the highlight's room), closed.
// Every marker of a shape has the same outline: each is made once.
var _outlines = {}
function ioShapeOutline(name) {
    var key = ioShapeOf(name)
    if (!_outlines[key]) {
        var corners = _ioShapeCorners(key), out = []
        for (var i = 0; i < corners.length; ++i)
            out.push(Qt.point(corners[i][0] + ioShapeHighlightWidth, corners[i][1] + ioShapeHighlightWidth))
        out.push(out[0])
        _outlines[key] = out
    }
    return _outlines[key]
}
