#pragma once
// The values of one role over every row of an item model, children included, for scripts that test
// many nodes against a tree: one native walk instead of three calls into the model per row.
//
//   import Kesl2.Items 1.0
//   var ids = ModelValues.of(tree, 260)   // ["C_1", "C_2", ...], in the model's order, depth first
//
// Column 0 of each row; a value that is not set or is empty is left out, any other is given as text.
// Anything that is not an item model gives an empty list.

#include <QObject>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;

class ModelValues : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QStringList of(QObject *model, int role) const;
    // whether `model` is an item model this walk can read
    Q_INVOKABLE bool canRead(QObject *model) const;

private:
    static void walk(const QAbstractItemModel &model, const QModelIndex &parent, int role, QStringList &out);
};
