import QtQuick 2.15

// A picture of two fields stacked one above the other (srcItem: the tile's video output) woven
// back into one frame: even rows come from the upper field, odd rows from the lower one.
ShaderEffect {
    id: root

    property Item srcItem: null
    property bool hideSource: true
    readonly property variant source: texture
    // The rows of the woven frame: the source item's height in pixels.
    readonly property real sourceHeight: srcItem ? Math.max(1, srcItem.height) : 1

    fragmentShader: "
        uniform sampler2D source;
        uniform lowp float qt_Opacity;
        uniform highp float sourceHeight;
        varying highp vec2 qt_TexCoord0;
        void main() {
            highp float t = qt_TexCoord0.y;
            highp float odd = mod(floor(t * sourceHeight), 2.0);
            gl_FragColor = texture2D(source, vec2(qt_TexCoord0.x, (t + odd) * 0.5)) * qt_Opacity;
        }"

    ShaderEffectSource {
        id: texture
        visible: false
        smooth: false
        sourceItem: root.srcItem
        hideSource: root.hideSource
    }
}
