import QtQuick 2.15
import "../../Common/ScreenViewer/ScreenDisplayControl.js" as Ctrl

// Sizes of the send-to-screen map, worked out again whenever the screen list changes.
QtObject {
    property var screenInfoList: []
    property size originalBoundarySize: Qt.size(1, 1)
    property size maxResolution: Qt.size(1, 1)
    property size dispAreaSize: Qt.size(1, 1)
    property size dispBoundarySize: Qt.size(1, 1)
    // Desktop pixels to map pixels (0 for an empty desktop).
    readonly property real resizeRatio: originalBoundarySize.width > 0
                                        ? dispBoundarySize.width / originalBoundarySize.width : 0

    function updateScreenInfo() {
        originalBoundarySize = Ctrl.desktopBoundary(screenInfoList)
        maxResolution = Ctrl.maxResolution(screenInfoList)
        dispAreaSize = Ctrl.displayArea(originalBoundarySize, maxResolution)
        dispBoundarySize = Ctrl.displayBoundary(originalBoundarySize, dispAreaSize)
    }

    onScreenInfoListChanged: updateScreenInfo()
    Component.onCompleted: updateScreenInfo()
}
