/*
 * Collects one role's values as text by a recursive walk that appends each row before its
 * children.
 */
#include "ModelValues.h"

#include <QAbstractItemModel>
#include <QVariant>

bool ModelValues::canRead(QObject *model) const
{
    return qobject_cast<QAbstractItemModel *>(model) != nullptr;
}

QStringList ModelValues::of(QObject *model, int role) const
{
    QStringList out;
    if (const auto *m = qobject_cast<QAbstractItemModel *>(model))
        walk(*m, QModelIndex(), role, out);
    return out;
}

void ModelValues::walk(const QAbstractItemModel &model, const QModelIndex &parent, int role, QStringList &out)
{
    // fetchMore is not called, so rows that a lazy model has not loaded yet are left out.
    const int rows = model.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        const QVariant value = model.data(index, role);
        if (value.isValid() && !value.isNull()) {
            const QString text = value.toString();
            if (!text.isEmpty())
                out.append(text);
        }
        // Runs even when the row's own value was left out, so its descendants still count.
        if (model.hasChildren(index))
            walk(model, index, role, out);
    }
}
