#pragma once
// The node index as the views reach it: the QML singleton "Nodes" of com.korvane.nodeindex 1.0.
// Models are named as QML holds them and roles by name; each call uses the model's shared index
// (NodeIndex::of), made on the first call for a model and id role. A missing id (undefined or
// null), a model that is no item model or a role the model does not have answer no node.
#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include "NodeIndexGlobal.h"

class NodeIndex;

class NODEINDEX_EXPORT NodeQueries : public QObject
{
    Q_OBJECT
public:
    explicit NodeQueries(QObject* parent = nullptr) : QObject(parent) {}

    // Registers the singleton once per process.
    static void RegisterQmlType();

    // The node of `model` whose `idRoleName` value is `id`; invalid when none.
    Q_INVOKABLE QModelIndex find(QObject* model, const QString& idRoleName, const QVariant& id) const;
    Q_INVOKABLE bool contains(QObject* model, const QString& idRoleName, const QVariant& id) const;
    // That node's value of `roleName`; undefined when there is no such node or role. A node of a list
    // of the tree-model library answers every value its item holds by that name.
    Q_INVOKABLE QVariant value(QObject* model, const QString& idRoleName, const QVariant& id,
                               const QString& roleName) const;

    // One entry of that node's map-valued role (a record): undefined when there is no such node or
    // role, the role's value is no map, or the map has no such key. Reads one entry instead of
    // copying the whole record into the script.
    Q_INVOKABLE QVariant field(QObject* model, const QString& idRoleName, const QVariant& id,
                               const QString& roleName, const QString& key) const;
    // Several values, or several entries of one record, of one node found once: what value() or
    // field() answers for each name, in order; an empty list when there is no such node. A view that
    // reads many facts of a node makes one call instead of a look-up a fact.
    Q_INVOKABLE QVariantList values(QObject* model, const QString& idRoleName, const QVariant& id,
                                    const QStringList& roleNames) const;
    Q_INVOKABLE QVariantList fields(QObject* model, const QString& idRoleName, const QVariant& id,
                                    const QString& roleName, const QStringList& keys) const;
    // Every id the model's nodes carry (in no particular order): for views that test many at once.
    Q_INVOKABLE QStringList ids(QObject* model, const QString& idRoleName) const;
    // The value of `roleName` of each top-level row of the model, in row order (undefined where a row
    // has none): a script that reads one role of every row makes one call instead of one a row. A
    // list of the tree-model library answers by name through its items, as value() does; a model
    // without such a role answers a list of undefined values, anything else an empty list.
    Q_INVOKABLE QVariantList column(QObject* model, const QString& roleName) const;

    // A node's value of `roleName`, as value() answers it.
    static QVariant valueAt(const QModelIndex& node, const QString& roleName);
    // One entry of a node's record, as field() answers it.
    static QVariant fieldAt(const QModelIndex& node, const QString& roleName, const QString& key);
    // The role numbered for `roleName` in the model's role table; -1 when it has none.
    static int roleOf(const QAbstractItemModel* model, const QString& roleName);
};
