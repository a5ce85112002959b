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
