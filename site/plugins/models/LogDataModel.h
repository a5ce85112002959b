#pragma once
// The log plug-in's result model (and the data-integration plug-in's pages of records): a list
// whose columns are role names. `userRoles()` names the columns shown, in order (every role of the
// list, by role number, until set otherwise); getValue(row, roleName) reads one cell, undefined for
// a row or role the list does not have.
//
//   QML:  model.userRoles()                // ["Time", "Type", ..., "Description"]
//         model.getValue(0, "User")        // "bob@S_2"
//
// Reads go through to the source list (this model holds no rows).
#include <QIdentityProxyModel>
#include <QStringList>

class LogDataModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    LogDataModel(QAbstractItemModel *source, QObject *owner);

    Q_INVOKABLE QStringList userRoles() const;
    // An empty list shows every role again.
    Q_INVOKABLE void setUserRoles(const QStringList &roles);
    Q_INVOKABLE QVariant getValue(int row, const QString &roleName) const;

signals:
    void userRolesChanged();

private:
    QStringList m_roles;
};
