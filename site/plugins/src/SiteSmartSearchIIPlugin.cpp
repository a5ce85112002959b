#include "SitePluginSupport.h"

#include <QJSValue>

namespace {

constexpr int kPerPage = 16;
constexpr int kGridSide = 64;

// The criteria as the search view hands them over: a map, or a script object.
QVariantMap mapOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<QJSValue>())
        return v.value<QJSValue>().toVariant().toMap();
    return v.toMap();
}

QVariantList listOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<QJSValue>())
        return v.value<QJSValue>().toVariant().toList();
    return v.toList();
}

// A whole number of a criterion (a number, or a text of digits as the forms give them).
bool wholeNumber(const QVariant &v, qint64 *out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !(d >= 0) || d > 4.0e12 || d != double(qint64(d)))
        return false;
    *out = qint64(d);
    return true;
}

int pagesOf(int count)
{
    return (count + kPerPage - 1) / kPerPage;
}

} // namespace

bool SiteSmartSearchIIPlugin::startSearch(const QVariant &searchKey, const QVariant &, const QVariant &criteria)
{
    const QString key = searchKey.toString();
    const QVariantMap c = mapOf(criteria);
    const auto refused = [&key](const QString &why) {
        logError(QStringLiteral("SmartSearchIIPlugin: search %1 not started: %2").arg(key, why));
        return false;
    };
    if (key.isEmpty())
        return refused(QStringLiteral("no search key"));
    const QString location = c.value(QStringLiteral("LocationID")).toString();
    if (location.isEmpty())
        return refused(QStringLiteral("no location"));
    qint64 start = 0, end = 0, minDuration = 0, merge = 0;
    if (!wholeNumber(c.value(QStringLiteral("StartTimestamp")), &start)
        || !wholeNumber(c.value(QStringLiteral("EndTimestamp")), &end) || end < start)
        return refused(QStringLiteral("no window of whole milliseconds"));
    if (!wholeNumber(c.value(QStringLiteral("MinActivityDuration")), &minDuration)
        || !wholeNumber(c.value(QStringLiteral("ActivityMergeInterval")), &merge))
        return refused(QStringLiteral("the time filter is no whole number of milliseconds"));
    const QVariantList cells = listOf(c.value(QStringLiteral("ActiveCells")));
    if (c.value(QStringLiteral("ActiveCellsColumn")).toInt() != kGridSide
        || c.value(QStringLiteral("ActiveCellsRow")).toInt() != kGridSide || cells.size() != kGridSide * kGridSide)
        return refused(QStringLiteral("the cells are not a grid of 64 x 64"));
    QVariantList mask;
    mask.reserve(cells.size());
    for (const QVariant &cell : cells)
        mask.append(cell.toInt());

    Search &search = m_searches[key];
    ++search.serial;
    clearResults(key, search);
    setPage(key, m_searches[key], 1);
    setStatus(key, m_searches[key], 1);
    const bool asked = request(SiteProtocol::SmartSearchII,
                               {{QStringLiteral("key"), key},
                                {QStringLiteral("serial"), m_searches[key].serial},
                                {QStringLiteral("locationID"), location},
                                {QStringLiteral("start"), start},
                                {QStringLiteral("end"), end},
                                {QStringLiteral("cells"), mask},
                                {QStringLiteral("people"), c.value(QStringLiteral("IsHumanDetection")).toBool()},
                                {QStringLiteral("minDurationMs"), minDuration},
                                {QStringLiteral("mergeMs"), merge}});
    if (!asked)
        setStatus(key, m_searches[key], 2);
    return true;
}

int SiteSmartSearchIIPlugin::searchStatus(const QVariant &searchKey) const
{
    return m_searches.value(searchKey.toString()).status;
}

int SiteSmartSearchIIPlugin::resultsCount(const QVariant &searchKey) const
{
    return m_searches.value(searchKey.toString()).records.size();
}

int SiteSmartSearchIIPlugin::currentPage(const QVariant &searchKey) const
{
    return m_searches.value(searchKey.toString()).page;
}

int SiteSmartSearchIIPlugin::pagesCount(const QVariant &searchKey) const
{
    return pagesOf(resultsCount(searchKey));
}

void SiteSmartSearchIIPlugin::prevPage(const QVariant &searchKey)
{
    const QString key = searchKey.toString();
    const auto it = m_searches.find(key);
    if (it != m_searches.end() && it->page > 1)
        setPage(key, *it, it->page - 1);
}

void SiteSmartSearchIIPlugin::nextPage(const QVariant &searchKey)
{
    const QString key = searchKey.toString();
    const auto it = m_searches.find(key);
    if (it != m_searches.end() && it->page < pagesOf(it->records.size()))
        setPage(key, *it, it->page + 1);
}

QVariant SiteSmartSearchIIPlugin::getSearchResult(const QVariant &searchKey, const QVariant &index) const
{
    const auto it = m_searches.constFind(searchKey.toString());
    bool ok = false;
    const int i = index.toInt(&ok);
    if (it == m_searches.cend() || !ok || i < 0 || i >= it->records.size())
        return QVariant::fromValue(nullptr);
    return it->records.at(i);
}

QVariantList SiteSmartSearchIIPlugin::searchResultIntervals(const QVariant &searchKey) const
{
    QVariantList out;
    for (const QVariant &v : m_searches.value(searchKey.toString()).records) {
        const QVariantMap r = v.toMap();
        out.append(QVariantMap{{QStringLiteral("startTimestamp"), r.value(QStringLiteral("startUtcTSRole"))},
                               {QStringLiteral("endTimestamp"), r.value(QStringLiteral("endUtcTSRole"))}});
    }
    return out;
}

bool SiteSmartSearchIIPlugin::cancelSearch(const QVariant &searchKey, const QVariant &)
{
    const QString key = searchKey.toString();
    const auto it = m_searches.find(key);
    if (it == m_searches.end() || it->status != 1)
        return false;
    setStatus(key, *it, 3);
    return true;
}

void SiteSmartSearchIIPlugin::backToInitStatus(const QVariant &searchKey)
{
    const QString key = searchKey.toString();
    const auto it = m_searches.find(key);
    if (it == m_searches.end())
        return;
    ++it->serial;
    clearResults(key, *it);
    setPage(key, m_searches[key], 1);
    setStatus(key, m_searches[key], 0);
}

void SiteSmartSearchIIPlugin::releaseData(const QVariant &searchKey)
{
    m_searches.remove(searchKey.toString());
}

bool SiteSmartSearchIIPlugin::querySupportSmartSearchII(const QVariant &relayPath)
{
    if (request(SiteProtocol::SmartSearchIISupport, {{QStringLiteral("relayPath"), relayPath.toString()}}))
        return true;
    emit querySupportSmartSearchIIResp(false);
    return false;
}

bool SiteSmartSearchIIPlugin::getHumanDetectionJsonString(const QVariant &relayPath, const QVariant &camera)
{
    const QString cameraId = mapOf(camera).value(QStringLiteral("cameraID")).toString();
    if (cameraId.isEmpty()) {
        logError(QStringLiteral("SmartSearchIIPlugin: person-detection area of no camera asked for"));
        return false;
    }
    return request(SiteProtocol::HumanDetectionArea,
                   {{QStringLiteral("relayPath"), relayPath.toString()}, {QStringLiteral("cameraID"), cameraId}});
}

void SiteSmartSearchIIPlugin::setStatus(const QString &key, Search &search, int status)
{
    if (search.status == status)
        return;
    search.status = status;
    emit searchStatusChanged(key);
}

void SiteSmartSearchIIPlugin::setPage(const QString &key, Search &search, int page)
{
    if (search.page == page)
        return;
    search.page = page;
    emit currentPageChanged(key);
}

void SiteSmartSearchIIPlugin::clearResults(const QString &key, Search &search)
{
    if (search.records.isEmpty())
        return;
    search.records.clear();
    emit resultsCountChanged(key);
    emit pagesCountChanged(key);
    emit searchResultIntervalsChanged(key);
}

void SiteSmartSearchIIPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::SmartSearchIISupport) {
        emit querySupportSmartSearchIIResp(ok && reply.value(QStringLiteral("supported")).toBool());
        return;
    }
    if (name == SiteProtocol::HumanDetectionArea) {
        const QString error = reply.value(QStringLiteral("error")).toString();
        if (!ok || !error.isEmpty()) {
            logError(QStringLiteral("SmartSearchIIPlugin: no person-detection area: %1")
                         .arg(ok ? error : QStringLiteral("the server did not answer")));
            return;
        }
        emit humanDetectionJsonStringReceived(reply.value(QStringLiteral("nodeID")).toString(),
                                              reply.value(QStringLiteral("json")).toString());
        return;
    }
    if (name != SiteProtocol::SmartSearchII)
        return;
    const QString key = reply.value(QStringLiteral("key")).toString();
    const int serial = reply.value(QStringLiteral("serial")).toInt();
    // The search still waiting for this answer: the handlers of each growth may start, clear or
    // forget it again.
    const auto waiting = [this, &key, serial]() -> Search * {
        const auto it = m_searches.find(key);
        return it != m_searches.end() && it->status == 1 && it->serial == serial ? &*it : nullptr;
    };
    if (!waiting())
        return;
    const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("the server did not answer");
    if (!error.isEmpty())
        logError(QStringLiteral("SmartSearchIIPlugin: search %1 found nothing: %2").arg(key, error));
    const QVariantList results = error.isEmpty() ? reply.value(QStringLiteral("results")).toList() : QVariantList();
    for (const QVariant &v : results) {
        Search *search = waiting();
        if (!search)
            return;
        const QVariantMap r = v.toMap();
        search->records.append(QVariantMap{{QStringLiteral("motionUtcTSRole"), r.value(QStringLiteral("motionUtcTS"))},
                                           {QStringLiteral("startUtcTSRole"), r.value(QStringLiteral("startUtcTS"))},
                                           {QStringLiteral("endUtcTSRole"), r.value(QStringLiteral("endUtcTS"))},
                                           {QStringLiteral("areaListRole"), r.value(QStringLiteral("areaList"))},
                                           {QStringLiteral("columnsRole"), kGridSide},
                                           {QStringLiteral("rowsRole"), kGridSide}});
        const bool newPage = search->records.size() % kPerPage == 1;
        emit resultsCountChanged(key);
        if (newPage)
            emit pagesCountChanged(key);
    }
    if (Search *search = waiting()) {
        if (!results.isEmpty())
            emit searchResultIntervalsChanged(key);
        if ((search = waiting()))
            setStatus(key, *search, 2);
    }
}
