// The node index over the two kinds of model it reads: a tree (QStandardItemModel) and a tree of
// list models (the tree-model library's lists, each row's children in its child list), through
// every change a model makes: inserts, removals, resets, moves, id changes and re-sorts. The index's
// answer is checked against the model itself: a recursive match from the first row for the tree,
// the first node in depth-first order for the lists.
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QtTest>

#include "KRVNTreeItem.h"
#include "KRVNTreeModel.h"
#include "KRVNTreeModelFactory.h"
#include "NodeIndex.h"
#include "NodeQueries.h"

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

QStandardItem* node(const QString& id)
{
    auto* item = new QStandardItem(id);
    item->setData(id, kIdRole);
    return item;
}

// "S_1(C_1 C_2) C_3": a node's children in brackets.
void fill(QStandardItem* parent, const QStringList& ids)
{
    for (const QString& id : ids)
        parent->appendRow(node(id));
}

QModelIndex matchFirst(QAbstractItemModel* m, const QString& id)
{
    const QModelIndexList hits =
        m->match(m->index(0, 0), kIdRole, id, 1, Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    return hits.isEmpty() ? QModelIndex() : hits.first();
}

KRVNTreeModel* makeList(QObject* owner, int flags = 0)
{
    IKRVNTreeModel* m = nullptr;
    if (!CreateKRVNTreeModel(&m, owner, {}, flags, {}, {}))
        return nullptr;
    return static_cast<KRVNTreeModel*>(m);
}

// A list row with a child list of the given ids.
KRVNTreeItem* station(QObject* owner, const QString& id, const QStringList& children, KRVNTreeModel** childOut = nullptr)
{
    KRVNTreeModel* child = makeList(owner);
    for (const QString& c : children)
        child->AppendItem(new KRVNTreeItem(c, c));
    if (childOut)
        *childOut = child;
    return new KRVNTreeItem(id, id, child);
}

}  // namespace

class TestNodeIndex : public QObject
{
    Q_OBJECT

private slots:
    void treeLookups_data();
    void treeLookups();
    void treeFollowsInsertAndRemove();
    void treeResetAndIdChange();
    void foundByEarlierReceiversOfAnInsert();
    void treeDuplicates();
    void moveKeepsNodes();
    void listTreeFollowsItsLists();
    void listTreeResortAndSwap();
    void sharedPerModelAndRole();
    void queriesByName();
    void fieldsOfOneRecord();
    void columnOfTopRows();
    void randomTreeMatchesMatch();
};

void TestNodeIndex::treeLookups_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parentId");  // "-" for none found
    QTest::newRow("top level") << "S_1" << "";
    QTest::newRow("child") << "S_1/C_2" << "S_1";
    QTest::newRow("grandchild") << "S_1/S_2/C_1" << "S_1/S_2";
    QTest::newRow("last top level") << "C_9" << "";
    QTest::newRow("unknown") << "C_99" << "-";
    QTest::newRow("case differs") << "s_1" << "-";
    QTest::newRow("empty id is a value") << "" << "";
}

void TestNodeIndex::treeLookups()
{
    QFETCH(QString, id);
    QFETCH(QString, parentId);
    QStandardItemModel m;
    QStandardItem* s1 = node("S_1");
    m.appendRow(s1);
    fill(s1, {"S_1/C_1", "S_1/C_2", "S_1/S_2"});
    fill(s1->child(2), {"S_1/S_2/C_1"});
    m.appendRow(node(""));
    m.appendRow(node("C_9"));
    m.appendRow(new QStandardItem("no id"));  // filed under the empty text, after the node above

    NodeIndex index(&m, kIdRole);
    const QModelIndex found = index.find(id);
    QCOMPARE(found.isValid(), parentId != "-");
    if (found.isValid()) {
        QCOMPARE(found.data(kIdRole).toString(), id);
        QCOMPARE(found.parent().data(kIdRole).toString(), parentId);
        QCOMPARE(found, matchFirst(&m, id));
    }
    QCOMPARE(index.count(), 8);
    QStringList all = index.ids();
    all.sort();
    QCOMPARE(all, QStringList({"", "C_9", "S_1", "S_1/C_1", "S_1/C_2", "S_1/S_2", "S_1/S_2/C_1"}));
}

void TestNodeIndex::treeFollowsInsertAndRemove()
{
    QStandardItemModel m;
    fill(m.invisibleRootItem(), {"A", "B", "C"});
    NodeIndex index(&m, kIdRole);
    QCOMPARE(index.count(), 3);

    // inserting in front moves the rows after it: they are still found where they now are
    m.insertRow(0, node("Z"));
    QStandardItem* sub = node("A/1");
    sub->appendRow(node("A/1/x"));
    m.item(1)->appendRow(sub);
    QCOMPARE(index.find("Z").row(), 0);
    QCOMPARE(index.find("C").row(), 3);
    QCOMPARE(index.find("A/1/x").parent(), index.find("A/1"));
    QCOMPARE(index.count(), 6);

    // removing a node removes its subtree; the rows after it move up
    m.removeRow(1);  // A with A/1 and A/1/x
    QVERIFY(!index.find("A").isValid());
    QVERIFY(!index.find("A/1").isValid());
    QVERIFY(!index.find("A/1/x").isValid());
    QCOMPARE(index.find("B").row(), 1);
    QCOMPARE(index.find("C").row(), 2);
    QCOMPARE(index.count(), 3);
}

void TestNodeIndex::treeResetAndIdChange()
{
    QStandardItemModel m;
    fill(m.invisibleRootItem(), {"A", "B"});
    NodeIndex index(&m, kIdRole);
    QVERIFY(index.find("A").isValid());

    m.clear();  // a reset
    QVERIFY(!index.find("A").isValid());
    QCOMPARE(index.count(), 0);
    fill(m.invisibleRootItem(), {"C", "A"});
    QCOMPARE(index.find("A").row(), 1);

    // a node that takes another id is found by the new one only
    m.item(0)->setData("D", kIdRole);
    QVERIFY(!index.find("C").isValid());
    QCOMPARE(index.find("D").row(), 0);
    // changes of other roles leave the index as it was
    m.item(1)->setData("shown", Qt::DisplayRole);
    QCOMPARE(index.find("A").row(), 1);
    QCOMPARE(index.count(), 2);

    // a model that changed an id without telling: the node found is checked, and the index read anew
    m.blockSignals(true);
    m.item(1)->setData("E", kIdRole);
    m.blockSignals(false);
    QVERIFY(!index.find("A").isValid());
    QCOMPARE(index.find("E").row(), 1);
}

// A view that heard of the model before the index (its delegate asks for the new node) finds it.
void TestNodeIndex::foundByEarlierReceiversOfAnInsert()
{
    QStandardItemModel m;
    fill(m.invisibleRootItem(), {"A", "B"});
    QStringList seen;
    QObject view;
    NodeIndex* shared = nullptr;
    connect(&m, &QAbstractItemModel::rowsInserted, &view, [&](const QModelIndex& parent, int first, int last) {
        for (int row = first; row <= last; ++row) {
            const QString id = m.index(row, 0, parent).data(kIdRole).toString();
            const QModelIndex found = shared->find(id);
            seen << QStringLiteral("%1@%2").arg(id).arg(found.isValid() ? found.row() : -1);
        }
    });
    shared = NodeIndex::of(&m, kIdRole);
    QCOMPARE(shared->find("B").row(), 1);  // built after the view connected
    m.insertRow(1, node("N"));
    m.item(0)->appendRow(node("A/1"));
    QCOMPARE(seen, QStringList({"N@1", "A/1@0"}));
    QCOMPARE(shared->find("B").row(), 2);
    QCOMPARE(shared->count(), 4);  // each filed once
}

void TestNodeIndex::treeDuplicates()
{
    QStandardItemModel m;
    fill(m.invisibleRootItem(), {"P", "X", "Q"});
    m.item(0)->appendRow(node("X"));  // under P: before the top-level X in depth-first order
    m.item(2)->appendRow(node("X"));
    NodeIndex index(&m, kIdRole);

    QCOMPARE(index.find("X"), matchFirst(&m, "X"));
    QCOMPARE(index.find("X").parent(), m.index(0, 0));
    m.removeRow(0);  // P and its X
    QCOMPARE(index.find("X"), m.index(0, 0));
    QCOMPARE(index.find("X"), matchFirst(&m, "X"));
    m.removeRow(0);
    QCOMPARE(index.find("X").parent(), m.index(0, 0));  // the one under Q
    m.item(0)->removeRow(0);
    QVERIFY(!index.find("X").isValid());
    QCOMPARE(index.count(), 1);
}

void TestNodeIndex::moveKeepsNodes()
{
    QStringListModel m({"a", "b", "c", "d"});
    NodeIndex index(&m, Qt::DisplayRole);
    QCOMPARE(index.find("a").row(), 0);
    QVERIFY(m.moveRows(QModelIndex(), 0, 2, QModelIndex(), 4));  // a b -> after d
    for (const QString& id : QStringList{"c", "d", "a", "b"})
        QCOMPARE(index.find(id).data().toString(), id);
    QCOMPARE(index.find("a").row(), 2);
    QCOMPARE(index.count(), 4);
}

void TestNodeIndex::listTreeFollowsItsLists()
{
    QObject owner;
    KRVNTreeModel* root = makeList(&owner);
    KRVNTreeModel* s1 = nullptr;
    root->AppendItem(station(&owner, "S_1", {"S_1/C_1", "S_1/C_2"}, &s1));
    root->AppendItem(new KRVNTreeItem("C_1", "C_1"));
    const int idRole = NodeQueries::roleOf(root, "idRole");
    QVERIFY(idRole >= 0);
    NodeIndex index(root, idRole);

    QCOMPARE(index.find("S_1/C_2").model(), s1);
    QCOMPARE(index.find("S_1/C_2").row(), 1);
    QCOMPARE(index.find("C_1").model(), root);
    QCOMPARE(index.count(), 4);

    // a row added to a child list, and a new station with its own list
    s1->InsertItem(0, new KRVNTreeItem("S_1/C_0", "S_1/C_0"));
    KRVNTreeModel* s2 = nullptr;
    root->InsertItem(0, station(&owner, "S_2", {"S_2/C_1"}, &s2));
    QCOMPARE(index.find("S_1/C_0").row(), 0);
    QCOMPARE(index.find("S_1/C_2").row(), 2);
    QCOMPARE(index.find("S_2/C_1").model(), s2);
    QCOMPARE(index.find("C_1").row(), 2);

    // removing a station removes its list's nodes; its list is no longer followed
    QVERIFY(root->RemoveOne("S_1"));
    QVERIFY(!index.find("S_1").isValid());
    QVERIFY(!index.find("S_1/C_0").isValid());
    QCOMPARE(index.count(), 3);

    // a reset of a child list (the library's move is one) and of the whole model
    s2->AppendItem(new KRVNTreeItem("S_2/C_2", "S_2/C_2"));
    s2->MoveRow(1, 0);
    QCOMPARE(index.find("S_2/C_2").row(), 0);
    QCOMPARE(index.find("S_2/C_1").row(), 1);

    // a model sharing its items removes a station whose list lives on: that list leaves the index
    KRVNTreeModel* shared = makeList(&owner, IKRVNTreeModel::ItemsNotOwned);
    KRVNTreeModel* s3 = nullptr;
    KRVNTreeItem* kept = station(&owner, "S_3", {"S_3/C_1"}, &s3);
    shared->AppendItem(kept);
    NodeIndex sharedIndex(shared, idRole);
    QCOMPARE(sharedIndex.find("S_3/C_1").model(), s3);
    QVERIFY(shared->RemoveOne("S_3"));
    QVERIFY(!sharedIndex.find("S_3/C_1").isValid());
    s3->AppendItem(new KRVNTreeItem("S_3/C_2", "S_3/C_2"));
    QVERIFY(!sharedIndex.find("S_3/C_2").isValid());
    QCOMPARE(sharedIndex.count(), 0);
    delete kept;

    root->RemoveAll();
    QVERIFY(!index.find("S_2/C_1").isValid());
    QCOMPARE(index.count(), 0);
}

void TestNodeIndex::listTreeResortAndSwap()
{
    QObject owner;
    KRVNTreeModel* root = makeList(&owner);
    for (const QString& id : QStringList{"c", "a", "b"})
        root->AppendItem(new KRVNTreeItem(id, id));
    NodeIndex index(root, NodeQueries::roleOf(root, "idRole"));
    QCOMPARE(index.find("a").row(), 1);

    // the library re-sorts in place and tells it as a change of every row's data
    root->SortByRole("idRole", true);
    QCOMPARE(root->FindItemID(0), QString("a"));
    for (const QString& id : QStringList{"a", "b", "c"})
        QCOMPARE(index.find(id).data(NodeQueries::roleOf(root, "idRole")).toString(), id);

    // a row that is given a child list, then another one
    KRVNTreeModel* first = makeList(&owner);
    first->AppendItem(new KRVNTreeItem("a/1", "a/1"));
    root->FindItem(0)->SetChildModel(first);
    QCOMPARE(index.find("a/1").model(), first);
    KRVNTreeModel* second = makeList(&owner);
    second->AppendItem(new KRVNTreeItem("a/2", "a/2"));
    root->FindItem(0)->SetChildModel(second);
    QVERIFY(!index.find("a/1").isValid());
    QCOMPARE(index.find("a/2").model(), second);
    root->FindItem(0)->SetChildModel(nullptr);
    QVERIFY(!index.find("a/2").isValid());
    QCOMPARE(index.count(), 3);
}

void TestNodeIndex::sharedPerModelAndRole()
{
    auto* m = new QStandardItemModel;
    fill(m->invisibleRootItem(), {"A"});
    NodeIndex* byId = NodeIndex::of(m, kIdRole);
    QCOMPARE(NodeIndex::of(m, kIdRole), byId);
    NodeIndex* byText = NodeIndex::of(m, Qt::DisplayRole);
    QVERIFY(byText != byId);
    QCOMPARE(byText->find("A").row(), 0);
    QPointer<NodeIndex> gone(byId);
    delete m;  // the model takes its indexes with it
    QVERIFY(gone.isNull());
    QStandardItemModel other;
    QVERIFY(NodeIndex::of(&other, kIdRole) != nullptr);
    QCOMPARE(NodeIndex::of(nullptr, kIdRole), nullptr);
}

void TestNodeIndex::queriesByName()
{
    QObject owner;
    KRVNTreeModel* root = makeList(&owner);
    root->AppendItem(station(&owner, "S_1", {"S_1/C_1"}));
    NodeQueries q;
    QCOMPARE(q.value(root, "idRole", "S_1/C_1", "nameRole").toString(), QString("S_1/C_1"));
    QVERIFY(q.contains(root, "idRole", "S_1"));
    QVERIFY(!q.value(root, "idRole", "S_1/C_1", "noSuchRole").isValid());
    QVERIFY(!q.find(root, "noSuchRole", "S_1").isValid());
    QVERIFY(!q.find(root, "idRole", QVariant()).isValid());
    QVERIFY(!q.find(root, "idRole", QVariant::fromValue(nullptr)).isValid());
    root->AppendItem(new KRVNTreeItem(QString(), "signed-in station"));
    QCOMPARE(q.value(root, "idRole", QString(), "nameRole").toString(), QString("signed-in station"));
    QVERIFY(!q.find(&owner, "idRole", "S_1").isValid());  // not an item model
    QVERIFY(!q.find(nullptr, "idRole", "S_1").isValid());

    // several values of one node: value()'s answer for each name, in order; none for no node
    const QVariantList both = q.values(root, "idRole", "S_1/C_1", {"nameRole", "noSuchRole", "idRole"});
    QCOMPARE(both.size(), 3);
    QCOMPARE(both.at(0).toString(), QString("S_1/C_1"));
    QVERIFY(!both.at(1).isValid());
    QCOMPARE(both.at(2).toString(), QString("S_1/C_1"));
    QCOMPARE(q.values(root, "idRole", QString(), {"nameRole"}), QVariantList({"signed-in station"}));
    QVERIFY(q.values(root, "idRole", "S_9", {"nameRole"}).isEmpty());
    QVERIFY(q.values(root, "idRole", QVariant(), {"nameRole"}).isEmpty());
    QVERIFY(q.values(nullptr, "idRole", "S_1", {"nameRole"}).isEmpty());
}

// Several entries of one node's record: field()'s answer for each key, in order, from a record held
// as a map; none for no node.
void TestNodeIndex::fieldsOfOneRecord()
{
    QStandardItemModel tree;
    const int recordRole = kIdRole + 1;
    tree.setItemRoleNames({{kIdRole, "idRole"}, {recordRole, "dataRole"}});
    QStandardItem* s1 = node("S_1");
    s1->setData(QVariantMap{{"ipRole", "10.0.1.254"}, {"httpPortRole", 8080}}, recordRole);
    tree.appendRow(s1);
    fill(s1, {"S_1/C_1"});  // no record
    NodeQueries q;
    QCOMPARE(q.fields(&tree, "idRole", "S_1", "dataRole", {"httpPortRole", "noSuchKey", "ipRole"}),
             QVariantList({8080, QVariant(), "10.0.1.254"}));
    for (const QString& key : QStringList{"httpPortRole", "noSuchKey", "ipRole"})
        QCOMPARE(q.fields(&tree, "idRole", "S_1", "dataRole", {key}).value(0), q.field(&tree, "idRole", "S_1", "dataRole", key));
    const QVariantList none = q.fields(&tree, "idRole", "S_1/C_1", "dataRole", {"ipRole"});
    QCOMPARE(none.size(), 1);
    QVERIFY(!none.at(0).isValid());
    QVERIFY(q.fields(&tree, "idRole", "S_9", "dataRole", {"ipRole"}).isEmpty());
    QVERIFY(!q.fields(&tree, "idRole", "S_1", "noSuchRole", {"ipRole"}).value(0).isValid());
}

// One role of every top-level row, in row order, from a list (by name, through its items) and from a
// tree (by the role table); a row without the value answers an invalid value in its place.
void TestNodeIndex::columnOfTopRows()
{
    QObject owner;
    KRVNTreeModel* list = makeList(&owner);
    list->AppendItem(station(&owner, "S_1", {"S_1/C_1"}));
    list->AppendItem(new KRVNTreeItem("C_2", "Camera 2"));
    list->AppendItem(new KRVNTreeItem(QString(), "signed-in station"));
    NodeQueries q;
    QCOMPARE(q.column(list, "nameRole"), QVariantList({"S_1", "Camera 2", "signed-in station"}));
    QCOMPARE(q.column(list, "idRole"), QVariantList({"S_1", "C_2", ""}));
    const QVariantList brands = q.column(list, "brandRole");  // no item holds one
    QCOMPARE(brands.size(), 3);
    QVERIFY(std::none_of(brands.cbegin(), brands.cend(), [](const QVariant& v) { return v.isValid(); }));

    QStandardItemModel tree;
    tree.setItemRoleNames({{kIdRole, "idRole"}});
    QStandardItem* s1 = node("S_1");
    tree.appendRow(s1);
    fill(s1, {"S_1/C_1"});  // below the top level: not in the column
    tree.appendRow(new QStandardItem("no id"));
    tree.appendRow(node("C_9"));
    const QVariantList ids = q.column(&tree, "idRole");
    QCOMPARE(ids.size(), 3);
    QCOMPARE(ids.at(0).toString(), QString("S_1"));
    QVERIFY(!ids.at(1).isValid());
    QCOMPARE(ids.at(2).toString(), QString("C_9"));
    const QVariantList none = q.column(&tree, "noSuchRole");
    QCOMPARE(none.size(), 3);
    QVERIFY(std::none_of(none.cbegin(), none.cend(), [](const QVariant& v) { return v.isValid(); }));
    QVERIFY(q.column(&owner, "idRole").isEmpty());  // not an item model
    QVERIFY(q.column(nullptr, "idRole").isEmpty());
}

// Random inserts, removals, id changes and resets of a tree with repeated ids: after each step the
// index answers what a recursive match from the first row answers, for every id.
void TestNodeIndex::randomTreeMatchesMatch()
{
    QRandomGenerator rng(152);
    QStandardItemModel m;
    NodeIndex index(&m, kIdRole);
    auto randomItem = [&](QStandardItem* from) {
        QStandardItem* item = from;
        while (item->rowCount() > 0 && rng.bounded(3) != 0)
            item = item->child(int(rng.bounded(item->rowCount())));
        return item;
    };
    auto id = [&] { return QStringLiteral("N_%1").arg(rng.bounded(40)); };
    for (int step = 0; step < 600; ++step) {
        QStandardItem* at = randomItem(m.invisibleRootItem());
        switch (rng.bounded(10)) {
        case 0: case 1: case 2: case 3:
            at->insertRow(int(rng.bounded(at->rowCount() + 1)), node(id()));
            break;
        case 4: case 5:
            if (at->rowCount() > 0)
                at->removeRow(int(rng.bounded(at->rowCount())));
            break;
        case 6: case 7:
            if (at != m.invisibleRootItem())
                at->setData(id(), kIdRole);
            break;
        case 8:
            if (at->rowCount() > 0)
                at->sortChildren(0);  // a layout change
            break;
        default:
            if (rng.bounded(20) == 0)
                m.clear();
        }
        for (int n = 0; n < 40; ++n) {
            const QString key = QStringLiteral("N_%1").arg(n);
            QCOMPARE(index.find(key), matchFirst(&m, key));
        }
    }
}

QTEST_GUILESS_MAIN(TestNodeIndex)
#include "tst_nodeindex.moc"
