#pragma once
// The nodes of one model by their value of one role (the node id), kept current as the model
// changes, so that asking for a node is a hash look-up instead of a walk of the model.
//
// Two kinds of model are read, and told apart by what they are, not by the calls they happen to
// offer: a tree (children are rows under a row), and a tree of list models (a list model's row
// carries its children as a list model of their own in "childModelRole", as the tree-model
// library's lists do). The child lists are watched like the model itself.
//
//   model                       index ("idRole")
//   S_1                         "S_1"     -> S_1
//     S_1/C_1  (child list)     "S_1/C_1" -> S_1/C_1 in S_1's child list
//   C_1                         "C_1"     -> C_1
//
// Keeping current: inserted rows are filed with their subtrees (at once when a look-up comes from
// another receiver of the insertion, such as a view making the new row's delegate, before this
// index heard of it) and removed ones unfiled as they go; moves and layout changes need nothing (the nodes are held as persistent indexes, which the
// model moves); a reset, or a data change that gives a row another id or another child list, makes
// the next look-up rebuild the whole index (one walk). A look-up checks that the node found still
// carries the id, and rebuilds once when it does not (a model that changed without telling).
//
// A node is filed under its id role's value as text, as a recursive QAbstractItemModel::match with
// Qt::MatchFixedString compares it (a node without a value is filed under the empty text, which is
// also the signed-in station's id). Several nodes may carry the same id: the look-up answers the
// first in depth-first order (a node before its children, children before the next sibling), as
// that match from the first row would; removing it makes the next one answer.
//
// Cost: building is one visit per node and one persistent index each (which the model itself
// updates on every removal of its rows: Qt walks a model's persistent indexes then). A look-up is
// one hash probe and one read of the id role. The models must live on the index's thread.
#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include "NodeIndexGlobal.h"

class NODEINDEX_EXPORT NodeIndex : public QObject
{
    Q_OBJECT
public:
    // Indexes `model` by `idRole`; the index lives as long as its parent (or until deleted).
    NodeIndex(QAbstractItemModel* model, int idRole, QObject* parent = nullptr);
    ~NodeIndex() override;

    // The index of `model` by `idRole` that every asker shares: made on the first ask, owned by the
    // model (it goes with the model).
    static NodeIndex* of(QAbstractItemModel* model, int idRole);

    QAbstractItemModel* model() const { return m_root; }
    int idRole() const { return m_idRole; }

    // The node carrying `id` (in the model itself or in one of its child lists); invalid when none.
    QModelIndex find(const QString& id);
    bool contains(const QString& id) { return find(id).isValid(); }
    // The nodes filed (every node once).
    int count();
    // The ids carried by at least one node, in no particular order.
    QStringList ids();

    // The role a list model's rows carry their child list in.
    static const char* childModelRoleName() { return "childModelRole"; }
    // The child-list "role" of the tree-model library's lists, read by name through their items.
    static constexpr int LibraryChildRole = -2;

private:
    struct Source
    {
        QPersistentModelIndex owner;  // the row whose child list this is; invalid for the model itself
        int childRole = -1;           // a list model's child-list role (or LibraryChildRole), -1 for a tree
        QVector<QMetaObject::Connection> links;
    };

    // Rows announced by rowsAboutToBeInserted and not yet filed.
    struct Pending
    {
        QAbstractItemModel* model = nullptr;
        QPersistentModelIndex parent;
        bool parentValid = false;
        int first = 0, last = -1, rowsBefore = 0;
    };

    void ensureBuilt();
    bool takePending(const QAbstractItemModel* m, int first, int last);
    void filePending();
    void rebuild();
    void forgetAll();
    void watch(QAbstractItemModel* m, const QModelIndex& owner);
    void unwatch(QAbstractItemModel* m);
    void fileRows(QAbstractItemModel* m, const QModelIndex& parent, int first, int last);
    void fileNode(QAbstractItemModel* m, const QModelIndex& node, int childRole);
    void unfileRows(QAbstractItemModel* m, const QModelIndex& parent, int first, int last);
    void unfileNode(QAbstractItemModel* m, const QModelIndex& node, int childRole);
    void checkRows(QAbstractItemModel* m, const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QVector<int>& roles);
    bool filedAt(const QString& id, const QModelIndex& node) const;
    // Whether a child list hangs under the node.
    bool ownsList(const QModelIndex& node) const;
    QAbstractItemModel* childListOf(const QModelIndex& node, int childRole) const;
    // Rows from the top of the model down to the node, through the child lists' owners.
    QVector<int> pathOf(QModelIndex node) const;
    QModelIndex firstOf(const QString& id);

    QPointer<QAbstractItemModel> m_root;
    int m_idRole;
    bool m_stale = true;
    QHash<QString, QVector<QPersistentModelIndex>> m_nodes;
    QHash<const QAbstractItemModel*, Source> m_sources;
    QVector<Pending> m_pending;
};
