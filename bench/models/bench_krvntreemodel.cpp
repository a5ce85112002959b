// Times the tree model's common operations beside QStandardItemModel doing the same work and a
// QAbstractListModel over a std::vector of structs (the floor), all in one run, with the number of
// notifications each model sent: append, lookups, value changes and removals in interleaved rounds
// (median [min .. max] and the ratio of the medians); then sorting: one key in single runs, two keys
// (10k, 50k and 100k rows) in interleaved rounds beside a two-key QSortFilterProxyModel and a
// std::stable_sort of the same pairs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "KRVNTreeModel.h"
#include "KRVNTreeModelFactory.h"

#include "BenchPairs.h"

namespace {
constexpr int kIdRole = KRVNTreeItem::IdRole;
constexpr int kNameRole = KRVNTreeItem::NameRole;

QString IdOf(int i) { return QStringLiteral("id%1").arg(i, 7, 10, QLatin1Char('0')); }

// The floor: rows are plain structs, ids indexed in a hash.
class VectorModel : public QAbstractListModel
{
public:
    struct Row
    {
        QString id;
        QString name;
    };
    std::vector<Row> rows;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const Row& r = rows.at(size_t(index.row()));
        return role == kIdRole ? QVariant(r.id) : role == kNameRole ? QVariant(r.name) : QVariant();
    }
    void Append(std::vector<Row>&& batch)
    {
        const int c0 = int(rows.size());
        beginInsertRows(QModelIndex(), c0, c0 + int(batch.size()) - 1);
        rows.insert(rows.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        endInsertRows();
    }
    int RowOf(const QString& id) const
    {
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].id == id)
                return int(r);
        return -1;
    }
    void SetName(int row, const QString& name)
    {
        rows[size_t(row)].name = name;
        emit dataChanged(index(row), index(row), {kNameRole});
    }
    void RemoveId(const QString& id)
    {
        const int r = RowOf(id);
        if (r < 0)
            return;
        beginRemoveRows(QModelIndex(), r, r);
        rows.erase(rows.begin() + r);
        endRemoveRows();
    }
};

struct Counts
{
    int inserted = 0, removed = 0, changed = 0, other = 0;
    QString Text() const
    {
        return QStringLiteral("ins %1 rem %2 chg %3 other %4").arg(inserted).arg(removed).arg(changed).arg(other);
    }
};

void Count(QAbstractItemModel* m, Counts* c)
{
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [c]() { ++c->inserted; });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, [c]() { ++c->removed; });
    QObject::connect(m, &QAbstractItemModel::dataChanged, [c]() { ++c->changed; });
    QObject::connect(m, &QAbstractItemModel::modelReset, [c]() { ++c->other; });
    if (auto* t = qobject_cast<KRVNTreeModel*>(m)) {
        QObject::connect(t, &KRVNTreeModel::rowCountChanged, [c]() { ++c->other; });
        QObject::connect(t, &KRVNTreeModel::itemsRemoved, [c]() { ++c->other; });
    }
}

// One row's figures over the rounds, per model, and the notifications of the last round.
struct Line
{
    QString op;
    std::vector<double> tree, standard, floor;
    Counts ct, cs, cf;
};

void Print(const Line& l)
{
    const QByteArray op = l.op.toUtf8();
    benchpairs::PrintPair(op.toStdString(), "ms", "tree", l.tree, "QStandardItemModel", l.standard);
    benchpairs::PrintPair(op.toStdString(), "ms", "tree", l.tree, "vector", l.floor);
    std::printf("%-28s signals (last round): tree [%s] std [%s] vector [%s]\n", "", qPrintable(l.ct.Text()),
                qPrintable(l.cs.Text()), qPrintable(l.cf.Text()));
}

double Ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void Disconnect(QObject* a, QObject* b, QObject* c)
{
    QObject::disconnect(a, nullptr, nullptr, nullptr);
    QObject::disconnect(b, nullptr, nullptr, nullptr);
    QObject::disconnect(c, nullptr, nullptr, nullptr);
}

// Each round builds the three models afresh and times every operation on each in turn; a row gives
// the median over the rounds. Value changes are timed on items found before the clock starts, so
// that both models pay only for the change and its notification.
void RunSize(int n)
{
    // 10,000 changes a round: a thousand take well under a millisecond, too short to time on a busy machine.
    const int lookups = 1000, changes = 10000;
    Line append{QStringLiteral("append %1 items").arg(n), {}, {}, {}, {}, {}, {}};
    Line find{QStringLiteral("%1 lookups by id in %2").arg(lookups).arg(n), {}, {}, {}, {}, {}, {}};
    Line change{QStringLiteral("%1 value changes in %2").arg(changes).arg(n), {}, {}, {}, {}, {}, {}};
    Line remove{QStringLiteral("remove 1000 ids from %1").arg(n), {}, {}, {}, {}, {}, {}};
    std::vector<double> itemsMade;
    long sink = 0;
    for (int round = 0; round < benchpairs::Rounds(); ++round) {
        std::mt19937 rng(42 + unsigned(round));
        std::uniform_int_distribution<int> pick(0, n - 1);
        IKRVNTreeModel* itree = nullptr;
        CreateKRVNTreeModel(&itree, nullptr, {}, 0, {}, {});
        auto* tree = static_cast<KRVNTreeModel*>(itree);
        QStandardItemModel standard;
        standard.setItemRoleNames({{kIdRole, "idRole"}, {kNameRole, "nameRole"}});
        VectorModel vec;

        append.ct = append.cs = append.cf = Counts();
        Count(tree, &append.ct);
        Count(&standard, &append.cs);
        Count(&vec, &append.cf);
        QElapsedTimer t;
        t.start();
        {
            QList<KRVNTreeItem*> items;
            items.reserve(n);
            for (int i = 0; i < n; ++i)
                items.append(new KRVNTreeItem(IdOf(i), QStringLiteral("name")));
            itemsMade.push_back(Ms(t));
            tree->AppendItemsList(items);
        }
        append.tree.push_back(Ms(t));
        t.restart();
        {
            QList<QStandardItem*> items;
            items.reserve(n);
            for (int i = 0; i < n; ++i) {
                auto* item = new QStandardItem;
                item->setData(IdOf(i), kIdRole);
                item->setData(QStringLiteral("name"), kNameRole);
                items.append(item);
            }
            standard.invisibleRootItem()->appendRows(items);
        }
        append.standard.push_back(Ms(t));
        t.restart();
        {
            std::vector<VectorModel::Row> rows;
            rows.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                rows.push_back({IdOf(i), QStringLiteral("name")});
            vec.Append(std::move(rows));
        }
        append.floor.push_back(Ms(t));
        Disconnect(tree, &standard, &vec);
        if (tree->rowCount() != n || standard.rowCount() != n || vec.rowCount() != n)
            benchpairs::Fail("append: a model does not hold the items");

        // Lookups: the tree model's id index against QStandardItemModel::match and the floor's scan.
        std::vector<QString> ids;
        for (int i = 0; i < lookups; ++i)
            ids.push_back(IdOf(pick(rng)));
        t.restart();
        for (const QString& id : ids)
            sink += tree->FindItem(id, false) != nullptr;
        find.tree.push_back(Ms(t));
        t.restart();
        for (const QString& id : ids)
            sink += standard.match(standard.index(0, 0), kIdRole, id, 1, Qt::MatchExactly).size();
        find.standard.push_back(Ms(t));
        t.restart();
        for (const QString& id : ids)
            sink += vec.RowOf(id) >= 0;
        find.floor.push_back(Ms(t));

        // Single-item value changes at random rows, each notified on its own.
        std::vector<int> rows;
        std::vector<KRVNTreeItem*> treeItems;
        std::vector<QStandardItem*> standardItems;
        std::vector<QString> names;
        for (int i = 0; i < changes; ++i) {
            rows.push_back(pick(rng));
            treeItems.push_back(tree->GetModelItemList().at(rows.back()));
            standardItems.push_back(standard.item(rows.back()));
            names.push_back(QStringLiteral("r%1n%2").arg(round).arg(i));
        }
        change.ct = change.cs = change.cf = Counts();
        Count(tree, &change.ct);
        Count(&standard, &change.cs);
        Count(&vec, &change.cf);
        t.restart();
        for (int i = 0; i < changes; ++i)
            treeItems[size_t(i)]->SetName(names[size_t(i)]);
        change.tree.push_back(Ms(t));
        t.restart();
        for (int i = 0; i < changes; ++i)
            standardItems[size_t(i)]->setData(names[size_t(i)], kNameRole);
        change.standard.push_back(Ms(t));
        t.restart();
        for (int i = 0; i < changes; ++i)
            vec.SetName(rows[size_t(i)], names[size_t(i)]);
        change.floor.push_back(Ms(t));
        Disconnect(tree, &standard, &vec);
        if (change.ct.changed != changes || change.cs.changed != changes || change.cf.changed != changes)
            benchpairs::Fail("value changes: a model did not notify each change once");

        // Removing 1000 distinct ids.
        QStringList removeIds;
        {
            std::vector<int> all(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                all[size_t(i)] = i;
            std::shuffle(all.begin(), all.end(), rng);
            for (int i = 0; i < 1000 && i < n; ++i)
                removeIds << IdOf(all[size_t(i)]);
        }
        remove.ct = remove.cs = remove.cf = Counts();
        Count(tree, &remove.ct);
        Count(&standard, &remove.cs);
        Count(&vec, &remove.cf);
        t.restart();
        tree->Remove(removeIds);
        remove.tree.push_back(Ms(t));
        t.restart();
        for (const QString& id : removeIds) {
            const QModelIndexList hit = standard.match(standard.index(0, 0), kIdRole, id, 1, Qt::MatchExactly);
            if (!hit.isEmpty())
                standard.removeRow(hit.first().row());
        }
        remove.standard.push_back(Ms(t));
        t.restart();
        for (const QString& id : removeIds)
            vec.RemoveId(id);
        remove.floor.push_back(Ms(t));
        Disconnect(tree, &standard, &vec);

        delete tree;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Print(append);
    benchpairs::PrintOne("  of it, making the tree's items", "ms", "tree", itemsMade);
    Print(find);
    Print(change);
    const double ratio = benchpairs::Summarize(change.tree).median / benchpairs::Summarize(change.standard).median;
    std::printf("goal: value changes in %d at most 1.0x QStandardItemModel's, one dataChanged each: %.2f, %s\n", n,
                ratio, ratio <= 1.0 ? "met" : "NOT met");
    Print(remove);
    if (sink == -1)
        std::printf("unreachable\n");
}
// Sorts by the name role (1000 distinct names, so with ties) and by name then id.
class TwoKeyProxy : public QSortFilterProxyModel
{
protected:
    bool lessThan(const QModelIndex& l, const QModelIndex& r) const override
    {
        const int byName = l.data(kNameRole).toString().compare(r.data(kNameRole).toString());
        if (byName != 0)
            return byName < 0;
        return l.data(kIdRole).toString() < r.data(kIdRole).toString();
    }
};

QString NameOf(std::mt19937& rng)
{
    return QStringLiteral("name%1").arg(std::uniform_int_distribution<int>(0, 999)(rng), 4, 10, QLatin1Char('0'));
}

void PrintSort(const QString& op, double tree, double proxy, double floor)
{
    std::printf("%-34s tree %9.2f ms | QSortFilterProxyModel %9.2f ms | std::stable_sort %8.2f ms | "
                "tree/proxy %6.2f | tree/floor %7.2f\n",
                qPrintable(op), tree, proxy, floor, tree / std::max(proxy, 1e-3), tree / std::max(floor, 1e-3));
}

void RunSorts(int n)
{
    std::mt19937 rng(7);
    std::vector<QString> names;
    for (int i = 0; i < n; ++i)
        names.push_back(NameOf(rng));

    IKRVNTreeModel* itree = nullptr;
    CreateKRVNTreeModel(&itree, nullptr, {}, 0, {}, {});
    auto* tree = static_cast<KRVNTreeModel*>(itree);
    QList<KRVNTreeItem*> items;
    QStandardItemModel standard;
    standard.setItemRoleNames({{kIdRole, "idRole"}, {kNameRole, "nameRole"}});
    QList<QStandardItem*> rows;
    for (int i = 0; i < n; ++i) {
        items.append(new KRVNTreeItem(IdOf(i), names[size_t(i)]));
        auto* item = new QStandardItem;
        item->setData(IdOf(i), kIdRole);
        item->setData(names[size_t(i)], kNameRole);
        rows.append(item);
    }
    tree->AppendItemsList(items);
    standard.invisibleRootItem()->appendRows(rows);
    QElapsedTimer t;

    // One key: the tree's SortByRole, the proxy's sort by the same role, and a stable sort of the
    // same values (the floor).
    t.start();
    tree->SortByRole(kNameRole, true, {});
    const double treeOne = Ms(t);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&standard);
    proxy.setSortRole(kNameRole);
    t.restart();
    proxy.sort(0, Qt::AscendingOrder);
    const double proxyOne = Ms(t);
    std::vector<QString> values = names;
    t.restart();
    std::stable_sort(values.begin(), values.end());
    const double floorOne = Ms(t);
    PrintSort(QStringLiteral("SortByRole over %1").arg(n), treeOne, proxyOne, floorOne);

    // Two keys: name ascending, then id ascending, in interleaved rounds. Before each round the rows
    // are put back in id order (not timed), so every round sorts the same input.
    const QVariantList rules{QVariantMap{{"RoleName", "nameRole"}, {"Ascending", true}},
                             QVariantMap{{"RoleName", "idRole"}, {"Ascending", true}}};
    const QVariantList byId{QVariantMap{{"RoleName", "idRole"}, {"Ascending", true}}};
    TwoKeyProxy proxy2;
    proxy2.setSourceModel(&standard);
    std::vector<double> treeTwo, proxyTwo, floorTwo;
    benchpairs::Interleave(
        benchpairs::Rounds(),
        {[&] {
             tree->SortByRules(byId, 0);
             QElapsedTimer clock;
             clock.start();
             tree->SortByRules(rules, 0);
             return Ms(clock);
         },
         [&] {
             proxy2.sort(-1);
             QElapsedTimer clock;
             clock.start();
             proxy2.sort(0, Qt::AscendingOrder);
             return Ms(clock);
         },
         [&] {
             std::vector<std::pair<QString, QString>> pairs;
             pairs.reserve(size_t(n));
             for (int i = 0; i < n; ++i)
                 pairs.emplace_back(names[size_t(i)], IdOf(i));
             QElapsedTimer clock;
             clock.start();
             std::stable_sort(pairs.begin(), pairs.end());
             return Ms(clock);
         }},
        {&treeTwo, &proxyTwo, &floorTwo}, "two-key sort");
    const std::string two = "SortByRules, 2 keys, " + std::to_string(n);
    benchpairs::PrintPair(two, "ms", "tree", treeTwo, "QSortFilterProxyModel", proxyTwo);
    benchpairs::PrintPair(two, "ms", "tree", treeTwo, "std::stable_sort", floorTwo);
    bool same = true;
    for (int r = 0; r < n && same; ++r)
        same = tree->FindItemID(r) == proxy2.index(r, 0).data(kIdRole).toString();
    std::printf("%-34s   same order as the two-key proxy: %s\n", "", same ? "yes" : "NO");

    delete tree;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// 1000 appends into 10k items kept sorted, beside a proxy that sorts dynamically.
void RunKeepSorting()
{
    const int n = 10000, adds = 1000;
    std::mt19937 rng(11);
    IKRVNTreeModel* itree = nullptr;
    CreateKRVNTreeModel(&itree, nullptr, {}, 0, {}, {});
    auto* tree = static_cast<KRVNTreeModel*>(itree);
    QStandardItemModel standard;
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < n; ++i) {
        const QString name = NameOf(rng);
        items.append(new KRVNTreeItem(IdOf(i), name));
        auto* item = new QStandardItem;
        item->setData(IdOf(i), kIdRole);
        item->setData(name, kNameRole);
        standard.appendRow(item);
    }
    tree->AppendItemsList(items);
    tree->SortByRoleAndKeep(kNameRole, true, {});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&standard);
    proxy.setSortRole(kNameRole);
    proxy.setDynamicSortFilter(true);
    proxy.sort(0);
    std::vector<QString> extra;
    for (int i = 0; i < adds; ++i)
        extra.push_back(NameOf(rng));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < adds; ++i)
        tree->AppendItem(new KRVNTreeItem(IdOf(n + i), extra[size_t(i)]));
    const double treeMs = Ms(t);
    t.restart();
    for (int i = 0; i < adds; ++i) {
        auto* item = new QStandardItem;
        item->setData(IdOf(n + i), kIdRole);
        item->setData(extra[size_t(i)], kNameRole);
        standard.appendRow(item);
    }
    const double proxyMs = Ms(t);
    std::printf("%-34s tree %9.2f ms | dynamic QSortFilterProxyModel %9.2f ms | tree/proxy %6.2f | "
                "tree per append %.3f ms (a full re-sort each)\n",
                "1000 keep-sorted appends into 10k", treeMs, proxyMs, treeMs / std::max(proxyMs, 1e-3),
                treeMs / adds);
    delete tree;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A script comparator over 10k items, and the cost per call against the built-in order.
void RunScriptSort()
{
    const int n = 10000;
    QTemporaryDir dir;
    const QString file = dir.filePath("less.js");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QTextStream(&out) << "function lessThan(a, b) { return a < b; }\n";
    }
    std::mt19937 rng(3);
    IKRVNTreeModel* itree = nullptr;
    CreateKRVNTreeModel(&itree, nullptr, {}, 0, {}, {});
    auto* tree = static_cast<KRVNTreeModel*>(itree);
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < n; ++i)
        items.append(new KRVNTreeItem(IdOf(i), NameOf(rng)));
    tree->AppendItemsList(items);
    QList<KRVNTreeItem*> original = tree->GetModelItemList();
    // The same placement calls the comparator as often whatever it is: count with a C++ one.
    long calls = 0;
    QElapsedTimer t;
    t.start();
    tree->SortByRole(kNameRole, true, [&calls](const QVariant& a, const QVariant& b) {
        ++calls;
        return a.toString() < b.toString();
    });
    const double functionMs = Ms(t);
    tree->ReplaceItemsListEx(original);
    t.restart();
    tree->SortByRoleByScriptFunction(QStringLiteral("nameRole"), true, file, QStringLiteral("lessThan"));
    const double scriptMs = Ms(t);
    std::printf("%-34s script %9.2f ms | C++ function %8.2f ms | %ld comparator calls | %.2f us per script "
                "call\n",
                "script-comparator sort of 10k", scriptMs, functionMs, calls, scriptMs * 1000.0 / std::max(calls, 1L));
    delete tree;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchpairs::PrintLoad();
    // "bench_krvntreemodel sorts" runs the sorting rows alone.
    const bool sortsOnly = argc > 1 && QByteArray(argv[1]) == "sorts";
    if (!sortsOnly)
        for (int n : {10000, 100000})
            RunSize(n);
    std::printf("\nsorting (one key: single runs; two keys: interleaved rounds):\n");
    for (int n : {10000, 50000, 100000})
        RunSorts(n);
    if (sortsOnly)
        return 0;
    RunKeepSorting();
    RunScriptSort();
    return 0;
}
