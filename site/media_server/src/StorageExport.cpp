#include "StorageExport.h"

#include "StoragePlayback.h"
#include "ZercBackup.h"

#include <QDateTime>

#include <memory>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace {

// The parameter sets in front of a key frame as playback hands it out: every NAL unit before the
// first picture slice.
QByteArray parameterSetsOf(const QByteArray &unit)
{
    const int n = unit.size();
    for (int i = 0; i + 3 < n; ++i) {
        if (unit[i] != 0 || unit[i + 1] != 0 || unit[i + 2] != 1)
            continue;
        const uint8_t type = uint8_t(unit[i + 3]) & 0x1F;
        if (type == 1 || type == 5) {
            const int begin = i > 0 && unit[i - 1] == 0 ? i - 1 : i;
            return unit.left(begin);
        }
    }
    return {};
}

QString engineTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}


struct Exporter
{
    KRVN::ZERC::CExporter *e = KRVN::ZERC::CExporter::FactoryCreate();
    ~Exporter()
    {
        if (e)
            KRVN::ZERC::CExporter::FactoryRelease(e);
    }
};

struct Muxer
{
    AVFormatContext *fmt = nullptr;
    AVPacket *packet = av_packet_alloc();
    ~Muxer()
    {
        if (fmt && fmt->pb) {
            uint8_t *buffer = nullptr;
            avio_close_dyn_buf(fmt->pb, &buffer);
            av_free(buffer);
            fmt->pb = nullptr;
        }
        avformat_free_context(fmt);
        av_packet_free(&packet);
    }
};

struct Unit
{
    QByteArray data;
    bool key = false;
    qint64 recordMs = 0;
};
} // namespace

bool StorageExport::make(SiteStorage &storage, const QString &node, qint64 startMs, qint64 endMs, Clip *clip,
                         int *status, QString *why)
{
    QString error;
    if (!storage.open(&error)) {
        *status = 503;
        *why = error;
        return false;
    }
    // The engine takes whole seconds; the span is cut to the milliseconds asked for below.
    KRVN::ZERC::t_zerc_export_init_info_v2 entry;
    entry.location = ("Loc" + SiteStorage::locationName(node)).toStdString();
    entry.start = engineTime(startMs).toStdString();
    entry.end = engineTime(endMs).toStdString();
    Exporter exporter;
    const long long sc = exporter.e ? exporter.e->Init(storage.database(), std::vector<KRVN::ZERC::t_zerc_export_init_info_v2>{entry},
                                                       nullptr, nullptr, nullptr)
                                    : -1;
    // A camera the recorder never recorded has no location to open.
    if (ZRESULT(sc) == E_ZERC_EXPORT_NOTHING || ZRESULT(sc) == E_ZERC_EXPORT_SETUP) {
        *status = 404;
        *why = QStringLiteral("no recording of camera %1 from %2 to %3").arg(node, engineTime(startMs), engineTime(endMs));
        return false;
    }
    if (sc != 0) {
        *status = 503;
        *why = QStringLiteral("the recording of camera %1 cannot be exported: 0x%2").arg(node).arg(qulonglong(sc), 0, 16);
        return false;
    }
    std::vector<Unit> units;
    qint64 bytes = 0;
    QByteArray parameterSets;
    KRVN::ZERC::t_export_packet p;
    while (exporter.e->GetPacket(&p) == 0) {
        if (!p.ptPacket)
            continue;
        const _TMediaDataPacketInfoV3 *packet = p.ptPacket;
        Unit u;
        u.recordMs = StoragePlayback::msOf(p.tRecordTime);
        u.key = packet->frameType == 0;
        if (u.recordMs > endMs)
            break;
        // A clip starts with a picture that decodes on its own.
        if (units.empty() && !u.key)
            continue;
        u.data = QByteArray(reinterpret_cast<const char *>(packet->buffer + packet->headerLength), int(packet->payloadLength));
        if (u.key && !StoragePlayback::hasNal(u.data, StoragePlayback::kSps)) {
            if (parameterSets.isEmpty()) {
                // The file keeps them in its codec information, which the player's reader hands out.
                PlaybackRequest request;
                request.start = u.recordMs;
                int ignored = 0;
                QString readWhy;
                std::unique_ptr<StoragePlayback> reader = StoragePlayback::open(storage, node, request, &ignored, &readWhy);
                StoragePlayback::Unit first;
                if (reader && reader->next(&first, &readWhy) == StoragePlayback::Status::Unit)
                    parameterSets = parameterSetsOf(first.data);
            }
            u.data.prepend(parameterSets);
        }
        bytes += u.data.size();
        if (bytes > kMaxBytes) {
            *status = 413;
            *why = QStringLiteral("the clip of camera %1 is larger than %2 MiB").arg(node).arg(kMaxBytes >> 20);
            return false;
        }
        units.push_back(std::move(u));
    }
    if (units.empty()) {
        *status = 404;
        *why = QStringLiteral("no picture of camera %1 from %2 to %3").arg(node, engineTime(startMs), engineTime(endMs));
        return false;
    }

    Muxer mux;
    AVStream *stream = nullptr;
    const auto failed = [&](const char *what) {
        *status = 500;
        *why = QStringLiteral("the clip of camera %1 could not be made: %2").arg(node, QLatin1String(what));
        return false;
    };
    if (!mux.packet || avformat_alloc_output_context2(&mux.fmt, nullptr, "mpegts", nullptr) < 0 || !mux.fmt)
        return failed("no transport stream writer");
    stream = avformat_new_stream(mux.fmt, nullptr);
    if (!stream)
        return failed("no stream");
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_H264;
    stream->time_base = AVRational{1, 90000};
    if (avio_open_dyn_buf(&mux.fmt->pb) < 0 || avformat_write_header(mux.fmt, nullptr) < 0)
        return failed("no header");
    const qint64 first = units.front().recordMs;
    int64_t last = -1;
    for (const Unit &u : units) {
        av_packet_unref(mux.packet);
        if (av_new_packet(mux.packet, u.data.size()) < 0)
            return failed("out of memory");
        memcpy(mux.packet->data, u.data.constData(), size_t(u.data.size()));
        // Two pictures stamped in one millisecond still go out in order.
        const int64_t ts = qMax<int64_t>(last + 1, av_rescale_q(u.recordMs - first, AVRational{1, 1000}, stream->time_base));
        mux.packet->pts = mux.packet->dts = ts;
        mux.packet->stream_index = stream->index;
        mux.packet->flags = u.key ? AV_PKT_FLAG_KEY : 0;
        if (av_write_frame(mux.fmt, mux.packet) < 0)
            return failed("a picture was not written");
        last = ts;
    }
    av_packet_unref(mux.packet);
    if (av_write_trailer(mux.fmt) < 0)
        return failed("no trailer");
    uint8_t *buffer = nullptr;
    const int size = avio_close_dyn_buf(mux.fmt->pb, &buffer);
    mux.fmt->pb = nullptr;
    clip->data = QByteArray(reinterpret_cast<const char *>(buffer), size);
    av_free(buffer);
    clip->frames = int(units.size());
    clip->firstMs = first;
    clip->lastMs = units.back().recordMs;
    return true;
}
