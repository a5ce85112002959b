import QtQuick 2.15
import "."

// The live menu of a video-wall client: only what acts on the picture itself.
LiveViewRightClickMenu {
    objectName: "matrixLiveViewRightClickMenu"
    videoWallClient: true
}
