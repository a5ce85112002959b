// Multi-sensor unwarping (the maths of DewarpGeometry.cpp): the unwarped panorama puts the sensors'
// pinhole pictures on one cylinder; the rectilinear view looks through it in one direction.
uniform sampler2D source;
uniform lowp float qt_Opacity;
varying highp vec2 qt_TexCoord0;
uniform highp float kDewarpType;   // 0 unwarped panorama, 1 rectilinear
uniform highp float kPan;          // fractions of the device's half angles
uniform highp float kTilt;
uniform highp float kZoom;
uniform highp float kSensors;
uniform highp float kHorizontalAngle;
uniform highp float kVerticalAngle;
uniform highp float kViewAspect;   // view height / width

void main()
{
    highp vec2 st = qt_TexCoord0;
    highp float share = kHorizontalAngle / kSensors;
    highp float tanH = tan(radians(share) / 2.0);
    highp float tanV = tan(radians(kVerticalAngle) / 2.0);
    highp vec3 d;
    if (kDewarpType < 0.5) {
        highp float yaw = radians(kPan * kHorizontalAngle / 2.0 + (st.x - 0.5) * kHorizontalAngle);
        d = vec3(sin(yaw), -(0.5 - st.y) * 2.0 * tanV, cos(yaw));
    } else {
        highp float p = radians(kPan * kHorizontalAngle / 2.0);
        highp float t = radians(kTilt * kVerticalAngle / 2.0);
        highp vec3 fwd = vec3(sin(p) * cos(t), -sin(t), cos(p) * cos(t));
        highp vec3 right = vec3(cos(p), 0.0, -sin(p));
        highp vec3 down = cross(fwd, right);
        highp float halfWidth = tan(radians(share / max(kZoom, 0.0001)) / 2.0);
        d = fwd + right * ((2.0 * st.x - 1.0) * halfWidth) + down * ((2.0 * st.y - 1.0) * halfWidth * kViewAspect);
    }
    highp float yawDeg = degrees(atan(d.x, d.z));
    highp float i = floor((yawDeg + kHorizontalAngle / 2.0) / share);
    highp float c = radians(-kHorizontalAngle / 2.0 + (i + 0.5) * share);
    highp float x = d.x * cos(c) - d.z * sin(c);
    highp float z = d.x * sin(c) + d.z * cos(c);
    highp vec2 uv = vec2((i + 0.5 + (x / z) / (2.0 * tanH)) / kSensors, 0.5 + (d.y / z) / (2.0 * tanV));
    highp float inside = step(0.0, i) * step(i, kSensors - 1.0) * step(0.0001, z)
                         * step(0.0, uv.y) * step(uv.y, 1.0);
    gl_FragColor = vec4(texture2D(source, uv).rgb * inside, 1.0) * qt_Opacity;
}
