// The HTTP client's guarantees, against the loopback camera on 127.0.0.1: what it refuses to send,
// how it answers Basic and Digest challenges, and that every request ends with exactly one last
// delivery carrying the right outcome.
#include "CameraServer.h"
#include "Orvella.h"

#include <QNetworkReply>
#include <QtTest>

#include <memory>

namespace {

// Milliseconds, used both as the time-out handed to Get and as the longest wait for a request to
// end.
constexpr int kWait = 10000;
const QString kUser = QStringLiteral("viewer");
// The colon is deliberate test data: Basic joins user and password with one, and the split must
// happen at the first.
const QString kPassword = QStringLiteral("Pa55:w0rd");
const QString kFov = QStringLiteral("/VCA/Camera/Fov");
const QString kSnapshot = QStringLiteral("/cgi-bin/viewer/video.jpg");

// What one request delivered.
struct Outcome {
    QByteArray bytes;
    int chunkErrors = 0;
    int lasts = 0;
    // -1 is neither success nor a QNetworkReply code, so a request that never ended cannot pass
    // for either.
    int lastError = -1;
    int afterLast = 0;
};

// The sink shares ownership of the outcome, so a late delivery still writes to live memory. The
// token is never read; it just lives as long as the sink does.
IOrvella::Sink Collect(const std::shared_ptr<Outcome>& outcome, std::shared_ptr<int> token = nullptr)
{
    return [outcome, token](int error, const QByteArray& bytes, bool last) {
        // Checked before lasts is raised, so the first final delivery does not count itself; a
        // second one gives lasts 2 and afterLast 1.
        if (outcome->lasts)
            ++outcome->afterLast;
        if (last) {
            ++outcome->lasts;
            outcome->lastError = error;
        } else if (error) {
            ++outcome->chunkErrors;
        } else {
            outcome->bytes += bytes;
        }
    };
}

} // namespace

// QtTest needs these enums registered as metatypes before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(CameraServer::Auth)
Q_DECLARE_METATYPE(CameraServer::Fault)

class OrvellaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CameraServer> m_camera;

    bool get(Orvella& http, const QString& pathAndQuery, const std::shared_ptr<Outcome>& outcome,
             const QString& password = kPassword, std::shared_ptr<int> token = nullptr)
    {
        return http.Get(QStringLiteral("127.0.0.1"), pathAndQuery, m_camera->port(), IOrvella::Http, kUser, password,
                        Collect(outcome, std::move(token)), kWait);
    }

    // The request ended once, and nothing follows its end.
    static void verifyEndedOnce(const Outcome& outcome)
    {
        // A failed check returns from this helper only: the test is marked as failed, but the
        // caller runs on to its next line.
        QTRY_COMPARE_WITH_TIMEOUT(outcome.lasts, 1, kWait);
        // Keeps the event loop running, so that a surplus delivery has time to arrive and be
        // counted below.
        QTest::qWait(500);
        QCOMPARE(outcome.lasts, 1);
        QCOMPARE(outcome.afterLast, 0);
    }

private slots:
    // Runs before every test function and every data row, so each one starts with a new camera and
    // an empty request list.
    void init()
    {
        m_camera = std::make_unique<CameraServer>();
        m_camera->setCredentials(kUser, kPassword);
        QVERIFY(m_camera->listen());
    }
    void cleanup()
    {
        m_camera.reset();
        // The cap is process-wide and would leak into the next test; cleanup runs even when a test
        // stops at a failed check.
        Orvella::setTestTimeoutCap(0);
    }

    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void answersChallenge_data();
    void answersChallenge();
    void credentialsBelongToOneRequest();
    void failureEndsRequest_data();
    void failureEndsRequest();
    void chunksJoinAndSinkDropped();
    void destroyedWithRequestInFlight();
};

// Data functions run before init(), when no camera is listening, so port -1 stands for the
// camera's port and is filled in by the test. Each row spoils one argument and keeps the others
// valid.
void OrvellaTest::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<int>("scheme");
    QTest::newRow("empty host") << "" << -1 << kFov << 0;
    QTest::newRow("port 0") << "127.0.0.1" << 0 << kFov << 0;
    // This row and the next two get past the empty-host test; strict setHost rejects them and
    // leaves the URL without a host.
    QTest::newRow("user-info in host") << "viewer:pw@127.0.0.1" << -1 << kFov << 0;
    QTest::newRow("path in host") << "127.0.0.1/x" << -1 << kFov << 0;
    QTest::newRow("port in host") << "127.0.0.1:99" << -1 << kFov << 0;
    // From here to the fragment row, the raw string is refused before a URL is built. The double
    // slash needs a test of its own, since it does start with a slash.
    QTest::newRow("relative path") << "127.0.0.1" << -1 << "VCA/Camera/Fov" << 0;
    QTest::newRow("authority in path") << "127.0.0.1" << -1 << "//evil.example/x" << 0;
    QTest::newRow("fragment") << "127.0.0.1" << -1 << "/VCA/Camera/Fov#x" << 0;
    QTest::newRow("unknown scheme") << "127.0.0.1" << -1 << kFov << 7;
}

void OrvellaTest::refusedBeforeSending()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, pathAndQuery);
    QFETCH(int, scheme);
    Orvella http(0);
    auto outcome = std::make_shared<Outcome>();
    QVERIFY(!http.Get(host, pathAndQuery, quint16(port < 0 ? m_camera->port() : port), scheme, kUser, kPassword,
                      Collect(outcome), kWait));
    // Gives a request that was sent by mistake time to reach the camera, so the empty list below
    // means something.
    QTest::qWait(200);
    QCOMPARE(outcome->lasts, 0);
    QVERIFY(m_camera->requests().isEmpty());
}

void OrvellaTest::answersChallenge_data()
{
    QTest::addColumn<CameraServer::Auth>("auth");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("error");
    QTest::newRow("basic") << CameraServer::Auth::Basic << kPassword << 0;
    QTest::newRow("digest") << CameraServer::Auth::Digest << kPassword << 0;
    // The camera challenges again after the wrong answer; onAuthentication replies only to the
    // first challenge, which ends the request.
    QTest::newRow("basic, wrong password") << CameraServer::Auth::Basic << "nope"
                                           << int(QNetworkReply::AuthenticationRequiredError);
    QTest::newRow("digest, wrong password") << CameraServer::Auth::Digest << "nope"
                                            << int(QNetworkReply::AuthenticationRequiredError);
}

void OrvellaTest::answersChallenge()
{
    QFETCH(CameraServer::Auth, auth);
    QFETCH(QString, password);
    QFETCH(int, error);
    m_camera->setAuth(auth);
    Orvella http(0);
    auto outcome = std::make_shared<Outcome>();
    // A negative number and one beyond 32 bits (2 to the power of 40) must both come through as
    // the same text.
    const QString query = QStringLiteral("StartTime=-5&EndTime=1099511627776");
    QVERIFY(get(http, "/VCA/Data/DB/Heatmap?" + query, outcome, password));
    verifyEndedOnce(*outcome);
    QCOMPARE(outcome->lastError, error);
    // The path and query went out as given, and the credentials in no request line.
    for (const auto& request : m_camera->requests()) {
        QCOMPARE(request.path, QStringLiteral("/VCA/Data/DB/Heatmap"));
        QCOMPARE(request.query, query);
    }
    if (error)
        return;
    QCOMPARE(outcome->bytes, m_camera->body(QStringLiteral("/VCA/Data/DB/Heatmap")));
    const auto served = m_camera->servedRequests();
    // Answering a challenge takes at least two requests, so this count leaves out the one that was
    // turned away.
    QCOMPARE(served.size(), 1);
    QVERIFY(served[0].authorization.startsWith(auth == CameraServer::Auth::Basic ? "Basic " : "Digest "));
    if (auth == CameraServer::Auth::Digest)
        QVERIFY(!served[0].authorization.contains(kPassword.toUtf8()));
}

// The order matters: the good login must have succeeded on the same client and camera before the
// wrong password is tried, or there would be nothing to carry over.
void OrvellaTest::credentialsBelongToOneRequest()
{
    // A login that worked once must not open the door for another request's wrong password.
    Orvella http(0);
    auto good = std::make_shared<Outcome>();
    QVERIFY(get(http, kFov, good));
    verifyEndedOnce(*good);
    QCOMPARE(good->lastError, 0);
    auto bad = std::make_shared<Outcome>();
    QVERIFY(get(http, kFov, bad, QStringLiteral("wrong")));
    verifyEndedOnce(*bad);
    QCOMPARE(bad->lastError, int(QNetworkReply::AuthenticationRequiredError));
}

void OrvellaTest::failureEndsRequest_data()
{
    QTest::addColumn<CameraServer::Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::newRow("404") << CameraServer::Fault::NotFound << int(QNetworkReply::ContentNotFoundError);
    QTest::newRow("500") << CameraServer::Fault::ServerError << int(QNetworkReply::InternalServerError);
    QTest::newRow("truncated body") << CameraServer::Fault::ShortBody << int(QNetworkReply::RemoteHostClosedError);
    QTest::newRow("reset mid-body") << CameraServer::Fault::ResetMidBody << int(QNetworkReply::RemoteHostClosedError);
    QTest::newRow("no answer") << CameraServer::Fault::NoAnswer << int(QNetworkReply::TimeoutError);
    // A declared length is caught from the header in onMetaData; without one, only the running
    // count in onReadyRead notices the excess. Both go through fail() and report the same code.
    QTest::newRow("oversize, declared") << CameraServer::Fault::Oversize << int(QNetworkReply::UnknownContentError);
    QTest::newRow("oversize, undeclared") << CameraServer::Fault::OversizeUndeclared
                                          << int(QNetworkReply::UnknownContentError);
}

void OrvellaTest::failureEndsRequest()
{
    QFETCH(CameraServer::Fault, fault);
    QFETCH(int, error);
    // Only the silent server needs the short cap; on a loaded machine the other faults can take
    // longer than 300 ms to show, and a cap that fires first turns them into timeouts.
    Orvella::setTestTimeoutCap(fault == CameraServer::Fault::NoAnswer ? 300 : 20000);
    m_camera->setFault(kSnapshot, fault);
    // Three times the 1 MiB cap set on the client below; it matters only to the oversize rows.
    m_camera->setOversizeBytes(3 * 1024 * 1024);
    Orvella http(0);
    http.setMaxBodyBytes(1024 * 1024);
    auto outcome = std::make_shared<Outcome>();
    QVERIFY(get(http, kSnapshot, outcome));
    verifyEndedOnce(*outcome);
    QCOMPARE(outcome->lastError, error);
    // The chunk that crosses the cap is dropped whole: with 1,000,000 bytes received, another
    // 100,000 exceeds 1,048,576, and the sink keeps the first 1,000,000.
    QVERIFY(outcome->bytes.size() <= 1024 * 1024);
}

void OrvellaTest::chunksJoinAndSinkDropped()
{
    m_camera->setFault(kSnapshot, CameraServer::Fault::ThreePieces);
    Orvella http(0);
    auto outcome = std::make_shared<Outcome>();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    // Moving the token leaves the sink with the only strong reference; a copy kept here would stop
    // it from ever expiring.
    QVERIFY(get(http, kSnapshot, outcome, kPassword, std::move(token)));
    verifyEndedOnce(*outcome);
    QCOMPARE(outcome->lastError, 0);
    QCOMPARE(outcome->chunkErrors, 0);
    QCOMPARE(outcome->bytes, m_camera->body(kSnapshot));
    // Expired means that every copy of the sink is gone, along with whatever it captured.
    QVERIFY(watched.expired());
    QCOMPARE(http.pendingCount(), 0);
}

void OrvellaTest::destroyedWithRequestInFlight()
{
    m_camera->setFault(kSnapshot, CameraServer::Fault::NoAnswer);
    auto http = std::make_unique<Orvella>(0);
    auto outcome = std::make_shared<Outcome>();
    // Starts as true, so the final check passes only if the sink ran and its Get returned false.
    bool retried = true;
    // reset() clears the unique_ptr before it deletes the object, so the sink would find http
    // empty and needs the plain pointer.
    Orvella* raw = http.get();
    QVERIFY(http->Get(QStringLiteral("127.0.0.1"), kSnapshot, m_camera->port(), IOrvella::Http, kUser, kPassword,
                      [&, raw](int error, const QByteArray& bytes, bool last) {
                          Collect(outcome)(error, bytes, last);
                          // A client on its way out takes no new request.
                          retried = raw->Get(QStringLiteral("127.0.0.1"), kFov, m_camera->port(), IOrvella::Http,
                                             kUser, kPassword, Collect(std::make_shared<Outcome>()), kWait);
                      },
                      kWait));
    // Makes sure the request has reached the camera, so that the client is destroyed with it truly
    // in flight.
    QTRY_COMPARE_WITH_TIMEOUT(m_camera->servedRequests().size(), 1, kWait);
    // The destructor calls the sink before it returns, so the next checks need no wait. The
    // client's members still exist at that point, which lets the sink call Get on it.
    http.reset();
    QCOMPARE(outcome->lasts, 1);
    QCOMPARE(outcome->lastError, int(QNetworkReply::OperationCanceledError));
    QVERIFY(!retried);
    // Lets the deferred deletion of the manager and its reply run, which must not reach the sink
    // again.
    QTest::qWait(200);
    QCOMPARE(outcome->afterLast, 0);
}

// Networking needs an event loop but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(OrvellaTest)
#include "tst_orvella.moc"
