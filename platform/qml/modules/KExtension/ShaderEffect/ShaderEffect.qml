import QtQuick 2.15
import QtQml 2.15
import KExtension.ShaderEffect 1.0 as Shader

// QtQuick's shader effect drawing a video picture (source: a texture provider, usually a
// ShaderEffectSource of the video output): unchanged without a mesh, dewarped by the fragment
// shader with a FisheyeDewarpMesh. The grid stays one cell: the dewarp is computed per fragment.
// The software renderer draws no shaders: there the item warns and stays empty, its logic runs.
ShaderEffect {
    id: root

    // Takes a FisheyeDewarpMesh (or null for the plain picture) in place of the base's grid.
    property var mesh: null
    property variant source

    // The shader's uniforms, from the mesh.
    readonly property real kDewarpType: mesh ? mesh.dewarpType : 0
    readonly property real kMounting: mesh ? mesh.mounting : 0
    readonly property real kPan: mesh ? mesh.pan : 0
    readonly property real kTilt: mesh ? mesh.tilt : 0
    readonly property real kZoom: mesh ? mesh.zoom : 1
    readonly property real kCenterX: mesh ? mesh.centerX : 0.5
    readonly property real kCenterY: mesh ? mesh.centerY : 0.5
    readonly property real kRadius: mesh ? mesh.radius : 0
    readonly property real kAspect: mesh ? mesh.aspect : 1
    readonly property real kViewAspect: width > 0 && height > 0 ? height / width : 1
    readonly property real kValid: mesh && mesh.valid ? 1 : 0

    fragmentShader: mesh ? mesh.fragmentShaderSource : copy.copyShaderSource

    Shader.FisheyeDewarpMesh { id: copy }

    Binding {
        target: root.mesh
        when: !!root.mesh
        property: "viewSize"
        value: Qt.size(root.width, root.height)
        restoreMode: Binding.RestoreNone
    }

    Component.onCompleted: {
        if (GraphicsInfo.api === GraphicsInfo.Software)
            console.warn("ShaderEffect: the software renderer draws no shaders; the view stays empty")
    }
}
