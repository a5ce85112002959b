#include "EMapFilterModel.h"


#include "HierarchicalTreeView.h"

EMapFilterModel::EMapFilterModel(QAbstractItemModel *source, QObject *parent) : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
    setDynamicSortFilter(true);
    setSourceModel(source);
    findRoles();
    connect(source, &QAbstractItemModel::modelReset, this, &EMapFilterModel::findRoles);
}

EMapFilterModel *EMapFilterModel::over(QObject *model, QObject *owner)
{
    return HierarchicalTreeView::proxyOver<EMapFilterModel>(model, owner);
}

void EMapFilterModel::findRoles()
{
    const QHash<int, QByteArray> names = sourceModel() ? sourceModel()->roleNames() : QHash<int, QByteArray>();
    m_nameRole = names.key("nameRole", -1);
    m_typeRole = names.key("mapTypeRole", -1);
    m_subTypeRole = names.key("mapSubTypeRole", -1);
    m_idRole = names.key("mapIDRole", -1);
}

void EMapFilterModel::filterName(const QString &name)
{
    if (name == m_text)
        return;
    m_text = name;
    invalidateFilter();
    emit filterChanged();
}

void EMapFilterModel::filterOutGoogleMap(bool filterOut)
{
    if (filterOut == m_hideGoogleMap)
        return;
    m_hideGoogleMap = filterOut;
    invalidateFilter();
    emit filterChanged();
}

QVariant EMapFilterModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    auto field = [&](int r) { return r < 0 ? QVariant() : sourceModel()->data(source, r); };
    return QVariantMap{{QStringLiteral("mapid"), field(m_idRole).toString()},
                       {QStringLiteral("name"), field(m_nameRole).toString()},
                       {QStringLiteral("type"), field(m_typeRole).toInt()},
                       {QStringLiteral("subType"), field(m_subTypeRole).toInt()}};
}

QHash<int, QByteArray> EMapFilterModel::roleNames() const
{
    QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
    names.insert(Qt::DisplayRole, QByteArrayLiteral("display"));
    return names;
}

bool EMapFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (m_hideGoogleMap && m_subTypeRole >= 0 && sourceModel()->data(index, m_subTypeRole).toInt() == kGoogleMap)
        return false;
    return m_text.isEmpty()
           || (m_nameRole >= 0 && sourceModel()->data(index, m_nameRole).toString().contains(m_text, Qt::CaseInsensitive));
}
