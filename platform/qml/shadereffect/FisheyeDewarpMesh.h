#pragma once
// The fisheye dewarp of the shader module: the view's parameters (dewarp type, pan, tilt, zoom), the
// lens circle from the stream's fisheyeInfo and resolution, and the mouse and panoramic-PTZ maths.
// The module's ShaderEffect draws it with fisheye.frag from the uniforms this object publishes.
//
// fisheyeInfo: {centerPos: {x, y} or [x, y], radius, mountType: "ceiling" | "floor" | "wall"}, in
// picture pixels. Without a centre or with a radius that is not a positive number the view draws
// black (logged once per mesh).
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVariant>

#include "DewarpGeometry.h"

class FisheyeDewarpMesh : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int dewarpType READ dewarpType WRITE setDewarpType NOTIFY dewarpTypeChanged)
    Q_PROPERTY(QSize resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
    Q_PROPERTY(QVariant fisheyeInfo READ fisheyeInfo WRITE setFisheyeInfo NOTIFY fisheyeInfoChanged)
    Q_PROPERTY(qreal pan READ pan WRITE setPan NOTIFY panChanged)
    Q_PROPERTY(qreal tilt READ tilt WRITE setTilt NOTIFY tiltChanged)
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    // The size of the view drawing the mesh, in pixels (its shader effect sets it).
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)
    // The picture pixel at the view's centre.
    Q_PROPERTY(QPointF InVPicturePoint READ inVPicturePoint NOTIFY viewChanged)
    // The outline of what the view shows, as fractions of the square around the circle.
    Q_PROPERTY(QVariantList dewarpRegion READ dewarpRegion NOTIFY viewChanged)
    // The shader's uniforms.
    Q_PROPERTY(bool valid READ valid NOTIFY lensChanged)
    Q_PROPERTY(int mounting READ mounting NOTIFY lensChanged)
    Q_PROPERTY(qreal centerX READ centerX NOTIFY lensChanged)
    Q_PROPERTY(qreal centerY READ centerY NOTIFY lensChanged)
    Q_PROPERTY(qreal radius READ radius NOTIFY lensChanged)
    Q_PROPERTY(qreal aspect READ aspect NOTIFY lensChanged)
    Q_PROPERTY(QString fragmentShaderSource READ fragmentShaderSource CONSTANT)
    Q_PROPERTY(QString copyShaderSource READ copyShaderSource CONSTANT)

public:
    enum DewarpType {
        DewarpFullviewpanorama = dewarp::FullViewPanorama,
        DewarpRectilinear = dewarp::Rectilinear,
        DewarpAerialView = dewarp::AerialView
    };
    Q_ENUM(DewarpType)
    enum MountType { MountCeiling = 0, MountFloor, MountWall };
    Q_ENUM(MountType)

    explicit FisheyeDewarpMesh(QObject *parent = nullptr);

    int dewarpType() const { return m_view.type; }
    void setDewarpType(int type);
    QSize resolution() const { return m_resolution; }
    void setResolution(const QSize &size);
    QVariant fisheyeInfo() const { return m_info; }
    void setFisheyeInfo(const QVariant &info);
    qreal pan() const { return m_view.pan; }
    void setPan(qreal pan);
    qreal tilt() const { return m_view.tilt; }
    void setTilt(qreal tilt);
    qreal zoom() const { return m_view.zoom; }
    void setZoom(qreal zoom);
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QPointF inVPicturePoint() const;
    QVariantList dewarpRegion() const;
    bool valid() const { return m_valid; }
    int mounting() const { return static_cast<int>(m_view.mounting); }
    qreal centerX() const;
    qreal centerY() const;
    qreal radius() const;
    qreal aspect() const;
    static QString fragmentShaderSource();
    static QString copyShaderSource();

    // Moves the view as a drag from begin to end (view pixels) moves its picture.
    Q_INVOKABLE void setPTZWithMouse(const QPointF &begin, const QPointF &end, bool isLinked);
    // The picture point under a view point and the radius, in picture pixels, of a rectangle
    // around it (0 for an empty rectangle): {position, radius, videoSize, resolution, bStretch}.
    Q_INVOKABLE QVariantMap getPPTZParameter(const QPointF &point, const QRectF &rect) const;
    // The picture pixel a view point (fractions of the view) shows.
    Q_INVOKABLE QPointF pictureAt(qreal s, qreal t) const;

signals:
    void dewarpTypeChanged();
    void resolutionChanged();
    void fisheyeInfoChanged();
    void panChanged();
    void tiltChanged();
    void zoomChanged();
    void viewSizeChanged();
    void viewChanged();
    void lensChanged();

private:
    void readLens();
    void setPanTilt(double pan, double tilt);

    dewarp::FisheyeView3 m_view;
    dewarp::Circle m_circle;
    QSize m_resolution;
    QVariant m_info;
    QSizeF m_viewSize;
    bool m_valid = false;
    bool m_warned = false;
};

// The geometry of a multi-sensor view for the module's MultisensorShaderEffect.
// multisensorInfo: {sensorCount}; deviceAngleInfo: {horizontal, vertical} in degrees. Pan and tilt
// are fractions of the device's half angles (-1 to 1), zoom 1 to 4.
class MultisensorDewarp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int dewarpType READ dewarpType WRITE setDewarpType NOTIFY dewarpTypeChanged)
    Q_PROPERTY(qreal pan READ pan WRITE setPan NOTIFY panChanged)
    Q_PROPERTY(qreal tilt READ tilt WRITE setTilt NOTIFY tiltChanged)
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(QVariant multisensorInfo READ multisensorInfo WRITE setMultisensorInfo NOTIFY rigChanged)
    Q_PROPERTY(QVariant deviceAngleInfo READ deviceAngleInfo WRITE setDeviceAngleInfo NOTIFY rigChanged)
    Q_PROPERTY(QSize resolution MEMBER m_resolution NOTIFY viewChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewChanged)
    Q_PROPERTY(QPointF inVPicturePoint READ inVPicturePoint NOTIFY viewChanged)
    Q_PROPERTY(int sensors READ sensors NOTIFY rigChanged)
    Q_PROPERTY(qreal horizontalAngle READ horizontalAngle NOTIFY rigChanged)
    Q_PROPERTY(qreal verticalAngle READ verticalAngle NOTIFY rigChanged)
    Q_PROPERTY(QString fragmentShaderSource READ fragmentShaderSource CONSTANT)

public:
    enum ViewType { DewarpUnwarpPanorama = 0, DewarpRectilinear = 1 };
    Q_ENUM(ViewType)

    explicit MultisensorDewarp(QObject *parent = nullptr);

    int dewarpType() const { return m_view.type; }
    void setDewarpType(int type);
    qreal pan() const { return m_view.pan; }
    void setPan(qreal pan);
    qreal tilt() const { return m_view.tilt; }
    void setTilt(qreal tilt);
    qreal zoom() const { return m_view.zoom; }
    void setZoom(qreal zoom);
    QVariant multisensorInfo() const { return m_multisensorInfo; }
    void setMultisensorInfo(const QVariant &info);
    QVariant deviceAngleInfo() const { return m_deviceAngleInfo; }
    void setDeviceAngleInfo(const QVariant &info);
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QPointF inVPicturePoint() const;
    int sensors() const { return m_rig.sensors; }
    qreal horizontalAngle() const { return m_rig.horizontal; }
    qreal verticalAngle() const { return m_rig.vertical; }
    static QString fragmentShaderSource();

    Q_INVOKABLE void setPTZWithMouse(const QPointF &begin, const QPointF &end, bool isLinked);
    // The picture point (fractions of the picture) a view point (fractions of the view) shows.
    Q_INVOKABLE QPointF pictureAt(qreal s, qreal t) const;
    // The pan and tilt of a view looking along what a view point shows: {pan, tilt}.
    Q_INVOKABLE QVariantMap directionAt(qreal s, qreal t) const;
    // The view point (fractions of this view) showing the direction of a pan and tilt.
    Q_INVOKABLE QPointF viewPointOf(qreal pan, qreal tilt) const;

signals:
    void dewarpTypeChanged();
    void panChanged();
    void tiltChanged();
    void zoomChanged();
    void rigChanged();
    void viewChanged();

private:
    void readRig();
    void setPanTilt(double pan, double tilt);

    dewarp::MultisensorView m_view;
    dewarp::SensorRig m_rig;
    QVariant m_multisensorInfo;
    QVariant m_deviceAngleInfo;
    QSize m_resolution;
    QSizeF m_viewSize;
};

// The stereo correction: a side-by-side picture's left half, at the stream's height.
// stereoCameraInfo is kept for the views; only side-by-side pairs are known.
class StereoShaderEffect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSize resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
    Q_PROPERTY(QVariant stereoCameraInfo MEMBER m_info NOTIFY stereoCameraInfoChanged)
    Q_PROPERTY(QSize outputSize READ outputSize NOTIFY resolutionChanged)
    Q_PROPERTY(QString fragmentShaderSource READ fragmentShaderSource CONSTANT)

public:
    explicit StereoShaderEffect(QObject *parent = nullptr) : QObject(parent) {}
    QSize resolution() const { return m_resolution; }
    void setResolution(const QSize &size);
    QSize outputSize() const { return QSize(m_resolution.width() / 2, m_resolution.height()); }
    static QString fragmentShaderSource();

signals:
    void resolutionChanged();
    void stereoCameraInfoChanged();

private:
    QSize m_resolution;
    QVariant m_info;
};
