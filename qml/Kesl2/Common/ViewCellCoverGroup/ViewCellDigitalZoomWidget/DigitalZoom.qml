import QtQuick 2.15
import "../../Button"
import "DigitalZoomMath.js" as ZoomMath

// The digital zoom of a cell: the region of interest of the video item (videoSource) stretched over
// the whole cell, and a small overview of the whole picture in the bottom-right corner with the
// region marked. The region is kept in the overview's pixels; the mouse drags it (on the enlarged
// view the picture follows the hand), centres it (in the overview) and zooms it (wheel).
Item {
    id: root

    property bool turnOn: false
    property Item videoSource: null
    property bool originalRatio: false
    property bool showGlobalView: true
    property real gvMaxButtonSize: 40

    readonly property int percentage: core.percentage
    readonly property real globalViewWidth: core.gvSize.width
    readonly property real globalViewHeight: core.gvSize.height
    readonly property point roiCenter: Qt.point(core.centre.x, core.centre.y)
    readonly property size roiSize: Qt.size(core.region.width, core.region.height)
    readonly property bool globalViewShown: globalView.visible
    readonly property bool globalViewMinimized: core.minimized
    // The buttons are made the first time the zoom turns on: every camera cell has a zoom, and
    // most are never used.
    readonly property bool buttonsWanted: turnOn || core.wasOn

    signal pressed(var pos, int btnType)
    signal released(var pos)
    signal dragging(real x, real y)
    signal minimizeGlobalView()
    signal maximizeGlobalView()
    signal scrollToClose()

    function zoomIn() { setScale(ZoomMath.stepped(core.percentage, 1)) }
    function zoomOut() { setScale(ZoomMath.stepped(core.percentage, -1)) }
    function setScale(ratio) {
        var p = ZoomMath.percentageOf(ratio)
        if (p === null)
            return
        core.percentage = p
        core.centreIn(core.centre)
    }
    // Centres the region at a point of the overview (null: where it is).
    function open(point, scale) {
        if (scale !== undefined && scale !== null)
            setScale(scale)
        core.centreIn(point || core.centre)
    }
    onTurnOnChanged: if (turnOn) core.wasOn = true

    function reset() {
        core.minimized = false
        core.percentage = ZoomMath.minPercentage
        core.centre = { x: core.gvSize.width / 2, y: core.gvSize.height / 2 }
    }

    QtObject {
        id: core

        property int percentage: ZoomMath.minPercentage
        property bool minimized: false
        property bool wasOn: false
        property var centre: ({ x: NaN, y: NaN })
        readonly property var gvSize: ZoomMath.overviewSize(
                                            { width: root.width, height: root.height },
                                            root.videoSource ? { width: root.videoSource.width, height: root.videoSource.height }
                                                             : { width: 0, height: 0 },
                                            root.originalRatio)
        readonly property var region: ZoomMath.regionSize(gvSize, percentage)
        property var lastOverview: ({ width: 0, height: 0 })
        property point last: Qt.point(0, 0)

        function centreIn(point) { centre = ZoomMath.clampCentre(point, region, gvSize) }

        // A resized overview takes the centre with it.
        onGvSizeChanged: {
            var was = lastOverview
            lastOverview = gvSize
            if (was.width > 0 && was.height > 0)
                centreIn({ x: centre.x * gvSize.width / was.width, y: centre.y * gvSize.height / was.height })
            else
                centreIn(centre)
        }
        onRegionChanged: centreIn(centre)
    }

    // The enlarged region over the whole cell; the cell's own picture is hidden behind it.
    ShaderEffectSource {
        id: enlarged
        objectName: "dzEnlargedView"
        anchors.fill: parent
        visible: root.turnOn && !!root.videoSource
        sourceItem: root.turnOn ? root.videoSource : null
        hideSource: root.turnOn
        readonly property real sx: root.videoSource && core.gvSize.width > 0 ? root.videoSource.width / core.gvSize.width : 0
        readonly property real sy: root.videoSource && core.gvSize.height > 0 ? root.videoSource.height / core.gvSize.height : 0
        sourceRect: Qt.rect((core.centre.x - core.region.width / 2) * sx, (core.centre.y - core.region.height / 2) * sy,
                            core.region.width * sx, core.region.height * sy)
    }

    MouseArea {
        objectName: "dzViewMouse"
        anchors.fill: parent
        enabled: root.turnOn
        acceptedButtons: Qt.LeftButton
        onPressed: {
            core.last = Qt.point(mouse.x, mouse.y)
            root.pressed(Qt.point(mouse.x, mouse.y), mouse.button)
        }
        onPositionChanged: {
            if (mouse.x < 0 || mouse.y < 0 || mouse.x > width || mouse.y > height)
                return
            var k = ZoomMath.minPercentage / core.percentage
            core.centreIn({ x: core.centre.x - (mouse.x - core.last.x) * core.gvSize.width / width * k,
                            y: core.centre.y - (mouse.y - core.last.y) * core.gvSize.height / height * k })
            core.last = Qt.point(mouse.x, mouse.y)
            root.dragging(mouse.x, mouse.y)
        }
        onReleased: root.released(Qt.point(mouse.x, mouse.y))
        onWheel: {
            if (wheel.angleDelta.y > 0)
                root.zoomIn()
            else if (wheel.angleDelta.y < 0 && core.percentage === ZoomMath.minPercentage)
                root.scrollToClose()
            else if (wheel.angleDelta.y < 0)
                root.zoomOut()
        }
    }

    // The whole picture, small, with the region marked; too small a cell shows none.
    Rectangle {
        id: globalView
        objectName: "dzGlobalView"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: core.gvSize.width
        height: core.gvSize.height
        visible: root.turnOn && root.showGlobalView && !core.minimized && height >= 768 / 5 / 5
        color: "black"

        MouseArea {
            objectName: "dzGlobalViewMouse"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: core.centreIn({ x: mouse.x, y: mouse.y })
            onPositionChanged: if (pressed) core.centreIn({ x: mouse.x, y: mouse.y })
        }

        ShaderEffectSource {
            objectName: "dzGlobalViewPicture"
            anchors.fill: parent
            sourceItem: globalView.visible ? root.videoSource : null
        }

        Rectangle {
            objectName: "dzRegionFrame"
            x: core.centre.x - width / 2
            y: core.centre.y - height / 2
            width: core.region.width
            height: core.region.height
            color: "transparent"
            border.width: 1
            border.color: "#44a8f6"
        }

        Loader {
            anchors.top: parent.top
            anchors.left: parent.left
            active: root.buttonsWanted
            sourceComponent: RoundCornerButton {
                objectName: "dzMinimizeButton"
                width: 20
                height: 20
                roundCornerOrientation: orientation.none
                buttonColor: "#99000000"
                iconSource: "../../../img/btn_cell_digitalZoom_gv_minimize.svg"
                onClicked: {
                    core.minimized = true
                    root.minimizeGlobalView()
                }
            }
        }
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: root.buttonsWanted
        sourceComponent: RoundCornerButton {
            objectName: "dzMaximizeButton"
            width: root.gvMaxButtonSize
            height: root.gvMaxButtonSize
            visible: root.turnOn && root.showGlobalView && core.minimized
            roundCornerOrientation: orientation.none
            buttonColor: "#99000000"
            iconSource: "../../../img/btn_cell_digitalZoom_gv_maximize.svg"
            onClicked: {
                core.minimized = false
                root.maximizeGlobalView()
            }
        }
    }
}
