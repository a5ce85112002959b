#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>

#include "IKRVNTreeModel.h"
#include "KRVNTreeModelGlobal.h"

// Entry points of libKRVNTreeModel. Both report failure only through their result.
extern "C" {
// Creates a KRVNTreeModel on the calling thread (which becomes its model thread) and stores it in
// *out. False when out is null or construction throws; *out is then left unchanged.
KRVNTREEMODEL_EXPORT bool CreateKRVNTreeModel(IKRVNTreeModel** out, QObject* parent,
                                              const QHash<int, QByteArray>& roles, int flags,
                                              KRVNDuplicatedItemHandler duplicateHandler,
                                              KRVNUserFilter userFilter);
// Deletes *model (its items leave with the usual notifications) and sets *model to null. False
// when model or *model is null.
KRVNTREEMODEL_EXPORT bool DeleteKRVNTreeModel(IKRVNTreeModel** model);
}
