// Decoded frames per CPU second and first-frame time of N live items (640x360, 25 fps, free
// clock), beside `ffmpeg -threads 1 -i <clip> -f null -` over the same clip in the same run.
// Goals: at least 0.8x ffmpeg's rate per core; the first frame under 150 ms with 64 items.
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

#include <functional>
#include <memory>
#include <vector>

#include "FakeMedia.h"
#include "ViewCell.h"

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
        process.start(QStringLiteral(KESL_MEDIA_SERVER_BIN),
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

// 16 items over TLS beside the scripted floor; false when either run showed no picture.
bool runNetworkRow(FakeMedia *fm)
{
    const int count = 16;
    const int seconds = 4;
    const QString fixture = qEnvironmentVariable("KESL_MEDIA_FIXTURE");
    const Run floor = runItems(count, seconds);
    ServerProcess server;
    if (!server.start(fixture, fm->clipFolder())) {
        fprintf(stderr, "bench_media: kesl_media_server did not start: %s\n",
                server.process.readAllStandardError().constData());
        return false;
    }
    // Without a fixture the stand-in takes the network back end; it trusts the server's certificate only.
    qputenv("KESL_MEDIA_FIXTURE", QByteArray());
    fm->reset();
    const bool trusted = fm->backend() == QLatin1String("network") && fm->trustCertificate(server.certificate);
    qputenv("KESL_MEDIA_FIXTURE", fixture.toLocal8Bit());
    if (!trusted) {
        fprintf(stderr, "bench_media: no network back end or certificate refused\n");
        return false;
    }
    const Run net = runItems(count, seconds, [&server](ViewCell &c) {
        scripted(c);
        c.setProperty("ip", server.address);
        c.setProperty("rtspPort", server.port);
        c.setProperty("sslEnable", true);
        c.setProperty("streamList", QVariantList{1});
    });
    const double ratio = floor.cpuPerItem > 0 ? net.cpuPerItem / floor.cpuPerItem : 0;
    // Per shown frame too: a run that shows fewer frames spends less per item for the wrong reason.
    const auto perFrameUs = [count, seconds](const Run &r) {
        return r.shown > 0 ? 1e6 * r.cpuPerItem * count * seconds / double(r.shown) : 0;
    };
    printf("%d items, scripted floor: %.2f%% CPU per item, %.0f us per shown frame, %lld of %d frames shown, "
           "%lld late, first frame of all after %.1f ms\n",
           count, 100 * floor.cpuPerItem, perFrameUs(floor), floor.shown, count * seconds * 25, floor.late,
           floor.firstFrameMs);
    printf("%d items over TLS:       %.2f%% CPU per item, %.0f us per shown frame, %lld of %d frames shown, "
           "%lld late, first frame of all after %.1f ms (%.2fx the floor's CPU per item)\n",
           count, 100 * net.cpuPerItem, perFrameUs(net), net.shown, count * seconds * 25, net.late, net.firstFrameMs,
           ratio);
    // Once every item plays: connecting (TLS handshakes, decoders' first pictures) left out.
    const double steadyRatio = floor.steadyCpuPerItem > 0 ? net.steadyCpuPerItem / floor.steadyCpuPerItem : 0;
    printf("%d items once all play: scripted floor %.2f%% CPU per item, over TLS %.2f%% (%.2fx the floor's)\n", count,
           100 * floor.steadyCpuPerItem, 100 * net.steadyCpuPerItem, steadyRatio);
    if (ratio > 1.3 || net.late > 0)
        printf("   outside the goal of 1.3x the floor's CPU and no late frames\n");
    return floor.shown > 0 && net.shown > 0;
}

// ffmpeg decodes the clip `loops` times over on one thread; its start-up is spread over them.
double runFfmpeg(const QString &clip, int loops)
{
    const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-threads"),
                                       QStringLiteral("1"), QStringLiteral("-stream_loop"), QString::number(loops - 1),
                                       QStringLiteral("-i"), clip, QStringLiteral("-f"), QStringLiteral("null"),
                                       QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return 0;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu0;
    return cpu > 0 ? 250.0 * loops / cpu : 0;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    FakeMedia *fm = FakeMedia::instance();
    if (fm->backend() != QLatin1String("fixture")) {
        fprintf(stderr, "bench_media: KESL_MEDIA_FIXTURE not loaded: %s\n", qPrintable(fm->lastError()));
        return 1;
    }
    const QString clip = fm->clipFolder() + QStringLiteral("/C_1_s1.mp4");
    const double peer = runFfmpeg(clip, 20);
    printf("ffmpeg -threads 1 (same clip, 640x360 25 fps): %.0f frames per CPU second\n", peer);
    bool ok = peer > 0;
    // Item counts to run: the arguments, or 16 and 64.
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(atoi(argv[i]));
    if (counts.isEmpty())
        counts = {16, 64};
    for (int count : counts) {
        const Run r = runItems(count, 4);
        const double ratio = peer > 0 ? r.framesPerCpuSecond / peer : 0;
        printf("%2d items: %.0f decoded frames per CPU second (%.2fx ffmpeg), first frame of all after %.1f ms\n",
               count, r.framesPerCpuSecond, ratio, r.firstFrameMs);
        if (ratio < 0.8)
            printf("   below the goal of 0.8x ffmpeg per core\n");
        if (count == 64 && (r.firstFrameMs < 0 || r.firstFrameMs > 150))
            printf("   above the goal of 150 ms to the first frame\n");
        ok = ok && r.firstFrameMs >= 0;
    }
    ok = runNetworkRow(fm) && ok;
    return ok ? 0 : 1;
}
