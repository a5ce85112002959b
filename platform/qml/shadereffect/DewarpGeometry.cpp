/*
 * Maps points of a dewarped view to points of the camera's picture, and back for multi-sensor
 * views. The way leads through a 3D direction: a view point is turned into one in the camera's
 * frame, and that is projected onto the lens circle or onto one sensor's share of the picture.
 * Rectilinear views step sideways and down from a forward vector, scaled by the tangent of half
 * the field of view. No state is kept, so a result depends on the arguments alone. Angles come in
 * as degrees and are turned to radians here.
 */
#include "DewarpGeometry.h"

#include <algorithm>
#include <cmath>

namespace dewarp {
namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

Vec3 add(const Vec3 &a, const Vec3 &b, double kb, const Vec3 &c, double kc)
{
    return {a.x + kb * b.x + kc * c.x, a.y + kb * b.y + kc * c.y, a.z + kb * b.z + kc * c.z};
}

Vec3 cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 normalised(const Vec3 &v)
{
    // fisheyePicturePoint takes the acos of z, which gives the angle off the axis only for a
    // vector of length 1. A zero vector has no direction and becomes the axis.
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? Vec3{v.x / n, v.y / n, v.z / n} : Vec3{0, 0, 1};
}

// Looking along a wall mount's direction (pan right, tilt up): forward, right and down in the
// camera's frame (x right, y down, z along the axis).
void wallFrame(double pan, double tilt, Vec3 *fwd, Vec3 *right, Vec3 *down)
{
    const double p = rad(pan), t = rad(tilt);
    *fwd = {std::sin(p) * std::cos(t), -std::sin(t), std::cos(p) * std::cos(t)};
    *right = {std::cos(p), 0, -std::sin(p)};
    *down = cross(*fwd, *right);
}

// A direction in the fisheye camera's frame for a view point.
Vec3 fisheyeDirection(const FisheyeView3 &v, double s, double t)
{
    const bool floor = v.mounting == Mounting::Floor;
    if (v.type == FullViewPanorama) {
        if (v.mounting == Mounting::Wall) {
            const double yaw = rad(v.pan + (s - 0.5) * 180.0), pitch = rad((0.5 - t) * 90.0);
            return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        }
        // The horizon along the top edge, the axis along the bottom one.
        const double theta = rad((1.0 - t) * 90.0);
        // At s = 0.5 the column looks along pan; a full width is one turn, so both side edges show
        // the same direction. A floor mount runs the other way round.
        const double phi = rad(v.pan + (floor ? -1.0 : 1.0) * (s - 0.5) * 360.0);
        return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    }
    Vec3 fwd, right, down;
    const double p = rad(v.pan);
    if (v.mounting == Mounting::Wall) {
        if (v.type == AerialView) {
            fwd = {0, 0, 1};
            right = {std::cos(p), std::sin(p), 0};
            down = {-std::sin(p), std::cos(p), 0};
        } else {
            wallFrame(v.pan, v.tilt, &fwd, &right, &down);
        }
    } else {
        // A floor mount looks up: its tilts are negative, the angle off the axis the same.
        const double theta = v.type == AerialView ? 0.0 : rad(90.0 - std::abs(v.tilt));
        fwd = {std::sin(theta) * std::cos(p), std::sin(theta) * std::sin(p), std::cos(theta)};
        // Down is the cross product of the other two, so reversing right reverses it too: it leads
        // towards the axis on a ceiling mount and away from it on a floor mount.
        right = floor ? Vec3{std::sin(p), -std::cos(p), 0} : Vec3{-std::sin(p), std::cos(p), 0};
        down = cross(fwd, right);
    }
    // For a rectilinear view at zoom 1 half is tan(45) = 1: the left edge, s = 0, lies one unit
    // left of a forward vector of length 1, so 45 degrees aside.
    const double half = std::tan(rad(horizontalFov(v)) / 2.0);
    return normalised(add(fwd, right, (2.0 * s - 1.0) * half, down, (2.0 * t - 1.0) * half * v.viewAspect));
}

} // namespace

double horizontalFov(const FisheyeView3 &v)
{
    const double zoom = v.zoom > 0 ? v.zoom : 1.0;
    return (v.type == AerialView ? 180.0 : 90.0) / zoom;
}

QPointF fisheyePicturePoint(const FisheyeView3 &v, const Circle &c, double s, double t)
{
    const Vec3 d = fisheyeDirection(v, s, t);
    // Rounding can push z just past 1, where acos gives NaN. The radius then grows evenly with the
    // angle: 45 degrees off the axis lands at half the circle's radius.
    const double theta = std::acos(std::clamp(d.z, -1.0, 1.0));
    const double phi = std::atan2(d.y, d.x);
    const double r = c.radius * theta / (kPi / 2.0);
    return {c.cx + r * std::cos(phi), c.cy + r * std::sin(phi)};
}

void clampFisheye(Mounting m, double *pan, double *tilt)
{
    if (m == Mounting::Wall) {
        *pan = std::clamp(*pan, -90.0, 90.0);
        *tilt = std::clamp(*tilt, -90.0, 90.0);
        return;
    }
    *pan = std::fmod(*pan, 360.0);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here, while 370 has already
    // become 10.
    if (*pan < 0)
        *pan += 360.0;
    *tilt = m == Mounting::Floor ? std::clamp(*tilt, -90.0, 0.0) : std::clamp(*tilt, 0.0, 90.0);
}

namespace {

// The view's pan and tilt in degrees: the module keeps them as fractions of the device's half angles.
double panDegrees(const MultisensorView &v, const SensorRig &rig) { return v.pan * rig.horizontal / 2.0; }
double tiltDegrees(const MultisensorView &v, const SensorRig &rig) { return v.tilt * rig.vertical / 2.0; }

double rectilinearHalfWidth(const MultisensorView &v, const SensorRig &rig)
{
    // Zoom divides the angle, not the tangent: 180 degrees over 4 sensors is 45 each, so zoom 2
    // shows 22.5 degrees and half the width is tan(11.25).
    const double share = rig.horizontal / std::max(1, rig.sensors);
    return std::tan(rad(share / (v.zoom > 0 ? v.zoom : 1.0)) / 2.0);
}

// The direction a view point shows, in the device's frame (x right, y down, z ahead).
Vec3 multisensorDirection(const MultisensorView &v, const SensorRig &rig, double s, double t)
{
    if (v.type == 0) {
        const double yaw = rad(panDegrees(v, rig) + (s - 0.5) * rig.horizontal);
        // The horizontal part has length 1, so y is the tangent of the pitch and rows are spaced
        // evenly in it. Tilt and zoom play no part in the panorama.
        return {std::sin(yaw), -(0.5 - t) * 2.0 * std::tan(rad(rig.vertical) / 2.0), std::cos(yaw)};
    }
    Vec3 fwd, right, down;
    wallFrame(panDegrees(v, rig), tiltDegrees(v, rig), &fwd, &right, &down);
    const double half = rectilinearHalfWidth(v, rig);
    return add(fwd, right, (2.0 * s - 1.0) * half, down, (2.0 * t - 1.0) * half * v.viewAspect);
}

double dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

QPointF multisensorPicturePoint(const MultisensorView &v, const SensorRig &rig, double s, double t)
{
    const int n = std::max(1, rig.sensors);
    const double share = rig.horizontal / n;
    const double tanH = std::tan(rad(share) / 2.0), tanV = std::tan(rad(rig.vertical) / 2.0);
    const Vec3 d = multisensorDirection(v, rig, s, t);
    const double yaw = deg(std::atan2(d.x, d.z));
    // With 180 degrees and 4 sensors, yaw 0 gives (0 + 90) / 45 = 2, the third sensor, whose
    // centre is at 22.5 degrees. Turned into its frame, x / z is -tan(22.5), so u is 0 and the
    // picture's x is (2 + 0) / 4 = 0.5, the seam between the middle sensors.
    const int i = static_cast<int>(std::floor((yaw + rig.horizontal / 2.0) / share));
    if (i < 0 || i >= n)
        return {-1, -1};
    const double c = rad(-rig.horizontal / 2.0 + (i + 0.5) * share);
    const double x = d.x * std::cos(c) - d.z * std::sin(c), z = d.x * std::sin(c) + d.z * std::cos(c);
    if (z <= 0)
        return {-1, -1};
    const double u = 0.5 + (x / z) / (2.0 * tanH), w = 0.5 + (d.y / z) / (2.0 * tanV);
    return {(i + u) / n, w};
}

QPointF multisensorDirectionAt(const MultisensorView &v, const SensorRig &rig, double s, double t)
{
    const Vec3 d = multisensorDirection(v, rig, s, t);
    const double yaw = deg(std::atan2(d.x, d.z)), pitch = deg(std::atan2(-d.y, std::hypot(d.x, d.z)));
    return {yaw / (rig.horizontal / 2.0), pitch / (rig.vertical / 2.0)};
}

QPointF multisensorViewPoint(const MultisensorView &v, const SensorRig &rig, double pan, double tilt)
{
    const double yaw = rad(pan * rig.horizontal / 2.0), pitch = rad(tilt * rig.vertical / 2.0);
    const Vec3 d = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    if (v.type == 0) {
        const double along = deg(yaw) - panDegrees(v, rig);
        return {0.5 + along / rig.horizontal, 0.5 - std::tan(pitch) / (2.0 * std::tan(rad(rig.vertical) / 2.0))};
    }
    Vec3 fwd, right, down;
    wallFrame(panDegrees(v, rig), tiltDegrees(v, rig), &fwd, &right, &down);
    // Undoes the rectilinear branch of multisensorDirection: dividing by the forward part brings
    // the direction back to the view's plane. At zero or below it would never meet that plane.
    const double ahead = dot(d, fwd);
    if (ahead <= 0)
        return {-1, -1};
    const double half = rectilinearHalfWidth(v, rig);
    return {0.5 + dot(d, right) / ahead / (2.0 * half), 0.5 + dot(d, down) / ahead / (2.0 * half * v.viewAspect)};
}

} // namespace dewarp
