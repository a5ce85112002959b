// The fields of view of a map drawn by one layer: which shape a press at a point belongs to (turned
// shapes, the topmost of overlapping ones, hidden ones skipped), and shapes and layers destroyed in
// either order; what it draws: the planned shapes until fields of view take their slots, the
// shapes hidden as out of sight; its triangles after every kind of change.
#include <QPointer>
#include <QSGGeometryNode>
#include <QtTest>
#include <cstring>
#include <functional>

#include "FieldOfViewLayer.h"
#include "ShapeGeometry.h"

class TestFieldOfViewLayer : public QObject
{
    Q_OBJECT

private slots:
    void shapeAt_data();
    void shapeAt();
    void topmostVisibleWins();
    void destroyedShapesLeave();
    void plansDrawUntilTaken();
    void hiddenAsOutOfSightStillDraws();
    void trianglesFollowEveryChange();
};

namespace {

FieldOfView *addShape(FieldOfViewLayer &layer, int type, QPointF at, qreal distance, qreal angle, qreal rotation)
{
    auto *s = new FieldOfView;
    s->setParentItem(&layer);
    s->setParent(&layer);
    s->setFovType(type);
    s->setPosition(at);
    s->setDistance(distance);
    s->setAngle(angle);
    s->setRotationAngle(rotation);
    return s;
}

}  // namespace

void TestFieldOfViewLayer::shapeAt_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("rotation");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // every shape at 100,100, 50 far; a sector 60 degrees wide (its far edge 2 x 28.9 long)
    QTest::newRow("sector, on its axis") << 1 << 0.0 << QPointF(140, 100) << true;
    QTest::newRow("sector, behind the camera") << 1 << 0.0 << QPointF(80, 100) << false;
    QTest::newRow("sector, beyond the far edge") << 1 << 0.0 << QPointF(152, 100) << false;
    QTest::newRow("sector, beside it") << 1 << 0.0 << QPointF(140, 125) << false;
    QTest::newRow("sector, inside near the side") << 1 << 0.0 << QPointF(140, 121) << true;
    // turned clockwise: 90 points down the screen, -90 up
    QTest::newRow("sector turned 90, below") << 1 << 90.0 << QPointF(100, 140) << true;
    QTest::newRow("sector turned 90, right") << 1 << 90.0 << QPointF(140, 100) << false;
    QTest::newRow("sector turned -90, above") << 1 << -90.0 << QPointF(100, 60) << true;
    QTest::newRow("sector turned 180, left") << 1 << 180.0 << QPointF(60, 100) << true;
    QTest::newRow("circle, inside") << 2 << 0.0 << QPointF(65, 100) << true;
    QTest::newRow("circle, outside the corner of its box") << 2 << 0.0 << QPointF(140, 140) << false;
    QTest::newRow("square, its corner") << 3 << 0.0 << QPointF(148, 148) << true;
    QTest::newRow("square, outside") << 3 << 0.0 << QPointF(152, 100) << false;
    QTest::newRow("no shape for another type") << 4 << 0.0 << QPointF(100, 100) << false;
}

void TestFieldOfViewLayer::shapeAt()
{
    QFETCH(int, type);
    QFETCH(qreal, rotation);
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    FieldOfViewLayer layer;
    FieldOfView *s = addShape(layer, type, QPointF(100, 100), 50, 60, rotation);
    QCOMPARE(layer.shapeAt(point), inside ? s : nullptr);
    QCOMPARE(layer.contains(point), inside);
}

void TestFieldOfViewLayer::topmostVisibleWins()
{
    FieldOfViewLayer layer;
    FieldOfView *below = addShape(layer, 2, QPointF(100, 100), 50, 0, 0);
    FieldOfView *above = addShape(layer, 3, QPointF(120, 100), 30, 0, 0);
    QCOMPARE(layer.shapeAt(QPointF(110, 100)), above);
    QCOMPARE(layer.shapeAt(QPointF(70, 100)), below);
    above->setVisible(false);
    QCOMPARE(layer.shapeAt(QPointF(110, 100)), below);
    below->setVisible(false);
    QCOMPARE(layer.shapeAt(QPointF(110, 100)), nullptr);
    QVERIFY(!layer.contains(QPointF(110, 100)));
}

// A shape destroyed is gone from the layer; a layer destroyed first takes its shapes with it.
void TestFieldOfViewLayer::destroyedShapesLeave()
{
    FieldOfViewLayer layer;
    FieldOfView *s = addShape(layer, 2, QPointF(100, 100), 50, 0, 0);
    delete s;
    QCOMPARE(layer.shapeAt(QPointF(100, 100)), nullptr);

    auto *first = new FieldOfViewLayer;
    QPointer<FieldOfView> kept = addShape(*first, 1, QPointF(0, 0), 50, 60, 0);
    delete first;
    QVERIFY(kept.isNull());
}

namespace {

QVector<qreal> plans(std::initializer_list<QVector<qreal>> each)
{
    QVector<qreal> all;
    for (const QVector<qreal> &p : each)
        all += p;
    return all;
}

QVector<qreal> plan(int type, QPointF at, qreal distance, qreal angle, qreal rotation)
{
    return {qreal(type), at.x(), at.y(), distance, angle, rotation};
}

QVector<QPointF> outline(int type, QPointF at, qreal distance, qreal angle = 60, qreal rotation = 0)
{
    return FieldOfView::outlineOf(type, at, distance, angle, rotation);
}

}  // namespace

// Plans draw in slot order until a field of view takes their slot (drawn in that place, after
// it the shapes of no slot); a slot once taken stays empty when its field of view goes.
void TestFieldOfViewLayer::plansDrawUntilTaken()
{
    using Outlines = QVector<QVector<QPointF>>;
    FieldOfViewLayer layer;
    const QPointF a(100, 100), b(300, 100), c(500, 100), d(700, 100);
    FieldOfView *loose = addShape(layer, 3, d, 40, 0, 0);
    // the second slot has no shape; the numbers after the last whole slot are ignored
    layer.setPlannedShapes(plans({plan(1, a, 50, 60, 30), plan(0, a, 50, 0, 0), plan(2, b, 80, 0, 0),
                                  plan(2, c, 20, 0, 0), {3, 1, 1}}));
    QCOMPARE(layer.drawnOutlines(), (Outlines{outline(1, a, 50, 60, 30), outline(2, b, 80), outline(2, c, 20),
                                              outline(3, d, 40)}));
    // a plan is not hit: no item stands for it yet
    QCOMPARE(layer.shapeAt(b), nullptr);

    // the same values as the plan draw the same corners, in the plan's place
    FieldOfView *first = addShape(layer, 1, a, 50, 60, 30);
    first->setSlot(0);
    FieldOfView *third = addShape(layer, 2, QPointF(900, 100), 30, 0, 0);
    third->setSlot(2);
    QCOMPARE(layer.drawnOutlines(), (Outlines{outline(1, a, 50, 60, 30), outline(2, QPointF(900, 100), 30),
                                              outline(2, c, 20), outline(3, d, 40)}));
    QCOMPARE(layer.shapeAt(QPointF(900, 100)), third);

    delete third;
    layer.dropPlannedShape(3);
    layer.dropPlannedShape(7);   // no such slot: nothing happens
    QCOMPARE(layer.drawnOutlines(), (Outlines{outline(1, a, 50, 60, 30), outline(3, d, 40)}));

    // new plans: a slot held by a field of view draws the field of view
    first->setSlot(-1);
    layer.setPlannedShapes(plans({plan(2, b, 80, 0, 0), plan(2, c, 20, 0, 0)}));
    loose->setSlot(1);
    QCOMPARE(layer.drawnOutlines(), (Outlines{outline(2, b, 80), outline(3, d, 40), outline(1, a, 50, 60, 30)}));
    layer.setPlannedShapes({});
    QCOMPARE(layer.drawnOutlines(), (Outlines{outline(3, d, 40), outline(1, a, 50, 60, 30)}));
}

// A field of view hidden as out of sight still draws but takes no press; one hidden otherwise
// draws nothing.
void TestFieldOfViewLayer::hiddenAsOutOfSightStillDraws()
{
    FieldOfViewLayer layer;
    const QPointF a(100, 100);
    FieldOfView *s = addShape(layer, 2, a, 50, 0, 0);
    s->setCulled(true);
    s->setVisible(false);
    QCOMPARE(layer.drawnOutlines(), (QVector<QVector<QPointF>>{outline(2, a, 50)}));
    QCOMPARE(layer.shapeAt(a), nullptr);
    s->setCulled(false);
    QVERIFY(layer.drawnOutlines().isEmpty());
    s->setVisible(true);
    QCOMPARE(layer.drawnOutlines().size(), 1);
    QCOMPARE(layer.shapeAt(a), s);
}

namespace {

// The layer's node as the scene graph asks for it, outside a window.
class PaintedLayer : public FieldOfViewLayer
{
public:
    QSGNode *paint(QSGNode *old) { return updatePaintNode(old, nullptr); }
};

// The triangles of what the layer says it draws, in its looks.
shapegeometry::Vertices expectedTriangles(const FieldOfViewLayer &layer)
{
    shapegeometry::Vertices v;
    for (const QVector<QPointF> &corners : layer.drawnOutlines()) {
        shapegeometry::appendConvexFill(v, corners, layer.fillColor());
        shapegeometry::appendOutline(v, corners, layer.strokeColor(), layer.strokeWidth());
    }
    return v;
}

bool sameTriangles(QSGNode *node, const shapegeometry::Vertices &expected)
{
    auto *geometryNode = static_cast<QSGGeometryNode *>(node);
    const QSGGeometry *g = geometryNode ? geometryNode->geometry() : nullptr;
    return g && g->vertexCount() == expected.size()
            && std::memcmp(g->vertexDataAsColoredPoint2D(), expected.constData(),
                           size_t(expected.size()) * sizeof(QSGGeometry::ColoredPoint2D)) == 0;
}

}  // namespace

// The layer keeps its node when nothing drawn changed (a pan's culling passes mark it changed
// every few steps); whatever does change, its triangles are those of what it now draws.
void TestFieldOfViewLayer::trianglesFollowEveryChange()
{
    PaintedLayer layer;
    const QPointF a(100, 100), b(300, 100), c(500, 100), d(700, 100);
    layer.setPlannedShapes(plans({plan(1, a, 50, 60, 30), plan(2, b, 80, 0, 0), plan(3, c, 20, 0, 0)}));
    FieldOfView *loose = addShape(layer, 2, d, 40, 0, 0);
    FieldOfView *taker = nullptr;
    QSGNode *node = layer.paint(nullptr);
    QVERIFY(sameTriangles(node, expectedTriangles(layer)));

    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"the first slot taken with its plan's numbers", [&] {
             taker = addShape(layer, 1, a, 50, 60, 30);
             taker->setSlot(0);
         }},
        {"hidden as out of sight", [&] { taker->setCulled(true); taker->setVisible(false); }},
        {"longer", [&] { taker->setDistance(90); }},
        {"wider", [&] { taker->setAngle(100); }},
        {"turned", [&] { taker->setRotationAngle(75); }},
        {"moved", [&] { taker->setX(150); }},
        {"moved down", [&] { taker->setY(140); }},
        {"another type", [&] { taker->setFovType(3); }},
        {"hidden, not as out of sight", [&] { taker->setCulled(false); }},
        {"shown", [&] { taker->setVisible(true); }},
        {"a plan dropped", [&] { layer.dropPlannedShape(1); }},
        {"a loose shape in a slot", [&] { loose->setSlot(2); }},
        {"new plans", [&] { layer.setPlannedShapes(plans({plan(2, c, 30, 0, 0), plan(1, b, 60, 20, 10)})); }},
        {"fill colour", [&] { layer.setFillColor(QColor(10, 200, 30, 90)); }},
        {"outline colour", [&] { layer.setStrokeColor(QColor(200, 10, 30)); }},
        {"outline width", [&] { layer.setStrokeWidth(3); }},
        {"a shape destroyed", [&] { delete loose; loose = nullptr; }},
    };
    for (const auto &change : changes) {
        const shapegeometry::Vertices before = expectedTriangles(layer);
        change.second();
        node = layer.paint(node);
        QVERIFY2(sameTriangles(node, expectedTriangles(layer)), change.first);
        // the numbered plan's own shape and its field of view's draw alike: the first change
        // leaves the triangles as they were
        if (change.first == changes.front().first)
            QVERIFY(sameTriangles(node, before));
    }
    delete node;
}

QTEST_MAIN(TestFieldOfViewLayer)
#include "tst_field_of_view_layer.moc"
