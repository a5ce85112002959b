// Times the paged and the grouped view beside the Qt ways of doing the same, in the same run:
// page changes over 100k rows beside a proxy showing one range of the source (interleaved rounds), and grouping 10k items by
// a role with 20 values (then moving one item to another group) beside a hand-built two-level
// QStandardItemModel. Build in release for meaningful figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QAbstractProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchPairs.h"

#include "GroupModelImp.h"
#include "KRVNTreeModelFactory.h"
#include "PagingModelImp.h"

namespace {
constexpr int kIdRole = KRVNTreeItem::IdRole;
constexpr int kKindRole = KRVNTreeItem::LastRole + 1;

QString IdOf(int i) { return QStringLiteral("id%1").arg(i, 7, 10, QLatin1Char('0')); }
double Ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// An item with a "kindRole" text, one of 20.
class KindItem : public KRVNTreeItem
{
public:
    KindItem(const QString& id, const QString& kind) : KRVNTreeItem(id, id), m_kind(kind) {}
    QVariant getData(int role) const override { return role == kKindRole ? QVariant(m_kind) : KRVNTreeItem::getData(role); }
    void SetKind(const QString& kind)
    {
        m_kind = kind;
        emit valueChanged();
    }

private:
    QString m_kind;
};

QString KindOf(int i) { return QStringLiteral("kind%1").arg(i * 7 % 20); }

KRVNTreeModel* MakeSource(int n)
{
    IKRVNTreeModel* model = nullptr;
    CreateKRVNTreeModel(&model, nullptr,
                        {{kIdRole, "idRole"}, {KRVNTreeItem::NameRole, "nameRole"},
                         {KRVNTreeItem::ChildModelRole, "childModelRole"}, {kKindRole, "kindRole"}},
                        0, {}, {});
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < n; ++i)
        items.append(new KindItem(IdOf(i), KindOf(i)));
    model->AppendItemsList(items);
    return static_cast<KRVNTreeModel*>(model);
}

// The Qt peer: a proxy whose rows are one range of the source's (what a list view paging a model
// would be given), the page change a reset of that window. A range filter instead asks every source
// row again on each change.
class PageProxy : public QAbstractProxyModel
{
public:
    int first = 0, size = 1;
    void SetPage(int page)
    {
        beginResetModel();
        first = page * size;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || !sourceModel())
            return 0;
        return std::max(0, std::min(size, sourceModel()->rowCount() - first));
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
    }
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        return proxy.isValid() ? sourceModel()->index(first + proxy.row(), proxy.column()) : QModelIndex();
    }
    QModelIndex mapFromSource(const QModelIndex& source) const override
    {
        const int row = source.row() - first;
        return source.isValid() && row >= 0 && row < size ? createIndex(row, source.column()) : QModelIndex();
    }
};

void RunPaging(int n, int perPage, int changes)
{
    KRVNTreeModel* source = MakeSource(n);
    auto* paged = qobject_cast<PagingModelImp*>(source->GetPagingModel(perPage));
    PageProxy proxy;
    proxy.size = perPage;
    proxy.setSourceModel(source);
    proxy.SetPage(0);
    const int pages = paged->totalPage();
    // Each side is read after every change, as a view showing the page would; the sides take turns
    // round by round.
    long sink = 0;
    std::vector<double> view, peer;
    benchpairs::Interleave(benchpairs::Rounds(),
                           {[&] {
                                QElapsedTimer t;
                                t.start();
                                for (int i = 1; i <= changes; ++i) {
                                    paged->setPage(i * 37 % pages);
                                    sink += paged->rowCount() + paged->index(0).data(kIdRole).toString().size();
                                }
                                return Ms(t);
                            },
                            [&] {
                                QElapsedTimer t;
                                t.start();
                                for (int i = 1; i <= changes; ++i) {
                                    proxy.SetPage(i * 37 % pages);
                                    sink += proxy.rowCount() + proxy.index(0, 0).data(kIdRole).toString().size();
                                }
                                return Ms(t);
                            }},
                           {&view, &peer}, "paging");
    if (sink == -1)
        std::printf("unreachable\n");
    bool same = paged->rowCount() == proxy.rowCount();
    for (int r = 0; r < paged->rowCount() && same; ++r)
        same = paged->FindItemID(r) == proxy.index(r, 0).data(kIdRole).toString();
    if (!same)
        benchpairs::Fail("paging: the paged view and the window proxy hold different rows");
    benchpairs::PrintPair(QStringLiteral("%1 setPage, %2 per page, n=%3").arg(changes).arg(perPage).arg(n).toStdString(),
                          "ms", "view", view, "window proxy", peer);
    proxy.setSourceModel(nullptr);
    delete paged;
    delete source;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The hand-built peer: one top-level row per kind, the items' rows beneath.
struct StandardGroups
{
    QStandardItemModel model;
    QHash<QString, QStandardItem*> groups;
    QHash<QString, QStandardItem*> rows;  // id -> row item

    void Add(const QString& id, const QString& kind)
    {
        QStandardItem*& group = groups[kind];
        if (!group) {
            group = new QStandardItem(kind);
            group->setData(kind, kIdRole);
            model.appendRow(group);
        }
        auto* row = new QStandardItem;
        row->setData(id, kIdRole);
        row->setData(kind, kKindRole);
        group->appendRow(row);
        rows.insert(id, row);
    }
    void Move(const QString& id, const QString& kind)
    {
        QStandardItem* row = rows.value(id);
        QStandardItem* old = row->parent();
        const QString oldKind = row->data(kKindRole).toString();
        QList<QStandardItem*> taken = old->takeRow(row->row());
        if (old->rowCount() == 0) {
            groups.remove(oldKind);
            model.removeRow(old->row());
        }
        taken.first()->setData(kind, kKindRole);
        QStandardItem*& group = groups[kind];
        if (!group) {
            group = new QStandardItem(kind);
            group->setData(kind, kIdRole);
            model.appendRow(group);
        }
        group->appendRow(taken);
    }
};

void RunGrouping(int n)
{
    KRVNTreeModel* source = MakeSource(n);
    QElapsedTimer t;
    t.start();
    auto* grouped = qobject_cast<GroupModelImp*>(source->GetGroupModel(kKindRole, false));
    const double viewGroup = Ms(t);
    StandardGroups standard;
    t.restart();
    for (int i = 0; i < n; ++i)
        standard.Add(IdOf(i), KindOf(i));
    const double standardGroup = Ms(t);
    std::printf("%-40s n=%6d view %9.3f ms | hand-built QStandardItemModel %9.3f ms | view/std %6.2f | groups %d/%d\n",
                "group by a role with 20 values", n, viewGroup, standardGroup, viewGroup / std::max(standardGroup, 1e-3),
                grouped->rowCount(), standard.model.rowCount());

    const int moves = 100;
    t.restart();
    for (int i = 0; i < moves; ++i)
        static_cast<KindItem*>(source->FindItem(i * 97 % n))->SetKind(QStringLiteral("moved%1").arg(i % 3));
    const double viewMove = Ms(t) / moves;
    t.restart();
    for (int i = 0; i < moves; ++i)
        standard.Move(IdOf(i * 97 % n), QStringLiteral("moved%1").arg(i % 3));
    const double standardMove = Ms(t) / moves;
    std::printf("%-40s n=%6d view %9.3f ms | hand-built QStandardItemModel %9.3f ms | view/std %6.2f | groups %d/%d\n",
                "one item changes group (mean of 100)", n, viewMove, standardMove,
                viewMove / std::max(standardMove, 1e-6), grouped->rowCount(), standard.model.rowCount());
    delete grouped;
    delete source;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchpairs::PrintLoad();
    RunPaging(100000, 50, 200);
    RunPaging(100000, 1000, 200);
    RunGrouping(10000);
    RunGrouping(100000);
    return 0;
}
