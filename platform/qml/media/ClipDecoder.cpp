/*
 * Opens a video file through FFmpeg and turns a picture index into a decoded YUV 4:2:0 picture.
 * open() picks the video stream, derives rate and picture count from it and must succeed before
 * frame() gives anything. frame() looks in the cache first, then either decodes on or seeks back
 * to a key frame; decodeNext() feeds packets until the decoder yields a picture, which enters the
 * cache under an index computed from its timestamp. Keys come from a process-wide table behind a
 * mutex; a decoder itself has no lock, so one thread at a time may use it.
 */
#include "ClipDecoder.h"

#include <cmath>

#include <QHash>
#include <QMutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {
QString avError(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}
struct KeyTable
{
    QMutex lock;
    QHash<QString, QByteArray> keys;
};

// Decoders open on the media threads, keys are told on the main thread.
KeyTable &keyTable()
{
    static KeyTable table;
    return table;
}
} // namespace

void ClipKeys::set(const QString &path, const QByteArray &key)
{
    KeyTable &t = keyTable();
    QMutexLocker hold(&t.lock);
    if (key.isEmpty())
        t.keys.remove(path);
    else
        t.keys.insert(path, key);
}

QByteArray ClipKeys::of(const QString &path)
{
    KeyTable &t = keyTable();
    QMutexLocker hold(&t.lock);
    // A path without an entry gives an empty array, which open() treats as no key.
    return t.keys.value(path);
}

// av_frame_free accepts null, so a picture whose frame was never allocated can be dropped too.
YuvFrame::~YuvFrame() { av_frame_free(&frame); }

std::shared_ptr<YuvFrame> YuvFrame::filled(QSize size, int y, int u, int v)
{
    auto out = std::make_shared<YuvFrame>();
    out->frame = av_frame_alloc();
    out->frame->format = AV_PIX_FMT_YUV420P;
    out->frame->width = out->width = size.width() & ~1;
    out->frame->height = out->height = size.height() & ~1;
    if (!out->frame || av_frame_get_buffer(out->frame, 0) < 0)
        return nullptr;
    const int values[3] = {y, u, v};
    // The fill covers whole rows of linesize bytes, padding included. The size was cut to even
    // numbers (641 becomes 640), so the chroma planes have exactly half the rows.
    for (int p = 0; p < 3; ++p)
        memset(out->frame->data[p], values[p], size_t(out->frame->linesize[p]) * size_t(p ? out->height / 2 : out->height));
    return out;
}

int YuvFrame::packedSize() const
{
    // Chroma sizes round up so that an odd last column or row keeps its colour: 5x3 gives chroma
    // planes of 3x2, and 15 + 2 * 6 = 27 bytes.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    return width * height + 2 * cw * ch;
}

// Drops the row padding: the source steps by linesize, the target by the plane's own width. `dst`
// must have room for packedSize() bytes, so both methods have to keep the same rounding.
void YuvFrame::copyTo(uchar *dst) const
{
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    av_image_copy_plane(dst, width, frame->data[0], frame->linesize[0], width, height);
    av_image_copy_plane(dst + width * height, cw, frame->data[1], frame->linesize[1], cw, ch);
    av_image_copy_plane(dst + width * height + cw * ch, cw, frame->data[2], frame->linesize[2], cw, ch);
}

namespace {
// The conversion to RGB of the pictures converted on this thread, kept for the next picture of the
// same shape: making one (its filters and tables) costs more than converting a small picture, and a
// playing cell converts every picture of its stream.
struct RgbConverter
{
    SwsContext *sws = nullptr;
    // Runs when the thread ends; a thread that converted nothing frees null, which is allowed.
    ~RgbConverter() { sws_freeContext(sws); }
};
thread_local RgbConverter t_rgb;
} // namespace

QImage YuvFrame::toImage(QSize size) const
{
    if (!frame || width <= 0 || height <= 0)
        return QImage();
    if (size.isEmpty())
        size = QSize(width, height);
    QImage img(size, QImage::Format_RGB32);
    if (img.isNull())
        return QImage();
    // Gives the same context back while sizes and formats match, else frees it and makes another.
    // The result must replace the old pointer even when it is null, or the destructor would free a
    // dead context.
    t_rgb.sws = sws_getCachedContext(t_rgb.sws, width, height, AV_PIX_FMT_YUV420P, size.width(), size.height(),
                                     AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!t_rgb.sws)
        return QImage();
    uint8_t *dst[1] = {img.bits()};
    const int dstStride[1] = {int(img.bytesPerLine())};
    sws_scale(t_rgb.sws, frame->data, frame->linesize, 0, height, dst, dstStride);
    return img;
}

ClipDecoder::ClipDecoder(const QString &path) : m_path(path) {}

ClipDecoder::~ClipDecoder() { close(); }

// Can be called in any state and repeatedly: open() starts with it, its failure paths and the
// destructor use it. The FFmpeg calls that take a pointer's address also null it; sws_freeContext
// does not, hence the assignment. Pictures already handed out stay valid, as they hold their own
// references.
void ClipDecoder::close()
{
    sws_freeContext(m_sws);
    m_sws = nullptr;
    av_packet_free(&m_pkt);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_dec);
    avformat_close_input(&m_fmt);
}

bool ClipDecoder::open(QString *error)
{
    // Failures come back as errors with the file's name; FFmpeg's own console lines add nothing.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    Q_UNUSED(quiet)
    close();
    m_protected = false;
    // A key given by setKey() wins even when it is empty; that is how a caller looks at the file
    // without the key the table holds.
    const QByteArray key = m_keyGiven ? m_key : ClipKeys::of(m_path);
    AVDictionary *options = nullptr;
    // Only MP4 readers know the option; the others leave it in the dictionary.
    if (!key.isEmpty())
        av_dict_set(&options, "decryption_key", key.toHex().constData(), 0);
    // On failure FFmpeg frees the context and nulls m_fmt itself, so the error path needs no
    // close().
    int rc = avformat_open_input(&m_fmt, QFile::encodeName(m_path).constData(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_path, avError(rc));
        return false;
    }
    // rc is either the stream's index or a negative error, so the checks below serve both
    // meanings.
    rc = av_find_best_stream(m_fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // MP4 headers carry size and rate; probing by decoding (one decoder thread per core) costs more
    // than an item's whole first second, so only files without them are probed.
    if (rc < 0 || m_fmt->streams[rc]->codecpar->width <= 0 || !m_fmt->streams[rc]->avg_frame_rate.num) {
        rc = avformat_find_stream_info(m_fmt, nullptr);
        if (rc >= 0)
            rc = av_find_best_stream(m_fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    }
    if (rc < 0) {
        *error = QStringLiteral("no video in %1: %2").arg(m_path, avError(rc));
        close();
        return false;
    }
    m_stream = rc;
    AVStream *st = m_fmt->streams[m_stream];
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    m_dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_dec || avcodec_parameters_to_context(m_dec, st->codecpar) < 0) {
        *error = QStringLiteral("no decoder for %1").arg(m_path);
        close();
        return false;
    }
    // One thread per picture stream: the items already run one decoder thread each.
    m_dec->thread_count = 1;
    // AV_EF_EXPLODE makes the decoder return an error on the damage the other flags detect. It has
    // to be set before avcodec_open2.
    if (m_strict)
        m_dec->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    rc = avcodec_open2(m_dec, codec, nullptr);
    if (rc < 0) {
        *error = QStringLiteral("cannot decode %1: %2").arg(m_path, avError(rc));
        close();
        return false;
    }
    m_frame = av_frame_alloc();
    m_pkt = av_packet_alloc();
    m_timeBase = av_q2d(st->time_base);
    // Streams need not start at 0; indexOf() and seekTo() both count from this timestamp.
    m_startPts = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    const AVRational r = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
    m_fps = r.num && r.den ? av_q2d(r) : 25.0;
    // Without a count in the header it follows from the duration: 128000 ticks of 1/12800 s are 10
    // s, at 25 fps 250 pictures.
    m_frameCount = st->nb_frames > 0 ? int(st->nb_frames)
                                     : int(std::llround(double(st->duration) * m_timeBase * m_fps));
    m_size = QSize(st->codecpar->width, st->codecpar->height);
    m_codec = QString::fromLatin1(codec->name).toUpper();
    m_bitRate = double(st->codecpar->bit_rate ? st->codecpar->bit_rate : m_fmt->bit_rate);
    // A reopened decoder must not serve pictures or continue positions of the previous open().
    m_lastIndex = -1;
    m_flushing = false;
    m_cache.clear();
    if (m_frameCount <= 0 || m_size.isEmpty()) {
        *error = QStringLiteral("no pictures in %1").arg(m_path);
        close();
        return false;
    }
    if (key.isEmpty()) {
        // The reader hands the samples of a protected file over still encrypted, each with what
        // decrypting it takes: the first one tells. Then back to the start, where decoding begins.
        for (int tries = 0; tries < 64 && av_read_frame(m_fmt, m_pkt) >= 0; ++tries) {
            const bool ours = m_pkt->stream_index == m_stream;
            // Only marks the file: open() still returns true for a protected one, so callers have
            // to ask isProtected().
            m_protected = ours && av_packet_get_side_data(m_pkt, AV_PKT_DATA_ENCRYPTION_INFO, nullptr);
            av_packet_unref(m_pkt);
            if (ours)
                break;
        }
        rc = av_seek_frame(m_fmt, m_stream, m_startPts, AVSEEK_FLAG_BACKWARD);
        if (rc < 0) {
            *error = QStringLiteral("cannot seek in %1: %2").arg(m_path, avError(rc));
            close();
            return false;
        }
    }
    return true;
}

// Ticks to seconds to pictures, rounded to the nearest because timestamps seldom fall exactly on a
// frame period. With a start of 512, a time base of 1/12800 and 25 fps, pts 1536 is 1024 ticks or
// 0.08 s, so index 2.
int ClipDecoder::indexOf(qint64 pts) const
{
    return int(std::llround(double(pts - m_startPts) * m_timeBase * m_fps));
}

// The caller owns *sws and frees it; it may be replaced here when the picture's shape or format
// changes. On the early returns the half-built picture frees its frame through its destructor.
YuvFramePtr packYuv(const AVFrame *f, SwsContext **sws)
{
    auto out = std::make_shared<YuvFrame>();
    out->width = f->width;
    out->height = f->height;
    if (f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P) {
        out->frame = av_frame_clone(f); // a reference, not a copy
        return out->frame ? out : nullptr;
    }
    out->frame = av_frame_alloc();
    if (!out->frame)
        return nullptr;
    out->frame->format = AV_PIX_FMT_YUV420P;
    out->frame->width = f->width;
    out->frame->height = f->height;
    *sws = sws_getCachedContext(*sws, f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!*sws || av_frame_get_buffer(out->frame, 0) < 0)
        return nullptr;
    sws_scale(*sws, f->data, f->linesize, 0, f->height, out->frame->data, out->frame->linesize);
    return out;
}

YuvFramePtr ClipDecoder::pack(const AVFrame *f) { return packYuv(f, &m_sws); }

bool ClipDecoder::seekTo(int index, QString *error)
{
    // The reverse of indexOf(), rounded down so that the target does not pass the wanted picture
    // and a key frame behind it is not chosen.
    const qint64 pts = m_startPts + qint64(std::floor(index / m_fps / m_timeBase));
    const int rc = av_seek_frame(m_fmt, m_stream, pts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        *error = QStringLiteral("cannot seek in %1: %2").arg(m_path, avError(rc));
        return false;
    }
    // The decoder still holds pictures and references from the old position; without the flush
    // they would come out after the seek. It also ends draining, so decoding works again after the
    // end of the data was reached.
    avcodec_flush_buffers(m_dec);
    m_flushing = false;
    m_lastIndex = -1;
    m_cache.clear();
    return true;
}

// Asks the decoder for a picture first and reads a packet only when it wants more input, since one
// packet may give no picture yet or release several held back for reordering.
bool ClipDecoder::decodeNext(QString *error)
{
    for (;;) {
        int rc = avcodec_receive_frame(m_dec, m_frame);
        if (rc == 0) {
            const qint64 pts = m_frame->best_effort_timestamp != AV_NOPTS_VALUE ? m_frame->best_effort_timestamp
                                                                                  : m_frame->pts;
            const int idx = pts == AV_NOPTS_VALUE ? m_lastIndex + 1 : indexOf(pts);
            YuvFramePtr packed = pack(m_frame);
            // The packed picture has its own reference or its own converted planes by now, so
            // m_frame can be reused.
            av_frame_unref(m_frame);
            if (!packed) {
                *error = QStringLiteral("cannot convert a picture of %1").arg(m_path);
                return false;
            }
            ++m_decoded;
            if (!m_keepGroup)
                m_cache.clear();
            m_cache[idx] = std::move(packed);
            m_lastIndex = idx;
            return true;
        }
        // A drained decoder reports the end here. m_lastIndex + 1 turns the index into a count
        // from one: last index 9 reads as picture 10.
        if (rc == AVERROR_EOF) {
            *error = QStringLiteral("%1 ends after picture %2 of %3").arg(m_path).arg(m_lastIndex + 1).arg(m_frameCount);
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            *error = QStringLiteral("decoding %1 failed: %2").arg(m_path, avError(rc));
            return false;
        }
        if (m_flushing) {
            *error = QStringLiteral("%1 ends after picture %2 of %3").arg(m_path).arg(m_lastIndex + 1).arg(m_frameCount);
            return false;
        }
        rc = av_read_frame(m_fmt, m_pkt);
        if (rc < 0) {
            // End of the data (or a cut file): drain what the decoder still holds.
            m_flushing = true;
            // A null packet starts draining: the following receive calls give the pictures held
            // back, then AVERROR_EOF.
            avcodec_send_packet(m_dec, nullptr);
            continue;
        }
        // Packets of other streams, such as sound, are skipped: rc stays non-negative from the
        // read and the loop goes on.
        if (m_pkt->stream_index == m_stream)
            rc = avcodec_send_packet(m_dec, m_pkt);
        av_packet_unref(m_pkt);
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            *error = QStringLiteral("damaged data in %1: %2").arg(m_path, avError(rc));
            return false;
        }
    }
}

YuvFramePtr ClipDecoder::frame(int index, bool keepGroup, QString *error)
{
    if (!m_dec) {
        *error = QStringLiteral("%1 is not open").arg(m_path);
        return nullptr;
    }
    if (index < 0 || index >= m_frameCount) {
        *error = QStringLiteral("%1 has no picture %2").arg(m_path).arg(index);
        return nullptr;
    }
    // Set before any decoding, because decodeNext() reads it to decide whether older pictures stay
    // in the cache.
    m_keepGroup = keepGroup;
    // Serves repeats and backward steps: after frame(20, true) has decoded from key frame 0, frame
    // 19 comes from here without a seek.
    auto hit = m_cache.find(index);
    if (hit != m_cache.end())
        return hit->second;
    // Close ahead of the last picture: decode on; anything else starts from its key frame.
    const bool onward = m_lastIndex >= 0 && index > m_lastIndex && index - m_lastIndex <= int(m_fps) + 1;
    if (!onward && !seekTo(index, error))
        return nullptr;
    // Pictures before the wanted one must be decoded as well, since later ones are predicted from
    // them.
    while (m_lastIndex < index)
        if (!decodeNext(error))
            return nullptr;
    if (keepGroup) {
        // Only what a backward walk can still reach from here.
        m_cache.erase(m_cache.upper_bound(index), m_cache.end());
    }
    // Takes the nearest picture at or before the index, as timestamps may skip one: with keepGroup
    // set and pictures 10 and 12 decoded, a request for 11 gives 10.
    auto it = m_cache.upper_bound(index);
    if (it == m_cache.begin()) {
        *error = QStringLiteral("%1 has no picture %2").arg(m_path).arg(index);
        return nullptr;
    }
    return std::prev(it)->second;
}
