#pragma once
// Shared helpers of the model tests: a recorder that logs every notification of a model in the
// order views receive them, and a factory that attaches QAbstractItemModelTester to each model.
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>

#include "KRVNTreeItem.h"
#include "KRVNTreeModel.h"
#include "KRVNTreeModelFactory.h"

class Recorder : public QObject
{
public:
    QStringList log;

    explicit Recorder(QAbstractItemModel* model)
    {
        auto range = [this](const char* what) {
            return [this, what](const QModelIndex&, int first, int last) {
                log << QStringLiteral("%1 %2 %3").arg(what).arg(first).arg(last);
            };
        };
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, range("aboutInsert"));
        connect(model, &QAbstractItemModel::rowsInserted, this, range("inserted"));
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, range("aboutRemove"));
        connect(model, &QAbstractItemModel::rowsRemoved, this, range("removed"));
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            log << QStringLiteral("dataChanged %1 %2").arg(a.row()).arg(b.row());
        });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { log << "aboutReset"; });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this]() { log << "aboutLayout"; });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this]() { log << "layout"; });
        connect(model, &QAbstractItemModel::modelReset, this, [this]() { log << "reset"; });
        if (auto* tree = qobject_cast<KRVNTreeModel*>(model)) {
            connect(tree, &KRVNTreeModel::rowCountChanged, this, [this]() { log << "rowCountChanged"; });
            connect(tree, &KRVNTreeModel::itemsRemoved, this,
                    [this](const QStringList& ids) { log << "itemsRemoved " + ids.join(','); });
            connect(tree, &KRVNTreeModel::allItemRemoved, this, [this]() { log << "allItemRemoved"; });
        }
    }
};

// Tests of operations whose notices are irregular on purpose attach the tester in warning mode and
// list the warnings they expect.
inline KRVNTreeModel* MakeModel(int flags = 0, KRVNDuplicatedItemHandler handler = {},
                                const QHash<int, QByteArray>& roles = {},
                                QAbstractItemModelTester::FailureReportingMode mode =
                                    QAbstractItemModelTester::FailureReportingMode::QtTest)
{
    IKRVNTreeModel* model = nullptr;
    if (!CreateKRVNTreeModel(&model, nullptr, roles, flags, std::move(handler), {}))
        return nullptr;
    new QAbstractItemModelTester(model, mode, model);
    return static_cast<KRVNTreeModel*>(model);
}

// Runs the deletes that models deferred (released items and child models).
inline void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Deletes a model the factory made, then what it released.
inline void Delete(KRVNTreeModel* model)
{
    IKRVNTreeModel* m = model;
    DeleteKRVNTreeModel(&m);
    RunDeferredDeletes();
}

inline QList<KRVNTreeItem*> MakeItems(const QString& ids)
{
    QList<KRVNTreeItem*> items;
    for (QChar c : ids)
        items << new KRVNTreeItem(QString(c), QString(c).toUpper());
    return items;
}

inline QString Ids(const IKRVNTreeModel* model)
{
    QString ids;
    for (int r = 0; r < model->rowCount(); ++r)
        ids += model->FindItemID(r);
    return ids;
}

// An item type of the kind plug-ins derive: one extra role, "valueRole" 261, whose setter emits
// valueChanged itself. A null QVariant stands for "no value".
class ValueItem : public KRVNTreeItem
{
public:
    static constexpr int ValueRole = KRVNTreeItem::LastRole + 1;
    ValueItem(const QString& id, const QVariant& value, const QString& name = QString())
        : KRVNTreeItem(id, name), m_v(value)
    {
    }
    QVariant getData(int role) const override { return role == ValueRole ? m_v : KRVNTreeItem::getData(role); }
    QVariant getData(const QString& roleName) const override
    {
        return roleName == QLatin1String("valueRole") ? m_v : KRVNTreeItem::getData(roleName);
    }
    void setData(int role, const QVariant& value) override
    {
        if (role != ValueRole)
            return KRVNTreeItem::setData(role, value);
        m_v = value;
        emit valueChanged();
    }
    void setData(const QString& roleName, const QVariant& value) override
    {
        if (roleName == QLatin1String("valueRole"))
            return setData(ValueRole, value);
        KRVNTreeItem::setData(roleName, value);
    }
    // Changes the value without telling anyone (tests then announce the change themselves).
    void SetQuietly(const QVariant& value) { m_v = value; }

private:
    QVariant m_v;
};

inline QHash<int, QByteArray> ValueRoles()
{
    return {{KRVNTreeItem::IdRole, "idRole"},
            {KRVNTreeItem::NameRole, "nameRole"},
            {KRVNTreeItem::ChildModelRole, "childModelRole"},
            {ValueItem::ValueRole, "valueRole"}};
}

// One ValueItem per letter of ids, with the values in order (an invalid QVariant: no value).
inline QList<KRVNTreeItem*> MakeValueItems(const QString& ids, const QVariantList& values)
{
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < ids.size(); ++i)
        items << new ValueItem(ids.mid(i, 1), values.value(i));
    return items;
}
