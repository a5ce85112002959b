// Times the tree model's filtered view beside QSortFilterProxyModel doing the same filtering, in the
// same run, over identical sources: initial filtering, a rule update, a one-row change and a 1000-item
// batch insert, for one rule, three rules and parents listed through a passing child. The accepted
// id sets are compared. Build in release for meaningful figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdio>
#include <random>

#include "FilterModelImp.h"
#include "KRVNTreeModelFactory.h"

namespace {
constexpr int kIdRole = KRVNTreeItem::IdRole;
constexpr int kNameRole = KRVNTreeItem::NameRole;
const char* const kWords[] = {"Camera", "door", "Gate", "lobby", "cam-east", "Parking", "hall", "CAM-West"};

QString IdOf(int i) { return QStringLiteral("id%1").arg(i, 7, 10, QLatin1Char('0')); }
double Ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

KRVNTreeModel* MakeSource(int n, int first, std::mt19937& rng)
{
    IKRVNTreeModel* model = nullptr;
    CreateKRVNTreeModel(&model, nullptr, {}, 0, {}, {});
    QList<KRVNTreeItem*> items;
    for (int i = first; i < first + n; ++i)
        items.append(new KRVNTreeItem(IdOf(i), QStringLiteral("%1 %2").arg(kWords[rng() % 8]).arg(i)));
    model->AppendItemsList(items);
    return static_cast<KRVNTreeModel*>(model);
}

// Two sources with the same items (one for the view, one for the proxy).
struct Pair
{
    KRVNTreeModel* forView;
    KRVNTreeModel* forProxy;
    Pair(int n)
    {
        std::mt19937 a(5), b(5);
        forView = MakeSource(n, 0, a);
        forProxy = MakeSource(n, 0, b);
    }
    ~Pair()
    {
        delete forView;
        delete forProxy;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QSet<QString> Accepted(const QAbstractItemModel* m)
{
    QSet<QString> ids;
    for (int r = 0; r < m->rowCount(); ++r)
        ids.insert(m->index(r, 0).data(kIdRole).toString());
    return ids;
}

void Print(const char* what, int n, const char* peer, double view, double proxy, bool same)
{
    std::printf("%-44s n=%6d view %9.2f ms | %s %9.2f ms | view/proxy %6.2f | same ids: %s\n", what, n, view, peer,
                proxy, view / std::max(proxy, 1e-3), same ? "yes" : "NO");
}

QVariantMap Rule(const char* role, int rule, const QVariant& value)
{
    return {{"RoleName", role}, {"Rule", rule}, {"Value", value}};
}

// The four operations for one filter, given how each side sets it up and changes it.
template <typename MakeView, typename SetProxy, typename UpdateView, typename UpdateProxy>
void RunOperations(const char* label, const char* peer, int n, QSortFilterProxyModel& proxy, MakeView makeView,
                   SetProxy setProxy, UpdateView updateView, UpdateProxy updateProxy)
{
    Pair sources(n);
    QElapsedTimer t;
    t.start();
    FilterModelImp* view = makeView(sources.forView);
    const double viewInit = Ms(t);
    proxy.setSourceModel(sources.forProxy);
    t.restart();
    setProxy();
    (void)proxy.rowCount();
    const double proxyInit = Ms(t);
    Print(QStringLiteral("%1: initial filtering").arg(label).toLatin1().constData(), n, peer, viewInit, proxyInit,
          Accepted(view) == Accepted(&proxy));

    t.restart();
    updateView(view);
    const double viewUpdate = Ms(t);
    t.restart();
    updateProxy();
    (void)proxy.rowCount();
    const double proxyUpdate = Ms(t);
    Print(QStringLiteral("%1: rule update").arg(label).toLatin1().constData(), n, peer, viewUpdate, proxyUpdate,
          Accepted(view) == Accepted(&proxy));

    // One source row renamed so that it passes (CAM appears in every filter below).
    const int row = n / 2;
    t.restart();
    sources.forView->FindItem(row)->SetName(QStringLiteral("CAM lobby x"));
    const double viewChange = Ms(t);
    t.restart();
    sources.forProxy->FindItem(row)->SetName(QStringLiteral("CAM lobby x"));
    const double proxyChange = Ms(t);
    Print(QStringLiteral("%1: one-row dataChanged").arg(label).toLatin1().constData(), n, peer, viewChange,
          proxyChange, Accepted(view) == Accepted(&proxy));

    std::mt19937 a(9), b(9);
    QList<KRVNTreeItem*> batchA, batchB;
    for (int i = n; i < n + 1000; ++i) {
        const char* word = kWords[a() % 8];
        b();
        batchA.append(new KRVNTreeItem(IdOf(i), QStringLiteral("%1 %2").arg(word).arg(i)));
        batchB.append(new KRVNTreeItem(IdOf(i), QStringLiteral("%1 %2").arg(word).arg(i)));
    }
    t.restart();
    sources.forView->AppendItemsList(batchA);
    const double viewInsert = Ms(t);
    t.restart();
    sources.forProxy->AppendItemsList(batchB);
    (void)proxy.rowCount();
    const double proxyInsert = Ms(t);
    Print(QStringLiteral("%1: 1000-item batch insert").arg(label).toLatin1().constData(), n, peer, viewInsert,
          proxyInsert, Accepted(view) == Accepted(&proxy));
    proxy.setSourceModel(nullptr);
    delete view;
}

// A proxy with the three rules written out: name contains "cam" (any case), id at least id0002000,
// name contains "e" (case-sensitive).
class ThreeRuleProxy : public QSortFilterProxyModel
{
public:
    QString minId = IdOf(2000);
    void SetMinId(const QString& id)
    {
        minId = id;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        const QString name = i.data(kNameRole).toString();
        return name.contains(QLatin1String("cam"), Qt::CaseInsensitive) && !(i.data(kIdRole).toString() < minId) &&
               name.contains(QLatin1Char('e'));
    }
};

QVariantList ThreeRules(const QString& minId)
{
    return {Rule("nameRole", IKRVNTreeModel::InsensitiveSubStr, "cam"), Rule("idRole", IKRVNTreeModel::Ge, minId),
            Rule("nameRole", IKRVNTreeModel::SubStr, "e")};
}

// Parents (never passing) with ten children each, one child in 50 passing.
void RunChildren(int n)
{
    const int parents = n / 10;
    IKRVNTreeModel* tree = nullptr;
    CreateKRVNTreeModel(&tree, nullptr, {}, 0, {}, {});
    QStandardItemModel standard;
    QList<KRVNTreeItem*> top;
    int k = 0;
    for (int p = 0; p < parents; ++p) {
        IKRVNTreeModel* children = nullptr;
        CreateKRVNTreeModel(&children, nullptr, {}, 0, {}, {});
        auto* parentRow = new QStandardItem;
        parentRow->setData(IdOf(p), kIdRole);
        parentRow->setData(QStringLiteral("site %1").arg(p), kNameRole);
        QList<KRVNTreeItem*> kids;
        for (int c = 0; c < 10; ++c, ++k) {
            const QString name = (k % 50 == 0) ? QStringLiteral("hit %1").arg(k) : QStringLiteral("cam %1").arg(k);
            kids.append(new KRVNTreeItem(QStringLiteral("c%1").arg(k), name));
            auto* child = new QStandardItem;
            child->setData(QStringLiteral("c%1").arg(k), kIdRole);
            child->setData(name, kNameRole);
            parentRow->appendRow(child);
        }
        children->AppendItemsList(kids);
        top.append(new KRVNTreeItem(IdOf(p), QStringLiteral("site %1").arg(p), children));
        standard.appendRow(parentRow);
    }
    tree->AppendItemsList(top);
    QElapsedTimer t;
    t.start();
    auto* view = qobject_cast<FilterModelImp*>(
        tree->GetFilterModel({Rule("nameRole", IKRVNTreeModel::InsensitiveSubStr, "HIT")}, false, 0));
    const double viewMs = Ms(t);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&standard);
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setFilterRole(kNameRole);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    t.restart();
    proxy.setFilterFixedString(QStringLiteral("HIT"));
    (void)proxy.rowCount();
    const double proxyMs = Ms(t);
    Print("parents through a passing child: initial", n, "recursive proxy", viewMs, proxyMs,
          Accepted(view) == Accepted(&proxy));
    delete view;
    delete tree;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int n : {10000, 100000}) {
        QSortFilterProxyModel proxy;
        proxy.setFilterRole(kNameRole);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        RunOperations(
            "one rule", "proxy", n, proxy,
            [](KRVNTreeModel* s) {
                return qobject_cast<FilterModelImp*>(
                    s->GetFilterModel({Rule("nameRole", IKRVNTreeModel::InsensitiveSubStr, "cam")}, false, 0));
            },
            [&proxy]() { proxy.setFilterFixedString(QStringLiteral("cam")); },
            [](FilterModelImp* v) { v->UpdateFilterRules({Rule("nameRole", IKRVNTreeModel::InsensitiveSubStr, "CAM-")}, false); },
            [&proxy]() { proxy.setFilterFixedString(QStringLiteral("CAM-")); });

        ThreeRuleProxy three;
        RunOperations(
            "three rules", "hand-coded proxy", n, three,
            [](KRVNTreeModel* s) { return qobject_cast<FilterModelImp*>(s->GetFilterModel(ThreeRules(IdOf(2000)), false, 0)); },
            [&three]() { three.SetMinId(IdOf(2000)); },
            [](FilterModelImp* v) { v->UpdateFilterRules(ThreeRules(IdOf(3000)), false); },
            [&three]() { three.SetMinId(IdOf(3000)); });
        RunChildren(n);
    }
    return 0;
}
