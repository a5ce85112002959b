import QtQml 2.15

// One axis of the drag filter. A pointer that shakes back by a pixel or so must not make the
// window judder, so a reversal is followed only once it lasts more than changeDirectionThreshold
// moves in a row.
QtObject {
    property int changeDirectionThreshold: 3
    property real startPosition: 0
    property int direction: 0          // -1 negative, 0 none, 1 positive
    property int againstCount: 0

    signal moveFor(real diff)

    function reset() {
        direction = 0
        againstCount = 0
    }
    function move(pos) {
        var diff = pos - startPosition
        if (diff === 0)
            return
        var sign = diff < 0 ? -1 : 1
        if (direction === 0 || direction === sign) {
            direction = sign
            againstCount = 0
            moveFor(diff)
            return
        }
        againstCount += 1
        if (againstCount > changeDirectionThreshold) {
            direction = sign
            againstCount = 0
            moveFor(diff)
        }
    }
}
