#include "KRVNTreeItem.h"

#include <QAbstractItemModel>
#include <QQmlEngine>

namespace {
const QString kIdKey = QStringLiteral("idRole");
const QString kNameKey = QStringLiteral("nameRole");
const QString kChildKey = QStringLiteral("childModelRole");
}  // namespace

KRVNTreeItem::KRVNTreeItem(const QString& id, const QString& name, QObject* childModel)
    : QObject(nullptr), m_id(id), m_name(name), m_childModel(childModel)
{
    m_value.insert(kIdKey, id);
    m_value.insert(kNameKey, name);
    m_value.insert(kChildKey, QVariant::fromValue<QObject*>(childModel));
    if (childModel)
        ConnectChildModel(childModel);
    // QML is handed items through get()/FindItem(); it must never collect them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

KRVNTreeItem::~KRVNTreeItem() = default;

int KRVNTreeItem::RoleOfName(const QString& roleName)
{
    const QByteArray name = roleName.toLatin1();
    if (name == "idRole")
        return IdRole;
    if (name == "nameRole")
        return NameRole;
    if (name == "childModelRole")
        return ChildModelRole;
    return 0;
}

QVariant KRVNTreeItem::getData(int role) const
{
    switch (role) {
    case IdRole:
        return m_id;
    case NameRole:
        return m_name;
    case ChildModelRole:
        return QVariant::fromValue<QObject*>(m_childModel);
    case JsonValueRole:
        return m_value;
    default:
        return QVariant();
    }
}

QVariant KRVNTreeItem::getData(const QString& roleName) const
{
    return getData(RoleOfName(roleName));
}

void KRVNTreeItem::setData(int role, const QVariant& value)
{
    switch (role) {
    case IdRole:
        SetID(value.toString());
        break;
    case NameRole:
        SetName(value.toString());
        break;
    case ChildModelRole:
        SetChildModel(value.value<QObject*>());
        break;
    case JsonValueRole:
        SetJsonValue(value.toMap());
        break;
    default:
        break;
    }
}

void KRVNTreeItem::setData(const QString& roleName, const QVariant& value)
{
    setData(RoleOfName(roleName), value);
}

void KRVNTreeItem::SetID(const QString& id)
{
    if (id == m_id)
        return;
    m_id = id;
    m_value.insert(kIdKey, id);
    emit valueChanged();
}

void KRVNTreeItem::SetName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_value.insert(kNameKey, name);
    emit valueChanged();
}

void KRVNTreeItem::ConnectChildModel(QObject* model)
{
    auto* itemModel = qobject_cast<QAbstractItemModel*>(model);
    if (itemModel) {
        connect(itemModel, &QAbstractItemModel::dataChanged, this, &KRVNTreeItem::childModelValueChanged);
        connect(itemModel, &QAbstractItemModel::rowsInserted, this, &KRVNTreeItem::childModelValueChanged);
        connect(itemModel, &QAbstractItemModel::rowsRemoved, this, &KRVNTreeItem::childModelValueChanged);
    }
}

void KRVNTreeItem::SetChildModel(QObject* model)
{
    if (model) {
        // Re-pointing (or re-setting) the child model must leave exactly one set of connections.
        if (m_childModel)
            disconnect(m_childModel, nullptr, this, nullptr);
        if (model != m_childModel)
            disconnect(model, nullptr, this, nullptr);
        ConnectChildModel(model);
        if (model == m_childModel)
            return;
    } else if (!m_childModel) {
        return;
    }
    m_childModel = model;
    m_value.insert(kChildKey, QVariant::fromValue<QObject*>(model));
    emit valueChanged();
}

void KRVNTreeItem::SetJsonValue(const QVariantMap& map)
{
    if (map == m_value)
        return;
    m_value = map;
    SetID(m_value[kIdKey].toString());
    SetName(m_value[kNameKey].toString());
    SetChildModel(m_value[kChildKey].value<QObject*>());
    // The three mirrored keys are always present, whatever the map carried.
    m_value.insert(kIdKey, m_id);
    m_value.insert(kNameKey, m_name);
    m_value.insert(kChildKey, QVariant::fromValue<QObject*>(m_childModel));
    emit valueChanged();
}
