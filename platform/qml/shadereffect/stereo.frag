// A side-by-side stereo picture: the left eye's half, stretched over the whole output.
uniform sampler2D source;
uniform lowp float qt_Opacity;
varying highp vec2 qt_TexCoord0;

void main()
{
    gl_FragColor = texture2D(source, vec2(qt_TexCoord0.x * 0.5, qt_TexCoord0.y)) * qt_Opacity;
}
