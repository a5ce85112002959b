// The proxy over a QStandardItemModel tree, a KRVNTreeModel list and a flat list that answers its row
// count for every parent. Every proxy carries QAbstractItemModelTester in fatal mode.
//
// The tree fixture (names under role 258, the default data role):
//     Site A            setStringFilter("nameRole", "cam")        Site A
//       Camera 1                                                    Camera 1
//       Door                                ->                    Camera hall
//     Site B                                                        Camera 2
//       Light
//     Camera hall
//       Camera 2
#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QtTest>
#include <functional>
#include <memory>

#include "KRVNTreeItem.h"
#include "KRVNTreeModelFactory.h"
#include "KvTreeFilterSortModel.h"

namespace {

// Equals the proxy's initial m_dataRole, so tests that do not call setDataRoleEnum filter and sort
// on the names stored here.
constexpr int NameRole = 258;
// The role that treeModelSource switches to when it filters and sorts on the items' value maps.
constexpr int JsonValueRole = 260;

// "Site A(Camera 1 Door) Site B(Light)": the model's rows and, in brackets, their child rows.
QString Shown(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        QString row = index.data(NameRole).toString();
        // Brackets appear only when child rows are present, so a parent whose children are all
        // filtered out prints as a bare name. An empty model gives an empty string.
        if (model->rowCount(index) > 0)
            row += '(' + Shown(model, index) + ')';
        rows << row;
    }
    return rows.join(' ');
}

// A tree from "Site A(Camera 1,Door);Site B(Light)".
void Fill(QStandardItemModel* model, const QString& tree)
{
    // Clearing resets the model, so calling Fill while a proxy is attached also exercises a source
    // reset.
    model->clear();
    for (const QString& top : tree.split(';', Qt::SkipEmptyParts)) {
        const int open = top.indexOf('(');
        // The item gets its name and children before it joins the model, so an attached proxy sees
        // each top-level row arrive complete. The model then owns the item, and the item its
        // children.
        auto* item = new QStandardItem;
        item->setData(open < 0 ? top : top.left(open), NameRole);
        if (open >= 0) {
            // The length drops the name and both brackets. "Site A(Camera 1,Door)" has 21
            // characters with the bracket at 6, so mid(7, 13) yields "Camera 1,Door".
            for (const QString& child : top.mid(open + 1, top.size() - open - 2).split(',')) {
                auto* c = new QStandardItem;
                c->setData(child, NameRole);
                item->appendRow(c);
            }
        }
        model->appendRow(item);
    }
}

// Gives the filter "cam" three cases: a parent kept by its child, a parent with no match at all,
// and a parent that matches together with its child.
const QString kTree = QStringLiteral("Site A(Camera 1,Door);Site B(Light);Camera hall(Camera 2)");

// before runs ahead of attaching the source (a flat list that answers a row count under every row is
// only a consistent source once a filter rejects those children).
std::unique_ptr<KvTreeFilterSortModel> MakeProxy(QAbstractItemModel* source,
                                                 const std::function<void(KvTreeFilterSortModel*)>& before = {})
{
    auto proxy = std::make_unique<KvTreeFilterSortModel>();
    // The tester is a child of the proxy and is deleted with it. It is created before the source
    // is attached, so it also watches the attaching, and in Fatal mode a broken model rule aborts
    // the run.
    new QAbstractItemModelTester(proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal, proxy.get());
    if (before)
        before(proxy.get());
    proxy->setSourceModel(source);
    return proxy;
}

// A flat list that, like some list models, answers its full row count whatever the parent, and
// counts the indexes asked for under a row.
class FlatList : public QAbstractListModel
{
public:
    QStringList names;
    // Mutable because index() is const and has to count its own calls.
    mutable int childIndexes = 0;
    int rowCount(const QModelIndex& = QModelIndex()) const override { return names.size(); }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        // Only requests under a row are counted. The base class reports no columns under a valid
        // parent, so each such request returns an invalid index, which is what ends the proxy's
        // child walk.
        if (parent.isValid())
            ++childIndexes;
        return QAbstractListModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // value() gives an empty name for a row outside the list instead of asserting.
        return role == NameRole ? QVariant(names.value(index.row())) : QVariant();
    }
};

// Two levels of names that can move a row from one parent to another (QStandardItemModel cannot).
class MovableTree : public QAbstractItemModel
{
public:
    // children needs one list for each entry of tops, because rowCount and data look it up by the
    // top-level row number.
    explicit MovableTree(const QStringList& tops, const QList<QStringList>& children) : m_tops(tops), m_children(children) {}
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        // The internal id carries the parent: 0 for a top-level row, otherwise the parent's row
        // plus one. The added one keeps the children of row 0 distinct from top-level rows.
        return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        // Undoes the id made in index(): a child with id 2 belongs to top-level row 1.
        return child.internalId() ? createIndex(int(child.internalId()) - 1, 0, quintptr(0)) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid())
            return m_tops.size();
        // A non-zero id marks a child, which has no rows of its own. Only column 0 of a top-level
        // row has children.
        return parent.internalId() || parent.column() > 0 ? 0 : m_children.at(parent.row()).size();
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != NameRole)
            return QVariant();
        return index.internalId() ? m_children.at(int(index.internalId()) - 1).at(index.row()) : m_tops.at(index.row());
    }
    // Moves child row of top-level row from to the end of top-level row to.
    void MoveChild(int from, int row, int to)
    {
        // The target's row count is the position after its last child. MoveChild(0, 0, 1) onto a
        // parent holding just "Light" gives 1, so the row lands behind it.
        const int end = m_children.at(to).size();
        // The announcement must come before the lists change and endMoveRows after, so that
        // attached models can carry their indexes across the move.
        beginMoveRows(index(from, 0, QModelIndex()), row, row, index(to, 0, QModelIndex()), end);
        m_children[to].append(m_children[from].takeAt(row));
        endMoveRows();
    }

private:
    QStringList m_tops;
    QList<QStringList> m_children;
};

KRVNTreeItem* JsonItem(const QString& id, const QString& name, const QVariantMap& extra)
{
    // The value map carries the id and name too: setting it sets them.
    QVariantMap map = extra;
    // Inserted after extra was copied, so the arguments replace entries that extra holds under the
    // same keys.
    map.insert("idRole", id);
    map.insert("nameRole", name);
    auto* item = new KRVNTreeItem(id, name);
    item->SetJsonValue(map);
    return item;
}

}  // namespace

// The tests share m_tree as their usual source and build their own proxy, which is gone before the
// next test refills the tree.
class TestKvTreeFilterSortModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newModelKeepsSourceOrder();
    void stringFilter_data();
    void stringFilter();
    void ruleFilter_data();
    void ruleFilter();
    void noRuleRemovesFilter();
    void deepRuleRefused_data();
    void deepRuleRefused();
    void emptySortRestoresSourceOrder();
    void sortByRole_data();
    void sortByRole();
    void sortKeys_data();
    void sortKeys();
    void dataRoleWaitsForInvalidation();
    void flatListChildWalkStops();
    void treeModelSource();
    void sourceChangesUnderTester();
    void changesUnderRowRecheckIt_data();
    void changesUnderRowRecheckIt();
    void moveBetweenRowsRechecksBoth();

private:
    QStandardItemModel m_tree;
};

// Qt Test calls this before each test function and again for each data row, so changes made to the
// tree by one row do not reach the next.
void TestKvTreeFilterSortModel::init()
{
    Fill(&m_tree, kTree);
}

void TestKvTreeFilterSortModel::newModelKeepsSourceOrder()
{
    auto proxy = MakeProxy(&m_tree);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)"));
    // -1 means no sort column, so the order above is the source's own and not the result of a sort
    // that happened to agree.
    QCOMPARE(proxy->sortColumn(), -1);
}

void TestKvTreeFilterSortModel::stringFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sensitivity");  // -1: the two-argument call
    QTest::addColumn<QString>("expected");
    QTest::newRow("ignores case") << "cam" << -1 << "Site A(Camera 1) Camera hall(Camera 2)";
    QTest::newRow("ignores case, explicit 0") << "CAMERA" << 0 << "Site A(Camera 1) Camera hall(Camera 2)";
    // The fixture writes "Camera" with a capital throughout, so lower-case "cam" finds nothing
    // once case counts.
    QTest::newRow("respects case") << "cam" << 1 << "";
    // setStringFilter compares the argument with 0 only, so 7 acts like 1.
    QTest::newRow("respects case, any non-zero") << "Cam" << 7 << "Site A(Camera 1) Camera hall(Camera 2)";
    QTest::newRow("empty text accepts all") << "" << -1 << "Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)";
    // "Site B" does not contain the text; filterAcceptsRow keeps it because its child "Light"
    // does.
    QTest::newRow("child keeps its parent") << "light" << -1 << "Site B(Light)";
    // Both sites match by their own name, but that does not carry over to their children, which
    // are tested separately and rejected.
    QTest::newRow("children of a match are filtered too") << "site" << -1 << "Site A Site B";
    QTest::newRow("parent and child both match") << "hall" << -1 << "Camera hall";
}

void TestKvTreeFilterSortModel::stringFilter()
{
    QFETCH(QString, text);
    QFETCH(int, sensitivity);
    QFETCH(QString, expected);
    auto proxy = MakeProxy(&m_tree);
    // The default argument is used only when it is left out. Passing the -1 on would respect case,
    // since it is not 0.
    if (sensitivity < 0)
        proxy->setStringFilter("nameRole", text);
    else
        proxy->setStringFilter("nameRole", text, sensitivity);
    QCOMPARE(Shown(proxy.get()), expected);
}

void TestKvTreeFilterSortModel::ruleFilter_data()
{
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QString>("expected");
    // These leaves name no role. The rows hold plain text, so the whole name is compared.
    const QVariantMap door{{"CompareRule", 0}, {"Value", "Door"}};
    const QVariantMap two{{"CompareRule", 6}, {"Value", "2"}};
    // "Door" matches one leaf and "Camera 2" the other; their parents stay only because of them.
    QTest::newRow("Or of two leaves") << QVariantMap{{"Combining", 1}, {"Rules", QVariantList{door, two}}}
                                      << "Site A(Door) Camera hall(Camera 2)";
    // Both leaves are asked about the same row. No name is "Door" and also contains "2", and
    // matches in different rows do not add up.
    QTest::newRow("And of two leaves") << QVariantMap{{"Combining", 0}, {"Rules", QVariantList{door, two}}} << "";
    QTest::newRow("empty And") << QVariantMap{{"Combining", 0}, {"Rules", QVariantList{}}}
                               << "Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)";
    QTest::newRow("empty Or") << QVariantMap{{"Combining", 1}, {"Rules", QVariantList{}}} << "";
    // Only "Door" itself is rejected. "Site A" differs from that text, so it stays on its own
    // account.
    QTest::newRow("Ne") << QVariantMap{{"CompareRule", 1}, {"Value", "Door"}}
                        << "Site A(Camera 1) Site B(Light) Camera hall(Camera 2)";
    // "Rule" is not read as "CompareRule", so parsing gives null and setFilter stores no filter,
    // which accepts every row.
    QTest::newRow("no rule: no filter") << QVariantMap{{"Rule", 0}, {"Value", "Door"}}
                                        << "Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)";
}

void TestKvTreeFilterSortModel::ruleFilter()
{
    QFETCH(QVariantMap, rule);
    QFETCH(QString, expected);
    auto proxy = MakeProxy(&m_tree);
    // Set after the source is attached, so the rows already accepted have to be filtered again.
    proxy->setFilter(rule);
    QCOMPARE(Shown(proxy.get()), expected);
}

void TestKvTreeFilterSortModel::noRuleRemovesFilter()
{
    auto proxy = MakeProxy(&m_tree);
    proxy->setStringFilter("nameRole", "door");
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site A(Door)"));
    // Lacks "CompareRule" and is therefore no node. Unlike a document that is too deep, it
    // replaces the filter in force with none.
    proxy->setFilter(QVariantMap{{"Value", 1}});
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)"));
}

// A rule document nested deeper than the parser goes is refused as a whole: false, a warning, and the
// filter in force stays. Parsing stops at the limit instead of recursing to the bottom.
void TestKvTreeFilterSortModel::deepRuleRefused_data()
{
    QTest::addColumn<int>("levels"); // And nodes around one leaf
    QTest::addColumn<bool>("taken");
    // 255 And nodes plus the leaf make 256 nodes, so the leaf is parsed with one level left.
    QTest::newRow("at the limit") << KvTreeFilterSortModel::MaxRuleDepth - 1 << true;
    // 256 And nodes plus the leaf make 257, and the leaf is reached with no level left.
    QTest::newRow("one level more") << KvTreeFilterSortModel::MaxRuleDepth << false;
    QTest::newRow("100,000 levels") << 100000 << false;
}

void TestKvTreeFilterSortModel::deepRuleRefused()
{
    QFETCH(int, levels);
    QFETCH(bool, taken);
    // Each level holds the one below it; the outermost is let go first, so that no destructor walks
    // the whole depth either.
    std::vector<QVariantMap> nest;
    // Room for the leaf and all its wrappings, so the vector does not reallocate while it grows.
    nest.reserve(size_t(levels) + 1);
    nest.push_back({{"CompareRule", 0}, {"Value", "Door"}});
    // QVariantMap is implicitly shared, so each wrapping refers to the map below instead of
    // copying it, and the cost stays proportional to the number of levels.
    for (int i = 0; i < levels; ++i)
        nest.push_back({{"Combining", 0}, {"Rules", QVariantList{nest.back()}}});

    auto proxy = MakeProxy(&m_tree);
    // Puts a filter in force whose result differs from that of the nested document, so the
    // comparison below can tell a refusal from an acceptance.
    proxy->setStringFilter("nameRole", "light");
    // Has to be registered before the call that warns. Qt Test also fails the test if the
    // announced message does not arrive, so this checks that the warning is given.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setFilter, rule document nested deeper than \\d+ "
                                                              "levels: refused, the filter stays as it was"));
    QCOMPARE(proxy->setFilter(nest.back()), taken);
    // And nodes with a single child pass its answer up unchanged, so the accepted document behaves
    // like its innermost leaf, Eq "Door".
    QCOMPARE(Shown(proxy.get()), taken ? QStringLiteral("Site A(Door)") : QStringLiteral("Site B(Light)"));
    // Removes from the back, where the outermost map is. The map below is still held by the vector
    // at that moment, so each step frees one level.
    while (!nest.empty())
        nest.pop_back();
}

// An empty sort list switches sorting off: the rows go back to the source's order and stay in it.
void TestKvTreeFilterSortModel::emptySortRestoresSourceOrder()
{
    auto proxy = MakeProxy(&m_tree);
    proxy->setSort("nameRole", KvTreeFilterSortModel::SortOrder::Descending);
    // The order applies on each level: "Door" also comes before "Camera 1" inside "Site A".
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site B(Light) Site A(Door Camera 1) Camera hall(Camera 2)"));
    proxy->setSort(QVariantList{});
    QCOMPARE(proxy->sortColumn(), -1);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)"));
    auto* zulu = new QStandardItem;
    zulu->setData(QStringLiteral("Zulu"), NameRole);
    // Inserted at the front of the source while sorting is off; it has to appear first, with the
    // other rows still in source order.
    m_tree.insertRow(0, zulu);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Zulu Site A(Camera 1 Door) Site B(Light) Camera hall(Camera 2)"));
}

void TestKvTreeFilterSortModel::sortByRole_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("afterAppend");
    // "Middle" falls between "Camera hall" and "Site A", so its place after the append differs
    // from the end of the source where it was added.
    QTest::newRow("ascending") << false << "Camera hall(Camera 2) Site A(Camera 1 Door) Site B(Light)"
                               << "Camera hall(Camera 2) Middle Site A(Camera 1 Door) Site B(Light)";
    QTest::newRow("descending") << true << "Site B(Light) Site A(Door Camera 1) Camera hall(Camera 2)"
                                << "Site B(Light) Site A(Door Camera 1) Middle Camera hall(Camera 2)";
}

void TestKvTreeFilterSortModel::sortByRole()
{
    QFETCH(bool, descending);
    QFETCH(QString, expected);
    QFETCH(QString, afterAppend);
    auto proxy = MakeProxy(&m_tree);
    // The ascending case leaves the order argument out and so covers its default.
    if (descending)
        proxy->setSort("nameRole", KvTreeFilterSortModel::SortOrder::Descending);
    else
        proxy->setSort("nameRole");
    QCOMPARE(Shown(proxy.get()), expected);
    // The sort stays on as the source changes.
    auto* item = new QStandardItem;
    item->setData("Middle", NameRole);
    // No new setSort follows: the proxy has to place the row through lessThan while it takes in
    // the insertion.
    m_tree.appendRow(item);
    QCOMPARE(Shown(proxy.get()), afterAppend);
}

void TestKvTreeFilterSortModel::sortKeys_data()
{
    QTest::addColumn<QVariantList>("values");  // one per row, labelled a, b, c, ... in source order
    QTest::addColumn<QVariantList>("rules");
    QTest::addColumn<QString>("expected");
    // Leaves a key out when its value is invalid, which produces rows with a missing entry. A null
    // QString is valid and is inserted.
    auto row = [](const QVariant& a, const QVariant& b) {
        QVariantMap m;
        if (a.isValid())
            m.insert("A", a);
        if (b.isValid())
            m.insert("B", b);
        return QVariant(m);
    };
    auto rule = [](const QString& role, const QVariant& order) {
        return QVariant(QVariantMap{{"RoleName", role}, {"Order", order}});
    };
    // The usual rules: A ascending first, then B descending where A does not decide.
    const QVariantList aAscBDesc{rule("A", 0), rule("B", 1)};
    // A puts b and d (0) before a and c (1). Within the pairs B descends: 5 before 2, then 3
    // before 1, which gives b, d, c, a.
    QTest::newRow("equal in A: B descending")
        << QVariantList{row(1, 1), row(0, 5), row(1, 3), row(0, 2)} << aAscBDesc << "bdca";
    // b has no A, so against a and c only B counts, and 9 beats both 3 and 1. Between c and a the
    // key A decides, 1 before 2.
    QTest::newRow("A missing on one side: B decides")
        << QVariantList{row(2, 3), row(QVariant(), 9), row(1, 1)} << aAscBDesc << "bca";
    // The null text exists as an entry but counts as missing, so B decides, 2 before 1. Comparing
    // it as empty text would put a first.
    QTest::newRow("null text skipped") << QVariantList{row(QString(), 1), row("x", 2)} << aAscBDesc << "ba";
    // A pair of lists has no order, so lessThan goes on to B, where 2 comes before 1. The map and
    // string list rows below take the same path.
    QTest::newRow("list keys never order")
        << QVariantList{row(QVariantList{2}, 1), row(QVariantList{1}, 2)} << aAscBDesc << "ba";
    QTest::newRow("map keys never order")
        << QVariantList{row(QVariantMap{{"x", 2}}, 1), row(QVariantMap{{"x", 1}}, 2)} << aAscBDesc << "ba";
    QTest::newRow("string list keys never order")
        << QVariantList{row(QStringList{"b"}, 1), row(QStringList{"a"}, 2)} << aAscBDesc << "ba";
    // lessThan answers false in both directions, and the proxy's stable sort then leaves the rows
    // as the source has them.
    QTest::newRow("all keys tie: source order") << QVariantList{row(1, 1), row(1, 1), row(1, 1)} << aAscBDesc << "abc";
    QTest::newRow("no rules: source order") << QVariantList{row(3, 0), row(1, 0), row(2, 0)} << QVariantList{} << "abc";
    // setSort makes no key from the empty map, so "A" descending is the first key: 3, 2, 1.
    QTest::newRow("empty rule skipped") << QVariantList{row(1, 0), row(3, 0), row(2, 0)}
                                        << QVariantList{QVariantMap(), rule("A", 1)} << "bca";
    // Only 0 reads as ascending, so 5 gives the descending order 3, 2, 1.
    QTest::newRow("any other Order descends") << QVariantList{row(1, 0), row(3, 0), row(2, 0)}
                                              << QVariantList{rule("A", 5)} << "bca";
    // KeyOf returns the whole value when it is no map, whatever the key's name, so the rows order
    // as 1, 2, 3.
    QTest::newRow("plain values: every key the whole value")
        << QVariantList{2, 3, 1} << QVariantList{rule("A", 0), rule("B", 1)} << "cab";
    QTest::newRow("plain values descending") << QVariantList{"b", "c", "a"} << QVariantList{rule("whatever", 1)}
                                             << "bac";
    // As numbers 9 comes before 10; as text "10" would come first.
    QTest::newRow("left type decides: numbers") << QVariantList{10, 9} << QVariantList{rule("A", 0)} << "ba";
    // There is one real number here, so each pair involves a NaN, has no order and counts as a
    // tie.
    QTest::newRow("NaN never orders") << QVariantList{qQNaN(), 1.0, qQNaN()} << QVariantList{rule("A", 0)} << "abc";
}

void TestKvTreeFilterSortModel::sortKeys()
{
    QFETCH(QVariantList, values);
    QFETCH(QVariantList, rules);
    QFETCH(QString, expected);
    QStandardItemModel source;
    for (int i = 0; i < values.size(); ++i) {
        // The display text is the label, a for the first row, and the value under test goes under
        // NameRole. Labels therefore show the order without affecting the sort.
        auto* item = new QStandardItem(QString(QChar('a' + i)));
        item->setData(values.at(i), NameRole);
        source.appendRow(item);
    }
    // Created after the source, so it is destroyed before it.
    auto proxy = MakeProxy(&source);
    proxy->setSort(rules);
    QString order;
    for (int r = 0; r < proxy->rowCount(); ++r)
        order += proxy->index(r, 0).data(Qt::DisplayRole).toString();
    QCOMPARE(order, expected);
}

void TestKvTreeFilterSortModel::dataRoleWaitsForInvalidation()
{
    QStandardItemModel source;
    // Each row holds different texts under the two roles, and "cam" occurs in the name of the
    // first row and in the display text of the second. Which row remains tells which role was
    // read.
    for (const auto& pair : {std::make_pair("Camera", "x"), std::make_pair("Door", "cam")}) {
        auto* item = new QStandardItem(pair.second);
        item->setData(pair.first, NameRole);
        source.appendRow(item);
    }
    auto proxy = MakeProxy(&source);
    proxy->setStringFilter("", "cam");
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Camera"));
    // This stores the role and nothing else, so the rows accepted under the old role are still
    // shown in the next comparison.
    proxy->setDataRoleEnum(Qt::DisplayRole);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Camera"));
    // Repeats the same filter only because setting it filters again, now with the new role. Shown
    // still prints the name, hence "Door".
    proxy->setStringFilter("", "cam");
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Door"));
}

// A rejected row of a list that answers its full row count under any row tries its first child only:
// 99 rejected rows of 100 cost 99 child indexes, not 99 times 100. (The accepted row's 100 "children"
// are each asked for once more when its own child rows are mapped.)
void TestKvTreeFilterSortModel::flatListChildWalkStops()
{
    FlatList source;
    for (int i = 0; i < 100; ++i)
        source.names << (i == 42 ? QStringLiteral("camera") : QStringLiteral("door %1").arg(i));
    // The filter is set before the source is attached, so the list is filtered from the first time
    // the proxy reads it.
    auto proxy = MakeProxy(&source, [](KvTreeFilterSortModel* p) { p->setStringFilter("", "cam"); });
    QCOMPARE(proxy->rowCount(), 1);
    QCOMPARE(proxy->index(0, 0).data(NameRole).toString(), QStringLiteral("camera"));
    // Source rows under the accepted row have no valid index, and filterAcceptsRow rejects those
    // while a filter is set.
    QCOMPARE(proxy->rowCount(proxy->index(0, 0)), 0);
    // 99 for the rejected rows and 100 for the accepted one make 199, within the bound of 200.
    // Walking all children of the rejected rows would add 9900.
    QVERIFY2(source.childIndexes <= 2 * source.names.size(), qPrintable(QString::number(source.childIndexes)));
}

void TestKvTreeFilterSortModel::treeModelSource()
{
    IKRVNTreeModel* model = nullptr;
    // Checked before the unique_ptr below takes the pointer that the factory wrote.
    QVERIFY(CreateKRVNTreeModel(&model, nullptr, {}, 0, {}, {}));
    // Declared before the proxy, so the model is deleted after the proxy that reads from it.
    std::unique_ptr<IKRVNTreeModel> owner(model);
    model->AppendItemsList({JsonItem("a", "Camera 2", {{"site", 1}, {"time", 5}}),
                            JsonItem("b", "door", {{"site", 0}, {"time", 7}}),
                            JsonItem("c", "camera 1", {{"site", 1}, {"time", 9}})});
    auto proxy = MakeProxy(model);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Camera 2 door camera 1"));

    // The default data role is the tree model's name.
    proxy->setStringFilter("nameRole", "CAM");
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Camera 2 camera 1"));
    proxy->setSort("nameRole", KvTreeFilterSortModel::SortOrder::Descending);
    // The filter ignores case but the sort does not: lower-case "c" has a higher code than "C", so
    // "camera 1" leads in descending order.
    QCOMPARE(Shown(proxy.get()), QStringLiteral("camera 1 Camera 2"));
    model->AppendItem(JsonItem("d", "camera 3", {{"site", 1}, {"time", 1}}));
    model->AppendItem(JsonItem("e", "light", {{"site", 2}}));
    // The appended "camera 3" passes the filter and is sorted to the front; "light" is rejected as
    // it arrives.
    QCOMPARE(Shown(proxy.get()), QStringLiteral("camera 3 camera 1 Camera 2"));
    // Removes by id, and "c" is the id of "camera 1".
    model->RemoveOne("c");
    QCOMPARE(Shown(proxy.get()), QStringLiteral("camera 3 Camera 2"));

    // The value map as data role: keys select entries.
    proxy->setDataRoleEnum(JsonValueRole);
    // Also makes the new role take effect, since setFilter filters every row again. All four items
    // have a site of at least 0, so only the second leaf rejects one, "light".
    proxy->setFilter({{"Combining", 0},
                      {"Rules", QVariantList{QVariantMap{{"RoleName", "site"}, {"CompareRule", 2}, {"Value", 0}},
                                             QVariantMap{{"RoleName", "nameRole"}, {"CompareRule", 1}, {"Value", "light"}}}}});
    // "door" has site 0 and comes first. The other two tie on site 1, and their times 5 and 1 in
    // descending order put "Camera 2" before "camera 3".
    proxy->setSort(QVariantList{QVariantMap{{"RoleName", "site"}, {"Order", 0}},
                                QVariantMap{{"RoleName", "time"}, {"Order", 1}}});
    QCOMPARE(Shown(proxy.get()), QStringLiteral("door Camera 2 camera 3"));
}

// Filter and sort changes and source inserts, removals, moves and resets, under the tester.
void TestKvTreeFilterSortModel::sourceChangesUnderTester()
{
    auto proxy = MakeProxy(&m_tree);
    proxy->setStringFilter("nameRole", "a");
    proxy->setSort("nameRole");
    // "Site A" contains an "a" itself, in either case, while "Site B", "Light" and "Door" do not.
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Camera hall(Camera 2) Site A(Camera 1)"));

    auto* child = new QStandardItem;
    child->setData("Alarm", NameRole);
    m_tree.item(0)->insertRow(0, child);
    auto* top = new QStandardItem;
    top->setData("Annex", NameRole);
    // Takes source row 1 and moves the later rows down, so "Camera hall" is at row 3 from here on.
    m_tree.insertRow(1, top);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Annex Camera hall(Camera 2) Site A(Alarm Camera 1)"));

    m_tree.item(0)->child(0)->setData("Zone", NameRole);  // no "a" left in it
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Annex Camera hall(Camera 2) Site A(Camera 1)"));
    // Two removals at different levels. Under "Site A" row 1 is "Camera 1", because the renamed
    // "Zone" still occupies row 0 of the source although it is hidden.
    m_tree.removeRow(3);  // Camera hall
    m_tree.item(0)->removeRow(1);
    // "Site A" has lost its last shown child but stays through its own name.
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Annex Site A"));

    proxy->setSort("nameRole", KvTreeFilterSortModel::SortOrder::Descending);
    // An empty map is no node, so the filter goes while the descending sort stays on.
    proxy->setFilter({});
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site B(Light) Site A(Zone Door) Annex"));

    Fill(&m_tree, QStringLiteral("x(y,z);w"));  // a reset
    // The sort survives the reset and orders the new rows on both levels.
    QCOMPARE(Shown(proxy.get()), QStringLiteral("x(z y) w"));
    // Detaching drops the watching connections as well; the proxy has to end up empty.
    proxy->setSourceModel(nullptr);
    QCOMPARE(proxy->rowCount(), 0);
}

// A change among a row's descendants can accept or reject the row itself: the rows above the change
// follow it at once. Filter "cam"; the fixture adds a region over a site with a door.
void TestKvTreeFilterSortModel::changesUnderRowRecheckIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("matching child into a hidden row") << "insert Site B" << "Site A(Camera 1) Site B(Cam 9) Camera hall(Camera 2)";
    // Both "Region" and "Site C" are hidden before the insertion. RecheckAncestors starts at the
    // top, finds "Region" now accepted and filters everything again, which brings in both.
    QTest::newRow("matching grandchild two levels down") << "insert Region" << "Site A(Camera 1) Camera hall(Camera 2) Region(Site C(Cam 9))";
    // "Site A" was shown only for "Camera 1"; neither its own name nor "Door" matches.
    QTest::newRow("only matching child removed") << "remove Site A" << "Camera hall(Camera 2)";
    // A rename arrives as dataChanged on the child, and the proxy then checks from the child's
    // parent upwards.
    QTest::newRow("child renamed to match") << "rename Site B" << "Site A(Camera 1) Site B(Cam 9) Camera hall(Camera 2)";
    QTest::newRow("only matching child renamed away") << "rename Site A" << "Camera hall(Camera 2)";
}

void TestKvTreeFilterSortModel::changesUnderRowRecheckIt()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    Fill(&m_tree, kTree + ";Region(Site C)");
    // Fill builds two levels, so the third one is added by hand: a "Door" under "Site C" in the
    // fourth top-level row.
    m_tree.item(3)->child(0)->appendRow(new QStandardItem);
    m_tree.item(3)->child(0)->child(0)->setData("Door", NameRole);
    auto proxy = MakeProxy(&m_tree);
    proxy->setStringFilter("nameRole", "cam");
    // Fixes the starting point and makes the proxy map its rows, so the change below meets
    // existing mappings.
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site A(Camera 1) Camera hall(Camera 2)"));

    auto named = [](const QString& name) {
        auto* item = new QStandardItem;
        item->setData(name, NameRole);
        return item;
    };
    // The texts must equal those in the data table. An unknown one would change nothing, and the
    // final comparison would fail, as each expected result differs from the starting point.
    if (change == "insert Site B")
        m_tree.item(1)->appendRow(named("Cam 9"));
    else if (change == "insert Region")
        m_tree.item(3)->child(0)->appendRow(named("Cam 9"));
    else if (change == "remove Site A")
        m_tree.item(0)->removeRow(0);
    else if (change == "rename Site B")
        m_tree.item(1)->child(0)->setData("Cam 9", NameRole);
    else if (change == "rename Site A")
        m_tree.item(0)->child(0)->setData("Lamp", NameRole);
    QCOMPARE(Shown(proxy.get()), expected);
}

// The base re-filters after a move between rows; kept as a guard beside the checks above.
void TestKvTreeFilterSortModel::moveBetweenRowsRechecksBoth()
{
    // "Camera 1" is the only match, so moving it has to hide one parent and show the other.
    MovableTree source({"Site A", "Site B"}, {{"Camera 1", "Door"}, {"Light"}});
    auto proxy = MakeProxy(&source);
    proxy->setStringFilter("nameRole", "cam");
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site A(Camera 1)"));
    // The proxy connects no handler of its own to row moves, so the result rests on the base class
    // filtering again.
    source.MoveChild(0, 0, 1);
    QCOMPARE(Shown(proxy.get()), QStringLiteral("Site B(Camera 1)"));
}

// A core application is enough, since the models are used without any view.
QTEST_GUILESS_MAIN(TestKvTreeFilterSortModel)
#include "tst_kvtreefiltersortmodel.moc"
