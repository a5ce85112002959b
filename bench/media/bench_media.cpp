// Decoding: the stand-in's decoder (ClipDecoder, what every item decodes with: libavcodec, one decoder
// thread per stream) on 16 and 64 streams of the same clip, one thread per stream and no pacing,
// beside the peer a user would pick to decode many streams in one process: libavcodec driven as
// `ffmpeg` drives it by default, with its own decoding threads (thread_count 0: as many as the
// process may use cores, frame and slice threads), every picture counted and made YUV 4:2:0 as the
// stand-in delivers it. A third side is the same libavcodec on one thread without the stand-in
// around it: what the stand-in's own bookkeeping costs. Decoded frames per CPU second and per wall
// second, median [min .. max] of interleaved rounds and the ratio of the medians. Goal: at least
// 0.8x the threaded peer's frames per CPU second.
//
// Then the items as a program has them, paced at 25 fps with connection and start-up included (a
// labelled row, for the first-frame time; goal under 150 ms with 64 items).
//
// Then 16 live items over TLS from `kesl_media_server --tls` (its own process, so its CPU stays
// out of the figure), beside the scripted back end playing the same clip in the same run: the
// floor without network. Goals: client CPU per item within 1.3x of the floor's, no late frames.
// CPU per item is given over the whole run and once every item plays (the connecting left out).
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "BenchPairs.h"
#include "ClipDecoder.h"
#include "MediaSource.h"
#include "ScriptedMedia.h"
#include "ViewCell.h"
#include "BenchPaths.h"

namespace {
double cpuSeconds(int who)
{
    rusage ru{};
    getrusage(who, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct Run
{
    double framesPerCpuSecond = 0;
    double firstFrameMs = 0;
    double cpuPerItem = 0; // CPU seconds per item per wall second
    double steadyCpuPerItem = 0; // the same from the moment every item showed its first frame on
    qint64 shown = 0;      // frames presented, all items
    qint64 late = 0;       // presented more than two frame periods after the item's previous one
};

constexpr qint64 kLateNs = 2 * 40 * 1000 * 1000; // two periods at 25 fps

// The scripted back end's live address.
void scripted(ViewCell &c)
{
    c.setProperty("ip", QStringLiteral("10.0.0.100"));
    c.setProperty("rtspPort", 3454);
    c.setProperty("username", QStringLiteral("admin"));
    c.setProperty("password", QStringLiteral("Adm1n-pass"));
    c.setProperty("urlList", QVariantList{QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1")});
}

Run runItems(int count, int seconds, const std::function<void(ViewCell &)> &configure = scripted)
{
    struct Seen
    {
        bool first = false;
        qint64 last = -1;
    };
    std::vector<std::unique_ptr<ViewCell>> cells;
    std::vector<Seen> seen(static_cast<size_t>(count));
    QElapsedTimer wall;
    double lastFirst = -1;
    int waiting = count;
    double cpuAllShown = -1; // CPU seconds when the last item showed its first frame
    Run r;
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<ViewCell>();
        configure(*c);
        Seen *mine = &seen[size_t(i)];
        QObject::connect(c.get(), &ViewCell::oneFramePresented, c.get(), [&, mine](qint64) {
            const qint64 now = wall.nsecsElapsed();
            ++r.shown;
            if (mine->last >= 0 && now - mine->last > kLateNs)
                ++r.late;
            mine->last = now;
            if (mine->first)
                return;
            mine->first = true;
            lastFirst = double(now) / 1e6;
            if (--waiting == 0)
                cpuAllShown = cpuSeconds(RUSAGE_SELF);
        });
        cells.push_back(std::move(c));
    }
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    wall.start();
    for (auto &c : cells)
        c->ConnectDataBroker();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpuEnd = cpuSeconds(RUSAGE_SELF);
    const double cpu = cpuEnd - cpu0;
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    if (waiting == 0 && elapsed > lastFirst / 1e3)
        r.steadyCpuPerItem = (cpuEnd - cpuAllShown) / (elapsed - lastFirst / 1e3) / count;
    qint64 frames = 0;
    for (auto &c : cells) {
        frames += c->decodedCount();
        c->DisconnectDataBroker();
    }
    QCoreApplication::processEvents();
    r.framesPerCpuSecond = cpu > 0 ? double(frames) / cpu : 0;
    r.firstFrameMs = waiting == 0 ? lastFirst : -1;
    r.cpuPerItem = cpu / elapsed / count;
    return r;
}

// The media server over TLS as its own process: its address and port, and the certificate it made.
struct ServerProcess
{
    QProcess process;
    QString address = QStringLiteral("127.0.0.2");
    int port = 0;
    QString certificate;

    bool start(const QString &fixture, const QString &clips)
    {
        process.start(QString::fromUtf8(KESL_MEDIA_SERVER_BIN),
                      {QStringLiteral("--fixture"), fixture, QStringLiteral("--clips"), clips,
                       QStringLiteral("--address"), address, QStringLiteral("--tls")});
        const QByteArray marker = "listening on " + address.toLatin1() + ':';
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && process.waitForReadyRead(30000)) {
            out += process.readAllStandardOutput();
            const int at = out.indexOf(marker);
            if (at >= 0 && out.indexOf('\n', at) > at) {
                port = out.mid(at + marker.size(), out.indexOf('\n', at) - at - marker.size()).toInt();
                certificate = QString::fromLatin1(out.left(at));
                return port > 0;
            }
        }
        return false;
    }
    ~ServerProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
};

// 16 items over TLS beside the scripted floor, in interleaved rounds; false when a run showed no picture.
bool runNetworkRow(ScriptedMedia *fm)
{
    const int count = 16;
    const int seconds = 3;
    const QString fixture = qEnvironmentVariable("KESL_MEDIA_FIXTURE");
    ServerProcess server;
    if (!server.start(fixture, fm->clipFolder())) {
        fprintf(stderr, "bench_media: kesl_media_server did not start: %s\n",
                server.process.readAllStandardError().constData());
        return false;
    }
    // Without a fixture the stand-in takes the network back end; it trusts the server's certificate only.
    auto useNetwork = [&](bool network) {
        if (network)
            qputenv("KESL_MEDIA_FIXTURE", QByteArray());
        fm->reset();
        qputenv("KESL_MEDIA_FIXTURE", fixture.toLocal8Bit());
        return network ? fm->backend() == QLatin1String("network") && fm->trustCertificate(server.certificate)
                       : fm->backend() == QLatin1String("fixture");
    };
    std::vector<double> floorCpu, netCpu, floorSteady, netSteady, floorUs, netUs;
    qint64 late = 0;
    // Per shown frame too: a run that shows fewer frames spends less per item for the wrong reason.
    const auto perFrameUs = [count, seconds](const Run &r) {
        return r.shown > 0 ? 1e6 * r.cpuPerItem * count * seconds / double(r.shown) : 0;
    };
    for (int round = 0; round < benchpairs::Rounds(); ++round) {
        if (!useNetwork(false))
            benchpairs::Fail("the scripted back end did not come back");
        const Run floor = runItems(count, seconds);
        if (!useNetwork(true))
            benchpairs::Fail("no network back end or certificate refused");
        const Run net = runItems(count, seconds, [&server](ViewCell &c) {
            scripted(c);
            c.setProperty("ip", server.address);
            c.setProperty("rtspPort", server.port);
            c.setProperty("sslEnable", true);
            c.setProperty("streamList", QVariantList{1});
        });
        if (floor.shown == 0 || net.shown == 0)
            benchpairs::Fail("a network-row run showed no picture");
        floorCpu.push_back(100 * floor.cpuPerItem), netCpu.push_back(100 * net.cpuPerItem);
        floorSteady.push_back(100 * floor.steadyCpuPerItem), netSteady.push_back(100 * net.steadyCpuPerItem);
        floorUs.push_back(perFrameUs(floor)), netUs.push_back(perFrameUs(net));
        late += net.late;
    }
    useNetwork(false);
    printf("\n%d items over TLS from kesl_media_server (its own process) beside the scripted floor:\n", count);
    const double ratio = benchpairs::PrintPair("CPU per item", "%", "over TLS", netCpu, "scripted", floorCpu);
    benchpairs::PrintPair("CPU per item once all play", "%", "over TLS", netSteady, "scripted", floorSteady);
    benchpairs::PrintPair("CPU per shown frame", "us", "over TLS", netUs, "scripted", floorUs);
    printf("goal: CPU per item within 1.3x the floor's and no late frames: %.2f, %lld late, %s\n", ratio, late,
           ratio <= 1.3 && late == 0 ? "met" : "NOT met");
    return true;
}

// The peer: libavcodec decoding the first `frames` pictures of the clip from the calling thread with
// `threads` decoder threads (0: libavcodec's own choice, as ffmpeg leaves it), each picture made YUV
// 4:2:0 (already so for these clips: no conversion, as for the stand-in). Answers the pictures
// decoded, or -1.
qint64 peerDecode(const QByteArray &path, int frames, int threads)
{
    AVFormatContext *fmt = nullptr;
    if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0)
        return -1;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec *codec = stream >= 0 ? avcodec_find_decoder(fmt->streams[stream]->codecpar->codec_id) : nullptr;
    AVCodecContext *dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    qint64 count = -1;
    if (dec && avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) >= 0) {
        dec->thread_count = threads;
        if (avcodec_open2(dec, codec, nullptr) >= 0)
            count = 0;
    }
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    AVFrame *yuv = av_frame_alloc();
    SwsContext *sws = nullptr;
    bool flushing = false;
    while (count >= 0 && count < frames) {
        int rc = avcodec_receive_frame(dec, frame);
        if (rc == 0) {
            if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) {
                yuv->format = AV_PIX_FMT_YUV420P;
                yuv->width = frame->width;
                yuv->height = frame->height;
                sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                           frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                           nullptr, nullptr);
                if (!sws || av_frame_get_buffer(yuv, 0) < 0)
                    break;
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, yuv->data, yuv->linesize);
                av_frame_unref(yuv);
            }
            av_frame_unref(frame);
            ++count;
            continue;
        }
        if (rc != AVERROR(EAGAIN) || flushing)
            break;
        if (av_read_frame(fmt, pkt) < 0) {
            flushing = true;
            avcodec_send_packet(dec, nullptr);
            continue;
        }
        if (pkt->stream_index == stream)
            avcodec_send_packet(dec, pkt);
        av_packet_unref(pkt);
    }
    sws_freeContext(sws);
    av_frame_free(&yuv);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return count;
}

// The stand-in: its decoder giving pictures 0 .. frames-1 in order, as a playing item asks for them.
qint64 standInDecode(const QString &path, int frames)
{
    ClipDecoder d(path);
    QString error;
    if (!d.open(&error))
        return -1;
    const int n = std::min(frames, d.frameCount());
    for (int k = 0; k < n; ++k)
        if (!d.frame(k, false, &error))
            return -1;
    return n;
}

// `streams` threads each decoding `frames` pictures with `decode`; answers frames per CPU second of
// this process (all threads), or -1 when a stream failed or gave fewer pictures. *perWall, when
// given, is set to the frames per wall second of the same run.
double decodeStreams(int streams, int frames, const std::function<qint64()> &decode, double *perWall = nullptr)
{
    std::atomic<qint64> total{0};
    std::atomic<bool> failed{false};
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i)
        threads.emplace_back([&] {
            const qint64 n = decode();
            if (n != frames)
                failed = true;
            total += std::max<qint64>(n, 0);
        });
    for (std::thread &t : threads)
        t.join();
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
    if (perWall)
        *perWall = double(total) / std::max(1e-9, double(wall.nsecsElapsed()) / 1e9);
    return failed || cpu <= 0 ? -1.0 : double(total) / cpu;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchpairs::PrintLoad();
    ScriptedMedia *fm = ScriptedMedia::instance();
    MediaSource::setCurrent(fm);
    if (fm->backend() != QLatin1String("fixture"))
        benchpairs::Fail("KESL_MEDIA_FIXTURE not loaded: " + fm->lastError().toStdString());
    const QString clip = fm->clipFolder() + QStringLiteral("/C_1_s1.mp4");
    if (!QFile::exists(clip))
        benchpairs::Fail(clip.toStdString() + " is missing: make the stream clips first (ctest -R stream_clips)");
    int clipFrames = 0;
    {
        ClipDecoder d(clip);
        QString error;
        if (!d.open(&error))
            benchpairs::Fail(error.toStdString());
        clipFrames = d.frameCount();
    }
    // Item counts to run: the arguments, or 16 and 64.
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(atoi(argv[i]));
    if (counts.isEmpty())
        counts = {16, 64};
    const int rounds = benchpairs::Rounds();
    // Up to 100 pictures a stream: enough for a steady rate, little enough for 64 streams on a busy machine.
    const int frames = std::min(clipFrames, 100);
    printf("decoding %d pictures of %s (640x360 H.264) per stream, one thread per stream, no pacing\n", frames,
           qPrintable(clip));
    const QByteArray clipBytes = QFile::encodeName(clip);
    bool ok = true;
    for (int count : counts) {
        std::vector<double> ours, threaded, single, oursWall, threadedWall, singleWall;
        double wall = 0;
        const auto keepWall = [&wall](std::vector<double> *into, double perCpu) {
            if (perCpu >= 0)
                into->push_back(wall);
            return perCpu;
        };
        benchpairs::Interleave(
            rounds,
            {[&] {
                 return keepWall(&oursWall,
                                 decodeStreams(count, frames, [&] { return standInDecode(clip, frames); }, &wall));
             },
             [&] {
                 return keepWall(&threadedWall,
                                 decodeStreams(count, frames, [&] { return peerDecode(clipBytes, frames, 0); }, &wall));
             },
             [&] {
                 return keepWall(&singleWall,
                                 decodeStreams(count, frames, [&] { return peerDecode(clipBytes, frames, 1); }, &wall));
             }},
            {&ours, &threaded, &single}, "decoding");
        const std::string label = QStringLiteral("%1 streams").arg(count).toStdString();
        const double ratio = benchpairs::PrintPair(label, "frames/CPU s", "stand-in", ours,
                                                   "libavcodec, its threads", threaded);
        benchpairs::PrintPair(label, "frames/s", "stand-in", oursWall, "libavcodec, its threads", threadedWall,
                              "(wall clock)");
        benchpairs::PrintPair(label, "frames/CPU s", "stand-in", ours, "libavcodec, one thread", single,
                              "(the stand-in's own cost)");
        printf("goal: %d streams at least 0.8x libavcodec with its own threads, per CPU second: %.2f, %s\n", count,
               ratio, ratio >= 0.8 ? "met" : "NOT met");
    }

    // The items as they play: paced at 25 fps, connecting and starting included.
    printf("\npaced items (25 fps, connection and start-up included; for the first-frame time):\n");
    for (int count : counts) {
        std::vector<double> first, rate;
        for (int r = 0; r < rounds; ++r) {
            const Run run = runItems(count, 3);
            if (run.firstFrameMs < 0 || run.shown == 0)
                benchpairs::Fail(QStringLiteral("%1 paced items showed no picture").arg(count).toStdString());
            first.push_back(run.firstFrameMs);
            rate.push_back(run.framesPerCpuSecond);
        }
        const benchpairs::Figures f = benchpairs::PrintOne(QStringLiteral("%1 items, paced").arg(count).toStdString(),
                                                           "ms", "first frame of all after", first);
        benchpairs::PrintOne(QStringLiteral("%1 items, paced").arg(count).toStdString(), "frames/CPU s",
                             "decoded", rate);
        if (count == 64)
            printf("goal: first frame of 64 items under 150 ms: %s\n", f.median <= 150 ? "met" : "NOT met");
    }
    ok = runNetworkRow(fm) && ok;
    return ok ? 0 : 1;
}
