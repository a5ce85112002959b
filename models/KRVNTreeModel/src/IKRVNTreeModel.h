/*
 * Declares the abstract contract of a one-column list model whose rows are KRVNTreeItem objects,
 * addressed by row number or by item id. The tree comes from the items: each may carry a child
 * model, which is why several look-ups take includeChildModel. Operations cover reading, sorting,
 * editing and asking for derived views (partial, group, filter, paging), which come back as
 * QObject pointers. Roles can mostly be given by number or by name. Everything but the constructor
 * and destructor is pure virtual, so storage, ownership and row signals are the implementing
 * class's job.
 */
#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "KRVNTreeItem.h"
#include "KRVNTreeModelGlobal.h"

// Merges an incoming item (first) into the present item with the same id (second).
using KRVNDuplicatedItemHandler = std::function<void(const QObject*, QObject*)>;
// Decides whether an item passes a user-defined rule value (used by the user-filtered views).
using KRVNUserFilter = std::function<bool(const QObject*, const QVariant&)>;
// True when the first value sorts before the second.
using KRVNLessThan = std::function<bool(const QVariant&, const QVariant&)>;

// The interface through which plug-ins and views reach a tree model. It carries no meta-object of
// its own; the QML-visible surface is declared on KRVNTreeModel. The order of the operations below
// is part of the binary interface with the plug-ins: add new ones only at the end.
class KRVNTREEMODEL_EXPORT IKRVNTreeModel : public QAbstractListModel
{
public:
    // Construction flags, a bit set given to CreateKRVNTreeModel.
    enum ConstructFlag
    {
        // The values are separate bits, so flags combine with |: ItemsNotOwned |
        // HandleDuplicatedItems is 2 | 4 = 6. A further flag needs the next free bit, 8.
        JSOwnership = 1,            // the QML engine owns the model
        ItemsNotOwned = 2,          // items are shared: removing never deletes them
        HandleDuplicatedItems = 4,  // an added item whose id is present is merged into it
    };
    // The enumerators count up from 0, so SubStr is 6 and InsensitiveSubStr is 7. One inserted in
    // the middle would shift the later numbers under plug-ins already compiled with the old ones.
    enum FilterRuleColne { Eq = 0, Ne, Ge, Gt, Le, Lt, SubStr, InsensitiveSubStr };
    enum SortFlagColne { None = 0, KeepSorting = 1, RecursiveKeepSorting = 2 };
    enum NewItemAddedPosition { POS_TAIL = 0, POS_HEAD = 1 };

    explicit IKRVNTreeModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    ~IKRVNTreeModel() override = default;

    virtual QString FindItemID(int row) const = 0;                                          // 1
    // KRVNTreeItem::SetID calls EnsureIndex on the models listing the item before the id changes,
    // so that they can still file it under its old id.
    virtual int FindItemRow(const QString& id) const = 0;                                   // 2
    virtual QVariant FindItemValue(int row, int role) const = 0;                            // 3
    virtual QVariant FindItemValue(int row, const QString& roleName) const = 0;             // 4
    virtual QVariant FindItemValue(const QString& id, int role) const = 0;                  // 5
    virtual QVariant FindItemValue(const QString& id, const QString& roleName) const = 0;   // 6
    virtual QVariant FindItemValueEx(const QString& id, int role, bool includeChildModel) const = 0;  // 7
    virtual QVariant FindItemValueEx(const QString& id, const QString& roleName,
                                     bool includeChildModel) const = 0;                     // 8
    // The ids go into the caller's list, passed by reference. The method is not const, so it needs
    // a non-const model.
    virtual void GetAllIDs(QList<QString>& ids, bool includeChildModel) = 0;                // 9
    virtual void SetPartialModelCount(int count) = 0;                                       // 10
    // This class has no Q_OBJECT, so qobject_cast cannot target it; cast a returned view to
    // KRVNTreeModel, as GroupModelImp does with child models.
    virtual QObject* GetPartialModel(int count) = 0;                                        // 11
    // The comparison must be a strict order, false for equal values (3 against 3) whichever comes
    // first; standard sorting algorithms have undefined behaviour otherwise. An empty
    // std::function throws when called.
    virtual void SortByRole(int role, bool ascending, KRVNLessThan pfLessThan) = 0;         // 12
    virtual void SortByRole(const QString& roleName, bool ascending, KRVNLessThan pfLessThan) = 0;  // 13
    virtual void SortByRoleAndKeep(int role, bool ascending, KRVNLessThan pfLessThan) = 0;  // 14
    virtual void SortByRoleAndKeep(const QString& roleName, bool ascending,
                                   KRVNLessThan pfLessThan) = 0;                            // 15
    virtual void SortByRoleByQMLFunction(int role, bool ascending, QString fileName,
                                         QString compareFunctionName) = 0;                  // 16
    virtual void SortByRoleByQMLFunction(const QString& roleName, bool ascending, QString fileName,
                                         QString compareFunctionName) = 0;                  // 17
    virtual void SortByRoleByScriptFunction(int role, bool ascending, QString fileName,
                                            QString compareFunctionName) = 0;               // 18
    virtual void SortByRoleByScriptFunction(const QString& roleName, bool ascending, QString fileName,
                                            QString compareFunctionName) = 0;               // 19
    virtual void SortByRules(const QVariantList& rules, int flag) = 0;                      // 20
    // Qt's beginMoveRows takes the row to insert before, counted before the move: for row 1 to end
    // up at row 3 it is told 4.
    virtual void MoveRow(int sourceRowIndex, int destinationRowIndex) = 0;                  // 21
    virtual QVariantMap get(int index) = 0;                                                 // 22
    virtual void clear() = 0;                                                               // 23
    // One item may be listed by several models. GroupModelImp puts the source's own items into
    // member models made with ItemsNotOwned, so that taking a member out does not delete the
    // source's item.
    virtual bool InsertItem(int row, KRVNTreeItem* item) = 0;                               // 24
    virtual bool AppendItem(KRVNTreeItem* item) = 0;                                        // 25
    // Prefer this to repeated AppendItem calls for many items; GroupModelImp fills each member
    // model in one batch this way.
    virtual bool AppendItemsList(QList<KRVNTreeItem*> items) = 0;                           // 26
    virtual bool PrependItem(KRVNTreeItem* item) = 0;                                       // 27
    virtual bool PrependItemsList(QList<KRVNTreeItem*> items) = 0;                          // 28
    virtual bool ReplaceItemsList(QList<KRVNTreeItem*> items) = 0;                          // 29
    // The item is mutable though the model is const: SetName or SetValue with a new value notifies
    // the models listing it.
    virtual KRVNTreeItem* FindItem(int row) const = 0;                                      // 30
    virtual KRVNTreeItem* FindItem(const QString& id, bool includeChildModel) const = 0;    // 31
    virtual void RemoveAll() = 0;                                                           // 32
    virtual bool RemoveOne(const QString& id) = 0;                                          // 33
    virtual bool Remove(const QStringList& idList) = 0;                                     // 34
    // Both ends are included: GroupModelImp removes a single row with Remove(r, r), and Remove(2,
    // 4) covers three rows.
    virtual bool Remove(int rowH, int rowT) = 0;                                            // 35
    virtual int FirstPartialModelRow() const = 0;                                           // 36
    virtual void SetFirstPartialModelRow(int row) = 0;                                      // 37
    virtual void ClearAllSourceContainer() = 0;                                             // 38
    virtual QObject* GetGroupModel(int role, bool keepSortWithSource) = 0;                  // 39
    virtual QObject* GetGroupModel(const QString& roleName, bool keepSortWithSource) = 0;   // 40
    // In GroupModelImp this returns false once the source is gone, and true without regrouping
    // when the role is unchanged. Overriding one overload hides the other in the derived class
    // unless it is overridden too or brought in by a using declaration.
    virtual bool UpdateGroupRole(int role) = 0;                                             // 41
    virtual bool UpdateGroupRole(const QString& roleName) = 0;                              // 42
    virtual QObject* GetFilterModel(QVariantList filterRules, bool orAllRules, int newItemPos) = 0;  // 43
    virtual bool UpdateFilterRules(QVariantList filterRules, bool orAllRules) = 0;          // 44
    virtual QObject* GetFilterModelByUserDefinedRules(QVariant filterRules, int newItemPos) = 0;  // 45
    virtual bool UpdateUserDefinedFilterRules(QVariant filterRules) = 0;                    // 46
    // The page size is unsigned, so an int of -1 arrives as 4294967295 where unsigned int has 32
    // bits.
    virtual QObject* GetPagingModel(unsigned int numPerPage) = 0;                           // 47
    virtual int page() const = 0;                                                           // 48
    virtual void setPage(int page) = 0;                                                     // 49
    virtual int totalPage() const = 0;                                                      // 50
    // The list is handed out by mutable reference. Changing it directly emits no rowsInserted or
    // rowsRemoved, so views that follow those signals, such as GroupModelImp, do not see the
    // change.
    virtual QList<KRVNTreeItem*>& GetModelItemList() = 0;                                   // 51
};
