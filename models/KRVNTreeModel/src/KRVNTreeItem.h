#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVarLengthArray>
#include <QVariantMap>

#include "KRVNTreeModelGlobal.h"

// One row of a tree model: an id (the key a model indexes it by), a display name, an optional child
// model of the same library (not owned) and a value map that mirrors the three fields under
// "idRole", "nameRole" and "childModelRole". Item types of plug-ins derive from it and number their
// own roles from 261 upwards.
//
// Cost: an item is a QObject and three fields; the value map is composed when asked for. The models
// that list an item are noted in the item itself, so a change reaches them without a connection
// (a derived type, which may emit valueChanged itself, has one connection to itself, made once).
class KRVNTreeModel;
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
    ~KRVNTreeItem() override;

    Q_INVOKABLE virtual QVariant getData(int role) const;
    Q_INVOKABLE virtual QVariant getData(const QString& roleName) const;
    Q_INVOKABLE virtual void setData(int role, const QVariant& value);
    Q_INVOKABLE virtual void setData(const QString& roleName, const QVariant& value);

    QString GetID() const { return m_id; }
    QString GetName() const { return m_name; }
    QObject* GetChildModel() const { return m_childModel; }
    // The value map: the item's extra keys and the three mirrored ones.
    QVariantMap GetJsonValue() const;

    void SetID(const QString& id);
    void SetName(const QString& name);
    void SetChildModel(QObject* model);
    void SetJsonValue(const QVariantMap& map);

    // Role number of one of the three names every item knows ("idRole", "nameRole",
    // "childModelRole"); 0 for any other name.
    static int RoleOfName(const QString& roleName);

signals:
    void valueChanged();
    void childModelValueChanged();

private:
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
    QVariantMap m_extra;
    // The models whose lists hold this item (usually one, or a source and a view).
    QVarLengthArray<KRVNTreeModel*, 2> m_models;
    bool m_listening = false;
    // The row a model last found this item at: lets a model find the row of a changed item without
    // scanning its whole list. Only a hint; models check it before use.
    mutable int m_rowHint = -1;
    friend class KRVNTreeModel;
};
