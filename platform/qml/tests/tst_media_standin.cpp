// The video item of the media stand-in over the scripted stream fixture: live connections and
// their refusals, playback on the manual clock, real pictures decoded from the clips, bad media,
// synchronised groups and snapshots.
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ClipDecoder.h"
#include "MediaSource.h"
#include "MediaWorker.h"
#include "ScriptedMedia.h"
#include "SyncPlaybackGroup.h"
#include "ViewCell.h"
#include "XmlTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    g_messages.append(QString::fromLatin1(ctx.category ? ctx.category : "") + QLatin1Char(' ') + msg);
    if (g_previous)
        g_previous(type, ctx, msg);
}

double at(const char *hms) // a time of the fixture's day
{
    return double(QDateTime::fromString(QStringLiteral("2026-01-05T%1Z").arg(QLatin1String(hms)), Qt::ISODateWithMs)
                      .toMSecsSinceEpoch());
}

void turn()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QColor centre(const QImage &img) { return img.pixelColor(img.width() / 2, img.height() / 2); }

bool near(const QColor &a, const QColor &b, int tol = 10)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol && qAbs(a.blue() - b.blue()) <= tol;
}

QColor meanColour(const QImage &img, const QRect &part)
{
    qint64 sum[3] = {};
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
        }
    const qint64 n = qMax<qint64>(1, qint64(part.width()) * part.height());
    return QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
}

QList<int> ints(const QSignalSpy &spy, int arg = 0)
{
    QList<int> out;
    for (const auto &s : spy)
        out.append(s.at(arg).toInt());
    return out;
}

QList<qint64> times(const QSignalSpy &spy)
{
    QList<qint64> out;
    for (const auto &s : spy)
        out.append(s.at(0).toLongLong());
    return out;
}
} // namespace

class TstMediaStandin : public QObject
{
    Q_OBJECT
    ScriptedMedia *fm = ScriptedMedia::instance();
    QString fixtureFile = qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE");

    // A live item on the management server with the fixture's administrator.
    std::unique_ptr<ViewCell> liveCell(const QString &camera, int stream = 1, const QString &relay = QString())
    {
        auto c = std::make_unique<ViewCell>();
        c->setProperty("ip", QStringLiteral("10.0.0.100"));
        c->setProperty("rtspPort", 3454);
        c->setProperty("username", QStringLiteral("admin"));
        c->setProperty("password", QStringLiteral("Adm1n-pass"));
        c->setProperty("urlList", QVariantList{QStringLiteral("/Media/Live/Normal%1?camera=%2&streamindex=%3")
                                                   .arg(relay.isEmpty() ? QString() : QLatin1Char('/') + relay,
                                                        camera)
                                                   .arg(stream)});
        c->setProperty("streamList", QVariantList{stream});
        return c;
    }
    std::unique_ptr<ViewCell> playbackCell(int location, double start, const QString &relay = QString())
    {
        auto c = std::make_unique<ViewCell>();
        c->setProperty("cameraID", location - 1);
        c->setProperty("relayPath", relay);
        c->setProperty("startTimestamp", start);
        return c;
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void contract_data();
    void contract();
    void fixtureLoading_data();
    void fixtureLoading();
    void live_data();
    void live();
    void directStation_data();
    void directStation();
    void playbackSkipsGapsAndEnds_data();
    void playbackSkipsGapsAndEnds();
    void speeds_data();
    void speeds();
    void stepping();
    void stopReportsOnce();
    void realPictures();
    void badMedia_data();
    void badMedia();
    void group();
    void snapshots();
    void saveSnapshot_data();
    void saveSnapshot();
    void decoderWalksBackThroughKeyFrames();
    void picturesAtTheirSize();
    void lookAheadWaitsForItemsOpening();
    void playbackLocations_data();
    void playbackLocations();
    void hooks();
    void xmlRules_data();
    void xmlRules();
    void streamData();
    void fixtureReplacedUnderAPlayingItem();
};

void TstMediaStandin::initTestCase()
{
    QVERIFY2(QFileInfo::exists(fixtureFile), qPrintable(fixtureFile));
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("KESL_STREAM_CLIPS") + QStringLiteral("/C_1_s1.mp4")),
             "run the stream_clips fixture first");
    g_previous = qInstallMessageHandler(keepMessage);
    MediaSource::setCurrent(fm);
}

void TstMediaStandin::init()
{
    fm->reset();
    QVERIFY2(fm->loadFixture(fixtureFile), qPrintable(fm->lastError()));
    QCOMPARE(fm->backend(), QStringLiteral("fixture"));
    fm->setManualClock(true);
}

void TstMediaStandin::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
    for (const QString &m : qAsConst(g_messages))
        for (const char *secret : {"Adm1n-pass", "wrong-pass", "0perator", "st2-pass", "st3-pass", "loc7-pass"})
            QVERIFY2(!m.contains(QLatin1String(secret)), qPrintable(m));
}

void TstMediaStandin::contract_data()
{
    QTest::addColumn<QString>("kind"); // property, method, signal, enum
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("detail"); // type or signature or value
    const char *settable[] = {"ip", "rtspPort", "username", "password", "windowsADAuth", "sslEnable", "relayPath",
                              "urlList", "streamList", "connectionType", "startTimestamp", "endTimestamp",
                              "playbackType", "playspeed", "syncPlaybackGroup", "normalPost", "seamlessOn",
                              "isLocalTime", "audioOn", "volume", "threadCount", "resampleType",
                              "videoFollowsItemSize", "width", "height", "hardwareAccelerationH264",
                              "hardwareAccelerationMP4V", "hardwareAccelerationHEVC", "rulesResponse",
                              "jsonRulesResponse", "humanDetectionAreaResponse", "videoSurface"};
    for (const char *p : settable)
        QTest::newRow(p) << "writable" << p << "";
    QTest::newRow("cameraID") << "writable" << "cameraID" << "int";
    const char *readable[] = {"playState", "playStateParam1", "playStateParam2", "streamingTime", "cameraLocalTime",
                              "recordingTime", "codec", "framerate", "bitrate", "fisheyeDewarp", "fisheyeInfo",
                              "isStereoCamera", "stereoCameraInfo", "isMultisensor", "multisensorInfo",
                              "deviceAngleInfo", "fieldMode", "motionDetectionAlerts", "rules", "jsonRules",
                              "humanDetectionArea", "metadata", "metj", "connectStatus"};
    for (const char *p : readable)
        QTest::newRow(p) << "readable" << p << "";
    QTest::newRow("resolution") << "readable" << "resolution" << "QSize";
    for (const char *m : {"ConnectDataBroker()", "DisconnectDataBroker()", "Play()", "Rewind()", "Pause()", "Stop()",
                          "NextFrame()", "PrevFrame()", "Snapshot(QVariant)", "SaveSnapshot(QString,QString,QString,int)"})
        QTest::newRow(m) << "method" << m << "";
    for (const char *s : {"connectStatusChanged(int)", "playStateChanged(int,int)", "oneFramePresented(qint64)",
                          "streamingTimeChanged()", "cameraLocalTimeChanged()", "recordingTimeChanged()",
                          "playspeedChanged()", "snapshotCaptured(int,QString)", "snapshotSaved(bool,QString)",
                          "rulesChanged()", "jsonRulesChanged()"})
        QTest::newRow(s) << "signal" << s << "";
    const QList<QPair<const char *, int>> enums = {
        {"ConnStatusDisconnected", 0}, {"ConnStatusConnecting", 1}, {"ConnStatusConnected", 2},
        {"ConnStatusAuthFail", 3}, {"PlayState_Stop", 0}, {"PlayState_Playing", 1}, {"PlayState_Pause", 2},
        {"PlaySpeed_1_64x", -6}, {"PlaySpeed_1_2x", -1}, {"PlaySpeed_1x", 0}, {"PlaySpeed_8x", 3},
        {"PlaySpeed_16x", 4}, {"PlaySpeed_64x", 6}, {"ResampleTypeBilinear", 0}, {"ConnTypeDarwin", 0},
        {"PlaybackTypeDarwin", 0}, {"PlaybackTypeLocalDB", 1}};
    for (const auto &e : enums)
        QTest::newRow(e.first) << "enum" << e.first << QString::number(e.second);
    QTest::newRow("no rewinding state") << "noenum" << "PlayState_Rewinding" << "";
}

void TstMediaStandin::contract()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, detail);
    const QMetaObject &mo = ViewCell::staticMetaObject;
    if (kind == QLatin1String("writable") || kind == QLatin1String("readable")) {
        const int i = mo.indexOfProperty(name.toLatin1());
        QVERIFY2(i >= 0, qPrintable(name));
        const QMetaProperty p = mo.property(i);
        if (kind == QLatin1String("writable"))
            QVERIFY(p.isWritable());
        if (!detail.isEmpty())
            QCOMPARE(QString::fromLatin1(p.typeName()), detail);
    } else if (kind == QLatin1String("method") || kind == QLatin1String("signal")) {
        const int i = mo.indexOfMethod(QMetaObject::normalizedSignature(name.toLatin1()));
        QVERIFY2(i >= 0, qPrintable(name));
        QCOMPARE(mo.method(i).methodType() == QMetaMethod::Signal, kind == QLatin1String("signal"));
    } else {
        bool found = false;
        int value = 0;
        for (int e = 0; e < mo.enumeratorCount(); ++e) {
            const QMetaEnum en = mo.enumerator(e);
            const int v = en.keyToValue(name.toLatin1(), &found);
            if (found) {
                value = v;
                break;
            }
        }
        QCOMPARE(found, kind == QLatin1String("enum"));
        if (found)
            QCOMPARE(value, detail.toInt());
    }
}

void TstMediaStandin::fixtureLoading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray("{ \"epoch\": ") << "bad JSON";
    QTest::newRow("no cameras") << QByteArray(R"({"epoch":0,"servers":[],"stations":[],"locations":{}})")
                                << "missing \"cameras\"";
    QTest::newRow("camera without colour")
        << QByteArray(R"({"epoch":0,"servers":[],"stations":[],"cameras":{"C_1":{"streams":[]}},"locations":{}})")
        << "camera C_1: missing \"colour\"";
    QTest::newRow("location of an unknown camera")
        << QByteArray(R"({"epoch":0,"servers":[],"stations":[],"cameras":{},"locations":{"Loc1":{"camera":"C_9","intervals":[]}}})")
        << "unknown camera \"C_9\"";
    QTest::newRow("interval backwards")
        << QByteArray(R"({"epoch":0,"servers":[],"stations":[],"cameras":{"C_1":{"colour":"#fff","streams":[]}},)"
                      R"("locations":{"Loc1":{"camera":"C_1","intervals":[[5,1]]}}})")
        << "an interval is not [start, end]";
    const QByteArray head = R"({"epoch":0,"servers":[],"stations":[],"cameras":{"C_1":{"colour":"#fff","streams":[]}},)";
    QTest::newRow("bookmark without an id")
        << head + R"("locations":{"Loc1":{"camera":"C_1","intervals":[],"bookmarks":[{"start":1,"end":2}]}}})"
        << "location Loc1: bookmark 0 (\"\") is not {id, start, end}";
    QTest::newRow("bookmark backwards")
        << head + R"("locations":{"Loc1":{"camera":"C_1","intervals":[],)"
                  R"("bookmarks":[{"id":"b1","start":1,"end":2},{"id":"b2","start":9,"end":2}]}}})"
        << "location Loc1: bookmark 1 (\"b2\") is not {id, start, end}";
    QTest::newRow("event without a type code")
        << head + R"("locations":{"Loc1":{"camera":"C_1","intervals":[],"events":[{"type":"motion","start":1,"end":2}]}}})"
        << "location Loc1: event 0 is not {type code, start, end}";
    QTest::newRow("event without an end")
        << head + R"("locations":{"Loc1":{"camera":"C_1","intervals":[],"events":[{"type":1,"start":1}]}}})"
        << "location Loc1: event 0 is not {type code, start, end}";
}

void TstMediaStandin::fixtureLoading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("bad.json")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(json);
    f.close();
    QVERIFY(!fm->loadFixture(f.fileName()));
    QVERIFY2(fm->lastError().contains(reason), qPrintable(fm->lastError()));
    // The loaded fixture stays.
    QCOMPARE(fm->backend(), QStringLiteral("fixture"));
    QVERIFY(fm->fixture().cameras.contains(QStringLiteral("C_1")));
}

void TstMediaStandin::live_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("fault"); // "", "serverDown", "drop", "stall"
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("result");
    const int D = ViewCell::ConnStatusDisconnected, C = ViewCell::ConnStatusConnecting,
              OK = ViewCell::ConnStatusConnected, A = ViewCell::ConnStatusAuthFail;
    QTest::newRow("good credentials") << "C_1" << "" << "Adm1n-pass" << false << 3454 << "" << QList<int>{C, OK} << 25 << "accepted";
    QTest::newRow("TLS on the TLS port") << "C_1" << "" << "Adm1n-pass" << true << 3455 << "" << QList<int>{C, OK} << 25 << "accepted";
    QTest::newRow("station camera on its relay path") << "S_2/S_3/C_1" << "{S_2}/{S_3}" << "Adm1n-pass" << false << 3454 << ""
                                                      << QList<int>{C, OK} << 25 << "accepted";
    QTest::newRow("wrong password") << "C_1" << "" << "wrong-pass" << false << 3454 << "" << QList<int>{C, A, D} << 0 << "wrong user name or password";
    QTest::newRow("server down") << "C_1" << "" << "Adm1n-pass" << false << 3454 << "serverDown" << QList<int>{C, D} << 0 << "unreachable";
    QTest::newRow("TLS on the HTTP port") << "C_1" << "" << "Adm1n-pass" << true << 3454 << "" << QList<int>{C, D} << 0 << "TLS requested on the plain HTTP port";
    QTest::newRow("plain on the TLS port") << "C_1" << "" << "Adm1n-pass" << false << 3455 << "" << QList<int>{C, D} << 0 << "plain connection on the TLS port";
    QTest::newRow("relay path not served") << "S_2/S_3/C_1" << "{S_9}" << "Adm1n-pass" << false << 3454 << "" << QList<int>{C, D} << 0 << "does not serve relay path";
    QTest::newRow("unknown camera") << "C_99" << "" << "Adm1n-pass" << false << 3454 << "" << QList<int>{C, D} << 0 << "unknown camera";
    QTest::newRow("dropped link") << "C_1" << "" << "Adm1n-pass" << false << 3454 << "drop" << QList<int>{C, OK, D} << 25 << "accepted";
    QTest::newRow("stalled") << "C_1" << "" << "Adm1n-pass" << false << 3454 << "stall" << QList<int>{C} << 0 << "stalled";
}

void TstMediaStandin::live()
{
    QFETCH(QString, camera);
    QFETCH(QString, relay);
    QFETCH(QString, password);
    QFETCH(bool, tls);
    QFETCH(int, port);
    QFETCH(QString, fault);
    QFETCH(QList<int>, statuses);
    QFETCH(int, frames);
    QFETCH(QString, result);

    auto c = liveCell(camera, 1, relay);
    c->setProperty("password", password);
    c->setProperty("sslEnable", tls);
    c->setProperty("rtspPort", port);
    if (fault == QLatin1String("serverDown"))
        fm->setServerDown(true);
    if (fault == QLatin1String("stall"))
        fm->stallAfterConnecting(camera);
    QSignalSpy status(c.get(), &ViewCell::connectStatusChanged);
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    c->ConnectDataBroker();
    QCOMPARE(status.count(), 0); // the call returns before its signal
    turn();
    const double connectedAt = fm->serverTime();
    fm->advance(1000);
    if (fault == QLatin1String("drop"))
        fm->dropLink(camera);
    turn();
    QCOMPARE(ints(status), statuses);
    QCOMPARE(presented.count(), frames);
    QCOMPARE(c->playState(), int(ViewCell::PlayState_Stop)); // live never plays
    if (frames) {
        QCOMPARE(double(times(presented).last()), connectedAt + 1000);
        QCOMPARE(double(times(presented).first()), connectedAt + 40);
        QCOMPARE(c->streamingTime(), connectedAt + 1000);
        const double offset = fm->fixture().camera(camera)->clockOffsetMs;
        QCOMPARE(c->cameraLocalTime(), c->streamingTime() + offset);
        QCOMPARE(c->property("codec").toString(), QStringLiteral("H264"));
        QCOMPARE(c->property("resolution").toSize(), QSize(640, 360));
    }
    const QVariantMap entry = fm->callLog().first().toMap();
    QCOMPARE(entry.value(QStringLiteral("call")).toString(), QStringLiteral("ConnectDataBroker"));
    QVERIFY2(entry.value(QStringLiteral("result")).toString().contains(result),
             qPrintable(entry.value(QStringLiteral("result")).toString()));
    QCOMPARE(entry.value(QStringLiteral("properties")).toMap().value(QStringLiteral("password")).toString(),
             QStringLiteral("***"));
}

void TstMediaStandin::directStation_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<QList<int>>("statuses");
    const int D = ViewCell::ConnStatusDisconnected, C = ViewCell::ConnStatusConnecting,
              OK = ViewCell::ConnStatusConnected, A = ViewCell::ConnStatusAuthFail;
    const QString su = QStringLiteral("$$StationUser$$");
    QTest::newRow("Wi-Fi address") << "10.0.20.254" << su << "st2-pass" << "S_2/C_7" << "" << QList<int>{C, OK};
    QTest::newRow("device address") << "10.0.2.254" << su << "st2-pass" << "S_2/C_7" << "" << QList<int>{C, OK};
    QTest::newRow("wrong station password") << "10.0.2.254" << su << "wrong-pass" << "S_2/C_7" << "" << QList<int>{C, A, D};
    QTest::newRow("a server user at the station") << "10.0.2.254" << "admin" << "Adm1n-pass" << "S_2/C_7" << "" << QList<int>{C, A, D};
    QTest::newRow("another station's camera") << "10.0.2.254" << su << "st2-pass" << "C_1" << "" << QList<int>{C, D};
    QTest::newRow("relay path at the station") << "10.0.2.254" << su << "st2-pass" << "S_2/C_7" << "{S_2}" << QList<int>{C, D};
}

void TstMediaStandin::directStation()
{
    QFETCH(QString, ip);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, camera);
    QFETCH(QString, relay);
    QFETCH(QList<int>, statuses);
    auto c = liveCell(camera, 1, relay);
    c->setProperty("ip", ip);
    c->setProperty("username", user);
    c->setProperty("password", password);
    c->setProperty("sslEnable", true);
    c->setProperty("rtspPort", 3455);
    QSignalSpy status(c.get(), &ViewCell::connectStatusChanged);
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    c->ConnectDataBroker();
    turn();
    fm->advance(200);
    turn();
    QCOMPARE(ints(status), statuses);
    QCOMPARE(presented.count() > 0, statuses.last() == ViewCell::ConnStatusConnected);
}

void TstMediaStandin::playbackSkipsGapsAndEnds_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("rewind");
    QTest::addColumn<double>("run");
    QTest::addColumn<double>("lastFrame"); // NaN: none
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("description");
    const int P = ViewCell::PlayState_Playing, S = ViewCell::PlayState_Stop;
    QTest::newRow("over the gap") << 1 << at("10:00:30") << false << 40000.0 << at("10:05:10") << QList<int>{P} << 0;
    QTest::newRow("rewinding over the gap") << 1 << at("10:05:10") << true << 11000.0 << at("10:00:59.000")
                                            << QList<int>{P} << 0;
    QTest::newRow("end over TCP") << 1 << at("10:05:59") << false << 3000.0 << at("10:05:59.960") << QList<int>{P, S} << 108;
    QTest::newRow("end over UDP") << 2 << at("10:00:59") << false << 3000.0 << at("10:00:59.960") << QList<int>{P, S} << 109;
    QTest::newRow("end over HTTP") << 3 << at("10:00:59") << false << 3000.0 << at("10:00:59.800") << QList<int>{P, S} << 110;
    QTest::newRow("start when rewinding") << 1 << at("10:00:01") << true << 3000.0 << at("10:00:00") << QList<int>{P, S} << 108;
    QTest::newRow("no interval") << 4 << at("10:00:00") << false << 3000.0 << qQNaN() << QList<int>{S} << 108;
    QTest::newRow("nothing after the start") << 1 << at("10:07:00") << false << 3000.0 << qQNaN() << QList<int>{S} << 108;
    QTest::newRow("unknown location") << 99 << at("10:00:00") << false << 3000.0 << qQNaN() << QList<int>{S} << 108;
}

void TstMediaStandin::playbackSkipsGapsAndEnds()
{
    QFETCH(int, location);
    QFETCH(double, start);
    QFETCH(bool, rewind);
    QFETCH(double, run);
    QFETCH(double, lastFrame);
    QFETCH(QList<int>, states);
    QFETCH(int, description);
    auto c = playbackCell(location, start);
    QSignalSpy state(c.get(), &ViewCell::playStateChanged);
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    rewind ? c->Rewind() : c->Play();
    QCOMPARE(state.count(), 0);
    turn();
    fm->advance(run);
    turn();
    QCOMPARE(ints(state), states);
    if (states.first() == ViewCell::PlayState_Playing)
        QCOMPARE(state.first().at(1).toInt(), rewind ? -1 : 1);
    if (states.last() == ViewCell::PlayState_Stop) {
        QCOMPARE(state.last().at(1).toInt(), 7);
        QCOMPARE(c->playStateParam1(), 7);
        QCOMPARE(c->playStateParam2(), description);
    }
    if (qIsNaN(lastFrame)) {
        QCOMPARE(presented.count(), 0);
        return;
    }
    const QList<qint64> t = times(presented);
    QCOMPARE(double(t.first()), start);
    QCOMPARE(double(t.last()), lastFrame);
    for (qint64 v : t) // never inside the gap
        QVERIFY(!(v >= at("10:01:00") && v < at("10:05:00")));
}

void TstMediaStandin::speeds_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("after1s");
    QTest::newRow("1/4x") << int(ViewCell::PlaySpeed_1_4x) << at("10:00:10.240");
    QTest::newRow("1x") << int(ViewCell::PlaySpeed_1x) << at("10:00:11");
    QTest::newRow("4x") << int(ViewCell::PlaySpeed_4x) << at("10:00:14");
    QTest::newRow("16x") << int(ViewCell::PlaySpeed_16x) << at("10:00:26");
}

void TstMediaStandin::speeds()
{
    QFETCH(int, code);
    QFETCH(double, after1s);
    auto c = playbackCell(1, at("10:00:10"));
    c->setPlayspeed(code);
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    c->Play();
    turn();
    fm->advance(1000);
    QCOMPARE(double(times(presented).last()), after1s);
    // The speed applies at once: back to 1x, the next second moves one second.
    c->setPlayspeed(ViewCell::PlaySpeed_1x);
    fm->advance(1000);
    QVERIFY2(qAbs(double(times(presented).last()) - (after1s + 1000)) <= 40,
             qPrintable(QString::number(times(presented).last() - after1s)));
}

void TstMediaStandin::stepping()
{
    auto c = playbackCell(1, at("10:00:10"));
    QSignalSpy state(c.get(), &ViewCell::playStateChanged);
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    c->Play();
    c->Pause();
    for (int i = 0; i < 3; ++i)
        c->NextFrame();
    QCOMPARE(presented.count(), 0);
    turn();
    QCOMPARE(times(presented), (QList<qint64>{qint64(at("10:00:10")), qint64(at("10:00:10.040")), qint64(at("10:00:10.080"))}));
    QCOMPARE(ints(state), (QList<int>{ViewCell::PlayState_Playing, ViewCell::PlayState_Pause}));
    fm->advance(5000); // paused: the clock moves no frame
    QCOMPARE(presented.count(), 3);

    // Back across the key frame of 10:00:11: the picture 40 ms earlier, equal to the one reached forward.
    auto ref = playbackCell(1, at("10:00:10.960"));
    ref->Play();
    ref->Pause();
    ref->NextFrame();
    turn();
    auto c2 = playbackCell(1, at("10:00:11"));
    QSignalSpy back(c2.get(), &ViewCell::oneFramePresented);
    c2->Play();
    c2->Pause();
    c2->NextFrame();
    c2->PrevFrame();
    turn();
    QCOMPARE(times(back), (QList<qint64>{qint64(at("10:00:11")), qint64(at("10:00:10.960"))}));
    QVERIFY(c2->lastFrame() && ref->lastFrame());
    QCOMPARE(c2->lastFrame()->toImage(), ref->lastFrame()->toImage());
    QCOMPARE(c2->playState(), int(ViewCell::PlayState_Pause));
}

void TstMediaStandin::stopReportsOnce()
{
    auto c = playbackCell(1, at("10:00:10"));
    QSignalSpy state(c.get(), &ViewCell::playStateChanged);
    c->Stop(); // already stopped: nothing
    c->Play();
    turn();
    fm->advance(200);
    c->Stop();
    c->Stop();
    turn();
    QCOMPARE(ints(state), (QList<int>{ViewCell::PlayState_Playing, ViewCell::PlayState_Stop}));
    QCOMPARE(c->playStateParam1(), 1);
    QCOMPARE(c->playStateParam2(), 0);
    // A later Play starts again from startTimestamp.
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    c->Play();
    turn();
    fm->advance(0);
    QCOMPARE(double(times(presented).first()), at("10:00:10"));
}

void TstMediaStandin::realPictures()
{
    for (const QString &cam : {QStringLiteral("C_1"), QStringLiteral("C_2")}) {
        auto c = liveCell(cam);
        c->ConnectDataBroker();
        turn();
        fm->advance(1000);
        QVERIFY(c->lastFrame());
        const QImage first = c->lastFrame()->toImage();
        fm->advance(1000);
        const QImage second = c->lastFrame()->toImage();
        QCOMPARE(first.size(), QSize(640, 360));
        QVERIFY2(first != second, "the frame counter moves");
        const QColor want = fm->fixture().camera(cam)->colour;
        QVERIFY2(near(centre(first), want), qPrintable(centre(first).name() + QStringLiteral(" vs ") + want.name()));
        QVERIFY(near(centre(second), want));
    }
}

void TstMediaStandin::badMedia_data()
{
    QTest::addColumn<QString>("clip"); // "missing" or "cut"
    QTest::addColumn<bool>("live");
    QTest::newRow("missing clip, live") << "missing" << true;
    QTest::newRow("missing clip, playback") << "missing" << false;
    QTest::newRow("clip cut in half, live") << "cut" << true;
    QTest::newRow("clip cut in half, playback") << "cut" << false;
}

void TstMediaStandin::badMedia()
{
    QFETCH(QString, clip);
    QFETCH(bool, live);
    QTemporaryDir dir;
    QString clipPath = dir.filePath(QStringLiteral("gone.mp4"));
    if (clip == QLatin1String("cut")) {
        QFile good(qEnvironmentVariable("KESL_STREAM_CLIPS") + QStringLiteral("/C_1_s1.mp4"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray bytes = good.readAll();
        clipPath = dir.filePath(QStringLiteral("cut.mp4"));
        QFile cut(clipPath);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 2));
    }
    QFile in(fixtureFile);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject cams = root.value(QStringLiteral("cameras")).toObject();
    QJsonObject c1 = cams.value(QStringLiteral("C_1")).toObject();
    c1.insert(QStringLiteral("streams"), QJsonArray{QJsonObject{{QStringLiteral("index"), 1}, {QStringLiteral("fps"), 25},
                                                                {QStringLiteral("clip"), clipPath}}});
    cams.insert(QStringLiteral("C_1"), c1);
    root.insert(QStringLiteral("cameras"), cams);
    QFile out(dir.filePath(QStringLiteral("fixture.json")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
    out.close();
    QVERIFY2(fm->loadFixture(out.fileName()), qPrintable(fm->lastError()));

    const int logged = g_messages.size();
    if (live) {
        auto c = liveCell(QStringLiteral("C_1"));
        QSignalSpy status(c.get(), &ViewCell::connectStatusChanged);
        c->ConnectDataBroker();
        turn();
        fm->advance(12000);
        turn();
        QCOMPARE(ints(status).last(), int(ViewCell::ConnStatusDisconnected));
        QVERIFY(qIsNaN(fm->nextDue(c.get())));
    } else {
        auto c = playbackCell(1, at("10:00:00"));
        QSignalSpy state(c.get(), &ViewCell::playStateChanged);
        QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
        c->Play();
        turn();
        fm->advance(12000);
        turn();
        QCOMPARE(ints(state).last(), int(ViewCell::PlayState_Stop));
        QCOMPARE(c->playStateParam1(), 7);
        QCOMPARE(c->playStateParam2(), 108);
        if (clip == QLatin1String("cut")) {
            // Up to the last good frame, somewhere inside the first half.
            QVERIFY(presented.count() > 25);
            QVERIFY(times(presented).last() < qint64(at("10:00:08")));
            QCOMPARE(double(times(presented).last()), c->recordingTime());
        } else {
            QCOMPARE(presented.count(), 0);
        }
    }
    bool saidWhy = false;
    for (int i = logged; i < g_messages.size(); ++i)
        saidWhy = saidWhy || (g_messages.at(i).startsWith(QLatin1String("kesl.media")) && g_messages.at(i).contains(QFileInfo(clipPath).fileName()));
    QVERIFY2(saidWhy, qPrintable(g_messages.mid(logged).join(QLatin1Char('\n'))));
}

void TstMediaStandin::group()
{
    SyncPlaybackGroup g;
    auto a = playbackCell(5, at("10:02:00")); // 10:00-10:10, 25 fps
    auto b = playbackCell(6, at("10:02:00")); // 10:05-10:10, 10 fps
    a->setSyncPlaybackGroup(&g);
    b->setSyncPlaybackGroup(&g);
    g.setPlayspeed(ViewCell::PlaySpeed_8x);
    QCOMPARE(a->playspeed(), int(ViewCell::PlaySpeed_8x));
    QCOMPARE(b->playspeed(), int(ViewCell::PlaySpeed_8x));
    QSignalSpy aFrames(a.get(), &ViewCell::oneFramePresented);
    QSignalSpy bFrames(b.get(), &ViewCell::oneFramePresented);
    g.Play();
    turn();
    fm->advance(1000);
    QCOMPARE(b->property("codec").toString(), QStringLiteral("dummy"));
    QCOMPARE(a->property("codec").toString(), QStringLiteral("H264"));
    QCOMPARE(double(times(bFrames).first()), at("10:02:00")); // no skipping in the group
    QCOMPARE(double(times(aFrames).last()), at("10:02:08"));
    QVERIFY(qAbs(times(bFrames).last() - times(aFrames).last()) <= 100);
    fm->advance(23000); // to 10:05:04
    QCOMPARE(b->property("codec").toString(), QStringLiteral("H264"));
    QVERIFY(near(centre(b->lastFrame()->toImage()), fm->fixture().camera(QStringLiteral("C_3"))->colour));

    QSignalSpy aState(a.get(), &ViewCell::playStateChanged);
    QSignalSpy bState(b.get(), &ViewCell::playStateChanged);
    g.Pause();
    turn();
    QCOMPARE(ints(aState), QList<int>{ViewCell::PlayState_Pause});
    QCOMPARE(ints(bState), QList<int>{ViewCell::PlayState_Pause});

    b->setSyncPlaybackGroup(nullptr);
    g.setPlayspeed(ViewCell::PlaySpeed_1x);
    QCOMPARE(b->playspeed(), int(ViewCell::PlaySpeed_8x));
    const int bSeen = bFrames.count();
    g.Play();
    turn();
    fm->advance(1000);
    QCOMPARE(bFrames.count(), bSeen);
    QCOMPARE(b->playState(), int(ViewCell::PlayState_Pause));
    QCOMPARE(a->playState(), int(ViewCell::PlayState_Playing));
}

void TstMediaStandin::snapshots()
{
    auto c = liveCell(QStringLiteral("C_3"));
    QSignalSpy captured(c.get(), &ViewCell::snapshotCaptured);
    c->Snapshot(7);
    QCOMPARE(captured.count(), 0);
    turn();
    QCOMPARE(captured.count(), 1);
    QCOMPARE(captured.last().at(0).toInt(), 7);
    QCOMPARE(captured.last().at(1).toString(), QString()); // no picture yet
    c->ConnectDataBroker();
    turn();
    fm->advance(500);
    c->Snapshot(8);
    turn();
    const QString url = captured.last().at(1).toString();
    QVERIFY(url.startsWith(QLatin1String("data:image/jpeg;base64,")));
    QImage img;
    QVERIFY(img.loadFromData(QByteArray::fromBase64(url.mid(url.indexOf(QLatin1Char(',')) + 1).toLatin1())));
    QCOMPARE(img.size(), QSize(640, 360));
    QVERIFY(near(centre(img), fm->fixture().camera(QStringLiteral("C_3"))->colour));
}

void TstMediaStandin::saveSnapshot_data()
{
    QTest::addColumn<QString>("folder"); // "ok", "missing", "readonly", "full"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << "ok" << "snap 1" << "jpg" << true << true;
    QTest::newRow("saved as PNG") << "ok" << "snap" << "png" << true << true;
    QTest::newRow("no frame yet") << "ok" << "snap" << "jpg" << false << false;
    QTest::newRow("slash in the name") << "ok" << "../snap" << "jpg" << true << false;
    QTest::newRow("NUL in the name") << "ok" << QStringLiteral("sn") + QChar(0) + QStringLiteral("ap") << "jpg" << true << false;
    QTest::newRow("slash in the format") << "ok" << "snap" << "/jpg" << true << false;
    QTest::newRow("unknown format") << "ok" << "snap" << "xyz" << true << false;
    QTest::newRow("folder missing") << "missing" << "snap" << "jpg" << true << false;
    QTest::newRow("read-only folder") << "readonly" << "snap" << "jpg" << true << false;
    // 640 x 360 x 3 bytes of BMP into a 64 KiB file system.
    QTest::newRow("disk full") << "full" << "snap" << "bmp" << true << false;
}

void TstMediaStandin::saveSnapshot()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(bool, frame);
    QFETCH(bool, saved);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("shots"));
    QVERIFY(QDir().mkpath(dir));
    bool mounted = false;
    if (folder == QLatin1String("readonly")) {
        // Tests run as root, for whom permission bits do not stop a write: a read-only bind mount does.
        mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), dir, dir}) == 0
                  && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), dir}) == 0;
        if (!mounted) {
            QProcess::execute(QStringLiteral("umount"), {dir});
            QSKIP("no bind mounts here");
        }
    } else if (folder == QLatin1String("full")) {
        mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir}) == 0;
        if (!mounted)
            QSKIP("no tmpfs mounts here");
    }
    // Unmounted on every way out, before the temporary folder goes.
    struct Unmount
    {
        QString dir;
        ~Unmount()
        {
            if (!dir.isEmpty())
                QProcess::execute(QStringLiteral("umount"), {dir});
        }
    } unmount{mounted ? dir : QString()};
    auto c = liveCell(QStringLiteral("C_1"));
    if (frame) {
        c->ConnectDataBroker();
        turn();
        fm->advance(100);
    }
    QSignalSpy done(c.get(), &ViewCell::snapshotSaved);
    const QString target = folder == QLatin1String("missing") ? tmp.filePath(QStringLiteral("none")) : dir;
    c->SaveSnapshot(target, name, format, 90);
    QCOMPARE(done.count(), 0);
    turn();
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.last().at(0).toBool(), saved);
    const QStringList left = QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    QStringList everywhere = QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    everywhere.removeAll(QStringLiteral("shots"));
    QVERIFY2(everywhere.isEmpty(), qPrintable(everywhere.join(QLatin1Char(','))));
    if (!saved) {
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(','))));
        return;
    }
    QCOMPARE(left, QStringList{name + QLatin1Char('.') + format});
    QCOMPARE(done.last().at(1).toString(), QDir(dir).filePath(name + QLatin1Char('.') + format));
    QImage img(QDir(dir).filePath(left.first()));
    QCOMPARE(img.size(), QSize(640, 360));
    QVERIFY(near(centre(img), fm->fixture().camera(QStringLiteral("C_1"))->colour));
}

void TstMediaStandin::decoderWalksBackThroughKeyFrames()
{
    // Backwards over two key-frame groups gives the same pictures as forwards.
    ClipDecoder fwd(qEnvironmentVariable("KESL_STREAM_CLIPS") + QStringLiteral("/C_1_s1.mp4"));
    ClipDecoder bwd(fwd.path());
    QString error;
    QVERIFY2(fwd.open(&error) && bwd.open(&error), qPrintable(error));
    QCOMPARE(fwd.frameCount(), 250);
    QList<QImage> forward;
    for (int i = 20; i <= 60; ++i) {
        YuvFramePtr f = fwd.frame(i, false, &error);
        QVERIFY2(f, qPrintable(error));
        forward.append(f->toImage());
    }
    const qint64 before = bwd.decodedCount();
    for (int i = 60; i >= 20; --i) {
        YuvFramePtr f = bwd.frame(i, true, &error);
        QVERIFY2(f, qPrintable(error));
        QVERIFY2(f->toImage() == forward.at(i - 20), qPrintable(QString::number(i)));
    }
    // Each group decoded about once, not once per picture.
    QVERIFY2(bwd.decodedCount() - before < 3 * 25 + 20, qPrintable(QString::number(bwd.decodedCount() - before)));
    QVERIFY(!bwd.frame(250, false, &error));
    QVERIFY(error.contains(QLatin1String("no picture 250")));
}

void TstMediaStandin::picturesAtTheirSize()
{
    // Pictures of two shapes converted in turn on one thread, at their own size and scaled: each
    // comes at the size asked, in its own colours (a conversion made for one shape is never used
    // for another).
    ClipDecoder clip(qEnvironmentVariable("KESL_STREAM_CLIPS") + QStringLiteral("/C_1_s1.mp4"));
    QString error;
    QVERIFY2(clip.open(&error), qPrintable(error));
    const YuvFramePtr shot = clip.frame(30, false, &error);
    QVERIFY2(shot, qPrintable(error));
    const QImage whole = shot->toImage();
    QCOMPARE(whole.size(), QSize(640, 360));
    const YuvFramePtr grey = YuvFrame::filled(QSize(320, 180), 128, 128, 128);
    const YuvFramePtr blue = YuvFrame::filled(QSize(64, 48), 41, 240, 110);
    QVERIFY(grey && blue);
    const struct
    {
        YuvFramePtr frame;
        QSize asked, size;
    } rows[] = {
        {shot, QSize(364, 203), QSize(364, 203)}, {grey, QSize(), QSize(320, 180)},
        {shot, QSize(), QSize(640, 360)},         {blue, QSize(364, 203), QSize(364, 203)},
        {grey, QSize(100, 0), QSize(320, 180)},   {shot, QSize(161, 91), QSize(161, 91)},
        {blue, QSize(), QSize(64, 48)},           {shot, QSize(364, 203), QSize(364, 203)},
    };
    for (const auto &r : rows) {
        const QImage img = r.frame->toImage(r.asked);
        const QString row = QStringLiteral("%1x%2 as %3x%4")
                                .arg(r.frame->width)
                                .arg(r.frame->height)
                                .arg(r.asked.width())
                                .arg(r.asked.height());
        QVERIFY2(img.size() == r.size, qPrintable(row));
        if (r.frame == shot) {
            // the whole picture scaled, not a part of it: over a 4 x 4 grid, each part's mean
            // colour is the one of that part of the picture at its own size (the frame number at
            // the top left makes the parts differ)
            const QImage want = whole.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (int by = 0; by < 4; ++by)
                for (int bx = 0; bx < 4; ++bx) {
                    const QRect part(bx * img.width() / 4, by * img.height() / 4, img.width() / 4, img.height() / 4);
                    QVERIFY2(near(meanColour(img, part), meanColour(want, part), 4),
                             qPrintable(row + QStringLiteral(" part %1,%2").arg(bx).arg(by)));
                }
        } else {
            const QColor want = r.frame == grey ? QColor(128, 128, 128) : QColor(0, 0, 255);
            for (const QPoint &at : {QPoint(0, 0), QPoint(img.width() - 1, img.height() - 1)})
                QVERIFY2(near(img.pixelColor(at), want, 12), qPrintable(row));
        }
    }
}

void TstMediaStandin::lookAheadWaitsForItemsOpening()
{
    // While another item is still opening its clip (a pipe nobody writes to yet: its open waits),
    // an item already playing keeps one picture decoded ahead; once that open is over, its batch.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("opening.mp4"));
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString clip = qEnvironmentVariable("KESL_STREAM_CLIPS") + QStringLiteral("/C_1_s1.mp4");
    auto opening = std::make_unique<MediaWorker>();
    opening->prepare(pipe, 0);
    bool released = false;
    // Opening the pipe for writing waits for its reader; closing it empty ends that open in failure.
    const auto release = [&] {
        if (!std::exchange(released, true))
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY));
    };
    const auto releaseOnFailure = qScopeGuard(release);
    MediaWorker playing;
    playing.prepare(clip, 0);
    QString error;
    // Four periods of play: each picture taken asks the thread for more.
    for (int seq = 0; seq < 4; ++seq)
        QVERIFY2(playing.decode(clip, seq, false, &error), qPrintable(error));
    // A request waiting for the thread comes after every look-ahead asked for before it; going
    // back to picture 0 decodes it once more (its own key frame).
    QVERIFY2(playing.decode(clip, 0, true, &error), qPrintable(error));
    // Pictures 0 to 3, at most one ahead, picture 0 again.
    QVERIFY2(playing.decoded() <= 4 + 1 + 1, qPrintable(QString::number(playing.decoded())));

    release();
    opening.reset(); // its thread has given up on the pipe
    const qint64 before = playing.decoded();
    // From picture 0 on to 4 (four pictures), then the whole batch ahead.
    QVERIFY2(playing.decode(clip, 4, false, &error), qPrintable(error));
    QTRY_VERIFY2_WITH_TIMEOUT(playing.decoded() >= before + 4 + 8, qPrintable(QString::number(playing.decoded() - before)),
                              30000);
}

void TstMediaStandin::playbackLocations_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("plays");
    const int darwin = ViewCell::PlaybackTypeDarwin, localDb = ViewCell::PlaybackTypeLocalDB;
    QTest::newRow("server location") << 1 << "" << darwin << true;
    QTest::newRow("station location over its relay path") << 7 << "/{S_2}/{S_3}" << darwin << true;
    QTest::newRow("station location without the relay path") << 7 << "" << darwin << false;
    QTest::newRow("station location on another relay path") << 7 << "/{S_2}" << darwin << false;
    QTest::newRow("local database under its folder") << 8 << "LDB_1" << localDb << true;
    QTest::newRow("local database asked from the server") << 8 << "LDB_1" << darwin << false;
    QTest::newRow("server location asked from the local database") << 1 << "" << localDb << false;
}

void TstMediaStandin::playbackLocations()
{
    QFETCH(int, location);
    QFETCH(QString, relay);
    QFETCH(int, type);
    QFETCH(bool, plays);
    auto c = playbackCell(location, at("10:00:10"), relay);
    c->setProperty("playbackType", type);
    QSignalSpy state(c.get(), &ViewCell::playStateChanged);
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    c->Play();
    turn();
    fm->advance(100);
    QCOMPARE(ints(state).first(), plays ? int(ViewCell::PlayState_Playing) : int(ViewCell::PlayState_Stop));
    QCOMPARE(presented.count() > 0, plays);
    const QString result = fm->callLog().last().toMap().value(QStringLiteral("result")).toString();
    QVERIFY2(plays ? result == QLatin1String("accepted") : result.contains(QLatin1String("not served")), qPrintable(result));
}

void TstMediaStandin::hooks()
{
    // A slow server: Connected only when the delay has passed on the media clock.
    fm->connectDelay(300);
    auto c = liveCell(QStringLiteral("C_1"));
    c->setProperty("jsonRulesResponse", QStringLiteral(R"({"rules":[{"name":"zone 1"}]})"));
    c->setProperty("humanDetectionAreaResponse", QStringLiteral("not json"));
    QSignalSpy status(c.get(), &ViewCell::connectStatusChanged);
    QSignalSpy metadata(c.get(), &ViewCell::metadataChanged);
    c->ConnectDataBroker();
    turn();
    fm->advance(299);
    QCOMPARE(ints(status), QList<int>{ViewCell::ConnStatusConnecting});
    fm->advance(1);
    turn();
    QCOMPARE(ints(status), (QList<int>{ViewCell::ConnStatusConnecting, ViewCell::ConnStatusConnected}));
    // Settings apply at the connect: the rules as parsed JSON, the fixture's rule tree.
    QCOMPARE(c->property("jsonRules").toMap().value(QStringLiteral("rules")).toList().first().toMap()
                 .value(QStringLiteral("name")).toString(), QStringLiteral("zone 1"));
    QVERIFY(!c->property("humanDetectionArea").isValid());
    QCOMPARE(c->property("rules").toMap().value(QStringLiteral("type")).toString(), QStringLiteral("crossline"));
    QCOMPARE(c->property("bitrate").toDouble(), 512000.0);

    const int before = metadata.count();
    fm->pushMetadata(QStringLiteral("C_1"), {QVariantMap{{QStringLiteral("type"), QStringLiteral("motion")}}});
    fm->pushMetadata(QStringLiteral("C_2"), {QVariantMap{{QStringLiteral("type"), QStringLiteral("other")}}});
    turn();
    QCOMPARE(metadata.count(), before + 1);
    QCOMPARE(c->property("metadata").toList().first().toMap().value(QStringLiteral("type")).toString(),
             QStringLiteral("motion"));

    fm->setStreamFacts(QStringLiteral("C_1"), {{QStringLiteral("fisheyeDewarp"), true}, {QStringLiteral("codec"), QStringLiteral("HEVC")}});
    turn();
    QVERIFY(c->property("fisheyeDewarp").toBool());
    QCOMPARE(c->property("codec").toString(), QStringLiteral("HEVC"));

    // The call log keeps every command with the settings of that moment.
    c->DisconnectDataBroker();
    const QVariantList log = fm->callLog();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.last().toMap().value(QStringLiteral("call")).toString(), QStringLiteral("DisconnectDataBroker"));
    const QVariantMap props = log.first().toMap().value(QStringLiteral("properties")).toMap();
    QCOMPARE(props.value(QStringLiteral("username")).toString(), QStringLiteral("admin"));
    QCOMPARE(props.value(QStringLiteral("rtspPort")).toInt(), 3454);
    fm->clearCallLog();
    QVERIFY(fm->callLog().isEmpty());
}

void TstMediaStandin::xmlRules_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tree"); // JSON of the rules; empty: no rules
    QTest::addColumn<QString>("logged");
    const QString soap = QStringLiteral(
        R"(<?xml version="1.0"?><env:Envelope xmlns:env="e" xmlns:tan="a" xmlns:tt="t"><env:Body>)"
        R"(<tan:GetRulesResponse>%1</tan:GetRulesResponse></env:Body></env:Envelope>)");
    const QString rule = QStringLiteral(
        R"(<tan:Rule Name="%1" Type="LineDetection"><tt:Parameters><tt:ElementItem Name="Segments">)"
        R"(<tt:Polyline><tt:Point x="100" y="200"/><tt:Point x="300" y="400"/></tt:Polyline></tt:ElementItem>)"
        R"(<tt:SimpleItem Name="Direction" Value="Any"/></tt:Parameters></tan:Rule>)");
    const QString ruleTree = QStringLiteral(
        R"({"@Name":"%1","@Type":"LineDetection","tt:Parameters":{"tt:ElementItem":{"@Name":"Segments",)"
        R"("tt:Polyline":{"tt:Point":[{"@x":"100","@y":"200"},{"@x":"300","@y":"400"}]}},)"
        R"("tt:SimpleItem":{"@Name":"Direction","@Value":"Any"}}})");
    const QString body = QStringLiteral(R"({"env:Envelope":{"env:Body":{"tan:GetRulesResponse":{"tan:Rule":%1}}}})");
    QTest::newRow("one rule") << soap.arg(rule.arg("L1")) << body.arg(ruleTree.arg("L1")) << QString();
    QTest::newRow("two rules of a group") << soap.arg(rule.arg("L1") + rule.arg("L2"))
                                          << body.arg(QLatin1Char('[') + ruleTree.arg("L1") + QLatin1Char(',')
                                                      + ruleTree.arg("L2") + QLatin1Char(']'))
                                          << QString();
    QTest::newRow("text, text beside attributes")
        << QStringLiteral(R"(<Rules><Rule Name="F"> <Note>a &amp; b</Note> </Rule><wsnt:Topic xmlns:wsnt="w" D="x">)"
                          R"(tns1:RuleEngine/LineDetector/KRVN_Crossed</wsnt:Topic></Rules>)")
        << QStringLiteral(R"({"Rules":{"Rule":{"@Name":"F","Note":"a & b"},)"
                          R"("wsnt:Topic":{"@D":"x","#text":"tns1:RuleEngine/LineDetector/KRVN_Crossed"}}})")
        << QString();
    QTest::newRow("empty document") << QStringLiteral("<?xml version=\"1.0\"?>") << QString()
                                    << QStringLiteral("not read");
    QTest::newRow("malformed") << QStringLiteral("<Rules><Rule></Rules>") << QString() << QStringLiteral("not read");
    QTest::newRow("truncated") << soap.arg(rule.arg("L1")).left(180) << QString() << QStringLiteral("not read");
    QTest::newRow("undeclared entity") << QStringLiteral("<Rules>&evil;</Rules>") << QString()
                                       << QStringLiteral("not read");
    QTest::newRow("too deep") << QStringLiteral("<a>").repeated(XmlTree::MaxDepth + 1) + QStringLiteral("</a>").repeated(XmlTree::MaxDepth + 1)
                              << QString() << QStringLiteral("nest deeper");
}

void TstMediaStandin::xmlRules()
{
    QFETCH(QString, xml);
    QFETCH(QString, tree);
    QFETCH(QString, logged);
    auto c = liveCell(QStringLiteral("C_1"));
    QSignalSpy presented(c.get(), &ViewCell::oneFramePresented);
    QSignalSpy rules(c.get(), &ViewCell::rulesChanged);
    c->setProperty("rulesResponse", xml);
    g_messages.clear();
    c->ConnectDataBroker();
    turn();
    fm->advance(200);
    turn();
    QCOMPARE(rules.count(), 1);
    if (tree.isEmpty()) {
        QVERIFY(!c->property("rules").isValid());
        QVERIFY2(g_messages.filter(QStringLiteral("kesl.media analytics rules of camera \"C_1\" not read")).size() == 1
                     && g_messages.filter(logged).size() == 1,
                 qPrintable(g_messages.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(QJsonDocument::fromVariant(c->property("rules")).toJson(QJsonDocument::Compact),
                 QJsonDocument::fromJson(tree.toUtf8()).toJson(QJsonDocument::Compact));
        QVERIFY(g_messages.filter(QStringLiteral("not read")).isEmpty());
    }
    // Bad rules leave the picture alone; new rules while it plays apply at once, and without a
    // response the fixture's rule tree is back.
    QVERIFY(presented.count() > 0);
    QCOMPARE(c->connectStatus(), int(ViewCell::ConnStatusConnected));
    c->setProperty("rulesResponse", QStringLiteral("<Rules><Rule Name=\"N\"/></Rules>"));
    turn();
    QCOMPARE(rules.count(), 2);
    QCOMPARE(c->property("rules").toMap().value(QStringLiteral("Rules")).toMap().value(QStringLiteral("Rule")).toMap()
                 .value(QStringLiteral("@Name")).toString(), QStringLiteral("N"));
    c->setProperty("rulesResponse", QString());
    turn();
    QCOMPARE(c->property("rules").toMap().value(QStringLiteral("type")).toString(), QStringLiteral("crossline"));
    const int frames = presented.count();
    fm->advance(200);
    QVERIFY(presented.count() > frames);
}

void TstMediaStandin::streamData()
{
    auto c1 = liveCell(QStringLiteral("C_1"));
    auto c1b = liveCell(QStringLiteral("C_1"), 2);
    auto c2 = liveCell(QStringLiteral("C_2"));
    for (auto *c : {c1.get(), c1b.get(), c2.get()})
        c->ConnectDataBroker();
    turn();
    fm->advance(100);
    turn();
    QSignalSpy changed1(c1.get(), &ViewCell::metadataChanged);
    QSignalSpy changed2(c2.get(), &ViewCell::metadataChanged);
    const QVariantMap metj{{QStringLiteral("Tag"), QStringLiteral("Event")}};
    const QVariantList alerts{QVariantList{QVariantMap{{QStringLiteral("x"), 0.5}, {QStringLiteral("y"), 0.5}}}};
    fm->pushStreamData(QStringLiteral("C_1"), {{QStringLiteral("metj"), metj},
                                               {QStringLiteral("motionDetectionAlerts"), alerts},
                                               {QStringLiteral("unknown"), 1}});
    // On a later turn, like the stream: nothing changed inside the call.
    QCOMPARE(changed1.count(), 0);
    turn();
    QCOMPARE(changed1.count(), 1);
    QCOMPARE(changed2.count(), 0);
    for (auto *c : {c1.get(), c1b.get()}) {
        QCOMPARE(c->property("metj").toMap(), metj);
        QCOMPARE(c->property("motionDetectionAlerts").toList(), alerts);
    }
    QVERIFY(!c2->property("metj").isValid());
    // Members the record leaves out keep their value.
    fm->pushStreamData(QStringLiteral("C_1"), {{QStringLiteral("metadata"), QVariantMap{{QStringLiteral("a"), 1}}}});
    turn();
    QCOMPARE(c1->property("metj").toMap(), metj);
    QCOMPARE(c1->property("metadata").toMap().value(QStringLiteral("a")).toInt(), 1);
    // A stopped item shows no camera and takes nothing.
    c1->DisconnectDataBroker();
    turn();
    fm->pushStreamData(QStringLiteral("C_1"), {{QStringLiteral("metj"), QVariantMap()}});
    turn();
    QCOMPARE(c1->property("metj").toMap(), metj);
    QVERIFY(c1b->property("metj").toMap().isEmpty());
}

void TstMediaStandin::fixtureReplacedUnderAPlayingItem()
{
    auto live = liveCell(QStringLiteral("C_1"));
    auto recorded = playbackCell(1, at("10:00:10"));
    QSignalSpy status(live.get(), &ViewCell::connectStatusChanged);
    QSignalSpy state(recorded.get(), &ViewCell::playStateChanged);
    live->ConnectDataBroker();
    recorded->Play();
    turn();
    fm->advance(200);
    // The same network without camera C_1 and its locations.
    QFile in(fixtureFile);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject cams = root.value(QStringLiteral("cameras")).toObject();
    cams.remove(QStringLiteral("C_1"));
    root.insert(QStringLiteral("cameras"), cams);
    QJsonObject locs = root.value(QStringLiteral("locations")).toObject();
    for (const QString &k : locs.keys())
        if (locs.value(k).toObject().value(QStringLiteral("camera")).toString() == QLatin1String("C_1"))
            locs.remove(k);
    root.insert(QStringLiteral("locations"), locs);
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("fixture.json")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
    out.close();
    QVERIFY2(fm->loadFixture(out.fileName()), qPrintable(fm->lastError()));
    fm->advance(200);
    turn();
    QCOMPARE(ints(status).last(), int(ViewCell::ConnStatusDisconnected));
    QCOMPARE(ints(state).last(), int(ViewCell::PlayState_Stop));
}

QTEST_MAIN(TstMediaStandin)
#include "tst_media_standin.moc"
