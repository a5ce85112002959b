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
// A map of many cameras makes its field-of-view items only as the view comes near them, and hides
// those far out of view; yet the layer's geometry should not change while the view pans: its fill is
// translucent, and a changed translucent geometry has the renderer rebuild every batch it overlaps,
// which makes that frame several times slower than the others. So the layer can be given the shapes
// to come (setPlannedShapes, one per slot, in drawing order), drawn in their slot until a field of
// view takes the slot (`slot`), and a field of view hidden only because it lies out of sight
// (`culled`) is drawn all the same (its triangles fall outside the window). A plan made from the same
// values as the field of view that takes its slot gives the same triangles.
//
// Cost: a change to any field of view (moved, hidden, reshaped) makes the next frame go over the
// shapes again (a sector is 21 vertices, a circle some hundreds); the geometry is uploaded only when
// its triangles differ from the last ones. A press walks the children once.
#include <functional>
#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QVector>

#include "ShapeGeometry.h"

class FieldOfView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int fovType READ fovType WRITE setFovType NOTIFY fovTypeChanged)
    Q_PROPERTY(qreal distance READ distance WRITE setDistance NOTIFY distanceChanged)
    Q_PROPERTY(qreal angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(qreal rotationAngle READ rotationAngle WRITE setRotationAngle NOTIFY rotationAngleChanged)
    // the layer's plan this field of view stands for (-1: none; drawn after every plan)
    Q_PROPERTY(int slot READ slot WRITE setSlot NOTIFY slotChanged)
    // hidden only as out of sight: the layer still draws it (see the layer)
    Q_PROPERTY(bool culled READ culled WRITE setCulled NOTIFY culledChanged)

public:
    // what the map documents call fov_type; any other value draws nothing
    enum Type { Sector = 1, Circle = 2, Square = 3 };
    Q_ENUM(Type)

    explicit FieldOfView(QQuickItem *parent = nullptr);

    int fovType() const { return m_type; }
    qreal distance() const { return m_distance; }
    qreal angle() const { return m_angle; }
    qreal rotationAngle() const { return m_rotation; }
    int slot() const { return m_slot; }
    bool culled() const { return m_culled; }
    void setFovType(int type);
    void setDistance(qreal distance);
    void setAngle(qreal angle);
    void setRotationAngle(qreal angle);
    void setSlot(int slot);
    void setCulled(bool culled);

    // The corners of a shape of that type at (x, y), as outline() gives them.
    static QVector<QPointF> outlineOf(int type, QPointF at, qreal distance, qreal angle, qreal rotation);

    // The shape's corners in the parent's coordinates, in order round it (a circle as a polygon
    // fine enough to pass for one); empty for a type without a shape. The shape is convex.
    QVector<QPointF> outline() const;

signals:
    void fovTypeChanged();
    void distanceChanged();
    void angleChanged();
    void rotationAngleChanged();
    void slotChanged();
    void culledChanged();
    void clickInsideFOV();

private:
    int m_type = Sector;
    int m_slot = -1;
    bool m_culled = false;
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

    // The shapes to draw until fields of view take their slots: six numbers per slot, fovType, x, y,
    // distance, angle and rotationAngle (a type without a shape leaves the slot empty; numbers left
    // over are ignored). Replaces the plans given before, taken slots included.
    Q_INVOKABLE void setPlannedShapes(const QVector<qreal> &shapes);
    // Leaves a slot empty from now on (its field of view will not come).
    Q_INVOKABLE void dropPlannedShape(int slot);

    // What the layer draws, in order: the corners of each shape; to script, each shape as one list
    // of numbers (x, y of each corner in turn).
    QVector<QVector<QPointF>> drawnOutlines() const;
    Q_INVOKABLE QVariantList drawnShapes() const;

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
    void slotTaken(FieldOfView *shape);

    // A shape as the numbers it is made from: equal numbers make equal corners.
    struct ShapeNumbers
    {
        int type;
        qreal x, y, distance, angle, rotation;
        bool operator==(const ShapeNumbers &o) const
        {
            return type == o.type && x == o.x && y == o.y && distance == o.distance && angle == o.angle
                    && rotation == o.rotation;
        }
    };
    // The numbers of every shape drawnOutlines() gives, in the same order (and of those without
    // corners): telling an unchanged layer by them costs no corners and no triangles.
    QVector<ShapeNumbers> drawnNumbers() const;
    // Walks what is drawn, in drawing order: each shown shape, or the plan of a slot without one.
    void walkDrawn(const std::function<void(const FieldOfView *)> &shape, const std::function<void(int)> &plan) const;

    QVector<FieldOfView *> m_shapes;   // in stacking order, the topmost last
    // per slot: the planned shape's corners, emptied once a field of view has taken the slot
    QVector<QVector<QPointF>> m_plans;
    QVector<ShapeNumbers> m_planNumbers;   // per slot: the numbers the plan was made from
    // what the current node was made from: the layer is marked changed whenever a field of view
    // is shown, hidden, culled or takes its slot (every few steps of a pan), and most of those
    // changes leave the triangles as they were
    QVector<ShapeNumbers> m_uploadedNumbers;
    QColor m_uploadedFill, m_uploadedStroke;
    qreal m_uploadedStrokeWidth = -1;
    shapegeometry::Vertices m_uploaded;   // the triangles of the current node
    QColor m_fill = QColor(0x34, 0x98, 0xdb, 0x40);
    QColor m_stroke = QColor(0x1c, 0x8c, 0xd4);
    qreal m_strokeWidth = 1;
    bool m_dirty = true;
};
