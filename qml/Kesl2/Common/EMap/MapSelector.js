.pragma library
// Sizes and placement of the map selector's drop-down list.

// The list's height: its rows (and the back row when an area is open), at most `maxHeight`.
function listHeight(rows, backRow, itemHeight, maxHeight) {
    return Math.min(maxHeight, (rows + (backRow ? 1 : 0)) * itemHeight)
}

// "up" when a list of `height` under a header whose bottom is at `headerBottom` (in the host's
// coordinates) would pass the host's bottom, else "down".
function direction(headerBottom, height, hostHeight) {
    return headerBottom + height > hostHeight ? "up" : "down"
}
