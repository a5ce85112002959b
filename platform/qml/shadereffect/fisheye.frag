// Fisheye dewarp (the maths of DewarpGeometry.cpp): each view pixel finds its direction, the
// equidistant lens maps it into the picture, and a validity mask blacks out what lies outside the
// circle or the picture.
uniform sampler2D source;
uniform lowp float qt_Opacity;
varying highp vec2 qt_TexCoord0;
uniform highp float kDewarpType;   // 0 full-view panorama, 1 rectilinear, 2 aerial view
uniform highp float kMounting;     // 0 ceiling, 1 floor, 2 wall
uniform highp float kPan;
uniform highp float kTilt;
uniform highp float kZoom;
uniform highp float kCenterX;      // circle centre, fractions of the picture's width and height
uniform highp float kCenterY;
uniform highp float kRadius;       // circle radius, fraction of the picture's height
uniform highp float kAspect;       // picture width / height
uniform highp float kViewAspect;   // view height / width
uniform highp float kValid;

const highp float PI = 3.14159265358979;

void wallFrame(highp float p, highp float t, out highp vec3 fwd, out highp vec3 right, out highp vec3 down)
{
    fwd = vec3(sin(p) * cos(t), -sin(t), cos(p) * cos(t));
    right = vec3(cos(p), 0.0, -sin(p));
    down = cross(fwd, right);
}

highp vec3 direction(highp vec2 st)
{
    highp float p = radians(kPan);
    bool floorMount = kMounting > 0.5 && kMounting < 1.5;
    bool wallMount = kMounting > 1.5;
    if (kDewarpType < 0.5) {
        if (wallMount) {
            highp float yaw = radians(kPan + (st.x - 0.5) * 180.0);
            highp float pitch = radians((0.5 - st.y) * 90.0);
            return vec3(sin(yaw) * cos(pitch), -sin(pitch), cos(yaw) * cos(pitch));
        }
        highp float theta = radians((1.0 - st.y) * 90.0);
        highp float phi = radians(kPan + (floorMount ? -1.0 : 1.0) * (st.x - 0.5) * 360.0);
        return vec3(sin(theta) * cos(phi), sin(theta) * sin(phi), cos(theta));
    }
    highp vec3 fwd;
    highp vec3 right;
    highp vec3 down;
    bool aerial = kDewarpType > 1.5;
    if (wallMount) {
        if (aerial) {
            fwd = vec3(0.0, 0.0, 1.0);
            right = vec3(cos(p), sin(p), 0.0);
            down = vec3(-sin(p), cos(p), 0.0);
        } else {
            wallFrame(p, radians(kTilt), fwd, right, down);
        }
    } else {
        highp float theta = aerial ? 0.0 : radians(90.0 - abs(kTilt));
        fwd = vec3(sin(theta) * cos(p), sin(theta) * sin(p), cos(theta));
        right = floorMount ? vec3(sin(p), -cos(p), 0.0) : vec3(-sin(p), cos(p), 0.0);
        down = cross(fwd, right);
    }
    highp float fov = (aerial ? 180.0 : 90.0) / max(kZoom, 0.0001);
    highp float halfWidth = tan(radians(fov) / 2.0);
    return normalize(fwd + right * ((2.0 * st.x - 1.0) * halfWidth) + down * ((2.0 * st.y - 1.0) * halfWidth * kViewAspect));
}

void main()
{
    if (kValid < 0.5) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0) * qt_Opacity;
        return;
    }
    highp vec3 d = direction(qt_TexCoord0);
    highp float theta = acos(clamp(d.z, -1.0, 1.0));
    highp float phi = atan(d.y, d.x);
    highp float r = kRadius * theta / (PI / 2.0);
    highp vec2 uv = vec2(kCenterX + r * cos(phi) / kAspect, kCenterY + r * sin(phi));
    highp vec2 off = vec2((uv.x - kCenterX) * kAspect, uv.y - kCenterY);
    highp float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0)
                         * step(length(off), kRadius);
    gl_FragColor = vec4(texture2D(source, uv).rgb * inside, 1.0) * qt_Opacity;
}
