#include "SitePluginSupport.h"

IKRVNTreeModel *makeTimelineModel(const char *kind, QObject *parent)
{
    return makeModel(QVariantMap(), kind, parent);
}
