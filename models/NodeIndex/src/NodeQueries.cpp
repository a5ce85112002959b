#include "NodeQueries.h"

#include <QJSValue>
#include <QQmlEngine>

#include "IKRVNRecordFields.h"
#include "IKRVNTreeModel.h"
#include "KRVNTreeModel.h"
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
    // Not QVariant::isNull(): the empty text (the signed-in station's id) may come as a null string.
    if (!m || !id.isValid() || id.userType() == QMetaType::Nullptr)
        return QModelIndex();
    const int role = roleOf(m, idRoleName);
    if (role < 0)
        return QModelIndex();
    return NodeIndex::of(m, role)->find(id.toString());
}

QStringList NodeQueries::ids(QObject* model, const QString& idRoleName) const
{
    auto* m = qobject_cast<QAbstractItemModel*>(model);
    const int role = roleOf(m, idRoleName);
    return role < 0 ? QStringList() : NodeIndex::of(m, role)->ids();
}

QVariantList NodeQueries::column(QObject* model, const QString& roleName) const
{
    QVariantList out;
    auto* m = qobject_cast<QAbstractItemModel*>(model);
    if (!m)
        return out;
    const int rows = m->rowCount();
    out.reserve(rows);
    if (const auto* list = dynamic_cast<const IKRVNTreeModel*>(m)) {
        for (int row = 0; row < rows; ++row)
            out.append(list->FindItemValue(row, roleName));
        return out;
    }
    const int role = roleOf(m, roleName);
    for (int row = 0; row < rows; ++row)
        out.append(role < 0 ? QVariant() : m->index(row, 0).data(role));
    return out;
}

bool NodeQueries::contains(QObject* model, const QString& idRoleName, const QVariant& id) const
{
    return find(model, idRoleName, id).isValid();
}

QVariant NodeQueries::value(QObject* model, const QString& idRoleName, const QVariant& id, const QString& roleName) const
{
    return valueAt(find(model, idRoleName, id), roleName);
}

QVariant NodeQueries::valueAt(const QModelIndex& node, const QString& roleName)
{
    if (!node.isValid())
        return QVariant();
    // A list of the tree-model library reads a row's values by name through its item, which holds
    // more of them than the role table names (a record's every key).
    if (const auto* list = dynamic_cast<const IKRVNTreeModel*>(node.model()))
        return list->FindItemValue(node.row(), roleName);
    const int role = roleOf(node.model(), roleName);
    return role < 0 ? QVariant() : node.data(role);
}

QVariantList NodeQueries::values(QObject* model, const QString& idRoleName, const QVariant& id,
                                  const QStringList& roleNames) const
{
    QVariantList out;
    const QModelIndex node = find(model, idRoleName, id);
    if (!node.isValid())
        return out;
    out.reserve(roleNames.size());
    for (const QString& roleName : roleNames)
        out.append(valueAt(node, roleName));
    return out;
}

QVariant NodeQueries::field(QObject* model, const QString& idRoleName, const QVariant& id, const QString& roleName,
                            const QString& key) const
{
    return fieldAt(find(model, idRoleName, id), roleName, key);
}

QVariantList NodeQueries::fields(QObject* model, const QString& idRoleName, const QVariant& id,
                                 const QString& roleName, const QStringList& keys) const
{
    QVariantList out;
    const QModelIndex node = find(model, idRoleName, id);
    if (!node.isValid())
        return out;
    out.reserve(keys.size());
    for (const QString& key : keys)
        out.append(fieldAt(node, roleName, key));
    return out;
}

QVariant NodeQueries::fieldAt(const QModelIndex& node, const QString& roleName, const QString& key)
{
    if (!node.isValid())
        return QVariant();
    // The field straight from the row's item where it can tell it: composing the whole record to
    // read one entry was most of a query's cost.
    QVariant entry;
    if (const auto* list = dynamic_cast<const KRVNTreeModel*>(node.model())) {
        if (list->ReadItemField(node.row(), roleName, key, &entry))
            return entry;
    } else if (const auto* fields = dynamic_cast<const IKRVNRecordFields*>(node.model())) {
        const int role = roleOf(node.model(), roleName);
        if (role < 0)
            return QVariant();
        if (fields->ReadRecordField(node, role, key, &entry))
            return entry;
    }
    const QVariant record = valueAt(node, roleName);
    if (record.userType() == qMetaTypeId<QJSValue>()) {
        const QJSValue object = record.value<QJSValue>();
        return object.isObject() && object.hasOwnProperty(key) ? object.property(key).toVariant() : QVariant();
    }
    if (record.userType() == QMetaType::QVariantMap)
        return record.toMap().value(key);
    if (record.userType() == QMetaType::QVariantHash)
        return record.toHash().value(key);
    return QVariant();
}
