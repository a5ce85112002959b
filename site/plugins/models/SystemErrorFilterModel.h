#pragma once
// The system monitor's error list as the dashboard reads it: the rows of one station (none until a
// station is chosen), of one category (SystemErrorCategoryType: none 0, server 1, camera 2, all 3)
// and holding a text in the error's or the device's name (any case). The rows' fields are the
// source's roles errorCategoryRole, errorNameRole, triggerDeviceNameRole and stationIDRole.
#include <QSortFilterProxyModel>

class SystemErrorFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum Category { None = 0, Server = 1, Camera = 2, All = 3 };

    SystemErrorFilterModel(QAbstractItemModel *source, QObject *owner);

    Q_INVOKABLE void setErrorCategory(int category);
    Q_INVOKABLE void setFilterParentStationID(const QString &stationID);
    Q_INVOKABLE void setFilterFixedString(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void findRoles();

    int m_category = All;
    QString m_station = QStringLiteral("-1");
    QString m_text;
    int m_categoryRole = -1;
    int m_nameRole = -1;
    int m_deviceRole = -1;
    int m_stationRole = -1;
};
