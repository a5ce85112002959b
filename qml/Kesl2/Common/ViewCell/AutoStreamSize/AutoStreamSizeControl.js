.pragma library

// Which of a camera's streams fits a cell of a given size best. Sizes are {width, height}.
//   autoStreamIndex({width: 800, height: 450}, [1920x1080, 1280x720, 640x360], false) -> 1
// (no stream within 10 % of the cell; 1280x720 is the smallest one larger than it).

function _area(s) {
    return s.width * s.height
}

// The index of the largest stream, the first of equal ones; -1 for none.
function _largest(streams) {
    var best = -1
    for (var i = 0; i < streams.length; ++i)
        if (best < 0 || _area(streams[i]) > _area(streams[best]))
            best = i
    return best
}

function _fits(cell, stream) {
    return stream.width > 0 && stream.height > 0
            && Math.abs(cell.width - stream.width) / stream.width <= 0.1
            && Math.abs(cell.height - stream.height) / stream.height <= 0.1
}

// The stream index for the cell, or -1 without streams. The single view takes the largest stream;
// otherwise the first stream within 10 % of the cell in both directions, else the smallest stream
// larger than the cell, else the largest.
function autoStreamIndex(viewCellSize, streamResolutions, isSingleView) {
    var streams = streamResolutions || []
    if (streams.length === 0)
        return -1
    if (isSingleView)
        return _largest(streams)
    var i
    for (i = 0; i < streams.length; ++i)
        if (_fits(viewCellSize, streams[i]))
            return i
    var cellArea = _area(viewCellSize), best = -1
    for (i = 0; i < streams.length; ++i)
        if (_area(streams[i]) > cellArea && (best < 0 || _area(streams[i]) < _area(streams[best])))
            best = i
    return best >= 0 ? best : _largest(streams)
}
