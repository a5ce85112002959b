/*
 * Creates and destroys tree models behind C-linkage functions, so a caller can work through the
 * IKRVNTreeModel interface without the concrete class.
 */
#include "KRVNTreeModelFactory.h"

#include <exception>

#include "KRVNTreeModel.h"

extern "C" bool CreateKRVNTreeModel(IKRVNTreeModel** out, QObject* parent, const QHash<int, QByteArray>& roles,
                                    int flags, KRVNDuplicatedItemHandler duplicateHandler,
                                    KRVNUserFilter userFilter)
{
    if (!out)
        return false;
    try {
        *out = new KRVNTreeModel(parent, roles, flags, std::move(duplicateHandler), std::move(userFilter));
    } catch (...) {
        // Whatever the constructor throws ends here as false, so no exception unwinds into the
        // caller.
        return false;
    }
    return true;
}

extern "C" bool DeleteKRVNTreeModel(IKRVNTreeModel** model)
{
    if (!model || !*model)
        return false;
    delete *model;
    *model = nullptr;
    return true;
}
