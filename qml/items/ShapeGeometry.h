#pragma once
// Flat shapes as plain vertex-coloured triangles, for items that draw many small shapes and want
// them in as few draw calls as the scene graph can manage: every node made by trianglesNode()
// shares one material type that compares equal, so the renderer merges such nodes into one batch
// wherever nothing else lies between them. Under the software scene graph, which draws no geometry,
// the same shapes are painted with the window's painter (PaintedShapes).
//
//   QVector<QSGGeometry::ColoredPoint2D> v;
//   shapegeometry::appendConvexFill(v, corners, fill);
//   shapegeometry::appendOutline(v, corners, stroke, 1);
//   return shapegeometry::trianglesNode(old, v);
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSGGeometry>
#include <QVector>

class QQuickWindow;
class QSGNode;

namespace shapegeometry {

using Vertices = QVector<QSGGeometry::ColoredPoint2D>;

// A convex polygon's fill. It zigzags across the polygon (corners 0, n-1, 1, n-2, ...): a software
// rasteriser pays for every block a triangle edge crosses, and a fan from one corner would cut a
// circle into slivers that all cross it.
void appendConvexFill(Vertices &out, const QVector<QPointF> &corners, const QColor &color);
// A polygon's fill as a fan from the middle of its corners: right for any polygon that the middle
// sees whole (a star, a bar), convex or not.
void appendStarFill(Vertices &out, const QVector<QPointF> &corners, const QColor &color);
// A closed outline, `width` wide along the edges: one quad per edge, each as long as its edge plus
// the width, so that the corners close.
void appendOutline(Vertices &out, const QVector<QPointF> &corners, const QColor &color, qreal width);
// A round dot of `radius` on each corner (round joins under a wide outline).
void appendDots(Vertices &out, const QVector<QPointF> &corners, const QColor &color, qreal radius);

// The node drawing `vertices` (null when there are none), reusing `old` when it is one.
QSGNode *trianglesNode(QSGNode *old, const Vertices &vertices);

// What the software scene graph paints instead: paths with their brush and pen, in order.
struct PaintedShape
{
    QPainterPath path;
    QColor fill;
    QPen pen;
};
QSGNode *paintedNode(QSGNode *old, QQuickWindow *window, const QVector<PaintedShape> &shapes);

// Whether `window` draws with the software scene graph.
bool isSoftware(QQuickWindow *window);

}  // namespace shapegeometry
