// Times KvTreeFilterSortModel beside a plain QSortFilterProxyModel doing the same work in the same run:
// one InsensitiveSubStr filter and one sort key over the same list of names (10k and 100k rows), both
// attached to the source after being set up, so each does one filter pass and one sort. Then the flat
// case: a list of 10k rows that answers its full row count under every row, 99 % rejected, with the
// child walk that tries every child beside the walk that stops at the first invalid child index.
// Build in release for meaningful figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "KvTreeFilterSortModel.h"

namespace {
constexpr int kNameRole = 258;

// Names under role 258; flat: rowCount answers the full count for any parent, as some list models do.
class NameList : public QAbstractListModel
{
public:
    std::vector<QString> names;
    bool flat = false;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() && !flat ? 0 : int(names.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == kNameRole ? QVariant(names.at(size_t(index.row()))) : QVariant();
    }
};

// The child walk without the early stop: every child up to the row count is tried, each rejected at once
// when its index is invalid.
class FullWalkProxy : public KvTreeFilterSortModel
{
protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
        if (!index.isValid())
            return false;
        if (KvTreeFilterSortModel::filterAcceptsRow(sourceRow, sourceParent))
            return true;
        for (int child = 0; child < sourceModel()->rowCount(index); ++child) {
            if (filterAcceptsRow(child, index))
                return true;
        }
        return false;
    }
};

// Median of runs of fn, in milliseconds.
double Median(int runs, const std::function<void()>& fn)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void FillNames(NameList& list, int n, unsigned seed)
{
    static const char* const kinds[] = {"Camera", "door", "CAM", "Light", "camera", "Sensor"};
    std::mt19937 rng(seed);
    list.names.clear();
    for (int i = 0; i < n; ++i)
        list.names.push_back(QStringLiteral("%1 %2").arg(QLatin1String(kinds[rng() % 6])).arg(rng() % 100000));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%-44s %12s %12s %8s\n", "filter \"cam\" (any case) + sort by name", "Kv ms", "QSFPM ms", "ratio");
    bool same = true;
    for (int n : {10000, 100000}) {
        NameList source;
        FillNames(source, n, 7);
        int kvRows = 0, plainRows = 0;
        const double kv = Median(5, [&]() {
            KvTreeFilterSortModel proxy;
            proxy.setStringFilter(QString(), QStringLiteral("cam"));
            proxy.setSort(QStringLiteral("name"));
            proxy.setSourceModel(&source);
            kvRows = proxy.rowCount();
        });
        const double plain = Median(5, [&]() {
            QSortFilterProxyModel proxy;
            proxy.setFilterRole(kNameRole);
            proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
            proxy.setFilterFixedString(QStringLiteral("cam"));
            proxy.setSortRole(kNameRole);
            proxy.sort(0);
            proxy.setSourceModel(&source);
            plainRows = proxy.rowCount();
        });
        std::printf("%-44s %12.2f %12.2f %8.2f   (rows %d / %d)\n", qPrintable(QStringLiteral("%1 rows").arg(n)), kv,
                    plain, kv / plain, kvRows, plainRows);
        same &= kvRows == plainRows;
    }

    std::printf("\n%-44s %12s %12s %8s\n", "flat list, 10k rows, 99 % rejected", "stop ms", "full ms", "ratio");
    NameList flat;
    flat.flat = true;
    for (int i = 0; i < 10000; ++i)
        flat.names.push_back(i % 100 == 0 ? QStringLiteral("camera %1").arg(i) : QStringLiteral("door %1").arg(i));
    int stopRows = 0, fullRows = 0;
    const double stop = Median(5, [&]() {
        KvTreeFilterSortModel proxy;
        proxy.setStringFilter(QString(), QStringLiteral("cam"));
        proxy.setSourceModel(&flat);
        stopRows = proxy.rowCount();
    });
    const double full = Median(1, [&]() {
        FullWalkProxy proxy;
        proxy.setStringFilter(QString(), QStringLiteral("cam"));
        proxy.setSourceModel(&flat);
        fullRows = proxy.rowCount();
    });
    std::printf("%-44s %12.2f %12.2f %8.4f   (rows %d / %d)\n", "early stop beside full walk", stop, full, stop / full,
                stopRows, fullRows);
    return same && stopRows == fullRows ? 0 : 1;
}
