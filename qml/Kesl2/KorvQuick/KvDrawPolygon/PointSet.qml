import QtQuick 2.15

// The points of all polygons in drawing order: polygon after polygon, each contiguous from its
// first point, the rubber-band point (while drawing) at the very end.
QtObject {
    property var points: []
    readonly property int count: points.length

    function append(p) { points.push(p); pointsChanged() }
    function getObj(i) { return points[i] }
    function get(i) { return points[i] === undefined ? undefined : points[i].recordJSON() }
    // takes the point out of the set; the caller destroys it
    function remove(i) {
        var p = points.splice(i, 1)[0]
        pointsChanged()
        return p
    }
    function moveToEnd(from, n) {
        var moved = points.splice(from, n)
        points = points.concat(moved)
    }
    function clear() { points = [] }
    function indexOf(p) { return points.indexOf(p) }
}
