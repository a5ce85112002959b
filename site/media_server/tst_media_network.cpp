// The video item's network back end against the loopback media server in this process: the
// addresses, ports, credentials and TLS choices an item is given, proved over real sockets; the
// pictures it decodes; and hostile servers, which end one item's stream and nothing else.
#include "MediaBackend.h"
#include "MediaSource.h"
#include "LoopbackServer.h"
#include "MediaFixture.h"
#include "MediaServer.h"
#include "ViewCell.h"
#include "MediaTestPaths.h"

#include <QColor>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("Adm1n-pass");
const QString kStationPassword = QStringLiteral("st2-pass");
const QString kDirectoryPassword = QStringLiteral("Dir3ctory-pass");
// Given in place of admin's password by the "stored hash" row, which expects the stream to play
// just as it does with the password itself.
const QString kHash = QStringLiteral("6695f2da2461c896ee0b3fd48babab6f4a373241a1a812ed0605adedb6a740cf");

QStringList s_messages;
QtMessageHandler s_previous = nullptr;
// Keeps a copy of the text and hands the message on to the handler installed before, so the run's
// output still shows it.
void keepMessage(QtMsgType type, const QMessageLogContext &ctx, const QString &text)
{
    s_messages << text;
    s_previous(type, ctx, text);
}

// One item and what it reported.
struct Cell
{
    // Both signals are connected before a property is set, so the first status of a connection is
    // recorded too. The lambdas hold this object's address: a Cell has to stay where it was made.
    Cell()
    {
        QObject::connect(&item, &ViewCell::connectStatusChanged, [this](int s) { statuses << s; });
        QObject::connect(&item, &ViewCell::oneFramePresented, [this] { ++frames; });
    }
    // Sets what the item needs to build its request, and connects last. A url without a stream
    // index gets one from `streams`; a url that names one keeps it, whatever the list says.
    void live(const QString &ip, int port, bool tls, const QString &user, const QString &password,
              const QString &url, bool directory = false, const QVariantList &streams = {1})
    {
        item.setProperty("ip", ip);
        item.setProperty("rtspPort", port);
        item.setProperty("sslEnable", tls);
        item.setProperty("username", user);
        item.setProperty("password", password);
        item.setProperty("windowsADAuth", directory);
        item.setProperty("urlList", QVariantList{url});
        item.setProperty("streamList", streams);
        // Emptied just before connecting, so the lists hold this connection only and a case can
        // compare the whole status sequence.
        statuses.clear();
        frames = 0;
        item.ConnectDataBroker();
    }
    // The last status decides, so a refused sign-in counts as ended only once Disconnected has
    // followed AuthFail. The check for an empty list comes first because last() needs an element.
    bool ended() const { return !statuses.isEmpty() && statuses.last() == ViewCell::ConnStatusDisconnected; }
    ViewCell item;
    QList<int> statuses;
    int frames = 0;
};
} // namespace

// Qt Test runs the slots in the order declared here, with init() before each case and each data
// row. The three servers and the items share this thread's event loop, so the cases wait with the
// QTRY macros or qWait, which keep that loop running; a plain sleep would stop the servers along
// with the client.
class tst_media_network : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void live_data();
    void live();
    void pictureIsTheCamera();
    void untrustedPeerEndsTheStream();
    void reconnectsAfterTheServerCloses();
    void hostileServer_data();
    void hostileServer();
    void playback_data();
    void playback();
    void pauseAndSpeedAskAgainFromTheFrameOnScreen();
    void framesStepOneAtATime();
    void recordedLocationPlaysLikeTheClip_data();
    void recordedLocationPlaysLikeTheClip();
    void noSecretInTheLogs();
    // analytics metadata of the stream
    void metadataBoxFollowsThePicturesTime_data();
    void metadataBoxFollowsThePicturesTime();

private:
    int port(const MediaServer &s) const { return int(s.serverPort()); }
    // Holds the files MakeCertificate writes. As a member it lasts as long as the test object and
    // removes the folder with it.
    QTemporaryDir m_certDir;
    QSslCertificate m_cert;
    QSslKey m_key;
    MediaServer m_server;  // 127.0.0.1, plain: the management server's HTTP port
    MediaServer m_secure;  // 127.0.0.2, TLS: the management server's HTTPS port
    MediaServer m_station; // 127.0.0.2, TLS: station S_2 directly
};

// Prepares what the cases share: the message handler, one certificate, and three servers with the
// same fixture and clips. A failed check here ends the run before any case starts.
void tst_media_network::initTestCase()
{
    // Comes first so that messages from the setup itself are collected as well.
    s_previous = qInstallMessageHandler(keepMessage);
    QVERIFY(m_certDir.isValid());
    QString error;
    // One certificate names both addresses, so init() has a single one to trust for the two TLS
    // servers.
    QVERIFY2(LoopbackServer::MakeCertificate(m_certDir.path(), m_cert, m_key, &error,
                                             {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}),
             qPrintable(error));
    // The test's environment has to name the clip folder. Looking for one known clip now gives a
    // clear message instead of timeouts in the cases later.
    const QString clips = qEnvironmentVariable("KESL_STREAM_CLIPS");
    QVERIFY2(QFileInfo::exists(clips + QStringLiteral("/C_1_s1.mp4")), "the stream_clips fixture made no clips");
    for (MediaServer *s : {&m_server, &m_secure, &m_station}) {
        QVERIFY2(s->loadFixture(qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE"), &error), qPrintable(error));
        s->setClipFolder(clips);
    }
    // TLS and the station are set before the servers listen, so no client can meet them half
    // configured.
    m_secure.setTls(m_cert, m_key);
    m_station.setTls(m_cert, m_key);
    m_station.setStation(QStringLiteral("S_2"));
    // Two of the servers share an address and differ only in their port, so the cases ask port()
    // for the number a server really got.
    QVERIFY2(m_server.listenOn(QStringLiteral("127.0.0.1"), &error), qPrintable(error));
    QVERIFY2(m_secure.listenOn(QStringLiteral("127.0.0.2"), &error), qPrintable(error));
    QVERIFY2(m_station.listenOn(QStringLiteral("127.0.0.2"), &error), qPrintable(error));
}

// Puts the back end and the servers into the same state before each data row, so a fault, a
// timeout or a trusted certificate from one row does not reach the next.
void tst_media_network::init()
{
    MediaBackend *backend = MediaBackend::instance();
    // Must come before trustCertificate(): the reset empties the trusted certificates, and the TLS
    // rows would then fail.
    backend->resetNetwork();
    QVERIFY(!MediaSource::current()); // no source of the host's own: the items ask the server
    QVERIFY(backend->trustCertificate(QString::fromLatin1(m_cert.toPem())));
    // Restores the limit after the cases that set their own: hostileServer takes 1500 ms and
    // recordedLocationPlaysLikeTheClip 60000 ms.
    backend->networkTimeout(5000);
    // With the log emptied here, requestLog().value(0) is the first request of the current row.
    for (MediaServer *s : {&m_server, &m_secure, &m_station}) {
        s->setFault(MediaServer::Fault::None);
        s->clearRequestLog();
    }
}

// Gives the earlier handler back, so that keepMessage is not called while the program shuts down
// and its list goes away.
void tst_media_network::cleanupTestCase()
{
    qInstallMessageHandler(s_previous);
}

// An endpoint is a word, not an address, because the ports are known only once the servers listen;
// live() translates it. `statuses` is the exact sequence expected, and an empty `requestLine`
// means that no GET may reach the server.
void tst_media_network::live_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QVariantList>("streams");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("requestLine");

    // The three outcomes. A refused sign-in reports AuthFail before it ends; an unknown camera, a
    // wrong stream or a failed connection goes straight from Connecting to Disconnected.
    const QList<int> playing{ViewCell::ConnStatusConnecting, ViewCell::ConnStatusConnected};
    const QList<int> refused{ViewCell::ConnStatusConnecting, ViewCell::ConnStatusAuthFail,
                             ViewCell::ConnStatusDisconnected};
    const QList<int> ended{ViewCell::ConnStatusConnecting, ViewCell::ConnStatusDisconnected};
    const QString c1 = QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1");
    QTest::newRow("root camera, HTTP port") << "server" << "admin" << kPassword << c1 << QVariantList{1} << false
                                            << playing << "GET " + c1 + " HTTP/1.1";
    QTest::newRow("two relay hops") << "server" << "admin" << kPassword
                                    << "/Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1" << QVariantList{1} << false
                                    << playing << "GET /Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1 HTTP/1.1";
    // The url names no stream, so the item adds the one from streamList: the server must see
    // streamindex=2. Compare the row asking for stream 7, where the list holds 1 and the url's 7
    // is sent unchanged.
    QTest::newRow("stream from streamList") << "server" << "admin" << kPassword << "/Media/Live/Normal?camera=C_1"
                                            << QVariantList{2} << false << playing
                                            << "GET /Media/Live/Normal?camera=C_1&streamindex=2 HTTP/1.1";
    QTest::newRow("HTTPS port") << "secure" << "admin" << kPassword << c1 << QVariantList{1} << false << playing
                                << "GET " + c1 + " HTTP/1.1";
    QTest::newRow("stored hash") << "server" << "admin" << kHash << c1 << QVariantList{1} << false << playing
                                 << "GET " + c1 + " HTTP/1.1";
    // The same name and password play here and are refused in the next row: only the directory
    // flag differs, and with it the kind of account the server looks for.
    QTest::newRow("directory account") << "server" << "CORP\\jdoe" << kDirectoryPassword << c1 << QVariantList{1}
                                       << true << playing << "GET " + c1 + " HTTP/1.1";
    QTest::newRow("directory account signing in as a local user")
        << "server" << "CORP\\jdoe" << kDirectoryPassword << c1 << QVariantList{1} << false << refused
        << "GET " + c1 + " HTTP/1.1";
    QTest::newRow("local user as a directory account") << "server" << "admin" << kPassword << c1 << QVariantList{1}
                                                       << true << refused << "GET " + c1 + " HTTP/1.1";
    QTest::newRow("station directly over TLS")
        << "station" << "$$StationUser$$" << kStationPassword << "/Media/Live/Normal?camera=C_7&streamindex=1"
        << QVariantList{1} << false << playing << "GET /Media/Live/Normal?camera=C_7&streamindex=1 HTTP/1.1";
    QTest::newRow("wrong password") << "server" << "admin" << "nope" << c1 << QVariantList{1} << false << refused
                                    << "GET " + c1 + " HTTP/1.1";
    // The request arrives and the sign-in is good, so the item must end without reporting
    // AuthFail.
    QTest::newRow("unknown camera") << "server" << "admin" << kPassword
                                    << "/Media/Live/Normal?camera=C_99&streamindex=1" << QVariantList{1} << false
                                    << ended << "GET /Media/Live/Normal?camera=C_99&streamindex=1 HTTP/1.1";
    QTest::newRow("stream the camera lacks") << "server" << "admin" << kPassword
                                             << "/Media/Live/Normal?camera=C_1&streamindex=7" << QVariantList{1}
                                             << false << ended
                                             << "GET /Media/Live/Normal?camera=C_1&streamindex=7 HTTP/1.1";
    // Here and in the next row client and server disagree about TLS, so no request can be read on
    // the other side and the request line stays empty.
    QTest::newRow("TLS on the HTTP port") << "server-tls" << "admin" << kPassword << c1 << QVariantList{1} << false
                                          << ended << "";
    QTest::newRow("plain on the HTTPS port") << "secure-plain" << "admin" << kPassword << c1 << QVariantList{1}
                                             << false << ended << "";
    // Uses the plain server's port with an address outside loopback. The item has to end, and the
    // server must not have been asked instead.
    QTest::newRow("not a loopback address") << "elsewhere" << "admin" << kPassword << c1 << QVariantList{1} << false
                                            << ended << "";
    // A url with its own scheme and host is not followed: the item ends without sending a GET to
    // the server its properties name.
    QTest::newRow("absolute address") << "server" << "admin" << kPassword << "http://127.0.0.1/Media/Live/Normal"
                                      << QVariantList{1} << false << ended << "";
}

// Runs one row: picks the server, connects a Cell, waits for pictures or for the end, then
// compares the statuses and what the server logged.
void tst_media_network::live()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, url);
    QFETCH(QVariantList, streams);
    QFETCH(bool, directory);
    QFETCH(QList<int>, statuses);
    QFETCH(QString, requestLine);

    // A prefix match, so "secure-plain" reaches the TLS server as "secure" does, while
    // "server-tls" and "elsewhere" fall through to the plain one.
    MediaServer *server = endpoint.startsWith(QLatin1String("secure")) ? &m_secure
                          : endpoint == QLatin1String("station")        ? &m_station
                                                                         : &m_server;
    // Exact names this time: "secure-plain" must come out false and "server-tls" true, which is
    // what makes those two rows mismatches.
    const bool tls = endpoint == QLatin1String("secure") || endpoint == QLatin1String("station") ||
                     endpoint == QLatin1String("server-tls");
    const QString ip = endpoint == QLatin1String("elsewhere") ? QStringLiteral("10.0.0.100")
                                                              : server->serverAddress().toString();
    Cell cell;
    cell.live(ip, port(*server), tls, user, password, url, directory, streams);
    // The last expected status chooses what to wait for. A playing stream is judged after three
    // pictures, any other row once it has disconnected, and then not one picture may have been
    // shown.
    if (statuses.last() == ViewCell::ConnStatusConnected) {
        QTRY_VERIFY_WITH_TIMEOUT(cell.frames >= 3, 10000);
        QCOMPARE(cell.item.property("codec").toString(), QStringLiteral("H264"));
        QVERIFY(cell.item.property("resolution").toSize().width() > 0);
        QVERIFY(cell.item.streamingTime() > 0);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(cell.ended(), 10000);
        QCOMPARE(cell.frames, 0);
    }
    // Compared only after the wait, and as a whole list, so an additional status such as a second
    // Connecting fails the row too.
    QCOMPARE(cell.statuses, statuses);
    // value(0) gives an empty string when nothing was logged, so a missing request fails the
    // comparison instead of stopping the program. The other branch looks for "GET " because the
    // log holds header lines as well.
    if (!requestLine.isEmpty())
        QCOMPARE(server->requestLog().value(0), requestLine);
    else
        QVERIFY(server->requestLog().filter(QStringLiteral("GET ")).isEmpty());
    // Checks both directions: the header has to be there for a directory account and must be
    // absent for a local one.
    QCOMPARE(server->requestLog().contains(QStringLiteral("X-Auth-Kind: ad")), directory);
    cell.item.DisconnectDataBroker();
}

void tst_media_network::pictureIsTheCamera()
{
    // C_1 is #c83c28 and keeps its clock 3 s ahead of the server's.
    Cell cell;
    cell.live(QStringLiteral("127.0.0.1"), port(m_server), false, QStringLiteral("admin"), kPassword,
              QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1"));
    QTRY_VERIFY_WITH_TIMEOUT(cell.frames >= 2, 10000);
    // Both times belong to the picture on screen, so their difference is exactly the camera's
    // lead, however long the picture took to arrive.
    QCOMPARE(qint64(cell.item.cameraLocalTime() - cell.item.streamingTime()), qint64(3000));
    const QImage img = cell.item.lastFrame()->toImage();
    QCOMPARE(img.size(), QSize(640, 360));
    const QColor got = img.pixelColor(img.width() / 2, img.height() / 2);
    // Video coding and colour conversion shift values a little, so each channel may be off by 10:
    // red 0xc8 is 200 and passes from 190 to 210.
    const QColor want(QStringLiteral("#c83c28"));
    QVERIFY2(qAbs(got.red() - want.red()) <= 10 && qAbs(got.green() - want.green()) <= 10 &&
                 qAbs(got.blue() - want.blue()) <= 10,
             qPrintable(got.name()));
}

// The same station, account and url play in live(); only the missing trust differs, so the end
// seen here comes from the certificate.
void tst_media_network::untrustedPeerEndsTheStream()
{
    // Trust starts empty again: the test certificate is no authority of this system.
    MediaBackend::instance()->resetNetwork();
    Cell cell;
    cell.live(QStringLiteral("127.0.0.2"), port(m_station), true, QStringLiteral("$$StationUser$$"),
              kStationPassword, QStringLiteral("/Media/Live/Normal?camera=C_7&streamindex=1"));
    QTRY_VERIFY_WITH_TIMEOUT(cell.ended(), 10000);
    QCOMPARE(cell.frames, 0);
    // An empty log shows that the item gave up before sending its request, and so before the
    // station's password left it.
    QVERIFY(m_station.requestLog().isEmpty());
}

// After the server drops a stream the item ends and does not need replacing: a second
// ConnectDataBroker() on it plays again with the properties already set.
void tst_media_network::reconnectsAfterTheServerCloses()
{
    // Set before connecting, so that the stream about to open is the one that gets closed.
    m_server.setFault(MediaServer::Fault::CloseAtPart, 3);
    Cell cell;
    cell.live(QStringLiteral("127.0.0.1"), port(m_server), false, QStringLiteral("admin"), kPassword,
              QStringLiteral("/Media/Live/Normal?camera=C_2&streamindex=1"));
    QTRY_VERIFY_WITH_TIMEOUT(cell.ended(), 10000);
    QVERIFY(cell.frames >= 1);
    // Has to be lifted before the second connection, which would otherwise be closed in the same
    // way.
    m_server.setFault(MediaServer::Fault::None);
    // live() is not used for the second connection, so its clearing is done by hand; without it
    // the old Disconnected would stay in the list compared below.
    cell.statuses.clear();
    cell.frames = 0;
    cell.item.ConnectDataBroker();
    QTRY_VERIFY_WITH_TIMEOUT(cell.frames >= 2, 10000);
    QCOMPARE(cell.statuses, (QList<int>{ViewCell::ConnStatusConnecting, ViewCell::ConnStatusConnected}));
}

// The faults travel as int, a type QFETCH handles without registration, and hostileServer() casts
// them back.
void tst_media_network::hostileServer_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("malformed part") << int(MediaServer::Fault::MalformedPart);
    QTest::newRow("oversize part") << int(MediaServer::Fault::OversizePart);
    QTest::newRow("truncated access unit") << int(MediaServer::Fault::TruncatedUnit);
    QTest::newRow("endless header") << int(MediaServer::Fault::EndlessHeader);
    // Nothing arrives to be rejected in this row, so only the network timeout can end the stream.
    QTest::newRow("never answers") << int(MediaServer::Fault::NeverAnswer);
}

// Two items on one server: `good` is playing before the fault is set, `bad` connects after it. The
// bad one must end while the good one goes on undisturbed.
void tst_media_network::hostileServer()
{
    QFETCH(int, fault);
    // Short enough for the silent server to be given up well within the 10 s allowed for the bad
    // item to end.
    MediaBackend::instance()->networkTimeout(1500);
    const QString url = QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1");
    Cell good;
    good.live(QStringLiteral("127.0.0.1"), port(m_server), false, QStringLiteral("admin"), kPassword, url);
    QTRY_VERIFY_WITH_TIMEOUT(good.frames >= 2, 10000);

    m_server.setFault(MediaServer::Fault(fault), 2);
    Cell bad;
    bad.live(QStringLiteral("127.0.0.1"), port(m_server), false, QStringLiteral("admin"), kPassword, url);
    QTRY_VERIFY_WITH_TIMEOUT(bad.ended(), 10000);
    // The fault is set for part 2, so one good picture may have been shown before it, but no more.
    QVERIFY(bad.frames <= 1);
    // Counted only after the bad item has ended: the three further pictures prove that the good
    // stream survived it, not merely that it ran earlier.
    const int before = good.frames;
    QTRY_VERIFY_WITH_TIMEOUT(good.frames >= before + 3, 10000);
    QCOMPARE(good.statuses.last(), int(ViewCell::ConnStatusConnected));
}

namespace {
// Milliseconds since 1970 as a double, the type startTimestamp is given. Present-day values are
// near 1.8e12, far below 2^53, so no millisecond is lost.
double at(const char *iso)
{
    return double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch());
}

// A playback item and what it reported.
struct Player : Cell
{
    // Adds to the connections Cell made on the same item, so `frames` still counts while `times`
    // keeps each picture's time. The stop description is read inside the signal, while it belongs
    // to the state being reported; -1 means no stop has been seen.
    Player()
    {
        QObject::connect(&item, &ViewCell::playStateChanged, [this](int s, int p1) {
            states << QPair<int, int>(s, p1);
            if (s == ViewCell::PlayState_Stop)
                stopDescription = item.playStateParam2();
        });
        QObject::connect(&item, &ViewCell::oneFramePresented, [this](qint64 t) { times << t; });
    }
    // The properties come before Play() or Rewind(), which ask the server with them. `location`
    // counts from 0, so 2 is Loc3. Nothing is cleared here, unlike in live(), so a new playback
    // wants a new Player.
    void play(int port, const QString &password, int location, const QString &relay, double start, int speed,
              int dir = 1)
    {
        item.setProperty("ip", QStringLiteral("127.0.0.1"));
        item.setProperty("rtspPort", port);
        item.setProperty("sslEnable", false);
        item.setProperty("username", QStringLiteral("admin"));
        item.setProperty("password", password);
        item.setProperty("cameraID", location);
        item.setProperty("relayPath", relay);
        item.setProperty("startTimestamp", start);
        item.setProperty("playspeed", speed);
        if (dir > 0)
            item.Play();
        else
            item.Rewind();
    }
    // Looks at the last state only, so an item that has started again after a stop no longer
    // counts as stopped.
    bool stopped() const { return !states.isEmpty() && states.last().first == ViewCell::PlayState_Stop; }
    QList<QPair<int, int>> states;
    QList<qint64> times;
    int stopDescription = -1;
};
} // namespace

// The speed is a power of two: 0 is 1x and 6 is 64x. Rows that run out of recording expect stop
// code 7 with description 110; rows with a wrong password, relay or location expect 1 with 0. %1
// in a request line stands for the start in milliseconds.
void tst_media_network::playback_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("frames");      // at least
    QTest::addColumn<int>("stopCode");
    QTest::addColumn<int>("stopDescription");
    QTest::addColumn<QString>("requestLine");
    // Loc3: camera C_2 at 5 fps, recorded 10:00 to 10:01, served over HTTP.
    QTest::newRow("to the end at 64x") << kPassword << 2 << "" << "2026-01-05T10:00:50Z" << 6 << 1 << 40 << 7 << 110
                                       << "GET /Media/Playback?location=2&relay=&start=%1&speed=6&dir=1&type=darwin "
                                          "HTTP/1.1";
    // At 5 fps the pictures from 10:00:59.0 to 10:00:59.8 are left, which makes the 5 expected.
    QTest::newRow("last second at 1x") << kPassword << 2 << "" << "2026-01-05T10:00:59Z" << 0 << 1 << 5 << 7 << 110
                                       << "GET /Media/Playback?location=2&relay=&start=%1&speed=0&dir=1&type=darwin "
                                          "HTTP/1.1";
    // Backward every frame from the start down to the beginning, so no group of pictures is lost.
    QTest::newRow("rewind to the beginning at 64x")
        << kPassword << 2 << "" << "2026-01-05T10:00:10.400Z" << 6 << -1 << 53 << 7 << 110
        << "GET /Media/Playback?location=2&relay=&start=%1&speed=6&dir=-1&type=darwin HTTP/1.1";
    // Both ends count: 1.0, 0.8, 0.6, 0.4, 0.2 and 0.0 s give 6 pictures.
    QTest::newRow("rewind the first second at 1x")
        << kPassword << 2 << "" << "2026-01-05T10:00:01Z" << 0 << -1 << 6 << 7 << 110
        << "GET /Media/Playback?location=2&relay=&start=%1&speed=0&dir=-1&type=darwin HTTP/1.1";
    // A backward start past the end begins at the newest picture and must deliver the whole
    // minute: 60 s at 5 fps are 300.
    QTest::newRow("rewind from after the recording")
        << kPassword << 2 << "" << "2026-01-05T11:00:00Z" << 6 << -1 << 300 << 7 << 110 << "";
    // Nothing lies before the start, so this ends like a playback that ran out, with no pictures,
    // and not like a refusal.
    QTest::newRow("rewind from before the recording")
        << kPassword << 2 << "" << "2026-01-05T09:00:00Z" << 0 << -1 << 0 << 7 << 110 << "";
    QTest::newRow("after the recording") << kPassword << 2 << "" << "2026-01-05T11:00:00Z" << 0 << 1 << 0 << 7 << 110
                                         << "";
    QTest::newRow("wrong password") << "nope" << 2 << "" << "2026-01-05T10:00:50Z" << 0 << 1 << 0 << 1 << 0 << "";
    QTest::newRow("rewind with a wrong password") << "nope" << 2 << "" << "2026-01-05T10:00:50Z" << 0 << -1 << 0 << 1
                                                  << 0 << "";
    // The location exists, but not behind the relay named here, so the answer is the same as for
    // an unknown one.
    QTest::newRow("location behind another relay") << kPassword << 2 << "/S_2" << "2026-01-05T10:00:50Z" << 0 << 1
                                                   << 0 << 1 << 0 << "";
    QTest::newRow("no such location") << kPassword << 98 << "" << "2026-01-05T10:00:50Z" << 0 << 1 << 0 << 1 << 0
                                      << "";
}

// Plays one row to its stop, checks how it stopped and what was asked, and then, if pictures came,
// their times one by one.
void tst_media_network::playback()
{
    QFETCH(QString, password);
    QFETCH(int, location);
    QFETCH(QString, relay);
    QFETCH(QString, start);
    QFETCH(int, speed);
    QFETCH(int, dir);
    QFETCH(int, frames);
    QFETCH(int, stopCode);
    QFETCH(int, stopDescription);
    QFETCH(QString, requestLine);
    const double t = at(start.toLatin1().constData());
    Player p;
    p.play(port(m_server), password, location, relay, t, speed, dir);
    QTRY_VERIFY_WITH_TIMEOUT(p.stopped(), 15000);
    QCOMPARE(p.states.last(), qMakePair(int(ViewCell::PlayState_Stop), stopCode));
    QCOMPARE(p.stopDescription, stopDescription);
    QVERIFY2(p.times.size() >= frames, qPrintable(QString::number(p.times.size())));
    if (!requestLine.isEmpty())
        QCOMPARE(m_server.requestLog().value(0), requestLine.arg(qint64(t)));
    // Rows without pictures are done here; first() and last() below need a list with elements.
    if (p.times.isEmpty())
        return;
    // The first picture may lie up to a second before the start, or before the end when the start
    // is later. Rewinding from 11:00:00 takes 10:01:00 as the limit, so the first picture has to
    // be later than 10:00:59.
    const qint64 begin = qint64(at("2026-01-05T10:00:00Z"));
    const qint64 end = qint64(at("2026-01-05T10:01:00Z"));
    // Forward from the key frame at or before the start; backward from the frame at or before it,
    // newest first. Either way one frame period (200 ms) apart, inside the recording.
    QVERIFY(p.times.first() <= qint64(t) && p.times.first() > qMin(qint64(t), end) - 1000);
    // The step is +200 ms forward and -200 ms backward at every speed in the table: 64x may hurry
    // the pictures but not skip any.
    for (int i = 1; i < p.times.size(); ++i)
        QCOMPARE(p.times[i] - p.times[i - 1], qint64(200 * dir));
    // The end is exclusive: the newest picture of the recording is the one of 10:00:59.8.
    QVERIFY(p.times.last() < end);
    // A rewind has to come down to the very first picture, not just to the oldest key frame it
    // happened to reach.
    if (dir < 0)
        QCOMPARE(p.times.last(), begin);
    QCOMPARE(p.states.first(), qMakePair(int(ViewCell::PlayState_Playing), dir));
}

// Resuming and changing speed each make the item send a new request. It has to start at the
// picture the viewer sees, or the playback would jump.
void tst_media_network::pauseAndSpeedAskAgainFromTheFrameOnScreen()
{
    Player p;
    p.play(port(m_server), kPassword, 2, QString(), at("2026-01-05T10:00:10Z"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(p.times.size() >= 2, 10000);
    p.item.Pause();
    QTRY_COMPARE(p.states.last().first, int(ViewCell::PlayState_Pause));
    // Read once Pause has been reported, so it is the picture that stays on the screen.
    const qint64 shown = p.times.last();
    // Emptied so that first() below is the request made by resuming and not the one that opened
    // the playback.
    m_server.clearRequestLog();
    p.item.Play();
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requestLog().size() > 0, 10000);
    QVERIFY2(m_server.requestLog().first().contains(QStringLiteral("start=%1&speed=0").arg(shown)),
             qPrintable(m_server.requestLog().first()));
    // `times` keeps growing over the pause, so four in all means pictures are arriving again
    // before the speed is touched.
    QTRY_VERIFY_WITH_TIMEOUT(p.times.size() >= 4, 10000);
    m_server.clearRequestLog();
    // Setting the property is enough: during playback it makes the item ask again, without another
    // Play().
    p.item.setProperty("playspeed", 2);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requestLog().size() > 0, 10000);
    QVERIFY2(m_server.requestLog().first().contains(QStringLiteral("&speed=2&dir=1")),
             qPrintable(m_server.requestLog().first()));
    p.item.Stop();
    QTRY_VERIFY(p.stopped());
}

// Paused at once (as a tile shows one picture of a moment), each step asks the server for one frame:
// forward the first at or after the start, then the next one; backward the one before it. The
// item stays paused and shows nothing more between the steps.
void tst_media_network::framesStepOneAtATime()
{
    const double t = at("2026-01-05T10:00:10.100Z");
    Player p;
    p.play(port(m_server), kPassword, 2, QString(), t, 0);
    // Called before the event loop has run again, so the item is paused before a picture of the
    // playback can be shown.
    p.item.Pause();
    p.item.NextFrame();
    QTRY_COMPARE_WITH_TIMEOUT(p.times.size(), 1, 10000);
    // 5 fps from 10:00:00: the frame after 10:00:10.100 is the one of 10:00:10.200
    QCOMPARE(p.times.first(), qint64(at("2026-01-05T10:00:10.200Z")));
    const struct { int dir; qint64 expected; } steps[] = {
        {1, qint64(at("2026-01-05T10:00:10.400Z"))},
        {1, qint64(at("2026-01-05T10:00:10.600Z"))},
        {-1, qint64(at("2026-01-05T10:00:10.400Z"))},
    };
    for (const auto &step : steps) {
        // Taken before the step, so the wait below is for the one picture this step brings.
        const int before = p.times.size();
        if (step.dir > 0)
            p.item.NextFrame();
        else
            p.item.PrevFrame();
        QTRY_COMPARE_WITH_TIMEOUT(p.times.size(), before + 1, 10000);
        QCOMPARE(p.times.last(), step.expected);
    }
    // QTRY_COMPARE returns as soon as the count fits and would miss a picture arriving later. 600
    // ms are three frame periods at 5 fps, time enough for a stray one to show; the total must
    // stay at the first picture plus three steps.
    QTest::qWait(600);
    QCOMPARE(p.times.size(), 4);
    QCOMPARE(p.states.last().first, int(ViewCell::PlayState_Pause));
    QVERIFY(!p.stopped());
    for (const auto &s : p.states)
        QVERIFY2(s.first != ViewCell::PlayState_Playing, "a step does not play");
}

void tst_media_network::recordedLocationPlaysLikeTheClip_data()
{
    QTest::addColumn<int>("framesPerFile");
    QTest::addColumn<bool>("split");
    // The limit is far above the 100 units written, so the recorder never starts a second file.
    QTest::newRow("one file") << 1000 << false;
    // The recorder starts a new file after 40 pictures (at the next key frame): the recording goes
    // on across each file boundary without a gap, a repeat or a broken picture.
    QTest::newRow("split over several files") << 40 << true;
}

// Runs the recorder, reads from its output which files it closed, serves them beside the clip they
// came from, and plays both to the end. The two playbacks must agree in their times and pictures.
void tst_media_network::recordedLocationPlaysLikeTheClip()
{
    // The recorder program writes the first 100 access units of the ffmpeg clip into the files of a
    // location; the server then answers location 0 from those files and location 1 from the clip itself.
    QFETCH(int, framesPerFile);
    QFETCH(bool, split);
    const int units = 100;
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QProcess recorder;
    recorder.start(QString::fromUtf8(KESL_ZERC_RECORDER),
                   {work.path(), QStringLiteral("LocIso"), QString::number(framesPerFile), QString::number(units)});
    QVERIFY2(recorder.waitForFinished(120000), "the recorder did not finish");
    const QString errors = QString::fromLocal8Bit(recorder.readAllStandardError());
    // The recorder's exit code 77 is taken as "cannot run here": the case is skipped with the
    // recorder's own message, while any other nonzero code fails it.
    if (recorder.exitCode() == 77)
        QSKIP(qPrintable(errors.trimmed()));
    QVERIFY2(recorder.exitStatus() == QProcess::NormalExit && recorder.exitCode() == 0, qPrintable(errors));
    QStringList files;
    for (const QByteArray &line : recorder.readAllStandardOutput().split('\n'))
        if (line.startsWith("closed ")) {
            // "closed <path> <record start> <record end> <size>"; the path may hold spaces.
            QList<QByteArray> fields = line.split(' ');
            // Drops the first word and the last three. "closed /a b/x 1 2 3" has six fields, so
            // mid(1, 2) joined again gives "/a b/x".
            files << QString::fromLocal8Bit(fields.mid(1, fields.size() - 4).join(' '));
        }
    // Makes sure the split row really crosses a file boundary; with a single file it would pass
    // without testing one.
    if (split)
        QVERIFY2(files.size() > 1, qPrintable(files.join(QLatin1Char(' '))));
    else
        QCOMPARE(files.size(), 1);
    std::string why;
    const QString clip = QString::fromStdString(mediatest::ClipPath(mediatest::Clip::H264, &why));
    if (clip.isEmpty())
        QSKIP(why.c_str());

    // Two cameras on the management server, one per file, each recorded for exactly `units` frames.
    StreamFixture f = m_server.fixture();
    const double begin = at("2026-01-05T10:00:00Z");
    const QStringList sources{files.first(), clip};
    // Only the locations are replaced in this copy; the accounts stay, so admin can sign in to the
    // new server.
    f.locations.clear();
    for (int i = 0; i < sources.size(); ++i) {
        FixtureCamera camera;
        camera.id = QStringLiteral("C_REC%1").arg(i);
        FixtureStream stream;
        stream.fps = 25;
        stream.clip = sources[i];
        camera.streams << stream;
        f.cameras.insert(camera.id, camera);
        FixtureLocation loc;
        loc.id = QStringLiteral("Loc%1").arg(i + 1);
        loc.camera = camera.id;
        loc.transport = QStringLiteral("http");
        // At 25 fps a picture lasts 40 ms, so 100 units cover 4000 ms and the recording ends at
        // 10:00:04.
        loc.intervals << FixtureInterval{begin, begin + units * 40.0};
        // Location 0 is given the recorder's files in the order they were closed; location 1 has
        // only its camera's clip.
        if (i == 0)
            loc.files = files;
        f.locations.insert(loc.id, loc);
    }
    // A server of its own, so the changed fixture does not reach the cases that use m_server.
    MediaServer server;
    server.setFixture(f);
    QString error;
    QVERIFY2(server.listenOn(QStringLiteral("127.0.0.1"), &error), qPrintable(error));

    // The server runs on this thread and reads and probes every file of the location before it
    // answers: on a loaded machine that took longer than the 5 s of silence the other cases allow,
    // and the client gave up. This case is about the pictures, not silence: it waits for the end.
    MediaBackend::instance()->networkTimeout(60000);

    // Each frame's recording time and picture, shrunk to 32 x 18 (its centre pixel is the centre
    // colour), from the start to the end of the recording.
    QMap<qint64, QImage> seen[2];
    for (int i = 0; i < 2; ++i) {
        Player p;
        QObject::connect(&p.item, &ViewCell::oneFramePresented, [&, i](qint64 t) {
            const QImage img = p.item.lastFrame()->toImage();
            // Shrinking blends neighbouring pixels, which evens out small coding differences and
            // leaves 576 pixels a picture to compare.
            seen[i].insert(t, img.scaled(32, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        });
        p.play(port(server), kPassword, i, QString(), begin, 0);
        QTRY_VERIFY_WITH_TIMEOUT(p.stopped(), 30000);
        QCOMPARE(p.states.last(), qMakePair(int(ViewCell::PlayState_Stop), 7));
        QCOMPARE(p.stopDescription, 110);
        QCOMPARE(server.requestLog().value(0),
                 QStringLiteral("GET /Media/Playback?location=%1&relay=&start=%2&speed=0&dir=1&type=darwin HTTP/1.1")
                     .arg(i)
                     .arg(qint64(begin)));
        // init() does not know this server, so its log is emptied here; value(0) in the second
        // pass would otherwise still be the first pass's request.
        server.clearRequestLog();
    }
    // The map is keyed by time, so a picture repeated with the same time adds nothing, and a lost
    // one leaves fewer than 100 entries.
    QCOMPARE(seen[0].size(), units);
    QCOMPARE(seen[1].size(), seen[0].size());
    QCOMPARE(seen[0].keys(), seen[1].keys());
    for (auto it = seen[0].constBegin(); it != seen[0].constEnd(); ++it)
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 32; ++x) {
                const QColor got = it.value().pixelColor(x, y), want = seen[1].value(it.key()).pixelColor(x, y);
                QVERIFY2(qAbs(got.red() - want.red()) <= 10 && qAbs(got.green() - want.green()) <= 10 &&
                             qAbs(got.blue() - want.blue()) <= 10,
                         qPrintable(QStringLiteral("at %1, %2 x %3: %4, the clip %5")
                                        .arg(it.key())
                                        .arg(x)
                                        .arg(y)
                                        .arg(got.name(), want.name())));
            }
}

void tst_media_network::metadataBoxFollowsThePicturesTime_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("start");
    QTest::newRow("live") << true << "";
    // Loc1 (location 0): C_1 recorded 10:00 to 10:01
    QTest::newRow("playback") << false << "2026-01-05T10:00:03Z";
}

// C_1's object 6 goes round [0.15, 0.6, 0.35, 0.9] -> [0.6, 0.6, 0.8, 0.9] -> back every 8 s of the
// UTC clock: the item's metadata carries its box at the time of the picture it came with, the
// server's time live, the recorded time in playback.
void tst_media_network::metadataBoxFollowsThePicturesTime()
{
    QFETCH(bool, live);
    QFETCH(QString, start);
    // The box's left edge at a time. 3000 ms into the 8 s round the phase is 0.75, giving 0.15 +
    // 0.3375 = 0.4875; at 6000 ms it is 1.5, on the way back, giving 0.6 - 0.225 = 0.375.
    const auto leftAt = [](qint64 t) {
        const double phase = double(t % 8000) / 4000.0;
        return phase < 1 ? 0.15 + 0.45 * phase : 0.6 - 0.45 * (phase - 1);
    };
    Player p;
    QList<QPair<double, qint64>> seen; // the box's left, the picture's time
    QString shape;
    QObject::connect(&p.item, &ViewCell::metadataChanged, [&] {
        if (!p.item.property("metadata").isValid())
            return; // the last stream's, dropped as this one starts
        // A level missing from the metadata yields an empty map instead of an error. The left edge
        // then reads 0, which is outside the tolerance of any place the box can be.
        const QVariantMap frame = p.item.property("metadata")
                                      .toMap()
                                      .value("tt:MetadataStream")
                                      .toMap()
                                      .value("tt:VideoAnalytics")
                                      .toMap()
                                      .value("tt:Frame")
                                      .toMap();
        const QVariantMap object = frame.value("tt:Object").toMap();
        const QVariantMap box =
            object.value("tt:Appearance").toMap().value("tt:Shape").toMap().value("tt:BoundingBox").toMap();
        // One text for object, scale and box size, so a single comparison checks them together.
        // The expected 0.20 x 0.30 is 0.35 - 0.15 by 0.9 - 0.6.
        shape = object.value("@ObjectId").toString() + " scale=" +
                frame.value("tt:Transformation").toMap().value("tt:Scale").toMap().value("@x").toString() + " size=" +
                QString::number(box.value("@right").toDouble() - box.value("@left").toDouble(), 'f', 2) + "x" +
                QString::number(box.value("@bottom").toDouble() - box.value("@top").toDouble(), 'f', 2);
        // The time is read while the signal is handled, so it is that of the picture this metadata
        // came with.
        seen.append({box.value("@left").toDouble(),
                     qint64(live ? p.item.streamingTime() : p.item.recordingTime())});
    });
    if (live)
        p.live(QStringLiteral("127.0.0.1"), port(m_server), false, QStringLiteral("admin"), kPassword,
               QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1"));
    else
        p.play(port(m_server), kPassword, 0, QString(), at(start.toLatin1().constData()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 6, 15000);
    QCOMPARE(shape, QStringLiteral("6 scale=1 size=0.20x0.30"));
    QSet<QString> places;
    // The edge moves 0.45 in 4000 ms, so 0.03 allows about 266 ms between the metadata and its
    // picture.
    for (const auto &s : qAsConst(seen)) {
        // within the 200 ms the metadata goes out apart, and a picture more
        QVERIFY2(qAbs(s.first - leftAt(s.second)) < 0.03,
                 qPrintable(QStringLiteral("left %1 at %2, %3 expected").arg(s.first).arg(s.second).arg(leftAt(s.second))));
        // Rounded to three decimals, so that only places that really differ are counted.
        places.insert(QString::number(s.first, 'f', 3));
    }
    // it moves
    QVERIFY(places.size() >= 3);
    if (!live)
        QVERIFY(seen.first().second < qint64(at("2026-01-05T10:01:00Z")));
}

// Needs the messages of earlier cases: run alone, it has little more than the setup's to search.
void tst_media_network::noSecretInTheLogs()
{
    // Every message of this run, refusals and failures included.
    const QByteArray basic = QByteArray("admin:") + kPassword.toUtf8();
    for (const QString &m : qAsConst(s_messages)) {
        // The Base64 of "admin:" and the password is the form an HTTP Basic header carries, so a
        // logged header would be found although the password is not readable in it.
        for (const QString &secret : {kPassword, kStationPassword, kDirectoryPassword, QStringLiteral("nope"), kHash,
                                      QString::fromLatin1(basic.toBase64())})
            QVERIFY2(!m.contains(secret), qPrintable(m));
    }
    for (MediaServer *s : {&m_server, &m_secure, &m_station})
        for (const QString &line : s->requestLog())
            QVERIFY2(!line.contains(QLatin1String("Basic")), qPrintable(line));
}

QTEST_MAIN(tst_media_network)
#include "tst_media_network.moc"
