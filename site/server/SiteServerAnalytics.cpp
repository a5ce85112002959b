// The management server's answers about what the site's cameras' analytics knew at a recorded
// moment: the rules each camera had then, from its description's recorded rules.
#include "SiteServer.h"

#include "SiteAnalytics.h"
#include "SiteProtocol.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

QVariantMap SiteServer::recordingRules(const QString &user, const QVariantMap &query) const
{
    const QVariant asked = query.value(QStringLiteral("relayPath"));
    QVariantMap reply{{QStringLiteral("requestID"), query.value(QStringLiteral("requestID"))},
                      {QStringLiteral("relayPath"), asked},
                      {QStringLiteral("success"), false},
                      {QStringLiteral("rules"), QVariantMap()}};
    const auto refuse = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    // A player asks at its position, which may hold a fraction of a millisecond: the millisecond it is in.
    const QVariant start = query.value(QStringLiteral("start"));
    const qint64 at = timeOf(start.userType() == QMetaType::Double ? QVariant(std::floor(start.toDouble())) : start);
    if (at < 0)
        return refuse(QStringLiteral("the start is not a time in milliseconds from 0"));
    if (!asked.isNull() && asked.userType() != QMetaType::QString)
        return refuse(QStringLiteral("the relay path is not a text"));
    QString relay = asked.toString();
    relay.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QStringList wanted;
    const QVariant locations = query.value(QStringLiteral("locations"));
    if (!locations.isNull() && locations.userType() != QMetaType::QVariantList)
        return refuse(QStringLiteral("the locations are not a list"));
    static const QRegularExpression kLocation(QStringLiteral("^Loc[1-9][0-9]{0,8}$"));
    for (const QVariant &l : locations.toList()) {
        if (l.userType() != QMetaType::QString || !kLocation.match(l.toString()).hasMatch())
            return refuse(QStringLiteral("location \"%1\" is not \"Loc\" and a number").arg(l.toString()));
        wanted.append(l.toString());
    }

    // The locations of the relay path, each with its camera's node id: the server's or a station's
    // cameras C_<n> at Loc<n>, or the locations of the local database mounted there.
    QList<QPair<QString, QString>> candidates;
    const QJsonObject recordings = m_site.section("recordings").toObject();
    bool mount = false;
    for (auto it = recordings.begin(); it != recordings.end() && !relay.isEmpty(); ++it) {
        if (it.value().toObject().value(QLatin1String("mountPath")).toString() != relay)
            continue;
        mount = true;
        candidates.append({it.key(), it.value().toObject().value(QLatin1String("camera")).toString()});
    }
    if (!mount) {
        if (!relay.isEmpty() && !m_site.station(relay))
            return refuse(QStringLiteral("no station or local database at relay path \"%1\"").arg(relay));
        for (const SiteDescription::Camera &c : m_site.cameras()) {
            const QString id = c.facts.value(QLatin1String("id")).toString();
            bool number = false;
            const int n = id.startsWith(QLatin1String("C_")) ? id.mid(2).toInt(&number) : 0;
            if (c.station == relay && number && n > 0)
                candidates.append({QStringLiteral("Loc%1").arg(n), c.nodeId});
        }
    }

    QVariantMap rules;
    for (const auto &candidate : qAsConst(candidates)) {
        if (!wanted.isEmpty() && !wanted.contains(candidate.first))
            continue;
        const SiteDescription::Camera *c = m_site.camera(candidate.second);
        if (!c || !m_site.mayView(user, c->nodeId))
            continue;
        SiteCameraAnalytics analytics;
        // the description was checked when it was read
        SiteAnalytics::parse(c->facts.value(QLatin1String("media")).toObject().value(QLatin1String("analytics")),
                             &analytics);
        if (const SiteRuleSet *set = SiteAnalytics::rulesAt(analytics, at))
            rules.insert(candidate.first, QString::fromUtf8(QJsonDocument(set->jsonRules).toJson(QJsonDocument::Compact)));
    }
    reply.insert(QStringLiteral("success"), true);
    reply.insert(QStringLiteral("rules"), rules);
    return reply;
}
