.pragma library
// The digital zoom's numbers: the percentage steps, the region kept inside the overview, and where
// a requested point lies in the overview. Sizes are {width, height}; points {x, y}.

var minPercentage = 100
var maxPercentage = 400
var step = 25

function finite(v) { return typeof v === "number" && isFinite(v) }

function stepped(percentage, direction) {
    return Math.max(minPercentage, Math.min(maxPercentage, percentage + direction * step))
}

// A requested scale as a percentage of the steps within 100 to 400; null when it is not a number.
// Up to 4 it is a ratio (2: 200 %), above a percentage.
function percentageOf(scale) {
    var n = Number(scale)
    if (!finite(n))
        return null
    if (n <= maxPercentage / minPercentage)
        n *= minPercentage
    return Math.max(minPercentage, Math.min(maxPercentage, Math.round(n / step) * step))
}

// The region's size: the picture's size in the overview (the overview is sized to the picture)
// at the percentage.
function regionSize(overview, percentage) {
    return { width: overview.width * minPercentage / percentage, height: overview.height * minPercentage / percentage }
}

function clampAxis(v, half, length) {
    if (!finite(v))
        v = length / 2
    return half * 2 >= length ? length / 2 : Math.max(half, Math.min(length - half, v))
}

// The centre moved so that the region stays inside the overview.
function clampCentre(centre, region, overview) {
    return { x: clampAxis(centre.x, region.width / 2, overview.width),
             y: clampAxis(centre.y, region.height / 2, overview.height) }
}

// Where a requested point lies in the overview: null without a number for x or y. A point with a
// positive width and height is a position in a picture of that size, mapped through the region's
// size; any other point is a position in the overview itself (a size of 0, below 0 or not a number
// would leave no position at all).
function overviewPoint(point, region) {
    if (!point || !finite(point.x) || !finite(point.y))
        return null
    var w = point.width, h = point.height
    if (finite(w) && finite(h) && w > 0 && h > 0)
        return { x: Math.floor(point.x * region.width / w), y: Math.floor(point.y * region.height / h) }
    return { x: point.x, y: point.y }
}

// The overview's size for a cell: a fifth of its height, as wide as the picture's ratio (the
// video's with the original ratio, else the cell's).
function overviewSize(cell, video, originalRatio) {
    var h = cell.height / 5
    var ratio = originalRatio && video.width > 0 && video.height > 0 ? video.width / video.height
              : cell.height > 0 ? cell.width / cell.height : 0
    return { width: h * ratio, height: h }
}
