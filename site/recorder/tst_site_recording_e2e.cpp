// The site's recorder program end to end: two cameras of the stream fixture served live by a real
// media server on 127.0.0.1, recorded by kesl_site_recorder into real day databases, read back
// through the engine's interval query and played back by the media server from the storage through
// the client's network back end, picture by picture against the clip; one camera taken off the
// network for 5 s on the way.
#include "ClipDecoder.h"
#include "MediaServer.h"
#include "NetworkStream.h"
#include "SiteProtocol.h"
#include "SiteRecorderPaths.h"
#include "SiteServer.h"
#include "SiteStorage.h"
#include "SqliteRows.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <tuple>

namespace {
using Span = SiteStorage::Interval;

qint64 lengthOf(const Span &s)
{
    return s.endMs - s.startMs;
}

QVector<Span> intervalsOf(const QString &storage, const QString &node, QString *error)
{
    SiteStorage s(storage);
    return s.intervals(node, error);
}

QString describe(const QVector<Span> &spans)
{
    QStringList s;
    for (const Span &i : spans)
        s << QStringLiteral("%1 ms%2").arg(lengthOf(i)).arg(i.recording ? " (recording)" : "");
    return s.join(QStringLiteral(", "));
}

// The location of the first camera's local database and where it is mounted.
constexpr int kLocalDatabase = 39;
constexpr const char *kMount = "LDB_1";

// A camera's recording location number at the playback address: camera "C_<n+1>".
int locationOf(const QString &camera)
{
    return camera.mid(2).toInt() - 1;
}

QByteArray packed(const YuvFrame &f)
{
    QByteArray b(f.packedSize(), Qt::Uninitialized);
    f.copyTo(reinterpret_cast<uchar *>(b.data()));
    return b;
}

// Whether a picture's centre shows the camera's colour, within what the coding changes of it.
bool centreIs(const NetworkStream::Frame &f, const QColor &colour, QString *why)
{
    const QImage picture = f.picture->toImage();
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    if (qAbs(centre.red() - colour.red()) <= 10 && qAbs(centre.green() - colour.green()) <= 10 &&
        qAbs(centre.blue() - colour.blue()) <= 10)
        return true;
    *why = centre.name() + QStringLiteral(" for ") + colour.name();
    return false;
}

// The cameras' event schedules.
const QJsonArray kFirstEvents{
    QJsonObject{{"type", "motion"}, {"everySeconds", 4}, {"atSecond", 1}, {"lengthSeconds", 2}},
    QJsonObject{{"type", "alarm"}, {"everySeconds", 5}, {"atSecond", 2}, {"lengthSeconds", 1}}};
const QJsonArray kSecondEvents{QJsonObject{{"type", "motion"}, {"everySeconds", 3}, {"atSecond", 0}, {"lengthSeconds", 3}}};

QVector<SiteEventSchedule> scheduleOf(const QJsonArray &events)
{
    QVector<SiteEventSchedule> out;
    SiteEvents::parseSchedule(events, &out);
    return out;
}

// What a playback request gave the client's network back end: the pictures it decoded, or how
// the stream ended.
struct Played
{
    QVector<NetworkStream::Frame> frames;
    bool ended = false;
    int stopCode = 0;
    QString why;
};
} // namespace

class tst_site_recording_e2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void unwritableStorageExitsAtStart_data();
    void unwritableStorageExitsAtStart();
    void badEventScheduleExitsAtStart();
    void recordsEachCamera();
    void writesEachCamerasEventsIntoItsDayDatabase();
    void eventSearchFindsTheScheduledEvents();
    void motionSearchCutsTheRecordingIntoActivities();
    void smartSearchIIFindsTheCrossingsInTheSearchedCells();
    void playsARecordedSecondFrameExact();
    void playsBackwardAtTwiceTheSpeed();
    void playsALocalDatabaseFromTheStorage();
    void followsLiveFromPastTheEnd();
    void refusesBadPlaybackRequests_data();
    void refusesBadPlaybackRequests();
    void gapsAStoppedStream();
    void recoversAKilledRecorder();
    void recyclesTheOldestDaysOfAFullFolder();

private:
    QStringList recorderArgs(const QString &storage) const
    {
        return {QStringLiteral("--fixture"), m_fixtureFile, QStringLiteral("--media-port"),
                QString::number(m_port), QStringLiteral("--storage"), storage};
    }
    QString playbackPath(const QString &camera, qint64 start, int speed, int dir) const
    {
        return QStringLiteral("/Media/Playback?location=%1&relay=&start=%2&speed=%3&dir=%4&type=darwin")
            .arg(locationOf(camera))
            .arg(start)
            .arg(speed)
            .arg(dir);
    }
    // Plays a recording through the client's network back end until `count` pictures came, the
    // stream ended or the time ran out.
    Played play(const QString &path, int count, int timeoutMs);
    // A picture of known clip number in a recorded interval: each live stream the recorder takes
    // starts at the clip's first picture, and the camera stamps its pictures one frame period apart.
    struct Anchor
    {
        qint64 cameraMs = 0;
        int index = -1;
    };
    // The interval's first picture, one of the clip's key frames (a recorder that came late to the
    // stream starts at a later one); no anchor, and *why, when it is none of them.
    Anchor anchorOf(const Span &interval, QString *why);
    // The clip picture a played one must be: the camera time since the anchor tells its number; the
    // clip loops.
    int clipIndex(const Anchor &a, const NetworkStream::Frame &f) const
    {
        const qint64 since = f.cameraTime - a.cameraMs;
        const int n = m_clip->frameCount();
        return int(((a.index + qRound64(double(since) / m_frameMs)) % n + n) % n);
    }
    bool isClipPicture(const NetworkStream::Frame &f, int index, QString *why) const;

    // Starts the recorder and waits for its "recording <n> cameras" line; false when it ended or
    // did not say so in time.
    bool startRecorder(const QStringList &args);
    // Runs f on the media server's thread; returns once it ran.
    template <typename F>
    void onServer(F f)
    {
        QMetaObject::invokeMethod(&m_server, f, Qt::BlockingQueuedConnection);
    }
    bool stopRecorder();

    QTemporaryDir m_dir;
    QString m_fixtureFile;
    QString m_clips;
    QStringList m_cameras;
    QString m_unrecorded; // a camera of the fixture that has no main stream: never recorded
    QString m_user, m_password;
    // The media server runs on a thread of its own: what the cases compute meanwhile (a clip's pictures
    // decoded to compare, the storage read) never holds up the live streams the recorder takes, which
    // a recorder takes as stopped after two seconds without a picture.
    QThread m_serverThread;
    MediaServer m_server;
    quint16 m_port = 0;
    QString m_storage;
    QProcess m_recorder;
    QByteArray m_said; // what the recorder wrote on its standard output since its last start
    Span m_recorded; // the first camera's interval after the first 20 s
    std::unique_ptr<ClipDecoder> m_clip; // the first camera's clip
    QColor m_colour;
    double m_frameMs = 40;
    Anchor m_anchor; // of the first camera's first interval
};

void tst_site_recording_e2e::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile f(QString::fromLocal8Bit(qgetenv("KESL_STREAM_FIXTURE_FILE")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    // The first two cameras with a main stream, and a third whose only stream is another one.
    StreamFixture all;
    QCOMPARE(all.load(QJsonDocument(doc).toJson()), QString());
    const QJsonObject fixtureCameras = doc.value(QStringLiteral("cameras")).toObject();
    QJsonObject cameras;
    for (auto it = all.cameras.constBegin(); it != all.cameras.constEnd(); ++it) {
        if (!it->stream(1) || !it->station.isEmpty())
            continue;
        if (m_cameras.size() < 2) {
            m_cameras << it.key();
            // Events often enough that the 20 s of recording hold several of each.
            QJsonObject camera = fixtureCameras.value(it.key()).toObject();
            camera.insert(QStringLiteral("events"), m_cameras.size() == 1 ? kFirstEvents : kSecondEvents);
            cameras.insert(it.key(), camera);
        } else if (m_unrecorded.isEmpty()) {
            m_unrecorded = it.key();
            QJsonObject camera = fixtureCameras.value(it.key()).toObject();
            QJsonObject stream = camera.value(QStringLiteral("streams")).toArray().first().toObject();
            stream.insert(QStringLiteral("index"), 2);
            camera.insert(QStringLiteral("streams"), QJsonArray{stream});
            cameras.insert(it.key(), camera);
        }
    }
    QCOMPARE(m_cameras.size(), 2);
    QVERIFY(!m_unrecorded.isEmpty());
    doc.insert(QStringLiteral("cameras"), cameras);
    // None of the fixture's own recordings (this site makes its own), but a local database of the
    // first camera, mounted at kMount: location kLocalDatabase.
    doc.insert(QStringLiteral("locations"),
               QJsonObject{{QStringLiteral("Loc%1").arg(kLocalDatabase + 1),
                            QJsonObject{{QStringLiteral("camera"), m_cameras[0]},
                                        {QStringLiteral("mountPath"), QLatin1String(kMount)},
                                        {QStringLiteral("intervals"), QJsonArray()}}}});
    m_fixtureFile = m_dir.filePath(QStringLiteral("streams.json"));
    QFile out(m_fixtureFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(doc).toJson());
    out.close();

    QString error;
    QVERIFY2(m_server.loadFixture(m_fixtureFile, &error), qPrintable(error));
    QVERIFY(!m_server.fixture().servers.isEmpty() && !m_server.fixture().servers.first().users.isEmpty());
    m_user = m_server.fixture().servers.first().users.first().name;
    m_password = m_server.fixture().servers.first().users.first().password;
    const QString clips = QString::fromLocal8Bit(qgetenv("KESL_STREAM_CLIPS"));
    m_clips = clips;
    m_server.setClipFolder(clips);
    m_storage = m_dir.filePath(QStringLiteral("storage"));
    m_server.setStorage(m_storage);
    m_server.moveToThread(&m_serverThread);
    m_serverThread.start();
    bool listening = false;
    onServer([&] { listening = m_server.listenOn(QStringLiteral("127.0.0.1"), &error); });
    QVERIFY2(listening, qPrintable(error));
    m_port = m_server.serverPort();

    const FixtureCamera *first = m_server.fixture().camera(m_cameras[0]);
    m_colour = first->colour;
    m_frameMs = 1000.0 / first->stream(1)->fps;
    m_clip = std::make_unique<ClipDecoder>(clips + QLatin1Char('/') + StreamFixture::clipName(m_cameras[0], 1));
    QVERIFY2(m_clip->open(&error), qPrintable(error));

    // The recorder's lines (a stream it took as stopped, a refused packet, a sanitizer's report) go
    // into this test's output as they come, and so does an end the cases did not ask for.
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_recorder, &QProcess::readyReadStandardOutput, this, [this] {
        const QByteArray more = m_recorder.readAllStandardOutput();
        m_said += more;
        for (const QByteArray &line : more.split('\n'))
            if (!line.isEmpty())
                qInfo("recorder: %s", line.constData());
    });
    connect(&m_recorder, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [](int code, QProcess::ExitStatus status) {
                qInfo("recorder: ended, %s, exit code %d", status == QProcess::NormalExit ? "normal exit" : "crashed", code);
            });
}

void tst_site_recording_e2e::cleanupTestCase()
{
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished(10000);
    }
    if (m_serverThread.isRunning()) {
        // Back to this thread, its connections and their timers with it, before the thread ends.
        QThread *here = QThread::currentThread();
        onServer([this, here] {
            m_server.close();
            m_server.moveToThread(here);
        });
        m_serverThread.quit();
        m_serverThread.wait();
    }
}

void tst_site_recording_e2e::unwritableStorageExitsAtStart_data()
{
    QTest::addColumn<QString>("storage");
    // Files where folders should be: no user, root included, can write there.
    QFile file(m_dir.filePath(QStringLiteral("a-file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    QTest::newRow("a file in its place") << file.fileName();
    QTest::newRow("below a file") << file.fileName() + QStringLiteral("/recordings");
}

void tst_site_recording_e2e::unwritableStorageExitsAtStart()
{
    QFETCH(QString, storage);
    QProcess p;
    p.start(QString::fromUtf8(KESL_SITE_RECORDER), recorderArgs(storage));
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(storage), qPrintable(lines[0]));
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QFile kept(m_dir.filePath(QStringLiteral("a-file")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void tst_site_recording_e2e::badEventScheduleExitsAtStart()
{
    QFile f(m_fixtureFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    QJsonObject cameras = doc.value(QStringLiteral("cameras")).toObject();
    QJsonObject camera = cameras.value(m_cameras[1]).toObject();
    camera.insert(QStringLiteral("events"),
                  QJsonArray{QJsonObject{{"type", "motion"}, {"everySeconds", 4}, {"atSecond", 4}, {"lengthSeconds", 1}}});
    cameras.insert(m_cameras[1], camera);
    doc.insert(QStringLiteral("cameras"), cameras);
    QFile bad(m_dir.filePath(QStringLiteral("bad-events.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QJsonDocument(doc).toJson());
    bad.close();
    const QString storage = m_dir.filePath(QStringLiteral("never-made"));
    QProcess p;
    p.start(QString::fromUtf8(KESL_SITE_RECORDER), {QStringLiteral("--fixture"), bad.fileName(), QStringLiteral("--media-port"),
                                                    QString::number(m_port), QStringLiteral("--storage"), storage});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList{QStringLiteral("kesl_site_recorder: camera %1: event schedule 0: \"atSecond\" is not a "
                                               "whole number below \"everySeconds\"").arg(m_cameras[1])});
    QVERIFY(!QFileInfo::exists(storage)); // refused before anything was written
}

// While each camera recorded, the recorder wrote its schedule's events into the day database of the
// camera's location: every start on the schedule from the recording's start to its newest picture
// is there once, with its type and length, and the engine's event search finds the same.
void tst_site_recording_e2e::writesEachCamerasEventsIntoItsDayDatabase()
{
    QVERIFY(m_recorder.state() == QProcess::Running);
    const QVector<QVector<SiteEventSchedule>> schedules{scheduleOf(kFirstEvents), scheduleOf(kSecondEvents)};
    for (int n = 0; n < m_cameras.size(); ++n) {
        const QString &camera = m_cameras[n];
        QString error;
        const Span recorded = intervalsOf(m_storage, camera, &error).value(0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The rows of the camera's day databases, read as SQLite files.
        QStringList rows;
        QDirIterator it(SiteStorage::mediaFolder(m_storage), {QStringLiteral("*.db")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo db(it.next());
            // "<location>-<friendly name>": the camera's location and its id
            if (db.dir().dirName() == SiteStorage::locationName(camera) + QLatin1Char('-') + camera)
                rows += rowsOf(db.filePath(), "SELECT recordtime * 1000 + recordtimemsec, eventid, value FROM event");
        }
        rows.sort();
        // Every start due from the recording's start to its newest picture, a second short of it
        // (the recorder writes them right after each picture, which the interval may show first); none
        // before the recording.
        QStringList due;
        for (const SiteEventSchedule &s : schedules[n])
            for (qint64 t : SiteEvents::startsIn(s, recorded.startMs, recorded.endMs - 1000))
                due << QStringLiteral("%1|%2|%3").arg(t).arg(s.type).arg(s.lengthMs);
        due.sort();
        QVERIFY2(due.size() >= 4, qPrintable(due.join(' ')));
        for (const QString &d : qAsConst(due))
            QVERIFY2(rows.contains(d), qPrintable(camera + QStringLiteral(": ") + d + QStringLiteral(" not in ") + rows.join(' ')));
        QVERIFY2(rows.size() <= due.size() + 2 && rows.removeDuplicates() == 0, qPrintable(rows.join(' ')));
        for (const QString &r : qAsConst(rows))
            QVERIFY2(r.section('|', 0, 0).toLongLong() > recorded.startMs, qPrintable(r));
        // The engine's event search over the storage answers the same rows.
        QStringList found;
        for (const SiteEvent &e : SiteStorage(m_storage).events(camera, 0, QDateTime::currentMSecsSinceEpoch() + 60000, {}, &error))
            found << QStringLiteral("%1|%2|%3").arg(e.startMs).arg(e.type).arg(e.endMs - e.startMs);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(found.mid(0, rows.size()) == rows, qPrintable(found.join(' ') + QStringLiteral(" / ") + rows.join(' ')));
    }
}

// The site server's event search over the storage being recorded finds each camera's scheduled
// events of the window, the oldest first, by the search views' type names; motion alone leaves the
// alarms out.
void tst_site_recording_e2e::eventSearchFindsTheScheduledEvents()
{
    SiteDescription site;
    QCOMPARE(site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    server.setStorage(m_storage);
    QString error;
    qint64 from = 0, to = std::numeric_limits<qint64>::max();
    for (const QString &camera : qAsConst(m_cameras)) {
        const Span recorded = intervalsOf(m_storage, camera, &error).value(0);
        QVERIFY2(error.isEmpty() && recorded.endMs > recorded.startMs, qPrintable(error));
        from = qMax(from, recorded.startMs + 1000);
        to = qMin(to, recorded.endMs - 1000); // the recorder writes the events up to its newest picture
    }
    QVERIFY2(to - from >= 8000, qPrintable(QString::number(to - from)));
    const QVector<QVector<SiteEventSchedule>> schedules{scheduleOf(kFirstEvents), scheduleOf(kSecondEvents)};
    struct Due
    {
        qint64 t;
        int order; // the camera's place in the site description
        QString row;
    };
    const auto orderOf = [&site](const QString &camera) {
        for (int i = 0; i < site.cameras().size(); ++i)
            if (site.cameras()[i].nodeId == camera)
                return i;
        return -1;
    };
    for (const bool motionOnly : {false, true}) {
        QVector<Due> due;
        for (int n = 0; n < m_cameras.size(); ++n)
            for (const SiteEventSchedule &s : schedules[n])
                for (qint64 t : SiteEvents::startsIn(s, from - 1, to))
                    if (!motionOnly || s.type == 1)
                        due.append({t, orderOf(m_cameras[n]),
                                    QStringLiteral("%1 %2 %3").arg(t).arg(m_cameras[n], s.type == 1 ? "Motion detection" : "Camera DI")});
        // The search orders by time, then by the site's camera order; of one camera's events starting
        // together it promises no order, so those are compared as a set (here in the order of their rows).
        const auto inOrder = [](const Due &a, const Due &b) { return std::tie(a.t, a.order) < std::tie(b.t, b.order); };
        const auto withRows = [](const Due &a, const Due &b) { return std::tie(a.t, a.order, a.row) < std::tie(b.t, b.order, b.row); };
        const auto rowsOf = [](const QVector<Due> &v) {
            QStringList rows;
            for (const Due &d : v)
                rows << d.row;
            return rows;
        };
        std::sort(due.begin(), due.end(), withRows);
        const QStringList expected = rowsOf(due);
        const QVariantMap query{{"searchID", 1}, {"devices", QVariantList{m_cameras[0], m_cameras[1]}}, {"start", from},
                                {"end", to}, {"types", motionOnly ? QVariantList{"MO"} : QVariantList{"MO", "DI"}}};
        QVariant reply;
        QVERIFY(server.answer({1, QStringLiteral("admin"), QString(), SiteProtocol::EventSearch, query}, &reply));
        QCOMPARE(reply.toMap().value("error").toString(), QString());
        QVector<Due> answered;
        for (const QVariant &v : reply.toMap().value("events").toList()) {
            const QVariantMap e = v.toMap();
            const qint64 t = e.value("timestamp").toLongLong();
            const QString camera = e.value("deviceID").toString();
            answered.append({t, orderOf(camera), QStringLiteral("%1 %2 %3").arg(t).arg(camera, e.value("eventType").toString())});
        }
        QVERIFY2(std::is_sorted(answered.begin(), answered.end(), inOrder), qPrintable(rowsOf(answered).join(", ")));
        std::sort(answered.begin(), answered.end(), withRows);
        const QStringList found = rowsOf(answered);
        QVERIFY2(expected.size() >= 6, qPrintable(expected.join(", ")));
        QVERIFY2(found == expected, qPrintable(QStringLiteral("found %1\nexpected %2").arg(found.join(", "), expected.join(", "))));
    }
}

// The site server's motion search over the storage being recorded: the camera's recording within the
// window in activities of ten seconds (the last one shorter), over the middle of the picture; an
// unknown location finds nothing.
void tst_site_recording_e2e::motionSearchCutsTheRecordingIntoActivities()
{
    SiteDescription site;
    QCOMPARE(site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    server.setStorage(m_storage);
    QString error;
    const QString camera = m_cameras[0];
    const Span recorded = intervalsOf(m_storage, camera, &error).value(0);
    QVERIFY2(error.isEmpty() && recorded.endMs - recorded.startMs > 16000, qPrintable(error));
    const qint64 from = recorded.startMs + 500;
    const auto search = [&](const QString &location) {
        QVariant reply;
        const QVariantMap query{{"key", "k"}, {"locationID", location}, {"start", from}, {"end", from + 15000}};
        if (!server.answer({1, QStringLiteral("admin"), QString(), SiteProtocol::MotionSearch, query}, &reply))
            return QStringList{"not answered"};
        QStringList out;
        for (const QVariant &v : reply.toMap().value("results").toList()) {
            const QVariantMap r = v.toMap();
            const QVariantMap region = r.value("triggerRegion").toMap(), size = r.value("srcResolution").toMap();
            out << QStringLiteral("%1-%2@%3 %4,%5,%6,%7/%8x%9")
                       .arg(r.value("startUtcTS").toLongLong() - from).arg(r.value("endUtcTS").toLongLong() - from)
                       .arg(r.value("motionUtcTS").toLongLong() - from)
                       .arg(region.value("x").toInt()).arg(region.value("y").toInt()).arg(region.value("width").toInt())
                       .arg(region.value("height").toInt()).arg(size.value("width").toInt()).arg(size.value("height").toInt());
        }
        return out;
    };
    QCOMPARE(search(QStringLiteral("Loc") + camera.mid(2)),
             (QStringList{"0-10000@5000 480,270,960,540/1920x1080", "10000-15000@12500 480,270,960,540/1920x1080"}));
    QCOMPARE(search(QStringLiteral("Loc999")), QStringList());
}

// The site's smart search II over the storage being recorded: within a window of two slots of five
// seconds, the station saw something cross for three seconds in each, in the band of the slot (of
// four bands of 16 columns, one after the other). A search finds the crossings whose band meets the
// searched cells, with those cells; a merge interval longer than the two seconds between them makes
// one of both, a minimum duration above three seconds drops them; people are the crossings whose
// band's centre the camera's person-detection area holds (the first band lies outside it), and a
// camera without one has none. Criteria that are no search are refused with the reason.
void tst_site_recording_e2e::smartSearchIIFindsTheCrossingsInTheSearchedCells()
{
    QFile file(QString::fromUtf8(KESL_SITE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    const QString camera = m_cameras[0];
    // the recorded camera detects people where C_4 of the description does
    QJsonArray cameras = doc.value("cameras").toArray();
    QJsonValue area;
    for (const QJsonValue &c : cameras)
        if (c.toObject().value("id") == "C_4" && c.toObject().value("station").toString().isEmpty())
            area = c.toObject().value("smartSearchII");
    QVERIFY(area.isObject());
    for (int i = 0; i < cameras.size(); ++i) {
        QJsonObject c = cameras.at(i).toObject();
        if (c.value("id").toString() == camera && c.value("station").toString().isEmpty()) {
            c.insert("smartSearchII", area);
            cameras.replace(i, c);
        }
    }
    doc.insert("cameras", cameras);
    SiteDescription site;
    QCOMPARE(site.parse(QJsonDocument(doc).toJson()), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    server.setStorage(m_storage);
    QString error;
    const Span recorded = intervalsOf(m_storage, camera, &error).value(0);
    const qint64 from = (recorded.startMs / 5000 + 1) * 5000;
    QVERIFY2(error.isEmpty() && recorded.endMs > from + 10000, qPrintable(error));
    const int firstBand = int(from / 5000 % 4);
    const auto bandCells = [](std::initializer_list<int> bands) {
        QVariantList cells;
        for (int i = 0; i < 64 * 64; ++i)
            cells << (std::find(bands.begin(), bands.end(), i % 64 / 16) != bands.end() ? 1 : 0);
        return cells;
    };
    // "<start>-<end> <cells seen> in <bands>" of each result, after the window's start
    const auto search = [&](const QVariantMap &changes, QString *refused) {
        QVariantMap query{{"key", "k"}, {"serial", 7}, {"locationID", QStringLiteral("Loc") + camera.mid(2)},
                          {"start", from}, {"end", from + 10000}, {"cells", bandCells({0, 1, 2, 3})},
                          {"people", false}, {"minDurationMs", 0}, {"mergeMs", 0}};
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            query.insert(it.key(), it.value());
        QVariant answer;
        if (!server.answer({1, QStringLiteral("admin"), QString(), SiteProtocol::SmartSearchII, query}, &answer))
            return QStringList{"not answered"};
        const QVariantMap reply = answer.toMap();
        *refused = reply.value("error").toString();
        QStringList out;
        if (reply.value("key") != "k" || reply.value("serial") != 7)
            out << "another search's answer";
        for (const QVariant &v : reply.value("results").toList()) {
            const QVariantMap r = v.toMap();
            const QVariantList cells = r.value("areaList").toList();
            QSet<int> bands;
            for (int i = 0; i < cells.size(); ++i)
                if (cells.at(i).toInt() == 1)
                    bands << i % 64 / 16;
            QList<int> sorted = bands.values();
            std::sort(sorted.begin(), sorted.end());
            QStringList names;
            for (int b : sorted)
                names << QString::number(b);
            out << QStringLiteral("%1-%2@%3 %4 in %5")
                       .arg(r.value("startUtcTS").toLongLong() - from).arg(r.value("endUtcTS").toLongLong() - from)
                       .arg(r.value("motionUtcTS").toLongLong() - from)
                       .arg(std::count(cells.begin(), cells.end(), QVariant(1))).arg(names.join(','));
        }
        return out;
    };
    const QString b0 = QString::number(firstBand), b1 = QString::number((firstBand + 1) % 4);
    const QString first = "0-3000@1500 512 in " + b0, second = "5000-8000@6500 512 in " + b1;
    QStringList people;
    if (firstBand != 0)
        people << first;
    if ((firstBand + 1) % 4 != 0)
        people << second;
    const struct
    {
        const char *name;
        QVariantMap changes;
        QStringList expected;
    } cases[] = {
        {"whole picture", {}, {first, second}},
        {"the first slot's band only", {{"cells", bandCells({firstBand})}}, {first}},
        {"merged over the gap", {{"mergeMs", 2001}}, {"0-8000@4000 1024 in " + (b0 < b1 ? b0 + ',' + b1 : b1 + ',' + b0)}},
        {"not merged at the gap", {{"mergeMs", 2000}}, {first, second}},
        {"shorter than the minimum", {{"minDurationMs", 3001}}, {}},
        {"people", {{"people", true}}, people},
        {"unknown location", {{"locationID", "Loc999"}}, {}},
    };
    for (const auto &c : cases) {
        QString refused;
        QCOMPARE(search(c.changes, &refused), c.expected);
        QVERIFY2(refused.isEmpty(), c.name);
    }
    // as the site describes it, the recorded camera detects no people
    SiteDescription described;
    QCOMPARE(described.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    SiteServer plain(described, &loopback);
    plain.setStorage(m_storage);
    QVariant none;
    QVERIFY(plain.answer({1, QStringLiteral("admin"), QString(), SiteProtocol::SmartSearchII,
                          QVariantMap{{"key", "k"}, {"locationID", QStringLiteral("Loc") + camera.mid(2)},
                                      {"start", from}, {"end", from + 10000}, {"cells", bandCells({0, 1, 2, 3})},
                                      {"people", true}}},
                         &none));
    QCOMPARE(none.toMap().value("results").toList().size(), 0);
    QCOMPARE(none.toMap().value("error").toString(), QString());
    QVariantList twos = bandCells({0, 1, 2, 3});
    twos[0] = 2;
    const struct
    {
        const char *name;
        QVariantMap changes;
        const char *why;
    } refusals[] = {
        {"short mask", {{"cells", QVariantList{1, 1}}}, "\"cells\" is not a list of 4096 cells"},
        {"cell of 2", {{"cells", twos}}, "cell 0 is neither 0 nor 1"},
        {"window of texts", {{"start", "today"}}, "the window's start and end are not whole milliseconds from 0"},
        {"negative merge", {{"mergeMs", -1}}, "\"mergeMs\" is no whole number of milliseconds from 0"},
    };
    for (const auto &r : refusals) {
        QString refused;
        QCOMPARE(search(r.changes, &refused), QStringList());
        QCOMPARE(refused, QString::fromLatin1(r.why));
    }
}

Played tst_site_recording_e2e::play(const QString &path, int count, int timeoutMs)
{
    NetworkStream::Request request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    request.username = m_user;
    request.password = m_password;
    request.timeoutMs = timeoutMs;
    Played out;
    QEventLoop loop;
    NetworkStream stream(request);
    connect(&stream, &NetworkStream::frame, &loop, [&](const NetworkStream::Frame &f) {
        // Pictures already on their way when the loop was told to end are not counted.
        if (out.frames.size() >= count)
            return;
        out.frames.append(f);
        if (out.frames.size() >= count)
            loop.quit();
    });
    connect(&stream, &NetworkStream::ended, &loop, [&](bool, int code, int, const QString &why) {
        out.ended = true;
        out.stopCode = code;
        out.why = why;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return out;
}

bool tst_site_recording_e2e::isClipPicture(const NetworkStream::Frame &f, int index, QString *why) const
{
    // The decoder keeps the group of pictures it decoded last: the pictures are asked for in playing
    // order, forward or backward, and each group is decoded once. Decoding more would hold up this
    // process's media server, whose live streams the recorder takes.
    const YuvFramePtr want = m_clip->frame(index, true, why);
    if (!want || !f.picture)
        return false;
    if (packed(*want) == packed(*f.picture))
        return true;
    *why = QStringLiteral("the picture at camera time %1 is not clip frame %2").arg(f.cameraTime).arg(index);
    return false;
}

void tst_site_recording_e2e::recordsEachCamera()
{
    QVERIFY(startRecorder(recorderArgs(m_storage)));

    QTest::qWait(20000);
    QString error;
    for (const QString &camera : qAsConst(m_cameras)) {
        const QVector<Span> spans = intervalsOf(m_storage, camera, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(spans.size() == 1, qPrintable(camera + QStringLiteral(": ") + describe(spans)));
        QVERIFY2(lengthOf(spans[0]) >= 15000 && lengthOf(spans[0]) <= 25000,
                 qPrintable(camera + QStringLiteral(": ") + describe(spans)));
    }
    m_recorded = intervalsOf(m_storage, m_cameras[0], &error).value(0);
    QVERIFY(m_recorded.recording);
    QVERIFY2(qAbs(m_recorded.endMs - QDateTime::currentMSecsSinceEpoch()) < 5000, "record times are not UTC");

    QString why;
    m_anchor = anchorOf(m_recorded, &why);
    QVERIFY2(m_anchor.index >= 0, qPrintable(why));
}

tst_site_recording_e2e::Anchor tst_site_recording_e2e::anchorOf(const Span &interval, QString *why)
{
    Anchor a;
    const Played p = play(playbackPath(m_cameras[0], interval.startMs, 0, 1), 1, 10000);
    if (p.frames.size() != 1 || !p.frames[0].key || p.frames[0].recordingTime < interval.startMs ||
        p.frames[0].recordingTime > interval.startMs + 1000) {
        *why = QStringLiteral("%1 pictures from the interval's start %2: %3")
                   .arg(p.frames.size())
                   .arg(interval.startMs)
                   .arg(p.frames.isEmpty() ? p.why
                                           : QStringLiteral("key %1 at %2").arg(p.frames[0].key).arg(p.frames[0].recordingTime));
        return a;
    }
    for (int k = 0; k < m_clip->frameCount() && a.index < 0; k += qRound(1000.0 / m_frameMs))
        if (isClipPicture(p.frames[0], k, why))
            a = {p.frames[0].cameraTime, k};
    return a;
}

void tst_site_recording_e2e::playsARecordedSecondFrameExact()
{
    QVERIFY(m_anchor.index >= 0);
    // Second 5 of the interval: from the key frame at or before it, every picture in order, each the
    // clip's picture of its time, at the speed of the recording.
    const qint64 at = m_recorded.startMs + 5000;
    QElapsedTimer clock;
    clock.start();
    const Played p = play(playbackPath(m_cameras[0], at, 0, 1), 30, 15000);
    QVERIFY2(p.frames.size() == 30, qPrintable(QStringLiteral("%1 pictures: %2").arg(p.frames.size()).arg(p.why)));
    QVERIFY(p.frames[0].key);
    QVERIFY2(p.frames[0].recordingTime <= at && p.frames[0].recordingTime > at - 1000,
             qPrintable(QString::number(p.frames[0].recordingTime - at)));
    QString why;
    for (int i = 0; i < p.frames.size(); ++i) {
        if (i > 0)
            QCOMPARE(clipIndex(m_anchor, p.frames[i]), (clipIndex(m_anchor, p.frames[i - 1]) + 1) % m_clip->frameCount());
        QVERIFY2(isClipPicture(p.frames[i], clipIndex(m_anchor, p.frames[i]), &why), qPrintable(why));
    }
    QVERIFY2(clock.elapsed() >= qint64(25 * m_frameMs), "faster than the recording");
    QVERIFY2(centreIs(p.frames[0], m_colour, &why), qPrintable(why));
}

// A local database mounted at its path plays its camera's recording of the storage: the same
// pictures at the same times as the camera's own playback address.
void tst_site_recording_e2e::playsALocalDatabaseFromTheStorage()
{
    QVERIFY(m_anchor.index >= 0);
    const qint64 at = m_recorded.startMs + 5000;
    const Played p = play(QStringLiteral("/Media/Playback?location=%1&relay=%2&start=%3&speed=0&dir=1&type=localdb")
                              .arg(kLocalDatabase)
                              .arg(QLatin1String(kMount))
                              .arg(at),
                          10, 15000);
    QVERIFY2(p.frames.size() == 10, qPrintable(QStringLiteral("%1 pictures: %2").arg(p.frames.size()).arg(p.why)));
    QVERIFY(p.frames[0].key);
    QVERIFY2(p.frames[0].recordingTime <= at && p.frames[0].recordingTime > at - 1000,
             qPrintable(QString::number(p.frames[0].recordingTime - at)));
    QString why;
    for (const NetworkStream::Frame &f : p.frames)
        QVERIFY2(isClipPicture(f, clipIndex(m_anchor, f), &why), qPrintable(why));
    QVERIFY2(centreIs(p.frames[0], m_colour, &why), qPrintable(why));
}

void tst_site_recording_e2e::playsBackwardAtTwiceTheSpeed()
{
    QVERIFY(m_anchor.index >= 0);
    // From second 10 back: groups of pictures newest first, each in decode order; as the client shows
    // them (each group newest first), the clip's frame numbers fall one by one.
    const qint64 at = m_recorded.startMs + 10000;
    QElapsedTimer clock;
    clock.start();
    const Played p = play(playbackPath(m_cameras[0], at, 1, -1), 60, 15000);
    QVERIFY2(p.frames.size() == 60, qPrintable(QStringLiteral("%1 pictures: %2").arg(p.frames.size()).arg(p.why)));
    QVERIFY(p.frames[0].key);
    QVector<NetworkStream::Frame> shown;
    QVector<NetworkStream::Frame> group;
    for (const NetworkStream::Frame &f : p.frames) {
        if (f.key && !group.isEmpty()) {
            std::reverse(group.begin(), group.end());
            shown += group;
            group.clear();
        }
        group.append(f);
    }
    QVERIFY2(shown.size() >= 2 * qRound(1000.0 / m_frameMs), "fewer than two whole groups");
    QVERIFY2(shown[0].recordingTime <= at && shown[0].recordingTime > at - 1000 + qint64(m_frameMs),
             qPrintable(QString::number(shown[0].recordingTime - at)));
    QString why;
    for (int i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            QVERIFY(shown[i].recordingTime < shown[i - 1].recordingTime);
            QCOMPARE(clipIndex(m_anchor, shown[i]), (clipIndex(m_anchor, shown[i - 1]) + m_clip->frameCount() - 1) % m_clip->frameCount());
        }
        QVERIFY2(isClipPicture(shown[i], clipIndex(m_anchor, shown[i]), &why), qPrintable(why));
    }
    // Two seconds of recording at twice the speed: about a second.
    const qint64 span = shown.first().recordingTime - shown.last().recordingTime;
    QVERIFY2(clock.elapsed() >= span / 2 - 500, qPrintable(QStringLiteral("%1 ms of recording in %2 ms")
                                                               .arg(span)
                                                               .arg(clock.elapsed())));
}

void tst_site_recording_e2e::followsLiveFromPastTheEnd()
{
    QString error;
    // The newest interval is open while the camera records; on a loaded machine the stream may have
    // stalled a moment, which ends the interval until the next key frame opens another.
    QVector<Span> now;
    QTRY_VERIFY2_WITH_TIMEOUT((now = intervalsOf(m_storage, m_cameras[0], &error), !now.isEmpty() && now.last().recording),
                              qPrintable(describe(now) + ' ' + error), 15000);
    // Past the newest data: the pictures the recorder writes from then on, as it writes them.
    const qint64 at = now.last().endMs + 500;
    QElapsedTimer clock;
    clock.start();
    const Played p = play(playbackPath(m_cameras[0], at, 0, 1), 50, 15000);
    QVERIFY2(p.frames.size() == 50, qPrintable(QStringLiteral("%1 pictures: %2").arg(p.frames.size()).arg(p.why)));
    // The pictures are of the interval they were recorded in, one live stream, whose first picture
    // numbers them: not the first interval's when a stall has cut the recording since.
    const QVector<Span> spans = intervalsOf(m_storage, m_cameras[0], &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto holder = std::find_if(spans.begin(), spans.end(), [&](const Span &s) {
        return s.startMs <= p.frames.first().recordingTime && p.frames.last().recordingTime <= s.endMs;
    });
    QVERIFY2(holder != spans.end(), qPrintable(QStringLiteral("pictures recorded %1 to %2 in none of %3")
                                                   .arg(p.frames.first().recordingTime)
                                                   .arg(p.frames.last().recordingTime)
                                                   .arg(describe(spans))));
    QString why;
    const Anchor anchor = anchorOf(*holder, &why);
    QVERIFY2(anchor.index >= 0, qPrintable(why));
    for (int i = 1; i < p.frames.size(); ++i) {
        QVERIFY(p.frames[i].recordingTime > p.frames[i - 1].recordingTime);
        QCOMPARE(clipIndex(anchor, p.frames[i]), (clipIndex(anchor, p.frames[i - 1]) + 1) % m_clip->frameCount());
    }
    QVERIFY2(isClipPicture(p.frames.last(), clipIndex(anchor, p.frames.last()), &why), qPrintable(why));
    QVERIFY2(p.frames.last().recordingTime > at, "no picture recorded after the request");
    // Written as the recorder takes them: no faster than the camera.
    QVERIFY2(clock.elapsed() >= qint64(40 * m_frameMs), qPrintable(QString::number(clock.elapsed())));
}

void tst_site_recording_e2e::refusesBadPlaybackRequests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    const qint64 start = m_recorded.startMs;
    const QString recorded = m_cameras.value(0);
    const QString base = QStringLiteral("/Media/Playback?location=%1&relay=&start=%2&speed=0&dir=1&type=darwin");
    QTest::newRow("camera without recordings") << base.arg(locationOf(m_unrecorded)).arg(start + 1000) << 404
                                               << QStringLiteral("no recording of camera %1").arg(m_unrecorded);
    QTest::newRow("no such camera") << base.arg(998).arg(start) << 404 << QStringLiteral("no camera for location 998");
    QTest::newRow("before any recording") << base.arg(locationOf(recorded)).arg(start - 60000) << 404
                                          << QStringLiteral("no recording of camera %1 at").arg(recorded);
    QTest::newRow("a time still to come") << base.arg(locationOf(recorded)).arg(QDateTime::currentMSecsSinceEpoch() + 60000)
                                          << 404 << QStringLiteral("no recording of camera %1 at").arg(recorded);
    QTest::newRow("garbage time") << base.arg(locationOf(recorded)).arg(QStringLiteral("12:00%20yesterday")) << 400
                                  << QStringLiteral("bad start \"12:00 yesterday\"");
    QTest::newRow("time with a fraction") << base.arg(locationOf(recorded)).arg(QStringLiteral("1.5e12")) << 400
                                          << QStringLiteral("bad start");
    const QString local = QStringLiteral("/Media/Playback?location=%1&relay=%2&start=%3&speed=0&dir=1&type=%4");
    QTest::newRow("local database mounted elsewhere")
        << local.arg(kLocalDatabase).arg("LDB_2").arg(start + 1000).arg("localdb") << 404
        << QStringLiteral("no camera for location %1 at relay path \"LDB_2\"").arg(kLocalDatabase);
    QTest::newRow("a camera's location as a local database")
        << local.arg(locationOf(recorded)).arg(kMount).arg(start + 1000).arg("localdb") << 404
        << QStringLiteral("no camera for location %1").arg(locationOf(recorded));
    QTest::newRow("a local database's location as the server's")
        << local.arg(kLocalDatabase).arg("").arg(start + 1000).arg("darwin") << 404
        << QStringLiteral("no camera for location %1").arg(kLocalDatabase);
    QTest::newRow("no direction") << QStringLiteral("/Media/Playback?location=0&relay=&start=%1&speed=0&type=darwin")
                                         .arg(start)
                                  << 400 << QStringLiteral("missing parameter dir");
    QTest::newRow("speed out of range") << QStringLiteral("/Media/Playback?location=0&relay=&start=%1&speed=7&dir=1&type=darwin")
                                               .arg(start)
                                        << 400 << QStringLiteral("bad speed \"7\"");
}

void tst_site_recording_e2e::refusesBadPlaybackRequests()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
    request.setRawHeader("Authorization", "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    QNetworkReply *reply = net.get(request);
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QByteArray body = reply->readAll();
    QVERIFY2(body.endsWith('\n') && body.count('\n') == 1, body.constData());
    QVERIFY2(QString::fromUtf8(body).startsWith(reason), body.constData());
    delete reply;
    // The server goes on serving.
    const Played p = play(playbackPath(m_cameras[0], m_recorded.startMs, 0, 1), 1, 10000);
    QVERIFY2(p.frames.size() == 1, qPrintable(p.why));
}

void tst_site_recording_e2e::gapsAStoppedStream()
{
    QVERIFY(m_recorder.state() == QProcess::Running);
    // The second camera goes off the network for 5 s; the first keeps streaming.
    const QString stopped = m_cameras[1];
    QElapsedTimer down;
    onServer([&] { m_server.setCameraDown(stopped, true); });
    down.start();
    QTest::qWait(5000);
    onServer([&] { m_server.setCameraDown(stopped, false); });
    // The test's own wait may run late on a loaded machine: the gap is held to the stop it really made.
    const qint64 stopMs = down.elapsed();
    QTest::qWait(4000);
    ::kill(pid_t(m_recorder.processId()), SIGTERM);
    QVERIFY(m_recorder.waitForFinished(30000));
    QCOMPARE(m_recorder.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_recorder.exitCode(), 0);

    QString error;
    const QVector<Span> steady = intervalsOf(m_storage, m_cameras[0], &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(steady.size() == 1 && !steady[0].recording,
             qPrintable(m_cameras[0] + QStringLiteral(": ") + describe(steady)));
    const QVector<Span> gapped = intervalsOf(m_storage, stopped, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(gapped.size() == 2 && !gapped[0].recording && !gapped[1].recording,
             qPrintable(stopped + QStringLiteral(": ") + describe(gapped)));
    // The first camera streamed all along: its one interval spans the other's two and the gap
    // between them. (Its length is not the wall time: a loaded machine records what the stream has
    // delivered, which lags.)
    QVERIFY2(steady[0].startMs <= gapped[0].startMs + 1000 && steady[0].endMs >= gapped[1].endMs - 1000,
             qPrintable(m_cameras[0] + QStringLiteral(": ") + describe(steady) + QStringLiteral("; ") + stopped +
                        QStringLiteral(": ") + describe(gapped)));
    const qint64 gap = gapped[1].startMs - gapped[0].endMs;
    qInfo("%s: %s; %s: %s, gap %lld ms for a stop of %lld ms", qPrintable(m_cameras[0]), qPrintable(describe(steady)),
          qPrintable(stopped), qPrintable(describe(gapped)), gap, stopMs);
    QVERIFY2(gap >= stopMs - 1000 && gap <= stopMs + 1000,
             qPrintable(QStringLiteral("gap %1 ms for a stop of %2 ms").arg(gap).arg(stopMs)));
    QVERIFY2(lengthOf(gapped[1]) >= 2000, qPrintable(describe(gapped)));
}

void tst_site_recording_e2e::recoversAKilledRecorder()
{
    QVERIFY(m_recorder.state() == QProcess::NotRunning);
    QString error;
    const QVector<Span> before = intervalsOf(m_storage, m_cameras[0], &error);
    QVERIFY2(!before.isEmpty() && error.isEmpty(), qPrintable(error));
    const auto startAgain = [this] { return startRecorder(recorderArgs(m_storage)); };
    QVERIFY(startAgain());
    // Killed while recording, some seconds into its new interval: nothing closes the interval or
    // finishes its file.
    QVector<Span> recording;
    QTRY_VERIFY2_WITH_TIMEOUT((recording = intervalsOf(m_storage, m_cameras[0], &error),
                               recording.size() == before.size() + 1 && recording.last().recording &&
                                   lengthOf(recording.last()) >= 4000),
                              qPrintable(describe(recording) + QLatin1Char(' ') + error), 30000);
    const qint64 killed = QDateTime::currentMSecsSinceEpoch();
    ::kill(pid_t(m_recorder.processId()), SIGKILL);
    QVERIFY(m_recorder.waitForFinished(10000));
    QVERIFY(intervalsOf(m_storage, m_cameras[0], &error).last().recording);

    // Started again, the engine's recovery closes the killed interval at its newest frame on disk;
    // the intervals closed before are as they were.
    QVERIFY(startAgain());
    QVector<Span> after;
    QTRY_VERIFY2_WITH_TIMEOUT((after = intervalsOf(m_storage, m_cameras[0], &error),
                               after.size() == before.size() + 2 && after.last().recording),
                              qPrintable(describe(after) + QLatin1Char(' ') + error), 30000);
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(after[i].startMs == before[i].startMs && after[i].endMs == before[i].endMs && !after[i].recording,
                 qPrintable(describe(before) + QStringLiteral(" then ") + describe(after)));
    // A loaded machine lets the recorder fall a little behind the stream: the newest frame on disk may
    // be a few hundred milliseconds to a second or two older than the kill, never newer.
    const qint64 lag = 3000;
    const Span cut = after[before.size()];
    QVERIFY2(!cut.recording && cut.endMs <= killed + 100 && cut.endMs >= killed - lag,
             qPrintable(QStringLiteral("%1, killed %2 ms after its start").arg(describe(after)).arg(killed - cut.startMs)));
    // It plays up to its last frame on disk: backward from the kill, the newest picture is the cut's
    // end, within the lag of the kill, and shows the clip.
    const Played p = play(playbackPath(m_cameras[0], killed, 0, -1), 30, 15000);
    QVERIFY2(!p.frames.isEmpty(), qPrintable(p.why));
    qint64 newest = 0;
    for (const NetworkStream::Frame &f : p.frames)
        newest = qMax(newest, f.recordingTime);
    QVERIFY2(newest >= killed - lag && newest <= cut.endMs,
             qPrintable(QStringLiteral("newest picture %1 ms before the kill").arg(killed - newest)));
    QString why;
    const Anchor anchor = anchorOf(cut, &why);
    QVERIFY2(anchor.index >= 0, qPrintable(why));
    QVERIFY2(isClipPicture(p.frames.last(), clipIndex(anchor, p.frames.last()), &why), qPrintable(why));

    QVERIFY(stopRecorder());
    for (const QString &camera : qAsConst(m_cameras))
        for (const Span &s : intervalsOf(m_storage, camera, &error))
            QVERIFY2(!s.recording, qPrintable(camera + QStringLiteral(": ") + describe(intervalsOf(m_storage, camera, &error))));
}

// A case that failed with its recorder running would leave it to the next case, which starts its own.
void tst_site_recording_e2e::cleanup()
{
    if (QTest::currentTestFailed() && m_recorder.state() != QProcess::NotRunning) {
        qWarning("the failed case left the recorder running: killed, so the cases that need it fail too");
        m_recorder.kill();
        m_recorder.waitForFinished(10000);
    }
}

bool tst_site_recording_e2e::startRecorder(const QStringList &args)
{
    m_said.clear();
    m_recorder.start(QString::fromUtf8(KESL_SITE_RECORDER), args);
    const auto said = [this] { return m_said.contains("recording 2 cameras"); };
    return QTest::qWaitFor([&] { return said() || m_recorder.state() == QProcess::NotRunning; }, 30000) && said();
}

bool tst_site_recording_e2e::stopRecorder()
{
    ::kill(pid_t(m_recorder.processId()), SIGTERM);
    return m_recorder.waitForFinished(30000) && m_recorder.exitStatus() == QProcess::NormalExit &&
           m_recorder.exitCode() == 0;
}

namespace {
qint64 bytesIn(const QString &folder)
{
    qint64 total = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString dayOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date().toString(Qt::ISODate);
}
} // namespace

void tst_site_recording_e2e::recyclesTheOldestDaysOfAFullFolder()
{
    // Three days of older recordings laid down at the first start of a fresh folder.
    const QString storage = m_dir.filePath(QStringLiteral("limited"));
    QVERIFY(startRecorder(recorderArgs(storage) << QStringLiteral("--history") << QStringLiteral("4320")
                                                << QStringLiteral("--clips") << m_clips));
    const QString media = SiteStorage::mediaFolder(storage);
    // The older recordings are spread over the span a few hours apart, so in the first hours of a day
    // only the live recording makes today's folder: wait for it before stopping.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(media + QLatin1Char('/') + today), qPrintable(today), 30000);
    QVERIFY(stopRecorder());
    const QStringList days = QDir(media).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(days.size() >= 4 && days.first() <= QDate::currentDate().addDays(-3).toString(Qt::ISODate) &&
                 days.last() == today,
             qPrintable(days.join(QLatin1Char(' '))));
    QString error;
    for (const QString &camera : qAsConst(m_cameras)) {
        const QVector<Span> spans = intervalsOf(storage, camera, &error);
        QVERIFY2(spans.size() >= 20 && dayOf(spans.first().startMs) == days.first(),
                 qPrintable(camera + QStringLiteral(": ") + describe(spans)));
    }

    // Started again with a limit the folder is past: the engine keeps room for two media files of
    // each recording camera, media files of a limited folder being an eighth of a camera's share,
    // so it recycles while less than a quarter of the limit is free. The limit is set so that the
    // oldest days up to the first one holding a couple of megabytes must go, and with half of that
    // day gone the folder would be within it (the live recording meanwhile adds far less).
    const qint64 total = bytesIn(storage);
    QVector<qint64> kept;
    for (const QString &day : days)
        kept.append(bytesIn(media + QLatin1Char('/') + day));
    int last = 0;
    qint64 before = 0;
    while (last < days.size() - 2 && kept[last] < 2 * 1024 * 1024)
        before += kept[last++];
    const qint64 lastBytes = kept[last];
    const qint64 limit = (total - before - lastBytes / 2) * 4 / 3;
    qInfo("%lld bytes in %s; recycling up to %s (%lld bytes) with a limit of %lld", total,
          qPrintable(days.join(QLatin1Char(' '))), qPrintable(days[last]), before + lastBytes, limit);
    QVERIFY(startRecorder(recorderArgs(storage) << QStringLiteral("--storage-limit")
                                                << QStringLiteral("%1K").arg(limit / 1024)));
    for (int i = 0; i <= last; ++i)
        QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(media + QLatin1Char('/') + days[i]), qPrintable(days[i]), 60000);
    // The pass that took them goes on at once with the next day while the folder is still full: the
    // later days are whole a moment after (today's grows).
    QTest::qWait(1500);
    for (int i = last + 1; i < days.size() - 1; ++i)
        QVERIFY2(bytesIn(media + QLatin1Char('/') + days[i]) == kept[i],
                 qPrintable(days[i] + QStringLiteral(" recycled")));
    QVERIFY(QFileInfo::exists(media + QLatin1Char('/') + today));
    QVERIFY2(bytesIn(storage) < limit, qPrintable(QString::number(bytesIn(storage))));

    // What is left is in the index, plays, and today's recording goes on.
    onServer([&] { m_server.setStorage(storage); });
    const QVector<Span> left = intervalsOf(storage, m_cameras[0], &error);
    QVERIFY2(!left.isEmpty() && dayOf(left.first().startMs) == days[last + 1], qPrintable(describe(left)));
    QVERIFY2(left.last().recording && QDateTime::currentMSecsSinceEpoch() - left.last().endMs < 3000,
             qPrintable(describe(left)));
    // The engine's date list knows the days left (of this month), its intervals the recordings next
    // to a time.
    SiteStorage reader(storage);
    const QDate now = QDate::currentDate();
    QVector<int> leftDays;
    for (int i = last + 1; i < days.size(); ++i) {
        const QDate d = QDate::fromString(days[i], Qt::ISODate);
        if (d.year() == now.year() && d.month() == now.month())
            leftDays.append(d.day());
    }
    QCOMPARE(reader.recordedDays(m_cameras[0], now.year(), now.month(), &error), leftDays);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(left.size() >= 3);
    const SiteStorage::Neighbours next = reader.neighbours(m_cameras[0], (left[1].startMs + left[1].endMs) / 2, &error);
    QCOMPARE(next.next, left[2].startMs);
    QCOMPARE(next.previous, left[0].endMs);
    const Played p = play(playbackPath(m_cameras[0], left.first().startMs, 0, 1), 5, 10000);
    QVERIFY2(p.frames.size() == 5 && p.frames[0].recordingTime >= left.first().startMs &&
                 p.frames[0].recordingTime < left.first().endMs,
             qPrintable(p.why));
    QString why;
    QVERIFY2(centreIs(p.frames[0], m_colour, &why), qPrintable(why));
    QVERIFY(stopRecorder());
}

QTEST_GUILESS_MAIN(tst_site_recording_e2e)
#include "tst_site_recording_e2e.moc"
