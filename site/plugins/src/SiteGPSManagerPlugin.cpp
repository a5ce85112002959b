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

void SiteGPSManagerPlugin::setQueryId(const QString &id)
{
    if (m_queryId == id)
        return;
    m_queryId = id;
    emit queryIdChanged();
}

bool SiteGPSManagerPlugin::getRecord(const QString &gpsId, const QVariant &time, const QString &relayPath)
{
    Q_UNUSED(relayPath) // the site's receivers are all the server's own
    if (!request(SiteProtocol::GpsRecord, {{QStringLiteral("gpsId"), gpsId}, {QStringLiteral("time"), time}}))
        return false;
    m_recordsAsked.append(gpsId);
    return true;
}

bool SiteGPSManagerPlugin::getRecordPositions(const QString &gpsId, const QString &relayPath, const QVariant &startTime,
                                              const QVariant &endTime, const QVariant &context)
{
    Q_UNUSED(relayPath)
    if (!request(SiteProtocol::GpsPositions, {{QStringLiteral("gpsId"), gpsId}, {QStringLiteral("start"), startTime},
                                              {QStringLiteral("end"), endTime}}))
        return false;
    m_pathsAsked.append({gpsId, context, m_queryId});
    return true;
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
    } else if (name == SiteProtocol::GpsRecord && !m_recordsAsked.isEmpty()) {
        const QString gpsId = m_recordsAsked.takeFirst();
        const QString error = reply.value(QStringLiteral("error")).toString();
        if (!error.isEmpty())
            logError(QStringLiteral("GPSManagerPlugin: no record of %1: %2").arg(gpsId, error));
        const bool found = ok && error.isEmpty() && reply.value(QStringLiteral("found")).toBool();
        emit getRecordResponse(found, gpsId, found ? reply.value(QStringLiteral("record")) : QVariant(QVariantMap()));
    } else if (name == SiteProtocol::GpsPositions && !m_pathsAsked.isEmpty()) {
        const PathAsked asked = m_pathsAsked.takeFirst();
        if (asked.queryId != m_queryId)
            return;
        const QString error = reply.value(QStringLiteral("error")).toString();
        if (!error.isEmpty())
            logError(QStringLiteral("GPSManagerPlugin: no track of %1: %2").arg(asked.gpsId, error));
        const bool success = ok && error.isEmpty();
        emit getRecordPositionsResponsed(success, asked.gpsId,
                                         success ? reply.value(QStringLiteral("positions")) : QVariant(QVariantList()),
                                         asked.context);
    }
}
