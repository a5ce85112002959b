import QtQuick 2.15
import "."

// The playback menu of a video-wall client: the picture, bookmarks and synchronised play.
PlaybackRightClickMenu {
    objectName: "matrixPlaybackRightClickMenu"
    videoWallClient: true
}
