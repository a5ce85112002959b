/*
 * Builds the scene graph nodes for small flat shapes in two ways. The append functions add
 * separate triangles to one vertex list, which trianglesNode copies into a geometry node; the
 * order of the calls is the drawing order. For the software renderer, paintedNode keeps paths that
 * are replayed through QPainter, and isSoftware tells a caller which way to take. Both node
 * functions take over the old node, reusing it or deleting it when there is nothing to draw. Their
 * casts are unchecked, so an old node must go back to the function that made it.
 */
#include "ShapeGeometry.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace shapegeometry {

namespace {

// Vertex colours are premultiplied.
QSGGeometry::ColoredPoint2D vertex(const QPointF &p, const QColor &c)
{
    // Red 200 at alpha 128 is stored as 100, with alpha left at 128.
    const qreal a = c.alphaF();
    QSGGeometry::ColoredPoint2D v;
    v.set(float(p.x()), float(p.y()), uchar(qRound(c.red() * a)), uchar(qRound(c.green() * a)),
          uchar(qRound(c.blue() * a)), uchar(c.alpha()));
    return v;
}

// The vertex-coloured material as a type of its own, equal to every other of its type so that the
// renderer may merge the nodes that use it. Its own type also keeps these plain triangles out of
// the batches of other vertex-coloured geometry such as the fills of Qt Quick Shapes (indexed
// triangles), which a merged batch of both draws wrongly.
class ShapeMaterial : public QSGVertexColorMaterial
{
public:
    // The renderer tells materials apart by this address, so all instances must return the same
    // static object.
    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }
    // Equality holds because the colours travel in the vertices; a setting added to the material
    // would have to be compared here.
    int compare(const QSGMaterial *) const override { return 0; }
};

// Replays stored paths with the window's own painter. The node draws by itself, so render must
// apply the clip, transform and inherited opacity.
class PaintedNode : public QSGRenderNode
{
public:
    QQuickWindow *window = nullptr;
    QVector<PaintedShape> shapes;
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
        for (const PaintedShape &s : qAsConst(shapes)) {
            painter->setBrush(s.fill.alpha() > 0 ? QBrush(s.fill) : QBrush(Qt::NoBrush));
            painter->setPen(s.pen);
            painter->drawPath(s.path);
        }
    }
    // Promises that drawing stays inside rect(), so bounds has to include the pen's width.
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds; }
};

}  // namespace

// Fills with n - 2 triangles by zigzagging between the two ends of the list. Five corners are
// visited as 0, 4, 1, 3, 2, giving (0,4,1), (4,1,3) and (1,3,2). Fewer than three corners add
// nothing.
void appendConvexFill(Vertices &out, const QVector<QPointF> &corners, const QColor &color)
{
    const int n = corners.size();
    if (color.alpha() == 0)
        return;
    // the k-th corner of the zigzag: from the front for even k, from the back for odd k
    const auto zig = [n](int k) { return k % 2 == 0 ? k / 2 : n - 1 - k / 2; };
    for (int k = 0; k + 2 < n; ++k)
        out << vertex(corners[zig(k)], color) << vertex(corners[zig(k + 1)], color)
            << vertex(corners[zig(k + 2)], color);
}

// Fans n triangles out from the average of the corners, so a notch between star points stays
// unfilled. Each edge must be visible from that average, or triangles would spill outside the
// outline.
void appendStarFill(Vertices &out, const QVector<QPointF> &corners, const QColor &color)
{
    const int n = corners.size();
    if (color.alpha() == 0 || n < 3)
        return;
    QPointF middle;
    for (const QPointF &p : corners)
        middle += p;
    middle /= n;
    for (int i = 0; i < n; ++i)
        out << vertex(middle, color) << vertex(corners[i], color) << vertex(corners[(i + 1) % n], color);
}

void appendOutline(Vertices &out, const QVector<QPointF> &corners, const QColor &color, qreal width)
{
    if (color.alpha() == 0 || width <= 0)
        return;
    const int n = corners.size();
    const qreal h = width / 2;
    for (int i = 0; i < n; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % n];
        const QPointF d = b - a;
        const qreal len = std::hypot(d.x(), d.y());
        // Coinciding corners give no direction, and the division below would be by zero.
        if (len == 0)
            continue;
        // Both vectors are half the width long. The quad runs past each end by that much, so
        // neighbouring edges overlap at the corner: (0,0) to (10,0) with width 2 covers x from -1
        // to 11 and y from -1 to 1.
        const QPointF along = d * (h / len), across(-along.y(), along.x());
        const QPointF p0 = a - along + across, p1 = a - along - across, p2 = b + along + across,
                      p3 = b + along - across;
        out << vertex(p0, color) << vertex(p1, color) << vertex(p2, color) << vertex(p2, color)
            << vertex(p1, color) << vertex(p3, color);
    }
}

void appendDots(Vertices &out, const QVector<QPointF> &corners, const QColor &color, qreal radius)
{
    if (color.alpha() == 0 || radius <= 0)
        return;
    // Twelve sides cost ten triangles per dot through appendConvexFill.
    constexpr int kSides = 12;
    QVector<QPointF> dot(kSides);
    for (const QPointF &c : corners) {
        for (int i = 0; i < kSides; ++i) {
            const qreal a = 2 * M_PI * i / kSides;
            dot[i] = c + QPointF(radius * std::cos(a), radius * std::sin(a));
        }
        appendConvexFill(out, dot, color);
    }
}

QSGNode *trianglesNode(QSGNode *old, const Vertices &vertices)
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (vertices.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // With the two ownership flags, deleting the node also frees its geometry and material.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new ShapeMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // The node is kept and its vertex storage resized, then overwritten in full.
    geometry->allocate(vertices.size());
    std::copy(vertices.cbegin(), vertices.cend(), geometry->vertexDataAsColoredPoint2D());
    // The renderer does not notice new vertex data unless the node is marked.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode *paintedNode(QSGNode *old, QQuickWindow *window, const QVector<PaintedShape> &shapes)
{
    auto *node = static_cast<PaintedNode *>(old);
    if (shapes.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PaintedNode;
        node->window = window;
    }
    node->shapes = shapes;
    QRectF bounds;
    for (const PaintedShape &s : shapes) {
        // boundingRect leaves the pen out. The line reaches half its width beyond the path, so a
        // whole width leaves some margin.
        const qreal w = s.pen.style() == Qt::NoPen ? 0 : s.pen.widthF();
        bounds |= s.path.boundingRect().adjusted(-w, -w, w, w);
    }
    node->bounds = bounds;
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

// A null window counts as not software, which leads to the triangle route.
bool isSoftware(QQuickWindow *window)
{
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

}  // namespace shapegeometry
