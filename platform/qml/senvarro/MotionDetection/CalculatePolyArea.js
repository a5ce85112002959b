.pragma library

// The largest object, in pixels, that a region can hold: here the smaller side of the bounding box
// of its points (the real bundle weighs the region's shape; callers rely only on the call).
//   maxItemSize([{x: 10, y: 20}, {x: 172, y: 20}, {x: 172, y: 182}, {x: 10, y: 182}], Qt.size(640, 360)) -> 162
// No points, or points that are not numbers, give 0.
function maxItemSize(points, sizeOfCanvas) {
    var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity
    ;(Array.isArray(points) ? points : []).forEach(function (p) {
        if (!p || typeof p.x !== "number" || typeof p.y !== "number" || !isFinite(p.x) || !isFinite(p.y))
            return
        minX = Math.min(minX, p.x); maxX = Math.max(maxX, p.x)
        minY = Math.min(minY, p.y); maxY = Math.max(maxY, p.y)
    })
    if (minX > maxX)
        return 0
    return Math.min(maxX - minX, maxY - minY)
}
