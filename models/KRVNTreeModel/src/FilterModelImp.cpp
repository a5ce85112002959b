#include "FilterModelImp.h"

#include <QJSValue>
#include <QSet>

#include "MyVariant.h"
#include "ValueOrder.h"

namespace {
const QString kRoleName = QStringLiteral("RoleName");
const QString kRule = QStringLiteral("Rule");
const QString kRules = QStringLiteral("Rules");
const QString kValue = QStringLiteral("Value");
const QString kOrAllRules = QStringLiteral("OrAllRules");

bool IsAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}
bool IsInteger(const QVariant& value)
{
    return value.userType() == QMetaType::Int || value.userType() == QMetaType::LongLong;
}

qlonglong IntegerOf(const QVariant& value)
{
    return value.userType() == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                              : *static_cast<const qlonglong*>(value.constData());
}

// QML may hand a script object or array: the user filter gets plain maps and lists.
QVariant PlainValue(const QVariant& value)
{
    return value.userType() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

bool IsChildModelRole(int role)
{
    return role == KRVNTreeItem::ChildModelRole;
}

bool IsChildModelRole(const QString& roleName)
{
    return roleName == QLatin1String("childModelRole");
}

// Walks results in order: all must pass (stop at the first failure) or one suffices (stop at the
// first pass); the last evaluated result decides.
template <typename List, typename Test>
bool LastEvaluated(const List& list, bool orAll, Test test)
{
    bool last = false;
    for (const auto& element : list) {
        last = test(element);
        if (last == orAll)
            break;
    }
    return last;
}
}  // namespace

// ---- the rule document, read once per rule list --------------------------------------------------

// One comparison with the rule's value read once: its comparable form and its text (lower-cased for
// InsensitiveSubStr).
struct FilterModelImp::Check
{
    int rule = IKRVNTreeModel::Eq;
    MyVariant value;
    QString text;
    bool asciiText = true;
    bool integerValue = false;
    qlonglong integer = 0;

    explicit Check(const QVariantMap& map)
        : rule(map.value(kRule).toInt()), value(map.value(kValue)), text(value.toString())
    {
        integerValue = IsInteger(value.Value());
        if (integerValue)
            integer = IntegerOf(value.Value());
        if (rule == IKRVNTreeModel::InsensitiveSubStr)
            text = text.toLower();
        asciiText = IsAscii(text);
    }

    // I (the item's value) on the left, so that its type chooses the order.
    bool Passes(const QVariant& itemValue) const
    {
        switch (rule) {
        case IKRVNTreeModel::SubStr:
            return KeslValueOrder::Text(itemValue).contains(text, Qt::CaseSensitive);
        case IKRVNTreeModel::InsensitiveSubStr: {
            const QString haystack = KeslValueOrder::Text(itemValue);
            // Lower-casing and a case-insensitive search agree on ASCII text; anything else is
            // lower-cased as the rule says.
            if (asciiText && IsAscii(haystack))
                return haystack.contains(text, Qt::CaseInsensitive);
            return haystack.toLower().contains(text);
        }
        default:
            return Compares(itemValue);
        }
    }

    bool Compares(const QVariant& itemValue) const
    {
        // Two whole numbers of one type (the times and counts most rules compare) without the
        // general order's conversions: the same answer, as it compares them as numbers too.
        if (integerValue && itemValue.userType() == value.Value().userType()) {
            const qlonglong i = IntegerOf(itemValue);
            switch (rule) {
            case IKRVNTreeModel::Eq:
                return i == integer;
            case IKRVNTreeModel::Ne:
                return i != integer;
            case IKRVNTreeModel::Ge:
                return i >= integer;
            case IKRVNTreeModel::Gt:
                return i > integer;
            case IKRVNTreeModel::Le:
                return i <= integer;
            case IKRVNTreeModel::Lt:
                return i < integer;
            default:
                return false;
            }
        }
        const MyVariant i(itemValue);
        switch (rule) {
        case IKRVNTreeModel::Eq:
            return !(i < value) && !(i > value);
        case IKRVNTreeModel::Ne:
            return i > value || i < value;
        case IKRVNTreeModel::Ge:
            return !(i < value);
        case IKRVNTreeModel::Gt:
            return i > value;
        case IKRVNTreeModel::Le:
            return !(i > value);
        case IKRVNTreeModel::Lt:
            return i < value;
        default:
            return false;
        }
    }
};

struct FilterModelImp::Entry
{
    QString roleName;
    bool versionOne = false;
    bool orAll = false;  // version 2: one passing comparison suffices
    QVector<Check> checks;
    // Where the role's value was in the last item read (rows of a model are mostly alike).
    KRVNValueSlot slot;

    explicit Entry(const QVariantMap& map)
        : roleName(map.value(kRoleName).toString()), versionOne(map.contains(kRule)),
          orAll(map.value(kOrAllRules).toBool())
    {
        if (versionOne) {
            checks.append(Check(map));
            return;
        }
        for (const QVariant& r : map.value(kRules).toList())
            checks.append(Check(r.toMap()));
    }

    bool Passes(const KRVNTreeItem* item) const
    {
        if (versionOne)
            return checks.first().Passes(slot.Read(item, roleName));
        if (checks.isEmpty())
            return false;
        return LastEvaluated(checks, orAll, [&](const Check& c) { return c.Passes(slot.Read(item, roleName)); });
    }
};

struct FilterModelImp::CompiledRules
{
    QVector<Entry> entries;
    bool orAll = true;

    CompiledRules(const QVariantList& rules, bool orAllRules) : orAll(orAllRules)
    {
        entries.reserve(rules.size());
        for (const QVariant& e : rules)
            entries.append(Entry(e.toMap()));
    }
};

bool DoCheckWithVersionOne(const KRVNTreeItem* item, const QVariantMap& entry)
{
    QVariantMap one = entry;
    if (!one.contains(kRule))
        one.insert(kRule, 0);
    return FilterModelImp::Entry(one).Passes(item);
}

bool DoCheckWithVersionTwo(const KRVNTreeItem* item, const QVariantMap& entry)
{
    QVariantMap two = entry;
    two.remove(kRule);
    return FilterModelImp::Entry(two).Passes(item);
}

FilterModelImp::FilterModelImp(KRVNTreeModel* source, const QVariantList& rules, bool orAllRules, int newItemPos)
    : KRVNTreeModel(nullptr, source ? source->roleNames() : QHash<int, QByteArray>(), JSOwnership | ItemsNotOwned,
                    {}, {}),
      m_source(source), m_rules(rules), m_orAllRules(orAllRules), m_newItemPos(newItemPos),
      m_compiled(std::make_shared<CompiledRules>(rules, orAllRules))
{
    Initial();
}

FilterModelImp::FilterModelImp(KRVNTreeModel* source, KRVNUserFilter userFilter, const QVariant& userRules,
                               int newItemPos)
    : KRVNTreeModel(nullptr, source ? source->roleNames() : QHash<int, QByteArray>(), JSOwnership | ItemsNotOwned,
                    {}, {}),
      m_source(source), m_userRules(PlainValue(userRules)), m_userFilter(std::move(userFilter)), m_userView(true),
      m_newItemPos(newItemPos), m_compiled(std::make_shared<CompiledRules>(QVariantList(), true))
{
    Initial();
}

void FilterModelImp::Initial()
{
    KRVNTreeModel* source = m_source;
    if (!source)
        return;
    RelayResetAndLayoutOf(source);
    connect(source, &QAbstractItemModel::dataChanged, this, &FilterModelImp::SourceModelDataChangedHandler);
    connect(source, &QAbstractItemModel::rowsInserted, this, &FilterModelImp::SourceModelItemAddedHandler);
    connect(source, &KRVNTreeModel::itemsRemoved, this, &FilterModelImp::SourceModelItemsRemovedHandler);
    connect(source, &KRVNTreeModel::allItemRemoved, this, &FilterModelImp::SourceModelAllItemRemovedHandler);
    for (KRVNTreeItem* item : qAsConst(source->GetModelItemList()))
        WatchChildModel(item);
    ReGenFilterModel();
}

void FilterModelImp::WatchChildModel(KRVNTreeItem* item)
{
    // Only an item with a child model ever reports a child-model change, so only those are
    // connected, once each (a second connection would only repeat an idempotent re-test); an item
    // that gains a child model later is connected when its change reaches the view. Connecting
    // every row would cost more than filtering them.
    if (!item->GetChildModel() || m_watched.contains(item))
        return;
    m_watched.insert(item);
    // The item travels with the connection: QObject::sender() walks every connection into the view.
    connect(item, &KRVNTreeItem::childModelValueChanged, this, [this, item]() { ChildModelValueChangedOf(item); });
    connect(item, &QObject::destroyed, this, [this, item]() { m_watched.remove(item); });
}

// ---- the test of one item ----------------------------------------------------------------------

bool FilterModelImp::IsMatchRule(const KRVNTreeItem* item) const
{
    if (!item)
        return false;
    if (m_userView)
        return m_userFilter ? m_userFilter(item, m_userRules) : true;
    return Match(item, *m_compiled);
}

bool FilterModelImp::MatchRule(const KRVNTreeItem* item, const QVariantList& rules, bool orAllRules) const
{
    return item && Match(item, CompiledRules(rules, orAllRules));
}

bool FilterModelImp::Match(const KRVNTreeItem* item, const CompiledRules& rules) const
{
    if (rules.entries.isEmpty())
        return true;
    if (LastEvaluated(rules.entries, rules.orAll, [item](const Entry& e) { return e.Passes(item); }))
        return true;
    // A parent is listed when one of its children (or theirs) passes.
    if (IKRVNTreeModel* child = dynamic_cast<IKRVNTreeModel*>(item->GetChildModel())) {
        for (int r = 0; r < child->rowCount(); ++r) {
            if (IsMatchRule(child->FindItem(r)))
                return true;
        }
    }
    return false;
}

// ---- regeneration and updates ------------------------------------------------------------------

bool FilterModelImp::ReGenFilterModel()
{
    KRVNTreeModel* source = m_source;
    if (!source)
        return false;
    QList<KRVNTreeItem*> passing;
    for (int r = 0; r < source->rowCount(); ++r) {
        KRVNTreeItem* item = source->ItemAt(r);
        if (IsMatchRule(item))
            passing.append(item);
    }
    const bool result = ReplaceItemsList(passing);
    emit filterModelChanged();
    return result;
}

bool FilterModelImp::UpdateFilterRules(QVariantList filterRules, bool orAllRules)
{
    if (!m_source)
        return false;
    if (filterRules == m_rules && orAllRules == m_orAllRules)
        return true;
    m_rules = filterRules;
    m_orAllRules = orAllRules;
    m_compiled = std::make_shared<CompiledRules>(m_rules, m_orAllRules);
    return ReGenFilterModel();
}

bool FilterModelImp::UpdateUserDefinedFilterRules(QVariant filterRules)
{
    if (!m_source)
        return false;
    const QVariant plain = PlainValue(filterRules);
    if (plain == m_userRules)
        return true;
    m_userRules = plain;
    return ReGenFilterModel();
}

// ---- reading -----------------------------------------------------------------------------------

KRVNTreeModel* FilterModelImp::MakeChildView(const KRVNTreeItem* item) const
{
    auto* child = dynamic_cast<IKRVNTreeModel*>(item->GetChildModel());
    if (!child)
        return nullptr;
    return qobject_cast<KRVNTreeModel*>(child->GetFilterModel(m_rules, m_orAllRules, POS_TAIL));
}

QVariant FilterModelImp::data(const QModelIndex& index, int role) const
{
    if (!m_source)
        return QVariant();
    const KRVNTreeItem* item = ItemAt(index.row());
    if (!item)
        return QVariant();
    if (role != KRVNTreeItem::ChildModelRole)
        return item->getData(role);
    KRVNTreeModel* view = MakeChildView(item);
    if (!view)
        return QVariant();
    if (m_sortFlag == RecursiveKeepSorting)
        view->SortByRules(m_sortRules, RecursiveKeepSorting);
    // QML binds the view as an object; it owns it.
    return QVariant::fromValue<QObject*>(view);
}

template <typename Role>
QVariant FilterModelImp::ValueOf(const KRVNTreeItem* item, Role role) const
{
    if (!m_source || !item)
        return QVariant();
    if (IsChildModelRole(role)) {
        // Unsorted, whatever this view's sort flag.
        KRVNTreeModel* view = MakeChildView(item);
        return view ? QVariant::fromValue<QObject*>(view) : QVariant();
    }
    return item->getData(role);
}

QVariant FilterModelImp::FindItemValue(int row, int role) const
{
    return ValueOf(ItemAt(row), role);
}

QVariant FilterModelImp::FindItemValue(int row, const QString& roleName) const
{
    return ValueOf(ItemAt(row), roleName);
}

QVariant FilterModelImp::FindItemValue(const QString& id, int role) const
{
    return ValueOf(Lookup(id, false), role);
}

QVariant FilterModelImp::FindItemValue(const QString& id, const QString& roleName) const
{
    return ValueOf(Lookup(id, false), roleName);
}

QVariant FilterModelImp::FindItemValueEx(const QString& id, int role, bool includeChildModel) const
{
    return ValueOf(Lookup(id, includeChildModel), role);
}

QVariant FilterModelImp::FindItemValueEx(const QString& id, const QString& roleName, bool includeChildModel) const
{
    return ValueOf(Lookup(id, includeChildModel), roleName);
}

// ---- following the source ----------------------------------------------------------------------

void FilterModelImp::SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    KRVNTreeModel* source = m_source;
    if (!source)
        return;
    // "Listed" is asked of the item's own book of models rather than of a set of the view's ids
    // built on every change, which would cost a pass over the whole view per changed row.
    bool refreshAll = true;
    QList<KRVNTreeItem*> appended;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        KRVNTreeItem* item = source->ItemAt(r);
        if (!item)
            continue;
        WatchChildModel(item);
        const bool listed = Lists(item);
        if (IsMatchRule(item)) {
            if (listed)
                refreshAll = false;
            else
                appended.append(item);
        } else if (listed) {
            RemoveListed(item);
        }
    }
    // The rows appended in this pass, announced exactly: rows removed in the same pass moved them up.
    if (!appended.isEmpty())
        AppendNewRows(appended);
    if (m_sortFlag != None)
        KeepSortingCheck();
    else if (refreshAll && !m_items.isEmpty())
        EmitAllRowsChanged();
}

void FilterModelImp::RemoveListed(KRVNTreeItem* item)
{
    // By identity, with RemoveOne's notices: the id the view filed the item under may no longer be
    // its id (a rule on the id itself, for one).
    const int r = RowOfItem(item);
    if (r >= 0)
        Remove(r, r);
}

void FilterModelImp::SourceModelItemAddedHandler(const QModelIndex&, int start, int end)
{
    KRVNTreeModel* source = m_source;
    if (!source)
        return;
    QList<KRVNTreeItem*> passing;
    for (int r = start; r <= end; ++r) {
        KRVNTreeItem* item = source->ItemAt(r);
        if (!item)
            continue;
        WatchChildModel(item);
        if (IsMatchRule(item))
            passing.append(item);
    }
    if (passing.isEmpty())
        return;
    if (m_newItemPos == POS_HEAD)
        PrependItemsList(passing);
    else if (m_newItemPos == POS_TAIL)
        AppendItemsList(passing);
}

void FilterModelImp::SourceModelItemsRemovedHandler(const QStringList& idList)
{
    if (m_source)
        Remove(idList);
}

void FilterModelImp::SourceModelAllItemRemovedHandler()
{
    if (m_source)
        RemoveAll();
}

void FilterModelImp::SourceModelItemRemovedHandler(const QString& id)
{
    if (m_source)
        RemoveOne(id);
}

void FilterModelImp::ChildModelValueChangedHandler()
{
    ChildModelValueChangedOf(qobject_cast<KRVNTreeItem*>(sender()));
}

void FilterModelImp::ChildModelValueChangedOf(KRVNTreeItem* item)
{
    KRVNTreeModel* source = m_source;
    // An item that left the source (and lives on elsewhere) no longer concerns the view.
    if (!source || !item || source->RowOfItem(item) < 0)
        return;
    if (!IsMatchRule(item))
        RemoveListed(item);
    else if (RowOfItem(item) < 0)
        AppendItem(item);
}
