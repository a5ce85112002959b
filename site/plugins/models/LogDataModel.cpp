#include "LogDataModel.h"

#include <QMap>

LogDataModel::LogDataModel(QAbstractItemModel *source, QObject *owner)
    : QIdentityProxyModel(owner)
{
    setSourceModel(source);
}

QStringList LogDataModel::userRoles() const
{
    if (!m_roles.isEmpty())
        return m_roles;
    const QHash<int, QByteArray> names = roleNames();
    QMap<int, QByteArray> byNumber;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() >= Qt::UserRole)
            byNumber.insert(it.key(), it.value());
    }
    QStringList out;
    for (const QByteArray &name : byNumber)
        out << QString::fromUtf8(name);
    return out;
}

void LogDataModel::setUserRoles(const QStringList &roles)
{
    if (roles == m_roles)
        return;
    m_roles = roles;
    emit userRolesChanged();
}

QVariant LogDataModel::getValue(int row, const QString &roleName) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // only the named columns: the model's built-in roles are not fields
    const int role = roleNames().key(roleName.toUtf8(), -1);
    return role < Qt::UserRole ? QVariant() : data(index(row, 0), role);
}
