#pragma once
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <memory>

#include "KRVNTreeModel.h"

// A live filtered view of another tree model (its source): the source's own items that pass a
// filter, in source order, kept up to date as the source changes. The filter is a rule list or the
// user filter of the source's creator fed with a rule value. Example, rules
// [{"RoleName": "nameRole", "Rule": InsensitiveSubStr, "Value": "cam"}]:
//     source  a:"Cam1"  b:"door"  c:"cam2"     ->   view  a:"Cam1"  c:"cam2"
//     source  b renamed "camera"               ->   view  a  c  b   (appended)
// An item that fails is still listed when a child (or grandchild) in its child model passes.
// Cost: regeneration tests every source row once (plus the children of failing items); a source
// data change tests the changed rows only. Reading childModelRole makes a new child view each time.
//
// The source is held by a guarded pointer: views belong to the QML engine and may outlive it. Once
// the source is gone the view is empty (the source's destruction empties it first), look-ups answer
// empty values, handlers do nothing and regeneration fails.
class KRVNTREEMODEL_EXPORT FilterModelImp : public KRVNTreeModel
{
    Q_OBJECT
public:
    FilterModelImp(KRVNTreeModel* source, const QVariantList& rules, bool orAllRules, int newItemPos);
    FilterModelImp(KRVNTreeModel* source, KRVNUserFilter userFilter, const QVariant& userRules, int newItemPos);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant FindItemValue(int row, int role) const override;
    QVariant FindItemValue(int row, const QString& roleName) const override;
    QVariant FindItemValue(const QString& id, int role) const override;
    QVariant FindItemValue(const QString& id, const QString& roleName) const override;
    QVariant FindItemValueEx(const QString& id, int role, bool includeChildModel) const override;
    QVariant FindItemValueEx(const QString& id, const QString& roleName, bool includeChildModel) const override;

    // The shorter forms of the base stay visible beside the overrides.
    using KRVNTreeModel::UpdateFilterRules;
    using KRVNTreeModel::UpdateUserDefinedFilterRules;
    bool UpdateFilterRules(QVariantList filterRules, bool orAllRules) override;
    bool UpdateUserDefinedFilterRules(QVariant filterRules) override;

    // The view's test of one item: the user filter with the rule value in a user-filter view, else
    // MatchRule with the stored rule list.
    bool IsMatchRule(const KRVNTreeItem* item) const;
    // Whether the item passes the rule list (or one of its descendants passes this view's test).
    bool MatchRule(const KRVNTreeItem* item, const QVariantList& rules, bool orAllRules) const;

    KRVNTreeModel* Source() const { return m_source; }
    // A rule list read once (values, texts, versions) for testing many items.
    struct Check;
    struct Entry;
    struct CompiledRules;
    QVariantList Rules() const { return m_rules; }
    bool OrAllRules() const { return m_orAllRules; }

public slots:
    void SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void SourceModelItemAddedHandler(const QModelIndex& parent, int start, int end);
    void SourceModelItemsRemovedHandler(const QStringList& idList);
    void SourceModelAllItemRemovedHandler();
    void ChildModelValueChangedHandler();
    void SourceModelItemRemovedHandler(const QString& id);

private:
    void Initial();
    bool Match(const KRVNTreeItem* item, const CompiledRules& rules) const;
    bool ReGenFilterModel();
    // Connects the child-model notices of an item that has a child model to this view, once.
    void WatchChildModel(KRVNTreeItem* item);
    void ChildModelValueChangedOf(KRVNTreeItem* item);
    // Takes a listed item out of the view.
    void RemoveListed(KRVNTreeItem* item);
    // A new view of the item's child model with this view's rules; null without a child model.
    KRVNTreeModel* MakeChildView(const KRVNTreeItem* item) const;
    // A look-up's answer: the child view for the child-model role, else the item's value.
    template <typename Role>
    QVariant ValueOf(const KRVNTreeItem* item, Role role) const;

    QPointer<KRVNTreeModel> m_source;
    QVariantList m_rules;
    QVariant m_userRules;
    bool m_orAllRules = true;
    KRVNUserFilter m_userFilter;
    bool m_userView = false;
    int m_newItemPos = POS_TAIL;
    std::shared_ptr<const CompiledRules> m_compiled;
    // Items whose child-model notices reach this view.
    QSet<const KRVNTreeItem*> m_watched;
};

// The two versions of a rule entry (see FilterModelImp): version 1 has "Rule" and "Value", version
// 2 a list "Rules" of {"Rule", "Value"} joined by "OrAllRules". An entry that is not a map is a
// version 2 entry without rules and fails.
KRVNTREEMODEL_EXPORT bool DoCheckWithVersionOne(const KRVNTreeItem* item, const QVariantMap& entry);
KRVNTREEMODEL_EXPORT bool DoCheckWithVersionTwo(const KRVNTreeItem* item, const QVariantMap& entry);
