// The flattened tree over real tree models: the rows shown for expansion, filter and sort; the
// signals a change sends (only the rows it changes); tri-state checks; and a seeded random run over
// the 1,000-camera topology whose rows and check states equal a reference after every step.
#include <QAbstractItemModelTester>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "IKRVNRecordFields.h"
#include "IKRVNTreeModel.h"
#include "KvFlatTreeModel.h"
#include "ModelFixture.h"
#include "FixturePaths.h"

namespace {

// A record with no "children" entry, so its node has no child list and keeps the check state it is
// given.
QVariantMap cam(const QString &id, const QString &name)
{
    return {{"idRole", id}, {"nameRole", name}};
}

// The children hang one level deeper, under "children" then "items". The list may be empty, as
// checks_by_key() makes S_2: such a node still counts as one without children where checks are
// concerned.
QVariantMap station(const QString &id, const QString &name, const QVariantList &children)
{
    return {{"idRole", id}, {"nameRole", name}, {"children", QVariantMap{{"items", children}}}};
}

// R: C_1, C_2, S_1 (S_1/C_1, S_1/C_2), S_2 (S_2/S_3 (S_2/S_3/C_1)), C_3
QVariantMap smallTree()
{
    // The tests below rely on this shape: ten nodes, six of them without children. Path "0" is R,
    // "0/2" is S_1, "0/3" is S_2, "0/3/0" is S_2/S_3 and "0/4" is C_3. "Camera b" stands before
    // "Camera a" so that source order and name order differ.
    return {{"kind", "tree"},
            {"items", QVariantList{station(
                          "R", "Root",
                          {cam("C_1", "Camera b"), cam("C_2", "Camera a"),
                           station("S_1", "Station 1", {cam("S_1/C_1", "S1 Camera 1"), cam("S_1/C_2", "S1 Camera 2")}),
                           station("S_2", "Station 2", {station("S_2/S_3", "Station 3", {cam("S_2/S_3/C_1", "Door")})}),
                           cam("C_3", "Lift")})}}};
}

// A reverse lookup by name, since the numbers belong to the model asked; -1 when it has no role of
// that name.
int roleOf(const QAbstractItemModel *m, const char *name)
{
    return m->roleNames().key(QByteArray(name), -1);
}

// "id:depth" of every row, joined by spaces.
QString rowsOf(const KvFlatTreeModel &flat)
{
    // Asked of the flat model itself: it passes the source's roles on under their own numbers. No
    // rows give an empty string, which is what the "matching nothing" case compares with.
    const int idRole = roleOf(&flat, "idRole");
    QStringList out;
    for (int r = 0; r < flat.rowCount(); ++r) {
        const QModelIndex i = flat.index(r);
        out << QStringLiteral("%1:%2").arg(i.data(idRole).toString()).arg(i.data(KvFlatTreeModel::DepthRole).toInt());
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace

// Each test makes its own flat model and builds its own source tree, so no expansion, filter or
// check passes from one test to the next; only the fixture that builds the trees is shared.
class TestKvFlatTreeModel : public QObject
{
    Q_OBJECT

private:
    ModelFixture m_fixture;

    // Null when what the fixture built is not an item model; random_sequence() checks for that,
    // since it reads roles from the result straight away.
    QAbstractItemModel *build(const QVariantMap &description)
    {
        auto *m = qobject_cast<QAbstractItemModel *>(m_fixture.build(description));
        return m;
    }

private slots:
    // Qt Test pairs this with rows() by the "_data" suffix and runs rows() once per row added
    // here. The column names and types must match the QFETCH lines there.
    void rows_data()
    {
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("sort");  // -1 none, else the Qt::SortOrder of nameRole
        QTest::addColumn<QString>("rows");
        QTest::newRow("top level only") << QStringList() << "" << -1 << "R:0";
        QTest::newRow("root expanded") << QStringList{"0"} << "" << -1 << "R:0 C_1:1 C_2:1 S_1:1 S_2:1 C_3:1";
        // Expansion belongs to the node, not to its row: S_1 and S_2/S_3 are marked expanded here
        // while R is collapsed, and R alone shows.
        QTest::newRow("collapsed parent hides an expanded child")
            << QStringList{"0/2", "0/3/0"} << "" << -1 << "R:0";
        QTest::newRow("two levels") << QStringList{"0", "0/3", "0/3/0"} << "" << -1
                                    << "R:0 C_1:1 C_2:1 S_1:1 S_2:1 S_2/S_3:2 S_2/S_3/C_1:3 C_3:1";
        // Only "Door" holds the text, in another case. Its ancestors S_2/S_3, S_2 and R stay
        // although their own names do not match, while S_1 and the other cameras go.
        QTest::newRow("filter keeps ancestors of matches")
            << QStringList{"0", "0/2", "0/3", "0/3/0"} << "door" << -1 << "R:0 S_2:1 S_2/S_3:2 S_2/S_3/C_1:3";
        // S_2 matches by its own name. S_1 stays because "S1 Camera 2" below it matches, yet that
        // camera has no row since S_1 is collapsed: a filter expands nothing.
        QTest::newRow("filter hides what is collapsed below a match")
            << QStringList{"0"} << "2" << -1 << "R:0 S_1:1 S_2:1";
        // R goes too: with a filter set, a top-level node needs a match in itself or below it like
        // any other.
        QTest::newRow("filter matching nothing") << QStringList{"0"} << "zebra" << -1 << "";
        // Sorting works within one sibling list at a time: Camera a, Camera b, Lift, Station 1,
        // Station 2 under R, with the children of S_1 still directly below S_1.
        QTest::newRow("sorted by name") << QStringList{"0", "0/2"} << "" << int(Qt::AscendingOrder)
                                        << "R:0 C_2:1 C_1:1 C_3:1 S_1:1 S_1/C_1:2 S_1/C_2:2 S_2:1";
        QTest::newRow("sorted descending") << QStringList{"0", "0/2"} << "" << int(Qt::DescendingOrder)
                                           << "R:0 S_2:1 S_1:1 S_1/C_2:2 S_1/C_1:2 C_3:1 C_1:1 C_2:1";
        // S_1 stays through its cameras and is sorted by its own name "Station 1", so in
        // descending order it comes before "Camera b" and "Camera a".
        QTest::newRow("filtered and sorted") << QStringList{"0", "0/2"} << "camera" << int(Qt::DescendingOrder)
                                             << "R:0 S_1:1 S_1/C_2:2 S_1/C_1:2 C_1:1 C_2:1";
    }
    void rows()
    {
        QFETCH(QStringList, expanded);
        QFETCH(QString, filter);
        QFETCH(int, sort);
        QFETCH(QString, rows);
        KvFlatTreeModel flat;
        // Listens to the model's signals and fails the test when they break the item model
        // contract, such as a row count that disagrees with the rows announced. It is declared
        // after the model so that it is destroyed first.
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        flat.setSourceModel(build(smallTree()));
        for (const QString &p : expanded)
            flat.setPathExpanded(p, true);
        flat.setFilterText(filter);
        if (sort >= 0) {
            flat.setSortOrder(sort);
            flat.setSortRoleName(QStringLiteral("nameRole"));
        }
        QCOMPARE(rowsOf(flat), rows);
        // the same rows whatever the order the settings came in
        KvFlatTreeModel again;
        // A second flat model on the same source starts collapsed: expansion, filter and sort
        // belong to the flat model and not to the source. Here the role is set before the order,
        // and the filter before the expansion.
        again.setSourceModel(flat.sourceModel());
        if (sort >= 0) {
            again.setSortRoleName(QStringLiteral("nameRole"));
            again.setSortOrder(sort);
        }
        again.setFilterText(filter);
        for (const QString &p : expanded)
            again.setPathExpanded(p, true);
        QCOMPARE(rowsOf(again), rows);
    }

    // Expanding and collapsing announce exactly the subtree shown below the node; nothing else moves.
    void expansion_touches_only_its_rows()
    {
        KvFlatTreeModel flat;
        flat.setSourceModel(build(smallTree()));
        flat.expandPath(QStringLiteral("0"));
        flat.setPathExpanded(QStringLiteral("0/3/0"), true);  // hidden below the collapsed S_2
        QSignalSpy inserted(&flat, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&flat, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&flat, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&flat, &QAbstractItemModel::dataChanged);
        // The rows before this are R, C_1, C_2, S_1, S_2, C_3, so row 4 is S_2. As S_2/S_3 was
        // already marked expanded, opening S_2 brings in two rows at once, 5 and 6, in a single
        // insert.
        flat.toggle(4);  // S_2
        QCOMPARE(inserted.count(), 1);
        // The arguments of rowsInserted and rowsRemoved are parent, first, last, so index 1 is the
        // first row and index 2 the last.
        QCOMPARE(inserted[0][1].toInt(), 5);
        QCOMPARE(inserted[0][2].toInt(), 6);
        // One dataChanged, from row 4 to row 4: the expanded state of S_2 itself. The camera after
        // the inserted rows moves down without being reported as changed.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 4);
        QCOMPARE(changed[0][1].toModelIndex().row(), 4);
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0 C_1:1 C_2:1 S_1:1 S_2:1 S_2/S_3:2 S_2/S_3/C_1:3 C_3:1"));
        flat.toggle(4);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed[0][1].toInt(), 5);
        QCOMPARE(removed[0][2].toInt(), 6);
        QCOMPARE(reset.count(), 0);
        // C_3 is back at row 5, so the rows after the removed run were renumbered.
        QCOMPARE(flat.rowOfPath(QStringLiteral("0/4")), 5);
        // -1 means not shown, not missing: S_2/S_3 is still in the tree below the collapsed S_2.
        QCOMPARE(flat.rowOfPath(QStringLiteral("0/3/0")), -1);
        QCOMPARE(flat.pathOfRow(5), QStringLiteral("0/4"));
        QCOMPARE(flat.rowOfId(QStringLiteral("S_1")), 3);
        QCOMPARE(flat.childCountOfPath(QStringLiteral("0/3")), 1);
        // A path past the last sibling gives -1, which keeps a missing node apart from one that
        // has 0 children.
        QCOMPARE(flat.childCountOfPath(QStringLiteral("0/9")), -1);
        // A part that is no number, an empty path and a negative row all name no node.
        QVERIFY(!flat.pathExists(QStringLiteral("0/x")));
        QVERIFY(!flat.pathExists(QStringLiteral("")));
        QVERIFY(!flat.pathExists(QStringLiteral("0/-1")));
    }

    // Tri-state: a parent follows its children, its parent follows it; the rows that change hear
    // of it in one dataChanged over the node's shown subtree and one per changed ancestor.
    void checks()
    {
        KvFlatTreeModel flat;
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        flat.setSourceModel(build(smallTree()));
        // With all ten nodes shown, a changed state has a row to be announced on, so the signal
        // counts below cover the ancestors as well.
        flat.expandAll();
        auto state = [&flat](const char *id) { return flat.checkStateOfId(QString::fromLatin1(id)); };
        QSignalSpy changed(&flat, &QAbstractItemModel::dataChanged);
        QVERIFY(flat.setCheckedById(QStringLiteral("S_1/C_1"), true));
        QCOMPARE(state("S_1/C_1"), int(Qt::Checked));
        QCOMPARE(state("S_1"), int(Qt::PartiallyChecked));
        QCOMPARE(state("R"), int(Qt::PartiallyChecked));
        // S_1 and R both go from unchecked to partial, so each adds one signal to the camera's
        // own.
        QCOMPARE(changed.count(), 3);  // the camera, S_1, R
        // Both children of S_1 are now checked, which makes S_1 checked. R has other children
        // still unchecked and stays partial.
        QVERIFY(flat.setCheckedById(QStringLiteral("S_1/C_2"), true));
        QCOMPARE(state("S_1"), int(Qt::Checked));
        QCOMPARE(state("R"), int(Qt::PartiallyChecked));

        // a station: its rows in one signal, ancestors once each
        changed.clear();
        QVERIFY(flat.setCheckedById(QStringLiteral("S_2"), true));
        QCOMPARE(state("S_2/S_3/C_1"), int(Qt::Checked));
        QCOMPARE(state("S_2/S_3"), int(Qt::Checked));
        // An ancestor is announced only when its state differs from before. R was partial and is
        // partial still, so the one signal is that of the subtree.
        QCOMPARE(changed.count(), 1);  // R stays partial
        const int s2 = flat.rowOfId(QStringLiteral("S_2"));
        QCOMPARE(changed[0][0].toModelIndex().row(), s2);
        // The subtree is S_2, S_2/S_3 and S_2/S_3/C_1, at rows 6 to 8 here, so the range ends two
        // rows below S_2.
        QCOMPARE(changed[0][1].toModelIndex().row(), s2 + 2);
        QCOMPARE(flat.index(s2 + 2).data(KvFlatTreeModel::CheckStateRole).toInt(), int(Qt::Checked));

        QCOMPARE(flat.checkedLeafIds(), (QStringList{"S_1/C_1", "S_1/C_2", "S_2/S_3/C_1"}));
        QVERIFY(flat.setCheckedByPath(QStringLiteral("0"), true));
        // Six of the ten nodes: R, S_1, S_2 and S_2/S_3 are checked as well but have children, so
        // they are not listed.
        QCOMPARE(flat.checkedLeafIds().size(), 6);
        QCOMPARE(state("R"), int(Qt::Checked));
        QVERIFY(flat.setChecked(flat.rowOfId(QStringLiteral("C_3")), false));
        QCOMPARE(state("R"), int(Qt::PartiallyChecked));
        flat.setAllChecked(false);
        QCOMPARE(state("R"), int(Qt::Unchecked));
        QCOMPARE(flat.checkedLeafIds(), QStringList());
        QVERIFY(!flat.setCheckedById(QStringLiteral("S_404"), true));
        // Ten rows are shown, so row 99 is refused and false comes back, as for an unknown id.
        QVERIFY(!flat.setChecked(99, true));
        QCOMPARE(flat.checkStateOfPath(QStringLiteral("0/9")), -1);
    }

    // A camera added under a checked station makes it partial; removing it makes it checked again.
    void checks_follow_source_changes()
    {
        KvFlatTreeModel flat;
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModel *root = build(smallTree());
        flat.setSourceModel(root);
        flat.expandAll();
        QVERIFY(flat.setCheckedById(QStringLiteral("S_1"), true));
        // The list to change is taken from the row itself, so the test alters the source behind
        // the flat model's back and the flat model has only the list's signals to follow.
        auto *s1 = flat.index(flat.rowOfId(QStringLiteral("S_1"))).data(KvFlatTreeModel::ChildModelRole).value<QObject *>();
        QVariantList added;
        // The lambda writes to a local variable, and the test object given as context outlives
        // this function. That is why the connection is cut by hand below, through the same context
        // object.
        connect(&flat, &KvFlatTreeModel::nodesAdded, this,
                [&] { added += flat.addedValues({"idRole"}); });
        // Row 1 puts the new camera between the two checked ones, which shows that rows follow the
        // source position.
        QVERIFY(m_fixture.insertRecord(s1, QStringLiteral("tree"), cam("S_1/C_9", "S1 Camera 9"), 1));
        QCOMPARE(added, QVariantList{"S_1/C_9"});
        QVERIFY(flat.addedValues({"idRole"}).isEmpty());  // only while announced
        flat.disconnect(this);
        // Fields 3 to 7 of the joined string are S_1, its three cameras and S_2.
        QCOMPARE(rowsOf(flat).section(' ', 3, 7), QStringLiteral("S_1:1 S_1/C_1:2 S_1/C_9:2 S_1/C_2:2 S_2:1"));
        // The new camera starts unchecked although its parent was checked: two of three children
        // checked makes S_1 partial.
        QCOMPARE(flat.checkStateOfId(QStringLiteral("S_1")), int(Qt::PartiallyChecked));
        QCOMPARE(flat.checkStateOfId(QStringLiteral("R")), int(Qt::PartiallyChecked));
        // The two cameras left are both checked, so S_1 becomes checked again from its children
        // alone, with no call to check it.
        QVERIFY(dynamic_cast<IKRVNTreeModel *>(s1)->RemoveOne(QStringLiteral("S_1/C_9")));
        QCOMPARE(flat.checkStateOfId(QStringLiteral("S_1")), int(Qt::Checked));
        QCOMPARE(rowsOf(flat).section(' ', 3, 6), QStringLiteral("S_1:1 S_1/C_1:2 S_1/C_2:2 S_2:1"));
        // a whole station leaves with its rows
        auto *top = flat.index(0).data(KvFlatTreeModel::ChildModelRole).value<QObject *>();
        QVERIFY(dynamic_cast<IKRVNTreeModel *>(top)->RemoveOne(QStringLiteral("S_1")));
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0 C_1:1 C_2:1 S_2:1 S_2/S_3:2 S_2/S_3/C_1:3 C_3:1"));
        // The only checked cameras left together with S_1, so R falls back to unchecked.
        QCOMPARE(flat.checkStateOfId(QStringLiteral("R")), int(Qt::Unchecked));
        // Paths are made of source rows and shift with them: "0/2" was S_1 and now names S_2. A
        // path kept across a source change may therefore point to another node; an id does not
        // shift.
        QCOMPARE(flat.rowOfPath(QStringLiteral("0/2")), 3);
    }

    // Checks by key, the node id with the id as fallback (the signed-in station's node id is empty):
    // each call answers the leaves whose state it changed, depth first, and nothing else.
    void checks_by_key()
    {
        // The record is taken by value, so the added node id goes into a copy and the record
        // passed in stays as it was.
        auto named = [](QVariantMap record, const QString &nodeId) {
            record.insert(QStringLiteral("nodeIDRole"), nodeId);
            return record;
        };
        // Three cases of a key: C_1 and S_1 have a node id equal to their id, c1 has the node id
        // "S_1/C_1", and S_1/C_2 and S_2 have no node id and are reached by id. S_2 also has an
        // empty child list, which makes it a node without children.
        const QVariantMap tree{
            {"kind", "tree"},
            {"items", QVariantList{named(
                          station("R", "Root",
                                  {named(cam("C_1", "Camera 1"), "C_1"),
                                   named(station("S_1", "Station 1",
                                                 {named(cam("c1", "S1 Camera 1"), "S_1/C_1"), cam("S_1/C_2", "S1 Camera 2")}),
                                         "S_1"),
                                   station("S_2", "Station 2", {})}),
                          QString())}}};
        KvFlatTreeModel flat;
        flat.setSourceModel(build(tree));
        // Order matters: the node id is tried first, and the id only for a node that has no value
        // for the first.
        flat.setKeyRoleNames({"nodeIDRole", "idRole"});
        QSignalSpy changed(&flat, &QAbstractItemModel::dataChanged);

        QCOMPARE(flat.setCheckedByKey(QStringLiteral("S_1/C_1"), true), QStringList{"S_1/C_1"});
        QCOMPARE(flat.checkStateOfKey(QStringLiteral("S_1")), int(Qt::PartiallyChecked));
        // R is found by the very node id its record was given, and it is partial like S_1 below
        // it.
        QCOMPARE(flat.checkStateOfKey(QString()), int(Qt::PartiallyChecked));
        QCOMPARE(flat.checkStateOfId(QStringLiteral("R")), int(Qt::PartiallyChecked));
        // a leaf asked again answers itself, a folder only what changed
        QCOMPARE(flat.setCheckedByKey(QStringLiteral("S_1/C_1"), true), QStringList{"S_1/C_1"});
        // S_1/C_1 was checked before, so only S_1/C_2 changes. S_1 changes too but has children,
        // so it is left out of the answer.
        QCOMPARE(flat.setCheckedByKey(QStringLiteral("S_1"), true), QStringList{"S_1/C_2"});
        // Both cameras of S_1 are checked already, which leaves C_1 and the childless S_2, in
        // depth-first order.
        QCOMPARE(flat.setCheckedByKey(QString(), true), (QStringList{"C_1", "S_2"}));
        QCOMPARE(flat.checkedLeafKeys(), (QStringList{"C_1", "S_1/C_1", "S_1/C_2", "S_2"}));
        QCOMPARE(flat.setCheckedByKey(QString(), false), (QStringList{"C_1", "S_1/C_1", "S_1/C_2", "S_2"}));
        QCOMPARE(flat.checkStateOfKey(QStringLiteral("S_1")), int(Qt::Unchecked));
        // only the row shown (the root; nothing is expanded) heard of each change
        for (const QList<QVariant> &signal : changed)
            QCOMPARE(signal[1].toModelIndex().row(), 0);

        QCOMPARE(flat.checkStateOfKey(QStringLiteral("c1")), -1);  // an id, not the key, of a named node
        // A missing node gives an empty list. So does a folder with nothing left to change, so the
        // result alone does not tell the two apart.
        QCOMPARE(flat.setCheckedByKey(QStringLiteral("S_404"), true), QStringList());
        // without key roles the key is the id
        flat.setKeyRoleNames({});
        // This needs the lookup by key to be rebuilt after the key roles changed: the calls above
        // had filed this same node under "S_1/C_1".
        QCOMPARE(flat.setCheckedByKey(QStringLiteral("c1"), true), QStringList{"c1"});
        QCOMPARE(flat.checkedLeafKeys(), QStringList{"c1"});
    }

    // A shown tree given another source: its rows are the new tree's, none of the old nodes is
    // touched once torn down (the sanitizer build sees it), and no check carries over.
    void source_replaced_while_shown()
    {
        KvFlatTreeModel flat;
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        flat.setSourceModel(build(smallTree()));
        // Expanding everything puts each old node in the row list at the moment the source is
        // swapped, which is the case where a leftover pointer would be read.
        flat.expandAll();
        QVERIFY(flat.setCheckedById(QStringLiteral("S_1"), true));
        // The second tree has the same ids as the first, so a state kept by id would show up in
        // the two checks that follow.
        flat.setSourceModel(build(smallTree()));
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0"));
        QCOMPARE(flat.checkStateOfId(QStringLiteral("S_1")), int(Qt::Unchecked));
        flat.expandAll();
        QCOMPARE(flat.rowCount(), 10);
    }

    // Start expansion by depth or for every node, for the nodes there and the nodes added later;
    // nodes reached by id; the values a view reads of a node it has no row for.
    void start_expansion_and_node_values()
    {
        KvFlatTreeModel flat;
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spy is set up before the source, because setting the source already announces its
        // nodes.
        QSignalSpy added(&flat, &KvFlatTreeModel::nodesAdded);
        QVariantList ids;
        // These records have no nodeIDRole, so each value comes from the second key. The values
        // must be read inside the handler: addedValues() is empty once the signal has been
        // handled.
        connect(&flat, &KvFlatTreeModel::nodesAdded, this, [&] { ids += flat.addedValues({"nodeIDRole", "idRole"}); });
        flat.setSourceModel(build(smallTree()));
        // The whole tree is announced in one signal with the number of nodes, ten, and not one
        // signal per list, even though only R has a row.
        QCOMPARE(added.count(), 1);
        QCOMPARE(added[0][0].toInt(), 10);
        QCOMPARE(ids.mid(0, 4), (QVariantList{"R", "C_1", "C_2", "S_1"}));
        flat.disconnect(this);
        // Acts on nodes already there. R is at depth 0, S_1 and S_2 at depth 1; S_2/S_3 at depth 2
        // stays collapsed, so its camera has no row.
        flat.setStartExpandedDepths({0, 1});
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0 C_1:1 C_2:1 S_1:1 S_1/C_1:2 S_1/C_2:2 S_2:1 S_2/S_3:2 C_3:1"));
        // a station added later starts expanded at depth 1
        auto *top = flat.index(0).data(KvFlatTreeModel::ChildModelRole).value<QObject *>();
        QVERIFY(m_fixture.insertRecord(top, QStringLiteral("tree"), cam("S_9", "Station 9"), -1));
        // The expanded state is kept even for a node without children, where it adds no row.
        QVERIFY(flat.isIdExpanded(QStringLiteral("S_9")));
        QVERIFY(!flat.isIdExpanded(QStringLiteral("S_2/S_3")));
        QVERIFY(flat.setIdExpanded(QStringLiteral("S_2/S_3"), true));
        QVERIFY(!flat.setIdExpanded(QStringLiteral("S_404"), true));
        // Rows 0 to 7 are R, C_1, C_2, S_1, its two cameras, S_2 and S_2/S_3. The camera is at row
        // 8 only because S_9 joined the list somewhere after S_2.
        QCOMPARE(flat.rowOfId(QStringLiteral("S_2/S_3/C_1")), 8);
        flat.setExpandNewNodes(true);
        QVERIFY(flat.isIdExpanded(QStringLiteral("C_3")));

        flat.collapseAll();
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0"));
        const int revision = flat.revision();
        flat.setPathExpanded(QStringLiteral("0/3"), true);  // hidden: no row changes, a new revision
        QVERIFY(flat.revision() > revision);
        // The node is below two collapsed levels or more and has no row, yet its data can be read
        // by path; "row" is then -1 while the depth still counts the path, two steps below the
        // top.
        const QVariantMap d = flat.nodeData(QStringLiteral("0/3/0"));
        QCOMPARE(d.value("idRole").toString(), QStringLiteral("S_2/S_3"));
        QCOMPARE(d.value("row").toInt(), -1);
        QCOMPARE(d.value("treeDepth").toInt(), 2);
        QCOMPARE(d.value("treeChildCount").toInt(), 1);
        QCOMPARE(d.value("jsonValueRole").toMap().value("nameRole").toString(), QStringLiteral("Station 3"));
        // With S_9 added, R has six children, rows 0 to 5, so "0/7" names nothing and the map is
        // empty.
        QVERIFY(flat.nodeData(QStringLiteral("0/7")).isEmpty());
        // The answers line up with the paths: the missing "0/9" leaves an invalid value in its
        // place and does not shorten the list. "missingKey" has no value in any of these nodes, so
        // the next key is tried.
        const QVariantList values = flat.nodeValues({"0/0", "0/9", "0/2"}, {"missingKey", "nameRole"});
        QCOMPARE(values.value(0).toString(), QStringLiteral("Camera b"));
        QVERIFY(!values.value(1).isValid());
        QCOMPARE(values.value(2).toString(), QStringLiteral("Station 1"));

        // the lists answer one field of a record without composing it, found as the flat model finds
        // them (it links no model library): the values above are read that way
        auto *list = qobject_cast<QAbstractItemModel *>(top);
        const auto *fields = qobject_cast<IKRVNRecordFields *>(top);
        QVERIFY(fields);
        const int mapRole = roleOf(list, "jsonValueRole");
        QVariant entry;
        QVERIFY(fields->ReadRecordField(list->index(0, 0), mapRole, QStringLiteral("nameRole"), &entry));
        QCOMPARE(entry.toString(), QStringLiteral("Camera b"));
        // True with an invalid value means the list answered and the record has no such key. The
        // entry still held "Camera b" from the call before, so the call has to clear it.
        QVERIFY(fields->ReadRecordField(list->index(0, 0), mapRole, QStringLiteral("missingKey"), &entry));
        QVERIFY(!entry.isValid());
        // An index of the flat model is not one of this list's, and the false return says that no
        // answer was given.
        QVERIFY(!fields->ReadRecordField(flat.index(0), mapRole, QStringLiteral("nameRole"), &entry));
    }

    // The rows follow a source model that is reset or deleted.
    void source_reset_and_deletion()
    {
        KvFlatTreeModel flat;
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        flat.setSourceModel(build(smallTree()));
        flat.expandAll();
        QVERIFY(flat.setCheckedById(QStringLiteral("C_2"), true));
        auto *top = dynamic_cast<IKRVNTreeModel *>(flat.index(0).data(KvFlatTreeModel::ChildModelRole).value<QObject *>());
        // This sorts the source list itself, not the flat model, which has no sort role and so
        // follows the new source order. Only the children of R move; each takes its own subtree
        // along.
        top->SortByRole(QStringLiteral("nameRole"), true, KRVNLessThan());
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0 C_2:1 C_1:1 C_3:1 S_1:1 S_1/C_1:2 S_1/C_2:2 S_2:1 S_2/S_3:2 "
                                              "S_2/S_3/C_1:3"));
        // expansion and checks kept through the re-sort
        QCOMPARE(flat.checkStateOfId(QStringLiteral("C_2")), int(Qt::Checked));
        QVERIFY(flat.isExpanded(flat.rowOfId(QStringLiteral("S_1"))));
        auto *s3 = flat.index(flat.rowOfId(QStringLiteral("S_2/S_3"))).data(KvFlatTreeModel::ChildModelRole).value<QObject *>();
        // Empties the child list of R but not the list holding R, so R keeps its row.
        top->RemoveAll();
        QCOMPARE(rowsOf(flat), QStringLiteral("R:0"));
        Q_UNUSED(s3)
        QObject *root = flat.sourceModel();
        // The source is deleted while the flat model still uses it; the rows have to go when the
        // list is destroyed, with no call to setSourceModel().
        delete root;
        QCOMPARE(flat.rowCount(), 0);
    }

    void random_sequence_data()
    {
        // The seed fixes the whole run, so a failing step comes back with the same seed and step
        // count. The column type must be the one QFETCH names, quint32.
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 74") << quint32(74);
        QTest::newRow("seed 2026") << quint32(2026);
    }
    // 2,000 random steps over the 1,000-camera topology; after each, the rows shown (id, depth,
    // expanded, check) and every node's check state equal a reference computed from the source.
    // KVFLAT_RANDOM_STEPS sets another count (the sanitizer build takes 500: each step checks the
    // whole tree, several times slower there).
    void random_sequence()
    {
        QFETCH(quint32, seed);
        const int steps = qEnvironmentVariableIsSet("KVFLAT_RANDOM_STEPS")
                              ? qEnvironmentVariableIntValue("KVFLAT_RANDOM_STEPS") : 2000;
        // A variable that is set but is no number reads as 0; this stops the test from passing
        // after no steps at all.
        QVERIFY2(steps > 0, "KVFLAT_RANDOM_STEPS");
        QFile file(QString::fromUtf8(KESL_QML_FIXTURES_GEN_DIR) + QStringLiteral("/topology_1000.json"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QString error;
        const QVariantMap doc = ModelFixture::parseJson(file.readAll(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QAbstractItemModel *root = build(ModelFixture::treeShape(
            doc.value(QStringLiteral("models")).toMap().value(QStringLiteral("standardTopology")).toMap()));
        QVERIFY(root);
        // Looked up once on the top list and then used on the nested lists as well, which works
        // because all lists of a source share one role table.
        const int idRole = roleOf(root, "idRole");
        const int nameRole = roleOf(root, "nameRole");
        const int childRole = roleOf(root, "childModelRole");

        KvFlatTreeModel flat;
        QAbstractItemModelTester tester(&flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
        flat.setSourceModel(root);

        // the reference: expansion and checks by id, read against the source as it is
        QSet<QString> expanded;
        QHash<QString, int> checks;
        QString filter;
        int sort = -1;
        // One source node as the last snapshot saw it. parent is an index into nodes, -1 at the
        // top level. list, row and path hold only until the source changes, so they must come from
        // a fresh snapshot.
        struct RefNode
        {
            QAbstractItemModel *list;
            int row;
            QString id, name, path;
            QAbstractItemModel *children;
            int parent;
            int depth;
        };
        std::vector<RefNode> nodes;
        // Null for a node without a child list: the cast of a null or foreign object gives null,
        // which ends the walk there.
        auto childOf = [&](QAbstractItemModel *list, int row) {
            return qobject_cast<QAbstractItemModel *>(list->index(row, 0).data(childRole).value<QObject *>());
        };
        std::function<void(QAbstractItemModel *, int, const QString &, int)> walk =
            [&](QAbstractItemModel *list, int parent, const QString &path, int depth) {
                for (int r = 0; r < list->rowCount(); ++r) {
                    const QModelIndex i = list->index(r, 0);
                    const QString p = path.isEmpty() ? QString::number(r) : path + '/' + QString::number(r);
                    nodes.push_back({list, r, i.data(idRole).toString(), i.data(nameRole).toString(), p,
                                     childOf(list, r), parent, depth});
                    // Kept as an index before going down: the recursion appends to the vector,
                    // which may move its elements and changes what back() refers to.
                    const int self = int(nodes.size()) - 1;
                    if (nodes.back().children)
                        walk(nodes.back().children, self, p, depth + 1);
                }
            };
        auto snapshot = [&] {
            nodes.clear();
            walk(root, -1, QString(), 0);
        };
        // the rows a tree shows, and every node's check state, from the source and the reference
        auto expected = [&](QStringList *rows, QHash<QString, int> *states) {
            snapshot();
            const int n = int(nodes.size());
            // One slot more than there are nodes: slot n collects the top-level nodes, whose
            // parent is -1. With 10 nodes, slots 0 to 9 hold children and slot 10 the top.
            std::vector<std::vector<int>> kids(size_t(n + 1));
            for (int i = 0; i < n; ++i)
                kids[size_t(nodes[size_t(i)].parent < 0 ? n : nodes[size_t(i)].parent)].push_back(i);
            // True from the start, so that without a filter each node counts as matched and the
            // loop below leaves it so.
            std::vector<bool> matched(size_t(n), true);
            std::vector<int> state(size_t(n), Qt::Unchecked);
            for (int i = n - 1; i >= 0; --i) {  // children come after their parent
                const auto &k = kids[size_t(i)];
                if (!filter.isEmpty()) {
                    bool m = nodes[size_t(i)].name.contains(filter, Qt::CaseInsensitive);
                    for (int c : k)
                        m = m || matched[size_t(c)];
                    matched[size_t(i)] = m;
                }
                // A node without children has the state recorded for its id, unchecked when none
                // was recorded.
                if (k.empty()) {
                    state[size_t(i)] = checks.value(nodes[size_t(i)].id, Qt::Unchecked);
                } else {
                    int on = 0, part = 0;
                    for (int c : k) {
                        on += state[size_t(c)] == Qt::Checked;
                        part += state[size_t(c)] == Qt::PartiallyChecked;
                    }
                    // With two children, one checked and one not, on is 1 and part is 0: neither
                    // all nor none, so partial. One partial child and one unchecked give on 0 and
                    // part 1, partial again.
                    state[size_t(i)] = on == int(k.size()) ? Qt::Checked
                                       : on + part == 0    ? Qt::Unchecked
                                                           : Qt::PartiallyChecked;
                    // The derived state is written back because a station may lose its last child
                    // later: it then counts as childless, and the flat model keeps the last state
                    // its children gave it. Without this the reference would fall back to an older
                    // value.
                    checks.insert(nodes[size_t(i)].id, state[size_t(i)]);
                }
                states->insert(nodes[size_t(i)].id, state[size_t(i)]);
            }
            std::function<void(int)> show = [&](int parent) {
                std::vector<int> shown;
                for (int c : kids[size_t(parent < 0 ? n : parent)])
                    if (matched[size_t(c)])
                        shown.push_back(c);
                // Stable, so siblings with equal names stay in source order. Random names repeat
                // often enough for that to matter.
                if (sort >= 0)
                    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
                        // Descending tests for greater instead of reversing the ascending result,
                        // which would turn equal names round too. The order minds case, while the
                        // filter above does not.
                        const int c = nodes[size_t(a)].name.compare(nodes[size_t(b)].name, Qt::CaseSensitive);
                        return sort == Qt::AscendingOrder ? c < 0 : c > 0;
                    });
                for (int c : shown) {
                    const RefNode &r = nodes[size_t(c)];
                    const bool open = expanded.contains(r.id);
                    *rows << QStringLiteral("%1:%2:%3:%4").arg(r.id).arg(r.depth).arg(open).arg(state[size_t(c)]);
                    // The recursion directly after the node's own row gives the depth-first order,
                    // and a closed node hides whatever is expanded below it.
                    if (open)
                        show(c);
                }
            };
            show(-1);
        };
        // Uses the same text form as the expected rows, so that two string lists can be compared
        // and the first difference printed.
        auto actual = [&] {
            QStringList rows;
            for (int r = 0; r < flat.rowCount(); ++r) {
                const QModelIndex i = flat.index(r);
                rows << QStringLiteral("%1:%2:%3:%4")
                            .arg(i.data(idRole).toString())
                            .arg(i.data(KvFlatTreeModel::DepthRole).toInt())
                            .arg(i.data(KvFlatTreeModel::ExpandedRole).toBool())
                            .arg(i.data(KvFlatTreeModel::CheckStateRole).toInt());
            }
            return rows;
        };
        auto forget = [&](const QString &path) {  // a node and its subtree left the source
            // The slash keeps "0/1" from also taking "0/10" along. The paths are those of the last
            // snapshot, taken before the removal.
            const QString prefix = path + '/';
            for (const RefNode &r : nodes)
                if (r.path == path || r.path.startsWith(prefix)) {
                    expanded.remove(r.id);
                    checks.remove(r.id);
                }
        };

        QRandomGenerator rng(seed);
        // names of added or renamed cameras: "zz" matches nothing else, so that a match appears
        // below stations the filter had hidden
        auto newName = [&rng] {
            // About one name in three is a "Zz door"; the numbers run from 0 to 49, so names
            // repeat and sorting meets ties.
            return QString::fromLatin1(rng.bounded(3) == 0 ? "Zz door %1" : "Camera %1").arg(rng.bounded(50));
        };
        // An entry listed twice is drawn twice as often: no filter and "zz" come up in two of nine
        // draws each.
        const QStringList filters{"", "", "1", "camera 2", "s", "zz", "zz", "era 1", "7"};
        int added = 0;
        // The first step picks from nodes before any comparison has filled it; later steps use the
        // snapshot that expected() took at the end of the step before.
        snapshot();
        for (int step = 0; step < steps; ++step) {
            // One draw from 0 to 99 is split into bands: below 30 a toggle, 57 to 71 a check, 96
            // to 99 a rename. A toggle drawn while the filter hides all rows falls through to the
            // next band and sets a path's expansion.
            const int op = rng.bounded(100);
            const int n = int(nodes.size());
            const RefNode pick = nodes[size_t(rng.bounded(n))];
            QString what;
            if (op < 30 && flat.rowCount() > 0) {
                const int row = rng.bounded(flat.rowCount());
                const QString id = flat.index(row).data(idRole).toString();
                what = QStringLiteral("toggle row %1 (%2)").arg(row).arg(id);
                flat.toggle(row);
                if (expanded.contains(id))
                    expanded.remove(id);
                else
                    expanded.insert(id);
            } else if (op < 40) {
                // Opens in two of three cases, so that the tree does not close up over a long run.
                const bool open = rng.bounded(3) > 0;
                what = QStringLiteral("path %1 expanded %2").arg(pick.path).arg(open);
                flat.setPathExpanded(pick.path, open);
                if (open)
                    expanded.insert(pick.id);
                else
                    expanded.remove(pick.id);
            } else if (op < 45) {
                what = QStringLiteral("expand path %1").arg(pick.path);
                flat.expandPath(pick.path);
                // Repeats what expandPath() does, the node and each node above it: "0/2/1" marks
                // "0", "0/2" and "0/2/1".
                QString p;
                for (const QString &part : pick.path.split('/')) {
                    p = p.isEmpty() ? part : p + '/' + part;
                    for (const RefNode &r : nodes)
                        if (r.path == p)
                            expanded.insert(r.id);
                }
            } else if (op < 52) {
                filter = filters[rng.bounded(filters.size())];
                what = QStringLiteral("filter \"%1\"").arg(filter);
                flat.setFilterText(filter);
            } else if (op < 57) {
                // -1, 0 or 1: no sort, Qt::AscendingOrder or Qt::DescendingOrder.
                sort = rng.bounded(3) - 1;
                what = QStringLiteral("sort %1").arg(sort);
                flat.setSortOrder(sort < 0 ? Qt::AscendingOrder : sort);
                flat.setSortRoleName(sort < 0 ? QString() : QStringLiteral("nameRole"));
            } else if (op < 72) {
                const bool on = rng.bounded(2) == 1;
                what = QStringLiteral("tick %1 %2").arg(pick.path).arg(on);
                QVERIFY(flat.setCheckedByPath(pick.path, on));
                // The subtree is taken from the source snapshot and not from the rows, because a
                // check also reaches nodes that are collapsed or filtered out.
                const QString prefix = pick.path + '/';
                for (const RefNode &r : nodes)
                    if (r.path == pick.path || r.path.startsWith(prefix))
                        checks.insert(r.id, on ? Qt::Checked : Qt::Unchecked);
            } else if (op < 86) {
                // a camera joins a station's list (or the top level) at a random place
                QAbstractItemModel *list = root;
                QString parentId;
                // Cameras far outnumber stations, so several draws are made to hit a node with a
                // child list; after eight misses the camera joins the top level.
                for (int tries = 0; tries < 8; ++tries) {
                    const RefNode &s = nodes[size_t(rng.bounded(n))];
                    if (s.children) {
                        list = s.children;
                        parentId = s.id;
                        break;
                    }
                }
                // The counter never goes back, so an id is not used twice and a new camera cannot
                // inherit expansion or a check recorded for a removed one.
                const QString id = parentId + QStringLiteral("/N_%1").arg(++added);
                // One more than the row count, so that the end of the list can be drawn too.
                const int row = rng.bounded(list->rowCount() + 1);
                what = QStringLiteral("insert %1 at %2").arg(id).arg(row);
                QVERIFY(m_fixture.insertRecord(list, QStringLiteral("tree"),
                                               cam(id, newName()), row));
            } else if (op < 96) {
                // Top-level nodes are never removed, so nodes does not run empty and there is
                // always one to pick. Skipping the rest of the step is harmless here: nothing has
                // changed, and the snapshot still holds.
                if (pick.depth == 0)
                    continue;
                // stations rarely: they take their cameras with them
                if (pick.children && rng.bounded(4) > 0)
                    continue;
                what = QStringLiteral("remove %1").arg(pick.id);
                // The reference must drop the whole subtree, as the flat model loses the state of
                // the nodes that leave.
                forget(pick.path);
                QVERIFY(dynamic_cast<IKRVNTreeModel *>(pick.list)->RemoveOne(pick.id));
            } else {
                // a rename moves the node under a sort and may take it out of the filter
                const QString name = newName();
                what = QStringLiteral("rename %1 to %2").arg(pick.id, name);
                auto *list = dynamic_cast<IKRVNTreeModel *>(pick.list);
                // pick.row is still right here because nothing has changed the list since the
                // snapshot it came from.
                list->FindItem(pick.row)->setData(nameRole, name);
            }
            QStringList want;
            QHash<QString, int> states;
            expected(&want, &states);
            const QStringList got = actual();
            if (got != want) {
                // Finds the first row that differs. One list may simply be longer, so the message
                // reads with value(), which gives an empty string past the end.
                int i = 0;
                while (i < got.size() && i < want.size() && got[i] == want[i])
                    ++i;
                QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3 rows, %4 expected; first difference at row %5: %6 / %7")
                                     .arg(step).arg(what).arg(got.size()).arg(want.size()).arg(i)
                                     .arg(got.value(i), want.value(i))));
            }
            // Asks by id for each node of the source, so states of hidden and filtered-out nodes
            // are compared too, which the rows alone would not show.
            for (auto it = states.cbegin(); it != states.cend(); ++it)
                if (flat.checkStateOfId(it.key()) != it.value())
                    QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3 has state %4, %5 expected")
                                         .arg(step).arg(what, it.key()).arg(flat.checkStateOfId(it.key()))
                                         .arg(it.value())));
            // nodes is in depth-first source order, the order promised for checkedLeafIds()
            // whatever the sort. A node with an empty child list counts as a leaf just like one
            // with none.
            QStringList leaves;
            for (const RefNode &r : nodes)
                if (!r.children || r.children->rowCount() == 0)
                    if (states.value(r.id) == Qt::Checked)
                        leaves << r.id;
            QCOMPARE(flat.checkedLeafIds(), leaves);
        }
    }
};

QTEST_MAIN(TestKvFlatTreeModel)
#include "tst_kvflattreemodel.moc"
