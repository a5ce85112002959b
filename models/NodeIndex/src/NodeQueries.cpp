#include "NodeQueries.h"

#include <QQmlEngine>

#include "NodeIndex.h"

void NodeQueries::RegisterQmlType()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterSingletonType<NodeQueries>("com.korvane.nodeindex", 1, 0, "Nodes",
                                          [](QQmlEngine*, QJSEngine*) -> QObject* { return new NodeQueries; });
}

int NodeQueries::roleOf(const QAbstractItemModel* model, const QString& roleName)
{
    if (!model)
        return -1;
    const QByteArray name = roleName.toUtf8();
    const QHash<int, QByteArray> roles = model->roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

QModelIndex NodeQueries::find(QObject* model, const QString& idRoleName, const QVariant& id) const
{
    auto* m = qobject_cast<QAbstractItemModel*>(model);
    if (!m || !id.isValid() || id.isNull())
        return QModelIndex();
    const int role = roleOf(m, idRoleName);
    if (role < 0)
        return QModelIndex();
    return NodeIndex::of(m, role)->find(id.toString());
}

bool NodeQueries::contains(QObject* model, const QString& idRoleName, const QVariant& id) const
{
    return find(model, idRoleName, id).isValid();
}

QVariant NodeQueries::value(QObject* model, const QString& idRoleName, const QVariant& id, const QString& roleName) const
{
    const QModelIndex node = find(model, idRoleName, id);
    if (!node.isValid())
        return QVariant();
    const int role = roleOf(node.model(), roleName);
    return role < 0 ? QVariant() : node.data(role);
}
