#include "KRVNTreeModel.h"

#include <QFile>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaObject>
#include <QSemaphore>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <memory>
#include <typeinfo>

#include "FilterModelImp.h"
#include "IKRVNRecordFields.h"
#include "GroupModelImp.h"
#include "KRVNTreeModelWorker.h"
#include "MyVariant.h"
#include "PagingModelImp.h"
#include "PartialModel.h"

namespace {
QHash<int, QByteArray> DefaultRoles()
{
    return {{KRVNTreeItem::IdRole, "idRole"},
            {KRVNTreeItem::NameRole, "nameRole"},
            {KRVNTreeItem::ChildModelRole, "childModelRole"}};
}

IKRVNTreeModel* AsTreeModel(QObject* object)
{
    return dynamic_cast<IKRVNTreeModel*>(object);
}

// One change handed to the model thread. It runs only if it starts before its caller gives up.
struct HandOffCall
{
    enum State { Waiting, Running, Abandoned };
    std::atomic<int> state{Waiting};
    QSemaphore finished;  // released when the queued call has run or was dropped unrun
    bool invoked = false;
};

// Runs the worker slot on the thread `model` lives in and waits for it; false when the call cannot
// be made or the calling thread is asked to stop before the change starts. The call is queued with
// the model as its context, so it follows the model to whatever thread it is moved to, and a model
// deleted first drops it (which ends the wait). While it waits the caller looks at its own thread's
// stop request: a thread the model thread is waiting for (a work thread being stopped) would
// otherwise wait for ever, since the model thread runs no events until that thread has ended.
template <typename... Args>
bool HandOffCallTo(QObject* model, QObject* worker, const char* slot, QGenericReturnArgument ret, Args... args)
{
    auto call = std::make_shared<HandOffCall>();
    {
        std::shared_ptr<void> done(nullptr, [call](void*) { call->finished.release(); });
        // The arguments point into the caller's frame: read only while the caller waits (Running).
        auto run = [call, done, worker, slot, ret, args...]() {
            int expected = HandOffCall::Waiting;
            if (call->state.compare_exchange_strong(expected, HandOffCall::Running))
                call->invoked = QMetaObject::invokeMethod(worker, slot, Qt::DirectConnection, ret, args...);
        };
        if (!QMetaObject::invokeMethod(model, std::move(run), Qt::QueuedConnection))
            return false;
    }
    QThread* caller = QThread::currentThread();
    while (!call->finished.tryAcquire(1, 20)) {
        int expected = HandOffCall::Waiting;
        if (caller->isInterruptionRequested() &&
            call->state.compare_exchange_strong(expected, HandOffCall::Abandoned))
            return false;
    }
    return call->invoked;
}

template <typename... Args>
bool HandOff(QObject* model, QObject* worker, const char* slot, Args... args)
{
    bool result = false;
    return HandOffCallTo(model, worker, slot, Q_RETURN_ARG(bool, result), args...) && result;
}

template <typename... Args>
void HandOffVoid(QObject* model, QObject* worker, const char* slot, Args... args)
{
    HandOffCallTo(model, worker, slot, QGenericReturnArgument(), args...);
}

// Where a comparator file named by the caller is loaded from: a URL as given, a resource path
// (":/...") as a qrc URL, anything else as a local file.
QUrl ComparatorUrl(const QString& fileName)
{
    if (fileName.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + fileName);
    const QUrl url(fileName);
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(fileName);
}
}  // namespace

void KRVNTreeModel::RegisterQmlType()
{
    static std::once_flag once;
    std::call_once(once, []() {
        // FindItem hands items to QML.
        qRegisterMetaType<KRVNTreeItem*>("KRVNTreeItem*");
        qmlRegisterType<KRVNTreeModel>("com.korvane.ikorvtreemodel", 1, 0, "IKRVNTreeModel");
    });
}

KRVNTreeModel::KRVNTreeModel() : IKRVNTreeModel(nullptr), m_roles(DefaultRoles())
{
    RegisterQmlType();
}

KRVNTreeModel::KRVNTreeModel(QObject* parent, const QHash<int, QByteArray>& roles, int flags,
                             KRVNDuplicatedItemHandler duplicateHandler, KRVNUserFilter userFilter)
    : IKRVNTreeModel(parent),
      m_flags(flags),
      m_duplicateHandler(std::move(duplicateHandler)),
      m_userFilter(std::move(userFilter))
{
    RegisterQmlType();
    QQmlEngine::setObjectOwnership(this, (flags & JSOwnership) ? QQmlEngine::JavaScriptOwnership
                                                               : QQmlEngine::CppOwnership);
    m_roles = roles.isEmpty() ? DefaultRoles() : roles;
    m_full = true;
}

KRVNTreeModel::~KRVNTreeModel()
{
    // Always on this object directly: handing the clean-up to another thread while it is being
    // destroyed would race with the destruction.
    RemoveAllExcept({});
    m_partial.reset();
    m_worker.reset();
}

// ---- reading --------------------------------------------------------------------------------

int KRVNTreeModel::rowCount(const QModelIndex& parent) const
{
    // A list: rows have no children.
    return parent.isValid() ? 0 : m_items.size();
}

QVariant KRVNTreeModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_items.size())
        return QVariant();
    return m_items.at(row)->getData(role);
}

QHash<int, QByteArray> KRVNTreeModel::roleNames() const
{
    return m_roles;
}

int KRVNTreeModel::RoleOfName(const QString& roleName) const
{
    const QByteArray name = roleName.toLatin1();
    for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return 0;
}

KRVNTreeItem* KRVNTreeModel::HandToQml(KRVNTreeItem* item)
{
    // An object QML receives without an explicit mark becomes the engine's; the mark is explicit
    // even though the program's ownership is the default.
    if (item)
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

KRVNTreeItem* KRVNTreeModel::ItemAt(int row) const
{
    return (row < 0 || row >= m_items.size()) ? nullptr : m_items.at(row);
}

KRVNTreeItem* KRVNTreeModel::Lookup(const QString& id, bool includeChildModel) const
{
    EnsureIndex();
    if (KRVNTreeItem* item = m_index.value(id, nullptr))
        return item;
    if (!includeChildModel)
        return nullptr;
    for (KRVNTreeItem* item : m_items) {
        if (IKRVNTreeModel* child = AsTreeModel(item->GetChildModel())) {
            if (KRVNTreeItem* found = child->FindItem(id, true))
                return found;
        }
    }
    return nullptr;
}

KRVNTreeItem* KRVNTreeModel::FindItem(int row) const
{
    return HandToQml(ItemAt(row));
}

KRVNTreeItem* KRVNTreeModel::FindItem(const QString& id, bool includeChildModel) const
{
    return HandToQml(Lookup(id, includeChildModel));
}

QString KRVNTreeModel::FindItemID(int row) const
{
    const KRVNTreeItem* item = ItemAt(row);
    return item ? item->GetID() : QString("");
}

int KRVNTreeModel::FindItemRow(const QString& id) const
{
    for (int r = 0; r < m_items.size(); ++r) {
        if (m_items.at(r)->GetID() == id)
            return r;
    }
    return -1;
}

IKRVNRecordFields::~IKRVNRecordFields() = default;

bool KRVNTreeModel::ReadItemField(int row, int role, const QString& key, QVariant* value) const
{
    // Within the rows shown: a paging view's ItemAt answers rows of the neighbouring pages too.
    const KRVNTreeItem* item = row < rowCount() ? ItemAt(row) : nullptr;
    return item && item->ReadField(role, key, value);
}

bool KRVNTreeModel::ReadRecordField(const QModelIndex& index, int role, const QString& key, QVariant* value) const
{
    return index.isValid() && index.model() == this && index.column() == 0 &&
           ReadItemField(index.row(), role, key, value);
}

bool KRVNTreeModel::ReadItemField(int row, const QString& roleName, const QString& key, QVariant* value) const
{
    const KRVNTreeItem* item = row < rowCount() ? ItemAt(row) : nullptr;
    return item && item->ReadField(roleName, key, value);
}

QVariant KRVNTreeModel::FindItemValue(int row, int role) const
{
    const KRVNTreeItem* item = ItemAt(row);
    return item ? item->getData(role) : QVariant();
}

QVariant KRVNTreeModel::FindItemValue(int row, const QString& roleName) const
{
    const KRVNTreeItem* item = ItemAt(row);
    return item ? item->getData(roleName) : QVariant();
}

QVariant KRVNTreeModel::FindItemValue(const QString& id, int role) const
{
    const KRVNTreeItem* item = Lookup(id, false);
    return item ? item->getData(role) : QVariant();
}

QVariant KRVNTreeModel::FindItemValue(const QString& id, const QString& roleName) const
{
    const KRVNTreeItem* item = Lookup(id, false);
    return item ? item->getData(roleName) : QVariant();
}

QVariant KRVNTreeModel::FindItemValueEx(const QString& id, int role, bool includeChildModel) const
{
    const KRVNTreeItem* item = Lookup(id, includeChildModel);
    return item ? item->getData(role) : QVariant();
}

QVariant KRVNTreeModel::FindItemValueEx(const QString& id, const QString& roleName, bool includeChildModel) const
{
    const KRVNTreeItem* item = Lookup(id, includeChildModel);
    return item ? item->getData(roleName) : QVariant();
}

void KRVNTreeModel::GetAllIDs(QList<QString>& ids, bool includeChildModel)
{
    for (KRVNTreeItem* item : m_items) {
        ids.append(item->GetID());
        if (includeChildModel) {
            if (IKRVNTreeModel* child = AsTreeModel(item->GetChildModel()))
                child->GetAllIDs(ids, true);
        }
    }
}

QVariantMap KRVNTreeModel::get(int index)
{
    QVariantMap map;
    const KRVNTreeItem* item = ItemAt(index);
    if (!item)
        return map;
    for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it) {
        const QString name = QString::fromLatin1(it.value().constData());
        map.insert(name, item->getData(name));
    }
    return map;
}

QList<KRVNTreeItem*>& KRVNTreeModel::GetModelItemList()
{
    return m_items;
}

// ---- parts made on first use ----------------------------------------------------------------

KRVNTreeModelWorker* KRVNTreeModel::Worker()
{
    // Made by the first change handed over from another thread: most models never see one. The
    // worker has no parent and is only called on the model thread, where it is moved to live.
    std::call_once(m_workerMade, [this]() {
        m_worker = std::make_shared<KRVNTreeModelWorker>(this);
        m_worker->moveToThread(thread());
    });
    return m_worker.get();
}

PartialModel* KRVNTreeModel::Window()
{
    if (!m_full)
        return nullptr;
    // Made on first use: most models (every child level of a tree) never show a window, and a
    // window is an object with seven connections to its source.
    std::call_once(m_windowMade, [this]() {
        const bool here = QThread::currentThread() == thread();
        m_partial = std::make_shared<PartialModel>(this, here ? this : nullptr);
        // Asked from another thread: the window still lives where its source does.
        if (!here)
            m_partial->moveToThread(thread());
    });
    return m_partial.get();
}

// ---- window view ----------------------------------------------------------------------------

void KRVNTreeModel::SetPartialModelCount(int count)
{
    if (PartialModel* window = Window())
        window->SetPartialModelCount(count);
}

QObject* KRVNTreeModel::GetPartialModel(int count)
{
    PartialModel* window = Window();
    if (!window)
        return nullptr;
    window->SetPartialModelCount(count);
    return window;
}

int KRVNTreeModel::FirstPartialModelRow() const
{
    return m_partial ? m_partial->GetFirstPartialModelRow() : 0;
}

void KRVNTreeModel::SetFirstPartialModelRow(int row)
{
    if (PartialModel* window = Window())
        window->SetFirstPartialModelRow(row);
    emit firstPartialModelRowChanged();
}

// ---- sorting --------------------------------------------------------------------------------

template <typename MakeKey>
void KRVNTreeModel::PlaceBySingleKey(int role, MakeKey makeKey)
{
    // QMultiMap files an entry in front of the entries whose keys do not sort before it: ascending
    // ties come out reversed, descending ones (whose "less" is inverted) in their row order. It
    // never needs the comparator to be consistent, which a caller's or a script's may not be.
    QMultiMap<MyVariant, KRVNTreeItem*> sorted;
    QList<KRVNTreeItem*> noValue;
    for (KRVNTreeItem* item : qAsConst(m_items)) {
        const QVariant v = item->getData(role);
        if (v == QVariant())
            noValue.append(item);
        else
            sorted.insert(makeKey(v), item);
    }
    m_items = sorted.values();
    m_items.append(noValue);
    RenumberRows();
}

void KRVNTreeModel::EmitAllRowsChanged()
{
    // On an empty model the indexes are invalid; views get the notice all the same.
    emit dataChanged(index(0), index(m_items.size() - 1), {});
}

void KRVNTreeModel::EmitModelResetOnly()
{
    // modelReset is private to QAbstractItemModel: emitted through the meta-object.
    QMetaObject::invokeMethod(this, "modelReset", Qt::DirectConnection);
}

void KRVNTreeModel::RelayResetAndLayoutOf(QAbstractItemModel* source)
{
    connect(source, &QAbstractItemModel::modelReset, this, &KRVNTreeModel::EmitModelResetOnly);
    connect(source, &QAbstractItemModel::layoutChanged, this, [this]() { emit layoutChanged(); });
}

void KRVNTreeModel::SortByRole(int role, bool ascending, KRVNLessThan pfLessThan)
{
    if (m_items.isEmpty())
        return;
    PlaceBySingleKey(role, [&](const QVariant& v) { return MyVariant(v, ascending, pfLessThan); });
    EmitAllRowsChanged();
    m_sortFlag = 0;
}

void KRVNTreeModel::SortByRole(const QString& roleName, bool ascending, KRVNLessThan pfLessThan)
{
    SortByRole(RoleOfName(roleName), ascending, std::move(pfLessThan));
}

void KRVNTreeModel::SortByRoleAndKeep(int role, bool ascending, KRVNLessThan pfLessThan)
{
    SortByRole(role, ascending, std::move(pfLessThan));
    // The comparison function is not remembered: later re-sorts use the rule order.
    m_sortFlag = KeepSorting;
    m_sortRules = {QVariantMap{{QStringLiteral("RoleName"), m_roles.value(role)},
                               {QStringLiteral("Ascending"), ascending}}};
}

void KRVNTreeModel::SortByRoleAndKeep(const QString& roleName, bool ascending, KRVNLessThan pfLessThan)
{
    SortByRoleAndKeep(RoleOfName(roleName), ascending, std::move(pfLessThan));
}

void KRVNTreeModel::SortByRoleByQMLFunction(int role, bool ascending, QString fileName, QString compareFunctionName)
{
    if (fileName.isEmpty() || compareFunctionName.isEmpty())
        return;
    // A private engine per call: the comparator object lives only for this sort.
    QQmlEngine engine;
    QQmlComponent component(&engine, ComparatorUrl(fileName));
    const std::unique_ptr<QObject> comparator(component.isReady() ? component.create() : nullptr);
    QObject* object = comparator.get();
    // An object that cannot be made leaves the built-in order.
    PlaceBySingleKey(role, [&](const QVariant& v) {
        return object ? MyVariant(v, ascending, object, compareFunctionName) : MyVariant(v, ascending, KRVNLessThan());
    });
    EmitAllRowsChanged();
    emit layoutChanged();
}

void KRVNTreeModel::SortByRoleByQMLFunction(const QString& roleName, bool ascending, QString fileName,
                                            QString compareFunctionName)
{
    SortByRoleByQMLFunction(RoleOfName(roleName), ascending, std::move(fileName), std::move(compareFunctionName));
}

void KRVNTreeModel::SortByRoleByScriptFunction(int role, bool ascending, QString fileName,
                                               QString compareFunctionName)
{
    if (fileName.isEmpty() || compareFunctionName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString program = QString::fromUtf8(file.readAll());
    QJSEngine engine;
    engine.evaluate(program, fileName, 1);
    // A script that does not define the function (a syntax error included) changes nothing.
    QJSValue function = engine.globalObject().property(compareFunctionName);
    if (!function.isCallable())
        return;
    PlaceBySingleKey(role, [&](const QVariant& v) { return MyVariant(v, ascending, &engine, &function); });
    EmitAllRowsChanged();
    emit layoutChanged();
    // Views that cache more than the rows are told to start over.
    EmitModelResetOnly();
}

void KRVNTreeModel::SortByRoleByScriptFunction(const QString& roleName, bool ascending, QString fileName,
                                               QString compareFunctionName)
{
    SortByRoleByScriptFunction(RoleOfName(roleName), ascending, std::move(fileName), std::move(compareFunctionName));
}

void KRVNTreeModel::SortByRules(const QVariantList& rules, int flag)
{
    m_sortFlag = flag;
    m_sortRules = rules;
    const MyVariantEx::Rules resolved = MyVariantEx::Resolve(m_sortRules, m_roles);
    if (flag == RecursiveKeepSorting && OwnsItems()) {
        for (KRVNTreeItem* item : qAsConst(m_items)) {
            if (IKRVNTreeModel* child = AsTreeModel(item->GetChildModel()))
                child->SortByRules(m_sortRules, RecursiveKeepSorting);
        }
    }
    // The order is that of filing the rows one by one in an ordered multimap: a key goes in front
    // of the equal keys filed before it, so equal keys come out in reverse row order. Keys of a
    // strict weak order get it from a stable sort (no map node per row, each value read once);
    // others (mixed value types) are still filed in the map, which never needs the order to be
    // consistent.
    QList<KRVNTreeItem*> sorted;
    if (!MyVariantEx::SortUniform(m_items, resolved, &sorted)) {
        QMultiMap<MyVariantEx, KRVNTreeItem*> map;
        for (KRVNTreeItem* item : qAsConst(m_items))
            map.insert(MyVariantEx(item, &resolved), item);
        sorted = map.values();
    }
    m_items = sorted;
    RenumberRows();
    if (!m_items.isEmpty())
        EmitAllRowsChanged();
}

void KRVNTreeModel::KeepSortingCheck()
{
    if (m_sortFlag != 0)
        SortByRules(m_sortRules, m_sortFlag);
}

// ---- helpers --------------------------------------------------------------------------------

bool KRVNTreeModel::OnModelThread() const
{
    return !m_full || QThread::currentThread() == thread();
}

QVariant KRVNTreeModel::WrapItem(KRVNTreeItem* item) const
{
    if (item && item->thread() == QThread::currentThread())
        item->moveToThread(thread());
    return QVariant::fromValue(static_cast<void*>(item));
}

QVariantList KRVNTreeModel::WrapItems(const QList<KRVNTreeItem*>& items) const
{
    QVariantList list;
    list.reserve(items.size());
    for (KRVNTreeItem* item : items)
        list.append(WrapItem(item));
    return list;
}

void KRVNTreeModel::EnsureIndex() const
{
    std::lock_guard<std::mutex> lock(m_indexLock);
    if (m_unindexed.isEmpty())
        return;
    m_index.reserve(m_index.size() + m_unindexed.size());
    m_indexedKey.reserve(m_indexedKey.size() + m_unindexed.size());
    for (KRVNTreeItem* item : qAsConst(m_unindexed))
        IndexItem(item);
    m_unindexed.clear();
}

void KRVNTreeModel::IndexLater(const QList<KRVNTreeItem*>& items)
{
    std::lock_guard<std::mutex> lock(m_indexLock);
    m_unindexed.append(items);
}

void KRVNTreeModel::IndexItem(KRVNTreeItem* item) const
{
    const QString key = item->GetID();
    auto previous = m_indexedKey.find(item);
    if (previous != m_indexedKey.end() && previous.value() != key) {
        if (m_index.value(previous.value()) == item)
            m_index.remove(previous.value());
    }
    auto entry = m_index.find(key);
    if (entry != m_index.end() && entry.value() != item)
        m_indexedKey.remove(entry.value());
    m_index.insert(key, item);
    m_indexedKey.insert(item, key);
}

void KRVNTreeModel::UnindexItem(KRVNTreeItem* item)
{
    // An item not filed yet leaves the queue instead: filing a whole batch to drop one entry would
    // cost a pass over the batch.
    {
        std::lock_guard<std::mutex> lock(m_indexLock);
        if (!m_unindexed.isEmpty())
            m_unindexed.removeAll(item);
    }
    auto it = m_indexedKey.find(item);
    if (it == m_indexedKey.end())
        return;
    auto entry = m_index.find(it.value());
    if (entry != m_index.end() && entry.value() == item)
        m_index.erase(entry);
    m_indexedKey.erase(it);
}

int KRVNTreeModel::RowOfItem(const KRVNTreeItem* item) const
{
    // Search outwards from the row the item was last seen at: rows move by a few places at a time
    // (an insert or removal before them), so the search is short where a scan from row 0 would
    // walk half the list on average.
    const int n = m_items.size();
    if (!item || n == 0)
        return -1;
    const int hint = std::min(std::max(item->m_rowHint, 0), n - 1);
    for (int d = 0; hint - d >= 0 || hint + d < n; ++d) {
        if (hint - d >= 0 && m_items.at(hint - d) == item) {
            item->m_rowHint = hint - d;
            return hint - d;
        }
        if (d > 0 && hint + d < n && m_items.at(hint + d) == item) {
            item->m_rowHint = hint + d;
            return hint + d;
        }
    }
    return -1;
}

void KRVNTreeModel::ConnectItem(KRVNTreeItem* item)
{
    // Once per model: an item that comes back (ReplaceItemsList keeping it) must not notify twice.
    if (item->m_models.contains(this))
        return;
    item->m_models.append(this);
    item->ListenToOwnChanges();
}

bool KRVNTreeModel::Lists(const KRVNTreeItem* item) const
{
    return item->m_models.contains(const_cast<KRVNTreeModel*>(this));
}

void KRVNTreeModel::DisconnectItem(KRVNTreeItem* item)
{
    const int at = item->m_models.indexOf(this);
    if (at >= 0)
        item->m_models.remove(at);
}

void KRVNTreeModel::ForgetItem(KRVNTreeItem* item)
{
    UnindexItem(item);
    DisconnectItem(item);
    // Its rows go with it, announced, so that no view reads a deleted item (a model that shares
    // items whose owner deleted them, or a view over a source that replaced its items at once).
    bool removed = false;
    for (int r = m_items.lastIndexOf(item); r >= 0; r = m_items.lastIndexOf(item)) {
        beginRemoveRows(QModelIndex(), r, r);
        m_items.removeAt(r);
        endRemoveRows();
        removed = true;
    }
    if (removed)
        emit rowCountChanged();
}

void KRVNTreeModel::RenumberRows()
{
    for (int r = 0; r < m_items.size(); ++r)
        m_items.at(r)->m_rowHint = r;
}

void KRVNTreeModel::MergeDuplicate(const KRVNTreeItem* incoming, KRVNTreeItem* present)
{
    if (!incoming || !present)
        return;
    if (m_duplicateHandler) {
        m_duplicateHandler(incoming, present);
        return;
    }
    for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it)
        present->setData(it.key(), incoming->getData(it.key()));
}

void KRVNTreeModel::ReleaseItem(KRVNTreeItem* item)
{
    DisconnectItem(item);
    // Nothing reaches an item on its way out, nor does it reach anyone (its own link included).
    disconnect(item, nullptr, nullptr, nullptr);
    item->m_listening = false;
    item->deleteLater();
}

void KRVNTreeModel::LetGo(KRVNTreeItem* item)
{
    if (OwnsItems())
        ReleaseItem(item);
    else
        DisconnectItem(item);
}

void KRVNTreeModel::ReleaseChildModel(QObject* child)
{
    if (!child)
        return;
    if (IKRVNTreeModel* model = AsTreeModel(child))
        model->RemoveAll();
    disconnect(child, nullptr, nullptr, nullptr);
    child->deleteLater();
}

void KRVNTreeModel::EmitValueChange()
{
    EmitValueChangeOf(qobject_cast<KRVNTreeItem*>(sender()));
}

void KRVNTreeModel::EmitValueChangeOf(const KRVNTreeItem* item)
{
    const int row = RowOfItem(item);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {});
}

// ---- adding ---------------------------------------------------------------------------------

// Places a new item at `row` with its notifications.
void KRVNTreeModel::PlaceItem(int row, KRVNTreeItem* item)
{
    ConnectItem(item);
    beginInsertRows(QModelIndex(), row, row);
    item->m_rowHint = row;
    m_items.insert(row, item);
    IndexLater({item});
    endInsertRows();
    KeepSortingCheck();
    emit rowCountChanged();
}

// With HandleDuplicatedItems, an item whose id is present is merged into the present one (true) and,
// when this model owns its items, deleted: a model that shares its items never deletes one, as the
// incoming item may be listed by another model. The present item itself is left alone (true).
bool KRVNTreeModel::AbsorbDuplicate(KRVNTreeItem* item)
{
    if (!(m_flags & HandleDuplicatedItems))
        return false;
    KRVNTreeItem* present = Lookup(item->GetID(), false);
    if (!present)
        return false;
    if (present == item)
        return true;
    MergeDuplicate(item, present);
    const int r = RowOfItem(present);
    if (r >= 0)
        emit dataChanged(index(r), index(r));
    if (OwnsItems())
        delete item;
    KeepSortingCheck();
    return true;
}

bool KRVNTreeModel::InsertItem(int row, KRVNTreeItem* item)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "InsertItem", Q_ARG(int, row), Q_ARG(QVariant, WrapItem(item)));
    if (!item)
        return false;
    if (row < 0 || row > m_items.size())
        return false;
    if ((m_flags & HandleDuplicatedItems) && Lookup(item->GetID(), false))
        return false;
    PlaceItem(row, item);
    return true;
}

bool KRVNTreeModel::AppendItem(KRVNTreeItem* item)
{
    if (!item)
        return false;
    if (!OnModelThread())
        return HandOff(this, Worker(), "AppendItem", Q_ARG(QVariant, WrapItem(item)));
    const bool wasPresent = (m_flags & HandleDuplicatedItems) && Lookup(item->GetID(), false) == item;
    if (AbsorbDuplicate(item)) {
        if (!wasPresent)
            emit rowCountChanged();
        return true;
    }
    PlaceItem(m_items.size(), item);
    return true;
}

bool KRVNTreeModel::PrependItem(KRVNTreeItem* item)
{
    if (!item)
        return false;
    if (!OnModelThread())
        return HandOff(this, Worker(), "PrependItem", Q_ARG(QVariant, WrapItem(item)));
    if (AbsorbDuplicate(item))
        return true;
    PlaceItem(0, item);
    return true;
}

namespace {
// Splits a batch into the items to add (in walk order) and merges the duplicates on the way.
// The new rows are announced before they are placed, as views need; the outcome equals adding the
// items one by one in walk order.
// Merged duplicates are deleted only when `owned`.
template <typename Range, typename Merge, typename Present>
QList<KRVNTreeItem*> TakeNewItems(const Range& walk, bool handleDuplicates, bool owned, Present present, Merge merge)
{
    QList<KRVNTreeItem*> fresh;
    QHash<QString, KRVNTreeItem*> freshById;
    QSet<KRVNTreeItem*> seen;
    for (KRVNTreeItem* item : walk) {
        if (!item)
            continue;
        if (handleDuplicates) {
            // A pointer listed twice is taken (or merged and deleted) once.
            if (seen.contains(item))
                continue;
            seen.insert(item);
            KRVNTreeItem* target = present(item->GetID());
            if (!target)
                target = freshById.value(item->GetID(), nullptr);
            if (target) {
                if (target != item) {
                    merge(item, target);
                    if (owned)
                        delete item;
                }
                continue;
            }
        }
        fresh.append(item);
        if (handleDuplicates)
            freshById.insert(item->GetID(), item);
    }
    return fresh;
}
}  // namespace

void KRVNTreeModel::AppendNewRows(const QList<KRVNTreeItem*>& fresh)
{
    const int c0 = m_items.size();
    beginInsertRows(QModelIndex(), c0, c0 + fresh.size() - 1);
    m_items.reserve(c0 + fresh.size());
    for (KRVNTreeItem* item : fresh) {
        ConnectItem(item);
        item->m_rowHint = m_items.size();
        m_items.append(item);
    }
    IndexLater(fresh);
    endInsertRows();
}

bool KRVNTreeModel::AppendItemsList(QList<KRVNTreeItem*> items)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "AppendItemsList", Q_ARG(QVariantList, WrapItems(items)));
    if (items.isEmpty())
        return true;
    const QList<KRVNTreeItem*> fresh = TakeNewItems(
        items, m_flags & HandleDuplicatedItems, OwnsItems(), [this](const QString& id) { return Lookup(id, false); },
        [this](KRVNTreeItem* in, KRVNTreeItem* present) { MergeDuplicate(in, present); });
    if (fresh.isEmpty()) {
        KeepSortingCheck();
        return true;
    }
    AppendNewRows(fresh);
    KeepSortingCheck();
    emit rowCountChanged();
    return true;
}

bool KRVNTreeModel::PrependItemsList(QList<KRVNTreeItem*> items)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "PrependItemsList", Q_ARG(QVariantList, WrapItems(items)));
    if (items.isEmpty())
        return true;
    QList<KRVNTreeItem*> reversed;
    reversed.reserve(items.size());
    std::copy(items.crbegin(), items.crend(), std::back_inserter(reversed));
    const QList<KRVNTreeItem*> fresh = TakeNewItems(
        reversed, m_flags & HandleDuplicatedItems, OwnsItems(), [this](const QString& id) { return Lookup(id, false); },
        [this](KRVNTreeItem* in, KRVNTreeItem* present) { MergeDuplicate(in, present); });
    if (fresh.isEmpty()) {
        KeepSortingCheck();
        return true;
    }
    beginInsertRows(QModelIndex(), 0, fresh.size() - 1);
    QList<KRVNTreeItem*> rows;
    rows.reserve(fresh.size() + m_items.size());
    std::copy(fresh.crbegin(), fresh.crend(), std::back_inserter(rows));
    for (int r = 0; r < rows.size(); ++r)
        rows.at(r)->m_rowHint = r;
    rows.append(m_items);
    m_items.swap(rows);
    for (KRVNTreeItem* item : fresh)
        ConnectItem(item);
    IndexLater(fresh);  // walk order: the earliest listed item is filed last
    endInsertRows();
    KeepSortingCheck();
    emit rowCountChanged();
    return true;
}

bool KRVNTreeModel::ReplaceItemsList(QList<KRVNTreeItem*> items)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "ReplaceItemsList", Q_ARG(QVariantList, WrapItems(items)));
    // Items that come back in the new list stay alive.
    QSet<KRVNTreeItem*> keep;
    keep.reserve(items.size());
    for (KRVNTreeItem* item : qAsConst(items)) {
        if (item)
            keep.insert(item);
    }
    RemoveAllExcept(keep);
    return AppendItemsList(items);
}

bool KRVNTreeModel::ReplaceItemsListEx(QList<KRVNTreeItem*> items)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "ReplaceItemsListEx", Q_ARG(QVariantList, WrapItems(items)));
    QList<KRVNTreeItem*> fresh;
    fresh.reserve(items.size());
    QSet<KRVNTreeItem*> keep;
    QSet<QObject*> keepChildren;
    for (KRVNTreeItem* item : qAsConst(items)) {
        if (!item)
            continue;
        fresh.append(item);
        keep.insert(item);
        if (item->GetChildModel())
            keepChildren.insert(item->GetChildModel());
    }
    const int c0 = m_items.size();
    const int n = fresh.size();
    QList<KRVNTreeItem*> old;
    // The new content is put in place between the begin and end of the count change, and the old
    // items are deleted only after the views have let go of them.
    auto swapIn = [&]() {
        old.swap(m_items);
        m_items = fresh;
        {
            std::lock_guard<std::mutex> lock(m_indexLock);
            m_index.clear();
            m_indexedKey.clear();
            m_unindexed = fresh;
        }
        RenumberRows();
        // Items that left no longer report to this model; those that stay keep their link.
        for (KRVNTreeItem* item : qAsConst(old)) {
            if (!keep.contains(item))
                DisconnectItem(item);
        }
    };
    if (c0 > n) {
        beginRemoveRows(QModelIndex(), n, c0 - 1);
        swapIn();
        endRemoveRows();
    } else if (c0 < n) {
        beginInsertRows(QModelIndex(), c0, n - 1);
        swapIn();
        endInsertRows();
    } else {
        swapIn();
    }
    if (c0 != n)
        emit rowCountChanged();
    if (n > 0)
        emit dataChanged(index(0), index(n - 1));
    if (OwnsItems()) {
        QSet<KRVNTreeItem*> gone;
        for (KRVNTreeItem* item : qAsConst(old)) {
            if (keep.contains(item) || gone.contains(item))
                continue;
            gone.insert(item);
            QObject* child = item->GetChildModel();
            if (child && !keepChildren.contains(child)) {
                if (IKRVNTreeModel* model = AsTreeModel(child))
                    model->ClearAllSourceContainer();
                keepChildren.insert(child);  // deleted once even when shared
                delete child;
            }
            delete item;
        }
    }
    return true;
}

// ---- moving and removing --------------------------------------------------------------------

void KRVNTreeModel::MoveRow(int sourceRowIndex, int destinationRowIndex)
{
    if (!OnModelThread()) {
        HandOffVoid(this, Worker(), "MoveRow", Q_ARG(int, sourceRowIndex), Q_ARG(int, destinationRowIndex));
        return;
    }
    const int n = m_items.size();
    if (sourceRowIndex < 0 || sourceRowIndex >= n || destinationRowIndex < 0 || destinationRowIndex >= n)
        return;
    beginResetModel();
    m_items.move(sourceRowIndex, destinationRowIndex);
    endResetModel();
}

void KRVNTreeModel::clear()
{
    RemoveAll();
}

void KRVNTreeModel::RemoveAll()
{
    if (!OnModelThread()) {
        HandOffVoid(this, Worker(), "RemoveAll");
        return;
    }
    RemoveAllExcept({});
}

void KRVNTreeModel::RemoveAllExcept(const QSet<KRVNTreeItem*>& keep)
{
    if (m_items.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_items.size() - 1);
    if (OwnsItems()) {
        QSet<QObject*> keepChildren;
        for (KRVNTreeItem* item : keep) {
            if (item->GetChildModel())
                keepChildren.insert(item->GetChildModel());
        }
        for (KRVNTreeItem* item : qAsConst(m_items)) {
            if (keep.contains(item))
                continue;
            QObject* child = item->GetChildModel();
            if (child && !keepChildren.contains(child)) {
                keepChildren.insert(child);
                ReleaseChildModel(child);
            }
            ReleaseItem(item);
        }
    } else {
        for (KRVNTreeItem* item : qAsConst(m_items)) {
            if (!keep.contains(item))
                DisconnectItem(item);
        }
    }
    m_items.clear();
    {
        std::lock_guard<std::mutex> lock(m_indexLock);
        m_index.clear();
        m_indexedKey.clear();
        m_unindexed.clear();
    }
    endRemoveRows();
    emit allItemRemoved();
    emit rowCountChanged();
}

bool KRVNTreeModel::RemoveOne(const QString& id)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "RemoveOne", Q_ARG(QString, id));
    KRVNTreeItem* item = Lookup(id, false);
    if (!item)
        return false;
    const int r = RowOfItem(item);
    if (r < 0) {
        UnindexItem(item);
        return false;
    }
    if (OwnsItems() && item->GetChildModel())
        ReleaseChildModel(item->GetChildModel());
    beginRemoveRows(QModelIndex(), r, r);
    m_items.removeAt(r);
    UnindexItem(item);
    endRemoveRows();
    emit itemsRemoved(QStringList{id});
    emit rowCountChanged();
    LetGo(item);
    return true;
}

bool KRVNTreeModel::Remove(const QStringList& idList)
{
    // Removal signals must come from the model thread like every other change.
    if (!OnModelThread())
        return HandOff(this, Worker(), "Remove", Q_ARG(QStringList, idList));
    QStringList removedIds;
    QList<KRVNTreeItem*> removed;
    for (const QString& id : idList) {
        KRVNTreeItem* item = Lookup(id, false);
        if (!item)
            continue;
        const int r = RowOfItem(item);
        if (r < 0) {
            UnindexItem(item);
            continue;
        }
        if (OwnsItems() && item->GetChildModel())
            ReleaseChildModel(item->GetChildModel());
        beginRemoveRows(QModelIndex(), r, r);
        m_items.removeAt(r);
        UnindexItem(item);
        endRemoveRows();
        removedIds.append(id);
        removed.append(item);
    }
    if (!removedIds.isEmpty())
        emit itemsRemoved(removedIds);
    emit rowCountChanged();
    for (KRVNTreeItem* item : qAsConst(removed))
        LetGo(item);
    return true;
}

bool KRVNTreeModel::Remove(int rowH, int rowT)
{
    if (!OnModelThread())
        return HandOff(this, Worker(), "Remove", Q_ARG(int, rowH), Q_ARG(int, rowT));
    if (rowH < 0 || rowT >= m_items.size() || rowH > rowT)
        return false;
    // Each removed item leaves the index or its queue of items still to file; for more than a few
    // rows, filing the queue first keeps that linear.
    if (rowT - rowH >= 8)
        EnsureIndex();
    QStringList ids;
    QList<KRVNTreeItem*> removed;
    beginRemoveRows(QModelIndex(), rowH, rowT);
    for (int r = rowH; r <= rowT; ++r) {
        KRVNTreeItem* item = m_items.at(r);
        removed.append(item);
        ids.append(item->GetID());
        if (OwnsItems() && item->GetChildModel())
            ReleaseChildModel(item->GetChildModel());
    }
    m_items.erase(m_items.begin() + rowH, m_items.begin() + rowT + 1);
    endRemoveRows();
    if (!ids.isEmpty())
        emit itemsRemoved(ids);
    emit rowCountChanged();
    // The index entries stay until the itemsRemoved handlers have run, so they can still look the
    // removed items up; each goes by the item it points to, whatever the item's id is now.
    for (KRVNTreeItem* item : qAsConst(removed)) {
        UnindexItem(item);
        LetGo(item);
    }
    return true;
}

void KRVNTreeModel::ClearAllSourceContainer()
{
    const QList<KRVNTreeItem*> items = m_items;
    m_items.clear();
    {
        std::lock_guard<std::mutex> lock(m_indexLock);
        m_index.clear();
        m_indexedKey.clear();
        m_unindexed.clear();
    }
    QSet<QObject*> deleted;
    for (KRVNTreeItem* item : items) {
        if (deleted.contains(item))
            continue;
        deleted.insert(item);
        if (QObject* child = item->GetChildModel()) {
            if (!deleted.contains(child)) {
                deleted.insert(child);
                if (IKRVNTreeModel* model = AsTreeModel(child))
                    model->ClearAllSourceContainer();
                delete child;
            }
        }
        DisconnectItem(item);
        delete item;
    }
}

// ---- views (the plain list model has no view state of its own) -----------------------------------

QObject* KRVNTreeModel::GetGroupModel(int role, bool keepSortWithSource)
{
    return new GroupModelImp(this, role, keepSortWithSource);
}

QObject* KRVNTreeModel::GetGroupModel(const QString& roleName, bool keepSortWithSource)
{
    return GetGroupModel(RoleOfName(roleName), keepSortWithSource);
}

bool KRVNTreeModel::UpdateGroupRole(int) { return false; }
bool KRVNTreeModel::UpdateGroupRole(const QString&) { return false; }
QObject* KRVNTreeModel::GetFilterModel(QVariantList filterRules, bool orAllRules, int newItemPos)
{
    return new FilterModelImp(this, filterRules, orAllRules, newItemPos);
}
bool KRVNTreeModel::UpdateFilterRules(QVariantList, bool) { return false; }
QObject* KRVNTreeModel::GetFilterModelByUserDefinedRules(QVariant filterRules, int newItemPos)
{
    return new FilterModelImp(this, m_userFilter, filterRules, newItemPos);
}
bool KRVNTreeModel::UpdateUserDefinedFilterRules(QVariant) { return false; }
QObject* KRVNTreeModel::GetPagingModel(unsigned int numPerPage)
{
    return new PagingModelImp(this, numPerPage);
}
int KRVNTreeModel::page() const { return -1; }
void KRVNTreeModel::setPage(int) {}
int KRVNTreeModel::totalPage() const { return 0; }
