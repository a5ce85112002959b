import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick

// A stereo camera's side-by-side picture (srcItem: the tile's video output) corrected to one eye's
// view; outputSize is the stream's size of that view.
ShaderEffect {
    id: root

    property Item srcItem: null
    property bool hideSource: true
    property alias resolution: stereo.resolution
    property alias stereoCameraInfo: stereo.stereoCameraInfo
    readonly property alias outputSize: stereo.outputSize
    readonly property variant source: texture

    fragmentShader: stereo.fragmentShaderSource

    KorvQuick.StereoShaderEffect { id: stereo }

    ShaderEffectSource {
        id: texture
        visible: false
        sourceItem: root.srcItem
        hideSource: root.hideSource
    }
}
