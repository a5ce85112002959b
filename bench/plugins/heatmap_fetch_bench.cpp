// Heat-map replies of 1, 10 and 100 MB from the loopback camera: the fetcher's time from the request
// to its callback and its peak memory, beside `curl -s URL | jq -c . > /dev/null` fetching and parsing
// the same reply from the same camera in the same run. Goals: time ratio <= 1.0, peak memory growth
// under four times the reply size.
//
// The camera runs in this process; each measured side runs in a child process of its own so that its
// peak memory is its own: `--fetch <port> <bytes>` (the fetcher) and `--peer <port>` (curl and jq).
#include "CameraServer.h"
#include "FakeLocalPluginCommunication.h"
#include "HeatmapFetcher.h"
#include "ITrevasse.h"
#include "Orvella.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-only-pw");
const QString kHeatmapPath = QStringLiteral("/VCA/Data/DB/Heatmap");
constexpr int kRuns = 3;

qint64 StatusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// A heat-map of per-cell counts: {"StartTime":..,"EndTime":..,"Width":w,"Height":h,"Data":[[..],..]}.
QByteArray HeatmapJson(qint64 bytes)
{
    QRandomGenerator random(42);
    const int width = 1000;
    QByteArray json = "{\"StartTime\": 1700000000000, \"EndTime\": 1700003600000, \"Width\": 1000, \"Data\": [";
    json.reserve(int(bytes + 8192));
    int rows = 0;
    while (json.size() < bytes) {
        json += rows++ ? ",[" : "[";
        for (int x = 0; x < width; ++x) {
            if (x)
                json += ',';
            json += QByteArray::number(random.bounded(1000));
        }
        json += ']';
    }
    json += "], \"Height\": " + QByteArray::number(rows) + "}";
    return json;
}

int Fetch(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = quint16(QByteArray(argv[2]).toUInt());
    CamInfo cam;
    cam.capabilities = CamInfo::CapabilityHeatmap;
    cam.host = QStringLiteral("127.0.0.1");
    cam.httpPort = port;
    ITrevasse::SetTestCameraMap(QStringLiteral("0B74D70F70B54FFBBBF6B196459721A5"), {{QStringLiteral("cam"), cam}});
    FakeLocalPluginCommunication comm;
    comm.setAuth({kUser, kPassword});
    HeatmapFetcher fetcher(nullptr, &comm, nullptr);

    const qint64 baseKiB = StatusKiB("VmHWM:");
    QElapsedTimer timer;
    int status = 1;
    QTimer::singleShot(0, [&] {
        timer.start();
        const bool started = fetcher.GetHeatmapData(QStringLiteral("cam"), 1700000000000, 1700003600000,
                                                    [&](bool success, const QString&, const QVariant& data) {
                                                        const qint64 ms = timer.elapsed();
                                                        const bool whole = data.toMap().contains("Data");
                                                        std::printf("%lld %lld %lld\n", ms, StatusKiB("VmHWM:"),
                                                                    baseKiB);
                                                        status = success && whole ? 0 : 2;
                                                        app.quit();
                                                    });
        if (!started)
            app.quit();
    });
    app.exec();
    return status;
}

int Peer(char** argv)
{
    const QByteArray url = "http://127.0.0.1:" + QByteArray(argv[2]) + kHeatmapPath.toUtf8() +
                           "?StartTime=1700000000000&EndTime=1700003600000";
    // The credentials go to curl on its standard input, not on a command line. A refused or failed
    // transfer must fail the run: jq given nothing succeeds, so the pipeline's status is that of
    // its first failing command (pipefail), and curl fails on an HTTP error status (-f).
    const QByteArray command = "printf 'user = \"" + kUser.toUtf8() + ":" + kPassword.toUtf8() +
                               "\"\\n' | curl -sf -K - '" + url + "' | jq -c . > /dev/null";
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/bash", "bash", "-o", "pipefail", "-c", command.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 1;
    std::printf("%lld %ld 0\n", timer.elapsed(), usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 2;
}

struct Sample {
    qint64 ms = -1;
    qint64 peakKiB = 0; // growth over the process's start for the fetcher; whole pipeline's largest for the peer
};

// Runs a measuring child while the camera keeps serving on this thread.
Sample RunChild(const QStringList& args)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(args);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    while (child.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    Sample s;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || fields.size() != 3)
        return s;
    s.ms = fields[0].toLongLong();
    s.peakKiB = fields[1].toLongLong() - fields[2].toLongLong();
    return s;
}

// A failed run is not outvoted by the others: the median of runs one of which failed is a failure.
Sample Median(std::vector<Sample> samples)
{
    for (const Sample& s : samples)
        if (s.ms < 0)
            return s;
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--fetch")
        return Fetch(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peer")
        return Peer(argv);

    QCoreApplication app(argc, argv);
    CameraServer camera;
    camera.setCredentials(kUser, kPassword);
    if (!camera.listen())
        return 1;
    const QString port = QString::number(camera.port());
    int failures = 0;
    for (const qint64 mb : {1, 10, 100}) {
        const QByteArray body = HeatmapJson(mb * 1000 * 1000);
        camera.setBody(kHeatmapPath, body);
        std::vector<Sample> ours, peers;
        for (int run = 0; run < kRuns; ++run) {
            ours.push_back(RunChild({QStringLiteral("--fetch"), port}));
            peers.push_back(RunChild({QStringLiteral("--peer"), port}));
        }
        const Sample us = Median(ours);
        const Sample peer = Median(peers);
        if (us.ms < 0 || peer.ms < 0) {
            std::printf("heatmap reply %lld MB: a run failed (fetcher %lld ms, curl|jq %lld ms)\n", mb, us.ms, peer.ms);
            ++failures;
            continue;
        }
        const double size = double(body.size());
        const double timeRatio = double(std::max<qint64>(us.ms, 1)) / double(std::max<qint64>(peer.ms, 1));
        const double memoryRatio = double(us.peakKiB) * 1024.0 / size;
        std::printf("heatmap reply %lld MB (%d bytes): fetcher %lld ms, peak +%lld MiB (%.1fx reply); "
                    "curl|jq %lld ms, peak %lld MiB; time ratio %.2f (goal <= 1.0: %s); memory %.1fx (goal < 4: %s)\n",
                    mb, int(body.size()), us.ms, us.peakKiB / 1024, memoryRatio, peer.ms, peer.peakKiB / 1024,
                    timeRatio, timeRatio <= 1.0 ? "met" : "missed", memoryRatio, memoryRatio < 4.0 ? "met" : "missed");
        std::fflush(stdout);
    }
    if (failures) {
        std::fprintf(stderr, "benchmark failed: %d reply size(s) had a failed run\n", failures);
        return 1;
    }
    return 0;
}
