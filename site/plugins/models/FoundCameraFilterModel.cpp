#include "FoundCameraFilterModel.h"

#include "HierarchicalTreeView.h"

namespace {
// The fields the filter text is looked for in.
const char *const kSearched[] = {"ipRole", "macRole", "portRole", "modelRole", "brandNameRole"};
} // namespace

FoundCameraFilterModel::FoundCameraFilterModel(QAbstractItemModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSourceModel(source);
    findRoles();
    connect(source, &QAbstractItemModel::modelReset, this, &FoundCameraFilterModel::findRoles);
    for (auto s : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, s, this, &FoundCameraFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &FoundCameraFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &FoundCameraFilterModel::countChanged);
}

FoundCameraFilterModel *FoundCameraFilterModel::over(QObject *model, QObject *owner)
{
    return HierarchicalTreeView::proxyOver<FoundCameraFilterModel>(model, owner);
}

void FoundCameraFilterModel::findRoles()
{
    m_searched.clear();
    const QHash<int, QByteArray> names = sourceModel() ? sourceModel()->roleNames() : QHash<int, QByteArray>();
    for (const char *name : kSearched) {
        const int role = names.key(name, -1);
        if (role >= 0)
            m_searched.append(role);
    }
}

void FoundCameraFilterModel::sortByRole(int role, int order)
{
    setSortRole(role);
    sort(0, order == Qt::DescendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QVariantMap FoundCameraFilterModel::get(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= rowCount())
        return out;
    const QModelIndex i = index(row, 0);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(i, it.key()));
    return out;
}

bool FoundCameraFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QString text = filterRegExp().pattern();
    if (text.isEmpty())
        return true;
    const QModelIndex i = sourceModel()->index(sourceRow, 0, sourceParent);
    for (int role : m_searched)
        if (sourceModel()->data(i, role).toString().contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}
