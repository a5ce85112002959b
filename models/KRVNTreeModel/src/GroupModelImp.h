#pragma once
#include <QHash>
#include <QPointer>
#include <QVariant>

#include "KRVNTreeModel.h"

// A live view of another tree model (its source) with one row per distinct text of one role's
// value: each group row has id and name equal to the text and lists its members (the source's own
// items) in a member model under childModelRole. Example, grouped by colour:
//     source  a:red  b:blue  c:red          ->   red [a, c]   blue [b]
//     b becomes red                         ->   red [a, c, b]            (blue is gone)
//     d:green inserted                      ->   red [a, c, b]   green [d]
// With keepSortWithSource every source data change and insertion regroups everything, so groups and
// members follow the source's order (as over a paged view).
// Cost: a regrouping walks the source once with one hash look-up per row; an incremental change
// touches only the changed rows.
//
// Members are followed by identity: the view notes which items leave when the source announces a
// removal and takes exactly those out of their groups, whatever rows moved before. The source is
// held by a guarded pointer; once it is gone the view is empty and inert.
class KRVNTREEMODEL_EXPORT GroupModelImp : public KRVNTreeModel
{
    Q_OBJECT
public:
    GroupModelImp(KRVNTreeModel* source, int role, bool keepSortWithSource);

    using KRVNTreeModel::UpdateGroupRole;
    bool UpdateGroupRole(int role) override;
    bool UpdateGroupRole(const QString& roleName) override;

    // The member model of the group with this text, made (with its group row at the end of the view)
    // when there is none.
    QObject* GetGroupChildModel(const QString& text);
    // Puts an item at the end of the group with this text and records it there.
    bool AddOneToGroupChildModel(int row, const QString& text, KRVNTreeItem* item);
    // Takes the member with this id out of the group with this text; an emptied group row goes.
    bool RemoveOneFromGroupChildModel(int row, const QString& text, const QString& id);
    // Regroups every source item by role.
    void GenGroupModel(int role);

    int GroupRole() const { return m_groupRole; }
    bool KeepSortWithSource() const { return m_keepSortWithSource; }

public slots:
    void SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void SourceModelItemAddedHandler(const QModelIndex& parent, int start, int end);
    void SourceModelItemRemovedHandler(const QModelIndex& parent, int start, int end);
    void SourceModelAllItemRemovedHandler();

private:
    // Where an item was grouped: its id then and its group's text. The guard tells a record of a
    // deleted item from one of a new item made at the same address.
    struct Record
    {
        QPointer<KRVNTreeItem> guard;
        QString id;
        QString text;
    };

    KRVNTreeModel* MakeMemberModel() const;
    KRVNTreeModel* MemberModelOf(const QString& text) const;
    QString GroupTextOf(const KRVNTreeItem* item) const;
    // The record of an item, if it has a live one.
    const Record* RecordOf(const KRVNTreeItem* item) const;
    // Takes an item out of the group with this text (by identity); drops the group row when empty.
    void TakeFromGroup(KRVNTreeItem* item, const QString& text);
    void NoteLeavingItems(const QModelIndex& parent, int start, int end);

    QPointer<KRVNTreeModel> m_source;
    bool m_keepSortWithSource = false;
    int m_groupRole = -1;
    // Where the members hold the group role's value (rows of one source are mostly alike).
    KRVNValueSlot m_groupSlot;
    QHash<const KRVNTreeItem*, Record> m_records;
    // Items of the rows the source is about to remove.
    QList<KRVNTreeItem*> m_leaving;
};
