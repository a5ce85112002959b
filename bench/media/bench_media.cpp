// Decoded frames per CPU second and first-frame time of N live items (640x360, 25 fps, free
// clock), beside `ffmpeg -threads 1 -i <clip> -f null -` over the same clip in the same run.
// Goals: at least 0.8x ffmpeg's rate per core; the first frame under 150 ms with 64 items.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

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
};

Run runItems(int count, int seconds)
{
    std::vector<std::unique_ptr<ViewCell>> cells;
    QElapsedTimer wall;
    double lastFirst = -1;
    int waiting = count;
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<ViewCell>();
        c->setProperty("ip", QStringLiteral("10.0.0.100"));
        c->setProperty("rtspPort", 3454);
        c->setProperty("username", QStringLiteral("admin"));
        c->setProperty("password", QStringLiteral("Adm1n-pass"));
        c->setProperty("urlList", QVariantList{QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1")});
        bool *seen = new bool(false);
        QObject::connect(c.get(), &ViewCell::oneFramePresented, c.get(), [&, seen](qint64) {
            if (*seen)
                return;
            *seen = true;
            lastFirst = double(wall.nsecsElapsed()) / 1e6;
            --waiting;
        });
        QObject::connect(c.get(), &QObject::destroyed, [seen] { delete seen; });
        cells.push_back(std::move(c));
    }
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    wall.start();
    for (auto &c : cells)
        c->ConnectDataBroker();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
    qint64 frames = 0;
    for (auto &c : cells) {
        frames += c->decodedCount();
        c->DisconnectDataBroker();
    }
    QCoreApplication::processEvents();
    Run r;
    r.framesPerCpuSecond = cpu > 0 ? double(frames) / cpu : 0;
    r.firstFrameMs = waiting == 0 ? lastFirst : -1;
    return r;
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
    return ok ? 0 : 1;
}
