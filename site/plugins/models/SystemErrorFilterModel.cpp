#include "SystemErrorFilterModel.h"

SystemErrorFilterModel::SystemErrorFilterModel(QAbstractItemModel *source, QObject *owner)
    : QSortFilterProxyModel(owner)
{
    setSourceModel(source);
    findRoles();
    connect(source, &QAbstractItemModel::modelReset, this, &SystemErrorFilterModel::findRoles);
}

void SystemErrorFilterModel::findRoles()
{
    const QHash<int, QByteArray> names = sourceModel()->roleNames();
    m_categoryRole = names.key("errorCategoryRole", -1);
    m_nameRole = names.key("errorNameRole", -1);
    m_deviceRole = names.key("triggerDeviceNameRole", -1);
    m_stationRole = names.key("stationIDRole", -1);
}

void SystemErrorFilterModel::setErrorCategory(int category)
{
    m_category = category;
    invalidateFilter();
}

void SystemErrorFilterModel::setFilterParentStationID(const QString &stationID)
{
    m_station = stationID;
    invalidateFilter();
}

void SystemErrorFilterModel::setFilterFixedString(const QString &text)
{
    m_text = text;
    invalidateFilter();
}

bool SystemErrorFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_category == None || m_station == QLatin1String("-1"))
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (m_category != All && sourceModel()->data(index, m_categoryRole).toInt() != m_category)
        return false;
    if (sourceModel()->data(index, m_stationRole).toString() != m_station)
        return false;
    return m_text.isEmpty() || sourceModel()->data(index, m_nameRole).toString().contains(m_text, Qt::CaseInsensitive)
           || sourceModel()->data(index, m_deviceRole).toString().contains(m_text, Qt::CaseInsensitive);
}
