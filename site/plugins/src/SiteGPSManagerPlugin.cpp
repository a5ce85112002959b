#include "SitePluginSupport.h"

// ---- GPS receivers -------------------------------------------------------------------------------

QObject *SiteGPSManagerPlugin::getGPSModel()
{
    return listModel(&m_model, "gpsReceiver", this);
}

void SiteGPSManagerPlugin::onLinkDown()
{
    m_recordsAsked.clear();
    m_pathsAsked.clear();
    followLive(false);
}

void SiteGPSManagerPlugin::followLive(bool live)
{
    if (!live) {
        if (m_livePoll)
            m_livePoll->stop();
        m_liveAsked = false;
        m_liveSince = -1;
        return;
    }
    if (m_livePoll && m_livePoll->isActive())
        return;
    if (!m_livePoll) {
        m_livePoll = new QTimer(this);
        m_livePoll->setInterval(1000);
        connect(m_livePoll, &QTimer::timeout, this, [this] {
            if (!m_liveAsked)
                askLive();
        });
    }
    askLive();
    m_livePoll->start();
}

void SiteGPSManagerPlugin::askLive()
{
    QVariantMap payload;
    if (m_liveSince >= 0)
        payload.insert(QStringLiteral("since"), m_liveSince);
    m_liveAsked = request(SiteProtocol::GpsLive, payload);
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
        followLive(reply.value(QStringLiteral("live")).toBool());
    } else if (name == SiteProtocol::GpsLive) {
        if (!m_liveAsked)
            return; // asked before the link went
        m_liveAsked = false;
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
        if (!error.isEmpty()) { // the next turn asks again from the same time
            logError(QStringLiteral("GPSManagerPlugin: live fixes not answered: ") + error);
            return;
        }
        m_liveSince = reply.value(QStringLiteral("now")).toLongLong();
        for (const QVariant &fix : reply.value(QStringLiteral("fixes")).toList())
            emit gpsInformationReceived(fix);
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
