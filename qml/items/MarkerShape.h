#pragma once
// A small flat marker drawn from its outline: filled, outlined, and with a wide highlight round it,
// as plain vertex-coloured triangles that the scene graph merges with the triangles of every other
// marker into one batch (ShapeGeometry.h).
//
//   MarkerShape {
//       width: 26; height: 26
//       outline: [Qt.point(4, 4), Qt.point(22, 4), Qt.point(22, 22), Qt.point(4, 22)]
//       fillColor: "#3ca050"; strokeColor: "white"; strokeWidth: 1
//       highlightColor: "#1c8cd4"; highlightWidth: 8
//   }
//
// The outline is in the item's own pixels, closed (a last point equal to the first is dropped) and
// seen whole from the middle of its corners (a star is, so is any convex shape). With `filled`
// false only the outline is drawn (a ring). A transparent colour or a width of 0 leaves that part
// out. Cost: a change of any property rebuilds the marker's few dozen vertices.
#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>
#include <QVector>

class MarkerShape : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QVariantList outline READ outline WRITE setOutline NOTIFY outlineChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY filledChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY highlightColorChanged)
    Q_PROPERTY(qreal highlightWidth READ highlightWidth WRITE setHighlightWidth NOTIFY highlightWidthChanged)

public:
    explicit MarkerShape(QQuickItem *parent = nullptr);

    QVariantList outline() const { return m_outlineValue; }
    bool filled() const { return m_filled; }
    QColor fillColor() const { return m_fill; }
    QColor strokeColor() const { return m_stroke; }
    qreal strokeWidth() const { return m_strokeWidth; }
    QColor highlightColor() const { return m_highlight; }
    qreal highlightWidth() const { return m_highlightWidth; }
    void setOutline(const QVariantList &outline);
    void setFilled(bool filled);
    void setFillColor(const QColor &color);
    void setStrokeColor(const QColor &color);
    void setStrokeWidth(qreal width);
    void setHighlightColor(const QColor &color);
    void setHighlightWidth(qreal width);

signals:
    void outlineChanged();
    void filledChanged();
    void fillColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();
    void highlightColorChanged();
    void highlightWidthChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void changed();

    QVariantList m_outlineValue;
    QVector<QPointF> m_corners;
    bool m_filled = true;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 1;
    QColor m_highlight = Qt::transparent;
    qreal m_highlightWidth = 0;
    bool m_dirty = true;
};
