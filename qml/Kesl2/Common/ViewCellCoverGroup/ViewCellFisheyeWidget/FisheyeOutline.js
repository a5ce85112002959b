.pragma library
// Where the region views lie on the undewarped circle, and the way back from a point of the
// circle to a view direction. lens: {cx, cy, r} in picture pixels and the picture's resolution
// {w, h}; the circle cell shows the whole picture stretched to its size.

// A view's dewarp region (fractions of the square around the circle) in circle-cell pixels.
function outlineInCell(region, lens, res, cellW, cellH) {
    if (!Array.isArray(region) || !(lens.r > 0) || !(res.w > 0) || !(res.h > 0))
        return []
    return region.map(function (p) {
        var px = lens.cx - lens.r + p.x * 2 * lens.r
        var py = lens.cy - lens.r + p.y * 2 * lens.r
        return { x: px / res.w * cellW, y: py / res.h * cellH }
    })
}

// The pan and tilt that put a picture point (fractions of the picture) at a view's centre, for
// the mounting's numbers of FisheyeData.mountType (wall 0, ceiling 1, floor 2). The lens is
// equidistant: the distance from the centre is the angle off the axis, the rim 90 degrees.
function panTiltAt(fx, fy, lens, res, mount) {
    var dx = fx * res.w - lens.cx, dy = fy * res.h - lens.cy
    var theta = Math.min(1, Math.hypot(dx, dy) / lens.r) * Math.PI / 2
    var phi = Math.atan2(dy, dx)
    var deg = 180 / Math.PI
    if (mount === 0) {
        var d = [Math.sin(theta) * Math.cos(phi), Math.sin(theta) * Math.sin(phi), Math.cos(theta)]
        return { pan: Math.atan2(d[0], d[2]) * deg, tilt: Math.asin(-d[1]) * deg }
    }
    var elevation = 90 - theta * deg
    return { pan: ((phi * deg) % 360 + 360) % 360, tilt: mount === 2 ? -elevation : elevation }
}
