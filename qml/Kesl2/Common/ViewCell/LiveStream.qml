import QtQuick 2.15
import "../../KorvQuick/KvViewCell"

// Maps the 0-based stream indexes of menus and the stream chooser onto a tile's 1-based stream
// number; a live playing tile switches its stream at once, any other only remembers it.
QtObject {
    property var viewCell: null

    function setCameraStreamIndex(s) {
        if (!viewCell || s + 1 === viewCell.streamIdx)
            return
        if (viewCell.isLive && viewCell.playState === KvViewCellPlayState.playing)
            viewCell.switchLiveStream(s + 1)
        else
            viewCell.streamIdx = s + 1
    }

    function getCameraStreamIndex() {
        return viewCell ? viewCell.streamIdx - 1 : -1
    }
}
