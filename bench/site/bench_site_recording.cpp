// The local site's recorder and its playback, 16 and 64 cameras in turn, each camera the fixture's
// first camera's clip at its own rate, served live by the site's media server (in this process) to
// the site's recorder (the program, in a process of its own):
//
//  1. Recording: the recorder's CPU time per recorded picture (the pictures the media server sent it)
//     against libavformat in this process doing what `ffmpeg -re -stream_loop -1 -i <clip> -c copy -f
//     segment` does for every camera, on one thread of its own: each camera's clip read at its rate
//     (looping) and its packets written unchanged into MP4 files of a minute each, in the same
//     windows. Both sides' CPU is read at nanoseconds (the recorder's threads' scheduler times, the
//     peer thread's CPU clock), not in clock ticks. Goal: ratio <= 1.0.
//  2. Playback while every camera records: the time from a playback request for a recorded second of
//     an older recording (a new connection each, as a tile makes one) to its first picture, against
//     libavformat opening the same media file, seeking to the same second and reading its first
//     packet. Goal: p99 < 150 ms at 64 cameras.
//
// Each row gives the median of the rounds with their minimum and maximum (BenchPairs.h); the seeks'
// percentiles are over every seek of every round.
#include "BenchPairs.h"
#include "BenchSiteRecordingPaths.h"
#include "LocalSite.h"
#include "MediaServer.h"
#include "MultipartReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using benchpairs::Fail;

// CPU seconds of a running process: the sum of its threads' run times as the scheduler counts them
// (nanoseconds; /proc/<pid>/stat counts in clock ticks of 10 ms, too coarse for a 4-s window).
double cpuOf(qint64 pid)
{
    double sum = 0;
    bool any = false;
    for (const QString &task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
        if (!f.open(QIODevice::ReadOnly))
            continue; // a thread that ended since the listing
        sum += f.readAll().split(' ').value(0).toDouble() / 1e9;
        any = true;
    }
    return any ? sum : -1;
}

// The peer: what `ffmpeg -re -stream_loop -1 -i <clip> -c copy -f segment -segment_time 60` does for
// each of n cameras, done by libavformat on one thread: every camera reads the clip at its rate
// (looping, timestamps carried on) and writes its packets unchanged into MP4 files, a new file at
// the first key frame a minute into the last one. cpuSeconds() is the thread's CPU clock.
class LibavRecorders
{
public:
    LibavRecorders(const QString &clip, int n, const QString &folder) : m_clip(QFile::encodeName(clip)), m_folder(folder)
    {
        for (int i = 0; i < n; ++i)
            m_cameras.push_back(std::make_unique<Camera>());
        m_thread = std::thread([this] { loop(); });
        pthread_getcpuclockid(m_thread.native_handle(), &m_clock);
    }
    ~LibavRecorders()
    {
        m_stop = true;
        m_thread.join();
    }
    QString error() const { return m_failed ? m_error : QString(); }
    qint64 pictures() const { return m_pictures; }
    double cpuSeconds() const
    {
        timespec ts{};
        return clock_gettime(m_clock, &ts) == 0 ? double(ts.tv_sec) + double(ts.tv_nsec) / 1e9 : -1;
    }

private:
    struct Camera
    {
        AVFormatContext *in = nullptr, *out = nullptr;
        int stream = -1;
        int64_t loopOffset = 0;      // added to the input's timestamps: the lengths of the loops so far
        int64_t lastDts = 0;         // the last input timestamp written (in the input's time base)
        int64_t segmentStart = INT64_MIN;
        int segment = 0;
        AVPacket *pkt = nullptr;     // the next packet, read ahead; due at its timestamp
        ~Camera()
        {
            closeOut();
            av_packet_free(&pkt);
            avformat_close_input(&in);
        }
        void closeOut()
        {
            if (!out)
                return;
            av_write_trailer(out);
            avio_closep(&out->pb);
            avformat_free_context(out);
            out = nullptr;
        }
    };

    bool fail(const QString &why)
    {
        m_error = why;
        m_failed = true;
        return false;
    }
    bool open(Camera &c, int index)
    {
        if (avformat_open_input(&c.in, m_clip.constData(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(c.in, nullptr) < 0)
            return fail(QStringLiteral("libavformat cannot read the clip"));
        c.stream = av_find_best_stream(c.in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        c.pkt = av_packet_alloc();
        Q_UNUSED(index)
        return c.stream >= 0 || fail(QStringLiteral("the clip has no video"));
    }
    bool openSegment(Camera &c, int index)
    {
        c.closeOut();
        const QByteArray name =
            QFile::encodeName(QStringLiteral("%1/%2-part%3.mp4").arg(m_folder).arg(index).arg(c.segment++, 3, 10, QLatin1Char('0')));
        if (avformat_alloc_output_context2(&c.out, nullptr, "mp4", name.constData()) < 0)
            return fail(QStringLiteral("no MP4 muxer"));
        AVStream *st = avformat_new_stream(c.out, nullptr);
        if (!st || avcodec_parameters_copy(st->codecpar, c.in->streams[c.stream]->codecpar) < 0)
            return fail(QStringLiteral("cannot copy the stream"));
        st->codecpar->codec_tag = 0;
        st->time_base = c.in->streams[c.stream]->time_base;
        if (avio_open(&c.out->pb, name.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(c.out, nullptr) < 0)
            return fail(QStringLiteral("cannot write ") + QString::fromUtf8(name));
        return true;
    }
    // Reads the camera's next video packet into c.pkt, from the start again at the end of the clip.
    bool readNext(Camera &c)
    {
        for (int tries = 0; tries < 2;) {
            const int rc = av_read_frame(c.in, c.pkt);
            if (rc < 0) {
                ++tries;
                c.loopOffset = c.lastDts + 1 - c.in->streams[c.stream]->start_time * (c.in->streams[c.stream]->start_time != AV_NOPTS_VALUE);
                if (av_seek_frame(c.in, c.stream, 0, AVSEEK_FLAG_BACKWARD) < 0)
                    return fail(QStringLiteral("cannot loop the clip"));
                continue;
            }
            if (c.pkt->stream_index != c.stream) {
                av_packet_unref(c.pkt);
                continue;
            }
            if (c.pkt->pts != AV_NOPTS_VALUE)
                c.pkt->pts += c.loopOffset;
            if (c.pkt->dts != AV_NOPTS_VALUE)
                c.pkt->dts += c.loopOffset;
            return true;
        }
        return fail(QStringLiteral("the clip gives no packet"));
    }
    double dueSeconds(const Camera &c) const
    {
        const int64_t dts = c.pkt->dts != AV_NOPTS_VALUE ? c.pkt->dts : c.lastDts;
        return double(dts - m_firstDts) * av_q2d(c.in->streams[c.stream]->time_base);
    }
    bool write(Camera &c, int index)
    {
        const AVRational tb = c.in->streams[c.stream]->time_base;
        const bool key = c.pkt->flags & AV_PKT_FLAG_KEY;
        if (!c.out || (key && double(c.pkt->dts - c.segmentStart) * av_q2d(tb) >= 60)) {
            if (!openSegment(c, index))
                return false;
            c.segmentStart = c.pkt->dts;
        }
        c.lastDts = c.pkt->dts;
        c.pkt->stream_index = 0;
        av_packet_rescale_ts(c.pkt, tb, c.out->streams[0]->time_base);
        if (av_write_frame(c.out, c.pkt) < 0)
            return fail(QStringLiteral("a packet was not written"));
        av_packet_unref(c.pkt);
        ++m_pictures;
        return readNext(c);
    }
    void loop()
    {
        for (size_t i = 0; i < m_cameras.size(); ++i)
            if (!open(*m_cameras[i], int(i)) || !readNext(*m_cameras[i]))
                return;
        m_firstDts = m_cameras.front()->pkt->dts;
        const auto start = std::chrono::steady_clock::now();
        while (!m_stop) {
            // -re: a packet is written once the wall clock reaches its timestamp.
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            double next = now + 0.1;
            for (size_t i = 0; i < m_cameras.size(); ++i) {
                Camera &c = *m_cameras[i];
                while (dueSeconds(c) <= now)
                    if (!write(c, int(i)))
                        return;
                next = std::min(next, dueSeconds(c));
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, next - now)));
        }
    }

    QByteArray m_clip;
    QString m_folder;
    std::vector<std::unique_ptr<Camera>> m_cameras;
    std::thread m_thread;
    clockid_t m_clock{};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_pictures{0};
    QString m_error;
    int64_t m_firstDts = 0;
};

// One request to the media server whose answer is a multipart stream of pictures: each picture is
// handed to onPart as it comes.
class PartStream : public QObject
{
public:
    PartStream(quint16 port, const QByteArray &path, const QByteArray &auth, std::function<void(const QByteArray &)> onPart)
        : m_onPart(std::move(onPart))
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, &PartStream::read);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + auth +
                       "\r\nConnection: close\r\n\r\n");
    }
    QTcpSocket &socket() { return m_socket; }
    QString error() const { return m_error; }

private:
    void read()
    {
        QByteArray data = m_socket.readAll();
        if (!m_error.isEmpty())
            return;
        if (!m_header.complete()) {
            if (!m_header.feed(data))
                return void(m_error = m_header.error());
            if (!m_header.complete())
                return;
            if (m_header.status() != 200)
                return void(m_error = QStringLiteral("HTTP %1").arg(m_header.status()));
            m_parts = std::make_unique<MultipartReader>(
                MultipartReader::boundaryOf(m_header.headers().value("content-type")));
            data = m_header.rest();
        }
        if (!m_parts->feed(data))
            return void(m_error = m_parts->error());
        MultipartReader::Part part;
        while (m_parts->takePart(&part))
            m_onPart(part.body);
    }

    QTcpSocket m_socket;
    HttpAnswerHeader m_header;
    std::unique_ptr<MultipartReader> m_parts;
    std::function<void(const QByteArray &)> m_onPart;
    QString m_error;
};

struct Setup
{
    QJsonObject fixture; // the stream fixture the programs read
    QString clip;        // the first camera's clip
    QString clips;
    QByteArray auth;
    double fps = 25;
};

// The fixture with `n` cameras C_1 .. C_<n>, each the first camera's main stream and clip.
QString writeFixture(const Setup &s, int n, const QString &file)
{
    QJsonObject doc = s.fixture;
    const QJsonObject first = doc.value(QStringLiteral("cameras")).toObject().value(QStringLiteral("C_1")).toObject();
    QJsonObject camera = first;
    QJsonObject stream = first.value(QStringLiteral("streams")).toArray().first().toObject();
    stream.insert(QStringLiteral("index"), 1);
    stream.insert(QStringLiteral("clip"), s.clip);
    camera.insert(QStringLiteral("streams"), QJsonArray{stream});
    camera.insert(QStringLiteral("station"), QString());
    QJsonObject cameras;
    for (int i = 1; i <= n; ++i)
        cameras.insert(QStringLiteral("C_%1").arg(i), camera);
    doc.insert(QStringLiteral("cameras"), cameras);
    doc.insert(QStringLiteral("locations"), QJsonObject());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(doc).toJson()) <= 0)
        Fail("cannot write " + file.toStdString());
    return file;
}

// An older recording's media file of a camera, with the time its first picture was recorded at.
struct Recorded
{
    int camera = 0;
    QString file;
    qint64 startMs = 0;
};

// The closed media files of the history: one per older recording, named
// "<serial>_<local date>_<hhmmss>.3gp" in <date>/LOC_C_<n>-C_<n>/.
QVector<Recorded> olderFiles(const QString &media, int cameras, qint64 before)
{
    QVector<Recorded> out;
    for (QDirIterator it(media, {QStringLiteral("*.3gp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString folder = QFileInfo(path).dir().dirName();
        const int camera = folder.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 2).toInt();
        const QStringList name = QFileInfo(path).completeBaseName().split(QLatin1Char('_'));
        if (camera < 1 || camera > cameras || name.size() != 3)
            continue;
        const QDateTime at = QDateTime::fromString(name[1] + name[2], QStringLiteral("yyyy-MM-ddHHmmss"));
        if (at.isValid() && at.toMSecsSinceEpoch() < before - 60000)
            out.append({camera, path, at.toMSecsSinceEpoch()});
    }
    return out;
}

// Request to first picture of a playback request; -1 when none came.
double firstPictureMs(quint16 port, const QByteArray &auth, int camera, qint64 at)
{
    QElapsedTimer t;
    t.start();
    bool got = false;
    PartStream s(port,
                 QStringLiteral("/Media/Playback?location=%1&relay=&start=%2&speed=0&dir=1&type=darwin")
                     .arg(camera - 1)
                     .arg(at)
                     .toUtf8(),
                 auth, [&](const QByteArray &) { got = true; });
    // The event loop runs meanwhile: the site's programs' output is read on.
    while (!got && s.error().isEmpty() && t.elapsed() < 5000 &&
           s.socket().state() != QAbstractSocket::UnconnectedState)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = t.nsecsElapsed() / 1e6;
    return got ? ms : -1;
}

// libavformat: open the file, seek to `offsetMs` into it and read its first packet there.
double libavSeekMs(const QString &file, qint64 offsetMs)
{
    QElapsedTimer t;
    t.start();
    AVFormatContext *fmt = nullptr;
    const QByteArray path = QFile::encodeName(file);
    if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0)
        return -1;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket *pkt = av_packet_alloc();
    bool got = false;
    if (stream >= 0) {
        const AVRational tb = fmt->streams[stream]->time_base;
        const int64_t start = fmt->streams[stream]->start_time;
        const int64_t ts = av_rescale_q(offsetMs, AVRational{1, 1000}, tb) + (start != AV_NOPTS_VALUE ? start : 0);
        if (av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD) >= 0)
            while (!got && av_read_frame(fmt, pkt) >= 0) {
                got = pkt->stream_index == stream;
                av_packet_unref(pkt);
            }
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    return got ? t.nsecsElapsed() / 1e6 : -1;
}

void run(const Setup &s, int n)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail("no temporary folder");
    const QString fixture = writeFixture(s, n, dir.filePath(QStringLiteral("streams.json")));
    const QString storage = dir.filePath(QStringLiteral("storage"));
    MediaServer media;
    QString error;
    if (!media.loadFixture(fixture, &error))
        Fail("fixture: " + error.toStdString());
    media.setClipFolder(s.clips);
    media.setStorage(storage);
    if (!media.listenOn(QStringLiteral("127.0.0.1"), &error))
        Fail("media server: " + error.toStdString());
    const quint16 port = media.serverPort();
    LocalSite::ServerProcess recorder;
    // Half an hour of older recordings to seek in.
    if (!recorder.start(QString::fromUtf8(KESL_SITE_RECORDER),
                        {"--fixture", fixture, "--media-port", QString::number(port), "--storage", storage,
                         "--history", "30", "--clips", s.clips},
                        QStringLiteral("recording \\d+ cameras"), 300000))
        Fail("the recorder did not start: " + recorder.output().right(400).toStdString());
    const qint64 recordingSince = QDateTime::currentMSecsSinceEpoch();

    // 1. The recorder and the libavformat peer, in windows of a few seconds.
    QDir().mkpath(dir.filePath(QStringLiteral("libav")));
    auto peer = std::make_unique<LibavRecorders>(s.clip, n, dir.filePath(QStringLiteral("libav")));
    QTest::qWait(3000);
    std::vector<double> ours, theirs, rateOurs, rateTheirs;
    for (int r = 0; r < benchpairs::Rounds(); ++r) {
        const double c0 = cpuOf(recorder.pid()), p0 = peer->cpuSeconds();
        const qint64 m0 = media.partsSent(), f0 = peer->pictures();
        QElapsedTimer window;
        window.start();
        QTest::qWait(4000);
        const double c1 = cpuOf(recorder.pid()), p1 = peer->cpuSeconds();
        const qint64 recorded = media.partsSent() - m0, copiedNow = peer->pictures() - f0;
        const double seconds = window.elapsed() / 1000.0;
        if (!peer->error().isEmpty())
            Fail("the libavformat peer: " + peer->error().toStdString());
        if (recorded <= 0 || copiedNow <= 0 || c0 < 0 || c1 < 0 || p0 < 0 || p1 < 0)
            Fail("no pictures or no CPU time in a window");
        ours.push_back((c1 - c0) * 1e6 / double(recorded));
        theirs.push_back((p1 - p0) * 1e6 / double(copiedNow));
        rateOurs.push_back(recorded / seconds / n);
        rateTheirs.push_back(copiedNow / seconds / n);
    }
    const std::string label = std::to_string(n) + " cameras";
    benchpairs::PrintPair(label + " recording CPU", "us/picture", "recorder", ours, "libavformat -c copy, segments",
                          theirs, "goal <= 1.0");
    // The rates the two sides kept: a side that fell behind the clip's rate took fewer pictures.
    benchpairs::PrintPair(label + " pictures/s per camera", "", "recorder", rateOurs, "libavformat", rateTheirs);
    peer.reset();

    // 2. Seeks into older recordings while every camera records.
    const QVector<Recorded> files = olderFiles(storage + QStringLiteral("/media"), n, recordingSince);
    if (files.isEmpty())
        Fail("no older recordings to seek in");
    std::vector<double> oursP99, theirsP99, allOurs, allTheirs;
    QRandomGenerator random(n);
    for (int r = 0; r < benchpairs::Rounds(); ++r) {
        std::vector<double> a, b;
        for (int k = 0; k < 40; ++k) {
            const Recorded &f = files[int(random.bounded(files.size()))];
            const qint64 offset = 1000 + qint64(random.bounded(7000));
            const double mine = firstPictureMs(port, s.auth, f.camera, f.startMs + offset);
            const double peer = libavSeekMs(f.file, offset);
            if (mine < 0 || peer < 0)
                Fail("a seek into " + f.file.toStdString() + " found nothing (" + (mine < 0 ? "ours" : "libavformat") +
                     ")");
            a.push_back(mine);
            b.push_back(peer);
        }
        oursP99.push_back(benchpairs::Percentile(a, 0.99));
        theirsP99.push_back(benchpairs::Percentile(b, 0.99));
        allOurs.insert(allOurs.end(), a.begin(), a.end());
        allTheirs.insert(allTheirs.end(), b.begin(), b.end());
    }
    benchpairs::PrintPair(label + " seek p99 of a round", "ms", "site playback", oursP99, "libavformat", theirsP99,
                          "goal < 150 ms");
    std::printf("%-28s site playback p50 %.1f ms p99 %.1f ms  libavformat p50 %.1f ms p99 %.1f ms  (%zu seeks)\n",
                (label + " seek, every seek").c_str(), benchpairs::Percentile(allOurs, 0.5),
                benchpairs::Percentile(allOurs, 0.99), benchpairs::Percentile(allTheirs, 0.5),
                benchpairs::Percentile(allTheirs, 0.99), allOurs.size());
    std::fflush(stdout);
    recorder.stop();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchpairs::PrintLoad();
    Setup s;
    QFile f(QString::fromUtf8(KESL_STREAM_FIXTURE));
    if (!f.open(QIODevice::ReadOnly))
        Fail("no stream fixture " + f.fileName().toStdString() + " (ctest -R stream_clips makes it)");
    s.fixture = QJsonDocument::fromJson(f.readAll()).object();
    s.clips = QString::fromUtf8(KESL_STREAM_CLIPS);
    s.clip = s.clips + QStringLiteral("/C_1_s1.mp4");
    if (!QFileInfo::exists(s.clip))
        Fail("no clip " + s.clip.toStdString() + " (ctest -R stream_clips makes it)");
    const QJsonObject camera = s.fixture.value(QStringLiteral("cameras")).toObject().value(QStringLiteral("C_1")).toObject();
    s.fps = camera.value(QStringLiteral("streams")).toArray().first().toObject().value(QStringLiteral("fps")).toDouble(25);
    const QJsonObject user = s.fixture.value(QStringLiteral("servers")).toArray().first().toObject()
                                 .value(QStringLiteral("users")).toArray().first().toObject();
    s.auth = (user.value(QStringLiteral("name")).toString() + QLatin1Char(':') +
              user.value(QStringLiteral("password")).toString())
                 .toUtf8()
                 .toBase64();
    for (int n : {16, 64})
        run(s, n);
    benchpairs::PrintLoad("end");
    return 0;
}
