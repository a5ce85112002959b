#include "KRVNTreeItem.h"

#include <QAbstractItemModel>
#include <QMetaMethod>
#include <cstring>
#include <typeinfo>

#include "KRVNTreeModel.h"

namespace {
const QString kIdKey = QStringLiteral("idRole");
const QString kNameKey = QStringLiteral("nameRole");
const QString kChildKey = QStringLiteral("childModelRole");

// QString's equality, the characters compared in place (no call into the library per key); a key
// text shared with the one asked for (rows built alike share them) is equal without reading it.
bool SameKey(const QString& a, const QString& b)
{
    if (const_cast<QString&>(a).data_ptr() == const_cast<QString&>(b).data_ptr())
        return true;
    return a.size() == b.size()
           && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

// QString's equality with Latin-1 text (each byte one character), compared in place.
bool SameKey(const QString& a, QLatin1String b)
{
    if (a.size() != b.size())
        return false;
    const QChar* chars = a.constData();
    for (int i = 0; i < b.size(); ++i) {
        if (chars[i].unicode() != uchar(b.data()[i]))
            return false;
    }
    return true;
}

bool SameKey(QLatin1String a, QLatin1String b)
{
    return a == b;
}

// Where `key` is in the values, or -1. The lists are short (a dozen keys): a scan whose
// comparisons mostly stop at the length is cheaper than keeping them in order.
template <typename Key>
int FindValue(const KRVNItemValues& values, const Key& key)
{
    for (int i = 0; i < values.size(); ++i) {
        if (SameKey(values.at(i).first, key))
            return i;
    }
    return -1;
}

// The same, asking at `slot` first and leaving the place found there.
template <typename Key>
int FindValue(const KRVNItemValues& values, const Key& key, int& slot)
{
    if (slot >= 0 && slot < values.size() && SameKey(values.at(slot).first, key))
        return slot;
    const int at = FindValue(values, key);
    if (at >= 0)
        slot = at;
    return at;
}

template <typename Name>
int MirroredRoleOf(const Name& roleName)
{
    // Equal to comparing the Latin-1 bytes (a character outside Latin-1 becomes '?', which no role
    // name has), without converting the name on every look-up.
    if (SameKey(roleName, QLatin1String("idRole")))
        return KRVNTreeItem::IdRole;
    if (SameKey(roleName, QLatin1String("nameRole")))
        return KRVNTreeItem::NameRole;
    if (SameKey(roleName, QLatin1String("childModelRole")))
        return KRVNTreeItem::ChildModelRole;
    return 0;
}
}  // namespace

KRVNTreeItem::KRVNTreeItem(const QString& id, const QString& name, QObject* childModel)
    : QObject(nullptr), m_id(id), m_name(name), m_childModel(childModel)
{
    if (childModel)
        ConnectChildModel(childModel);
    // The QML engine never owns an item: models mark an item as the program's when they hand it to
    // QML (FindItem), which spares every item made the cost of the mark.
}

KRVNTreeItem::KRVNTreeItem(QString id, QString name, QObject* childModel, KRVNItemValues values)
    : QObject(nullptr), m_id(std::move(id)), m_name(std::move(name)), m_childModel(childModel), m_extra(std::move(values))
{
    if (childModel)
        ConnectChildModel(childModel);
}

KRVNTreeItem::~KRVNTreeItem()
{
    // Models drop an item from their books when it leaves their list; one deleted while still
    // listed must not be reached through them afterwards.
    const auto models = m_models;
    for (KRVNTreeModel* model : models)
        model->ForgetItem(this);
}

bool KRVNTreeItem::IsPlain() const
{
    return m_throughSetters || typeid(*this) == typeid(KRVNTreeItem);
}

void KRVNTreeItem::TellModels()
{
    // The usual case, one model: nothing else to tell afterwards, so no copy of the list.
    if (m_models.size() == 1) {
        m_models.at(0)->EmitValueChangeOf(this);
        return;
    }
    // A model's notice may make another model let go of this item (a filtered view dropping it, or
    // a handler deleting a view): only models still listing it are told.
    const auto models = m_models;
    for (KRVNTreeModel* model : models) {
        if (m_models.contains(model))
            model->EmitValueChangeOf(this);
    }
}

void KRVNTreeItem::ListenToOwnChanges()
{
    // A derived type may emit valueChanged itself: one connection of the item to itself carries
    // every emission to all the models listing it.
    if (IsPlain() || m_listening)
        return;
    m_listening = true;
    connect(this, &KRVNTreeItem::valueChanged, this, &KRVNTreeItem::TellModels, Qt::DirectConnection);
}

void KRVNTreeItem::NotifyValueChanged()
{
    if (IsPlain())
        TellModels();
    // A plain item's models were told above; its own signal goes out only when someone listens (a
    // QML binding, a derived type's link to its models), which most of thousands of rows never have.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&KRVNTreeItem::valueChanged);
    if (isSignalConnected(signal))
        emit valueChanged();
}

QVariantMap KRVNTreeItem::GetJsonValue() const
{
    QVariantMap map;
    for (const auto& pair : m_extra)
        map.insert(pair.first, pair.second);
    map.insert(kIdKey, m_id);
    map.insert(kNameKey, m_name);
    map.insert(kChildKey, QVariant::fromValue<QObject*>(m_childModel));
    return map;
}

template <typename Key>
QVariant KRVNTreeItem::GetValueAt(const Key& key, bool* found, int& slot) const
{
    const int mirrored = RoleOfName(key);
    const int at = mirrored ? -1 : FindValue(m_extra, key, slot);
    if (found)
        *found = mirrored || at >= 0;
    if (mirrored)
        return KRVNTreeItem::getData(mirrored);
    return at >= 0 ? m_extra.at(at).second : QVariant();
}

QVariant KRVNTreeItem::GetValue(const QString& key, bool* found, int& slot) const
{
    return GetValueAt(key, found, slot);
}

QVariant KRVNTreeItem::GetValue(QLatin1String key, bool* found, int& slot) const
{
    return GetValueAt(key, found, slot);
}

QVariant KRVNTreeItem::ReadData(int role, int&) const
{
    return getData(role);
}

QVariant KRVNTreeItem::ReadData(const QString& roleName, int&) const
{
    return getData(roleName);
}

bool KRVNTreeItem::ReadField(int, const QString&, QVariant*) const
{
    return false;
}

bool KRVNTreeItem::ReadField(const QString&, const QString&, QVariant*) const
{
    return false;
}

QVariant KRVNTreeItem::GetValue(const QString& key, bool* found) const
{
    const int mirrored = RoleOfName(key);
    const int at = mirrored ? -1 : FindValue(m_extra, key);
    if (found)
        *found = mirrored || at >= 0;
    if (mirrored)
        return KRVNTreeItem::getData(mirrored);
    return at >= 0 ? m_extra.at(at).second : QVariant();
}

void KRVNTreeItem::SetValue(const QString& key, const QVariant& value)
{
    // (By number: the by-name form may be a derived type's, which may call back here.)
    if (const int mirrored = RoleOfName(key)) {
        KRVNTreeItem::setData(mirrored, value);
        return;
    }
    const int at = FindValue(m_extra, key);
    if (at >= 0) {
        if (m_extra.at(at).second == value)
            return;
        m_extra[at].second = value;
    } else {
        m_extra.append({key, value});
    }
    NotifyValueChanged();
}

int KRVNTreeItem::RoleOfName(const QString& roleName)
{
    return MirroredRoleOf(roleName);
}

int KRVNTreeItem::RoleOfName(QLatin1String roleName)
{
    return MirroredRoleOf(roleName);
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
        return GetJsonValue();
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
    // Models file an item under the id it had when added: they must have filed it before it changes.
    for (KRVNTreeModel* model : qAsConst(m_models))
        model->EnsureIndex();
    m_id = id;
    NotifyValueChanged();
}

void KRVNTreeItem::SetName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    NotifyValueChanged();
}

void KRVNTreeItem::connectNotify(const QMetaMethod& signal)
{
    static const QMetaMethod childChanged = QMetaMethod::fromSignal(&KRVNTreeItem::childModelValueChanged);
    if (m_childListened || signal != childChanged)
        return;
    m_childListened = true;
    if (m_childModel)
        ConnectChildModel(m_childModel);
}

void KRVNTreeItem::ConnectChildModel(QObject* model)
{
    if (!m_childListened)
        return;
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
    NotifyValueChanged();
}

void KRVNTreeItem::SetJsonValue(const QVariantMap& map)
{
    if (map == GetJsonValue())
        return;
    m_extra.clear();
    m_extra.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!RoleOfName(it.key()))
            m_extra.append({it.key(), it.value()});
    }
    // A mirrored key missing from the map empties its field.
    SetID(map.value(kIdKey).toString());
    SetName(map.value(kNameKey).toString());
    SetChildModel(map.value(kChildKey).value<QObject*>());
    NotifyValueChanged();
}
