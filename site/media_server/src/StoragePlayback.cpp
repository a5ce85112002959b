#include "StoragePlayback.h"

#include "ZercAdvRetrieval.h"
#include "ZercLocation.h"

#include <QDateTime>

namespace {
// How far after the server's clock a forward playback may start (an alarm's moment asked for as it is
// raised, a client's clock a little ahead): what the recorder writes within a stream client's ten
// seconds of patience.
constexpr qint64 kAheadMs = 10000;


QString timeText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}


// SPS and PPS of an avcC record (ISO/IEC 14496-15) as Annex B; empty when the record is not one.
QByteArray annexBOf(const uint8_t *ci, uint32_t length)
{
    QByteArray out;
    if (!ci || length < 7 || ci[0] != 1)
        return out;
    uint32_t at = 5;
    for (int kind = 0; kind < 2; ++kind) {
        if (at >= length)
            return {};
        const int count = kind == 0 ? (ci[at] & 0x1F) : ci[at];
        ++at;
        for (int i = 0; i < count; ++i) {
            if (at + 2 > length)
                return {};
            const uint32_t size = uint32_t(ci[at]) << 8 | ci[at + 1];
            at += 2;
            if (at + size > length)
                return {};
            out += QByteArray("\0\0\0\1", 4) + QByteArray(reinterpret_cast<const char *>(ci + at), int(size));
            at += size;
        }
    }
    return out;
}
} // namespace

StoragePlayback::~StoragePlayback()
{
    if (m_reader)
        Zerc_AdvRetrievePacketRelease(&m_reader);
    if (m_location)
        Zerc_CloseLocation(&m_location);
}

std::unique_ptr<StoragePlayback> StoragePlayback::open(SiteStorage &storage, const QString &node,
                                                       const PlaybackRequest &request, int *status, QString *why)
{
    *status = 404;
    QString error;
    const QVector<SiteStorage::Interval> spans = storage.intervals(node, &error);
    if (spans.isEmpty()) {
        *why = QStringLiteral("no recording of camera %1").arg(node);
        return nullptr;
    }
    // Nothing to play before the first recorded time, nor past the last one of a camera that is not
    // recording now; forward playback past the newest data of a recording camera follows it live,
    // but not from a time still to come: held open, a request for a picture of such a time (a
    // thumbnail grid's seconds after now) would wait for data that cannot come until then.
    const qint64 first = spans.first().startMs;
    const bool live = spans.last().recording;
    if (request.start < first) {
        *why = QStringLiteral("no recording of camera %1 at %2: it begins at %3")
                   .arg(node, timeText(request.start), timeText(first));
        return nullptr;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (request.dir > 0 && request.start > now + kAheadMs) {
        *why = QStringLiteral("no recording of camera %1 at %2: the time is still to come (now %3)")
                   .arg(node, timeText(request.start), timeText(now));
        return nullptr;
    }
    if (!live && request.dir > 0 && request.start >= spans.last().endMs) {
        *why = QStringLiteral("no recording of camera %1 at %2: it ends at %3")
                   .arg(node, timeText(request.start), timeText(spans.last().endMs));
        return nullptr;
    }

    std::unique_ptr<StoragePlayback> p(new StoragePlayback);
    p->m_location = storage.openLocation(node, 0, &error);
    ZRESULT sc = p->m_location ? Zerc_AdvRetrievePacketInit(p->m_location, &p->m_reader) : ZRESULT(1);
    // Whole frames of the video only; beyond 8x the engine hands out key frames with its own jumps.
    if (sc == 0)
        sc = Zerc_AdvRetrievePacketSetVideoOnly(p->m_reader, 1);
    if (sc == 0 && request.speed > 0)
        sc = Zerc_AdvRetrievePacketSetSpeed(p->m_reader, 1u << request.speed);
    if (sc == 0)
        sc = Zerc_AdvRetrievePacketSetBackward(p->m_reader, request.dir < 0 ? 1 : 0);
    if (sc == 0 && request.dir > 0)
        sc = Zerc_AdvRetrievePacketSetWaitForStop(p->m_reader, 1);
    if (sc != 0) {
        *status = 503;
        *why = error.isEmpty() ? QStringLiteral("the recording of camera %1 cannot be read: 0x%2")
                                     .arg(node)
                                     .arg(unsigned(sc), 0, 16)
                               : error;
        return nullptr;
    }
    const TZERC_TIMEPOINT at{uint32_t(request.start / 1000), uint32_t(request.start % 1000)};
    if (Zerc_AdvRetrievePacketSeek(p->m_reader, &at, 0) != 0) {
        *why = QStringLiteral("no recording of camera %1 at %2").arg(node, timeText(request.start));
        return nullptr;
    }
    return p;
}

StoragePlayback::Status StoragePlayback::next(Unit *unit, QString *why)
{
    TZERC_ADV_RETRIEVAL_PACKET r;
    std::memset(&r, 0, sizeof r);
    r.wSize = ZERC_SIZE_ADV_RETRIEVE_PACKET;
    const ZRESULT sc = Zerc_AdvRetrievePacketNext(m_reader, &r);
    if (sc == E_ZERC_ADV_END_OF_DATA)
        return Status::Wait;
    if (sc == E_ZERC_END_OF_SEQUENCE)
        return Status::End;
    if (sc != 0 || !r.ptPacket) {
        *why = QStringLiteral("the engine gave no packet: 0x%1").arg(unsigned(sc), 0, 16);
        return Status::Failed;
    }
    const _TMediaDataPacketInfoV3 *p = r.ptPacket;
    unit->data = QByteArray(reinterpret_cast<const char *>(p->buffer + p->headerLength), int(p->payloadLength));
    unit->key = p->frameType == 0;
    unit->recordMs = msOf(r.tRecordTime);
    unit->cameraMs = msOf(r.tCameraTime);
    if (unit->key && !hasNal(unit->data, kSps)) {
        // The file keeps the parameter sets in its sample description: a key frame decodes on its own
        // only with them in front.
        TZERC_RETRIEVAL_CI ci;
        std::memset(&ci, 0, sizeof ci);
        ci.wSize = ZERC_SIZE_ADV_CODEC_INFO;
        if (Zerc_AdvRetrievePacketGetCI(m_reader, &ci) == 0)
            m_parameterSets = annexBOf(ci.pbyVideoCI, ci.dwVideoCILen);
        unit->data.prepend(m_parameterSets);
    }
    return Status::Unit;
}

bool StoragePlayback::hasNal(const QByteArray &unit, uint8_t type)
{
    const int n = unit.size();
    for (int i = 0; i + 3 < n; ++i)
        if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1 && (uint8_t(unit[i + 3]) & 0x1F) == type)
            return true;
    return false;
}

qint64 StoragePlayback::msOf(const TZERC_TIMEPOINT_TZDS &t)
{
    return qint64(t.dwSec) * 1000 + t.dwMSec;
}
