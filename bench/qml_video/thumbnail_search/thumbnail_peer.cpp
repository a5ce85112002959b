// The peer of the thumbnail search's benchmark: the same thumbnails from the same source, made by
// libavformat and libavcodec in this process as their documentation has it (seek to the key frame
// at or before the picture, decode up to it, convert and scale with libswscale), without the
// process's start-up in the figure.
//
// The source is what the grid's pictures come from in the benchmark: the location's recording in
// the stream fixture, its camera's clip looping over each recorded interval (picture k of an
// interval is the clip's picture k modulo its length). Each time given is one thumbnail, scaled to
// the grid's cell as 32-bit RGB.
//
// usage: thumbnail_peer <fixture.json> <clip folder> <location> <width> <height> <rounds> <time ms>...
// Prints "peer_ms=<ms>" for each round (the clip opened before the first, kept as the grid's picture
// source keeps its decoder), or "benchmark failed: <reason>" and exits 1.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "BenchPairs.h"
#include "StreamFixture.h"

namespace {

struct Clip
{
    AVFormatContext *fmt = nullptr;
    AVCodecContext *dec = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *pkt = nullptr;
    SwsContext *sws = nullptr;
    int stream = -1;
    int64_t startPts = 0;
    int64_t frameTicks = 1; // one picture's duration in the stream's time base
    int frameCount = 0;
    int64_t lastPts = INT64_MIN;

    ~Clip()
    {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }

    void open(const QByteArray &path)
    {
        if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0)
            benchpairs::Fail("libavformat cannot open " + path.toStdString());
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0)
            benchpairs::Fail(path.toStdString() + " has no video");
        AVStream *st = fmt->streams[stream];
        const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
        dec = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!dec || avcodec_parameters_to_context(dec, st->codecpar) < 0 || avcodec_open2(dec, codec, nullptr) < 0)
            benchpairs::Fail("libavcodec cannot decode " + path.toStdString());
        frame = av_frame_alloc();
        pkt = av_packet_alloc();
        startPts = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        const AVRational rate = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
        const double fps = rate.num && rate.den ? av_q2d(rate) : 25.0;
        frameTicks = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate.num ? rate : AVRational{25, 1}), st->time_base));
        frameCount = st->nb_frames > 0 ? int(st->nb_frames)
                                       : int(std::llround(double(st->duration) * av_q2d(st->time_base) * fps));
        if (frameCount <= 0)
            benchpairs::Fail(path.toStdString() + " has no pictures");
    }

    // Picture `index` of the clip as `w` x `h` RGB32 into `out`; false when the clip does not give it.
    bool thumbnail(int index, int w, int h, std::vector<uint8_t> *out)
    {
        const int64_t target = startPts + int64_t(index) * frameTicks;
        // Forwards within a few seconds: decoding on is cheaper than a seek.
        if (target <= lastPts || target - lastPts > 50 * frameTicks) {
            if (av_seek_frame(fmt, stream, target, AVSEEK_FLAG_BACKWARD) < 0)
                return false;
            avcodec_flush_buffers(dec);
            lastPts = INT64_MIN;
        }
        bool flushing = false;
        for (;;) {
            const int rc = avcodec_receive_frame(dec, frame);
            if (rc == 0) {
                lastPts = frame->best_effort_timestamp;
                if (lastPts + frameTicks / 2 < target) {
                    av_frame_unref(frame);
                    continue;
                }
                sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), w, h,
                                           AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
                if (!sws)
                    return false;
                out->resize(size_t(w) * size_t(h) * 4);
                uint8_t *dst[4] = {out->data(), nullptr, nullptr, nullptr};
                int pitch[4] = {w * 4, 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, pitch);
                av_frame_unref(frame);
                return true;
            }
            if (rc != AVERROR(EAGAIN) || flushing)
                return false;
            if (av_read_frame(fmt, pkt) < 0) {
                flushing = true;
                avcodec_send_packet(dec, nullptr);
                continue;
            }
            if (pkt->stream_index == stream)
                avcodec_send_packet(dec, pkt);
            av_packet_unref(pkt);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 8)
        benchpairs::Fail("usage: thumbnail_peer <fixture.json> <clip folder> <location> <width> <height> <rounds> <time ms>...");
    QFile file(QString::fromLocal8Bit(argv[1]));
    StreamFixture fixture;
    if (!file.open(QIODevice::ReadOnly))
        benchpairs::Fail(std::string("cannot read ") + argv[1]);
    const QString why = fixture.load(file.readAll());
    if (!why.isEmpty())
        benchpairs::Fail(why.toStdString());
    const QString clipFolder = QString::fromLocal8Bit(argv[2]);
    const auto location = fixture.locations.constFind(QString::fromLocal8Bit(argv[3]));
    if (location == fixture.locations.constEnd())
        benchpairs::Fail(std::string("the fixture has no location ") + argv[3]);
    const FixtureCamera *camera = fixture.camera(location->camera);
    const FixtureStream *stream = camera ? camera->stream(location->stream) : nullptr;
    if (!stream || stream->fps <= 0)
        benchpairs::Fail(std::string(argv[3]) + " has no stream");
    const int w = std::atoi(argv[4]), h = std::atoi(argv[5]), rounds = std::max(1, std::atoi(argv[6]));
    if (w <= 0 || h <= 0)
        benchpairs::Fail("no cell size");

    // Each time's picture index, as the grid's picture source reads the recording.
    std::vector<int> wanted;
    for (int i = 7; i < argc; ++i) {
        const double t = std::atof(argv[i]);
        const FixtureInterval *in = nullptr;
        for (const FixtureInterval &iv : location->intervals)
            if (t >= iv.start && t < iv.end)
                in = &iv;
        if (!in)
            benchpairs::Fail("no recording at " + std::string(argv[i]));
        wanted.push_back(int(qint64((t - in->start) / (1000.0 / stream->fps))));
    }
    const QString path = QFileInfo(stream->clip).isAbsolute() ? stream->clip : clipFolder + QLatin1Char('/') + stream->clip;
    Clip clip;
    clip.open(QFile::encodeName(path));
    std::vector<uint8_t> picture;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        for (int index : wanted)
            if (!clip.thumbnail(index % clip.frameCount, w, h, &picture))
                benchpairs::Fail("picture " + std::to_string(index) + " was not decoded");
        std::printf("peer_ms=%.3f\n", t.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    }
    return 0;
}
