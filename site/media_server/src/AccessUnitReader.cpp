#include "AccessUnitReader.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
}

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

AccessUnitReader::~AccessUnitReader()
{
    av_packet_free(&m_pkt);
    av_bsf_free(&m_bsf);
    avformat_close_input(&m_fmt);
}

bool AccessUnitReader::open(const QString &path, QString *error)
{
    const QByteArray p = QFile::encodeName(path);
    if (avformat_open_input(&m_fmt, p.constData(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_fmt, nullptr) < 0)
        return fail(error, QStringLiteral("cannot read %1").arg(path));
    m_stream = av_find_best_stream(m_fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_stream < 0 || m_fmt->streams[m_stream]->codecpar->codec_id != AV_CODEC_ID_H264)
        return fail(error, QStringLiteral("%1 has no H.264 video").arg(path));
    const AVBitStreamFilter *f = av_bsf_get_by_name("h264_mp4toannexb");
    if (!f || av_bsf_alloc(f, &m_bsf) < 0 ||
        avcodec_parameters_copy(m_bsf->par_in, m_fmt->streams[m_stream]->codecpar) < 0 ||
        av_bsf_init(m_bsf) < 0)
        return fail(error, QStringLiteral("no Annex B filter"));
    m_pkt = av_packet_alloc();
    const AVCodecParameters *par = m_fmt->streams[m_stream]->codecpar;
    m_width = par->width;
    m_height = par->height;
    m_bitrate = par->bit_rate > 0 ? par->bit_rate : m_fmt->bit_rate;
    return m_pkt != nullptr;
}

bool AccessUnitReader::next(QByteArray *unit, bool *key, QString *error)
{
    for (int rounds = 0; rounds < 2;) {
        const int got = av_bsf_receive_packet(m_bsf, m_pkt);
        if (got == 0) {
            *unit = QByteArray(reinterpret_cast<const char *>(m_pkt->data), m_pkt->size);
            *key = m_pkt->flags & AV_PKT_FLAG_KEY;
            av_packet_unref(m_pkt);
            return true;
        }
        if (got != AVERROR(EAGAIN))
            return fail(error, QStringLiteral("Annex B filter failed"));
        const int read = av_read_frame(m_fmt, m_pkt);
        if (read == AVERROR_EOF) {
            if (!m_loop) {
                if (error)
                    error->clear();
                return false;
            }
            // Clips loop, as a camera never ends.
            ++rounds;
            av_seek_frame(m_fmt, m_stream, 0, AVSEEK_FLAG_BACKWARD);
            av_bsf_flush(m_bsf);
            continue;
        }
        if (read < 0)
            return fail(error, QStringLiteral("clip read failed"));
        if (m_pkt->stream_index != m_stream) {
            av_packet_unref(m_pkt);
            continue;
        }
        rounds = 0;
        if (av_bsf_send_packet(m_bsf, m_pkt) < 0)
            return fail(error, QStringLiteral("Annex B filter refused a packet"));
    }
    return fail(error, QStringLiteral("clip has no packets"));
}

bool AccessUnitReader::readAll(QVector<Unit> *out, QString *error)
{
    m_loop = false;
    Unit u;
    QString why;
    while (next(&u.data, &u.key, &why))
        out->append(u);
    if (!why.isEmpty())
        return fail(error, why);
    if (out->isEmpty() || !out->first().key)
        return fail(error, QStringLiteral("clip does not start with a key frame"));
    return true;
}
