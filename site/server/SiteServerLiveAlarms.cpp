// The alarms the site raises while it runs: each event of a camera's schedule whose entry names the
// alarm rule it raises ("raises") is an alarm of the camera's input, handed to the clients that ask
// for what is new; and the alarms' sound, stopped or muted.
#include "SiteServer.h"

#include "SiteProtocol.h"
#include "SiteServerLimits.h"

#include <algorithm>

namespace {
constexpr int kMostMuteSeconds = 86400;
constexpr int kMostTimecards = 5000;

QString timecardOf(const QString &camera)
{
    return QStringLiteral("TC_%1_DI").arg(camera);
}
} // namespace

void SiteServer::loadScheduledAlarms()
{
    const int alarm = SiteEvents::typeOf(QStringLiteral("alarm"));
    for (const SiteDescription::Camera &c : m_site.cameras()) {
        const QJsonArray entries =
            c.facts.value(QLatin1String("media")).toObject().value(QLatin1String("events")).toArray();
        for (const QJsonValue &entry : entries) {
            // an alarm entry that names the alarm rule it raises
            const QString rule = entry.toObject().value(QLatin1String("raises")).toString();
            QVector<SiteEventSchedule> schedule;
            // the description was checked when it was read: an entry that does not parse is none
            if (rule.isEmpty() || !SiteEvents::parseSchedule(QJsonArray{entry}, &schedule).isEmpty() || schedule.isEmpty()
                || schedule.first().type != alarm)
                continue;
            m_scheduledAlarms.append({c.nodeId, rule, schedule.first()});
        }
    }
    // alarms are raised from the server's start on
    m_alarmsRaisedTo = QDateTime::currentMSecsSinceEpoch();
}

void SiteServer::raiseScheduledAlarms()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now <= m_alarmsRaisedTo)
        return;
    struct Due
    {
        qint64 atMs;
        QString camera;
        QString rule;
    };
    QVector<Due> due;
    for (const ScheduledAlarm &s : qAsConst(m_scheduledAlarms))
        for (qint64 t : SiteEvents::startsIn(s.schedule, m_alarmsRaisedTo, now))
            due.append({t, s.camera, s.rule});
    m_alarmsRaisedTo = now;
    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.atMs < b.atMs; });
    for (const Due &d : qAsConst(due)) {
        Alarm a;
        a.serial = ++m_lastAlarmSerial;
        a.id = QStringLiteral("AL_L%1").arg(a.serial);
        a.name = d.rule;
        a.source = d.camera;
        a.eventType = QStringLiteral("DI");
        a.atMs = d.atMs;
        a.time = serverTimeText(d.atMs);
        a.status = QStringLiteral("New");
        a.timecard = timecardOf(d.camera);
        a.sounding = d.atMs >= m_mutedUntil.value(a.timecard);
        a.cameras = QStringList{d.camera};
        a.history.append({{QStringLiteral("modifier"), QStringLiteral("System")},
                          {QStringLiteral("time"), a.time},
                          {QStringLiteral("status"), a.status},
                          {QStringLiteral("comment"), QString()}});
        m_alarms.append(a);
    }
}

QVariantMap SiteServer::liveAlarms(const QString &user, const QVariantMap &query)
{
    QVariantList list;
    bool number = false;
    const int after = query.value(QStringLiteral("after")).toInt(&number);
    if (number && after >= 0 && may(user, kAlarmOperation)) {
        for (const Alarm &a : qAsConst(m_alarms)) {
            if (a.serial <= after || !mayViewAlarm(user, a))
                continue;
            QVariantMap record = alarmRecord(a);
            const SiteDescription::Camera *camera = m_site.camera(a.source);
            record.insert(QStringLiteral("serial"), a.serial);
            record.insert(QStringLiteral("cameraName"),
                          camera ? camera->facts.value(QLatin1String("name")).toString() : a.source);
            list.append(record);
        }
    }
    return {{QStringLiteral("alarms"), list}, {QStringLiteral("last"), m_lastAlarmSerial}};
}

QVariantMap SiteServer::alarmSound(const QString &user, const QVariantMap &request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    QVariantMap reply{{QStringLiteral("op"), op},
                      {QStringLiteral("success"), false},
                      {QStringLiteral("alarmIds"), QVariantList()},
                      {QStringLiteral("error"), QString()}};
    const auto refuse = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    if (!may(user, kAlarmOperation))
        return refuse(QStringLiteral("no alarm-operation right"));
    QVariantList silenced;
    if (op == QLatin1String("stop")) {
        const QString id = request.value(QStringLiteral("alarmId")).toString();
        auto it = std::find_if(m_alarms.begin(), m_alarms.end(), [&](const Alarm &a) { return a.id == id; });
        if (it == m_alarms.end() || !mayViewAlarm(user, *it))
            return refuse(QStringLiteral("no such alarm"));
        if (it->sounding)
            silenced.append(it->id);
        it->sounding = false;
    } else if (op == QLatin1String("mute")) {
        const QVariant cards = request.value(QStringLiteral("timecards"));
        if (cards.userType() != QMetaType::QVariantList && cards.userType() != QMetaType::QStringList)
            return refuse(QStringLiteral("timecards is no list"));
        const QStringList timecards = cards.toStringList();
        if (timecards.size() > kMostTimecards)
            return refuse(QStringLiteral("more than %1 timecards").arg(kMostTimecards));
        bool whole = false;
        const int seconds = request.value(QStringLiteral("seconds")).toInt(&whole);
        if (!whole || seconds < 1 || seconds > kMostMuteSeconds)
            return refuse(QStringLiteral("seconds is no whole number from 1 to %1").arg(kMostMuteSeconds));
        const qint64 until = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
        for (const QString &card : timecards) {
            if (card.isEmpty())
                continue;
            m_mutedUntil.insert(card, std::max(until, m_mutedUntil.value(card)));
            for (Alarm &a : m_alarms) {
                if (a.timecard != card || !mayViewAlarm(user, a))
                    continue;
                if (a.sounding)
                    silenced.append(a.id);
                a.sounding = false;
            }
        }
    } else {
        return refuse(QStringLiteral("no such operation"));
    }
    reply.insert(QStringLiteral("success"), true);
    reply.insert(QStringLiteral("alarmIds"), silenced);
    QStringList ids;
    for (const QVariant &v : qAsConst(silenced))
        ids.append(v.toString());
    emit alarmsSilenced(user, op, ids);
    return reply;
}
