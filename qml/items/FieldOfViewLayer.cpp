#include "FieldOfViewLayer.h"

#include <QMouseEvent>
#include <QtMath>

#include "ShapeGeometry.h"
#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>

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

void FieldOfView::setSlot(int slot)
{
    if (slot == m_slot)
        return;
    m_slot = slot;
    emit slotChanged();
}

void FieldOfView::setCulled(bool culled)
{
    if (culled == m_culled)
        return;
    m_culled = culled;
    emit culledChanged();
}

QVector<QPointF> FieldOfView::outline() const
{
    return outlineOf(m_type, position(), m_distance, m_angle, m_rotation);
}

QVector<QPointF> FieldOfView::outlineOf(int type, QPointF at, qreal distance, qreal angle, qreal rotation)
{
    const qreal d = std::isfinite(distance) ? std::max<qreal>(0, distance) : 0;
    QVector<QPointF> corners;
    switch (type) {
    case Sector: {
        // a span of 180 degrees or more would have no far edge
        const qreal half = d * std::tan(qDegreesToRadians(std::clamp<qreal>(std::isfinite(angle) ? angle : 0, 0, 179)) / 2);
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
    const qreal r = qDegreesToRadians(std::isfinite(rotation) ? rotation : 0);
    const qreal c = std::cos(r), s = std::sin(r);
    for (QPointF &p : corners)
        p = QPointF(at.x() + p.x() * c - p.y() * s, at.y() + p.x() * s + p.y() * c);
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
                                &FieldOfView::angleChanged, &FieldOfView::rotationAngleChanged,
                                &FieldOfView::culledChanged})
                connect(s, signal, this, &FieldOfViewLayer::reshaped);
            connect(s, &FieldOfView::slotChanged, this, [this, s] { slotTaken(s); });
            slotTaken(s);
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

void FieldOfViewLayer::slotTaken(FieldOfView *shape)
{
    // the field of view draws in the slot from now on; should it go, the plan does not come back
    const int slot = shape->slot();
    if (slot >= 0 && slot < m_plans.size())
        m_plans[slot].clear();
    reshaped();
}

void FieldOfViewLayer::setPlannedShapes(const QVector<qreal> &shapes)
{
    const int count = shapes.size() / 6;
    m_plans.clear();
    m_plans.reserve(count);
    m_planNumbers.clear();
    m_planNumbers.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qreal *n = shapes.constData() + 6 * i;
        const qreal type = n[0];
        const bool shaped = std::isfinite(type) && std::abs(type) < 1000;
        m_plans.append(shaped ? FieldOfView::outlineOf(int(type), QPointF(n[1], n[2]), n[3], n[4], n[5]) : QVector<QPointF>());
        m_planNumbers.append({shaped ? int(type) : -1, n[1], n[2], n[3], n[4], n[5]});
    }
    for (FieldOfView *s : qAsConst(m_shapes))
        if (s->slot() >= 0 && s->slot() < m_plans.size())
            m_plans[s->slot()].clear();
    reshaped();
}

void FieldOfViewLayer::dropPlannedShape(int slot)
{
    if (slot < 0 || slot >= m_plans.size() || m_plans[slot].isEmpty())
        return;
    m_plans[slot].clear();
    reshaped();
}

void FieldOfViewLayer::walkDrawn(const std::function<void(const FieldOfView *)> &shape,
                                 const std::function<void(int)> &plan) const
{
    // a field of view hidden as out of sight still draws: the geometry stays as it was
    const auto drawn = [](const FieldOfView *s) { return s->isVisible() || s->culled(); };
    QVector<const FieldOfView *> bySlot(m_plans.size(), nullptr);
    QVector<const FieldOfView *> rest;
    for (const FieldOfView *s : m_shapes) {
        const int slot = s->slot();
        if (slot >= 0 && slot < bySlot.size() && !bySlot[slot])
            bySlot[slot] = s;
        else
            rest.append(s);
    }
    for (int i = 0; i < m_plans.size(); ++i) {
        if (bySlot[i]) {
            if (drawn(bySlot[i]))
                shape(bySlot[i]);
        } else {
            plan(i);
        }
    }
    for (const FieldOfView *s : qAsConst(rest))
        if (drawn(s))
            shape(s);
}

QVector<QVector<QPointF>> FieldOfViewLayer::drawnOutlines() const
{
    QVector<QVector<QPointF>> out;
    out.reserve(m_plans.size() + m_shapes.size());
    const auto add = [&out](QVector<QPointF> corners) {
        if (corners.size() >= 3)
            out.append(std::move(corners));
    };
    walkDrawn([&](const FieldOfView *s) { add(s->outline()); }, [&](int slot) { add(m_plans[slot]); });
    return out;
}

QVector<FieldOfViewLayer::ShapeNumbers> FieldOfViewLayer::drawnNumbers() const
{
    QVector<ShapeNumbers> out;
    out.reserve(m_plans.size() + m_shapes.size());
    walkDrawn(
        [&out](const FieldOfView *s) {
            out.append(ShapeNumbers{s->fovType(), s->x(), s->y(), s->distance(), s->angle(), s->rotationAngle()});
        },
        [&](int slot) {
            if (!m_plans[slot].isEmpty())
                out.append(m_planNumbers[slot]);
        });
    return out;
}

QVariantList FieldOfViewLayer::drawnShapes() const
{
    QVariantList shapes;
    for (const QVector<QPointF> &corners : drawnOutlines()) {
        QVariantList numbers;
        numbers.reserve(corners.size() * 2);
        for (const QPointF &p : corners)
            numbers << p.x() << p.y();
        shapes.append(QVariant(numbers));
    }
    return shapes;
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
    // the same shapes from the same numbers in the same looks: the node stays as it is (this runs
    // while the window waits for its frame, and making every corner and triangle of a map's
    // fields of view again only to find them unchanged took milliseconds)
    QVector<ShapeNumbers> numbers;
    if (!painted) {
        numbers = drawnNumbers();
        if (old && numbers == m_uploadedNumbers && m_fill == m_uploadedFill && m_stroke == m_uploadedStroke
            && m_strokeWidth == m_uploadedStrokeWidth)
            return old;
        m_uploadedNumbers = numbers;
        m_uploadedFill = m_fill;
        m_uploadedStroke = m_stroke;
        m_uploadedStrokeWidth = m_strokeWidth;
    }
    shapegeometry::Vertices vertices;
    QVector<shapegeometry::PaintedShape> paths;
    const QPen pen = m_stroke.alpha() > 0 && m_strokeWidth > 0 ? QPen(m_stroke, m_strokeWidth) : QPen(Qt::NoPen);
    const QVector<QVector<QPointF>> outlines = drawnOutlines();
    if (!painted) {
        // room for every triangle at once: grown an append at a time, a map's eighty thousand
        // corners took ten times as long to gather
        int count = 0;
        for (const QVector<QPointF> &corners : outlines)
            count += 3 * (corners.size() - 2) + 6 * corners.size();
        vertices.reserve(count);
    }
    for (const QVector<QPointF> &corners : outlines) {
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
    if (painted)
        return shapegeometry::paintedNode(old, window(), paths);
    // the same triangles again (a plan taken by its own field of view, a shape hidden as out of
    // sight): the node stays as it is, and the renderer rebuilds nothing
    if (old && vertices.size() == m_uploaded.size()
        && std::equal(vertices.cbegin(), vertices.cend(), m_uploaded.cbegin(),
                      [](const QSGGeometry::ColoredPoint2D &a, const QSGGeometry::ColoredPoint2D &b) {
                          return std::memcmp(&a, &b, sizeof a) == 0;
                      }))
        return old;
    m_uploaded = vertices;
    return shapegeometry::trianglesNode(old, vertices);
}
