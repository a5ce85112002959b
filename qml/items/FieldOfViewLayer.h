#pragma once
// The fields of view of a map, drawn together: each FieldOfView is a child of one FieldOfViewLayer,
// which draws every fill and outline of its visible children as one geometry (one draw call for
// the whole map, however many cameras it holds) and tests presses against their shapes.
//
//   FieldOfViewLayer {
//       fillColor: "#403498DB"; strokeColor: "#1c8cd4"
//       FieldOfView { x: 300; y: 300; fovType: FieldOfView.Sector; distance: 150; angle: 60 }
//       FieldOfView { x: 700; y: 300; fovType: FieldOfView.Circle; distance: 80 }
//   }
//
// A field of view sits on its camera point (x, y of the layer) and has no size; a sector points
// along rotationAngle (degrees, clockwise, 0 pointing right). A press inside a visible shape makes
// the topmost shape there emit clickInsideFOV() and is taken; any other press passes to what lies
// under the layer. With the software scene graph (which draws no geometry) it paints the same shapes
// with the window's painter.
//
// Cost: a change to any field of view (moved, hidden, reshaped) makes the next frame rebuild the
// whole geometry, one pass over the children (a sector is 21 vertices, a circle some hundreds); a
// frame with no change uploads nothing. A press walks the children once.
#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QVector>

class FieldOfView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int fovType READ fovType WRITE setFovType NOTIFY fovTypeChanged)
    Q_PROPERTY(qreal distance READ distance WRITE setDistance NOTIFY distanceChanged)
    Q_PROPERTY(qreal angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(qreal rotationAngle READ rotationAngle WRITE setRotationAngle NOTIFY rotationAngleChanged)

public:
    // what the map documents call fov_type; any other value draws nothing
    enum Type { Sector = 1, Circle = 2, Square = 3 };
    Q_ENUM(Type)

    explicit FieldOfView(QQuickItem *parent = nullptr);

    int fovType() const { return m_type; }
    qreal distance() const { return m_distance; }
    qreal angle() const { return m_angle; }
    qreal rotationAngle() const { return m_rotation; }
    void setFovType(int type);
    void setDistance(qreal distance);
    void setAngle(qreal angle);
    void setRotationAngle(qreal angle);

    // The shape's corners in the parent's coordinates, in order round it (a circle as a polygon
    // fine enough to pass for one); empty for a type without a shape. The shape is convex.
    QVector<QPointF> outline() const;

signals:
    void fovTypeChanged();
    void distanceChanged();
    void angleChanged();
    void rotationAngleChanged();
    void clickInsideFOV();

private:
    int m_type = Sector;
    qreal m_distance = 0;
    qreal m_angle = 70;
    qreal m_rotation = 0;
};

class FieldOfViewLayer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit FieldOfViewLayer(QQuickItem *parent = nullptr);
    ~FieldOfViewLayer() override;

    QColor fillColor() const { return m_fill; }
    QColor strokeColor() const { return m_stroke; }
    qreal strokeWidth() const { return m_strokeWidth; }
    void setFillColor(const QColor &color);
    void setStrokeColor(const QColor &color);
    void setStrokeWidth(qreal width);

    // The topmost visible field of view whose shape holds `point` (layer coordinates), or null.
    Q_INVOKABLE FieldOfView *shapeAt(const QPointF &point) const;

    // Whether the layer takes a press there: only inside a shape.
    bool contains(const QPointF &point) const override;

signals:
    void fillColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void reshaped();

    QVector<FieldOfView *> m_shapes;   // in stacking order, the topmost last
    QColor m_fill = QColor(0x34, 0x98, 0xdb, 0x40);
    QColor m_stroke = QColor(0x1c, 0x8c, 0xd4);
    qreal m_strokeWidth = 1;
    bool m_dirty = true;
};
