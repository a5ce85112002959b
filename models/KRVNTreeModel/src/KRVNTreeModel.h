#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <memory>
#include <mutex>

#include "IKRVNRecordFields.h"
#include "IKRVNTreeModel.h"
#include "KRVNTreeModelGlobal.h"

class PartialModel;
class KRVNTreeModelWorker;

// The list model behind IKRVNTreeModel: items in row order, an id index, duplicate merging, item
// ownership and exact Qt change notifications. Changes called from another thread are carried out
// on the model thread (the thread the model lives in, thread(): it follows moveToThread) through
// KRVNTreeModelWorker, the caller blocking until they are done. A caller whose thread is asked to
// stop (QThread::requestInterruption) gives up on a change that has not started yet: false, nothing
// changed, and the change never runs.
//
// Sorting files the items in an ordered multimap (QMultiMap, equal keys in front of those filed
// before them), so views see one dataChanged over all rows instead of moves. Single-key sorts, by
// the value of one role, ascending, with equal values reversed and items without a value last:
//     a:3  b:1  c:2  d:-  e:1    ->    e:1  b:1  c:2  a:3  d:-
// Cost: n log n key comparisons (one comparator call each for the function sorts) and one map node
// per item. Adding is one list append per item; the id index is built on the first lookup after a
// batch, so a batch costs one index pass however it is read.
class KRVNTREEMODEL_EXPORT KRVNTreeModel : public IKRVNTreeModel, public IKRVNRecordFields
{
    Q_OBJECT
    Q_INTERFACES(IKRVNRecordFields)
    friend class KRVNTreeItem;
    // The views read their source's rows and books directly.
    friend class FilterModelImp;
    friend class GroupModelImp;
    friend class PagingModelImp;
    Q_PROPERTY(int firstPartialModelRow READ FirstPartialModelRow WRITE SetFirstPartialModelRow
                   NOTIFY firstPartialModelRowChanged)
    Q_PROPERTY(int count READ count NOTIFY rowCountChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int totalPage READ totalPage NOTIFY totalPageChanged)

public:
    // The same values as IKRVNTreeModel's, declared here so that QML reads them as
    // IKRVNTreeModel.<key>.
    enum FilterRuleColne
    {
        Eq = IKRVNTreeModel::Eq,
        Ne = IKRVNTreeModel::Ne,
        Ge = IKRVNTreeModel::Ge,
        Gt = IKRVNTreeModel::Gt,
        Le = IKRVNTreeModel::Le,
        Lt = IKRVNTreeModel::Lt,
        SubStr = IKRVNTreeModel::SubStr,
        InsensitiveSubStr = IKRVNTreeModel::InsensitiveSubStr
    };
    Q_ENUM(FilterRuleColne)
    enum SortFlagColne
    {
        None = IKRVNTreeModel::None,
        KeepSorting = IKRVNTreeModel::KeepSorting,
        RecursiveKeepSorting = IKRVNTreeModel::RecursiveKeepSorting
    };
    Q_ENUM(SortFlagColne)
    enum NewItemAddedPosition
    {
        POS_TAIL = IKRVNTreeModel::POS_TAIL,
        POS_HEAD = IKRVNTreeModel::POS_HEAD
    };
    Q_ENUM(NewItemAddedPosition)

    // For the QML type registration only: flags 0, default roles, no callbacks, no window view and
    // no worker (changes then run directly on the calling thread).
    KRVNTreeModel();
    KRVNTreeModel(QObject* parent, const QHash<int, QByteArray>& roles, int flags,
                  KRVNDuplicatedItemHandler duplicateHandler, KRVNUserFilter userFilter);
    ~KRVNTreeModel() override;

    // Registers "IKRVNTreeModel" 1.0 in "com.korvane.ikorvtreemodel" once per process.
    static void RegisterQmlType();

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    int Flags() const { return m_flags; }
    QThread* ModelThread() const { return thread(); }
    const KRVNUserFilter& UserFilter() const { return m_userFilter; }
    // Role number of a name in the role table; 0 when the table has no such name.
    int RoleOfName(const QString& roleName) const;

    // Reading
    Q_INVOKABLE QString FindItemID(int row) const override;
    Q_INVOKABLE int FindItemRow(const QString& id) const override;
    // One entry of the record (a map) a row's value of a role is, as FindItemValue's answer holds it,
    // read without composing the map where the row's item can (KRVNTreeItem::ReadField): true with
    // the entry (invalid when the record lacks the key); false when the caller must read the value.
    bool ReadItemField(int row, int role, const QString& key, QVariant* value) const;
    bool ReadItemField(int row, const QString& roleName, const QString& key, QVariant* value) const;
    // The same for an index of this list (IKRVNRecordFields).
    bool ReadRecordField(const QModelIndex& index, int role, const QString& key, QVariant* value) const override;
    Q_INVOKABLE QVariant FindItemValue(int row, int role) const override;
    Q_INVOKABLE QVariant FindItemValue(int row, const QString& roleName) const override;
    Q_INVOKABLE QVariant FindItemValue(const QString& id, int role) const override;
    Q_INVOKABLE QVariant FindItemValue(const QString& id, const QString& roleName) const override;
    Q_INVOKABLE QVariant FindItemValueEx(const QString& id, int role, bool includeChildModel) const override;
    Q_INVOKABLE QVariant FindItemValueEx(const QString& id, const QString& roleName,
                                         bool includeChildModel) const override;
    Q_INVOKABLE void GetAllIDs(QList<QString>& ids, bool includeChildModel) override;
    Q_INVOKABLE QVariantMap get(int index) override;
    Q_INVOKABLE KRVNTreeItem* FindItem(int row) const override;
    Q_INVOKABLE KRVNTreeItem* FindItem(const QString& id, bool includeChildModel) const override;
    Q_INVOKABLE KRVNTreeItem* FindItem(const QString& id) const { return FindItem(id, false); }
    QList<KRVNTreeItem*>& GetModelItemList() override;

    // Window view
    Q_INVOKABLE void SetPartialModelCount(int count) override;
    Q_INVOKABLE QObject* GetPartialModel(int count) override;
    int FirstPartialModelRow() const override;
    void SetFirstPartialModelRow(int row) override;

    // Sorting
    void SortByRole(int role, bool ascending, KRVNLessThan pfLessThan) override;
    void SortByRole(const QString& roleName, bool ascending, KRVNLessThan pfLessThan) override;
    void SortByRoleAndKeep(int role, bool ascending, KRVNLessThan pfLessThan) override;
    void SortByRoleAndKeep(const QString& roleName, bool ascending, KRVNLessThan pfLessThan) override;
    Q_INVOKABLE void SortByRole(int role, bool ascending) { SortByRole(role, ascending, KRVNLessThan()); }
    Q_INVOKABLE void SortByRole(const QString& roleName, bool ascending)
    {
        SortByRole(roleName, ascending, KRVNLessThan());
    }
    Q_INVOKABLE void SortByRoleAndKeep(int role, bool ascending)
    {
        SortByRoleAndKeep(role, ascending, KRVNLessThan());
    }
    Q_INVOKABLE void SortByRoleAndKeep(const QString& roleName, bool ascending)
    {
        SortByRoleAndKeep(roleName, ascending, KRVNLessThan());
    }
    Q_INVOKABLE void SortByRoleByQMLFunction(int role, bool ascending, QString fileName,
                                             QString compareFunctionName) override;
    Q_INVOKABLE void SortByRoleByQMLFunction(const QString& roleName, bool ascending, QString fileName,
                                             QString compareFunctionName) override;
    Q_INVOKABLE void SortByRoleByScriptFunction(int role, bool ascending, QString fileName,
                                                QString compareFunctionName) override;
    Q_INVOKABLE void SortByRoleByScriptFunction(const QString& roleName, bool ascending, QString fileName,
                                                QString compareFunctionName) override;
    Q_INVOKABLE void SortByRules(const QVariantList& rules, int flag) override;
    Q_INVOKABLE void SortByRules(const QVariantList& rules) { SortByRules(rules, 0); }
    // Re-sorts by the remembered rules when keep-sorting is on.
    void KeepSortingCheck();
    // Keep-sorting state: the flag (0 off) and the remembered rules.
    int SortFlag() const { return m_sortFlag; }
    QVariantList SortRules() const { return m_sortRules; }

    // Changing (handed to the model thread when called from elsewhere)
    Q_INVOKABLE void MoveRow(int sourceRowIndex, int destinationRowIndex) override;
    Q_INVOKABLE void clear() override;
    bool InsertItem(int row, KRVNTreeItem* item) override;
    bool AppendItem(KRVNTreeItem* item) override;
    bool AppendItemsList(QList<KRVNTreeItem*> items) override;
    bool PrependItem(KRVNTreeItem* item) override;
    bool PrependItemsList(QList<KRVNTreeItem*> items) override;
    bool ReplaceItemsList(QList<KRVNTreeItem*> items) override;
    // Takes the given list as the whole content with at most one insert or remove pair plus one
    // dataChanged over all rows. Items are not connected to EmitValueChange and not re-sorted.
    bool ReplaceItemsListEx(QList<KRVNTreeItem*> items);
    Q_INVOKABLE void RemoveAll() override;
    Q_INVOKABLE bool RemoveOne(const QString& id) override;
    Q_INVOKABLE bool Remove(const QStringList& idList) override;
    Q_INVOKABLE bool Remove(int rowH, int rowT) override;
    void ClearAllSourceContainer() override;

    // Views (the plain model has none of its own state for these)
    Q_INVOKABLE QObject* GetGroupModel(int role, bool keepSortWithSource) override;
    Q_INVOKABLE QObject* GetGroupModel(const QString& roleName, bool keepSortWithSource) override;
    Q_INVOKABLE QObject* GetGroupModel(int role) { return GetGroupModel(role, false); }
    Q_INVOKABLE QObject* GetGroupModel(const QString& roleName) { return GetGroupModel(roleName, false); }
    Q_INVOKABLE bool UpdateGroupRole(int role) override;
    Q_INVOKABLE bool UpdateGroupRole(const QString& roleName) override;
    Q_INVOKABLE QObject* GetFilterModel(QVariantList filterRules, bool orAllRules, int newItemPos) override;
    Q_INVOKABLE QObject* GetFilterModel(QVariantList filterRules, bool orAllRules)
    {
        return GetFilterModel(filterRules, orAllRules, POS_TAIL);
    }
    Q_INVOKABLE QObject* GetFilterModel(QVariantList filterRules) { return GetFilterModel(filterRules, true); }
    Q_INVOKABLE QObject* GetFilterModel() { return GetFilterModel(QVariantList()); }
    Q_INVOKABLE bool UpdateFilterRules(QVariantList filterRules, bool orAllRules) override;
    Q_INVOKABLE bool UpdateFilterRules(QVariantList filterRules) { return UpdateFilterRules(filterRules, true); }
    Q_INVOKABLE bool UpdateFilterRules() { return UpdateFilterRules(QVariantList()); }
    Q_INVOKABLE QObject* GetFilterModelByUserDefinedRules(QVariant filterRules, int newItemPos) override;
    Q_INVOKABLE QObject* GetFilterModelByUserDefinedRules(QVariant filterRules)
    {
        return GetFilterModelByUserDefinedRules(filterRules, POS_TAIL);
    }
    Q_INVOKABLE QObject* GetFilterModelByUserDefinedRules()
    {
        return GetFilterModelByUserDefinedRules(QVariant());
    }
    Q_INVOKABLE bool UpdateUserDefinedFilterRules(QVariant filterRules) override;
    Q_INVOKABLE bool UpdateUserDefinedFilterRules() { return UpdateUserDefinedFilterRules(QVariant()); }
    Q_INVOKABLE QObject* GetPagingModel(unsigned int numPerPage) override;
    int page() const override;
    Q_INVOKABLE void setPage(int page) override;
    int totalPage() const override;

public slots:
    void EmitValueChange();

signals:
    void rowCountChanged();
    void firstPartialModelRowChanged();
    void itemsRemoved(QStringList idList);
    void allItemRemoved();
    void filterModelChanged();
    void pageChanged(int page);
    void totalPageChanged(int totalPage);

protected:
    bool OnModelThread() const;
    // Wraps items for a hand-off; items the calling thread owns move to the model thread first so
    // that their deferred deletes and signals belong to the model thread.
    QVariant WrapItem(KRVNTreeItem* item) const;
    QVariantList WrapItems(const QList<KRVNTreeItem*>& items) const;

    // Files every item added since the last lookup under its id. Called by every reader and
    // changer of the index first, and by an item before its id changes.
    void EnsureIndex() const;
    void IndexItem(KRVNTreeItem* item) const;
    // Files items on the next lookup, in this order.
    void IndexLater(const QList<KRVNTreeItem*>& items);
    void UnindexItem(KRVNTreeItem* item);
    int RowOfItem(const KRVNTreeItem* item) const;
    // Makes the item's changes reach this model (once, however often it is listed).
    void ConnectItem(KRVNTreeItem* item);
    // Whether this model's list holds the item (by identity; the item keeps the book).
    bool Lists(const KRVNTreeItem* item) const;
    void DisconnectItem(KRVNTreeItem* item);
    // An item deleted while listed: drop it from the books so that nothing reaches it later.
    void ForgetItem(KRVNTreeItem* item);
    // Resets every item's row hint to its row after the rows were reordered.
    void RenumberRows();
    // Places the items filed under single-value keys, the items without a value last in row order.
    template <typename MakeKey>
    void PlaceBySingleKey(int role, MakeKey makeKey);
    // The item at a row and the item of an id, without the QML ownership mark; the views that read
    // through to their source answer with the source's items.
    virtual KRVNTreeItem* ItemAt(int row) const;
    virtual KRVNTreeItem* Lookup(const QString& id, bool includeChildModel) const;
    // dataChanged over every row, with an empty role list.
    void EmitAllRowsChanged();
    // The end of a model reset without its "about to" (the rows already are as they will be).
    void EmitModelResetOnly();
    // A view over another model passes that model's reset and layout change on as its own, its own
    // rows unchanged.
    void RelayResetAndLayoutOf(QAbstractItemModel* source);
    // Marks an item as the program's before QML sees it, so that the engine never collects it.
    static KRVNTreeItem* HandToQml(KRVNTreeItem* item);
    void MergeDuplicate(const KRVNTreeItem* incoming, KRVNTreeItem* present);
    void PlaceItem(int row, KRVNTreeItem* item);
    // Appends new rows (not empty) with one insertion pair; no keep-sorting, no rowCountChanged.
    void AppendNewRows(const QList<KRVNTreeItem*>& fresh);
    bool AbsorbDuplicate(KRVNTreeItem* item);
    void ReleaseItem(KRVNTreeItem* item);
    // An item that left the list: released when this model owns it, else only unlinked.
    void LetGo(KRVNTreeItem* item);
    void ReleaseChildModel(QObject* child);
    bool OwnsItems() const { return !(m_flags & ItemsNotOwned); }
    void RemoveAllExcept(const QSet<KRVNTreeItem*>& keep);
    void EmitValueChangeOf(const KRVNTreeItem* item);

    int m_flags = 0;
    KRVNDuplicatedItemHandler m_duplicateHandler;
    KRVNUserFilter m_userFilter;
    QHash<int, QByteArray> m_roles;
    QList<KRVNTreeItem*> m_items;
    // Lookup by id; built on demand (EnsureIndex) from m_unindexed, the items added since, in the
    // order they were added so that a later item with the same id wins. Readers on several threads
    // may build it at the same time: m_indexLock serialises them.
    mutable QHash<QString, KRVNTreeItem*> m_index;
    // The key under which each indexed item is filed, so that an item that leaves the list takes its
    // index entry with it even after its id changed.
    mutable QHash<KRVNTreeItem*, QString> m_indexedKey;
    mutable QList<KRVNTreeItem*> m_unindexed;
    mutable std::mutex m_indexLock;
    // Made by the full constructor (not the QML type's): the model has a window view and hands
    // other threads' changes to its own thread. Both parts are made on first use.
    bool m_full = false;
    // The window view (GetPartialModel); null for the QML type's models.
    PartialModel* Window();
    KRVNTreeModelWorker* Worker();
    std::once_flag m_windowMade;
    std::once_flag m_workerMade;
    std::shared_ptr<PartialModel> m_partial;
    std::shared_ptr<KRVNTreeModelWorker> m_worker;
    int m_sortFlag = 0;
    QVariantList m_sortRules;
};
