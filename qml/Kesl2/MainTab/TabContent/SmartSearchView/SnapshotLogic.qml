import QtQuick 2.15
import "../../../js/Common.js" as Common

// What a result tile shows of its row: where the motion triggered, scaled from the source picture
// to the tile, and the activity's length as text.
QtObject {
    // {x, y, width, height} in source pixels, of a source picture {width, height}, on a tile of
    // tileWidth x tileHeight; a zero rectangle when the source size is unknown.
    function scaledRegion(region, resolution, tileWidth, tileHeight) {
        var r = region || {}
        var s = resolution || {}
        var sw = Number(s.width), sh = Number(s.height)
        if (!(sw > 0) || !(sh > 0))
            return Qt.rect(0, 0, 0, 0)
        return Qt.rect(Number(r.x || 0) / sw * tileWidth, Number(r.y || 0) / sh * tileHeight,
                       Number(r.width || 0) / sw * tileWidth, Number(r.height || 0) / sh * tileHeight)
    }
    function durationText(seconds) { return Common.secondToFormatString(seconds) }
}
