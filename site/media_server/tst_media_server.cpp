// The loopback media server over real sockets: the live address, credentials, relay paths and
// TLS, the H.264 it streams, its request log, and the faults it injects as the client's reader
// meets them.
#include "LoopbackServer.h"
#include "MediaServer.h"
#include "MultipartReader.h"
#include "NetworkStream.h"
#include "SiteMaps.h"
#include "MediaServerProgram.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {
const QString kFixtureAdmin = QStringLiteral("admin");
const QString kFixturePassword = QStringLiteral("Adm1n-pass");

struct Fetch
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray stream;
    QByteArray camera;   // X-Camera: the lens facts
    QList<MultipartReader::Part> parts;
    QString readerError;
    bool timedOut = false;
};

// The size of the first picture an access unit decodes to; empty when it does not decode.
QSize decodedSize(const QByteArray &unit)
{
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    QSize size;
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        pkt->data = reinterpret_cast<uint8_t *>(const_cast<char *>(unit.constData()));
        pkt->size = unit.size();
        if (avcodec_send_packet(ctx, pkt) == 0 && avcodec_send_packet(ctx, nullptr) == 0 &&
            avcodec_receive_frame(ctx, frame) == 0)
            size = QSize(frame->width, frame->height);
    }
    pkt->data = nullptr;
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return size;
}
} // namespace

class tst_media_server : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void live_data();
    void live();
    void liveStreamServedNamesItsCameraAndStream_data();
    void liveStreamServedNamesItsCameraAndStream();
    void streamsRealH264();
    void liveKeepsTheCamerasClockWhenTheServerRunsLate();
    void metadataGoesOnlyToAReaderThatAsks_data();
    void metadataGoesOnlyToAReaderThatAsks();
    void lensFactsGoWithTheStream_data();
    void lensFactsGoWithTheStream();
    void tlsTrustsOnlyTheTestCertificate_data();
    void tlsTrustsOnlyTheTestCertificate();
    void rewindSendsWholeGroupsNewestFirst();
    void faults_data();
    void faults();
    void requestLogHoldsNoSecret();
    void reader_data();
    void reader();
    void onlyLoopback();
    void mapsStandInIsServedToAPageWithoutAnAccount_data();
    void killedServerLeavesNothingInTheTemporaryFolder_data();
    void killedServerLeavesNothingInTheTemporaryFolder();
    void mapsStandInIsServedToAPageWithoutAnAccount();

private:
    Fetch fetch(MediaServer &server, const QString &pathAndQuery, const QString &user, const QString &password,
                const QByteArray &authKind = {}, int wantParts = 0,
                const QList<QSslCertificate> &trust = {}, const QByteArray &accept = {});

    QTemporaryDir m_certDir;
    QSslCertificate m_cert;
    QSslKey m_key;
    MediaServer m_server;  // the management server, 127.0.0.1 in clear
    MediaServer m_station; // station S_2 directly, 127.0.0.2 with TLS
    QNetworkAccessManager m_nam;
};

void tst_media_server::initTestCase()
{
    QVERIFY(m_certDir.isValid());
    QString error;
    QVERIFY2(LoopbackServer::MakeCertificate(m_certDir.path(), m_cert, m_key, &error,
                                             {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}),
             qPrintable(error));
    const QString fixture = qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE");
    const QString clips = qEnvironmentVariable("KESL_STREAM_CLIPS");
    QVERIFY2(QFileInfo::exists(clips + QStringLiteral("/C_1_s1.mp4")), "the stream_clips fixture made no clips");
    for (MediaServer *s : {&m_server, &m_station}) {
        QVERIFY2(s->loadFixture(fixture, &error), qPrintable(error));
        s->setClipFolder(clips);
    }
    m_station.setStation(QStringLiteral("S_2"));
    m_station.setTls(m_cert, m_key);
    QVERIFY2(m_server.listenOn(QStringLiteral("127.0.0.1"), &error), qPrintable(error));
    QVERIFY2(m_station.listenOn(QStringLiteral("127.0.0.2"), &error), qPrintable(error));
}

Fetch tst_media_server::fetch(MediaServer &server, const QString &pathAndQuery, const QString &user,
                              const QString &password, const QByteArray &authKind, int wantParts,
                              const QList<QSslCertificate> &trust, const QByteArray &accept)
{
    const bool tls = server.tls();
    QUrl url(QStringLiteral("%1://%2:%3")
                 .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), server.serverAddress().toString())
                 .arg(server.serverPort()));
    url = url.resolved(QUrl(pathAndQuery));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    if (!authKind.isEmpty())
        request.setRawHeader("X-Auth-Kind", authKind);
    if (!accept.isEmpty())
        request.setRawHeader("Accept", accept);
    if (tls) {
        // Qt 5 pools connections per host whatever their TLS settings, so a new trust list needs
        // a fresh pool.
        if (!trust.isEmpty())
            m_nam.clearConnectionCache();
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(trust.isEmpty() ? QList<QSslCertificate>{m_cert} : trust);
        // Each fetch makes its own trust decision: no session resumed from an earlier handshake.
        conf.setSslOption(QSsl::SslOptionDisableSessionSharing, true);
        request.setSslConfiguration(conf);
    }
    Fetch out;
    std::unique_ptr<MultipartReader> reader;
    QNetworkReply *reply = m_nam.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!reader) {
            out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            out.stream = reply->rawHeader("X-Stream");
            out.camera = reply->rawHeader("X-Camera");
            reader = std::make_unique<MultipartReader>(MultipartReader::boundaryOf(out.contentType));
        }
        reader->feed(reply->readAll());
        MultipartReader::Part part;
        while (reader->takePart(&part))
            out.parts << part;
        if (reader->failed() || out.parts.size() >= wantParts)
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, [&] {
        out.timedOut = true;
        loop.quit();
    });
    loop.exec();
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.error = reply->error();
    if (reader)
        out.readerError = reader->error();
    reply->abort();
    reply->deleteLater();
    return out;
}

void tst_media_server::live_data()
{
    QTest::addColumn<bool>("station");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("authKind");
    QTest::addColumn<int>("status");

    const QString hash = QStringLiteral("6695f2da2461c896ee0b3fd48babab6f4a373241a1a812ed0605adedb6a740cf");
    const QString root = QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1");
    QTest::newRow("root camera") << false << root << kFixtureAdmin << kFixturePassword << QByteArray() << 200;
    QTest::newRow("second stream") << false << "/Media/Live/Normal?camera=C_1&streamindex=2" << kFixtureAdmin
                                   << kFixturePassword << QByteArray() << 200;
    QTest::newRow("stored hash") << false << root << kFixtureAdmin << hash << QByteArray() << 200;
    QTest::newRow("stored hash in capitals") << false << root << kFixtureAdmin << hash.toUpper() << QByteArray() << 200;
    QTest::newRow("directory account") << false << root << "CORP\\jdoe" << "Dir3ctory-pass" << QByteArray("ad") << 200;
    QTest::newRow("directory account without its kind") << false << root << "CORP\\jdoe" << "Dir3ctory-pass"
                                                         << QByteArray() << 401;
    QTest::newRow("local user as a directory account") << false << root << kFixtureAdmin << kFixturePassword
                                                       << QByteArray("ad") << 401;
    QTest::newRow("two relay hops") << false << "/Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1" << kFixtureAdmin
                                    << kFixturePassword << QByteArray() << 200;
    QTest::newRow("braced relay") << false << "/Media/Live/Normal/%7BS_2%7D?camera=C_7&streamindex=1"
                                  << kFixtureAdmin << kFixturePassword << QByteArray() << 200;
    QTest::newRow("wrong password") << false << root << kFixtureAdmin << "nope" << QByteArray() << 401;
    QTest::newRow("another user's password") << false << root << kFixtureAdmin << "0perator" << QByteArray() << 401;
    QTest::newRow("empty password") << false << root << kFixtureAdmin << "" << QByteArray() << 401;
    QTest::newRow("station user at the server") << false << root << "$$StationUser$$" << "st2-pass" << QByteArray()
                                                << 401;
    QTest::newRow("unknown camera") << false << "/Media/Live/Normal?camera=C_99&streamindex=1" << kFixtureAdmin
                                    << kFixturePassword << QByteArray() << 404;
    QTest::newRow("relay not leading to it") << false << "/Media/Live/Normal/S_2?camera=C_1&streamindex=1"
                                             << kFixtureAdmin << kFixturePassword << QByteArray() << 404;
    QTest::newRow("other address") << false << "/Media/Playback/Normal?camera=C_1&streamindex=1" << kFixtureAdmin
                                   << kFixturePassword << QByteArray() << 404;
    QTest::newRow("no stream number") << false << "/Media/Live/Normal?camera=C_1" << kFixtureAdmin
                                      << kFixturePassword << QByteArray() << 400;
    QTest::newRow("no camera") << false << "/Media/Live/Normal?streamindex=1" << kFixtureAdmin << kFixturePassword
                               << QByteArray() << 400;
    QTest::newRow("stream 0") << false << "/Media/Live/Normal?camera=C_1&streamindex=0" << kFixtureAdmin
                              << kFixturePassword << QByteArray() << 400;
    QTest::newRow("stream beyond the camera's") << false << "/Media/Live/Normal?camera=C_1&streamindex=3"
                                                << kFixtureAdmin << kFixturePassword << QByteArray() << 400;
    QTest::newRow("stream not a number") << false << "/Media/Live/Normal?camera=C_1&streamindex=x" << kFixtureAdmin
                                         << kFixturePassword << QByteArray() << 400;
    // The station directly, over TLS.
    QTest::newRow("station user") << true << "/Media/Live/Normal?camera=C_7&streamindex=1" << "$$StationUser$$"
                                  << "st2-pass" << QByteArray() << 200;
    QTest::newRow("station user as a directory account") << true << "/Media/Live/Normal?camera=C_7&streamindex=1"
                                                         << "$$StationUser$$" << "st2-pass" << QByteArray("ad") << 401;
    QTest::newRow("signed-in user at the station") << true << "/Media/Live/Normal?camera=C_7&streamindex=1"
                                                   << kFixtureAdmin << kFixturePassword << QByteArray() << 200;
    QTest::newRow("another station's password") << true << "/Media/Live/Normal?camera=C_7&streamindex=1"
                                                << "$$StationUser$$" << "st3-pass" << QByteArray() << 401;
    QTest::newRow("camera of another station") << true << "/Media/Live/Normal?camera=C_1&streamindex=1"
                                               << "$$StationUser$$" << "st2-pass" << QByteArray() << 404;
    QTest::newRow("relay path at a station") << true << "/Media/Live/Normal/S_2?camera=C_7&streamindex=1"
                                             << "$$StationUser$$" << "st2-pass" << QByteArray() << 404;
}

void tst_media_server::live()
{
    QFETCH(bool, station);
    QFETCH(QString, request);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QByteArray, authKind);
    QFETCH(int, status);

    MediaServer &server = station ? m_station : m_server;
    server.clearRequestLog();
    const Fetch f = fetch(server, request, user, password, authKind, status == 200 ? 3 : 0);
    QVERIFY(!f.timedOut);
    QCOMPARE(f.status, status);
    QVERIFY(server.requestLog().value(0).startsWith(QStringLiteral("GET ")));
    if (!authKind.isEmpty())
        QVERIFY(server.requestLog().contains(QStringLiteral("X-Auth-Kind: ") + QString::fromLatin1(authKind)));
    if (status != 200)
        return;
    QVERIFY2(f.readerError.isEmpty(), qPrintable(f.readerError));
    QVERIFY(f.contentType.startsWith("multipart/x-mixed-replace"));
    const auto facts = MultipartReader::parameters(f.stream);
    QCOMPARE(facts.value("codec"), QByteArray("H264"));
    QVERIFY(facts.value("width").toInt() > 0 && facts.value("fps").toDouble() > 0);
    QVERIFY(f.parts.size() >= 3); // more may come in the same read
    for (const auto &p : f.parts) {
        QCOMPARE(p.headers.value("content-type"), QByteArray("video/h264"));
        QVERIFY(p.headers.value("x-time").toLongLong() > 0);
        QVERIFY(p.body.startsWith(QByteArray("\0\0\0\1", 4)) || p.body.startsWith(QByteArray("\0\0\1", 3)));
    }
    QCOMPARE(f.parts.first().headers.value("x-key"), QByteArray("1"));
}

void tst_media_server::liveStreamServedNamesItsCameraAndStream_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("served"); // "user node stream", empty when none is

    QTest::newRow("main stream") << "/Media/Live/Normal?camera=C_1&streamindex=1" << kFixturePassword
                                 << "admin C_1 1";
    QTest::newRow("second stream") << "/Media/Live/Normal?camera=C_1&streamindex=2" << kFixturePassword
                                   << "admin C_1 2";
    QTest::newRow("through two stations") << "/Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1"
                                          << kFixturePassword << "admin S_2/S_3/C_1 1";
    QTest::newRow("refused sign-in") << "/Media/Live/Normal?camera=C_1&streamindex=2" << "nope" << "";
    QTest::newRow("no such stream") << "/Media/Live/Normal?camera=C_1&streamindex=3" << kFixturePassword << "";
}

void tst_media_server::liveStreamServedNamesItsCameraAndStream()
{
    QFETCH(QString, request);
    QFETCH(QString, password);
    QFETCH(QString, served);

    QSignalSpy opened(&m_server, &MediaServer::liveStreamOpened);
    const Fetch f = fetch(m_server, request, kFixtureAdmin, password, {}, served.isEmpty() ? 0 : 1);
    QVERIFY(!f.timedOut);
    QStringList seen;
    for (const QList<QVariant> &o : qAsConst(opened))
        seen << QStringLiteral("%1 %2 %3").arg(o.at(0).toString(), o.at(1).toString()).arg(o.at(2).toInt());
    QCOMPARE(seen, served.isEmpty() ? QStringList() : QStringList{served});
}

void tst_media_server::metadataGoesOnlyToAReaderThatAsks_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<bool>("metadata");

    // C_1 tracks an object (its analytics in the description), C_2 nothing; Loc2 is C_1 recorded
    // from 10:00 on.
    const QString live = QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1");
    const QString played = QStringLiteral("/Media/Playback?location=1&relay=&start=%1&speed=0&dir=1&type=darwin")
                               .arg(QDateTime::fromString(QStringLiteral("2026-01-05T10:00:05Z"), Qt::ISODate)
                                        .toMSecsSinceEpoch());
    const QByteArray asks = "multipart/x-mixed-replace, application/vnd.onvif.metadata+xml";
    QTest::newRow("live, no Accept") << live << QByteArray() << false;
    QTest::newRow("live, pictures only") << live << QByteArray("multipart/x-mixed-replace") << false;
    QTest::newRow("live, asked") << live << asks << true;
    QTest::newRow("live, asked in capitals with a weight")
        << live << QByteArray("multipart/x-mixed-replace;q=1, Application/VND.onvif.metadata+XML;q=0.5") << true;
    QTest::newRow("live, asked of a camera that tracks nothing")
        << "/Media/Live/Normal?camera=C_2&streamindex=1" << asks << false;
    QTest::newRow("playback, no Accept") << played << QByteArray() << false;
    QTest::newRow("playback, asked") << played << asks << true;
}

// A reader that did not ask for the analytics metadata gets pictures only: a recorder or an
// exporter stores every part it reads as a picture. One that asked gets a metadata part ahead of
// the picture of its time, from the first picture on.
void tst_media_server::metadataGoesOnlyToAReaderThatAsks()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, accept);
    QFETCH(bool, metadata);

    const Fetch f = fetch(m_server, request, kFixtureAdmin, kFixturePassword, {}, 20, {}, accept);
    QVERIFY(!f.timedOut);
    QCOMPARE(f.status, 200);
    QVERIFY2(f.readerError.isEmpty(), qPrintable(f.readerError));
    int documents = 0;
    for (int i = 0; i < f.parts.size(); ++i) {
        const MultipartReader::Part &p = f.parts[i];
        if (p.headers.value("content-type") == "video/h264")
            continue;
        QCOMPARE(p.headers.value("content-type"), QByteArray("application/vnd.onvif.metadata+xml"));
        QVERIFY2(metadata, "metadata to a reader that did not ask for it");
        QVERIFY(p.body.contains("<tt:MetadataStream"));
        QVERIFY2(i + 1 < f.parts.size(), "metadata ends the stream");
        const MultipartReader::Part &picture = f.parts[i + 1];
        QCOMPARE(picture.headers.value("content-type"), QByteArray("video/h264"));
        // the picture's own time: its recorded time in playback
        QCOMPARE(p.headers.value("x-time"), picture.headers.value("x-recording-time", picture.headers.value("x-time")));
        ++documents;
    }
    if (metadata) {
        QCOMPARE(f.parts.first().headers.value("content-type"), QByteArray("application/vnd.onvif.metadata+xml"));
        QVERIFY(documents >= 2);
    }
}

// A camera captures on its own clock: when the server's thread is held up (a busy machine), the
// pictures it missed go out as soon as it runs again, each stamped at its capture one frame period
// after the last, and the stamps keep to the server's clock instead of falling behind it for good.
void tst_media_server::liveKeepsTheCamerasClockWhenTheServerRunsLate()
{
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1/Media/Live/Normal?camera=C_1&streamindex=1").arg(m_server.serverPort())));
    request.setRawHeader("Authorization", "Basic " + (kFixtureAdmin + QLatin1Char(':') + kFixturePassword).toUtf8().toBase64());
    QNetworkReply *reply = m_nam.get(request);
    std::unique_ptr<MultipartReader> reader;
    QVector<qint64> stamps;
    qint64 behind = -1; // the server's clock at the newest picture's arrival, less its stamp
    // Gone before what it fills, however the case ends.
    const auto drop = qScopeGuard([reply] {
        reply->disconnect();
        reply->abort();
        delete reply;
    });
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        if (!reader)
            reader = std::make_unique<MultipartReader>(
                MultipartReader::boundaryOf(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()));
        reader->feed(reply->readAll());
        MultipartReader::Part part;
        while (reader->takePart(&part)) {
            stamps << part.headers.value("x-time").toLongLong();
            behind = QDateTime::currentMSecsSinceEpoch() - stamps.last();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(stamps.size() >= 3, 10000);
    // The server runs on this thread: held up for a second and a half, it captures on meanwhile.
    QThread::msleep(1500);
    const int held = stamps.size();
    QTRY_VERIFY2_WITH_TIMEOUT(stamps.size() > held && behind < 500, qPrintable(QString::number(behind)), 10000);
    const double frameMs = 1000.0 / MultipartReader::parameters(reply->rawHeader("X-Stream")).value("fps").toDouble();
    // Whole frame periods apart (a burst that fills the socket's queue skips to the next key frame).
    for (int i = 1; i < stamps.size(); ++i) {
        const double periods = double(stamps[i] - stamps[i - 1]) / frameMs;
        QVERIFY2(periods > 0.5 && qAbs(periods - qRound(periods)) * frameMs < 1.5,
                 qPrintable(QStringLiteral("%1 then %2").arg(stamps[i - 1]).arg(stamps[i])));
    }
}

void tst_media_server::streamsRealH264()
{
    // C_1 keeps its camera clock 3 s ahead; the key frame decodes alone to the announced size.
    const Fetch f = fetch(m_server, QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1"), kFixtureAdmin,
                          kFixturePassword, {}, 2);
    QCOMPARE(f.status, 200);
    QVERIFY(f.parts.size() >= 2);
    const auto &first = f.parts.first();
    QCOMPARE(first.headers.value("x-camera-time").toLongLong() - first.headers.value("x-time").toLongLong(), 3000);
    const auto facts = MultipartReader::parameters(f.stream);
    QCOMPARE(decodedSize(first.body), QSize(facts.value("width").toInt(), facts.value("height").toInt()));
    QCOMPARE(decodedSize(first.body), QSize(640, 360));
}

// A camera's lens and sensor facts go with its stream's answer, as the video item reads them; a
// plain camera's answer carries none.
void tst_media_server::lensFactsGoWithTheStream_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QVariantMap>("want");
    QTest::newRow("plain") << "C_1" << QVariantMap();
    QTest::newRow("fisheye") << "C_21"
                             << QVariantMap{{"fisheyeDewarp", true},
                                            {"fisheyeInfo", QVariantMap{{"centerPos", QVariantMap{{"x", 480}, {"y", 360}}},
                                                                        {"radius", 340},
                                                                        {"mountType", "floor"}}}};
    QTest::newRow("field mode") << "C_25" << QVariantMap{{"fieldMode", 1}};
}

void tst_media_server::lensFactsGoWithTheStream()
{
    QFETCH(QString, camera);
    QFETCH(QVariantMap, want);
    const Fetch f = fetch(m_server, QStringLiteral("/Media/Live/Normal?camera=%1&streamindex=1").arg(camera),
                          kFixtureAdmin, kFixturePassword, {}, 1);
    QCOMPARE(f.status, 200);
    QCOMPARE(f.camera.isEmpty(), want.isEmpty());
    const QVariantMap got = NetworkStream::lensFacts({{"camera", f.camera}});
    QCOMPARE(QJsonDocument::fromVariant(got).toJson(), QJsonDocument::fromVariant(want).toJson());
}

void tst_media_server::tlsTrustsOnlyTheTestCertificate_data()
{
    QTest::addColumn<bool>("trustTestCertificate");
    QTest::addColumn<bool>("ok");
    QTest::newRow("the test certificate") << true << true;
    QTest::newRow("another certificate") << false << false;
}

void tst_media_server::tlsTrustsOnlyTheTestCertificate()
{
    QFETCH(bool, trustTestCertificate);
    QFETCH(bool, ok);
    QList<QSslCertificate> trust{m_cert};
    QTemporaryDir other;
    if (!trustTestCertificate) {
        QSslCertificate cert;
        QSslKey key;
        QString error;
        QVERIFY2(LoopbackServer::MakeCertificate(other.path(), cert, key, &error, {QStringLiteral("127.0.0.2")}),
                 qPrintable(error));
        trust = {cert};
    }
    const Fetch f = fetch(m_station, QStringLiteral("/Media/Live/Normal?camera=C_7&streamindex=1"),
                          QStringLiteral("$$StationUser$$"), QStringLiteral("st2-pass"), {}, 1, trust);
    QVERIFY(!f.timedOut);
    QCOMPARE(f.status == 200, ok);
    if (!ok)
        QCOMPARE(f.error, QNetworkReply::SslHandshakeFailedError);
}

void tst_media_server::rewindSendsWholeGroupsNewestFirst()
{
    // Loc3: camera C_2 at 5 fps, recorded from 10:00 on; from 10:00:10.4 back to its beginning.
    const qint64 begin = QDateTime::fromString(QStringLiteral("2026-01-05T10:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    const qint64 start = begin + 10400;
    const Fetch f = fetch(m_server,
                          QStringLiteral("/Media/Playback?location=2&relay=&start=%1&speed=6&dir=-1&type=darwin")
                              .arg(start),
                          kFixtureAdmin, kFixturePassword, {}, 1000);
    QCOMPARE(f.status, 200);
    QVERIFY2(f.readerError.isEmpty(), qPrintable(f.readerError));
    QVERIFY(!f.parts.isEmpty());
    QCOMPARE(f.parts.last().headers.value("x-stop"), QByteArray("7 110"));
    // Groups of pictures, each from its key frame on in decode order (one frame period apart), the
    // newest group first; every frame from the start down to the beginning comes exactly once.
    QList<QList<qint64>> groups;
    for (int i = 0; i + 1 < f.parts.size(); ++i) {
        const MultipartReader::Part &p = f.parts[i];
        if (p.headers.value("x-key") == "1") {
            QVERIFY2(!decodedSize(p.body).isEmpty(), "a group does not decode from its first part");
            groups.append(QList<qint64>());
        }
        QVERIFY2(!groups.isEmpty(), "the first part is not a key frame");
        groups.last() << p.headers.value("x-recording-time").toLongLong();
    }
    QVERIFY(groups.size() > 1);
    qint64 expectedLast = start;
    for (const QList<qint64> &g : qAsConst(groups)) {
        for (int i = 1; i < g.size(); ++i)
            QCOMPARE(g[i] - g[i - 1], qint64(200));
        QCOMPARE(g.last(), expectedLast);
        expectedLast = g.first() - 200;
    }
    QCOMPARE(groups.last().first(), begin);
    // Neither forward nor backward.
    QCOMPARE(fetch(m_server, QStringLiteral("/Media/Playback?location=2&relay=&start=%1&speed=0&dir=0&type=darwin")
                                 .arg(start),
                   kFixtureAdmin, kFixturePassword)
                 .status,
             400);
}

void tst_media_server::faults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("readerError");
    QTest::addColumn<int>("partsBefore");
    QTest::newRow("malformed part") << int(MediaServer::Fault::MalformedPart) << "malformed part header" << 2;
    QTest::newRow("oversize part") << int(MediaServer::Fault::OversizePart) << "over the limit" << 2;
    QTest::newRow("closed stream") << int(MediaServer::Fault::CloseAtPart) << "" << 3;
}

void tst_media_server::faults()
{
    QFETCH(int, fault);
    QFETCH(QString, readerError);
    QFETCH(int, partsBefore);
    m_server.setFault(MediaServer::Fault(fault), 3);
    const Fetch f = fetch(m_server, QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1"), kFixtureAdmin,
                          kFixturePassword, {}, 10);
    m_server.setFault(MediaServer::Fault::None);
    QVERIFY(!f.timedOut);
    QCOMPARE(f.status, 200);
    QCOMPARE(f.parts.size(), partsBefore);
    QVERIFY2(f.readerError.contains(readerError), qPrintable(f.readerError));
    // The server keeps serving others.
    const Fetch next = fetch(m_server, QStringLiteral("/Media/Live/Normal?camera=C_2&streamindex=1"), kFixtureAdmin,
                             kFixturePassword, {}, 1);
    QVERIFY(next.parts.size() >= 1);
}

void tst_media_server::requestLogHoldsNoSecret()
{
    m_server.clearRequestLog();
    fetch(m_server, QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1"), kFixtureAdmin, kFixturePassword, {},
          1);
    fetch(m_server, QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1"), kFixtureAdmin, QStringLiteral("nope"));
    const QString log = m_server.requestLog().join(QLatin1Char('\n'));
    QVERIFY(log.contains(QStringLiteral("Authorization: ***")));
    const QByteArray basic = (kFixtureAdmin + QLatin1Char(':') + kFixturePassword).toUtf8().toBase64();
    for (const QString &secret : {kFixturePassword, QStringLiteral("nope"), QString::fromLatin1(basic)})
        QVERIFY2(!log.contains(secret), qPrintable(secret));
}

void tst_media_server::reader_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("error");
    const QByteArray part = "--b\r\nContent-Length: 3\r\nX-Key: 1\r\n\r\nabc\r\n";
    QList<QByteArray> bytes;
    const QByteArray two = part + part;
    for (char c : two)
        bytes << QByteArray(1, c);
    QTest::newRow("two parts whole") << QList<QByteArray>{two} << 2 << "";
    QTest::newRow("two parts byte by byte") << bytes << 2 << "";
    QTest::newRow("closing boundary") << QList<QByteArray>{part + "--b--\r\n"} << 1 << "";
    QTest::newRow("no length") << QList<QByteArray>{"--b\r\nX-Key: 1\r\n\r\nabc\r\n"} << 0 << "without a length";
    QTest::newRow("negative length") << QList<QByteArray>{"--b\r\nContent-Length: -1\r\n\r\n"} << 0
                                     << "without a length";
    QTest::newRow("header without colon") << QList<QByteArray>{"--b\r\nfoo\r\n"} << 0 << "malformed";
    QTest::newRow("wrong boundary") << QList<QByteArray>{"--c\r\n"} << 0 << "boundary";
    QTest::newRow("body longer than its length") << QList<QByteArray>{"--b\r\nContent-Length: 1\r\n\r\nabc\r\n"} << 1
                                                 << "longer";
    QTest::newRow("part over the limit") << QList<QByteArray>{"--b\r\nContent-Length: 9000000\r\n\r\n"} << 0
                                         << "over the limit";
    QTest::newRow("endless header line") << QList<QByteArray>{"--b\r\nX: " + QByteArray(9000, 'x')} << 0
                                         << "header line";
}

void tst_media_server::reader()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, parts);
    QFETCH(QString, error);
    MultipartReader r("b");
    for (const QByteArray &p : pieces)
        r.feed(p);
    int got = 0;
    MultipartReader::Part p;
    while (r.takePart(&p)) {
        QCOMPARE(p.body, QByteArray("abc").left(p.body.size()));
        ++got;
    }
    QCOMPARE(got, parts);
    QCOMPARE(r.failed(), !error.isEmpty());
    QVERIFY2(r.error().contains(error), qPrintable(r.error()));
}

void tst_media_server::onlyLoopback()
{
    MediaServer s;
    QString error;
    QVERIFY(!s.listenOn(QStringLiteral("0.0.0.0"), &error));
    QVERIFY(error.contains(QStringLiteral("loopback")));
    QVERIFY(!s.listenOn(QStringLiteral("not an address"), &error));
}

QTEST_GUILESS_MAIN(tst_media_server)
// The online map's page loads the stand-in provider from the site's media server: the script and
// its two tiles, asked for without the media account; nothing else under /maps/.
void tst_media_server::mapsStandInIsServedToAPageWithoutAnAccount_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QColor>("tile"); // invalid: no picture

    QTest::newRow("script") << "maps.js" << 200 << QByteArray("text/javascript; charset=utf-8") << QColor();
    QTest::newRow("road tile") << "road.png" << 200 << QByteArray("image/png") << SiteMaps::kRoadTile;
    QTest::newRow("satellite tile") << "satellite.png" << 200 << QByteArray("image/png") << SiteMaps::kSatelliteTile;
    QTest::newRow("another name") << "terrain.png" << 404 << QByteArray() << QColor();
    QTest::newRow("a name in another case") << "Maps.js" << 404 << QByteArray() << QColor();
    QTest::newRow("the folder") << "" << 404 << QByteArray() << QColor();
    QTest::newRow("a way out of it") << "..%2Fsite.json" << 404 << QByteArray() << QColor();
    QTest::newRow("a sub-folder") << "x/maps.js" << 404 << QByteArray() << QColor();
}

void tst_media_server::mapsStandInIsServedToAPageWithoutAnAccount()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QColor, tile);

    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/maps/%2").arg(m_server.serverPort()).arg(name)));
    std::unique_ptr<QNetworkReply> reply(m_nam.get(request));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    if (status != 200)
        return;
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), type);
    const QByteArray body = reply->readAll();
    if (!tile.isValid()) {
        QVERIFY2(body.contains("window.__mapsStub"), body.left(200).constData());
        return;
    }
    const QImage picture = QImage::fromData(body, "PNG");
    QCOMPARE(picture.size(), QSize(256, 256));
    QCOMPARE(picture.pixelColor(128, 128), tile);
}

// The media server program is stopped by a signal (scripts/run, the end-to-end tests): what it put
// in the temporary folder must not outlive it. It made an empty folder there at every start, and its
// TLS certificate and key stayed there once it was killed.
void tst_media_server::killedServerLeavesNothingInTheTemporaryFolder_data()
{
    QTest::addColumn<QStringList>("more");
    QTest::newRow("in clear") << QStringList{};
    QTest::newRow("over TLS") << QStringList{QStringLiteral("--tls")};
}

void tst_media_server::killedServerLeavesNothingInTheTemporaryFolder()
{
    QFETCH(QStringList, more);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temporary.path());
    server.setProcessEnvironment(env);
    server.start(QString::fromUtf8(KESL_MEDIA_SERVER_PROGRAM),
                 QStringList{QStringLiteral("--fixture"), qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE"),
                             QStringLiteral("--clips"), qEnvironmentVariable("KESL_STREAM_CLIPS")} + more);
    QByteArray out;
    QTRY_VERIFY2_WITH_TIMEOUT((out += server.readAllStandardOutput()).contains("listening on ")
                                  || server.state() == QProcess::NotRunning,
                              out.constData(), 60000);
    QVERIFY2(out.contains("listening on "), (out + server.readAllStandardError()).constData());
    server.kill();
    QVERIFY(server.waitForFinished(10000));
    const QStringList left = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String(", "))));
}

#include "tst_media_server.moc"
