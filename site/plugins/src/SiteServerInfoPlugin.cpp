#include "SitePluginSupport.h"

// ---- server information --------------------------------------------------------------------------

void SiteServerInfoPlugin::onLinkUp()
{
    request(SiteProtocol::ServerInfo);
}

void SiteServerInfoPlugin::onLinkDown()
{
    if (m_lostPoll)
        m_lostPoll->stop();
}

// The answer codes of updateDatabasePath, published beside the plug-in as the outside one does.
bool SiteServerInfoPlugin::onInit(QQmlContext *context)
{
    context->setContextProperty(QStringLiteral("UpdateDatabasePathStatus"),
                                QVariantMap{{QStringLiteral("databasePathNotEmpty"), 1},
                                            {QStringLiteral("otherError"), 2}});
    return true;
}

bool SiteServerInfoPlugin::updateDatabasePath(const QString &path)
{
    return request(SiteProtocol::DatabasePath, {{QStringLiteral("path"), path}});
}

void SiteServerInfoPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::DatabasePath) {
        // a request that failed on the way is a path the server did not take
        const bool taken = ok && reply.value(QStringLiteral("success")).toBool();
        if (taken) {
            m_info.insert(QStringLiteral("databasePath"), reply.value(QStringLiteral("path")));
            emit infoChanged();
        }
        emit updateDatabasePathResponsed(taken, ok ? reply.value(QStringLiteral("returnCode")).toInt() : 2);
        return;
    }
    if (name != SiteProtocol::ServerInfo || !ok)
        return;
    m_info = reply;
    // The server cannot keep its database where it was told to: it says so, and again a while later
    // as long as the folder stays lost (the site pushes no events: the plug-in asks again), so that
    // the program hears it also when the first report came before it listened.
    if (!reply.value(QStringLiteral("databasePathExists"), true).toBool()) {
        later(this, [this] { emit databasePathNotExist(); });
        if (!m_lostPoll) {
            m_lostPoll = new QTimer(this);
            m_lostPoll->setSingleShot(true);
            m_lostPoll->setInterval(kLostPathPollMs);
            connect(m_lostPoll, &QTimer::timeout, this, [this] { request(SiteProtocol::ServerInfo); });
        }
        m_lostPoll->start();
    }
    const QTimeZone zone(reply.value(QStringLiteral("timeZone")).toString().toUtf8());
    if (zone.isValid())
        m_zone = zone;
    else
        logError(QStringLiteral("ServerInfoPlugin: unknown time zone %1, UTC used").arg(text(reply.value("timeZone"))));
    emit infoChanged();
}

QString SiteServerInfoPlugin::getDateTimeString(const QVariant &utc, const QString &format) const
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(utc.toDouble()), m_zone);
    return format.isEmpty() ? t.toString(Qt::ISODate) : t.toString(format);
}

QString SiteServerInfoPlugin::getDateTimeStringFromLocalTimestamp(const QVariant &timestamp, const QString &format) const
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(timestamp.toDouble()), Qt::UTC);
    return format.isEmpty() ? t.toString(Qt::ISODate) : t.toString(format);
}

int SiteServerInfoPlugin::getUTCOffset(const QVariant &utc) const
{
    return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(qint64(utc.toDouble()), Qt::UTC));
}

QVariantList SiteServerInfoPlugin::getTimestamp(const QVariant &a, const QVariant &b, const QVariant &c,
                                                const QVariant &d, const QVariant &e, const QVariant &f,
                                                const QVariant &g) const
{
    QDateTime local;
    if (c.isValid()) {
        local = QDateTime(QDate(a.toInt(), b.toInt(), c.toInt()), QTime(d.toInt(), e.toInt(), f.toInt(), g.toInt()));
    } else if (b.isValid()) {
        local = QDateTime::fromString(a.toString(), b.toString());
    } else {
        local = a.toDateTime();
        local = QDateTime(local.date(), local.time());
    }
    if (!local.isValid())
        return {};
    const QDateTime zoned(local.date(), local.time(), m_zone);
    // A wall time inside a daylight-saving gap does not exist: Qt moves it, the server refuses it.
    if (!zoned.isValid() || zoned.time() != local.time())
        return {};
    return {double(zoned.toMSecsSinceEpoch())};
}
