import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick

// A multi-sensor camera's picture (srcItem: the tile's video output) unwarped into one panorama,
// or a rectilinear view steered with the mouse. It fills its parent.
KorvQuick.MultisensorShaderEffect {
    id: root

    property bool isLinked: false
    readonly property alias pressed: mouseArea.pressed
    readonly property point srcCenterPoint: root.inVPicturePoint

    signal mousePressed(var mouse)
    signal mouseReleased(var mouse)
    signal mousePositionChanged(var mouse)
    signal entered()
    signal exited()

    dewarpType: KorvQuick.MultisensorShaderEffect.DewarpUnwarpPanorama
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    MultisensorMouseArea {
        id: mouseArea
        anchors.fill: parent
        effect: root
    }
}
