// The fetcher against the loopback camera on 127.0.0.1, through the real HTTP client: what each
// operation asks and answers, what it refuses before sending, the camera's credentials, failures
// of the camera, and the bulk retrieval. Runs once with the capture logger in place of the logging
// library (KESL_HEATMAP_LOGGER=capture) and once without any (KESL_HEATMAP_LOGGER=none).
#include "FetcherFixture.h"
#include "HeatmapFetcher.h"
#include "Orvella.h"
#include "PraxLogTrace.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace fixture;

// Null while no logging library is bound. initTestCase holds it against the mode the run was
// started in.
extern "C" tLogTraceInterface* g_ptTraceInfoHeatmapFetcher;
// logged() puts this id into the prefix it searches for, so records of other modules never count
// as the fetcher's.
extern "C" int32_t g_nGivenModIdHeatmapFetcher;

// addColumn and QFETCH carry table values as meta types, so both enums are declared before the
// data functions use them. The macro specialises a Qt template and has to stay outside the
// anonymous namespace.
Q_DECLARE_METATYPE(CameraServer::Auth)
Q_DECLARE_METATYPE(CameraServer::Fault)

namespace {

// Upper bound in milliseconds. A wait ends as soon as its condition holds, so only a failing test
// takes this long.
constexpr int kWait = 10000;
// Also the path under which GetAllData reports its combined answer, as getAllData checks.
const QString kSnapshotPath = QStringLiteral("/cgi-bin/viewer/video.jpg");

// A fetcher whose projection request never starts.
class NoMatrixFetcher : public HeatmapFetcher {
public:
    using HeatmapFetcher::HeatmapFetcher;
    // Refuses without calling the callback, as the real operations do when they return false.
    // getAllData uses it for a part that cannot start while the others can.
    bool GetCameraMatrix(const QString&, Callback) override { return false; }
};

} // namespace

// Each test gets a new camera, client and fetcher from init, prepares the camera or the login,
// starts an operation, and lets Record collect the callbacks in a shared list. The answer arrives
// through the event loop, so a test waits in answeredOnce before it compares the answer, the
// requests the camera saw and the captured log.
class HeatmapFetcherTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase. While it is false logged() accepts everything, so the same tests
    // run in both modes.
    bool m_capture = false;
    std::unique_ptr<CameraServer> m_camera;
    // One object serves all tests, and fetchers hold a plain pointer to it. init therefore sets
    // the login and clears the recorded calls before each test.
    FakeLocalPluginCommunication m_comm;
    // Shared with the fetcher built in init, so the client outlives a fetcher that a test drops
    // early. Tests that pass nullptr instead get a client made by the fetcher.
    std::shared_ptr<Orvella> m_http;
    std::unique_ptr<HeatmapFetcher> m_fetcher;

    // Reads the file afresh on each call, so records written since the last look are included.
    // Gives empty text when the file cannot be opened, as in a run without the capture logger.
    QByteArray captured() const
    {
        QFile file(m_dir.filePath(QStringLiteral("capture.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A record at `level` containing `text` was written (always true without a logger to look at).
    bool logged(int level, const QByteArray& text) const
    {
        if (!m_capture)
            return true;
        // For level 2 and module id 3000 this is "REC 2 3000 ". The closing blank keeps id 300
        // from matching a record of id 3000.
        const QByteArray prefix = "REC " + QByteArray::number(level) + ' ' +
                                  QByteArray::number(g_nGivenModIdHeatmapFetcher) + ' ';
        // `text` must follow a blank, so it matches only from the start of a word. The blank may
        // be the one that ends the prefix, which lets a message match from its first character.
        for (const QByteArray& line : captured().split('\n'))
            if (line.startsWith(prefix) && line.contains(' ' + text))
                return true;
        return false;
    }
    // Waits until `answers` holds one answer, then `settleMs` longer to see that no second one comes.
    static bool answeredOnce(const Answers& answers, int settleMs = 100)
    {
        // qWaitFor runs the event loop, without which no network reply would be delivered.
        if (!QTest::qWaitFor([&] { return !answers->isEmpty(); }, kWait))
            return false;
        // Keeps the loop running after the first answer. A second callback would be appended in
        // this time and make the size 2.
        QTest::qWait(settleMs);
        return answers->size() == 1;
    }
    // Paths in the order in which the camera served them, which getAllData and
    // fetcherDroppedDuringRun compare as a sequence. A request whose login was refused is not
    // among them: wrongPasswordFailsOnce expects an empty list.
    QStringList servedPaths() const
    {
        QStringList paths;
        for (const auto& request : m_camera->servedRequests())
            paths << request.path;
        return paths;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QByteArray mode = qgetenv("KESL_HEATMAP_LOGGER");
        // With any other value, or none, neither branch below runs and the binding of the logger
        // is not checked.
        m_capture = mode == "capture";
        // The run proves what it claims: with the capture logger the module is bound, without a
        // logging library it is not.
        if (m_capture) {
            // Runs before the first init, so the variable is in place before any test builds a
            // fetcher.
            qputenv("PRAX_CAPTURE_FILE", m_dir.filePath(QStringLiteral("capture.log")).toUtf8());
            QVERIFY(g_ptTraceInfoHeatmapFetcher);
            QVERIFY(g_nGivenModIdHeatmapFetcher > 2048);
        } else if (mode == "none") {
            QVERIFY(!g_ptTraceInfoHeatmapFetcher);
        }
    }
    // The order matters: the camera must listen before its port can be entered in the camera map,
    // and the map must be filled before a test asks the fetcher for anything. Clearing the calls
    // last gives each test a count that starts at zero, which credentials relies on when it
    // expects exactly one.
    void init()
    {
        m_camera = std::make_unique<CameraServer>();
        QVERIFY(m_camera->listen());
        SetCredentials(*m_camera, m_comm);
        m_comm.clearCalls();
        SetCamera(m_camera->port());
        m_http = std::make_shared<Orvella>(0);
        m_fetcher = std::make_unique<HeatmapFetcher>(nullptr, &m_comm, m_http);
    }
    // QtTest also calls this after a failed check has left the test early, so what must not reach
    // the next test is undone here and not at the end of each test. The fetcher goes first, then
    // the client, then the camera they talk to.
    void cleanup()
    {
        m_fetcher.reset();
        m_http.reset();
        m_camera.reset();
        Orvella::setTestTimeoutCap(0);
        // The observers are lambdas that hold references to locals of a test. Left in place, the
        // next GetAllData would call one whose locals no longer exist.
        HeatmapFetcher::SetTestContextObserver(nullptr);
    }

    void answers_data();
    void answers();
    void heatmapTimesInDecimal_data();
    void heatmapTimesInDecimal();
    void snapshotInPiecesAnswersOnce();
    void refusedBeforeRequest_data();
    void refusedBeforeRequest();
    void isHeatmapCameraSendsNothing();
    void credentials_data();
    void credentials();
    void wrongPasswordFailsOnce();
    void cameraFaultFailsOnce_data();
    void cameraFaultFailsOnce();
    void getAllData_data();
    void getAllData();
    void getAllDataUnknownCamera();
    void fetcherDroppedDuringRun_data();
    void fetcherDroppedDuringRun();
    void droppedInsideCallback_data();
    void droppedInsideCallback();
    void ownHttpClient();
    void defaultFetcherWithSetters();
    void tracesOperations();
};

// `servedPath` is where the camera offers `body`; `path` is what the callback must report. They
// differ only for the capability, whose reported path includes the query. A reply that does not
// parse still reports its path, with an invalid variant as data.
void HeatmapFetcherTest::answers_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("servedPath");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("data");

    const QString fov = QStringLiteral("/VCA/Camera/Fov");
    const QString height = QStringLiteral("/VCA/Camera/Profile/CameraHeight");
    const QString capability = QStringLiteral("/cgi-bin/admin/getparam.cgi");
    const QString capabilityPath = QStringLiteral("/cgi-bin/admin/getparam.cgi?package_vca_capability_feature");
    const QString matrix = QStringLiteral("/VCA/Camera/Project");
    const QString translation = QStringLiteral("/VCA/Stitching/StitchInfo/TranslationToMaster");

    // The camera's "w" and "h" reach the caller renamed to "Width" and "Height".
    QTest::newRow("fov") << int(Fov) << fov << QByteArray(R"({"w": 90, "h": 60})") << true << fov
                         << QVariant(QVariantMap{{"Width", 90}, {"Height", 60}});
    QTest::newRow("fov, unparsable") << int(Fov) << fov << QByteArray("{\"w\": 9") << false << fov << QVariant();
    QTest::newRow("height") << int(Height) << height << QByteArray(R"({"Data": {"CameraHeight": 250}})") << true
                            << height << QVariant::fromValue<qint64>(250);
    // Valid JSON without the expected member counts as a success with height 0; only a reply that
    // does not parse is a failure.
    QTest::newRow("height, no Data") << int(Height) << height << QByteArray(R"({"Other": 1})") << true << height
                                     << QVariant::fromValue<qint64>(0);
    QTest::newRow("height, unparsable") << int(Height) << height << QByteArray("not json") << false << height
                                        << QVariant();
    // Projection and translation replies are handed on as parsed, with their keys unchanged.
    QTest::newRow("matrix") << int(Matrix) << matrix << QByteArray(R"({"M": [1, 2]})") << true << matrix
                            << QVariant(QVariantMap{{"M", QVariantList{1, 2}}});
    QTest::newRow("translation") << int(Translation) << translation << QByteArray(R"([{"x": true}])") << true
                                 << translation << QVariant(QVariantList{QVariantMap{{"x", true}}});
    // The line end after the closing quote must not disturb the comparison.
    QTest::newRow("capability, CR LF") << int(IsHeatmap) << capability
                                       << QByteArray("package_vca_capability_feature='Heatmap'\r\n") << true
                                       << capabilityPath << QVariant(true);
    // The comparison is case-sensitive. The request itself succeeded, so success is true and the
    // answer is false.
    QTest::newRow("capability, other case") << int(IsHeatmap) << capability
                                            << QByteArray("package_vca_capability_feature='HEATMAP'") << true
                                            << capabilityPath << QVariant(false);
    // A snapshot is passed on as raw bytes without parsing. The length is given explicitly: 2
    // bytes, the 7 letters and 2 more bytes make 11.
    QTest::newRow("snapshot") << int(Snapshot) << kSnapshotPath << QByteArray("\xff\xd8picture\xff\xd9", 11) << true
                              << kSnapshotPath << QVariant(QByteArray("\xff\xd8picture\xff\xd9", 11));
}

void HeatmapFetcherTest::answers()
{
    QFETCH(int, operation);
    QFETCH(QString, servedPath);
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    QFETCH(QString, path);
    QFETCH(QVariant, data);
    // Set before the start, so the camera already has this body when the request arrives.
    m_camera->setBody(servedPath, body);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(Start(*m_fetcher, operation, kCam, Record(answers)));
    QVERIFY(answeredOnce(answers));
    const Answer& a = answers->first();
    QCOMPARE(a.success, success);
    QCOMPARE(a.path, path);
    QCOMPARE(a.data, data);
    // QVariant's comparison converts between number types, so an int 250 would equal the expected
    // qint64 250. Comparing the type ids catches a change of type that a caller would notice.
    QCOMPARE(a.data.userType(), data.userType());
    // The same message is expected whichever operation failed to parse; here the FOV and the
    // height rows get to it.
    if (!success)
        QVERIFY(logged(LT_LEVEL_ERROR, "parse translation to master from http client failed, QJsonParseError::ParseError("));
}

void HeatmapFetcherTest::heatmapTimesInDecimal_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("query");
    QTest::newRow("100 to 200") << qint64(100) << qint64(200) << "StartTime=100&EndTime=200";
    // 2^40 is 1099511627776. Cut to 32 bits it would become 0, so this row shows that the times
    // stay 64 bits wide, and the start of -5 that the sign is kept.
    QTest::newRow("negative and 2^40") << qint64(-5) << (qint64(1) << 40) << "StartTime=-5&EndTime=1099511627776";
}

void HeatmapFetcherTest::heatmapTimesInDecimal()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QString, query);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetHeatmapData(kCam, start, end, Record(answers)));
    QVERIFY(answeredOnce(answers));
    QVERIFY(answers->first().success);
    // The caller sees path and query as one string, while the camera records them apart, as the
    // checks below show.
    QCOMPARE(answers->first().path, "/VCA/Data/DB/Heatmap?" + query);
    const auto served = m_camera->servedRequests();
    QCOMPARE(served.size(), 1);
    QCOMPARE(served[0].path, QStringLiteral("/VCA/Data/DB/Heatmap"));
    QCOMPARE(served[0].query, query);
}

// A body that arrives in pieces must not lead to a callback for each piece, nor to one with only
// the first. The comparison with the whole body shows that the pieces were joined.
void HeatmapFetcherTest::snapshotInPiecesAnswersOnce()
{
    m_camera->setFault(kSnapshotPath, CameraServer::Fault::ThreePieces);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetCameraSnapshot(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers));
    QVERIFY(answers->first().success);
    QCOMPARE(answers->first().data.toByteArray(), m_camera->body(kSnapshotPath));
}

// `setting` picks the case in refusedBeforeRequest. `isHeatmapCamera` is the expected result of
// the local check, which can be true although requests are refused: the last three rows pass the
// capability test and fail later, on the login or the port.
void HeatmapFetcherTest::refusedBeforeRequest_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("camId");
    QTest::addColumn<bool>("isHeatmapCamera");
    QTest::addColumn<QByteArray>("record");
    // The test puts the camera id in place of %1, so "cam9" gives "... or cam9 not found".
    const QByteArray notFound = "GetHttpData, vca camera map is NULL or %1 not found";
    QTest::newRow("no camera map") << 0 << kCam << false << notFound;
    QTest::newRow("unknown camera") << 1 << "cam9" << false << notFound;
    QTest::newRow("capability bit 2 clear") << 2 << kCam << false << QByteArray("GetHttpData, %1 is not heatmap camera ");
    QTest::newRow("getAuth fails") << 3 << kCam << true << QByteArray("GetHttpData, get auth of %1 failed");
    // The largest TCP port is 65535.
    QTest::newRow("port 70000") << 4 << kCam << true << QByteArray("GetHttpData, http port 70000 of %1 is out of range");
    QTest::newRow("port -2") << 5 << kCam << true << QByteArray("GetHttpData, http port -2 of %1 is out of range");
}

void HeatmapFetcherTest::refusedBeforeRequest()
{
    QFETCH(int, setting);
    QFETCH(QString, camId);
    QFETCH(bool, isHeatmapCamera);
    QFETCH(QByteArray, record);
    // Setting 1 has no case: the camera map stays as init made it, and only the id asked for is
    // unknown.
    switch (setting) {
    case 0:
        ITrevasse::ClearTestCameraMap(kOwner);
        break;
    case 2:
        // 1 | 4 | 8 is 13, binary 1101: of the four lowest bits only the one worth 2 is missing.
        // Other capabilities must not make a camera count as a heat-map camera.
        SetCamera(m_camera->port(), 1 | 4 | 8);
        break;
    case 3:
        m_comm.setAuthFails(true);
        break;
    case 4:
        // The first argument is still the port the camera listens on. The third is the one the
        // fetcher must refuse and name in its record.
        SetCamera(m_camera->port(), CamInfo::CapabilityHeatmap, 70000);
        break;
    case 5:
        SetCamera(m_camera->port(), CamInfo::CapabilityHeatmap, -2);
        break;
    }
    auto answers = std::make_shared<QList<Answer>>();
    // Relies on the operations being consecutive numbers from Fov to IsHeatmap. A new one is
    // covered only if its number lies in that range.
    for (int operation = Fov; operation <= IsHeatmap; ++operation)
        QVERIFY2(!Start(*m_fetcher, operation, camId, Record(answers)), QByteArray::number(operation));
    QVERIFY(!m_fetcher->GetAllData({{"camId", camId}}, Record(answers)));
    QCOMPARE(m_fetcher->IsHeatmapCamera(camId), isHeatmapCamera);
    // A refused operation returns false and must never call back later, so the event loop gets
    // time to deliver a stray answer.
    QTest::qWait(200);
    QVERIFY(answers->isEmpty());
    // Looks at requests(), not servedRequests(), so an attempt that the camera turned away for its
    // login would show as well.
    QVERIFY(m_camera->requests().isEmpty());
    QVERIFY(logged(LT_LEVEL_ERROR, QString::fromUtf8(record).arg(camId).toUtf8()));
}

// The answer comes from the camera map alone, at once, with no login fetched. The IsHeatmap
// operation in answers() is a different one that asks the camera itself.
void HeatmapFetcherTest::isHeatmapCameraSendsNothing()
{
    QVERIFY(m_fetcher->IsHeatmapCamera(kCam));
    QVERIFY(m_comm.calls().isEmpty());
    QTest::qWait(100);
    QVERIFY(m_camera->requests().isEmpty());
}

void HeatmapFetcherTest::credentials_data()
{
    QTest::addColumn<CameraServer::Auth>("auth");
    QTest::newRow("basic") << CameraServer::Auth::Basic;
    QTest::newRow("digest") << CameraServer::Auth::Digest;
}

// Runs the same request against both schemes. Digest cannot be answered before the camera has sent
// its challenge, so the exchange may take more than one request; exactly one of them may be
// served.
void HeatmapFetcherTest::credentials()
{
    QFETCH(CameraServer::Auth, auth);
    m_camera->setAuth(auth);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetCameraFOV(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers));
    QVERIFY(answers->first().success);
    QCOMPARE(m_camera->servedRequests().size(), 1);

    // The credential plug-in was asked for this camera's login, as the host expects the call.
    QCOMPARE(m_comm.calls().size(), 1);
    const auto& call = m_comm.calls().first();
    QCOMPARE(call.pluginId, QStringLiteral("2BFC3189528248E88B4F60CC71F0D9E1"));
    QCOMPARE(call.method, QStringLiteral("getAuth"));
    QCOMPARE(call.returnTypeName, QStringLiteral("QStringList"));
    // An argument is a pair of type name and value: here "QString" and the camera id.
    QCOMPARE(call.args.size(), 1);
    QCOMPARE(call.args[0].first, QStringLiteral("QString"));
    QCOMPARE(call.args[0].second, QVariant(kCam));

    // The password travels only in the authentication answer: in no URL and in no log.
    for (const auto& request : m_camera->requests()) {
        QVERIFY(!request.path.contains(kPassword) && !request.query.contains(kPassword));
        QVERIFY(!request.path.contains(kUser) && !request.query.contains(kUser));
    }
    // Searches everything captured so far, not only the records of this request. Without the
    // capture logger the text is empty and the check has nothing to look at.
    QVERIFY(!captured().contains(kPassword.toUtf8()));
}

void HeatmapFetcherTest::wrongPasswordFailsOnce()
{
    m_comm.setAuth({kUser, QStringLiteral("wrong")});
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetCameraSnapshot(kCam, Record(answers)));
    // Waits longer than usual, so that a further login attempt ending in a second answer would
    // still be seen.
    QVERIFY(answeredOnce(answers, 500));
    QVERIFY(!answers->first().success);
    QVERIFY(m_camera->servedRequests().isEmpty());
    // A short list leaves the password empty: still a login the camera refuses, never a crash.
    m_comm.setAuth({kUser});
    // Record appends to this same list. Without the clearing, answeredOnce would take the first
    // answer for the new one and then count two.
    answers->clear();
    QVERIFY(m_fetcher->GetCameraSnapshot(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers, 500));
    QVERIFY(!answers->first().success);
    QVERIFY(!captured().contains(kPassword.toUtf8()));
}

// The number in a record is Qt's NetworkError value, not the HTTP status: a 404 is logged as 203
// and a 500 as 401. A body cut short and a connection reset midway both end as 2, the remote host
// closing early.
void HeatmapFetcherTest::cameraFaultFailsOnce_data()
{
    QTest::addColumn<CameraServer::Fault>("fault");
    QTest::addColumn<QByteArray>("record");
    const QByteArray network = "get data from http client failed, QNetworkReply::NetworkError(";
    QTest::newRow("truncated body") << CameraServer::Fault::ShortBody << network + "2)";
    QTest::newRow("reset mid-body") << CameraServer::Fault::ResetMidBody << network + "2)";
    QTest::newRow("404") << CameraServer::Fault::NotFound << network + "203)";
    QTest::newRow("500") << CameraServer::Fault::ServerError << network + "401)";
    QTest::newRow("time-out") << CameraServer::Fault::NoAnswer << network + "4)";
    QTest::newRow("oversize body") << CameraServer::Fault::OversizeUndeclared << network + "299)";
    // This reply arrives intact as far as the network is concerned, so the record comes from the
    // parser and carries a QJsonParseError code.
    QTest::newRow("malformed JSON") << CameraServer::Fault::MalformedJson
                                    << QByteArray("parse translation to master from http client failed, "
                                                  "QJsonParseError::ParseError(") +
                                           QByteArray::number(QJsonParseError::IllegalValue) + ")";
}

void HeatmapFetcherTest::cameraFaultFailsOnce()
{
    QFETCH(CameraServer::Fault, fault);
    QFETCH(QByteArray, record);
    // Only the time-out row needs a short cap; on a loaded machine the other faults could otherwise
    // be cut by that cap first and log a time-out instead of their own error.
    Orvella::setTestTimeoutCap(fault == CameraServer::Fault::NoAnswer ? 300 : 20000);
    // The limit is 65536 bytes and the oversize reply 1048576, sixteen times as much. The limits
    // are set for each row, though only the oversize row is meant to reach them.
    m_http->setMaxBodyBytes(64 * 1024);
    m_camera->setOversizeBytes(1024 * 1024);
    m_camera->setFault(QString(), fault);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetCameraFOV(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers, 500));
    QCOMPARE(answers->first().success, false);
    QCOMPARE(answers->first().path, QStringLiteral("/VCA/Camera/Fov"));
    // A failure passes an invalid variant, not partial data, while the path still tells the caller
    // which request failed.
    QVERIFY(!answers->first().data.isValid());
    QVERIFY(logged(LT_LEVEL_ERROR, record));
}

void HeatmapFetcherTest::getAllData_data()
{
    QTest::addColumn<bool>("snapshotFails");
    QTest::addColumn<bool>("matrixRefused");
    QTest::addColumn<bool>("withTimes");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QStringList>("keys");
    // In alphabetical order, because QVariantMap::keys() returns its keys sorted. This is not the
    // order in which the parts are requested.
    const QStringList all{"fov", "heatmapData", "project", "snapshot", "translation"};
    QTest::newRow("all five") << false << false << true << true << all;
    // A part that fails turns the overall result to false and leaves out its own key, but the
    // parts that did arrive are still delivered.
    QTest::newRow("snapshot 404") << true << false << true << false
                                  << QStringList{"fov", "heatmapData", "project", "translation"};
    // A part that cannot even start is skipped: its key is missing, yet the overall result stays
    // true.
    QTest::newRow("projection cannot start") << false << true << true << true
                                             << QStringList{"fov", "heatmapData", "snapshot", "translation"};
    QTest::newRow("no time stamps") << false << false << false << true << all;
}

void HeatmapFetcherTest::getAllData()
{
    QFETCH(bool, snapshotFails);
    QFETCH(bool, matrixRefused);
    QFETCH(bool, withTimes);
    QFETCH(bool, success);
    QFETCH(QStringList, keys);
    if (snapshotFails)
        m_camera->setFault(kSnapshotPath, CameraServer::Fault::NotFound);
    // Replaces the fetcher from init before anything was asked of it; the new one shares the same
    // client and login.
    if (matrixRefused)
        m_fetcher = std::make_unique<NoMatrixFetcher>(nullptr, &m_comm, m_http);
    // Becomes null by itself when the context is deleted, so looking at it afterwards is allowed.
    QPointer<QObject> context;
    HeatmapFetcher::SetTestContextObserver([&](QObject* c) { context = c; });

    QVariantMap args{{"camId", kCam}};
    if (withTimes) {
        // Both values need more than 32 bits, so the query compared further down would show any
        // narrowing on the way.
        args.insert(QStringLiteral("startTimeStamp"), qint64(1700000000000));
        args.insert(QStringLiteral("endTimeStamp"), qint64(1700000360000));
    }
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetAllData(args, Record(answers)));
    // The observer must have run within GetAllData, before the event loop turns. The spy can then
    // be attached while the context is sure to exist.
    QVERIFY(context);
    QSignalSpy destroyed(context.data(), &QObject::destroyed);
    QVERIFY(answeredOnce(answers));
    const Answer& a = answers->first();
    QCOMPARE(a.success, success);
    // The combined answer carries the path of the snapshot, the last part, even when that part
    // failed.
    QCOMPARE(a.path, kSnapshotPath);
    const QVariantMap results = a.data.toMap();
    QCOMPARE(results.keys(), keys);

    // The parts are requested in this fixed order, with the snapshot last.
    QStringList order{"/VCA/Camera/Fov", "/VCA/Camera/Project", "/VCA/Stitching/StitchInfo/TranslationToMaster",
                      "/VCA/Data/DB/Heatmap", "/cgi-bin/viewer/video.jpg"};
    // Index 1 is the projection, the part that NoMatrixFetcher refuses. The others keep their
    // order.
    if (matrixRefused)
        order.removeAt(1);
    QCOMPARE(servedPaths(), order);
    // Without time stamps in the arguments the heat map is still requested, with 0 for both times.
    for (const auto& request : m_camera->servedRequests())
        if (request.path == QLatin1String("/VCA/Data/DB/Heatmap"))
            QCOMPARE(request.query, withTimes ? QStringLiteral("StartTime=1700000000000&EndTime=1700000360000")
                                              : QStringLiteral("StartTime=0&EndTime=0"));

    QCOMPARE(results.value("fov"), QVariant(QVariantMap{{"Width", 90}, {"Height", 60}}));
    if (!snapshotFails)
        QCOMPARE(results.value("snapshot").toByteArray(), m_camera->body(kSnapshotPath));
    QCOMPARE(results.value("heatmapData").toMap().value("Width"), QVariant(3));
    // The context goes through the event loop after the report.
    QTRY_COMPARE_WITH_TIMEOUT(destroyed.count(), 1, kWait);
}

void HeatmapFetcherTest::getAllDataUnknownCamera()
{
    QPointer<QObject> context;
    // A null QPointer could mean that no context was ever made or that it is already gone. The
    // flag tells the two apart.
    bool observed = false;
    HeatmapFetcher::SetTestContextObserver([&](QObject* c) {
        context = c;
        observed = true;
    });
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(!m_fetcher->GetAllData({{"camId", "cam9"}}, Record(answers)));
    QVERIFY(observed);
    QVERIFY(!context); // deleted at once, before any event loop
    QTest::qWait(200);
    QVERIFY(answers->isEmpty());
    QVERIFY(m_camera->requests().isEmpty());
}

void HeatmapFetcherTest::fetcherDroppedDuringRun_data()
{
    QTest::addColumn<bool>("sharedClient");
    QTest::newRow("client shared with the caller") << true;
    QTest::newRow("client of the fetcher's own") << false;
}

// Dropping the fetcher must end a bulk run silently: no callback, no further part, and the context
// released. With the shared client, the reply under way can still come in after the fetcher is
// gone; with its own, the client goes too.
void HeatmapFetcherTest::fetcherDroppedDuringRun()
{
    QFETCH(bool, sharedClient);
    // The second part's answer is held back until after the fetcher is gone.
    m_camera->setFault(QStringLiteral("/VCA/Camera/Project"),
                       sharedClient ? CameraServer::Fault::ThreePieces : CameraServer::Fault::NoAnswer);
    m_camera->setBody(QStringLiteral("/VCA/Camera/Project"), QByteArray(R"({"Matrix": [1, 2, 3, 4, 5, 6]})"));
    // A null client makes the fetcher create and own one.
    if (!sharedClient)
        m_fetcher = std::make_unique<HeatmapFetcher>(nullptr, &m_comm, nullptr);
    QPointer<QObject> context;
    HeatmapFetcher::SetTestContextObserver([&](QObject* c) { context = c; });
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetAllData({{"camId", kCam}}, Record(answers)));
    // Two served requests mean that the first part is finished and the second is waiting for its
    // answer, which is the moment to drop the fetcher.
    QTRY_COMPARE_WITH_TIMEOUT(m_camera->servedRequests().size(), 2, kWait);
    m_fetcher.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!context, kWait);
    QTest::qWait(500);
    QVERIFY(answers->isEmpty());
    // Translation, heat map and snapshot must not follow once the fetcher is gone.
    QCOMPARE(servedPaths(), (QStringList{"/VCA/Camera/Fov", "/VCA/Camera/Project"}));
}

void HeatmapFetcherTest::droppedInsideCallback_data()
{
    QTest::addColumn<bool>("bulk");
    QTest::newRow("single request") << false;
    QTest::newRow("bulk retrieval") << true;
}

void HeatmapFetcherTest::droppedInsideCallback()
{
    // The caller may let go of the fetcher, and with it the client it made, from its callback.
    QFETCH(bool, bulk);
    // The fetcher must own its client here, so that the reset destroys the client while that
    // client is still delivering the answer.
    m_fetcher = std::make_unique<HeatmapFetcher>(nullptr, &m_comm, nullptr);
    auto answers = std::make_shared<QList<Answer>>();
    // The answer is stored before the reset, and nothing captured is used after it, because the
    // reset may destroy the function object that holds the captures. The list survives through the
    // test's own shared pointer.
    auto dropping = [this, answers](bool success, const QString& path, const QVariant& data) {
        answers->append({success, path, data});
        m_fetcher.reset();
    };
    QVERIFY(bulk ? m_fetcher->GetAllData({{"camId", kCam}}, dropping) : m_fetcher->GetCameraFOV(kCam, dropping));
    QVERIFY(answeredOnce(answers, 300));
    QVERIFY(answers->first().success);
    QVERIFY(!m_fetcher);
}

// The constructor alone, with a null client, has to give a fetcher that can send. This one is
// local, so it is gone before cleanup takes the camera down.
void HeatmapFetcherTest::ownHttpClient()
{
    HeatmapFetcher fetcher(nullptr, &m_comm, nullptr);
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(fetcher.GetCameraFOV(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers));
    QVERIFY(answers->first().success);
    QCOMPARE(m_camera->servedRequests().size(), 1);
}

// A default-constructed fetcher refuses until camera map, login source and client are all set. The
// single list also shows that the three refused calls never called back: one late answer from them
// would make the count exceed 1.
void HeatmapFetcherTest::defaultFetcherWithSetters()
{
    HeatmapFetcher fetcher;
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(!fetcher.GetCameraFOV(kCam, Record(answers)));
    fetcher.setTrevasse(ITrevasse::GetControl(kOwner, nullptr));
    QVERIFY(!fetcher.GetCameraFOV(kCam, Record(answers))); // no credentials yet
    fetcher.setLocalPluginComm(&m_comm);
    QVERIFY(!fetcher.GetCameraFOV(kCam, Record(answers))); // no HTTP client yet
    fetcher.setHttpClient(m_http);
    QVERIFY(fetcher.GetCameraFOV(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers));
    QVERIFY(answers->first().success);
}

void HeatmapFetcherTest::tracesOperations()
{
    if (!m_capture)
        QSKIP("needs the capture logger");
    auto answers = std::make_shared<QList<Answer>>();
    QVERIFY(m_fetcher->GetCameraFOV(kCam, Record(answers)));
    QVERIFY(answeredOnce(answers));
    QVERIFY(m_fetcher->IsHeatmapCamera(kCam));
    // One FOV request and one local capability check must between them leave an entry and an exit
    // record for each of these functions.
    for (const char* op : {"GetCameraFOV", "GetHTTPRequestJsonData", "GetHTTPRequestRawData", "GetHttpData",
                           "GetCameraAuth", "IsHeatmapCamera"}) {
        QVERIFY2(logged(LT_LEVEL_TRACE, QByteArray(op) + ", Enter"), op);
        QVERIFY2(logged(LT_LEVEL_TRACE, QByteArray(op) + ", Leave"), op);
    }
    // Records carry their level as a number, so error records of other tests do not match by their
    // level. The search is case-sensitive, so "NetworkError(" does not match either.
    QVERIFY(!captured().contains("ERROR"));
}

// Runs the tests under a QCoreApplication: the event loop the network needs, without a display.
QTEST_GUILESS_MAIN(HeatmapFetcherTest)
#include "tst_heatmapfetcher.moc"
