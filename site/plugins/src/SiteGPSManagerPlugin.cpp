#include "SitePluginSupport.h"

// ---- GPS receivers -------------------------------------------------------------------------------

QObject *SiteGPSManagerPlugin::getGPSModel()
{
    return listModel(&m_model, "gpsReceiver", this);
}

bool SiteGPSManagerPlugin::getLastPosition(const QString &gpsId, const QString &relayPath)
{
    Q_UNUSED(relayPath)
    return request(SiteProtocol::GpsLastPosition, {{QStringLiteral("gpsId"), gpsId}});
}

void SiteGPSManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::GpsReceivers && ok) {
        refillList(&m_model, "gpsReceiver", this, reply.value(QStringLiteral("receivers")),
                   [](const QString &e) { logError(QStringLiteral("GPSManagerPlugin: receivers not filled: ") + e); });
    } else if (name == SiteProtocol::GpsLastPosition) {
        const bool found = ok && reply.value(QStringLiteral("found")).toBool();
        emit getLastPositionResponsed(found, reply.value(QStringLiteral("gpsId")),
                                      found ? reply.value(QStringLiteral("position")) : QVariant(QVariantMap()));
    }
}
