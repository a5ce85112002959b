#include "SitePluginSupport.h"

// ---- recorded intervals --------------------------------------------------------------------------

QObject *SiteIntervalSearchPlugin::getIntervalModel(const QVariant &uid)
{
    return m_cells.cell(uid, this).model;
}

void SiteIntervalSearchPlugin::setTimelineFocusInfo(const QVariant &uid, const QVariant &nodeID)
{
    Cell &c = m_cells.cell(uid, this);
    if (!m_cells.focus(c, nodeID.toString()))
        return;
    c.intervals.clear();
    fill(uid.toString(), c);
}

void SiteIntervalSearchPlugin::setTimelineBoundary(const QVariant &uid, const QVariant &headTimestamp,
                                                   const QVariant &tailTimestamp, const QVariant &, const QVariant &)
{
    const Cell &c = m_cells.cell(uid, this);
    if (c.camera.isEmpty())
        return;
    request(SiteProtocol::Intervals, {{QStringLiteral("uid"), uid.toString()},
                                      {QStringLiteral("nodeID"), c.camera},
                                      {QStringLiteral("start"), headTimestamp.toLongLong()},
                                      {QStringLiteral("end"), tailTimestamp.toLongLong()}});
}

void SiteIntervalSearchPlugin::cleanInterval(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString())) {
        c->intervals.clear();
        fill(uid.toString(), *c);
    }
}

void SiteIntervalSearchPlugin::removeModel(const QVariant &uid)
{
    m_cells.remove(uid.toString());
}

bool SiteIntervalSearchPlugin::hasRecordData(const QVariant &uid, const QVariant &timestamp) const
{
    const Cell *c = m_cells.find(uid.toString());
    const qint64 t = timestamp.toLongLong();
    for (int i = 0; c && i < c->intervals.size(); ++i)
        if (t >= c->intervals[i].first && t <= c->intervals[i].second)
            return true;
    return false;
}

bool SiteIntervalSearchPlugin::hasBeforeData(const QVariant &uid, const QVariant &timestamp) const
{
    const Cell *c = m_cells.find(uid.toString());
    return c && !c->intervals.isEmpty() && c->intervals.first().first < timestamp.toLongLong();
}

bool SiteIntervalSearchPlugin::hasFutureData(const QVariant &uid, const QVariant &timestamp) const
{
    const Cell *c = m_cells.find(uid.toString());
    return c && !c->intervals.isEmpty() && c->intervals.last().second > timestamp.toLongLong();
}

bool SiteIntervalSearchPlugin::queryNeighborRecTime(const QVariant &uid, const QVariant &locID,
                                                    const QVariant &playbackTime, const QVariant &type, const QVariant &)
{
    // A mounted file's one recording is known here: the standalone player has no server to ask.
    if (const SiteMount *m = SiteLocalMounts::atLocation(locID.toString())) {
        const qint64 t = playbackTime.toLongLong();
        const int kind = type.toInt();
        const qint64 next = kind != 1 && m->startMs > t ? m->startMs : 0;
        const qint64 prev = kind != 0 && m->startMs < t ? m->startMs : 0;
        const QString location = locID.toString(), cell = uid.toString();
        later(this, [this, location, cell, next, prev] { emit queryNeighborRecTimeResp(location, cell, next, prev); });
        return true;
    }
    return request(SiteProtocol::NeighbourRecording, {{QStringLiteral("uid"), uid.toString()},
                                                      {QStringLiteral("locationID"), locID.toString()},
                                                      {QStringLiteral("time"), playbackTime.toLongLong()},
                                                      {QStringLiteral("type"), type.toInt()}});
}

bool SiteIntervalSearchPlugin::queryRecordingDateOfMonth(const QVariant &reqKey, const QVariant &nodeIDs,
                                                         const QVariant &year, const QVariant &month, const QVariant &)
{
    return request(SiteProtocol::RecordedDays, {{QStringLiteral("reqKey"), reqKey.toString()},
                                                {QStringLiteral("nodeIDs"), nodeIDs.toStringList()},
                                                {QStringLiteral("year"), year.toInt()},
                                                {QStringLiteral("month"), month.toInt()}});
}

void SiteIntervalSearchPlugin::fill(const QString &uid, Cell &c)
{
    QVariantList rows;
    for (const auto &i : qAsConst(c.intervals))
        rows.append(QVariantMap{{QStringLiteral("idRole"), rows.size() + 1},
                                {QStringLiteral("startTimestampRole"), i.first},
                                {QStringLiteral("endTimestampRole"), i.second},
                                {QStringLiteral("endUtcTSRole"), i.second}});
    const QString error = refillAs(c.model, "interval", {{QStringLiteral("items"), rows}});
    if (!error.isEmpty())
        logError(QStringLiteral("IntervalSearchPlugin: intervals not filled: ") + error);
    emit timeLineIntervalsChanged(uid);
}

void SiteIntervalSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (!ok)
        return;
    if (name == SiteProtocol::NeighbourRecording) {
        emit queryNeighborRecTimeResp(reply.value(QStringLiteral("locationID")).toString(),
                                      reply.value(QStringLiteral("uid")).toString(),
                                      reply.value(QStringLiteral("nextTime")).toLongLong(),
                                      reply.value(QStringLiteral("prevTime")).toLongLong());
        return;
    }
    if (name == SiteProtocol::RecordedDays) {
        emit queryRecDaysOfMonthResp(true, reply.value(QStringLiteral("reqKey")).toString(), QString(),
                                     reply.value(QStringLiteral("year")).toInt(),
                                     reply.value(QStringLiteral("month")).toInt(),
                                     reply.value(QStringLiteral("days")).toList());
        return;
    }
    if (name != SiteProtocol::Intervals)
        return;
    Cell *c = m_cells.answered(reply, QStringLiteral("nodeID"));
    if (!c)
        return;
    c->intervals.clear();
    for (const QVariant &v : reply.value(QStringLiteral("intervals")).toList()) {
        const QVariantMap i = v.toMap();
        c->intervals.append({i.value(QStringLiteral("start")).toLongLong(), i.value(QStringLiteral("end")).toLongLong()});
    }
    fill(reply.value(QStringLiteral("uid")).toString(), *c);
}
