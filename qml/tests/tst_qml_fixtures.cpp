// The model fixtures of the QML tests: record items, the builder and the hierarchical view, checked
// by QAbstractItemModelTester while the tree changes, also from another thread.
#include <QAbstractItemModelTester>
#include <QIdentityProxyModel>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "DeviceTreeFilterModel.h"
#include "EMapFilterModel.h"
#include "EMapFixture.h"
#include "FilteredTopologyTree.h"
#include "FixtureRecordItem.h"
#include "HierarchicalTreeView.h"
#include "IKRVNTreeModel.h"
#include "ModelFixture.h"
#include "ModelFixtureBuilder.h"
#include "NodeQueries.h"
#include "RecordListFixture.h"
#include "SiteTopology.h"
#include "SystemErrorFilterModel.h"
#include "ZoneClock.h"
#include "FixturePaths.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {

// The directory is a macro set at build time, so the file must have been generated there before
// the tests run.
const QString kTopology = QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/topology.json");

// The cast goes by the C++ run-time type. It gives null for a null pointer and for an object of
// another class, so a model missing from a map shows up as null here and not as a bad pointer.
IKRVNTreeModel *asList(QObject *o)
{
    return dynamic_cast<IKRVNTreeModel *>(o);
}

// Lists ids in pre-order: a row's id comes before those of its children, and a whole subtree
// before the next sibling. Tests rely on that order, for instance to find a station's first camera
// right after the station. 257 is the id role.
QStringList idsInWalkOrder(const QAbstractItemModel &m, const QModelIndex &parent = QModelIndex())
{
    QStringList ids;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        ids << i.data(257).toString();
        ids << idsInWalkOrder(m, i);
    }
    return ids;
}

} // namespace

// Tests that change a tree build their own fixture first, so a removed station or a renamed map
// never reaches the next test or table row. The data functions fill the tables that the functions
// of the same name read with QFETCH.
class TestQmlFixtures : public QObject
{
    Q_OBJECT

private slots:
    void recordItemRoles_data();
    void recordItemRoles();
    void recordItemSetData();
    void rowsOfALevelShareTheirKeys();
    void builderRefusesBadDescriptions_data();
    void builderRefusesBadDescriptions();
    void topologyRowsEqualTheirMapForm();
    void topologyRowsOfChosenModels_data();
    void topologyRowsOfChosenModels();
    void treeKindFillsLevels();
    void recordListNamesItsFields();
    void layoutKindHasFamiliesAndTheirLayouts();
    void viewAndTourKindsStaySortedByName_data();
    void viewAndTourKindsStaySortedByName();
    void topologyFileHasEveryModel();
    void viewWalksTheTree();
    void recordFieldsReadOneEntry_data();
    void recordFieldsReadOneEntry();
    void matchFindsIdsAtEveryDepth_data();
    void matchFindsIdsAtEveryDepth();
    void viewFollowsChangesFromAWorkerThread();
    void generatedVariantBuilds();
    void zoneClockReadsACameraWallTime_data();
    void zoneClockReadsACameraWallTime();
    void viewFollowsRemovalsAndResets();
    void emapFilterModel();
    void systemErrorFilter_data();
    void systemErrorFilter();
    void topologyFieldRules();
    void filterColumnsAreTheRowsFields_data();
    void filterColumnsAreTheRowsFields();
    void filteredTopologyTree_data();
    void filteredTopologyTree();
    void filteredTopologyTreeFollowsTheSource();
    void emapTreeChanges_data();
    void emapTreeChanges();
};

// The text "record" in the expected column is a marker, not a value: it tells recordItemRoles() to
// expect the whole record as a map.
void TestQmlFixtures::recordItemRoles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("camera id") << "camera" << 257 << QVariant("C_1");
    QTest::newRow("camera ip (268 is relayPathRole, 267 ipRole)") << "camera" << 267 << QVariant("10.0.0.1");
    // This row expects a text that is present but empty, while the next expects no value at all;
    // the item must keep the two apart.
    QTest::newRow("camera relay path") << "camera" << 268 << QVariant("");
    QTest::newRow("role outside the table") << "camera" << 300 << QVariant();
    // What a number means depends on the kind: the whole record is at 258 for a topology but at
    // 261 for a logical tree, and a plain item has nothing at 259.
    QTest::newRow("topology 258 is dataRole: whole record") << "topology" << 258 << QVariant("record");
    QTest::newRow("logical tree 261 is dataRole") << "logicalTree" << 261 << QVariant("record");
    QTest::newRow("plain 259 unknown") << "plain" << 259 << QVariant();
}

void TestQmlFixtures::recordItemRoles()
{
    QFETCH(QString, kind);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    const QVariantMap record{{"idRole", "C_1"}, {"nameRole", "Camera 1"}, {"ipRole", "10.0.0.1"},
                             {"relayPathRole", ""}, {"nodeTypeRole", 0}};
    // The record is the same for each kind; only the role table handed in here decides which
    // number leads to which key.
    FixtureRecordItem item(record, ModelFixtureBuilder::rolesOf(kind));
    const QVariant v = item.getData(role);
    // Two fields stand for the whole record, so the test does not pin what else the map may hold.
    if (expected == QVariant("record")) {
        const QVariantMap map = v.toMap();
        QCOMPARE(map.value("idRole"), QVariant("C_1"));
        QCOMPARE(map.value("nodeTypeRole"), QVariant(0));
    } else {
        QCOMPARE(v, expected);
    }
    // By name every key of the record is readable, whatever the table.
    QCOMPARE(item.getData(QStringLiteral("ipRole")), QVariant("10.0.0.1"));
    // The id was not passed separately, so GetID() has to find it in the record's idRole.
    QCOMPARE(item.GetID(), QStringLiteral("C_1"));
    // A reader of many rows gets getData's answers whatever place it asks first.
    for (int slot = -2; slot <= record.size() + 1; ++slot) {
        // The record has five keys, so slot runs from -2 to 6: before the first place, each place
        // from 0 to 4, and past the end. Each read starts from a fresh copy, so whatever an
        // earlier read left in the variable cannot help the next one.
        int at = slot;
        QCOMPARE(item.ReadData(role, at), v);
        // "dataRole" and "noSuchRole" are no keys of this record. The check is only that both ways
        // of reading agree, also for names that are not stored.
        for (const QString name : {"ipRole", "nodeTypeRole", "idRole", "dataRole", "noSuchRole"}) {
            at = slot;
            QCOMPARE(item.ReadData(name, at), item.getData(name));
        }
    }
}

void TestQmlFixtures::rowsOfALevelShareTheirKeys()
{
    // Rows read from one level share the key texts of the row before them where the key is the
    // same, and keep their own where it is not.
    const QVariantList items{QVariantMap{{"idRole", "a"}, {"ipRole", "1"}, {"zoneRole", 1}},
                             QVariantMap{{"idRole", "b"}, {"ipRole", "2"}, {"zoneRole", 2}},
                             QVariantMap{{"idRole", "c"}, {"aRole", "3"}, {"ipRole", "4"}}};
    // Rows of a level hold their keys as a sorted list of pairs. With many rows of the same shape,
    // sharing the key texts saves one allocation for each key of each row.
    ModelLevel level;
    QString error;
    // The description names no kind, so the one passed as an argument, "camera", applies to the
    // level.
    QVERIFY(ModelRows::levelOf(QVariantMap{{"items", items}}, "camera", {}, &level, &error));
    // Turning the rows back into map form must give exactly the items that went in; sharing texts
    // may not lose or mix up a key.
    QCOMPARE(level.description().value("items").toList(), items);
    // Compares where the texts are stored, not what they say: two QStrings with the same data
    // pointer share one buffer. data_ptr() is not const, hence the cast; nothing is written
    // through it.
    auto keyOf = [&](int row, int at) { return const_cast<QString &>(level.rows[row].values[at].first).data_ptr(); };
    // The first two rows have the same keys, ipRole at place 0 and zoneRole at place 1, so both
    // places must share their buffer with the row before.
    QCOMPARE(keyOf(1, 0), keyOf(0, 0));
    QCOMPARE(keyOf(1, 1), keyOf(0, 1));
    // The third row's values are aRole, then ipRole; idRole is not among them, as the id is kept
    // apart. At both places the row before has another key (ipRole, zoneRole), and reusing its
    // text by place alone would give wrong names here.
    QCOMPARE(level.rows[2].values[0].first, QStringLiteral("aRole"));
    QCOMPARE(level.rows[2].values[1].first, QStringLiteral("ipRole"));
}

void TestQmlFixtures::recordItemSetData()
{
    FixtureRecordItem item({{"idRole", "C_1"}, {"connectedRole", false}}, ModelFixtureBuilder::rolesOf("topology"));
    QSignalSpy changed(&item, &KRVNTreeItem::valueChanged);
    item.setData(QStringLiteral("connectedRole"), true);
    // Only "at least one" is asked for, so an item may announce one write by more than one signal.
    QVERIFY(changed.count() >= 1);
    // The write went in by name and is read back through the whole record, which must therefore
    // not be a stale copy made earlier.
    QCOMPARE(item.getData(258).toMap().value("connectedRole"), QVariant(true));
    // Cleared so that the count below covers the repeated write alone.
    changed.clear();
    item.setData(QStringLiteral("connectedRole"), true);
    // Writing the value already held is no change and must stay silent; views above the item would
    // otherwise be told to redraw for nothing.
    QCOMPARE(changed.count(), 0);
    // A write to the id role by number has to change both GetID() and the idRole inside the
    // record, or lookups by id and readers of the record would disagree.
    item.setData(257, QStringLiteral("C_2"));
    QCOMPARE(item.GetID(), QStringLiteral("C_2"));
    QCOMPARE(item.getData(258).toMap().value("idRole"), QVariant("C_2"));
    // Writing the whole record keeps the id when the new record has none.
    item.setData(258, QVariantMap{{"nameRole", "N"}});
    QCOMPARE(item.GetID(), QStringLiteral("C_2"));
    // The other keys come from the new record.
    QCOMPARE(item.getData(QStringLiteral("nameRole")), QVariant("N"));
}

void TestQmlFixtures::builderRefusesBadDescriptions_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown kind") << R"({"kind": "camel", "items": []})" << "unknown model kind \"camel\"";
    QTest::newRow("no kind") << R"({"items": []})" << "unknown model kind \"\"";
    QTest::newRow("items not a list") << R"({"kind": "plain", "items": 3})" << "\"items\" of a plain level is not a list";
    // The outer level is fine here and the fault lies one level down. The whole build must still
    // fail with the inner level's message and not return a tree that lacks its children.
    QTest::newRow("bad child level") << R"({"kind": "plain", "items": [{"idRole": "a", "children": {"kind": "x"}}]})"
                                     << "unknown model kind \"x\"";
}

void TestQmlFixtures::builderRefusesBadDescriptions()
{
    QFETCH(QString, json);
    QFETCH(QString, error);
    QString e;
    const QVariantMap d = ModelFixture::parseJson(json.toUtf8(), &e);
    // Each row is well-formed JSON, so the refusal has to come from the builder. It also leaves e
    // empty, so the text compared below can only be the builder's.
    QVERIFY(e.isEmpty());
    // A refused description gives null, which means nothing is left for the caller to free.
    QCOMPARE(ModelFixtureBuilder::build(d, nullptr, &e), nullptr);
    QCOMPARE(e, error);
}

void TestQmlFixtures::treeKindFillsLevels()
{
    QString e;
    const QVariantMap d = ModelFixture::parseJson(
        R"({"kind": "tree", "items": [{"idRole": "a", "children": {"items": [{"idRole": "b"}]}}]})", &e);
    // No parent is passed, so the unique_ptr is what frees the model at the end.
    std::unique_ptr<IKRVNTreeModel> m(ModelFixtureBuilder::build(d, nullptr, &e));
    QVERIFY(m);
    // The description has no levelRole; the builder fills it from the depth, 0 for "a" and 1 for
    // "b".
    QCOMPARE(m->FindItemValue(0, QStringLiteral("levelRole")), QVariant(0));
    IKRVNTreeModel *child = asList(m->FindItem(0)->GetChildModel());
    QVERIFY(child);
    // The child level names no kind either. That it has a levelRole at all shows that it took over
    // the kind of the level above.
    QCOMPARE(child->FindItemValue(0, QStringLiteral("levelRole")), QVariant(1));
    QCOMPARE(m->roleNames().value(261), QByteArray("levelRole"));
}

// The data-integration plug-in's records: the fields in column order, a value by row and field name,
// nothing for a row out of range or a field the source lacks; a refill is seen through the list.
void TestQmlFixtures::recordListNamesItsFields()
{
    ModelFixture fixture;
    auto *list = qobject_cast<RecordListFixture *>(fixture.recordList(QVariantMap{
        {QStringLiteral("kind"), QStringLiteral("record")},
        {QStringLiteral("items"), QVariantList{QVariantMap{{QStringLiteral("timestamp"), 1000},
                                                            {QStringLiteral("camera"), QStringLiteral("C_1,C_2")}}}}}));
    QVERIFY(list);
    // Five names for a record that has only two of them: the columns come from the kind, not from
    // what a record happens to hold.
    QCOMPARE(list->userRoles(), (QStringList{"timestamp", "camera", "plate", "picture", "note"}));
    QCOMPARE(list->getValue(0, QStringLiteral("camera")), QVariant(QStringLiteral("C_1,C_2")));
    QCOMPARE(list->getValue(0, QStringLiteral("timestamp")).toLongLong(), 1000);
    // With a single row, 1 and -1 are the nearest rows outside on either side. Both must give an
    // invalid value instead of reading past the list.
    QVERIFY(!list->getValue(1, QStringLiteral("camera")).isValid());
    QVERIFY(!list->getValue(-1, QStringLiteral("camera")).isValid());
    QVERIFY(!list->getValue(0, QStringLiteral("speed")).isValid());
    // "display" is the name Qt gives role 0 by default. It must not pass as a field of the source.
    QVERIFY(!list->getValue(0, QStringLiteral("display")).isValid());
    // The refill goes to the inner rows model, not to the list, so the count of 0 below shows that
    // the list reads through to it and keeps no copy.
    QVERIFY(fixture.refill(list->rows(), QVariantMap{{QStringLiteral("kind"), QStringLiteral("record")},
                                                      {QStringLiteral("items"), QVariantList{}}}));
    QCOMPARE(list->rowCount(), 0);
    // The expected warning has to be announced before the call that prints it. If it is not
    // printed, the test fails, so the wording is checked too.
    QTest::ignoreMessage(QtWarningMsg, "modelFixture.recordList: a record list is of the kind \"record\"");
    QCOMPARE(fixture.recordList(QVariantMap{{QStringLiteral("kind"), QStringLiteral("alarm")},
                                            {QStringLiteral("items"), QVariantList{}}}), nullptr);
}

// The layout plug-in's models: a family row holds its layouts as a child model, whose rows give their
// cells and, for custom layouts, when they were made, by role number and by name.
void TestQmlFixtures::layoutKindHasFamiliesAndTheirLayouts()
{
    QString e;
    // The child level has no "kind" of its own, yet its rows are read below by the layout role
    // numbers.
    const QVariantMap d = ModelFixture::parseJson(
        R"({"kind": "layout", "items": [{"idRole": "Focus", "nameRole": "Focus", "children": {"items": [
               {"idRole": "focus_1+1", "nameRole": "1+1", "cellNumberRole": 2,
                "cellRectRole": [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]], "createTimeRole": 1765702800000}]}}]})",
        &e);
    std::unique_ptr<IKRVNTreeModel> m(ModelFixtureBuilder::build(d, nullptr, &e));
    QVERIFY2(m, qPrintable(e));
    const QHash<int, QByteArray> roles = m->roleNames();
    QCOMPARE(roles.value(257), QByteArray("idRole"));
    QCOMPARE(roles.value(259), QByteArray("childModelRole"));
    QCOMPARE(roles.value(261), QByteArray("cellNumberRole"));
    QCOMPARE(roles.value(262), QByteArray("cellRectRole"));
    QCOMPARE(roles.value(263), QByteArray("createTimeRole"));
    // Role 259 carries the child model as an object pointer inside a QVariant, the way QML gets
    // it, so it is unpacked before the cast to the list interface.
    IKRVNTreeModel *layouts = asList(qvariant_cast<QObject *>(m->data(m->index(0), 259)));
    QVERIFY(layouts);
    QCOMPARE(layouts->rowCount(), 1);
    QCOMPARE(layouts->data(layouts->index(0), 258), QVariant("1+1"));
    QCOMPARE(layouts->data(layouts->index(0), 261), QVariant(2));
    // Value 1 is the second cell, the right half of the view: x 0.5, y 0, width 0.5, height 1. The
    // expected list mixes int and double, which is fine because QVariant compares numbers by
    // value.
    QCOMPARE(layouts->data(layouts->index(0), 262).toList().value(1),
             QVariant(QVariantList{0.5, 0, 0.5, 1}));
    // The number is far above the largest 32-bit int, 2147483647, so it has to be read as a 64-bit
    // value.
    QCOMPARE(layouts->data(layouts->index(0), 263).toLongLong(), 1765702800000LL);
    // Found from the family model by id, as the alarm tab looks a stored layout up.
    QVERIFY(m->FindItem(QStringLiteral("focus_1+1"), true));
}

// The view plug-in's saved views and tours: sorted by name when built, and kept so when a row is
// added later.
void TestQmlFixtures::viewAndTourKindsStaySortedByName_data()
{
    // Both kinds share the id and name roles and differ in what number 259 stands for, hence a
    // column for it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("thirdRole");
    QTest::newRow("view") << "view" << QByteArray("dataRole");
    QTest::newRow("tour") << "tour" << QByteArray("viewListRole");
}

void TestQmlFixtures::viewAndTourKindsStaySortedByName()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, thirdRole);
    QString e;
    // The input order (Yard, Entrance, Garage) and the order of the ids (Entrance, Yard, Garage)
    // both differ from the order by name, so only a sort by name can give the expected list.
    const QVariantMap d = ModelFixture::parseJson(
        QStringLiteral(R"({"kind": "%1", "items": [{"idRole": "V_2", "nameRole": "Yard"},
                          {"idRole": "V_1", "nameRole": "Entrance"}, {"idRole": "V_3", "nameRole": "Garage"}]})")
            .arg(kind)
            .toUtf8(),
        &e);
    std::unique_ptr<IKRVNTreeModel> m(ModelFixtureBuilder::build(d, nullptr, &e));
    QVERIFY2(m, qPrintable(e));
    QCOMPARE(m->roleNames().value(259), thirdRole);
    // Reads the names from the model at each call, so the same helper serves before and after the
    // append.
    const auto names = [&m] {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->FindItemValue(r, QStringLiteral("nameRole")).toString();
        return out;
    };
    QCOMPARE(names(), (QStringList{"Entrance", "Garage", "Yard"}));
    const FixtureRoleTable roles = ModelFixtureBuilder::rolesOf(kind);
    // Despite its name, AppendItem does not leave the row at the end here: "Front" must land at
    // row 1, between "Entrance" and "Garage". The item is handed over to the model and not deleted
    // by the test.
    m->AppendItem(new FixtureRecordItem(QStringLiteral("V_4"), QStringLiteral("Front"), {}, roles, nullptr));
    QCOMPARE(names(), (QStringList{"Entrance", "Front", "Garage", "Yard"}));
}

void TestQmlFixtures::topologyFileHasEveryModel()
{
    ModelFixture fixture;
    QString e;
    // The result maps a model's name to its object. A failure is told through e, so e is checked
    // before the map is used.
    const QVariantMap models = fixture.buildTopologyFile(kTopology, &e);
    QVERIFY2(e.isEmpty(), qPrintable(e));
    // One missing or wrongly typed entry makes the cast null, and the message then gives the name
    // of that model.
    for (const char *name : {"standardTopology", "failoverTopology", "camera", "location", "logicalTree",
                             "externalDevice", "cameraDiDo", "stationDiDo", "area"})
        QVERIFY2(asList(qvariant_cast<QObject *>(models.value(name))), name);
    auto *camera = asList(qvariant_cast<QObject *>(models.value("camera")));
    // The relay path is the chain of stations in front of the camera's own part of the id:
    // "S_2/S_3/C_1" gives "S_2/S_3".
    QCOMPARE(camera->FindItemValue(QStringLiteral("S_2/S_3/C_1"), QStringLiteral("relayPathRole")), QVariant("S_2/S_3"));
    auto *location = asList(qvariant_cast<QObject *>(models.value("location")));
    QCOMPARE(location->FindItemValueEx(QStringLiteral("S_2/C_1"), QStringLiteral("locationRole"), true),
             QVariant("Loc1"));
    // Only the message matters here. e was empty until now, so the text compared next must come
    // from this call.
    fixture.buildTopologyFile(QStringLiteral("/nonexistent/topology.json"), &e);
    QCOMPARE(e, QStringLiteral("cannot read /nonexistent/topology.json"));
}

void TestQmlFixtures::viewWalksTheTree()
{
    ModelFixture fixture;
    QString e;
    auto *std = asList(qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("standardTopology")));
    HierarchicalTreeView view(std);
    // The tester checks the model's structure at once and again at each signal it sends, and
    // reports a breach as a test failure.
    QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList ids = idsInWalkOrder(view);
    // The server has the empty id and is the only row above its cameras, so the walk starts with
    // "" and goes on with its first camera.
    QCOMPARE(ids.mid(0, 3), (QStringList{"", "C_1", "C_2"}));
    // A station's own cameras come before the stations below it, and a sub-station's first camera
    // follows the sub-station directly.
    QVERIFY(ids.indexOf("S_2/S_3") > ids.indexOf("S_2/C_2"));
    QCOMPARE(ids.indexOf("S_2/S_3/C_1"), ids.indexOf("S_2/S_3") + 1);
    // value(0) gives an invalid index when nothing is found, so a miss shows up as a failed
    // comparison below and not as an access outside the list.
    const QModelIndex s3 = view.match(view.index(0, 0), 257, "S_2/S_3", 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    // The climb goes from S_2/S_3 to S_2, then to the server with the empty id, and from there to
    // the invalid index, which is the parent of a top row.
    QCOMPARE(s3.parent().data(257), QVariant("S_2"));
    QCOMPARE(s3.parent().parent().data(257), QVariant(""));
    QCOMPARE(s3.parent().parent().parent(), QModelIndex());
    QCOMPARE(s3.data(258).toMap().value("nameRole"), QVariant("Station 3"));
    QCOMPARE(view.roleNames().value(258), QByteArray("dataRole"));
}

// One field of a node's record, read by the device queries without the whole record, over the
// plug-in's lists and the tree view over them: the same entry the record holds, including a record
// with a value of its own under the record's name and roles that are no record.
void TestQmlFixtures::recordFieldsReadOneEntry_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    // The expected values are those of the topology file except for X_1, a record that
    // recordFieldsReadOneEntry() adds itself.
    QTest::newRow("a field") << "S_2/S_3" << "dataRole" << "nameRole" << QVariant("Station 3");
    QTest::newRow("the id") << "S_2/S_3" << "dataRole" << "idRole" << QVariant("S_2/S_3");
    QTest::newRow("a top-level node") << "S_2" << "dataRole" << "ipRole" << QVariant("10.0.2.254");
    QTest::newRow("no such key") << "S_2/S_3" << "dataRole" << "noSuchKey" << QVariant();
    // The nameRole of a node is a text, not a map, so there is no entry to find in it and the
    // answer is invalid, even though the key exists on the node.
    QTest::newRow("no record") << "S_2/S_3" << "nameRole" << "nameRole" << QVariant();
    QTest::newRow("no such role") << "S_2/S_3" << "noSuchRole" << "nameRole" << QVariant();
    QTest::newRow("own record value") << "X_1" << "dataRole" << "ipRole" << QVariant("own");
    // The row does have the name "X", but its dataRole value does not. There must be no falling
    // back to the outer field.
    QTest::newRow("own record value, no such key") << "X_1" << "dataRole" << "nameRole" << QVariant();
    QTest::newRow("no such node") << "X_2" << "dataRole" << "nameRole" << QVariant();
}

void TestQmlFixtures::recordFieldsReadOneEntry()
{
    QFETCH(QString, id);
    QFETCH(QString, role);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    ModelFixture fixture;
    QString e;
    QObject *list = qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("standardTopology"));
    QVERIFY2(list, qPrintable(e));
    const QVariantMap own{{"idRole", "X_1"}, {"nameRole", "X"}, {"ipRole", "10.9.9.9"},
                          {"dataRole", QVariantMap{{"ipRole", "own"}}}};
    // Inserted before the view is created, so the list and the view show the same rows from the
    // start.
    QVERIFY(fixture.insertRecord(list, "topology", own));
    HierarchicalTreeView view(asList(list));
    NodeQueries q;
    // The same question goes to the plug-in's list and to the tree view over it; both have to
    // reach S_2/S_3, which lies below other rows.
    for (QObject *model : {list, static_cast<QObject *>(&view)}) {
        const QVariant entry = q.field(model, "idRole", id, role, key);
        // Validity is compared first because an invalid variant turns into an empty text, and a
        // missing entry would then look like an empty one.
        QCOMPARE(entry.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(entry.toString(), expected.toString());
        // the entry of the whole record, as a reader of the record finds it
        QCOMPARE(entry, q.value(model, "idRole", id, role).toMap().value(key));
    }
}

void TestQmlFixtures::matchFindsIdsAtEveryDepth_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("depth");
    // Depth counts the rows above the hit: 0 for the server itself, and 3 for S_2/S_3/C_2 with
    // S_2/S_3, S_2 and the server over it.
    QTest::newRow("root station") << "" << 0;
    QTest::newRow("root camera") << "C_11" << 1;
    QTest::newRow("sub-station") << "S_10" << 1;
    QTest::newRow("camera of a sub-station") << "S_10/C_1" << 2;
    QTest::newRow("camera of a sub-sub-station") << "S_2/S_3/C_2" << 3;
    QTest::newRow("removed camera in a group") << "C_91" << 2;
    QTest::newRow("nested folder") << "F_1/F_2" << 2;
}

void TestQmlFixtures::matchFindsIdsAtEveryDepth()
{
    QFETCH(QString, id);
    QFETCH(int, depth);
    ModelFixture fixture;
    QString e;
    HierarchicalTreeView view(
        asList(qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("standardTopology"))));
    // Two hits are allowed although one is expected; with a limit of 1, a second row of the same
    // id would go unnoticed. A fixed-string match compares the whole text, so "C_11" does not find
    // "S_10/C_11", and the empty id finds only the server.
    const QModelIndexList hits = view.match(view.index(0, 0), 257, id, 2,
                                            Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    QCOMPARE(hits.size(), 1);
    int d = 0;
    // Climbing by parent() checks the way up separately from the search, which went down by
    // index().
    for (QModelIndex p = hits.first().parent(); p.isValid(); p = p.parent())
        ++d;
    QCOMPARE(d, depth);
}

void TestQmlFixtures::viewFollowsChangesFromAWorkerThread()
{
    ModelFixture fixture;
    QString e;
    auto *std = asList(qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("standardTopology")));
    HierarchicalTreeView view(std);
    QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex s2 = view.match(view.index(0, 0), 257, "S_2", 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QVERIFY(s2.isValid());
    // The plain index is good only until the model changes. The persistent one is kept up to date
    // and is the one to use after the inserts.
    const QPersistentModelIndex s2p(s2);
    // The changes are made in the list below S_2, a model of its own. The view has to translate
    // its signals into rows under the index of S_2.
    IKRVNTreeModel *s2Cameras = asList(std->FindItem(QStringLiteral("S_2"), true)->GetChildModel());
    QVERIFY(s2Cameras);
    // The number of cameras S_2 already has is taken from the file, so the later checks count from
    // it and do not fix it.
    const int before = view.rowCount(s2);
    QSignalSpy inserted(&view, &QAbstractItemModel::rowsInserted);

    // The tree model carries a change made on another thread to its own thread and waits for it:
    // the worker's appends must reach the view under S_2 while this thread runs its event loop.
    const auto table = ModelFixtureBuilder::rolesOf("topology");
    // The pointer and the role table are captured by value, so the worker never reads a local
    // variable of this function.
    QThread *worker = QThread::create([s2Cameras, table]() {
        for (int i = 0; i < 20; ++i) {
            const QString id = QStringLiteral("S_2/C_%1").arg(100 + i);
            s2Cameras->AppendItem(new FixtureRecordItem({{"idRole", id}, {"nodeTypeRole", 0}}, table));
        }
    });
    worker->start();
    // This has to keep the event loop running. A plain wait() would block this thread while the
    // worker waits for this thread to carry out its append, and neither would go on.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 60000);
    // Deleting a QThread that is still running ends the program, so this comes after the check
    // that the worker has finished.
    delete worker;

    QCOMPARE(view.rowCount(s2p), before + 20);
    // Each append is announced by itself, 20 signals for 20 rows; none may be lost or sent twice
    // on the way between the threads.
    QCOMPARE(inserted.count(), 20);
    for (const QVariantList &args : qAsConst(inserted))
        QCOMPARE(args.at(0).value<QModelIndex>(), QModelIndex(s2p));
    // The appended rows come after the old ones: the last is at before + 19 and has the number 100
    // + 19.
    const QModelIndex added = view.index(before + 19, 0, s2p);
    QCOMPARE(added.data(257), QVariant("S_2/C_119"));
    QCOMPARE(added.parent(), QModelIndex(s2p));

    // Removal by a list of ids runs on the calling thread; the view still sees the right parent.
    QSignalSpy removed(&view, &QAbstractItemModel::rowsRemoved);
    QStringList ids;
    // Every second camera is taken, C_100, C_102 up to C_118: ten ids, no two of them next to each
    // other.
    for (int i = 0; i < 20; i += 2)
        ids << QStringLiteral("S_2/C_%1").arg(100 + i);
    QVERIFY(s2Cameras->Remove(ids));
    // Rows that are not neighbours cannot be removed as one range, so there is one signal for each
    // of the ten.
    QCOMPARE(removed.count(), 10);
    // From before + 20 rows ten are gone. The persistent index of S_2 must still be right, since
    // only rows below it went.
    QCOMPARE(view.rowCount(s2p), before + 10);
    QCOMPARE(removed.first().at(0).value<QModelIndex>(), QModelIndex(s2p));
}

void TestQmlFixtures::viewFollowsRemovalsAndResets()
{
    ModelFixture fixture;
    QString e;
    auto *std = asList(qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("standardTopology")));
    HierarchicalTreeView view(std);
    QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The first row of the topology is the server; its child list holds the server's cameras and
    // the stations directly below it.
    auto *rootList = asList(std->FindItem(0)->GetChildModel());
    QVERIFY(rootList);

    // A persistent index under a removed station becomes invalid instead of dangling.
    const QModelIndex s3 = view.match(view.index(0, 0), 257, "S_2/S_3/C_1", 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    // The index is that of a camera, two levels below S_2. Removing S_2 never names this row, so
    // the view itself has to drop what lies beneath a removed row.
    const QPersistentModelIndex deep(s3);
    QVERIFY(deep.isValid());
    QVERIFY(rootList->RemoveOne(QStringLiteral("S_2")));
    QVERIFY(!deep.isValid());
    // The sub-station must be out of reach by search as well, not only its old index invalid.
    QVERIFY(view.match(view.index(0, 0), 257, "S_2/S_3", 1, Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

    // A change of a row's data reaches the view at the row's place.
    QSignalSpy changed(&view, &QAbstractItemModel::dataChanged);
    // With false the search stays on this level. The item announces the new value, and the view
    // has to find the index that belongs to the item.
    rootList->FindItem(QStringLiteral("C_1"), false)->setData(QStringLiteral("connectedRole"), false);
    QVERIFY(!changed.isEmpty());
    // The first argument of dataChanged is the top-left index; its id shows that the change was
    // reported for the right row.
    QCOMPARE(changed.last().at(0).value<QModelIndex>().data(257), QVariant("C_1"));

    // A reset of any level (the list model moves a row by a reset) resets the whole view, which
    // then walks the moved tree.
    QSignalSpy reset(&view, &QAbstractItemModel::modelReset);
    const int s1Row = rootList->FindItemRow(QStringLiteral("S_1"));
    rootList->MoveRow(s1Row, 0);
    // Exactly one reset of the view for one move, although the move happened in a nested list and
    // not in the model the view was given.
    QCOMPARE(reset.count(), 1);
    // A reset makes all earlier indexes invalid, so the camera is looked up anew.
    const QModelIndex s1Camera = view.match(view.index(0, 0), 257, "S_1/C_2", 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    // S_1 now stands first below the server, and its camera must find it at that row, not at the
    // one it had before the move.
    QCOMPARE(s1Camera.parent().row(), 0);
    QCOMPARE(s1Camera.parent().data(257), QVariant("S_1"));

    // Re-sorting a level (rows change places, reported as a data change) keeps parents right.
    rootList->SortByRules({QVariantMap{{"role", "idRole"}, {"ascending", false}}}, 0);
    const QModelIndex again = view.match(view.index(0, 0), 257, "S_1/C_2", 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QCOMPARE(again.parent().data(257), QVariant("S_1"));
    // The expected row is asked from the list itself, so the check holds wherever the descending
    // sort puts S_1.
    QCOMPARE(again.parent().row(), rootList->FindItemRow(QStringLiteral("S_1")));
}

void TestQmlFixtures::generatedVariantBuilds()
{
    ModelFixture fixture;
    QString e;
    const QVariantMap models =
        fixture.buildTopologyFile(QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/topology_1000.json"), &e);
    QVERIFY2(e.isEmpty(), qPrintable(e));
    // The flat camera list has no stations in it, so its row count is the number of cameras alone.
    QCOMPARE(asList(qvariant_cast<QObject *>(models.value("camera")))->rowCount(), 1000);
    HierarchicalTreeView view(asList(qvariant_cast<QObject *>(models.value("standardTopology"))));
    // The tree has one server, 10 stations and 1000 cameras, 1011 rows in all. A row left out or
    // walked twice changes the sum.
    QCOMPARE(idsInWalkOrder(view).size(), 1 + 10 + 1000);
    const QModelIndexList hit = view.match(view.index(0, 0), 257, "S_10/C_100", 1, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(hit.size(), 1);
    QCOMPARE(hit.first().parent().data(257), QVariant("S_10"));
}

// The camera's own time as the plug-in fake answers it once the clock is in use: the wall-clock
// fields of the timestamp, as long as the server's zone has that time.
void TestQmlFixtures::zoneClockReadsACameraWallTime_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QString>("shown");
    QTest::newRow("before the spring gap") << "America/New_York" << "2024-03-10T01:59:59" << "2024-03-10 01:59:59";
    // That night New York's clocks go from 02:00 straight to 03:00, so 02:30 does not exist there
    // and the answer is an empty text.
    QTest::newRow("inside the spring gap") << "America/New_York" << "2024-03-10T02:30:00" << "";
    QTest::newRow("after the spring gap") << "America/New_York" << "2024-03-10T03:00:00" << "2024-03-10 03:00:00";
    // At the end of summer time 01:30 comes twice. Both moments read the same on the clock, so the
    // text is the same whichever of them is taken.
    QTest::newRow("twice in the autumn") << "America/New_York" << "2024-11-03T01:30:00" << "2024-11-03 01:30:00";
    // The same reading that falls into New York's gap is an ordinary time in Perth, so the gap has
    // to come from the zone and not from the date.
    QTest::newRow("a zone without changes") << "Australia/Perth" << "2024-03-10T02:30:00" << "2024-03-10 02:30:00";
}

void TestQmlFixtures::zoneClockReadsACameraWallTime()
{
    QFETCH(QString, zone);
    QFETCH(QString, wall);
    QFETCH(QString, shown);
    QQmlEngine engine;
    // Declared after the engine and therefore destroyed before it, together with the script
    // function its "returns" property holds.
    QObject fake;
    // A bare object stands in for the plug-in under the name the QML uses; the clock puts its
    // answer function on it.
    engine.rootContext()->setContextProperty(QStringLiteral("ServerInfoPlugin"), &fake);
    auto *clock = new ZoneClock(&engine);
    QVERIFY(clock->use(zone));
    // use() leaves the function in the dynamic property "returns", under the name of the plug-in
    // call it answers.
    QJSValue answer = fake.property("returns").value<QJSValue>().property("getDateTimeStringFromLocalTimestamp");
    QVERIFY(answer.isCallable());
    const QDateTime w = QDateTime::fromString(wall, Qt::ISODate);
    // The wall-clock fields are taken as if they were UTC, so no zone shifts them: 02:30 stays
    // 02:30 even where the server's zone skips it. The result is a double because that is what a
    // script number is; milliseconds of this size fit into one exactly.
    const double localAsUtc = double(QDateTime(w.date(), w.time(), Qt::UTC).toMSecsSinceEpoch());
    QCOMPARE(answer.call({localAsUtc, QStringLiteral("yyyy-MM-dd hh:mm:ss")}).toString(), shown);
    // A zone name that does not exist is refused with false, also on a clock that already has a
    // zone.
    QVERIFY(!clock->use(QStringLiteral("Nowhere/Atlantis")));
}

namespace {
const QString kEMaps = QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/emaps.json");
// The map's path is read through this role, not through 257 as in the topology models.
constexpr int kMapIdRole = 261;

// The same pre-order walk as idsInWalkOrder(), but over the maps' paths, so an area comes right
// before what it holds.
QStringList mapIds(const QAbstractItemModel &m, const QModelIndex &parent = QModelIndex())
{
    QStringList ids;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        ids << i.data(kMapIdRole).toString() << mapIds(m, i);
    }
    return ids;
}
} // namespace

// The plug-in's sort-filter model over the site's maps: the record of role 0, the name filter
// (areas stay over what passes) and the online map hidden on request.
void TestQmlFixtures::emapFilterModel()
{
    QString error;
    std::unique_ptr<EMapFixture> fixture(EMapFixture::load(kEMaps, nullptr, &error));
    QVERIFY2(fixture, qPrintable(error));
    auto *filter = qobject_cast<EMapFilterModel *>(fixture->sortFilterModel(nullptr));
    QVERIFY(filter);
    // (No QAbstractItemModelTester: it wants a text in role 0, where the plug-in gives the record.)
    QCOMPARE(filter->rowCount(), 4);
    // 4 rows at the top, 13 over all levels. Later checks measure against the 13.
    QCOMPARE(mapIds(*filter).size(), 13);
    // Row 3 is the last of the four top rows, so hiding it does not shift the others.
    const QModelIndex online = filter->index(3, 0);
    QCOMPARE(online.data(Qt::DisplayRole).toMap(),
             (QVariantMap{{"mapid", "/Online Map"}, {"name", "Online Map"}, {"type", 0}, {"subType", 2}}));
    QCOMPARE(filter->roleNames().value(Qt::DisplayRole), QByteArray("display"));
    // The first top row is an area with maps in it; the filter has to report children for it
    // before anyone expands it.
    QVERIFY(filter->hasChildren(filter->index(0, 0)));

    filter->filterOutGoogleMap(true);
    QVERIFY(!mapIds(*filter).contains("/Online Map"));
    QCOMPARE(filter->rowCount(), 3);
    filter->filterName("DOCK");
    // The upper-case text finds "Loading Dock". "/Warehouse" does not contain it and stays only as
    // the area above the hit.
    QCOMPARE(mapIds(*filter), (QStringList{"/Warehouse", "/Warehouse/Loading Dock"}));
    // An empty name lets everything pass again. Both filters have to be undone to get back to 13,
    // as they work together.
    filter->filterName(QString());
    filter->filterOutGoogleMap(false);
    QCOMPARE(mapIds(*filter).size(), 13);

    // the tree changes under it: the filter follows
    QVERIFY(fixture->deleteMaps(QVariantList{"/Campus/North Building"}));
    // Deleting the building takes five paths out of the 13, the area itself and the four below it.
    // The filter shows this without being set again.
    QCOMPARE(mapIds(*filter).size(), 8);
}

void TestQmlFixtures::systemErrorFilter_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    // "-1" stands for no station and shows nothing, while the empty text is the id of the server
    // and shows the server's own errors.
    QTest::newRow("no station chosen") << 3 << "-1" << "" << QStringList{};
    // Category works like a set of bits: 1 and 2 are the categories of the rows, 3 lets both
    // through and 0 neither. E_3 is missing here because it belongs to S_2; a station's errors do
    // not count as the server's.
    QTest::newRow("the server, all") << 3 << "" << "" << QStringList{"E_1", "E_2"};
    QTest::newRow("the server's camera errors") << 2 << "" << "" << QStringList{"E_2"};
    QTest::newRow("no category") << 0 << "" << "" << QStringList{};
    QTest::newRow("a station") << 3 << "S_2" << "" << QStringList{"E_3"};
    // The text is searched in the device's name as well as in the error's: "lobby" is only in
    // "Lobby camera", and "CPU" in the row below only in "CPU usage high".
    QTest::newRow("text in the device's name, any case") << 3 << "" << "lobby" << QStringList{"E_2"};
    QTest::newRow("text in the error's name") << 1 << "" << "CPU" << QStringList{"E_1"};
    QTest::newRow("text nowhere") << 3 << "" << "fan" << QStringList{};
}

// The site's error list as the dashboard filters it: station, category and text together.
void TestQmlFixtures::systemErrorFilter()
{
    QFETCH(int, category);
    QFETCH(QString, station);
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    // Makes one error as the map the builder takes; st is the station the error belongs to, with
    // the empty text for the server.
    auto row = [](const char *id, int cat, const char *name, const char *device, const char *st) {
        return QVariantMap{{"idRole", id}, {"errorCategoryRole", cat}, {"errorNameRole", name},
                           {"triggerDeviceNameRole", device}, {"stationIDRole", st}};
    };
    QString error;
    std::unique_ptr<IKRVNTreeModel> errors(ModelFixtureBuilder::build(
        QVariantMap{{"kind", "systemError"},
                    {"items", QVariantList{row("E_1", 1, "CPU usage high", "Root Station", ""),
                                           row("E_2", 2, "Camera disconnected", "Lobby camera", ""),
                                           row("E_3", 2, "Camera disconnected", "Yard camera", "S_2")}}},
        nullptr, &error));
    QVERIFY2(errors, qPrintable(error));
    // The filter keeps no hold on the model's life. The model is declared first, so it is
    // destroyed after the filter that reads it.
    SystemErrorFilterModel filter(errors.get(), nullptr);
    filter.setFilterParentStationID(station);
    filter.setErrorCategory(category);
    filter.setFilterFixedString(text);
    // Collects ids in row order, so the comparison covers both which errors pass and the order
    // they are shown in.
    QStringList seen;
    for (int r = 0; r < filter.rowCount(); ++r)
        seen << filter.index(r, 0).data(257).toString();
    QCOMPARE(seen, ids);
}

// The topology filter's field rules: station rows only (and the rows above them), numbers from QML
// and from JSON alike; an empty list drops the rules.
void TestQmlFixtures::topologyFieldRules()
{
    QString error;
    ModelFixture fixture;
    const QVariantMap models = fixture.buildTopologyFile(kTopology, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The filter gets this object as its owner, which decides how long it lives; hence no delete
    // in the test.
    QObject owner;
    auto *filter = DeviceTreeFilterModel::over(DeviceTreeFilterModel::IdFilter,
                                               models.value("standardTopology").value<QObject *>(), &owner);
    QVERIFY(filter);
    // Returns the id of each row that is left, of whatever type. Only while a rule on nodeTypeRole
    // 1 is set are these the stations and the rows above them.
    auto stations = [filter] {
        QStringList ids;
        // A std::function, because the lambda has to call itself for the children, which a plain
        // auto lambda cannot do by its own name.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < filter->rowCount(parent); ++r) {
                const QModelIndex i = filter->index(r, 0, parent);
                ids << i.data(257).toString();
                walk(i);
            }
        };
        walk(QModelIndex());
        return ids;
    };
    // The row count without rules is kept as the mark to return to once the rules are dropped.
    const int all = stations().size();
    // The value is a double here and an int in the rules below. Both must equal the number in the
    // record, so the comparison has to go by value and not by type.
    filter->setFilter(QVariantList{QVariantMap{{"role", "nodeTypeRole"}, {"value", 1.0}}});
    QCOMPARE(stations(), (QStringList{"", "S_1", "S_10", "S_2", "S_2/S_3"}));
    filter->setFilter(QVariantList{QVariantMap{{"role", "nodeTypeRole"}, {"value", 1}},
                                   QVariantMap{{"role", "connectedRole"}, {"value", false}}});
    // Both rules have to hold for the same row. Only S_10 is a station and not connected; the
    // empty id is the server, kept as the row above it.
    QCOMPARE(stations(), (QStringList{"", "S_10"}));
    filter->setFilter(QVariantList{});
    QCOMPARE(stations().size(), all);
}

// The filter's columns hold, in pre-order, each passing row's parent number and the fields data()
// hands out (idRole its own role, the rest entries of the record): over the hierarchical view of the
// list models, where a record's fields are read from its item, as over any other item model. A group
// row stays above its station; a record with its own "dataRole" value answers its fields from that.
void TestQmlFixtures::filterColumnsAreTheRowsFields_data()
{
    QTest::addColumn<bool>("otherModel");
    QTest::newRow("hierarchical view") << false;
    QTest::newRow("another item model") << true;
}

void TestQmlFixtures::filterColumnsAreTheRowsFields()
{
    QFETCH(bool, otherModel);
    // more is taken by value, so each call fills its own copy. Id and type are inserted last and
    // win over the same keys in more, and "children" is set only if there are any.
    auto row = [](const QString &id, int type, QVariantMap more = {}, const QVariantList &children = {}) {
        more.insert("idRole", id);
        more.insert("nodeTypeRole", type);
        if (!children.isEmpty())
            more.insert("children", QVariantMap{{"items", children}});
        return QVariant(more);
    };
    // The tree holds one case of each sort: a camera beside stations, a station inside a station,
    // a group with a station, a group with only a camera, and S_9, whose name is nowhere but
    // inside its own dataRole value.
    const QVariantMap description{
        {"kind", "topology"},
        {"items", QVariantList{row("", 1, {{"nameRole", "Server"}, {"ipRole", "10.0.0.100"}, {"connectedRole", true}},
            {row("C_1", 0),
             row("S_1", 1, {{"nameRole", "Lobby"}, {"ipRole", "10.0.0.1"}, {"connectedRole", false},
                            {"redundantServerRole", true}},
                 {row("S_1/C_2", 0), row("S_1/S_3", 1, {{"nameRole", "Gate"}})}),
             row("G_1", 4, {{"nameRole", "Group"}}, {row("G_1/S_2", 1, {{"nameRole", "Annex"}, {"ipRole", "10.0.0.2"}})}),
             row("G_2", 4, {}, {row("G_2/C_3", 0)}),
             row("S_9", 1, {{"dataRole", QVariantMap{{"nodeTypeRole", 1}, {"nameRole", "Inner"}}}})})}}};
    QString error;
    std::unique_ptr<IKRVNTreeModel> list(ModelFixtureBuilder::build(description, nullptr, &error));
    QVERIFY2(list, qPrintable(error));
    HierarchicalTreeView view(list.get());
    // The proxy passes the same rows on, but it is no HierarchicalTreeView, so the filter has to
    // read it through data() alone.
    QIdentityProxyModel other;
    other.setSourceModel(&view);
    QObject owner;
    QObject *source = otherModel ? static_cast<QObject *>(&other) : static_cast<QObject *>(list.get());
    auto *filter = DeviceTreeFilterModel::over(DeviceTreeFilterModel::IdFilter, source, &owner);
    QVERIFY(filter);
    // Given the list model, the filter puts a HierarchicalTreeView of its own over it; given
    // another item model, it uses that directly. This makes sure that the two table rows really
    // take different ways.
    QCOMPARE(qobject_cast<HierarchicalTreeView *>(filter->sourceModel()) != nullptr, !otherModel);
    filter->setFilter(QVariantList{QVariantMap{{"role", "nodeTypeRole"}, {"value", 1}}});

    const QStringList fields{"idRole", "nameRole", "nodeTypeRole", "ipRole", "connectedRole", "redundantServerRole",
                             "noSuchRole"};
    // "parent" is there from the start with an empty list, so the walk below only ever appends to
    // it.
    QVariantMap expected{{"parent", QVariantList()}};
    // Builds the expected columns the slow way, row by row through index() and data(), to compare
    // with what columns() gathers in one go.
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int parentRow) {
        for (int r = 0; r < filter->rowCount(parent); ++r) {
            const QModelIndex i = filter->index(r, 0, parent);
            QVariantList parents = expected.value("parent").toList();
            // A row's number is how many rows were listed before it. It is taken before the row is
            // added and handed down as the parent number of its children.
            const int number = parents.size();
            parents << parentRow;
            expected["parent"] = parents;
            const QVariantMap record = i.data(258).toMap();
            // The id is read from role 257 and not from the record: the dataRole value of S_9 has
            // no idRole, and its id would be lost. A field the record lacks adds an invalid value,
            // so all columns stay equally long.
            for (const QString &f : fields)
                expected[f] = expected.value(f).toList() << (f == "idRole" ? i.data(257) : record.value(f));
            walk(i, number);
        }
    };
    // -1 marks a row without a parent row, as 0 is already the number of the first row.
    walk(QModelIndex(), -1);
    const QVariantMap columns = filter->columns(fields);
    QCOMPARE(columns, expected);
    // C_1 and S_1/C_2 are cameras and go. G_2 goes too, since it holds nothing but a camera, while
    // G_1 stays for the station in it.
    QCOMPARE(columns.value("idRole").toList(), (QVariantList{"", "S_1", "S_1/S_3", "G_1", "G_1/S_2", "S_9"}));
    // Counted in pre-order: the server is 0, S_1 is 1, S_1/S_3 is 2 with parent 1, G_1 is 3,
    // G_1/S_2 is 4 with parent 3, and S_9 is 5, again below the server.
    QCOMPARE(columns.value("parent").toList(), (QVariantList{-1, 0, 1, 0, 3, 0}));
    // "Inner" comes from the dataRole value of S_9; the row has no nameRole outside it.
    QCOMPARE(columns.value("nameRole").toList(), (QVariantList{"Server", "Lobby", "Gate", "Group", "Annex", "Inner"}));
    // A row without the fact holds an invalid value and not false, so "not connected" and "not
    // known" stay apart.
    QCOMPARE(columns.value("connectedRole").toList(), (QVariantList{true, false, QVariant(), QVariant(), QVariant(), QVariant()}));
    QCOMPARE(columns.value("noSuchRole").toList(), (QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}));
}

// The station pickers' tree: every rule must pass, a parent stays for a passing descendant, text
// values match a part of the text in any case; cameras and the disconnected station never show.
void TestQmlFixtures::filteredTopologyTree_data()
{
    // Three rules at once: the name, connected, and type 1 for a station. An empty name is part of
    // any text, so it leaves the choice to the other two.
    auto stationRules = [](const QVariant &name) {
        return QVariantList{QVariantMap{{"role", "nameRole"}, {"value", name}},
                            QVariantMap{{"role", "connectedRole"}, {"value", true}},
                            QVariantMap{{"role", "nodeTypeRole"}, {"value", 1}}};
    };
    QTest::addColumn<QVariantList>("rules");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("connected stations") << stationRules("") << QStringList{"", "S_1", "S_2", "S_2/S_3"};
    QTest::newRow("name part, any case") << stationRules("sta") << QStringList{"", "S_1", "S_2", "S_2/S_3"};
    // Only S_2/S_3 has this name. S_2 and the server do not match and stay solely as the way down
    // to it.
    QTest::newRow("parent kept for a child") << stationRules("Station 3") << QStringList{"", "S_2", "S_2/S_3"};
    // S_10 fits by name and type but is not connected. With no row passing, the server is not kept
    // either and the tree is empty.
    QTest::newRow("disconnected never") << stationRules("Station 10") << QStringList{};
    QTest::newRow("nothing matches") << stationRules("zzz") << QStringList{};
    // No type rule is set here, so a camera can pass. The first entry has a value but no role;
    // read as a rule it could match nothing and would empty the tree.
    QTest::newRow("entry without a role ignored")
        << QVariantList{QVariantMap{{"value", "x"}}, QVariantMap{{"role", "idRole"}, {"value", "S_1/C_2"}}}
        << QStringList{"", "S_1", "S_1/C_2"};
}

void TestQmlFixtures::filteredTopologyTree()
{
    QFETCH(QVariantList, rules);
    QFETCH(QStringList, ids);
    ModelFixture fixture;
    QString e;
    auto *failover = asList(qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("failoverTopology")));
    QVERIFY(failover);
    FilteredTopologyTree tree(failover);
    // An unfiltered view over the same source, to compare the row counts without writing the size
    // of the file into the test.
    HierarchicalTreeView whole(failover);
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(idsInWalkOrder(tree).size(), idsInWalkOrder(whole).size());
    QSignalSpy reset(&tree, &QAbstractItemModel::modelReset);
    tree.setFilter(rules);
    QCOMPARE(idsInWalkOrder(tree), ids);
    // One new set of rules means one reset, also when the tree ends up empty, so a picker reloads
    // only once.
    QCOMPARE(reset.count(), 1);
    // Setting equal rules again must not reset the tree: the count stays at 1, and an open picker
    // keeps its place.
    tree.setFilter(rules);
    QCOMPARE(reset.count(), 1);
    // An empty tree has no index(0, 0) to read; where rows are left, the first is always the
    // server.
    if (!ids.isEmpty())
        QCOMPARE(tree.index(0, 0).data(258).toMap().value("nameRole"), QVariant("Root Station"));
    tree.setFilter(QVariantList{});
    QCOMPARE(idsInWalkOrder(tree).size(), idsInWalkOrder(whole).size());
}

// Rows of the source that change, come or go reach the tree (on a later turn for rows); the sort
// orders every level by name.
void TestQmlFixtures::filteredTopologyTreeFollowsTheSource()
{
    ModelFixture fixture;
    QString e;
    auto *failover = asList(qvariant_cast<QObject *>(fixture.buildTopologyFile(kTopology, &e).value("failoverTopology")));
    QVERIFY(failover);
    QObject owner;
    auto *tree = qobject_cast<FilteredTopologyTree *>(fixture.filteredTopologyTree(&owner, failover));
    QVERIFY(tree);
    QCOMPARE(static_cast<QObject *>(tree)->parent(), &owner);
    // The second argument has to be a topology model. A plain object is answered with null and not
    // with an empty tree.
    QVERIFY(!fixture.filteredTopologyTree(&owner, &owner));
    QAbstractItemModelTester tester(tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    tree->setFilter(QVariantList{QVariantMap{{"role", "connectedRole"}, {"value", true}},
                                 QVariantMap{{"role", "nodeTypeRole"}, {"value", 1}}});
    // The starting point for the changes below: S_10 is missing since it is not connected.
    QCOMPARE(idsInWalkOrder(*tree), (QStringList{"", "S_1", "S_2", "S_2/S_3"}));
    auto *rootList = asList(failover->FindItem(0)->GetChildModel());
    QVERIFY(rootList);
    rootList->FindItem(QStringLiteral("S_1"), false)->setData(QStringLiteral("connectedRole"), false);
    // The tree takes row changes in on a later turn of the event loop, so the comparison is
    // repeated until it holds; a plain QCOMPARE would still see S_1.
    QTRY_COMPARE(idsInWalkOrder(*tree), (QStringList{"", "S_2", "S_2/S_3"}));
    rootList->FindItem(QStringLiteral("S_10"), false)->setData(QStringLiteral("connectedRole"), true);
    // S_10 was filtered out until now. A row that starts to pass has to appear in the source's
    // order, between the server and S_2.
    QTRY_COMPARE(idsInWalkOrder(*tree), (QStringList{"", "S_10", "S_2", "S_2/S_3"}));
    QVERIFY(rootList->RemoveOne(QStringLiteral("S_2")));
    // The sub-station S_2/S_3 has to go along with the station it belonged to.
    QTRY_COMPARE(idsInWalkOrder(*tree), (QStringList{"", "S_10"}));
    // The two moves put S_10 first and then C_11 before it. The level now starts with C_11, S_10,
    // which is neither the file's order nor the order by name, so the sort has something to do.
    rootList->MoveRow(rootList->FindItemRow(QStringLiteral("S_10")), 0);
    rootList->MoveRow(rootList->FindItemRow(QStringLiteral("C_11")), 0);
    // "C_1" is part of C_1, C_10, C_11 and of the cameras S_1/C_1 and S_10/C_1. S_1 and S_10 come
    // along as their parents; S_1 is back because the rule on connectedRole is gone.
    tree->setFilter(QVariantList{QVariantMap{{"role", "idRole"}, {"value", "C_1"}}});
    // No waiting here: setFilter() rebuilds the tree at once, unlike a change in the source.
    QCOMPARE(idsInWalkOrder(*tree).mid(0, 3), (QStringList{"", "C_11", "S_10"}));
    tree->sortModel();
    QStringList sorted = idsInWalkOrder(*tree);
    // Each level is sorted by itself, so the cameras below S_1 and S_10 stay with their station
    // and do not mix with those of the server.
    QCOMPARE(sorted, (QStringList{"", "C_1", "C_10", "C_11", "S_1", "S_1/C_1", "S_10", "S_10/C_1"}));
}

// The tree changes the plug-in fake makes: renames stay in their area and move what an area
// holds, names that are not one step of a path are refused.
void TestQmlFixtures::emapTreeChanges_data()
{
    // args means different things by operation: the old and the new path for a rename, the area
    // and the new name for createArea, and the list of paths for deleteMaps.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString floor = "/Campus/North Building/Floor 1";
    QTest::newRow("rename a map") << "renameMap" << QStringList{"/Campus/Parking", "/Campus/Car Park"} << true
                                  << QStringList{"/Campus/Car Park"} << QStringList{"/Campus/Parking"};
    // The new name has to show in the paths of everything below: "/Campus/North Building/Floor
    // 1/Lobby" turns into "/Campus/Main/Floor 1/Lobby". The old path must be gone, not left beside
    // the new one.
    QTest::newRow("rename an area and what it holds")
        << "renameArea" << QStringList{"/Campus/North Building", "/Campus/Main"} << true
        << QStringList{"/Campus/Main/Floor 1/Lobby", "/Campus/Main/Roof"} << QStringList{floor + "/Lobby"};
    // The path exists but belongs to a map, so renameArea has to refuse it and leave the tree as
    // it was.
    QTest::newRow("a map is not an area") << "renameArea" << QStringList{"/Campus/Parking", "/Campus/P"} << false
                                          << QStringList{"/Campus/Parking"} << QStringList{"/Campus/P"};
    // Only the last step of a path may change. A target below another area would be a move, and
    // the map has to stay where it is.
    QTest::newRow("into another area") << "renameMap" << QStringList{"/Campus/Parking", "/Warehouse/Parking"} << false
                                       << QStringList{"/Campus/Parking"} << QStringList{"/Warehouse/Parking"};
    QTest::newRow("onto a taken name") << "renameMap" << QStringList{"/Campus/Parking", "/Campus/Site Plan"} << false
                                       << QStringList{"/Campus/Parking", "/Campus/Site Plan"} << QStringList{};
    // ".." would point out of the area when read as a path, so it is refused as a name although it
    // holds no slash.
    QTest::newRow("two dots") << "renameMap" << QStringList{"/Campus/Parking", "/Campus/.."} << false
                              << QStringList{"/Campus/Parking"} << QStringList{};
    QTest::newRow("new area") << "createArea" << QStringList{"/Warehouse", "Cold Store"} << true
                              << QStringList{"/Warehouse/Cold Store"} << QStringList{};
    // "/Overview" is a map, and a map cannot hold an area.
    QTest::newRow("new area in a map") << "createArea" << QStringList{"/Overview", "Inside"} << false
                                       << QStringList{} << QStringList{"/Overview/Inside"};
    // One call deletes an area with all it holds and a single map elsewhere. The roof is beside
    // the deleted floor, not in it, and has to stay.
    QTest::newRow("delete an area") << "deleteMaps" << QStringList{floor, "/Overview"} << true
                                    << QStringList{"/Campus/North Building/Roof"} << QStringList{floor + "/Lobby", "/Overview"};
    // Nothing is found, so the answer is false. The empty path must not be taken for the root,
    // which would delete everything.
    QTest::newRow("delete nothing known") << "deleteMaps" << QStringList{"/Campus/none", ""} << false
                                          << QStringList{"/Campus"} << QStringList{};
}

void TestQmlFixtures::emapTreeChanges()
{
    QFETCH(QString, op);
    QFETCH(QStringList, args);
    QFETCH(bool, done);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QString error;
    std::unique_ptr<EMapFixture> fixture(EMapFixture::load(kEMaps, nullptr, &error));
    QVERIFY2(fixture, qPrintable(error));
    bool result = false;
    // One fixture call serves both renames, and its last argument tells whether the path has to be
    // an area. Whatever is neither a rename nor createArea falls through to deleteMaps, so a new
    // operation needs a branch of its own.
    if (op == "renameMap" || op == "renameArea")
        result = fixture->rename(args[0], args[1], op == "renameArea");
    else if (op == "createArea")
        result = fixture->createArea(args[0], args[1]);
    else
        result = fixture->deleteMaps(args);
    QCOMPARE(result, done);
    // the model follows the description
    HierarchicalTreeView view(asList(fixture->model()));
    const QStringList ids = mapIds(view);
    for (const QString &id : present) {
        // Asked twice on purpose: contains() answers from the fixture's own description, ids from
        // the model built on it. A change that reached only one of the two fails here, with the
        // path in the message.
        QVERIFY2(fixture->contains(id), qPrintable(id));
        QVERIFY2(ids.contains(id), qPrintable(id));
    }
    for (const QString &id : absent) {
        QVERIFY2(!fixture->contains(id), qPrintable(id));
        QVERIFY2(!ids.contains(id), qPrintable(id));
    }
}

// No display is needed, as the models and the QML engine run under a core application. The macro
// only needs the class declaration, so test functions may be defined after it.
QTEST_GUILESS_MAIN(TestQmlFixtures)
namespace {
// Every row of a model and of its child models, as maps, in order; the child model as its rows.
QVariantList recordsOf(IKRVNTreeModel *model)
{
    // The result holds plain values only, so two separately built trees can be compared with one
    // QCOMPARE.
    QVariantList out;
    for (KRVNTreeItem *item : model->GetModelItemList()) {
        QVariantMap record = item->GetJsonValue();
        auto *child = dynamic_cast<IKRVNTreeModel *>(item->GetChildModel());
        // The child model is a pointer, and two trees never share one, so its rows are put in its
        // place. No child model gives an invalid value, which differs from the empty list of a
        // child model without rows.
        record.insert(QStringLiteral("childModelRole"), child ? QVariant(recordsOf(child)) : QVariant());
        out.append(record);
    }
    return out;
}
} // namespace

// The topology stand-in builds its models from rows; the fixture writer hands out their map form.
// Both must make the same items, key for key: the facts a camera has or lacks, stations under
// stations, the failover tree's take-overs and records that pass through with children.
void TestQmlFixtures::topologyRowsEqualTheirMapForm()
{
    // The facts are uneven on purpose: each station and camera has some and lacks others, S_2/S_4
    // lies inside S_2, S_2 is taken over by S_3, and X_1 is a ready-made record with a child.
    const QVariantMap topology{
        {"stations", QVariantList{QVariantMap{{"id", ""}, {"name", "Server"}, {"connected", true}},
                                  QVariantMap{{"id", "S_2"}, {"name", "North"}, {"address", "10.0.0.2"},
                                              {"httpPort", 80}, {"takenOverBy", "S_3"}},
                                  QVariantMap{{"id", "S_2/S_4"}, {"connected", false}},
                                  QVariantMap{{"id", "S_3"}, {"name", "South"}}}},
        {"cameras", QVariantList{QVariantMap{{"nodeID", "S_2/C_1"}, {"station", "S_2"}, {"name", "Gate"},
                                             {"type", 3}, {"ip", "10.0.1.1"}, {"connected", true}, {"inputs", 2},
                                             {"model", "SC8131"}},
                                 QVariantMap{{"nodeID", "S_2/S_4/C_2"}, {"station", "S_2/S_4"}, {"brand", "Other"}},
                                 QVariantMap{{"nodeID", "S_3/C_3"}, {"station", "S_3"}, {"recording", true}}}},
        {"topologyExtras", QVariantList{QVariantMap{{"idRole", "X_1"}, {"nodeTypeRole", 7},
                                                    {"children", QVariantMap{{"items", QVariantList{
                                                        QVariantMap{{"idRole", "X_1/Y"}, {"nameRole", "Y"}}}}}}}}},
        {"areas", QVariantList{QVariantMap{{"idRole", "A_1"}, {"nameRole", "Hall"}}}}};
    const SiteTopology::Models rows = SiteTopology::rows(topology);
    const QVariantMap maps = SiteTopology::models(topology);
    // Both forms must offer the same models before their contents are compared, as the loop goes
    // through the names of rows only.
    QCOMPARE(rows.keys(), maps.keys());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        QString e;
        std::unique_ptr<IKRVNTreeModel> fromRows(ModelFixtureBuilder::build(it.value(), nullptr, &e));
        std::unique_ptr<IKRVNTreeModel> fromMap(ModelFixtureBuilder::build(maps.value(it.key()).toMap(), nullptr, &e));
        QVERIFY2(fromRows && fromMap, qPrintable(it.key() + ": " + e));
        // Comparing the built models covers the nesting too, since recordsOf() goes down into each
        // child model.
        QCOMPARE(recordsOf(fromRows.get()), recordsOf(fromMap.get()));
    }
    // The facts reach the records (a record without a fact has no key for it).
    QString e;
    std::unique_ptr<IKRVNTreeModel> cameras(ModelFixtureBuilder::build(rows.value("camera"), nullptr, &e));
    QVERIFY2(cameras, qPrintable(e));
    // The facts get other names on the way: "inputs" becomes diNumRole, "brand" brandRole and
    // "model" camModelRole. Comparing the two forms with each other could not show a fact that is
    // lost in both.
    QCOMPARE(cameras->FindItemValue(QStringLiteral("S_2/C_1"), QStringLiteral("diNumRole")), QVariant(2));
    QCOMPARE(cameras->FindItemValue(QStringLiteral("S_2/S_4/C_2"), QStringLiteral("brandRole")), QVariant("Other"));
    QCOMPARE(cameras->FindItemValue(QStringLiteral("S_2/C_1"), QStringLiteral("camModelRole")), QVariant("SC8131"));
    // This camera was described without an ip and without a model. The keys have to be absent, not
    // present with an empty text.
    QVERIFY(!cameras->FindItem(QStringLiteral("S_2/S_4/C_2"), false)->GetJsonValue().contains(QStringLiteral("ipRole")));
    QVERIFY(!cameras->FindItem(QStringLiteral("S_2/S_4/C_2"), false)->GetJsonValue().contains(QStringLiteral("camModelRole")));
}

// Asked for some of the models, the topology answers those alone, each the same as when all are
// made (the logical tree numbers its cameras the same way, the failover tree keeps its take-overs).
void TestQmlFixtures::topologyRowsOfChosenModels_data()
{
    QTest::addColumn<QStringList>("only");
    QTest::newRow("failover tree") << QStringList{"failoverTopology"};
    QTest::newRow("logical tree") << QStringList{"logicalTree"};
    QTest::newRow("location and cameras") << QStringList{"location", "camera"};
    QTest::newRow("lists") << QStringList{"area", "externalDevice", "stationDiDo"};
    // Eight of the nine models, so the one left out must not be made as a by-product of the
    // others.
    QTest::newRow("every one but the failover tree")
        << QStringList{"standardTopology", "camera", "location", "logicalTree", "externalDevice", "cameraDiDo",
                       "stationDiDo", "area"};
    // An unknown name is no error: the answer is an empty set of models.
    QTest::newRow("a name of no model") << QStringList{"nothing"};
}

void TestQmlFixtures::topologyRowsOfChosenModels()
{
    QFETCH(QStringList, only);
    // Each model gets at least one row from this description. C_4, with an empty station, is a
    // camera of the server itself.
    const QVariantMap topology{
        {"stations", QVariantList{QVariantMap{{"id", ""}, {"name", "Server"}},
                                  QVariantMap{{"id", "S_2"}, {"name", "North"}, {"takenOverBy", "S_3"}},
                                  QVariantMap{{"id", "S_3"}, {"name", "South"}, {"connected", true}}}},
        {"cameras", QVariantList{QVariantMap{{"nodeID", "S_2/C_1"}, {"station", "S_2"}, {"name", "Gate"}},
                                 QVariantMap{{"nodeID", "S_2/C_2"}, {"station", "S_2"}},
                                 QVariantMap{{"nodeID", "S_3/C_3"}, {"station", "S_3"}, {"type", 2}},
                                 QVariantMap{{"nodeID", "C_4"}, {"station", ""}}}},
        {"logicalTreeExtras", QVariantList{QVariantMap{{"idRole", "LF_extra"}, {"nameRole", "Extra"}}}},
        {"areas", QVariantList{QVariantMap{{"idRole", "A_1"}, {"nameRole", "Hall"}}}},
        {"externalDevices", QVariantList{QVariantMap{{"idRole", "E_1"}, {"nameRole", "Door"}}}},
        {"stationInputsOutputs", QVariantList{QVariantMap{{"idRole", "S_2/DI_1"}, {"nameRole", "In 1"}}}},
        {"cameraInputsOutputs", QVariantList{QVariantMap{{"idRole", "S_2/C_1/DI_1"}, {"nameRole", "Bell"}}}}};
    const SiteTopology::Models all = SiteTopology::rows(topology);
    // Starts at -1, so the 0 below shows that the call wrote the count and that nothing was
    // dropped.
    int dropped = -1;
    const SiteTopology::Models some = SiteTopology::rows(topology, &dropped, only);
    QCOMPARE(dropped, 0);
    QStringList expected;
    for (const QString &name : only) {
        // A name that is no model is left out of what is expected; for "nothing" the expected list
        // is empty.
        if (all.contains(name))
            expected << name;
    }
    // keys() comes in key order while the table lists names in any order, so the expected names
    // are sorted before comparing.
    expected.sort();
    QCOMPARE(some.keys(), expected);
    for (auto it = some.cbegin(); it != some.cend(); ++it) {
        QString e;
        std::unique_ptr<IKRVNTreeModel> chosen(ModelFixtureBuilder::build(it.value(), nullptr, &e));
        std::unique_ptr<IKRVNTreeModel> whole(ModelFixtureBuilder::build(all.value(it.key()), nullptr, &e));
        QVERIFY2(chosen && whole, qPrintable(it.key() + ": " + e));
        // Two empty models would be equal as well; a model with rows makes the comparison below
        // mean something.
        QVERIFY(whole->rowCount() > 0);
        // The model made on its own must equal the one made together with the rest, so it may not
        // depend on work done for a model that was not asked for.
        QCOMPARE(recordsOf(chosen.get()), recordsOf(whole.get()));
    }
}

#include "tst_qml_fixtures.moc"
