#pragma once
// The device-search plug-in's sorting and filtering view of its found cameras: the wizard's table
// sorts it by any role number and filters it with one fixed text, looked for (case-insensitive) in
// a camera's IP, MAC, port, model and brand name.
#include <QSortFilterProxyModel>
#include <QVariantMap>

class FoundCameraFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    FoundCameraFilterModel(QAbstractItemModel *source, QObject *parent = nullptr);
    // A view over a list model of the tree-model library or any item model, owned by `owner`;
    // null for anything else.
    static FoundCameraFilterModel *over(QObject *model, QObject *owner);

    int count() const { return rowCount(); }
    Q_INVOKABLE void sortByRole(int role, int order);
    // The row's fields by role name; empty outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void findRoles();
    QList<int> m_searched;
};
