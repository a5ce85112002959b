#include "SitePluginSupport.h"

bool SiteMotionPostSearchPlugin::searchMotionPeriod(const QVariant &searchKey, const QVariant &, const QVariant &locationID,
                                                    const QVariant &, const QVariant &startTimestamp,
                                                    const QVariant &endTimestamp, const QVariant &activeCells,
                                                    const QVariant &, const QVariant &, const QVariant &sensitivity,
                                                    const QVariant &exclusionMs, const QVariant &intervalMs,
                                                    const QVariant &, const QVariant &, const QVariant &,
                                                    const QVariant &, const QVariant &, const QVariant &)
{
    // The connection (user, password) is neither kept nor logged.
    if (searchKey.toString().isEmpty())
        return false;
    setStartTime(startTimestamp);
    setEndTime(endTimestamp);
    setActiveCells(activeCells.toList());
    setSensitivity(sensitivity.toInt());
    setLastInterval(exclusionMs.toInt());
    setSkipInterval(intervalMs.toInt());
    m_key = searchKey.toString();
    setResults({});
    setStatus(1);
    if (!request(SiteProtocol::MotionSearch, {{QStringLiteral("key"), m_key},
                                              {QStringLiteral("locationID"), locationID.toString()},
                                              {QStringLiteral("start"), startTimestamp.toLongLong()},
                                              {QStringLiteral("end"), endTimestamp.toLongLong()}}))
        setStatus(2);
    return true;
}

int SiteMotionPostSearchPlugin::searchStatus(const QVariant &searchKey) const
{
    return searchKey.toString() == m_key ? m_status : 0;
}

int SiteMotionPostSearchPlugin::resultsCount(const QVariant &searchKey) const
{
    return searchKey.toString() == m_key ? m_records.size() : 0;
}

int SiteMotionPostSearchPlugin::currentPage(const QVariant &) const
{
    return 1;
}

int SiteMotionPostSearchPlugin::pagesCount(const QVariant &) const
{
    return 1;
}

QObject *SiteMotionPostSearchPlugin::getMotionResultModel(const QVariant &)
{
    return listModel(&m_results, "motionResult", this);
}

QVariantList SiteMotionPostSearchPlugin::postSearchResultIntervals(const QVariant &searchKey) const
{
    QVariantList out;
    if (searchKey.toString() != m_key)
        return out;
    for (const QVariant &v : m_records) {
        const QVariantMap r = v.toMap();
        out.append(QVariantMap{{QStringLiteral("startTimestamp"), r.value(QStringLiteral("startUtcTSRole"))},
                               {QStringLiteral("endTimestamp"), r.value(QStringLiteral("endUtcTSRole"))}});
    }
    return out;
}

void SiteMotionPostSearchPlugin::cancelSearching(const QVariant &searchKey)
{
    if (searchKey.toString() == m_key && m_status == 1)
        setStatus(3);
}

void SiteMotionPostSearchPlugin::clearSearchResults(const QVariant &searchKey)
{
    if (searchKey.toString() != m_key)
        return;
    setResults({});
    setStatus(0);
}

void SiteMotionPostSearchPlugin::setStatus(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit searchStatusChanged(m_key);
}

// The records join one at a time: the views queue a result at each growth of the count.
void SiteMotionPostSearchPlugin::setResults(const QVariantList &records)
{
    QVariantList rows;
    const auto failed = [](const QString &error) {
        logError(QStringLiteral("MotionPostSearchPlugin: results not filled: %1").arg(error));
    };
    if (records.isEmpty()) {
        if (m_records.isEmpty())
            return;
        m_records.clear();
        refillList(&m_results, "motionResult", this, rows, failed);
    }
    for (const QVariant &r : records) {
        rows.append(r);
        m_records = rows;
        refillList(&m_results, "motionResult", this, rows, failed);
        emit resultsCountChanged(m_key);
    }
    if (records.isEmpty())
        emit resultsCountChanged(m_key);
    emit postSearchResultIntervalsChanged(m_key);
}

void SiteMotionPostSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::MotionSearch || reply.value(QStringLiteral("key")).toString() != m_key || m_status != 1)
        return;
    QVariantList records;
    for (const QVariant &v : reply.value(QStringLiteral("results")).toList()) {
        const QVariantMap r = v.toMap();
        records.append(QVariantMap{{QStringLiteral("motionUtcTSRole"), r.value(QStringLiteral("motionUtcTS"))},
                                   {QStringLiteral("startUtcTSRole"), r.value(QStringLiteral("startUtcTS"))},
                                   {QStringLiteral("endUtcTSRole"), r.value(QStringLiteral("endUtcTS"))},
                                   {QStringLiteral("triggerRegionRole"), r.value(QStringLiteral("triggerRegion"))},
                                   {QStringLiteral("srcResolutionRole"), r.value(QStringLiteral("srcResolution"))}});
    }
    if (ok)
        setResults(records);
    setStatus(2);
}
