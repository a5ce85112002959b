.pragma library

// The arithmetic of the fields of view: limits, the sector's corners and what the edit handles and
// the rotation dial give. Angles in degrees; screen y grows downwards, so a rotation turns clockwise.

var minAngle = 10
var maxAngle = 175

// fov_type -> shape component, default and minimum distance
var shapes = {
    1: { component: "FOV_Normal.qml", defaultDistance: 110, minDistance: 20 },
    2: { component: "FOV_360.qml", defaultDistance: 50, minDistance: 20 },
    3: { component: "FOV_Rect.qml", defaultDistance: 50, minDistance: 30 }
}

function shapeOf(fovType) {
    return shapes[fovType] || null
}

// widgetType -> the fov_type values that give that kind of item a field of view
var typesOf = {
    CameraDragItem: [1, 2],
    RegionDragItem: [3]
}

// Whether a record's props give an item of that kind a field of view.
function hasField(widgetType, props) {
    var types = typesOf[widgetType]
    return !!props && !!types && types.indexOf(props.fov_type) >= 0 && !!shapeOf(props.fov_type)
}

// The field of view a record's props give an item of that kind at (x, y): {x, y, fovType, distance,
// angle, rotationAngle}, or null when it has none. What the item makes and what the map's layer
// draws before the item is made (planField), so that both give the same shape.
function fieldOf(widgetType, props, x, y) {
    if (!hasField(widgetType, props))
        return null
    return {
        x: x, y: y, fovType: props.fov_type,
        distance: clampDistance(props.fov_type, props.fov_distance),
        angle: typeof props.fov_angle === "number" ? clampAngle(props.fov_angle) : 45,
        // only a sector points somewhere
        rotationAngle: props.fov_type === 1 && typeof props.fov_rotation === "number" ? props.fov_rotation : 0
    }
}

// The same field as six numbers appended to `out` (fovType, x, y, distance, angle, rotationAngle;
// all 0 for none), as the map's layer takes its plans: a map of a thousand items makes no object
// per item for them.
function planField(out, widgetType, props, x, y) {
    if (!hasField(widgetType, props)) {
        out.push(0, 0, 0, 0, 0, 0)
        return
    }
    var t = props.fov_type
    out.push(t, x, y, clampDistance(t, props.fov_distance),
             typeof props.fov_angle === "number" ? clampAngle(props.fov_angle) : 45,
             t === 1 && typeof props.fov_rotation === "number" ? props.fov_rotation : 0)
}

function clampAngle(a) {
    return Math.max(minAngle, Math.min(maxAngle, a))
}

// A distance of the type: the default when none is given, never under the minimum.
function clampDistance(fovType, d) {
    var s = shapeOf(fovType)
    if (!s)
        return d
    if (typeof d !== "number" || !isFinite(d))
        return s.defaultDistance
    return Math.max(s.minDistance, d)
}

// Half the far edge of a sector of that angle at that distance.
function halfSpan(distance, angle) {
    return distance * Math.tan(clampAngle(angle) * Math.PI / 360)
}

// The sector's angle from a side handle `dy` above or below its middle line at `distance`.
function angleFromHandle(dy, distance) {
    if (distance <= 0)
        return maxAngle
    return clampAngle(2 * Math.atan(Math.abs(dy) / distance) * 180 / Math.PI)
}

// The rotation the dial gives for the mouse at (dx, dy) from its centre, dy counted upwards.
function rotationFromDial(dx, dy) {
    if (dx === 0)
        return dy > 0 ? -90 : 90
    var a = Math.abs(Math.atan(dy / dx) * 180 / Math.PI)
    if (dx > 0)
        return dy > 0 ? -a : a
    return dy > 0 ? 180 + a : 180 - a
}
