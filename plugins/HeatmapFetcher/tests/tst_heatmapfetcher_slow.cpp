// Long runs of the fetcher against the loopback camera: the real 10 s time-out, and a camera that
// answers at random (whole, in random pieces, with junk headers, cut short, reset), where every
// request must still answer exactly once and memory must stay bounded.
#include "FetcherFixture.h"
#include "Orvella.h"

#include <QFile>
#include <QtTest>

using namespace fixture;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse the call in the same condition.
#define HEATMAP_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEATMAP_TEST_ASAN 1
#endif
#endif

namespace {

// Resident memory from the VmRSS line: "VmRSS:  12345 kB" loses its 6-character label, is trimmed,
// and gives 12345. Where the file or the line is missing the result is 0, and the growth computed
// from it is 0 as well.
qint64 ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

class HeatmapFetcherSlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CameraServer> m_camera;
    FakeLocalPluginCommunication m_comm;

private slots:
    void init()
    {
        m_camera = std::make_unique<CameraServer>();
        QVERIFY(m_camera->listen());
        SetCredentials(*m_camera, m_comm);
        SetCamera(m_camera->port());
    }
    void cleanup() { m_camera.reset(); }

    void realTimeout();
    void randomisedCamera_data();
    void randomisedCamera();
};

// Sets no cap and lets the fetcher make its own client, so the client's normal time-out has to end
// the request. The 60 s are only an upper bound for the wait.
void HeatmapFetcherSlowTest::realTimeout()
{
    m_camera->setFault(QString(), CameraServer::Fault::NoAnswer);
    HeatmapFetcher fetcher(nullptr, &m_comm, nullptr);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(fetcher.GetCameraMatrix(kCam, Record(answers)));
    QTRY_COMPARE_WITH_TIMEOUT(answers->size(), 1, 60000);
    QVERIFY(!answers->first().success);
    QTest::qWait(500);
    QCOMPARE(answers->size(), 1);
}

void HeatmapFetcherSlowTest::randomisedCamera_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2") << 2u;
    QTest::newRow("seed 3") << 3u;
}

void HeatmapFetcherSlowTest::randomisedCamera()
{
    QFETCH(quint32, seed);
    constexpr int kRequests = 300;
    constexpr int kInFlight = 8;
    m_camera->setRandomised(seed);
    // Some replies are larger than the client takes.
    m_camera->setBody(QStringLiteral("/cgi-bin/viewer/video.jpg"), QByteArray(3 * 1024 * 1024, 'j'));
    auto http = std::make_shared<Orvella>(0);
    http->setMaxBodyBytes(1024 * 1024);
    HeatmapFetcher fetcher(nullptr, &m_comm, http);

    const qint64 before = ResidentKiB();
    // One counter per request, so a missing callback and a doubled one cannot cancel out as they
    // could in a total.
    std::vector<int> callbacks(kRequests, 0);
    int started = 0;
    int answered = 0;
    auto startNext = [&] {
        const int id = started++;
        // `id` is captured by value, since it belongs to one call of startNext; the counters are
        // shared by reference.
        auto callback = [&, id](bool, const QString&, const QVariant&) {
            ++callbacks[size_t(id)];
            ++answered;
        };
        // The remainder cycles through the operations from 0 to IsHeatmap, so all kinds are in
        // flight together.
        return Start(fetcher, id % (IsHeatmap + 1), kCam, callback);
    };
    // Fills up to 8 open requests, waits for at least one answer, then refills, until all 300 are
    // started and answered.
    while (started < kRequests || answered < started) {
        while (started < kRequests && started - answered < kInFlight)
            QVERIFY(startNext());
        const int was = answered;
        QVERIFY(QTest::qWaitFor([&] { return answered > was; }, 30000));
    }
    QTest::qWait(500);
    for (int i = 0; i < kRequests; ++i)
        QVERIFY2(callbacks[size_t(i)] == 1, qPrintable(QString("request %1: %2 callbacks").arg(i).arg(callbacks[size_t(i)])));
    // Every callback has run by now, so a request still held by the client would be a leak.
    QCOMPARE(http->pendingCount(), 0);
    const qint64 grownMiB = (ResidentKiB() - before) / 1024;
    qInfo("resident memory grew by %lld MiB over %d requests", grownMiB, kRequests);
#ifdef HEATMAP_TEST_ASAN
    // AddressSanitizer holds freed memory in quarantine: the bound is for the plain build.
    return;
#endif
    QVERIFY(grownMiB < 100);
}

QTEST_GUILESS_MAIN(HeatmapFetcherSlowTest)
#include "tst_heatmapfetcher_slow.moc"
