// The culling pass of a map's items: which items and fields of view it shows and hides for an area
// kept in view, fields of view hidden only as out of sight marked culled, everything shown for an
// empty area, and what in the list is not an item passed over.
#include <QtTest>

#include "FieldOfViewLayer.h"
#include "ItemCulling.h"

class TestItemCulling : public QObject
{
    Q_OBJECT

private slots:
    void itemsInAndOut_data();
    void itemsInAndOut();
    void fieldsOfView_data();
    void fieldsOfView();
    void emptyAreaShowsEverything();
};

namespace {

// the area kept: x 100..300, y 100..200
const QRectF kKeep(100, 100, 200, 100);

FieldOfView *fieldIn(FieldOfViewLayer &layer, qreal distance)
{
    auto *field = new FieldOfView;
    field->setParentItem(&layer);
    field->setParent(&layer);
    field->setDistance(distance);
    return field;
}

QQuickItem *item(QQuickItem &parent, QRectF box)
{
    auto *it = new QQuickItem(&parent);
    it->setPosition(box.topLeft());
    it->setSize(box.size());
    return it;
}

}  // namespace

void TestItemCulling::itemsInAndOut_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<bool>("shown");
    QTest::newRow("inside") << QRectF(150, 150, 20, 20) << true;
    QTest::newRow("over the left edge") << QRectF(90, 150, 20, 20) << true;
    QTest::newRow("over the bottom edge") << QRectF(150, 190, 20, 20) << true;
    QTest::newRow("touching the left edge") << QRectF(80, 150, 20, 20) << false;
    QTest::newRow("touching the right edge") << QRectF(300, 150, 20, 20) << false;
    QTest::newRow("above") << QRectF(150, 50, 20, 20) << false;
    QTest::newRow("below") << QRectF(150, 250, 20, 20) << false;
    QTest::newRow("covering it all") << QRectF(0, 0, 1000, 1000) << true;
}

// An item shows when its box reaches into the area, and is hidden again when it no longer does.
void TestItemCulling::itemsInAndOut()
{
    QFETCH(QRectF, box);
    QFETCH(bool, shown);
    QQuickItem panel;
    QQuickItem *it = item(panel, box);
    QQuickItem *inside = item(panel, QRectF(200, 150, 10, 10));
    ItemCulling culling;
    QCOMPARE(culling.cull({QVariant::fromValue<QObject *>(it), QVariant::fromValue<QObject *>(inside)}, kKeep, 1),
             shown ? 0 : 1);
    QCOMPARE(it->isVisible(), shown);
    QVERIFY(inside->isVisible());
    // moved into the area: shown again
    it->setPosition(QPointF(120, 120));
    QCOMPARE(culling.cull({QVariant::fromValue<QObject *>(it)}, kKeep, 1), shown ? 0 : 1);
    QVERIFY(it->isVisible());
}

void TestItemCulling::fieldsOfView_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<qreal>("distance");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<bool>("itemShown");
    QTest::addColumn<bool>("fieldShown");
    // the foot is the middle of the box's bottom edge; the field of view reaches distance x zoom
    // from it every way
    QTest::newRow("both inside") << QRectF(150, 130, 20, 20) << 30.0 << 1.0 << true << true;
    QTest::newRow("the item left of it, its field reaching in") << QRectF(40, 130, 20, 20) << 60.0 << 1.0 << false << true;
    QTest::newRow("the field short of it") << QRectF(40, 130, 20, 20) << 40.0 << 1.0 << false << false;
    QTest::newRow("zoomed, the field reaching in") << QRectF(40, 130, 20, 20) << 40.0 << 2.0 << false << true;
    QTest::newRow("below, the field reaching up") << QRectF(150, 230, 20, 20) << 60.0 << 1.0 << false << true;
    QTest::newRow("above, the field short of it") << QRectF(150, 20, 20, 20) << 59.0 << 1.0 << false << false;
}

// A field of view shows when it reaches into the area wherever its item is; hidden, it is marked
// culled (its layer still draws it), and shown again, no longer culled.
void TestItemCulling::fieldsOfView()
{
    QFETCH(QRectF, box);
    QFETCH(qreal, distance);
    QFETCH(qreal, zoom);
    QFETCH(bool, itemShown);
    QFETCH(bool, fieldShown);
    QQuickItem panel;
    FieldOfViewLayer layer;
    QQuickItem *it = item(panel, box);
    FieldOfView *field = fieldIn(layer, distance);
    it->setProperty("flatItem", QVariant::fromValue<QObject *>(field));
    ItemCulling culling;
    const int changed = culling.cull({QVariant::fromValue<QObject *>(it)}, kKeep, zoom);
    QCOMPARE(changed, int(!itemShown) + int(!fieldShown));
    QCOMPARE(it->isVisible(), itemShown);
    QCOMPARE(field->isVisible(), fieldShown);
    QCOMPARE(field->culled(), !fieldShown);
    QCOMPARE(layer.drawnOutlines().size(), 1);   // drawn all the same
    culling.cull({QVariant::fromValue<QObject *>(it)}, QRectF(), zoom);
    QVERIFY(field->isVisible());
    QVERIFY(!field->culled());
}

// An empty area (a tilted view) shows every item and field of view; what is not an item (a plain
// object, a number, null) is passed over.
void TestItemCulling::emptyAreaShowsEverything()
{
    QQuickItem panel;
    FieldOfViewLayer layer;
    QQuickItem *far = item(panel, QRectF(5000, 5000, 20, 20));
    FieldOfView *field = fieldIn(layer, 10);
    far->setProperty("flatItem", QVariant::fromValue<QObject *>(field));
    QObject plain;
    const QVariantList list{QVariant::fromValue<QObject *>(far), QVariant::fromValue<QObject *>(&plain), 3,
                            QVariant::fromValue<QObject *>(nullptr)};
    ItemCulling culling;
    QCOMPARE(culling.cull(list, kKeep, 1), 2);
    QVERIFY(!far->isVisible());
    QVERIFY(field->culled());
    for (const QRectF &all : {QRectF(), QRectF(0, 0, 100, 0), QRectF(0, 0, -5, 10)}) {
        culling.cull(list, kKeep, 1);
        QCOMPARE(culling.cull(list, all, 1), 2);
        QVERIFY(far->isVisible());
        QVERIFY(field->isVisible());
        QVERIFY(!field->culled());
    }
}

QTEST_MAIN(TestItemCulling)
#include "tst_item_culling.moc"
