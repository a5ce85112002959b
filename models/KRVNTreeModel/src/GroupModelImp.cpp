#include "GroupModelImp.h"

#include "MyVariant.h"

GroupModelImp::GroupModelImp(KRVNTreeModel* source, int role, bool keepSortWithSource)
    // Group rows carry only id, name and the member model, under the base role names; the source's
    // table may number its own roles there (a camera list has valueRole at 259).
    : KRVNTreeModel(nullptr, QHash<int, QByteArray>(), JSOwnership, {}, {}),
      m_source(source), m_keepSortWithSource(keepSortWithSource)
{
    if (!source)
        return;
    RelayResetAndLayoutOf(source);
    connect(source, &QAbstractItemModel::dataChanged, this, &GroupModelImp::SourceModelDataChangedHandler);
    connect(source, &QAbstractItemModel::rowsInserted, this, &GroupModelImp::SourceModelItemAddedHandler);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GroupModelImp::NoteLeavingItems);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &GroupModelImp::SourceModelItemRemovedHandler);
    connect(source, &KRVNTreeModel::allItemRemoved, this, &GroupModelImp::SourceModelAllItemRemovedHandler);
    UpdateGroupRole(role);
}

bool GroupModelImp::UpdateGroupRole(int role)
{
    if (!m_source)
        return false;
    if (role != m_groupRole)
        GenGroupModel(role);
    return true;
}

bool GroupModelImp::UpdateGroupRole(const QString& roleName)
{
    if (!m_source)
        return false;
    return UpdateGroupRole(m_source->RoleOfName(roleName));
}

KRVNTreeModel* GroupModelImp::MakeMemberModel() const
{
    // Members are the source's items: the member model never deletes them. The member model is the
    // group model's child: handed to QML (childModelRole through FindItemValue) it is not taken over
    // by the JS collector, which would delete it while its group row still holds it.
    return new KRVNTreeModel(const_cast<GroupModelImp*>(this), m_source ? m_source->roleNames() : roleNames(),
                             ItemsNotOwned, {}, {});
}

KRVNTreeModel* GroupModelImp::MemberModelOf(const QString& text) const
{
    const KRVNTreeItem* group = Lookup(text, false);
    return group ? qobject_cast<KRVNTreeModel*>(group->GetChildModel()) : nullptr;
}

QString GroupModelImp::GroupTextOf(const KRVNTreeItem* item) const
{
    // Values with the same text share a group (the number 5 and the text "5"); no value: "".
    return MyVariant(m_groupSlot.Read(item, m_groupRole)).toString();
}

const GroupModelImp::Record* GroupModelImp::RecordOf(const KRVNTreeItem* item) const
{
    auto it = m_records.constFind(item);
    return (it != m_records.cend() && it->guard) ? &it.value() : nullptr;
}

QObject* GroupModelImp::GetGroupChildModel(const QString& text)
{
    if (KRVNTreeModel* members = MemberModelOf(text))
        return members;
    KRVNTreeModel* members = MakeMemberModel();
    AppendItem(new KRVNTreeItem(text, text, members));
    return members;
}

bool GroupModelImp::AddOneToGroupChildModel(int, const QString& text, KRVNTreeItem* item)
{
    if (!item)
        return false;
    static_cast<KRVNTreeModel*>(GetGroupChildModel(text))->AppendItem(item);
    m_records.insert(item, Record{item, item->GetID(), text});
    return true;
}

void GroupModelImp::TakeFromGroup(KRVNTreeItem* item, const QString& text)
{
    KRVNTreeModel* members = MemberModelOf(text);
    if (!members)
        return;
    const int r = members->RowOfItem(item);
    if (r >= 0)
        members->Remove(r, r);
    if (members->rowCount() == 0)
        RemoveOne(text);
}

bool GroupModelImp::RemoveOneFromGroupChildModel(int, const QString& text, const QString& id)
{
    KRVNTreeModel* members = MemberModelOf(text);
    if (!members)
        return false;
    KRVNTreeItem* item = members->Lookup(id, false);
    if (item)
        m_records.remove(item);
    members->RemoveOne(id);
    if (members->rowCount() == 0)
        RemoveOne(text);
    return true;
}

void GroupModelImp::GenGroupModel(int role)
{
    m_groupRole = role;
    RemoveAll();
    m_records.clear();
    KRVNTreeModel* source = m_source;
    if (!source)
        return;
    QHash<QString, KRVNTreeItem*> groups;
    QList<KRVNTreeItem*> newGroups;
    QHash<KRVNTreeItem*, QList<KRVNTreeItem*>> members;
    for (int r = 0; r < source->rowCount(); ++r) {
        KRVNTreeItem* item = source->ItemAt(r);
        if (!item)
            continue;
        const QString text = GroupTextOf(item);
        KRVNTreeItem*& group = groups[text];
        if (!group) {
            group = new KRVNTreeItem(text, text, MakeMemberModel());
            newGroups.append(group);
        }
        members[group].append(item);
        m_records.insert(item, Record{item, item->GetID(), text});
    }
    // Each member model is filled in one batch before anyone sees it.
    for (KRVNTreeItem* group : qAsConst(newGroups))
        static_cast<KRVNTreeModel*>(group->GetChildModel())->AppendItemsList(members.value(group));
    AppendItemsList(newGroups);
}

// ---- following the source ----------------------------------------------------------------------

void GroupModelImp::SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    KRVNTreeModel* source = m_source;
    if (!source || topLeft.row() < 0 || bottomRight.row() < 0)
        return;
    if (m_keepSortWithSource) {
        GenGroupModel(m_groupRole);
        return;
    }
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        KRVNTreeItem* item = source->ItemAt(r);
        if (!item)
            continue;
        const QString text = GroupTextOf(item);
        const Record* record = RecordOf(item);
        const QString oldId = record ? record->id : QString();
        const QString oldText = record ? record->text : QString();
        if (record && oldText == text && oldId == item->GetID())
            continue;
        // An item the view has not grouped (it came without an insertion notice) joins its group.
        if (!record) {
            AddOneToGroupChildModel(r, text, item);
            continue;
        }
        if (!MemberModelOf(oldText))
            continue;  // its old group is gone: the item stays where it is
        TakeFromGroup(item, oldText);
        m_records.remove(item);
        AddOneToGroupChildModel(r, text, item);
    }
}

void GroupModelImp::SourceModelItemAddedHandler(const QModelIndex&, int start, int end)
{
    KRVNTreeModel* source = m_source;
    if (!source || start < 0 || end < 0)
        return;
    if (m_keepSortWithSource) {
        GenGroupModel(m_groupRole);
        return;
    }
    for (int r = start; r <= end; ++r) {
        if (KRVNTreeItem* item = source->ItemAt(r))
            AddOneToGroupChildModel(r, GroupTextOf(item), item);
    }
}

void GroupModelImp::NoteLeavingItems(const QModelIndex&, int start, int end)
{
    KRVNTreeModel* source = m_source;
    if (!source)
        return;
    for (int r = std::max(start, 0); r <= end; ++r) {
        if (KRVNTreeItem* item = source->ItemAt(r))
            m_leaving.append(item);
    }
}

void GroupModelImp::SourceModelItemRemovedHandler(const QModelIndex&, int start, int end)
{
    // The items noted when the removal was announced leave their groups, whichever rows they had
    // when they were grouped.
    QList<KRVNTreeItem*> leaving;
    leaving.swap(m_leaving);
    if (!m_source || start < 0 || end < 0 || start > end)
        return;
    for (KRVNTreeItem* item : qAsConst(leaving)) {
        const Record* record = RecordOf(item);
        if (!record)
            continue;
        const QString text = record->text;
        if (!MemberModelOf(text))
            continue;
        TakeFromGroup(item, text);
        m_records.remove(item);
    }
}

void GroupModelImp::SourceModelAllItemRemovedHandler()
{
    RemoveAll();
    m_records.clear();
}
