#include "SitePluginSupport.h"

// ---- people counting -----------------------------------------------------------------------------

QObject *SitePeopleCountingPlugin::getAreaModel()
{
    return listModel(&m_model, "area", this);
}

void SitePeopleCountingPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Areas && ok)
        refillList(&m_model, "area", this, reply.value(QStringLiteral("areas")),
                   [](const QString &e) { logError(QStringLiteral("PeopleCountingPlugin: areas not filled: ") + e); });
}
