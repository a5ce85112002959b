#pragma once
// The geometry of the shader module's views, shared by the C++ side (mouse steps, the picture point
// under a view point, the region a view shows) and mirrored line by line in the GLSL of the shaders.
//
// Fisheye: an equidistant lens (the distance from the circle's centre grows linearly with the angle
// from the optical axis, the circle's edge at 90 degrees). Ceiling and floor mounts look along the
// axis: pan turns around it, tilt 0 is the horizon and 90 the axis. A wall mount looks straight
// ahead: pan turns left and right, tilt up and down, both within +/-90 degrees.
//
// Multi-sensor: N pinhole sensors side by side in one picture, together covering the device's
// horizontal angle; each sensor covers an equal share of it and the device's vertical angle.
#include <QPointF>
#include <QSizeF>

namespace dewarp {

enum class Mounting { Ceiling = 0, Floor = 1, Wall = 2 };
enum FisheyeView { FullViewPanorama = 0, Rectilinear = 1, AerialView = 2 };

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// The fisheye circle in picture pixels.
struct Circle {
    double cx = 0, cy = 0, radius = 0;
};

struct FisheyeView3 {
    int type = FullViewPanorama;
    Mounting mounting = Mounting::Ceiling;
    double pan = 0, tilt = 0, zoom = 1;   // degrees, degrees, factor
    double viewAspect = 1;                // the view's height / width
};

// Field of view across a rectilinear (90 degrees / zoom) or aerial (180 degrees / zoom) view.
double horizontalFov(const FisheyeView3 &v);
// The picture pixel a view point (fractions of the view, 0..1) shows. Outside the circle when the
// direction lies behind the lens.
QPointF fisheyePicturePoint(const FisheyeView3 &v, const Circle &c, double s, double t);
// Pan and tilt kept within the mounting's limits: the pan of ceiling and floor mounts wraps around;
// a ceiling mount tilts 0 to 90 degrees down from the horizon, a floor mount 0 to -90 up.
void clampFisheye(Mounting m, double *pan, double *tilt);

struct SensorRig {
    int sensors = 1;
    double horizontal = 180, vertical = 45;   // degrees the device covers
};

// Pan and tilt are fractions of the device's half angles: pan -1 looks at the left edge of what the
// device covers, 1 at the right one; tilt -1 at the bottom edge, 1 at the top one.
struct MultisensorView {
    int type = 0;   // 0 unwarped panorama, 1 rectilinear
    double pan = 0, tilt = 0, zoom = 1;
    double viewAspect = 1;
};

// The picture point (fractions of the whole picture) a view point shows; x or y outside 0..1 when
// no sensor sees it.
QPointF multisensorPicturePoint(const MultisensorView &v, const SensorRig &rig, double s, double t);
// The direction a view point shows, as the pan (x) and tilt (y) of a view looking along it.
QPointF multisensorDirectionAt(const MultisensorView &v, const SensorRig &rig, double s, double t);
// The view point (fractions of the view) that shows the direction of a pan and tilt; {-1, -1} when a
// rectilinear view looks away from it. A panorama's x lies outside 0..1 beyond its edges.
QPointF multisensorViewPoint(const MultisensorView &v, const SensorRig &rig, double pan, double tilt);

} // namespace dewarp
