#include "FieldOfViewLayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <QtMath>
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

// Vertex colours are premultiplied.
QSGGeometry::ColoredPoint2D vertex(const QPointF &p, const QColor &c)
{
    const qreal a = c.alphaF();
    QSGGeometry::ColoredPoint2D v;
    v.set(float(p.x()), float(p.y()), uchar(qRound(c.red() * a)), uchar(qRound(c.green() * a)),
          uchar(qRound(c.blue() * a)), uchar(c.alpha()));
    return v;
}

// Appends a convex polygon's fill and then its outline (one quad per edge, `width` wide and as long
// as the edge plus the width, so that the corners close), all as triangles. The fill zigzags across
// the polygon (corners 0, n-1, 1, n-2, ...): a software rasteriser pays for every block a triangle
// edge crosses, and a fan from one corner would cut a circle into slivers that all cross it.
void appendShape(QVector<QSGGeometry::ColoredPoint2D> &out, const QVector<QPointF> &corners, const QColor &fill,
                 const QColor &stroke, qreal width)
{
    const int n = corners.size();
    if (fill.alpha() > 0) {
        // the k-th corner of the zigzag: from the front for even k, from the back for odd k
        const auto zig = [n](int k) { return k % 2 == 0 ? k / 2 : n - 1 - k / 2; };
        for (int k = 0; k + 2 < n; ++k)
            out << vertex(corners[zig(k)], fill) << vertex(corners[zig(k + 1)], fill)
                << vertex(corners[zig(k + 2)], fill);
    }
    if (stroke.alpha() == 0 || width <= 0)
        return;
    const qreal h = width / 2;
    for (int i = 0; i < n; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % n];
        const QPointF d = b - a;
        const qreal len = std::hypot(d.x(), d.y());
        if (len == 0)
            continue;
        const QPointF along = d * (h / len), across(-along.y(), along.x());
        const QPointF p0 = a - along + across, p1 = a - along - across, p2 = b + along + across,
                      p3 = b + along - across;
        out << vertex(p0, stroke) << vertex(p1, stroke) << vertex(p2, stroke) << vertex(p2, stroke)
            << vertex(p1, stroke) << vertex(p3, stroke);
    }
}

// The vertex-coloured material as a type of its own: the scene graph would otherwise merge the
// layer's geometry (plain triangles) into one batch with other vertex-coloured geometry such as the
// fills of Qt Quick Shapes (indexed triangles), and the merged batch draws those fills wrongly. The
// layer is one batch by itself anyway.
class LayerMaterial : public QSGVertexColorMaterial
{
public:
    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }
};

// The software scene graph draws no geometry nodes: there the layer paints its shapes with the
// window's painter, in the same order and colours.
class PainterNode : public QSGRenderNode
{
public:
    QVector<QPolygonF> shapes;
    QColor fill, stroke;
    qreal width = 1;
    QRectF bounds;

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(
            window->rendererInterface()->getResource(window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        if (state->clipRegion() && !state->clipRegion()->isEmpty())
            painter->setClipRegion(*state->clipRegion(), Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->setBrush(fill);
        painter->setPen(stroke.alpha() > 0 && width > 0 ? QPen(stroke, width) : QPen(Qt::NoPen));
        for (const QPolygonF &p : qAsConst(shapes))
            painter->drawPolygon(p);
    }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds; }

    QQuickWindow *window = nullptr;
};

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
    if (window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return updatePainterNode(old);
    auto *node = static_cast<QSGGeometryNode *>(old);
    QVector<QSGGeometry::ColoredPoint2D> vertices;
    for (FieldOfView *s : qAsConst(m_shapes))
        if (s->isVisible())
            appendShape(vertices, s->outline(), m_fill, m_stroke, m_strokeWidth);
    if (vertices.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new LayerMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(vertices.size());
    std::copy(vertices.cbegin(), vertices.cend(), geometry->vertexDataAsColoredPoint2D());
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode *FieldOfViewLayer::updatePainterNode(QSGNode *old)
{
    auto *node = static_cast<PainterNode *>(old);
    QVector<QPolygonF> shapes;
    QRectF bounds;
    for (FieldOfView *s : qAsConst(m_shapes)) {
        if (!s->isVisible())
            continue;
        const QVector<QPointF> corners = s->outline();
        if (corners.size() < 3)
            continue;
        shapes.append(QPolygonF(corners));
        bounds |= shapes.constLast().boundingRect();
    }
    if (shapes.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PainterNode;
        node->window = window();
    }
    node->shapes = shapes;
    node->fill = m_fill;
    node->stroke = m_stroke;
    node->width = m_strokeWidth;
    node->bounds = bounds.adjusted(-m_strokeWidth, -m_strokeWidth, m_strokeWidth, m_strokeWidth);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}
