#pragma once
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVarLengthArray>
#include <QVector>
#include <QVariantMap>
#include <atomic>

#include "KRVNTreeModelGlobal.h"

// One row of a tree model: an id (the key a model indexes it by), a display name, an optional child
// model of the same library (not owned) and a value map that mirrors the three fields under
// "idRole", "nameRole" and "childModelRole". Item types of plug-ins derive from it and number their
// own roles from 261 upwards.
//
// Cost: an item is a QObject, three fields and one list of its other values (one allocation for all
// of them, where a map takes one per key); the value map is composed when asked for. The models
// that list an item are noted in the item itself, so a change reaches them without a connection
// (a derived type, which may emit valueChanged itself, has one connection to itself, made once).
class KRVNTreeModel;

// An item's values other than the three mirrored ones: key and value pairs, no key twice, in the
// order they were set.
using KRVNItemValues = QVector<QPair<QString, QVariant>>;

class KRVNTREEMODEL_EXPORT KRVNTreeItem : public QObject
{
    Q_OBJECT
public:
    enum Roles
    {
        IdRole = Qt::UserRole + 1,  // 257
        NameRole,                   // 258
        ChildModelRole,             // 259
        JsonValueRole,              // 260
        LastRole = JsonValueRole
    };
    Q_ENUM(Roles)

    explicit KRVNTreeItem(const QString& id = QString(), const QString& name = QString(),
                          QObject* childModel = nullptr);
    // With the other values of the value map at once (none of the three mirrored keys, no key
    // twice): a row built straight from parsed values, without a map on the way. The texts and
    // values are taken as given (moved in, when the caller hands them over).
    KRVNTreeItem(QString id, QString name, QObject* childModel, KRVNItemValues values);
    ~KRVNTreeItem() override;

    Q_INVOKABLE virtual QVariant getData(int role) const;
    Q_INVOKABLE virtual QVariant getData(const QString& roleName) const;
    Q_INVOKABLE virtual void setData(int role, const QVariant& value);
    Q_INVOKABLE virtual void setData(const QString& roleName, const QVariant& value);

    // getData for a caller that reads one role of many items (a filter pass, a sort): `slot` is
    // where the previous item held the role's value (any number; -1 at first) and is updated. The
    // answer is always getData's; a type whose getData looks the name up in its values takes the
    // slot first, as rows of one model mostly hold their keys in the same order, which spares the
    // scan of every key. Called through KRVNValueSlot.
    virtual QVariant ReadData(int role, int& slot) const;
    virtual QVariant ReadData(const QString& roleName, int& slot) const;

    // One entry of the map getData(role) (or getData(roleName)) answers, for a caller that wants one
    // field of a record: true with the entry in `value` (invalid when the map lacks the key) when the
    // type reads it without composing the map; false when the caller must read getData itself. A
    // plain item always answers false (a derived type's getData may answer otherwise).
    virtual bool ReadField(int role, const QString& key, QVariant* value) const;
    virtual bool ReadField(const QString& roleName, const QString& key, QVariant* value) const;

    QString GetID() const { return m_id; }
    QString GetName() const { return m_name; }
    QObject* GetChildModel() const { return m_childModel; }
    // The value map: the item's extra keys and the three mirrored ones.
    QVariantMap GetJsonValue() const;
    // One value of the value map, without composing the map; `found` tells a key the map lacks from
    // one it holds with an empty value.
    QVariant GetValue(const QString& key, bool* found = nullptr) const;
    // The same, asking at `slot` first (see ReadData), with the name as text or as Latin-1 bytes
    // (a role table's names, not converted on every read).
    QVariant GetValue(const QString& key, bool* found, int& slot) const;
    QVariant GetValue(QLatin1String key, bool* found, int& slot) const;
    // Sets one value of the value map (a mirrored key through its own setter); notifies when the
    // value changed.
    void SetValue(const QString& key, const QVariant& value);

    void SetID(const QString& id);
    void SetName(const QString& name);
    void SetChildModel(QObject* model);
    void SetJsonValue(const QVariantMap& map);

    // Role number of one of the three names every item knows ("idRole", "nameRole",
    // "childModelRole"); 0 for any other name.
    static int RoleOfName(const QString& roleName);
    static int RoleOfName(QLatin1String roleName);

signals:
    void valueChanged();
    void childModelValueChanged();

protected:
    // For a derived type whose values change only through this class's setters (it never emits
    // valueChanged itself): its changes reach its models directly, as a plain item's do, and it
    // needs no connection to itself.
    void ChangesOnlyThroughSetters() { m_throughSetters = true; }
    // The child model's changes are carried to childModelValueChanged only once someone listens:
    // a tree's thousands of rows with children mostly never have a listener.
    void connectNotify(const QMetaMethod& signal) override;

private:
    template <typename Key>
    QVariant GetValueAt(const Key& key, bool* found, int& slot) const;
    void ConnectChildModel(QObject* model);
    // Tells the models listing this item, then anyone connected to valueChanged.
    void NotifyValueChanged();
    // A plain item tells its models directly; a derived one reaches them through valueChanged.
    bool IsPlain() const;
    void TellModels();
    // Connects a derived item's valueChanged to TellModels, once.
    void ListenToOwnChanges();

    QString m_id;
    QString m_name;
    QObject* m_childModel = nullptr;
    // Keys of the value map other than "idRole", "nameRole" and "childModelRole".
    KRVNItemValues m_extra;
    // The models whose lists hold this item (usually one, or a source and a view).
    QVarLengthArray<KRVNTreeModel*, 2> m_models;
    bool m_listening = false;
    bool m_throughSetters = false;
    bool m_childListened = false;
    // The row a model last found this item at: lets a model find the row of a changed item without
    // scanning its whole list. Only a hint; models check it before use.
    mutable int m_rowHint = -1;
    friend class KRVNTreeModel;
};

// One role read from many items through ReadData, keeping the slot between them. Copies carry the
// hint along; a slot shared by readers on several threads stays sound (it is only a hint).
class KRVNTREEMODEL_EXPORT KRVNValueSlot
{
public:
    KRVNValueSlot() = default;
    KRVNValueSlot(const KRVNValueSlot& other) : m_at(other.m_at.load(std::memory_order_relaxed)) {}
    KRVNValueSlot& operator=(const KRVNValueSlot& other)
    {
        m_at.store(other.m_at.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    template <typename Role>
    QVariant Read(const KRVNTreeItem* item, const Role& role) const
    {
        int at = m_at.load(std::memory_order_relaxed);
        QVariant value = item->ReadData(role, at);
        m_at.store(at, std::memory_order_relaxed);
        return value;
    }

private:
    mutable std::atomic<int> m_at{-1};
};
