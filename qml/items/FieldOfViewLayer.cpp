#include "FieldOfViewLayer.h"

#include <QMouseEvent>
#include <QtMath>

#include "ShapeGeometry.h"
#include <algorithm>
#include <cmath>

// ---- FieldOfView

FieldOfView::FieldOfView(QQuickItem *parent) : QQuickItem(parent) {}

void FieldOfView::setFovType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    emit fovTypeChanged();
}

void FieldOfView::setDistance(qreal distance)
{
    if (qFuzzyCompare(distance, m_distance))
        return;
    m_distance = distance;
    emit distanceChanged();
}

void FieldOfView::setAngle(qreal angle)
{
    if (qFuzzyCompare(angle, m_angle))
        return;
    m_angle = angle;
    emit angleChanged();
}

void FieldOfView::setRotationAngle(qreal angle)
{
    if (qFuzzyCompare(angle, m_rotation))
        return;
    m_rotation = angle;
    emit rotationAngleChanged();
}

QVector<QPointF> FieldOfView::outline() const
{
    const qreal d = std::isfinite(m_distance) ? std::max<qreal>(0, m_distance) : 0;
    QVector<QPointF> corners;
    switch (m_type) {
    case Sector: {
        // a span of 180 degrees or more would have no far edge
        const qreal half = d * std::tan(qDegreesToRadians(std::clamp<qreal>(m_angle, 0, 179)) / 2);
        corners = {{0, 0}, {d, -half}, {d, half}};
        break;
    }
    case Circle: {
        // a chord strays under half a pixel from the circle up to a radius of about 500
        const int n = std::clamp(int(d / 2), 24, 180);
        corners.reserve(n);
        for (int i = 0; i < n; ++i) {
            const qreal a = 2 * M_PI * i / n;
            corners.append({d * std::cos(a), d * std::sin(a)});
        }
        break;
    }
    case Square:
        corners = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
        break;
    default:
        return {};
    }
    const qreal r = qDegreesToRadians(std::isfinite(m_rotation) ? m_rotation : 0);
    const qreal c = std::cos(r), s = std::sin(r);
    for (QPointF &p : corners)
        p = QPointF(x() + p.x() * c - p.y() * s, y() + p.x() * s + p.y() * c);
    return corners;
}

namespace {

// Whether `p` lies inside the convex polygon `corners` (either turning direction), edges included.
bool insideConvex(const QVector<QPointF> &corners, const QPointF &p)
{
    if (corners.size() < 3)
        return false;
    int sign = 0;
    for (int i = 0; i < corners.size(); ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
        const qreal cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        if (cross == 0)
            continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

}  // namespace

// ---- FieldOfViewLayer

FieldOfViewLayer::FieldOfViewLayer(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
}

FieldOfViewLayer::~FieldOfViewLayer()
{
    // the children outlive this part of the layer: none may call back into it
    for (FieldOfView *s : qAsConst(m_shapes))
        disconnect(s, nullptr, this, nullptr);
}

void FieldOfViewLayer::setFillColor(const QColor &color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    reshaped();
    emit fillColorChanged();
}

void FieldOfViewLayer::setStrokeColor(const QColor &color)
{
    if (color == m_stroke)
        return;
    m_stroke = color;
    reshaped();
    emit strokeColorChanged();
}

void FieldOfViewLayer::setStrokeWidth(qreal width)
{
    if (qFuzzyCompare(width, m_strokeWidth))
        return;
    m_strokeWidth = width;
    reshaped();
    emit strokeWidthChanged();
}

void FieldOfViewLayer::reshaped()
{
    m_dirty = true;
    update();
}

void FieldOfViewLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        if (auto *s = qobject_cast<FieldOfView *>(value.item)) {
            m_shapes.append(s);
            for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::visibleChanged})
                connect(s, signal, this, &FieldOfViewLayer::reshaped);
            for (auto signal : {&FieldOfView::fovTypeChanged, &FieldOfView::distanceChanged,
                                &FieldOfView::angleChanged, &FieldOfView::rotationAngleChanged})
                connect(s, signal, this, &FieldOfViewLayer::reshaped);
            reshaped();
        }
    } else if (change == ItemChildRemovedChange) {
        // compared as items only: a child being destroyed is no longer a FieldOfView
        const auto it = std::find(m_shapes.begin(), m_shapes.end(), static_cast<QQuickItem *>(value.item));
        if (it != m_shapes.end()) {
            disconnect(value.item, nullptr, this, nullptr);
            m_shapes.erase(it);
            reshaped();
        }
    }
    QQuickItem::itemChange(change, value);
}

FieldOfView *FieldOfViewLayer::shapeAt(const QPointF &point) const
{
    for (auto it = m_shapes.crbegin(); it != m_shapes.crend(); ++it)
        if ((*it)->isVisible() && insideConvex((*it)->outline(), point))
            return *it;
    return nullptr;
}

bool FieldOfViewLayer::contains(const QPointF &point) const
{
    return shapeAt(point) != nullptr;
}

void FieldOfViewLayer::mousePressEvent(QMouseEvent *event)
{
    FieldOfView *s = shapeAt(event->localPos());
    if (!s) {
        event->ignore();
        return;
    }
    event->accept();
    emit s->clickInsideFOV();
}

QSGNode *FieldOfViewLayer::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (old && !m_dirty)
        return old;
    m_dirty = false;
    const bool painted = shapegeometry::isSoftware(window());
    shapegeometry::Vertices vertices;
    QVector<shapegeometry::PaintedShape> paths;
    const QPen pen = m_stroke.alpha() > 0 && m_strokeWidth > 0 ? QPen(m_stroke, m_strokeWidth) : QPen(Qt::NoPen);
    for (FieldOfView *s : qAsConst(m_shapes)) {
        if (!s->isVisible())
            continue;
        const QVector<QPointF> corners = s->outline();
        if (corners.size() < 3)
            continue;
        if (painted) {
            QPainterPath path;
            path.addPolygon(QPolygonF(corners));
            path.closeSubpath();
            paths.append({path, m_fill, pen});
        } else {
            shapegeometry::appendConvexFill(vertices, corners, m_fill);
            shapegeometry::appendOutline(vertices, corners, m_stroke, m_strokeWidth);
        }
    }
    return painted ? shapegeometry::paintedNode(old, window(), paths) : shapegeometry::trianglesNode(old, vertices);
}
