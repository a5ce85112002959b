import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as Shader

// A multi-sensor camera's picture (srcItem: the video output) as one unwarped panorama or a
// rectilinear view steered by pan and tilt (fractions of the device's half angles, -1 to 1) and
// zoom (1 to 4). The software renderer draws no shaders:
// there the item warns and stays empty, its logic runs.
ShaderEffect {
    id: root

    enum ViewType { DewarpUnwarpPanorama = 0, DewarpRectilinear = 1 }

    property Item srcItem: null
    property bool hideSource: false
    property int dewarpType: MultisensorShaderEffect.DewarpUnwarpPanorama
    property alias pan: dewarp.pan
    property alias tilt: dewarp.tilt
    property alias zoom: dewarp.zoom
    property alias multisensorInfo: dewarp.multisensorInfo
    property alias deviceAngleInfo: dewarp.deviceAngleInfo
    property alias resolution: dewarp.resolution
    readonly property alias inVPicturePoint: dewarp.inVPicturePoint

    function setPTZWithMouse(begin, end, isLinked) { dewarp.setPTZWithMouse(begin, end, isLinked) }
    // The picture point (fractions of the picture) under a view point (fractions of the view).
    function pictureAt(s, t) { return dewarp.pictureAt(s, t) }
    // The {pan, tilt} of a view looking along what a view point shows.
    function directionAt(s, t) { return dewarp.directionAt(s, t) }
    // The view point (fractions of this view) showing the direction of a pan and tilt.
    function viewPointOf(pan, tilt) { return dewarp.viewPointOf(pan, tilt) }

    readonly property variant source: texture
    readonly property real kDewarpType: dewarp.dewarpType
    readonly property real kPan: dewarp.pan
    readonly property real kTilt: dewarp.tilt
    readonly property real kZoom: dewarp.zoom
    readonly property real kSensors: dewarp.sensors
    readonly property real kHorizontalAngle: dewarp.horizontalAngle
    readonly property real kVerticalAngle: dewarp.verticalAngle
    readonly property real kViewAspect: width > 0 && height > 0 ? height / width : 1

    fragmentShader: dewarp.fragmentShaderSource

    Shader.MultisensorDewarp {
        id: dewarp
        dewarpType: root.dewarpType
        viewSize: Qt.size(root.width, root.height)
    }

    ShaderEffectSource {
        id: texture
        visible: false
        sourceItem: root.srcItem
        hideSource: root.hideSource
    }

    Component.onCompleted: {
        if (GraphicsInfo.api === GraphicsInfo.Software)
            console.warn("MultisensorShaderEffect: the software renderer draws no shaders; the view stays empty")
    }
}
