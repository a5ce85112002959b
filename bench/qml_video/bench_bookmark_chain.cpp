// The bookmark search's model chain over 10,000 bookmarks (rows of the model fixture builder's
// "bookmark" kind: 30 cameras, two creators, 30 days): camera filter (every camera) -> text filter
// (name, creator, display time, description, case-insensitive) -> time filter (start within a
// range) sorted by start, newest first, kept sorted -> page of 50 -> grouped by display date. Timed:
// each typed character of the text filter ("camille" typed and erased again) and each page change,
// until the grouped page has been read (every group and member). The peer, in the same run: three
// chained QSortFilterProxyModels over a QStandardItemModel of the same rows with the same filters and
// the same sort, one page taken by row range and grouped into a map. Interleaved rounds, medians.
// The goal: within 2x of the peer and under 50 ms per character.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <vector>

#include "IKRVNTreeModel.h"
#include "ModelFixtureBuilder.h"

namespace {

constexpr int kRows = 10000;
constexpr int kPerPage = 50;
const char *const kRoles[] = {"cameraIDRole", "cameraNameRole", "creatorRole", "descRole", "dispDateTimeRole",
                              "dispDateRole", "startTimestampRole", "idRole"};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QVariantList bookmarkRows()
{
    const qint64 t0 = QDateTime(QDate(2026, 11, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const QStringList creators{QStringLiteral("Camille"), QStringLiteral("admin")};
    QVariantList rows;
    for (int i = 0; i < kRows; ++i) {
        const qint64 start = t0 + qint64(i % 30) * 86400000 + qint64(i / 30) * 60000;
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(start, Qt::UTC);
        const QString camera = QStringLiteral("C_%1").arg(i % 30 + 1);
        rows.append(QVariantMap{{"idRole", QStringLiteral("bm-%1").arg(i)},
                                {"bookmarkIDRole", QStringLiteral("bm-%1").arg(i)},
                                {"cameraIDRole", camera},
                                {"relayPathRole", QString()},
                                {"locationIDRole", QStringLiteral("Loc%1").arg(i % 30 + 1)},
                                {"cameraNameRole", QStringLiteral("Entrance %1").arg(i % 30 + 1)},
                                {"creatorRole", creators[i % 2]},
                                {"descRole", QStringLiteral("note %1").arg(i)},
                                {"startTimestampRole", start},
                                {"endTimestampRole", start + 10000},
                                {"dispDateTimeRole", at.toString("yyyy/MM/dd hh:mm:ss")},
                                {"dispDateRole", at.toString("yyyy/MM/dd")}});
    }
    return rows;
}

// The texts of one typing round: "c", "ca", ... "camille", then erased back to "".
QStringList typing()
{
    const QString word = QStringLiteral("camille");
    QStringList out;
    for (int n = 1; n <= word.size(); ++n)
        out << word.left(n);
    for (int n = word.size() - 1; n >= 0; --n)
        out << word.left(n);
    return out;
}

// ---- the subject: the tree model's live views ----

struct Chain
{
    IKRVNTreeModel *all = nullptr;
    IKRVNTreeModel *camera = nullptr, *text = nullptr, *time = nullptr, *paging = nullptr, *group = nullptr;

    static IKRVNTreeModel *view(QObject *o) { return dynamic_cast<IKRVNTreeModel *>(o); }
    explicit Chain(const QVariantList &rows)
    {
        QString error;
        all = ModelFixtureBuilder::build(QVariantMap{{"kind", "bookmark"}, {"items", rows}}, nullptr, &error);
        if (!all) {
            std::fprintf(stderr, "no model: %s\n", qPrintable(error));
            std::exit(1);
        }
        camera = view(all->GetFilterModel({}, false, IKRVNTreeModel::POS_TAIL));
        text = view(camera->GetFilterModel({}, true, IKRVNTreeModel::POS_TAIL));
        time = view(text->GetFilterModel(timeRules(), false, IKRVNTreeModel::POS_TAIL));
        time->SortByRules({QVariantMap{{"RoleName", "startTimestampRole"}, {"Ascending", false}}}, IKRVNTreeModel::KeepSorting);
        paging = view(time->GetPagingModel(kPerPage));
        group = view(paging->GetGroupModel(QStringLiteral("dispDateRole"), true));
    }
    static QVariantList timeRules()
    {
        const qint64 t0 = QDateTime(QDate(2026, 11, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        return {QVariantMap{{"RoleName", "startTimestampRole"}, {"Rule", IKRVNTreeModel::Ge}, {"Value", t0}},
                QVariantMap{{"RoleName", "startTimestampRole"}, {"Rule", IKRVNTreeModel::Le}, {"Value", t0 + 40LL * 86400000}}};
    }
    void setText(const QString &t)
    {
        QVariantList rules;
        if (!t.isEmpty())
            for (const char *role : {"cameraNameRole", "creatorRole", "dispDateTimeRole", "descRole"})
                rules.append(QVariantMap{{"RoleName", role}, {"Rule", IKRVNTreeModel::InsensitiveSubStr}, {"Value", t}});
        text->UpdateFilterRules(rules, true);
    }
    int pages() const { return paging->totalPage(); }
    void setPage(int p) { paging->setPage(p); }
    // What the views read: every group's name and every member's id and time.
    int read() const
    {
        int n = 0;
        for (int g = 0; g < group->rowCount(); ++g) {
            n += group->FindItemValue(g, QStringLiteral("nameRole")).toString().size() > 0;
            auto *members = qvariant_cast<QObject *>(group->FindItemValue(g, QStringLiteral("childModelRole")));
            auto *m = view(members);
            for (int r = 0; m && r < m->rowCount(); ++r)
                n += m->FindItemValue(r, QStringLiteral("idRole")).toString().size() > 0
                     && m->FindItemValue(r, QStringLiteral("startTimestampRole")).toLongLong() > 0;
        }
        return n;
    }
};

// ---- the peer: chained proxies over a standard item model ----

enum PeerRole { Camera = Qt::UserRole + 1, Name, Creator, Desc, DispTime, DispDate, Start, Id };

class TextProxy : public QSortFilterProxyModel
{
public:
    QString text;
    void setText(const QString &t)
    {
        text = t;
        invalidateFilter();
    }
protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (text.isEmpty())
            return true;
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        for (int role : {Name, Creator, DispTime, Desc})
            if (i.data(role).toString().contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    }
};

class TimeProxy : public QSortFilterProxyModel
{
public:
    qint64 from = 0, to = 0;
protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const qint64 t = sourceModel()->index(row, 0, parent).data(Start).toLongLong();
        return t >= from && t <= to;
    }
};

struct Peer
{
    QStandardItemModel all;
    QSortFilterProxyModel camera;
    TextProxy text;
    TimeProxy time;
    int page = 0;

    explicit Peer(const QVariantList &rows)
    {
        QList<QStandardItem *> items;
        for (const QVariant &v : rows) {
            const QVariantMap r = v.toMap();
            auto *item = new QStandardItem;
            int role = Camera;
            for (const char *name : kRoles)
                item->setData(r.value(name), role++);
            items.append(item);
        }
        all.appendColumn(items);
        camera.setSourceModel(&all);
        camera.setFilterRole(Camera);
        text.setSourceModel(&camera);
        const QVariantList rules = Chain::timeRules();
        time.from = rules[0].toMap().value("Value").toLongLong();
        time.to = rules[1].toMap().value("Value").toLongLong();
        time.setSourceModel(&text);
        time.setSortRole(Start);
        time.setDynamicSortFilter(true);
        time.sort(0, Qt::DescendingOrder);
    }
    void setText(const QString &t) { text.setText(t); }
    int pages() const { return (time.rowCount() + kPerPage - 1) / kPerPage; }
    void setPage(int p) { page = p; }
    // The page by row range, grouped by display date as the views would read it.
    int read() const
    {
        QMap<QString, QVector<QString>> groups;
        const int first = page * kPerPage, last = std::min(time.rowCount(), first + kPerPage);
        int n = 0;
        for (int r = first; r < last; ++r) {
            const QModelIndex i = time.index(r, 0);
            groups[i.data(DispDate).toString()].append(i.data(Id).toString());
            n += i.data(Start).toLongLong() > 0;
        }
        return n + groups.size();
    }
};

template <typename Subject>
double timed(Subject &s, const std::function<void(Subject &)> &change)
{
    QElapsedTimer t;
    t.start();
    change(s);
    volatile int sink = s.read();
    (void)sink;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QVariantList rows = bookmarkRows();
    Chain chain(rows);
    Peer peer(rows);
    if (chain.time->rowCount() != peer.time.rowCount() || chain.pages() != peer.pages()) {
        std::fprintf(stderr, "the subject and the peer disagree: %d / %d rows\n", chain.time->rowCount(), peer.time.rowCount());
        return 1;
    }
    std::vector<double> typeMs[2], pageMs[2];
    const QStringList texts = typing();
    const int rounds = 7;
    for (int round = 0; round < rounds + 1; ++round) {
        for (int who = 0; who < 2; ++who) {
            std::vector<double> &typed = typeMs[who], &paged = pageMs[who];
            for (const QString &t : texts) {
                const double ms = who == 0 ? timed<Chain>(chain, [&t](Chain &c) { c.setText(t); })
                                           : timed<Peer>(peer, [&t](Peer &p) { p.setText(t); });
                if (round > 0)
                    typed.push_back(ms);
            }
            const int pages = who == 0 ? chain.pages() : peer.pages();
            for (int p = 1; p <= std::min(pages, 40); ++p) {
                const int page = p % pages;
                const double ms = who == 0 ? timed<Chain>(chain, [page](Chain &c) { c.setPage(page); })
                                           : timed<Peer>(peer, [page](Peer &x) { x.setPage(page); });
                if (round > 0)
                    paged.push_back(ms);
            }
            if (who == 0)
                chain.setPage(0);
            else
                peer.setPage(0);
        }
    }
    const double typeRatio = median(typeMs[0]) / std::max(median(typeMs[1]), 1e-3);
    const double pageRatio = median(pageMs[0]) / std::max(median(pageMs[1]), 1e-3);
    std::printf("bookmark search chain, %d bookmarks, %d per page, %d rounds, medians (max)\n", kRows, kPerPage, rounds);
    std::printf("%-22s %12s %12s %8s\n", "change", "chain ms", "peer ms", "ratio");
    std::printf("%-22s %6.3f (%5.1f) %6.3f (%5.1f) %8.2f\n", "typed character", median(typeMs[0]),
                *std::max_element(typeMs[0].begin(), typeMs[0].end()), median(typeMs[1]),
                *std::max_element(typeMs[1].begin(), typeMs[1].end()), typeRatio);
    std::printf("%-22s %6.3f (%5.1f) %6.3f (%5.1f) %8.2f\n", "page change", median(pageMs[0]),
                *std::max_element(pageMs[0].begin(), pageMs[0].end()), median(pageMs[1]),
                *std::max_element(pageMs[1].begin(), pageMs[1].end()), pageRatio);
    const bool met = typeRatio <= 2 && pageRatio <= 2 && median(typeMs[0]) < 50;
    std::printf("goal (within 2x of the peer, under 50 ms a character): %s\n", met ? "met" : "missed");
    return 0;
}
