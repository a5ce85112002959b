import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick

// One dewarped view of a fisheye picture (srcItem: the tile's video output). Enabled or in a
// transition it dewarps through the mesh (full-view panorama, rectilinear or aerial view; the
// transition's type while one runs); otherwise it shows the picture unchanged. The mouse zooms with
// the wheel and pans and tilts by dragging.
KorvQuick.ShaderEffect {
    id: root

    property Item srcItem: null
    property int dewarpType: KorvQuick.FisheyeDewarpMesh.DewarpRectilinear
    property bool isLinked: false
    property bool enableTransition: false
    property int transitionType: KorvQuick.FisheyeDewarpMesh.DewarpFullviewpanorama
    property bool hideSource: false
    readonly property real centerX: dewarpMesh.centerX
    readonly property real centerY: dewarpMesh.centerY
    readonly property real radius: dewarpMesh.radius
    property alias resolution: dewarpMesh.resolution
    property alias fisheyeInfo: dewarpMesh.fisheyeInfo
    property alias pan: dewarpMesh.pan
    property alias tilt: dewarpMesh.tilt
    property alias zoom: dewarpMesh.zoom
    readonly property alias srcCenterPoint: dewarpMesh.InVPicturePoint
    readonly property alias dewarpRegion: dewarpMesh.dewarpRegion
    readonly property alias pressed: mouseArea.pressed
    readonly property alias dewarpMesh: dewarpMesh

    signal mousePressed(var mouse)
    signal mouseReleased(var mouse)
    signal mousePositionChanged(var mouse)
    signal entered()
    signal exited()
    signal triggerLinkedPan()
    // The wheel changed the zoom.
    signal wheeled()

    function getPPTZParameter(rect) { return pptz.getPPTZParameter(rect) }

    source: texture
    mesh: root.enabled || root.enableTransition ? dewarpMesh : null

    KorvQuick.FisheyeDewarpMesh {
        id: dewarpMesh
        dewarpType: root.enableTransition ? root.transitionType : root.dewarpType
    }

    PanoramicPTZLogic {
        id: pptz
        mesh: dewarpMesh
    }

    ShaderEffectSource {
        id: texture
        visible: false
        sourceItem: root.srcItem
        hideSource: root.hideSource
    }

    FisheyeDewarpMouseArea {
        id: mouseArea
        anchors.fill: parent
        dewarp: root
    }
}
