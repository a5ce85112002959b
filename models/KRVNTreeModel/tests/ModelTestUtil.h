#pragma once
// Shared helpers of the model tests: a recorder that logs every notification of a model in the
// order views receive them, and a factory that attaches QAbstractItemModelTester to each model.
#include <QAbstractItemModelTester>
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
        connect(model, &QAbstractItemModel::modelReset, this, [this]() { log << "reset"; });
        if (auto* tree = qobject_cast<KRVNTreeModel*>(model)) {
            connect(tree, &KRVNTreeModel::rowCountChanged, this, [this]() { log << "rowCountChanged"; });
            connect(tree, &KRVNTreeModel::itemsRemoved, this,
                    [this](const QStringList& ids) { log << "itemsRemoved " + ids.join(','); });
            connect(tree, &KRVNTreeModel::allItemRemoved, this, [this]() { log << "allItemRemoved"; });
        }
    }
};

inline KRVNTreeModel* MakeModel(int flags = 0, KRVNDuplicatedItemHandler handler = {},
                                const QHash<int, QByteArray>& roles = {})
{
    IKRVNTreeModel* model = nullptr;
    if (!CreateKRVNTreeModel(&model, nullptr, roles, flags, std::move(handler), {}))
        return nullptr;
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    return static_cast<KRVNTreeModel*>(model);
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
