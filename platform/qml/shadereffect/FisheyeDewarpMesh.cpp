/*
 * Keeps the state of the fisheye, multi-sensor and stereo views and works out what their shaders
 * and QML read from it. Loosely typed lens and device data is reduced by readLens and readRig to
 * checked numbers, with fallbacks where a value is unusable. Pan and tilt, whether set directly or
 * by a drag, pass through setPanTilt, which holds them within their limits before they are stored.
 * Changes that alter what a fisheye or multi-sensor view shows end in viewChanged, on which the
 * derived points and outlines are read again. The projection itself is left to the dewarp
 * functions.
 */
#include "FisheyeDewarpMesh.h"

#include <QFile>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

// Outside any namespace: the resource's initialiser is declared at global scope.
static void initShaderResources() { Q_INIT_RESOURCE(kesl_shadereffect); }

namespace {

Q_LOGGING_CATEGORY(lcShader, "kesl.shadereffect")

QString shaderText(const char *name)
{
    // The static makes the registration run once, before the first file is opened. Qt asks for
    // Q_INIT_RESOURCE when resources sit in a static library, where the linker may drop their own
    // initialiser.
    static const bool once = (initShaderResources(), true);
    Q_UNUSED(once)
    QFile f(QStringLiteral(":/kesl/shadereffect/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcShader) << "shader" << name << "missing from the module";
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

bool isFiniteNumber(qreal v) { return std::isfinite(v); }

// A number from a map entry; NaN when it is missing or not a number.
double number(const QVariant &v)
{
    bool ok = false;
    // Text that reads as a number counts: "12.5" gives 12.5. An infinite value passes as well, so
    // callers still test the result with isFiniteNumber.
    const double d = v.toDouble(&ok);
    return ok && v.isValid() && !v.isNull() ? d : std::nan("");
}

// Keeps a view's pan and tilt (already within their limits), telling the owner's views each change.
template <class Owner, class View>
void storePanTilt(Owner *owner, View *view, double pan, double tilt)
{
    // An unchanged value stays silent, which stops bindings from looping. When both change,
    // panChanged goes out before the new tilt is stored, so a slot called directly by it still
    // reads the old tilt.
    if (pan != view->pan) {
        view->pan = pan;
        emit owner->panChanged();
    }
    if (tilt != view->tilt) {
        view->tilt = tilt;
        emit owner->tiltChanged();
    }
}

} // namespace

// ---- FisheyeDewarpMesh ----

FisheyeDewarpMesh::FisheyeDewarpMesh(QObject *parent) : QObject(parent)
{
    // resolutionChanged and fisheyeInfoChanged are left out on purpose of order: both are emitted
    // before readLens has run, and the lensChanged it ends with brings viewChanged once the new
    // lens is in place.
    for (auto sig : {&FisheyeDewarpMesh::dewarpTypeChanged, &FisheyeDewarpMesh::panChanged,
                     &FisheyeDewarpMesh::tiltChanged, &FisheyeDewarpMesh::zoomChanged,
                     &FisheyeDewarpMesh::viewSizeChanged, &FisheyeDewarpMesh::lensChanged})
        connect(this, sig, this, &FisheyeDewarpMesh::viewChanged);
}

void FisheyeDewarpMesh::setDewarpType(int type)
{
    // An unknown type must not get through: fisheyeDirection would treat it as rectilinear, while
    // setPTZWithMouse would ignore its drags.
    if (type < DewarpFullviewpanorama || type > DewarpAerialView || type == m_view.type)
        return;
    m_view.type = type;
    emit dewarpTypeChanged();
}

void FisheyeDewarpMesh::setResolution(const QSize &size)
{
    if (size == m_resolution)
        return;
    m_resolution = size;
    emit resolutionChanged();
    // Validity and the centre and radius uniforms depend on the resolution, so the lens is worked
    // out again.
    readLens();
}

void FisheyeDewarpMesh::setFisheyeInfo(const QVariant &info)
{
    m_info = info;
    // Each new info may log its own warning; a mere change of resolution, which also runs
    // readLens, does not repeat it.
    m_warned = false;
    emit fisheyeInfoChanged();
    readLens();
}

void FisheyeDewarpMesh::readLens()
{
    const QVariantMap info = m_info.toMap();
    const QVariant centre = info.value(QStringLiteral("centerPos"));
    // NaN stands for a missing coordinate and makes lensOk false below if neither form of the
    // centre fits.
    double cx = std::nan(""), cy = std::nan("");
    if (centre.canConvert<QVariantList>() && centre.toList().size() == 2) {
        cx = number(centre.toList().at(0));
        cy = number(centre.toList().at(1));
    } else if (centre.canConvert<QVariantMap>()) {
        cx = number(centre.toMap().value(QStringLiteral("x")));
        cy = number(centre.toMap().value(QStringLiteral("y")));
    }
    const double r = number(info.value(QStringLiteral("radius")));
    const QString mount = info.value(QStringLiteral("mountType")).toString();
    // The comparison is exact and case-sensitive; a missing or other mountType counts as a ceiling
    // mount.
    m_view.mounting = mount == QLatin1String("wall")    ? dewarp::Mounting::Wall
                      : mount == QLatin1String("floor") ? dewarp::Mounting::Floor
                                                        : dewarp::Mounting::Ceiling;
    const bool lensOk = isFiniteNumber(cx) && isFiniteNumber(cy) && isFiniteNumber(r) && r > 0;
    // An info that has not been set yet is no error and is not logged.
    if (!lensOk && m_info.isValid() && !m_info.isNull() && !m_warned) {
        m_warned = true;
        qCWarning(lcShader) << "FisheyeDewarpMesh: fisheyeInfo without a usable centre or radius, the view stays black:"
                            << m_info;
    }
    m_circle = lensOk ? dewarp::Circle{cx, cy, r} : dewarp::Circle{};
    m_valid = lensOk && m_resolution.width() > 0 && m_resolution.height() > 0;
    // The mounting may have changed, and the limits with it: a tilt of 45 from a ceiling mount
    // becomes 0 on a floor mount. This comes before lensChanged, so its listeners see values that
    // fit.
    double pan = m_view.pan, tilt = m_view.tilt;
    dewarp::clampFisheye(m_view.mounting, &pan, &tilt);
    setPanTilt(pan, tilt);
    emit lensChanged();
}

// Values that are not finite are refused: the old ones stay.
void FisheyeDewarpMesh::setPanTilt(double pan, double tilt)
{
    // This has to precede the clamp: fmod of an infinite pan is NaN, and since NaN equals nothing,
    // storePanTilt would signal it every time.
    if (!isFiniteNumber(pan) || !isFiniteNumber(tilt))
        return;
    dewarp::clampFisheye(m_view.mounting, &pan, &tilt);
    storePanTilt(this, &m_view, pan, tilt);
}

void FisheyeDewarpMesh::setPan(qreal pan) { setPanTilt(pan, m_view.tilt); }
void FisheyeDewarpMesh::setTilt(qreal tilt) { setPanTilt(m_view.pan, tilt); }

void FisheyeDewarpMesh::setZoom(qreal zoom)
{
    if (!isFiniteNumber(zoom) || zoom <= 0)
        return;
    // Capped before the comparison, so asking for 20 when the zoom is already 16 emits nothing.
    zoom = std::min(zoom, 16.0);
    if (zoom == m_view.zoom)
        return;
    m_view.zoom = zoom;
    emit zoomChanged();
}

void FisheyeDewarpMesh::setViewSize(const QSizeF &size)
{
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    m_view.viewAspect = size.width() > 0 && size.height() > 0 ? size.height() / size.width() : 1.0;
    emit viewSizeChanged();
}

// m_valid implies a positive width and height, so these divisions are sound. The radius is a
// fraction of the height alone: 540 in a 1920 by 1080 picture is 0.5, and dividing by aspect gives
// its fraction of the width, 0.28125.
qreal FisheyeDewarpMesh::centerX() const { return m_valid ? m_circle.cx / m_resolution.width() : 0.5; }
qreal FisheyeDewarpMesh::centerY() const { return m_valid ? m_circle.cy / m_resolution.height() : 0.5; }
qreal FisheyeDewarpMesh::radius() const { return m_valid ? m_circle.radius / m_resolution.height() : 0; }
qreal FisheyeDewarpMesh::aspect() const
{
    return m_resolution.height() > 0 ? qreal(m_resolution.width()) / m_resolution.height() : 1.0;
}

QPointF FisheyeDewarpMesh::pictureAt(qreal s, qreal t) const
{
    return dewarp::fisheyePicturePoint(m_view, m_circle, s, t);
}

QPointF FisheyeDewarpMesh::inVPicturePoint() const { return m_valid ? pictureAt(0.5, 0.5) : QPointF(); }

QVariantList FisheyeDewarpMesh::dewarpRegion() const
{
    QVariantList outline;
    if (!m_valid)
        return outline;
    // A valid lens has a positive radius, so side is never zero here. The circle's centre comes
    // out as (0.5, 0.5).
    const double side = 2 * m_circle.radius, left = m_circle.cx - m_circle.radius, top = m_circle.cy - m_circle.radius;
    const int steps = 8;
    // Around the view's border, clockwise from the top-left corner.
    for (int edge = 0; edge < 4; ++edge) {
        for (int i = 0; i < steps; ++i) {
            // f stops at 7/8, so each corner is added once, as the start of the next edge: 32
            // points in all, with the outline left open.
            const double f = double(i) / steps;
            const double s = edge == 0 ? f : edge == 1 ? 1 : edge == 2 ? 1 - f : 0;
            const double t = edge == 0 ? 0 : edge == 1 ? f : edge == 2 ? 1 : 1 - f;
            const QPointF p = pictureAt(s, t);
            outline.append(QPointF((p.x() - left) / side, (p.y() - top) / side));
        }
    }
    return outline;
}

void FisheyeDewarpMesh::setPTZWithMouse(const QPointF &begin, const QPointF &end, bool isLinked)
{
    Q_UNUSED(isLinked)   // linked views follow through the view's own signal
    const double w = m_viewSize.width(), h = m_viewSize.height();
    // Written as a negation so that NaN sizes fail too. A view without a size yet has the default
    // QSizeF of -1 by -1 and also stops here.
    if (!(w > 0 && h > 0) || !isFiniteNumber(begin.x()) || !isFiniteNumber(begin.y()) || !isFiniteNumber(end.x()) || !isFiniteNumber(end.y()))
        return;
    const double dx = end.x() - begin.x(), dy = end.y() - begin.y();
    const bool wall = m_view.mounting == dewarp::Mounting::Wall;
    const double mirror = m_view.mounting == dewarp::Mounting::Floor ? -1.0 : 1.0;
    switch (m_view.type) {
    case DewarpFullviewpanorama:
        // The view's width spans 360 degrees, or 180 on a wall: dragging right by a quarter of it
        // on a ceiling mount lowers pan by 90, so the picture follows the pointer. Rows are fixed
        // angles, so dy has no effect.
        setPanTilt(m_view.pan - mirror * dx / w * (wall ? 180.0 : 360.0), m_view.tilt);
        break;
    case DewarpRectilinear: {
        // At zoom 2 the view is 45 degrees wide, so a drag over a tenth of its width turns pan by
        // 4.5 degrees.
        const double fov = dewarp::horizontalFov(m_view);
        setPanTilt(m_view.pan - mirror * dx / w * fov, m_view.tilt + (wall || mirror < 0 ? 1.0 : -1.0) * dy / h * fov * m_view.viewAspect);
        break;
    }
    case DewarpAerialView: {
        // The drag turns the picture around the view's centre. On a ceiling mount, going from 170
        // to -170 degrees gives a difference of -340: pan 100 becomes 440 and wraps to 80, the
        // same as for a step of 20.
        const double a0 = std::atan2(begin.y() - h / 2, begin.x() - w / 2);
        const double a1 = std::atan2(end.y() - h / 2, end.x() - w / 2);
        setPanTilt(m_view.pan - mirror * (a1 - a0) * 180.0 / 3.14159265358979323846, m_view.tilt);
        break;
    }
    }
}

QVariantMap FisheyeDewarpMesh::getPPTZParameter(const QPointF &point, const QRectF &rect) const
{
    const double w = m_viewSize.width(), h = m_viewSize.height();
    QPointF position;
    double r = 0;
    if (m_valid && w > 0 && h > 0) {
        position = pictureAt(point.x() / w, point.y() / h);
        if (!rect.isEmpty()) {
            // The farthest corner sets the radius, so a circle around position reaches all four
            // even when the point is not the rectangle's middle. Without a valid lens or view
            // size, position stays (0, 0) and the radius 0.
            for (const QPointF &corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
                const QPointF p = pictureAt(corner.x() / w, corner.y() / h);
                r = std::max(r, std::hypot(p.x() - position.x(), p.y() - position.y()));
            }
        }
    }
    return {{QStringLiteral("position"), position},
            {QStringLiteral("radius"), r},
            {QStringLiteral("videoSize"), m_viewSize},
            {QStringLiteral("resolution"), m_resolution},
            {QStringLiteral("bStretch"), true}};
}

QString FisheyeDewarpMesh::fragmentShaderSource()
{
    // Read once per process, matching the CONSTANT property. An empty text from a failed read is
    // kept as well.
    static const QString text = shaderText("fisheye.frag");
    return text;
}

QString FisheyeDewarpMesh::copyShaderSource()
{
    static const QString text = shaderText("copy.frag");
    return text;
}

// ---- MultisensorDewarp ----

MultisensorDewarp::MultisensorDewarp(QObject *parent) : QObject(parent)
{
    // Resolution and view size need no entry, as they notify through viewChanged directly.
    for (auto sig : {&MultisensorDewarp::dewarpTypeChanged, &MultisensorDewarp::panChanged,
                     &MultisensorDewarp::tiltChanged, &MultisensorDewarp::zoomChanged, &MultisensorDewarp::rigChanged})
        connect(this, sig, this, &MultisensorDewarp::viewChanged);
}

void MultisensorDewarp::setDewarpType(int type)
{
    if ((type != DewarpUnwarpPanorama && type != DewarpRectilinear) || type == m_view.type)
        return;
    m_view.type = type;
    emit dewarpTypeChanged();
}

// Within the device's angles (-1 to 1 of its half angles); values that are not finite are refused.
void MultisensorDewarp::setPanTilt(double pan, double tilt)
{
    if (!isFiniteNumber(pan) || !isFiniteNumber(tilt))
        return;
    storePanTilt(this, &m_view, std::clamp(pan, -1.0, 1.0), std::clamp(tilt, -1.0, 1.0));
}

void MultisensorDewarp::setPan(qreal pan) { setPanTilt(pan, m_view.tilt); }
void MultisensorDewarp::setTilt(qreal tilt) { setPanTilt(m_view.pan, tilt); }

void MultisensorDewarp::setZoom(qreal zoom)
{
    if (!isFiniteNumber(zoom))
        return;
    // Out-of-range zooms are moved to the nearest limit, not refused: 0 becomes 1 and 9 becomes 4.
    zoom = std::clamp(zoom, 1.0, 4.0);
    if (zoom == m_view.zoom)
        return;
    m_view.zoom = zoom;
    emit zoomChanged();
}

void MultisensorDewarp::setMultisensorInfo(const QVariant &info)
{
    m_multisensorInfo = info;
    readRig();
}

void MultisensorDewarp::setDeviceAngleInfo(const QVariant &info)
{
    m_deviceAngleInfo = info;
    readRig();
}

void MultisensorDewarp::readRig()
{
    // Both infos are read on each change, as the limit on the horizontal angle depends on the
    // sensor count. If 180 degrees arrives first, it is too wide for the single default sensor and
    // 90 is used; once a count of 4 follows, 45 degrees each passes and 180 takes effect.
    const double n = number(m_multisensorInfo.toMap().value(QStringLiteral("sensorCount")));
    const double hAngle = number(m_deviceAngleInfo.toMap().value(QStringLiteral("horizontal")));
    const double vAngle = number(m_deviceAngleInfo.toMap().value(QStringLiteral("vertical")));
    dewarp::SensorRig rig;
    // The range is checked before the cast, and a fraction is cut off: 4.7 counts as 4 sensors.
    rig.sensors = isFiniteNumber(n) && n >= 1 && n <= 16 ? int(n) : 1;
    // Each sensor is a pinhole: it sees less than 180 degrees.
    rig.horizontal = isFiniteNumber(hAngle) && hAngle > 0 && hAngle / rig.sensors < 170 ? hAngle : 90.0 * rig.sensors;
    rig.vertical = isFiniteNumber(vAngle) && vAngle > 0 && vAngle < 170 ? vAngle : 45.0;
    m_rig = rig;
    setPanTilt(m_view.pan, m_view.tilt);
    emit rigChanged();
}

void MultisensorDewarp::setViewSize(const QSizeF &size)
{
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    m_view.viewAspect = size.width() > 0 && size.height() > 0 ? size.height() / size.width() : 1.0;
    emit viewChanged();
}

QPointF MultisensorDewarp::pictureAt(qreal s, qreal t) const
{
    return dewarp::multisensorPicturePoint(m_view, m_rig, s, t);
}

QPointF MultisensorDewarp::inVPicturePoint() const
{
    // Here pictureAt gives fractions, unlike the fisheye mesh's pixels, hence the scaling. When no
    // sensor sees the centre, {-1, -1} becomes (-1920, -1080) for a 1920 by 1080 picture.
    const QPointF f = pictureAt(0.5, 0.5);
    return QPointF(f.x() * m_resolution.width(), f.y() * m_resolution.height());
}

void MultisensorDewarp::setPTZWithMouse(const QPointF &begin, const QPointF &end, bool isLinked)
{
    Q_UNUSED(isLinked)
    const double w = m_viewSize.width(), h = m_viewSize.height();
    if (m_view.type != DewarpRectilinear || !(w > 0 && h > 0))
        return;
    const double dx = end.x() - begin.x(), dy = end.y() - begin.y();
    if (!isFiniteNumber(dx) || !isFiniteNumber(dy))
        return;
    // One sensor's share, narrowed by zoom. With 180 degrees and 4 sensors at zoom 1 this is 45: a
    // drag over half the width is 22.5 degrees, and dividing by the half angle of 90 changes pan
    // by 0.25.
    const double fov = m_rig.horizontal / m_rig.sensors / m_view.zoom;
    setPanTilt(m_view.pan - dx / w * fov / (m_rig.horizontal / 2),
               m_view.tilt + dy / h * fov * m_view.viewAspect / (m_rig.vertical / 2));
}

QVariantMap MultisensorDewarp::directionAt(qreal s, qreal t) const
{
    const QPointF d = dewarp::multisensorDirectionAt(m_view, m_rig, s, t);
    return {{QStringLiteral("pan"), d.x()}, {QStringLiteral("tilt"), d.y()}};
}

QPointF MultisensorDewarp::viewPointOf(qreal pan, qreal tilt) const
{
    // Gives the same answer as for a direction behind a rectilinear view, so callers have one
    // value to test for both.
    if (!isFiniteNumber(pan) || !isFiniteNumber(tilt))
        return {-1, -1};
    return dewarp::multisensorViewPoint(m_view, m_rig, pan, tilt);
}

QString MultisensorDewarp::fragmentShaderSource()
{
    static const QString text = shaderText("multisensor.frag");
    return text;
}

// ---- StereoShaderEffect ----

void StereoShaderEffect::setResolution(const QSize &size)
{
    if (size == m_resolution)
        return;
    // outputSize is derived from this and shares its signal. The halving is in whole pixels: a
    // width of 1921 gives 960.
    m_resolution = size;
    emit resolutionChanged();
}

QString StereoShaderEffect::fragmentShaderSource()
{
    static const QString text = shaderText("stereo.frag");
    return text;
}
