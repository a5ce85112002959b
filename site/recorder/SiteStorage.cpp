#include "SiteStorage.h"

#include "ZercDBHandle.h"
#include "ZercEventQuery.h"
#include "ZercLocation.h"
#include "ZercQuery.h"
#include "ZercRecordInput.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

qint64 msOf(uint32_t sec, uint32_t ms)
{
    return qint64(sec) * 1000 + ms;
}
} // namespace

SiteStorage::~SiteStorage()
{
    if (m_db)
        Zerc_ReleaseDatabase(&m_db);
}

QString SiteStorage::locationName(const QString &node)
{
    return QStringLiteral("LOC_") + QString(node).replace(QLatin1Char('/'), QLatin1Char('.'));
}

QString SiteStorage::mediaFolder(const QString &storage)
{
    return storage + QStringLiteral("/media");
}

bool SiteStorage::open(QString *error, uint32_t maxMediaFileKB)
{
    if (m_db)
        return true;
    if (!QFileInfo(mediaFolder(m_folder)).isDir())
        return fail(error, QStringLiteral("no recordings in %1").arg(m_folder));
    const QByteArray folder = QFile::encodeName(m_folder);
    ZRESULT sc = zerc_record::InitDatabase(&m_db, maxMediaFileKB ? &maxMediaFileKB : nullptr);
    if (sc == 0)
        sc = Zerc_SetStoragesDBPath(m_db, folder.constData());
    if (sc != 0) {
        if (m_db)
            Zerc_ReleaseDatabase(&m_db);
        return fail(error, QStringLiteral("the engine's databases in %1 do not open: 0x%2")
                               .arg(m_folder)
                               .arg(unsigned(sc), 0, 16));
    }
    return true;
}

t_zerc_loc_handle *SiteStorage::openLocation(const QString &node, unsigned flags, QString *error)
{
    if (!open(error))
        return nullptr;
    TZERC_LOC_OPENOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    const QByteArray text = "Loc" + locationName(node).toUtf8();
    if (text.size() >= int(sizeof o.szLocation)) {
        fail(error, QStringLiteral("camera id too long for a location: %1").arg(node));
        return nullptr;
    }
    std::memcpy(o.szLocation, text.constData(), size_t(text.size()));
    const QByteArray friendly = node.toUtf8().left(int(sizeof o.szFriendlyName) - 1);
    std::memcpy(o.szFriendlyName, friendly.constData(), size_t(friendly.size()));
    o.dwFlags = flags;
    t_zerc_loc_handle *location = nullptr;
    const ZRESULT sc = Zerc_OpenLocation(m_db, &location, &o);
    if (sc != 0) {
        fail(error, QStringLiteral("camera %1: the location does not open: 0x%2").arg(node).arg(unsigned(sc), 0, 16));
        return nullptr;
    }
    return location;
}

QVector<SiteStorage::Interval> SiteStorage::intervals(const QString &node, QString *error)
{
    QVector<Interval> out;
    t_zerc_loc_handle *location = openLocation(node, 0, error);
    if (!location)
        return out;
    void *h = nullptr;
    const ZRESULT sc = Zerc_GetTimeIntervalFirst(location, nullptr, &h);
    if (sc != 0 && error)
        *error = QStringLiteral("intervals of %1: 0x%2").arg(node).arg(unsigned(sc), 0, 16);
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    for (r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT; h && Zerc_GetTimeIntervalNext(h, &r) == ZERC_OK;
         r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT)
        out.append({msOf(r.tStartRecord.dwSec, r.tStartRecord.dwMSec), msOf(r.tEndRecord.dwSec, r.tEndRecord.dwMSec),
                    r.wIsRecording != 0});
    if (h)
        Zerc_GetTimeIntervalClose(&h);
    Zerc_CloseLocation(&location);
    return out;
}

SiteStorage::Neighbours SiteStorage::neighbours(const QString &node, qint64 t, QString *error)
{
    Neighbours n;
    for (const Interval &i : intervals(node, error)) {
        if (i.startMs > t && (n.next == 0 || i.startMs < n.next))
            n.next = i.startMs;
        if (!i.recording && i.endMs < t)
            n.previous = qMax(n.previous, i.endMs);
    }
    return n;
}

QVector<int> SiteStorage::recordedDays(const QString &node, int year, int month, QString *error)
{
    QVector<int> days;
    const QDate first(year, month, 1);
    if (!first.isValid() || year < 1970 || year > 2105) {
        fail(error, QStringLiteral("no month %1-%2").arg(year).arg(month));
        return days;
    }
    t_zerc_loc_handle *location = openLocation(node, 0, error);
    if (!location)
        return days;
    // The list's bounds are read as days since the epoch: the month's first and last day.
    const qint64 from = QDateTime(first, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 to = QDateTime(first.addMonths(1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 1;
    void *h = nullptr;
    const ZRESULT sc = Zerc_QueryDateListFirst(location, &h, uint32_t(from), uint32_t(to), 0, 0);
    if (sc != 0 && sc != E_ZERC_NOT_FOUND && error)
        *error = QStringLiteral("recorded days of %1: 0x%2").arg(node).arg(unsigned(sc), 0, 16);
    const char *date = nullptr;
    uint8_t downloaded = 0;
    while (h && Zerc_QueryDateListNext(h, &date, &downloaded) == ZERC_OK) {
        const QDate d = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
        if (d.year() == year && d.month() == month)
            days.append(d.day());
    }
    if (h)
        Zerc_QueryDateListClose(&h);
    Zerc_CloseLocation(&location);
    return days;
}

QVector<SiteEvent> SiteStorage::events(const QString &node, qint64 fromMs, qint64 toMs, const QVector<int> &types,
                                       QString *error)
{
    QVector<SiteEvent> out;
    if (fromMs < 0 || toMs < fromMs || toMs / 1000 >= qint64(UINT32_MAX)) {
        fail(error, QStringLiteral("no window from %1 to %2").arg(fromMs).arg(toMs));
        return out;
    }
    t_zerc_loc_handle *location = openLocation(node, 0, error);
    if (!location)
        return out;
    // Events are rows at their starts: one that started up to the longest length before the window
    // may still reach into it.
    const qint64 from = qMax<qint64>(0, fromMs - SiteEvents::kMaxLengthMs);
    TZERC_OPER_BOUNDARY window{};
    window.wSize = ZERC_SIZE_OPER_BOUNDARY;
    window.tStart = {uint32_t(from / 1000), uint32_t(from % 1000)};
    window.tEnd = {uint32_t(toMs / 1000), uint32_t(toMs % 1000)};
    std::vector<uint16_t> ids;
    for (int t : types)
        ids.push_back(uint16_t(t));
    TZERC_EVENT_QUERY query{};
    query.wSize = ZERC_SIZE_EVENT_QUERY;
    query.ptBoundary = &window;
    query.dwEventCount = uint32_t(ids.size());
    query.pwEventIDs = ids.empty() ? nullptr : ids.data();
    void *h = nullptr;
    const ZRESULT sc = Zerc_GetEventFirst(location, &query, &h);
    if (sc != 0 && sc != E_ZERC_NOT_FOUND && error)
        *error = QStringLiteral("events of %1: 0x%2").arg(node).arg(unsigned(sc), 0, 16);
    TZERC_EVENT_RESULT r{};
    for (r.wSize = ZERC_SIZE_EVENT_RESULT; h && Zerc_GetEventNext(h, &r) == ZERC_OK; r.wSize = ZERC_SIZE_EVENT_RESULT) {
        const qint64 start = msOf(r.tRecordTime.dwSec, r.tRecordTime.dwMSec);
        const SiteEvent e{start, start + SiteEvents::lengthOf(r.pszValue), int(r.dwEventID)};
        if (e.endMs >= fromMs && e.startMs <= toMs)
            out.append(e);
    }
    if (h)
        Zerc_GetEventClose(&h);
    Zerc_CloseLocation(&location);
    return out;
}
