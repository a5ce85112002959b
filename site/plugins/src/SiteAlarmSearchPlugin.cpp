#include "SitePluginSupport.h"

// ---- alarm lists ---------------------------------------------------------------------------------

IKRVNTreeModel *SiteAlarmLists::live()
{
    return listModel(&m_live, "alarm", m_owner.object);
}

IKRVNTreeModel *SiteAlarmLists::results()
{
    return listModel(&m_results, "alarm", m_owner.object);
}

QObject *SiteAlarmLists::getLiveModel()
{
    QObject *model = live();
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

QObject *SiteAlarmLists::getResultPageModel(QObject *owner)
{
    auto *page = new SitePageModel(results(), owner ? owner : m_owner.object);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

void SiteAlarmLists::clearLiveModel()
{
    refillAs(live(), "alarm", {{QStringLiteral("items"), QVariantList()}});
}

void SiteAlarmLists::clearResultModel()
{
    refillAs(results(), "alarm", {{QStringLiteral("items"), QVariantList()}});
}

bool SiteAlarmLists::queryUnhandledAlarm()
{
    if (!m_owner.send(SiteProtocol::Alarms, {}))
        return false;
    ++m_listQueries;
    return true;
}

void SiteAlarmLists::refreshLive()
{
    if (m_live)
        queryUnhandledAlarm();
}

bool SiteAlarmLists::updateAlarm(const QVariant &alarmIdList, const QVariant &status, const QVariant &comment,
                                 const QVariant &relayPath)
{
    const QVariantMap payload{{QStringLiteral("alarmIds"), alarmIdList.toList()},
                              {QStringLiteral("status"), status.toInt()},
                              {QStringLiteral("comment"), comment.toString()}};
    if (!m_owner.send(SiteProtocol::AlarmUpdate, payload))
        return false;
    m_updateRelayPaths.append(relayPath.toString());
    return true;
}

bool SiteAlarmLists::queryAlarm(const QVariant &triggerTypeList, const QVariant &statusTypeList,
                                const QVariant &startTime, const QVariant &endTime, const QVariant &relayPathList,
                                const QVariant &rules)
{
    const QVariantMap payload{{QStringLiteral("triggerTypes"), triggerTypeList.toList()},
                              {QStringLiteral("statuses"), statusTypeList.toList()},
                              {QStringLiteral("start"), searchTime(startTime)},
                              {QStringLiteral("end"), searchTime(endTime)},
                              {QStringLiteral("relayPaths"), relayPathList.toList()},
                              {QStringLiteral("rules"), rules.isValid() && !rules.isNull() ? rules : QVariantList()}};
    clearResultModel();
    if (!m_owner.send(SiteProtocol::AlarmSearch, payload)) {
        later(m_owner.object, [this] {
            if (m_searches == 0)
                m_owner.queryFinished();
        });
        return false;
    }
    ++m_searches;
    return true;
}

bool SiteAlarmLists::getAlarmHistory(const QVariant &alarmId, const QVariant &relayPath)
{
    if (!relayPath.toString().isEmpty()
        || !m_owner.send(SiteProtocol::AlarmHistory, {{QStringLiteral("alarmId"), alarmId.toString()}})) {
        later(m_owner.object, [this] { m_owner.historyFinished(QVariantList()); });
        return false;
    }
    ++m_historyQueries;
    return true;
}

void SiteAlarmLists::fill(IKRVNTreeModel *model, const QVariantList &alarms)
{
    QVariantList rows;
    for (const QVariant &v : alarms) {
        const QVariantMap a = v.toMap();
        const QStringList cameras = a.value(QStringLiteral("cameras")).toStringList();
        // the alarm's moment (UTC ms) tells the snapshot plug-in which pictures of the cameras are the alarm's
        QString xml = QStringLiteral("<Alarm><Time>%1</Time>").arg(a.value(QStringLiteral("atMs")).toLongLong());
        for (const QString &c : cameras)
            xml += QStringLiteral("<Action><CamId>") + c.toHtmlEscaped() + QStringLiteral("</CamId></Action>");
        xml += QStringLiteral("</Alarm>");
        rows.append(QVariantMap{{QStringLiteral("nameRole"), a.value(QStringLiteral("name")).toString()},
                                {QStringLiteral("stationRole"), QString()},
                                {QStringLiteral("eventTypeRole"), a.value(QStringLiteral("eventType")).toString()},
                                {QStringLiteral("sourceRole"), a.value(QStringLiteral("sourceName")).toString()},
                                {QStringLiteral("timeRole"), a.value(QStringLiteral("time")).toString()},
                                {QStringLiteral("statusRole"), a.value(QStringLiteral("status")).toString()},
                                {QStringLiteral("soundingRole"), a.value(QStringLiteral("sounding")).toBool()},
                                {QStringLiteral("alarmIDRole"), a.value(QStringLiteral("alarmId")).toString()},
                                {QStringLiteral("recordToCameraRole"), cameras.join(QLatin1Char(','))},
                                {QStringLiteral("alarmRawXMLRole"), xml},
                                {QStringLiteral("timecardIdRole"), a.value(QStringLiteral("timecardId")).toString()}});
    }
    const QString filled = refillAs(model, "alarm", {{QStringLiteral("items"), rows}});
    if (!filled.isEmpty())
        SitePlugin::logError(m_owner.name + QStringLiteral(": alarms not filled: ") + filled);
}

void SiteAlarmLists::finishUpdate()
{
    const QList<QVariantMap> answered = m_answered;
    m_answered.clear();
    for (const QVariantMap &a : answered)
        m_owner.updateFinished(a.value(QStringLiteral("relayPath")), a.value(QStringLiteral("results")));
}

bool SiteAlarmLists::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
    if (name == SiteProtocol::AlarmUpdate && !m_updateRelayPaths.isEmpty()) {
        const QString relayPath = m_updateRelayPaths.takeFirst();
        if (!error.isEmpty())
            SitePlugin::logError(m_owner.name + QStringLiteral(": status change refused: ") + error);
        m_answered.append({{QStringLiteral("relayPath"), relayPath},
                           {QStringLiteral("results"), ok ? reply.value(QStringLiteral("results")) : QVariantList()}});
        // The other plug-in's live list shows the same alarms: every list in use is asked again. The
        // answer follows this one's list as the change left it (asked here when none is in use).
        const int asked = m_listQueries;
        if (ok && !reply.value(QStringLiteral("results")).toList().isEmpty())
            m_owner.alarmsChanged();
        if (m_listQueries == asked && !queryUnhandledAlarm())
            finishUpdate();
        return true;
    }
    if (name == SiteProtocol::AlarmSearch && m_searches > 0) {
        // the link answers in order: only the last search asked fills the list
        if (--m_searches > 0)
            return true;
        if (!error.isEmpty())
            SitePlugin::logError(m_owner.name + QStringLiteral(": search refused: ") + error);
        fill(results(), ok ? reply.value(QStringLiteral("alarms")).toList() : QVariantList());
        m_owner.queryFinished();
        return true;
    }
    if (name == SiteProtocol::AlarmHistory && m_historyQueries > 0) {
        --m_historyQueries;
        if (!error.isEmpty())
            SitePlugin::logError(QStringLiteral("%1: no history of %2: %3")
                                     .arg(m_owner.name, reply.value(QStringLiteral("alarmId")).toString().left(64), error));
        m_owner.historyFinished(ok ? reply.value(QStringLiteral("changeLogs")).toList() : QVariantList());
        return true;
    }
    if (name != SiteProtocol::Alarms || m_listQueries == 0)
        return false;
    --m_listQueries;
    if (ok)
        fill(live(), reply.value(QStringLiteral("alarms")).toList());
    if (m_listQueries == 0)
        finishUpdate();
    return true;
}

namespace {
// What the alarm lists need of a plug-in that holds them; `send` its requests.
template <class Plugin>
SiteAlarmLists::Owner alarmListsOwner(Plugin *plugin, std::function<bool(const QString &, const QVariantMap &)> send,
                                      std::function<void()> alarmsChanged)
{
    SiteAlarmLists::Owner owner;
    owner.object = plugin;
    owner.name = plugin->objectName();
    owner.send = std::move(send);
    owner.alarmsChanged = std::move(alarmsChanged);
    owner.queryFinished = [plugin] { emit plugin->queryAlarmFinished(); };
    owner.updateFinished = [plugin](const QVariant &relayPath, const QVariant &results) {
        emit plugin->updateAlarmFinished(relayPath, results);
    };
    owner.historyFinished = [plugin](const QVariant &changeLogs) { emit plugin->getAlarmHistoryFinished(changeLogs); };
    return owner;
}
} // namespace

// ---- alarm search --------------------------------------------------------------------------------

SiteAlarmSearchPlugin::SiteAlarmSearchPlugin()
    : m_lists(alarmListsOwner(
          this, [this](const QString &name, const QVariantMap &payload) { return request(name, payload); },
          [] { siteChanged(SiteProtocol::LiveAlarms); }))
{
}

bool SiteAlarmSearchPlugin::exportFile(const QVariant &folder, const QVariant &model)
{
    static const char *const roles[] = {"nameRole", "stationRole", "eventTypeRole", "sourceRole", "timeRole", "statusRole"};
    QVector<QStringList> lines{{QStringLiteral("Name"), QStringLiteral("Station"), QStringLiteral("Event type"),
                                QStringLiteral("Source"), QStringLiteral("Time"), QStringLiteral("Status")}};
    QString why;
    const auto *rows = qobject_cast<const QAbstractItemModel *>(model.value<QObject *>());
    const QHash<int, QByteArray> names = rows ? rows->roleNames() : QHash<int, QByteArray>();
    QVector<int> columns;
    for (const char *role : roles)
        columns.append(names.key(role, -1));
    if (!rows || columns.contains(-1))
        why = QStringLiteral("what was handed over is no alarm list");
    for (int r = 0; why.isEmpty() && r < rows->rowCount(); ++r) {
        QStringList fields;
        for (int role : qAsConst(columns))
            fields.append(rows->data(rows->index(r, 0), role).toString());
        lines.append(fields);
    }
    const QString name = QStringLiteral("AlarmList_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const bool written = why.isEmpty() && writeCsv(folder.toString(), name, lines, &why);
    if (written)
        logInfo(QStringLiteral("AlarmSearchPlugin: %1 alarms written into %2").arg(lines.size() - 1).arg(folder.toString()));
    else
        logError(QStringLiteral("AlarmSearchPlugin: alarm list not written: ") + why);
    later(this, [this, written] {
        if (written)
            emit exportFileResponse(100);
        emit exportFileFinished(written);
    });
    return written;
}

namespace {
// The sound request of stopAlarmSound and muteAlarm (SiteProtocol::AlarmSound).
QVariantMap stopRequest(const QVariant &alarmId)
{
    return {{QStringLiteral("op"), QStringLiteral("stop")}, {QStringLiteral("alarmId"), text(alarmId)}};
}

QVariantMap muteRequest(const QVariant &timecardIds, const QVariant &seconds)
{
    return {{QStringLiteral("op"), QStringLiteral("mute")},
            {QStringLiteral("timecards"), timecardIds.toStringList()},
            {QStringLiteral("seconds"), seconds.toInt()}};
}

// Why the server did not change an alarm's sound (empty: it did).
QString soundRefusal(const QVariantMap &reply, bool ok)
{
    if (!ok)
        return QStringLiteral("no answer");
    return reply.value(QStringLiteral("success")).toBool() ? QString() : reply.value(QStringLiteral("error")).toString();
}
} // namespace

bool SiteAlarmSearchPlugin::stopAlarmSound(const QVariant &alarmId)
{
    return request(SiteProtocol::AlarmSound, stopRequest(alarmId));
}

bool SiteAlarmSearchPlugin::muteAlarm(const QVariant &timecardIds, const QVariant &mute, const QVariant &seconds)
{
    return !mute.toBool() || request(SiteProtocol::AlarmSound, muteRequest(timecardIds, seconds));
}

void SiteAlarmSearchPlugin::onSiteChanged(const QString &what)
{
    if (what == SiteProtocol::LiveAlarms)
        m_lists.refreshLive();
}

void SiteAlarmSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::AlarmSound) {
        const QString refused = soundRefusal(reply, ok);
        if (!refused.isEmpty())
            logError(QStringLiteral("AlarmSearchPlugin: alarm sound not changed: ") + refused);
        // every live list shows which alarms still sound
        else
            siteChanged(SiteProtocol::LiveAlarms);
        return;
    }
    m_lists.onReply(name, reply, ok);
}

// ---- live alarms -----------------------------------------------------------------------------------

SiteAlarmManagerPlugin::SiteAlarmManagerPlugin()
    : m_lists(alarmListsOwner(
          this, [this](const QString &name, const QVariantMap &payload) { return request(name, payload); },
          [] { siteChanged(SiteProtocol::LiveAlarms); }))
{
}

void SiteAlarmManagerPlugin::onSiteChanged(const QString &what)
{
    if (what == SiteProtocol::LiveAlarms)
        m_lists.refreshLive();
}

bool SiteAlarmManagerPlugin::stopAlarmSound(const QVariant &alarmId)
{
    return request(SiteProtocol::AlarmSound, stopRequest(alarmId));
}

bool SiteAlarmManagerPlugin::muteAlarm(const QVariant &timecardIds, const QVariant &mute, const QVariant &seconds)
{
    return !mute.toBool() || request(SiteProtocol::AlarmSound, muteRequest(timecardIds, seconds));
}

void SiteAlarmManagerPlugin::onLinkUp()
{
    m_last = -1;
    m_asking = false;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &SiteAlarmManagerPlugin::ask);
    }
    m_timer->start();
    ask();
}

void SiteAlarmManagerPlugin::onLinkDown()
{
    if (m_timer)
        m_timer->stop();
    m_asking = false;
}

void SiteAlarmManagerPlugin::ask()
{
    // one request out at a time: a slow server is not asked again before it answered
    if (m_asking)
        return;
    m_asking = request(SiteProtocol::LiveAlarms, {{QStringLiteral("after"), m_last}});
}

void SiteAlarmManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (m_lists.onReply(name, reply, ok))
        return;
    if (name == SiteProtocol::AlarmSound) {
        const QString refused = soundRefusal(reply, ok);
        if (!refused.isEmpty())
            logError(QStringLiteral("AlarmManagerPlugin: alarm sound not changed: ") + refused);
        else
            siteChanged(SiteProtocol::LiveAlarms);
        return;
    }
    if (name != SiteProtocol::LiveAlarms)
        return;
    m_asking = false;
    if (!ok)
        return;
    const QVariantList alarms = reply.value(QStringLiteral("alarms")).toList();
    for (const QVariant &v : alarms) {
        const QVariantMap a = v.toMap();
        emit alarmTriggered(a.value(QStringLiteral("alarmId")), a.value(QStringLiteral("name")),
                            a.value(QStringLiteral("source")), a.value(QStringLiteral("atMs")),
                            a.value(QStringLiteral("cameraName")), QStringLiteral("CamEvent"), 1,
                            a.value(QStringLiteral("eventType")), QStringLiteral("Rising"));
    }
    m_last = reply.value(QStringLiteral("last")).toInt();
    if (!alarms.isEmpty())
        siteChanged(SiteProtocol::LiveAlarms);
}
