// The fetcher's handling of what an HTTP client delivers, driven delivery by delivery through a
// scripted client: one callback per request whatever the client's sequence, what the fetcher asks
// of the client, and bulk runs whose parts answer at once.
#include "FakeLocalPluginCommunication.h"
#include "HeatmapFetcher.h"
#include "ITrevasse.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// setCamera files its one camera, kCam, under this key, and the fetcher calls in these tests name
// that same camera.
const QString kOwner = QStringLiteral("0B74D70F70B54FFBBBF6B196459721A5");
const QString kCam = QStringLiteral("cam1");

// One call of the sink, in the sink's own argument order: error 0 means the transfer is fine so
// far, and last ends the request.
struct Delivery {
    int error;
    QByteArray bytes;
    bool last;
};
using Deliveries = QList<Delivery>;

// Records every GET and keeps its sink for the test to drive; with `answerAtOnce` it ends each
// request inside Get with a small JSON body.
class ScriptedClient : public IOrvella {
public:
    struct Call {
        QString host;
        QString pathAndQuery;
        quint16 port;
        int scheme;
        QString user;
        QString password;
        int timeoutMs;
    };

    bool Get(const QString& host, const QString& pathAndQuery, quint16 port, int scheme, const QString& user,
             const QString& password, Sink sink, int timeoutMs) override
    {
        // Recorded before any sink runs, so a request that is answered inside Get is counted like
        // one that stays open.
        calls.append({host, pathAndQuery, port, scheme, user, password, timeoutMs});
        if (answerAtOnce) {
            sink(0, "{\"w\": 1, \"h\": 2}", false);
            // With lastsPerRequest at 2, the second round reaches a sink whose request has already
            // ended.
            for (int i = 0; i < lastsPerRequest; ++i)
                sink(0, QByteArray(), true);
            return true;
        }
        // Nothing is delivered here. The request stays open until a test takes the sink out and
        // calls it.
        sinks.append(std::move(sink));
        return true;
    }

    QList<Call> calls;
    QList<Sink> sinks;
    bool answerAtOnce = false;
    int lastsPerRequest = 1;
};

struct Answer {
    bool success;
    QString path;
    QVariant data;
};

} // namespace

// Lets QTest carry the list through QVariant in addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Deliveries)

class HeatmapSinkTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before m_fetcher, which is given its address: members are destroyed in reverse
    // order, so this object outlives the fetcher.
    FakeLocalPluginCommunication m_comm;
    std::shared_ptr<ScriptedClient> m_client;
    std::unique_ptr<HeatmapFetcher> m_fetcher;
    std::shared_ptr<QList<Answer>> m_answers;

    IHeatmapFetcher::Callback record()
    {
        // The callback holds the list itself and not the test object, so one that fires late
        // appends to the list of its own test, never to the fresh list init makes for the next.
        return [answers = m_answers](bool success, const QString& path, const QVariant& data) {
            answers->append({success, path, data});
        };
    }
    static void setCamera(qint32 httpPort)
    {
        CamInfo cam;
        cam.capabilities = CamInfo::CapabilityHeatmap;
        cam.host = QStringLiteral("10.1.2.3");
        cam.httpPort = httpPort;
        ITrevasse::SetTestCameraMap(kOwner, {{kCam, cam}});
    }
    // Counts how often the text occurs in the capture file. A file that cannot be opened counts as
    // 0, which is what rows without a log record expect.
    int records(const QByteArray& text) const
    {
        QFile file(m_dir.filePath(QStringLiteral("capture.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count(text) : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set once, before init makes the first fetcher.
        qputenv("PRAX_CAPTURE_FILE", m_dir.filePath(QStringLiteral("capture.log")).toUtf8());
    }
    void init()
    {
        // QtTest runs init before every data row, so the counts from records cover a single row.
        QFile::remove(m_dir.filePath(QStringLiteral("capture.log")));
        setCamera(-1);
        m_comm.setAuth({QStringLiteral("viewer"), QStringLiteral("pw")});
        m_client = std::make_shared<ScriptedClient>();
        m_fetcher = std::make_unique<HeatmapFetcher>(nullptr, &m_comm, m_client);
        m_answers = std::make_shared<QList<Answer>>();
    }
    void cleanup()
    {
        m_fetcher.reset();
        // The observer of getAllDataAnsweredAtOnce refers to a local of that test, so it is
        // removed before another test can create a context.
        HeatmapFetcher::SetTestContextObserver(nullptr);
    }

    void oneCallbackPerRequest_data();
    void oneCallbackPerRequest();
    void requestAsTheClientSeesIt_data();
    void requestAsTheClientSeesIt();
    void getAllDataAnsweredAtOnce_data();
    void getAllDataAnsweredAtOnce();
};

// errorRecords is the number of deliveries with a non-zero error up to and including the first
// last. Whatever comes after that one must leave no trace.
void HeatmapSinkTest::oneCallbackPerRequest_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<Deliveries>("deliveries");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorRecords");
    // The first two bytes are not valid UTF-8, so a raw body converted to text on its way would no
    // longer compare equal. The length is given because these are bytes, not a text.
    const QByteArray pic("\xff\xd8pic", 5);
    for (bool json : {false, true}) {
        const char* kind = json ? "json: " : "raw: ";
        const QByteArray body = json ? QByteArray("{\"w\": 5, \"h\": 6}") : pic;
        QTest::addRow("%serror, then last", kind) << json << Deliveries{{5, {}, false}, {0, {}, true}} << false
                                                  << QByteArray() << 1;
        // The cut after three bytes leaves {"w in the first JSON chunk, so neither chunk can be
        // parsed alone.
        QTest::addRow("%schunks, then erroneous last", kind)
            << json << Deliveries{{0, body.left(3), false}, {0, body.mid(3), false}, {2, {}, true}} << false
            << QByteArray() << 1;
        QTest::addRow("%serror between chunks", kind)
            << json << Deliveries{{0, body.left(3), false}, {99, {}, false}, {0, body.mid(3), false}, {0, {}, true}}
            << false << QByteArray() << 1;
        // The second error is also the last delivery: both are logged, yet only one callback
        // follows.
        QTest::addRow("%stwo errors", kind) << json << Deliveries{{5, {}, false}, {7, {}, true}} << false
                                            << QByteArray() << 2;
        QTest::addRow("%slast only, with the body", kind) << json << Deliveries{{0, body, true}} << true << body << 0;
        QTest::addRow("%sa second last", kind)
            << json << Deliveries{{0, body, false}, {0, {}, true}, {3, {}, true}} << true << body << 0;
        QTest::addRow("%schunks, then last", kind)
            << json << Deliveries{{0, body.left(2), false}, {0, body.mid(2), false}, {0, {}, true}} << true << body
            << 0;
    }
    // The same empty body ends differently by kind: an empty raw body is a valid result, while an
    // empty text is not JSON. Neither row expects a transfer error in the log.
    QTest::newRow("raw: empty successful last") << false << Deliveries{{0, {}, true}} << true << QByteArray() << 0;
    QTest::newRow("json: empty successful last") << true << Deliveries{{0, {}, true}} << false << QByteArray() << 0;
}

void HeatmapSinkTest::oneCallbackPerRequest()
{
    QFETCH(bool, json);
    QFETCH(Deliveries, deliveries);
    QFETCH(bool, success);
    QFETCH(QByteArray, bytes);
    QFETCH(int, errorRecords);
    QVERIFY(json ? m_fetcher->GetCameraFOV(kCam, record()) : m_fetcher->GetCameraSnapshot(kCam, record()));
    QCOMPARE(m_client->sinks.size(), 1);
    IOrvella::Sink sink = m_client->sinks.takeFirst();
    bool ended = false;
    for (const Delivery& d : deliveries) {
        // Checked before each delivery: no answer until a last has been sent, and exactly one from
        // then on, so an early callback fails at the step that caused it.
        QCOMPARE(m_answers->size(), ended ? 1 : 0);
        sink(d.error, d.bytes, d.last);
        ended = ended || d.last;
    }
    QCOMPARE(m_answers->size(), 1);
    const Answer& a = m_answers->first();
    QCOMPARE(a.success, success);
    QCOMPARE(a.path, json ? QStringLiteral("/VCA/Camera/Fov") : QStringLiteral("/cgi-bin/viewer/video.jpg"));
    // The body's w and h come back as Width and Height. On failure the JSON request answers with
    // an invalid value, the raw one with empty bytes.
    if (json && success)
        QCOMPARE(a.data, QVariant(QVariantMap{{"Width", 5}, {"Height", 6}}));
    else if (json)
        QVERIFY(!a.data.isValid());
    else
        QCOMPARE(a.data, QVariant(bytes));
    // The pattern stops at the bracket, before the error number, so records of any error code are
    // counted.
    QCOMPARE(records("get data from http client failed, QNetworkReply::NetworkError("), errorRecords);
    // A failed transfer is passed on as it is, never parsed.
    if (errorRecords)
        QCOMPARE(records("QJsonParseError"), 0);
}

void HeatmapSinkTest::requestAsTheClientSeesIt_data()
{
    QTest::addColumn<int>("httpPort");
    QTest::addColumn<int>("port");
    QTest::newRow("unset port: HTTP default") << -1 << 80;
    QTest::newRow("port 8080") << 8080 << 8080;
    // The highest value the client's 16-bit port can hold. Squeezed through a signed 16-bit type
    // it would turn into -1, the unset port.
    QTest::newRow("port 65535") << 65535 << 65535;
    QTest::newRow("port 1") << 1 << 1;
}

void HeatmapSinkTest::requestAsTheClientSeesIt()
{
    QFETCH(int, httpPort);
    QFETCH(int, port);
    setCamera(httpPort);
    QVERIFY(m_fetcher->GetHeatmapData(kCam, -1, 2, record()));
    QCOMPARE(m_client->calls.size(), 1);
    const auto& call = m_client->calls.first();
    QCOMPARE(call.host, QStringLiteral("10.1.2.3"));
    QCOMPARE(call.pathAndQuery, QStringLiteral("/VCA/Data/DB/Heatmap?StartTime=-1&EndTime=2"));
    // Widened because QCOMPARE wants both sides to have the same type.
    QCOMPARE(int(call.port), port);
    QCOMPARE(call.scheme, 0);
    QCOMPARE(call.user, QStringLiteral("viewer"));
    QCOMPARE(call.password, QStringLiteral("pw"));
    QCOMPARE(call.timeoutMs, 10000);
}

void HeatmapSinkTest::getAllDataAnsweredAtOnce_data()
{
    QTest::addColumn<int>("lastsPerRequest");
    QTest::newRow("one last per request") << 1;
    // The surplus last must neither count a part twice nor trigger a second report.
    QTest::newRow("a client that ends each request twice") << 2;
}

void HeatmapSinkTest::getAllDataAnsweredAtOnce()
{
    QFETCH(int, lastsPerRequest);
    // Every part answers inside its own start: the run still reports once, with every part, and
    // the context still waits for the event loop.
    m_client->answerAtOnce = true;
    m_client->lastsPerRequest = lastsPerRequest;
    // Turns null by itself when the context is destroyed, which is how the test sees the deletion.
    QPointer<QObject> context;
    HeatmapFetcher::SetTestContextObserver([&](QObject* c) { context = c; });
    QVERIFY(m_fetcher->GetAllData({{"camId", kCam}}, record()));
    QCOMPARE(m_client->calls.size(), 5);
    QCOMPARE(m_answers->size(), 1);
    QVERIFY(m_answers->first().success);
    QCOMPARE(m_answers->first().data.toMap().size(), 5);
    QVERIFY(context);
    // QTRY_VERIFY runs the event loop while it waits, so a deferred deletion can take place. The
    // answers are counted again afterwards, to catch a callback coming from that loop.
    QTRY_VERIFY(!context);
    QCOMPARE(m_answers->size(), 1);
}

// Supplies a core application without a GUI; its event loop is what the wait above depends on.
QTEST_GUILESS_MAIN(HeatmapSinkTest)
#include "tst_heatmapsink.moc"
