import QtQuick 2.15

ShaderEffect {
    enum DewarpType { DewarpFullviewpanorama = 0, DewarpRectilinear = 1, DewarpAerialView = 2 }
    property int dewarpType: FisheyeDewarpMesh.DewarpFullviewpanorama
    property real pan: 0
    property real tilt: 0
    property real zoom: 1
    property var fisheyeInfo: ({})
}
