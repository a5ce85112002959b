import QtQuick 2.15
import "DigitalZoomMath.js" as ZoomMath

// The digital zoom of a camera cell: opened by two turns of the wheel up over the cell (or by the
// cell's menu and shortcut), it enlarges a region of the picture with an overview, zoom buttons
// and the percentage shown for a moment after each change. Closing leaves nothing of it behind.
Item {
    id: root

    readonly property int percentage: zoom.percentage
    readonly property bool launched: core.launched
    property bool showDigitalZoomCtrl: false
    property real topBtnMargin: 40
    property real globalViewMaxButtonSize: 40
    property Item videoSource: null
    property bool originalRatio: false
    property var hostWindow: null
    readonly property alias digitalZoom: zoom

    signal pressed(var pos, int btnType)
    signal released(var pos)
    signal dragging(real x, real y)

    function zoomIn() { if (core.launched) zoom.zoomIn() }
    function zoomOut() { if (core.launched) zoom.zoomOut() }
    function setScale(ratio) { zoom.setScale(ratio) }

    // point: a position in the overview, or {x, y, width, height} in a picture of that size; none
    // keeps the current centre.
    function open(point, scale) {
        var at = null
        if (point !== undefined && point !== null) {
            at = ZoomMath.overviewPoint(point, { width: zoom.roiSize.width, height: zoom.roiSize.height })
            if (!at) {
                core.log("Open digital zoom cover without point x or y")
                return
            }
        }
        core.launched = true
        zoom.open(at, scale)
        ratio.show()
    }

    function close() {
        core.launched = false
        core.wheelSum = 0
        zoom.reset()
    }
    function reset() { zoom.reset() }

    function getDZInfo() {
        if (!core.launched)
            return { launched: false, percentage: 100, ROICenter: { x: 0, y: 0, width: 1, height: 1 } }
        var c = zoom.roiCenter, s = zoom.roiSize
        return { launched: true, percentage: zoom.percentage,
                 ROICenter: { x: c.x, y: c.y, width: s.width, height: s.height },
                 ROICenterRatioOfGV: { x: zoom.globalViewWidth > 0 ? c.x / zoom.globalViewWidth : 0.5,
                                       y: zoom.globalViewHeight > 0 ? c.y / zoom.globalViewHeight : 0.5 } }
    }

    function getGlobalViewSize() { return { width: zoom.globalViewWidth, height: zoom.globalViewHeight } }

    QtObject {
        id: core
        property bool launched: false
        property real wheelSum: 0

        function log(text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "DZCovver", text)
        }
    }

    // The wheel over a closed cell: a notch up starts a sum that a second one within two seconds
    // opens; turns down are the cell's.
    MouseArea {
        objectName: "dzLaunchWheel"
        anchors.fill: parent
        enabled: !core.launched
        acceptedButtons: Qt.NoButton
        onWheel: {
            if (wheel.angleDelta.y <= 0) {
                wheel.accepted = false
                return
            }
            if (core.wheelSum > 60) {
                wheelSum.stop()
                core.wheelSum = 0
                root.open()
                return
            }
            core.wheelSum += wheel.angleDelta.y
            wheelSum.restart()
        }
    }

    Timer {
        id: wheelSum
        objectName: "dzWheelTimer"
        interval: 2000
        onTriggered: core.wheelSum = 0
    }

    DigitalZoomWithControlButtons {
        id: zoom
        objectName: "dzZoom"
        anchors.fill: parent
        turnOn: core.launched
        videoSource: root.videoSource
        originalRatio: root.originalRatio
        showGlobalView: root.showDigitalZoomCtrl
        showButtons: root.showDigitalZoomCtrl
        topBtnMargin: root.topBtnMargin
        gvMaxButtonSize: root.globalViewMaxButtonSize
        hostWindow: root.hostWindow
        onPressed: root.pressed(pos, btnType)
        onReleased: root.released(pos)
        onDragging: root.dragging(x, y)
        onScrollToClose: root.close()
    }

    ViewCellDigitalZoomRatioCover {
        id: ratio
        objectName: "dzRatioCover"
        anchors.fill: parent
        percentage: zoom.percentage
        visible: core.launched
    }
}
