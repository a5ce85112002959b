/*
 * Turns a list of corner points and a few colours and widths into what the scene graph draws.
 * Setters store a value and mark the item dirty; the rebuild waits for updatePaintNode, which Qt
 * Quick calls while the GUI thread is blocked, so it reads the members without a lock. There the
 * corners become painter paths under the software renderer and coloured triangles otherwise. In
 * both routes the highlight comes first, then the fill, then the stroke, as later shapes cover
 * earlier ones.
 */
#include "MarkerShape.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "ShapeGeometry.h"

MarkerShape::MarkerShape(QQuickItem *parent) : QQuickItem(parent)
{
    // Qt Quick does not call updatePaintNode on an item without this flag.
    setFlag(ItemHasContents);
}

void MarkerShape::changed()
{
    m_dirty = true;
    update();
}

void MarkerShape::setOutline(const QVariantList &outline)
{
    // The list is kept as given, so outline() returns it whole even where m_corners leaves entries
    // out.
    if (outline == m_outlineValue)
        return;
    m_outlineValue = outline;
    m_corners.clear();
    // An entry that cannot become a point is skipped, and its neighbours are then joined directly.
    for (const QVariant &v : outline)
        if (v.canConvert<QPointF>())
            m_corners.append(v.toPointF());
    // The drawing helpers join the last corner to the first themselves. A repeated point would
    // also pull the fill's middle towards it: the square 4..22 given with five points would
    // average 11.2 instead of 13.
    if (m_corners.size() > 1 && m_corners.constFirst() == m_corners.constLast())
        m_corners.removeLast();
    changed();
    emit outlineChanged();
}

#define KESL_MARKER_SETTER(Name, member, Type, signal)                                                            \
    void MarkerShape::Name(Type value)                                                                           \
    {                                                                                                            \
        if (value == member)                                                                                     \
            return;                                                                                              \
        member = value;                                                                                          \
        changed();                                                                                               \
        emit signal();                                                                                           \
    }
KESL_MARKER_SETTER(setFilled, m_filled, bool, filledChanged)
KESL_MARKER_SETTER(setFillColor, m_fill, const QColor &, fillColorChanged)
KESL_MARKER_SETTER(setStrokeColor, m_stroke, const QColor &, strokeColorChanged)
KESL_MARKER_SETTER(setStrokeWidth, m_strokeWidth, qreal, strokeWidthChanged)
KESL_MARKER_SETTER(setHighlightColor, m_highlight, const QColor &, highlightColorChanged)
KESL_MARKER_SETTER(setHighlightWidth, m_highlightWidth, qreal, highlightWidthChanged)
#undef KESL_MARKER_SETTER

QSGNode *MarkerShape::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // A null old node is built even when nothing changed, as there is nothing to reuse.
    if (old && !m_dirty)
        return old;
    m_dirty = false;
    // Transparent stands for "no fill" in both routes: appendStarFill adds nothing and the painter
    // gets no brush.
    const QColor fill = m_filled ? m_fill : QColor(Qt::transparent);
    if (shapegeometry::isSoftware(window())) {
        QVector<shapegeometry::PaintedShape> shapes;
        if (m_corners.size() >= 2) {
            QPainterPath path;
            path.addPolygon(QPolygonF(m_corners));
            path.closeSubpath();
            if (m_highlight.alpha() > 0 && m_highlightWidth > 0)
                shapes.append({path, Qt::transparent, QPen(m_highlight, m_highlightWidth, Qt::SolidLine, Qt::RoundCap,
                                                           Qt::RoundJoin)});
            const QPen pen = m_stroke.alpha() > 0 && m_strokeWidth > 0
                                 ? QPen(m_stroke, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                 : QPen(Qt::NoPen);
            shapes.append({path, fill, pen});
        }
        return shapegeometry::paintedNode(old, window(), shapes);
    }
    shapegeometry::Vertices vertices;
    if (m_corners.size() >= 2) {
        // the wide line along the outline, round at its corners, under the shape
        shapegeometry::appendOutline(vertices, m_corners, m_highlight, m_highlightWidth);
        // appendOutline leaves square ends, so a dot of half the line's width rounds each corner:
        // width 8 gives radius 4.
        shapegeometry::appendDots(vertices, m_corners, m_highlight, m_highlightWidth / 2);
        shapegeometry::appendStarFill(vertices, m_corners, fill);
        shapegeometry::appendOutline(vertices, m_corners, m_stroke, m_strokeWidth);
        // Under 2 a dot's radius would be below 1, so its 30 vertices per corner are spared.
        if (m_strokeWidth >= 2)
            shapegeometry::appendDots(vertices, m_corners, m_stroke, m_strokeWidth / 2);
    }
    return shapegeometry::trianglesNode(old, vertices);
}
