#pragma once
// The sort-filter model the e-map plug-in hands each view (getSortFilterModel(owner)): the tree of
// areas and maps (roles of the "emap" fixture kind, through a hierarchical view) with a name
// filter and the online map hidden on request. Rows keep the plug-in's order.
//
//   /Campus (area)                  filterName("dock"):            /Warehouse
//     /Campus/Parking (map)                                          /Warehouse/Loading Dock
//   /Warehouse (area)               filterOutGoogleMap(true): every row but the online map
//     /Warehouse/Loading Dock (map)
//   /Online Map (map, sub-type 2)
//
// A row passes when its name holds the filter text (case-insensitive) and it is not a hidden
// online map; an area stays while one of its descendants passes. Role 0 (display) answers the
// record {mapid, name, type, subType} the views read. Filtering visits every row once.
#include <QSortFilterProxyModel>

class EMapFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString filterText READ filterText NOTIFY filterChanged)
    Q_PROPERTY(bool googleMapFilteredOut READ googleMapFilteredOut NOTIFY filterChanged)
public:
    // The online map's sub-type.
    static constexpr int kGoogleMap = 2;

    explicit EMapFilterModel(QAbstractItemModel *source, QObject *parent = nullptr);
    // A filter over `model` (a list model of the tree-model library, or any item model with the
    // e-map roles), owned by `owner`; null for anything else.
    static EMapFilterModel *over(QObject *model, QObject *owner);

    QString filterText() const { return m_text; }
    bool googleMapFilteredOut() const { return m_hideGoogleMap; }

    Q_INVOKABLE void filterName(const QString &name);
    Q_INVOKABLE void filterOutGoogleMap(bool filterOut);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void filterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void findRoles();

    QString m_text;
    bool m_hideGoogleMap = false;
    int m_nameRole = -1;
    int m_typeRole = -1;
    int m_subTypeRole = -1;
    int m_idRole = -1;
};
