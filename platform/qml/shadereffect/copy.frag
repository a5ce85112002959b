// The picture unchanged.
uniform sampler2D source;
uniform lowp float qt_Opacity;
varying highp vec2 qt_TexCoord0;

void main()
{
    gl_FragColor = texture2D(source, qt_TexCoord0) * qt_Opacity;
}
