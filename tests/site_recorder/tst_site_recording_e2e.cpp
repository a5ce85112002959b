// The site's recorder program end to end: two cameras of the stream fixture served live by a real
// media server on 127.0.0.1, recorded by kesl_site_recorder into real day databases, read back
// through the engine's interval query; one camera taken off the network for 5 s on the way.
#include "MediaServer.h"
#include "RecorderProgram.h"
#include "SiteRecorder.h"
#include "SiteRecorderPaths.h"
#include "ZercDBHandle.h"
#include "ZercQuery.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
// One recorded interval in milliseconds; recording is set while the engine still reports it as
// being recorded.
struct Span
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool recording = false;
    qint64 length() const { return endMs - startMs; }
};

// The intervals of a camera's location, as the engine's interval query lists them over every day
// database of the storage folder.
QVector<Span> intervalsOf(const QString &storage, const QString &node, QString *error)
{
    // Each step runs only if the ones before it succeeded, so sc keeps the first failure. *error
    // is written only on failure, so callers pass in an empty string and test it afterwards.
    QVector<Span> out;
    t_zerc_db_handle *db = nullptr;
    const QByteArray folder = QFile::encodeName(storage);
    ZRESULT sc = recorder_program::InitDatabase(&db);
    if (sc == 0)
        sc = Zerc_SetStoragesDBPath(db, folder.constData());
    TZERC_LOC_OPENOPT o;
    std::memset(&o, 0, sizeof o);
    o.wSize = ZERC_SIZE_OPEN_LOCATION;
    const QByteArray text = "Loc" + SiteRecorder::locationName(node).toUtf8();
    // Copies no terminator: the zeroed struct supplies it, so the name has to be shorter than
    // szLocation.
    std::memcpy(o.szLocation, text.constData(), size_t(text.size()));
    t_zerc_loc_handle *loc = nullptr;
    if (sc == 0)
        sc = Zerc_OpenLocation(db, &loc, &o);
    void *h = nullptr;
    if (sc == 0)
        sc = Zerc_GetTimeIntervalFirst(loc, nullptr, &h);
    if (sc != 0)
        *error = QStringLiteral("query of %1: 0x%2").arg(node).arg(unsigned(sc), 0, 16);
    // wSize is set again before each Next call, whatever the last call left in it. Any result but
    // ZERC_OK ends the list. Seconds are widened to 64 bits before the multiplication, as
    // present-day times in milliseconds do not fit in 32 bits.
    TZERC_LOC_TIMEINTERVAL_TZDS r;
    for (r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT; h && Zerc_GetTimeIntervalNext(h, &r) == ZERC_OK;
         r.wSize = ZERC_SIZE_TIMEINTERVAL_RESULT)
        out.append({qint64(r.tStartRecord.dwSec) * 1000 + r.tStartRecord.dwMSec,
                    qint64(r.tEndRecord.dwSec) * 1000 + r.tEndRecord.dwMSec, r.wIsRecording != 0});
    // Handles are released in the reverse order of opening, each only if it was obtained, so a
    // query that failed halfway also cleans up.
    if (h)
        Zerc_GetTimeIntervalClose(&h);
    if (loc)
        Zerc_CloseLocation(&loc);
    if (db)
        Zerc_ReleaseDatabase(&db);
    return out;
}

// Text for failure messages, such as "20000 ms, 4000 ms (recording)".
QString describe(const QVector<Span> &spans)
{
    QStringList s;
    for (const Span &i : spans)
        s << QStringLiteral("%1 ms%2").arg(i.length()).arg(i.recording ? " (recording)" : "");
    return s.join(QStringLiteral(", "));
}
} // namespace

class tst_site_recording_e2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unwritableStorageExitsAtStart_data();
    void unwritableStorageExitsAtStart();
    void recordsEachCameraAndGapsAStoppedStream();

private:
    // Needs initTestCase to have run, since it reads the fixture file's name and the port the
    // server listens on.
    QStringList recorderArgs(const QString &storage) const
    {
        return {QStringLiteral("--fixture"), m_fixtureFile, QStringLiteral("--media-port"),
                QString::number(m_server.serverPort()), QStringLiteral("--storage"), storage};
    }

    // Declared before the server, so it is destroyed after it: the folder with the fixture
    // outlives the server that loaded it.
    QTemporaryDir m_dir;
    QString m_fixtureFile;
    QStringList m_cameras;
    MediaServer m_server;
};

// Writes a fixture cut down to two cameras, which both the media server and the recorder program
// then load. KESL_STREAM_FIXTURE_FILE has to name a readable fixture, and KESL_STREAM_CLIPS gives
// the clip folder.
void tst_site_recording_e2e::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile f(QString::fromLocal8Bit(qgetenv("KESL_STREAM_FIXTURE_FILE")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    // The first two cameras with a main stream.
    StreamFixture all;
    // The parsed form serves only to choose cameras; their JSON is copied from doc unchanged. An
    // empty string from load means success.
    QCOMPARE(all.load(QJsonDocument(doc).toJson()), QString());
    QJsonObject cameras;
    for (auto it = all.cameras.constBegin(); it != all.cameras.constEnd() && m_cameras.size() < 2; ++it)
        if (it->stream(1)) {
            m_cameras << it.key();
            cameras.insert(it.key(), doc.value(QStringLiteral("cameras")).toObject().value(it.key()));
        }
    QCOMPARE(m_cameras.size(), 2);
    doc.insert(QStringLiteral("cameras"), cameras);
    doc.insert(QStringLiteral("locations"), QJsonObject()); // the fixture's own recordings: this site makes its own
    m_fixtureFile = m_dir.filePath(QStringLiteral("streams.json"));
    QFile out(m_fixtureFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(doc).toJson());
    // Closing flushes the file before the server reads it back by name.
    out.close();

    QString error;
    QVERIFY2(m_server.loadFixture(m_fixtureFile, &error), qPrintable(error));
    m_server.setClipFolder(QString::fromLocal8Bit(qgetenv("KESL_STREAM_CLIPS")));
    QVERIFY2(m_server.listenOn(QStringLiteral("127.0.0.1"), &error), qPrintable(error));
}

void tst_site_recording_e2e::unwritableStorageExitsAtStart_data()
{
    QTest::addColumn<QString>("storage");
    // Files where folders should be: no user, root included, can write there.
    QFile file(m_dir.filePath(QStringLiteral("a-file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is compared after the run, to show that the recorder left the file alone.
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
    // The recorder has to end by itself; one that keeps running fails here after 30 s.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    // Dropping empty parts removes the one after the final newline, so a single message counts as
    // one line. It has to name the storage path.
    const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(storage), qPrintable(lines[0]));
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QFile kept(m_dir.filePath(QStringLiteral("a-file")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void tst_site_recording_e2e::recordsEachCameraAndGapsAStoppedStream()
{
    const QString storage = m_dir.filePath(QStringLiteral("storage"));
    QProcess p;
    p.start(QString::fromUtf8(KESL_SITE_RECORDER), recorderArgs(storage));
    QVERIFY(p.waitForStarted());
    QByteArray said;
    // The macro evaluates its expression repeatedly and each read takes only new output, so the
    // pieces are gathered in said until the greeting is complete.
    QTRY_VERIFY_WITH_TIMEOUT((said += p.readAllStandardOutput()).startsWith("recording 2 cameras into "), 30000);

    QTest::qWait(20000);
    QString error;
    for (const QString &camera : qAsConst(m_cameras)) {
        const QVector<Span> spans = intervalsOf(storage, camera, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A single interval shows that the stream was recorded without a break. The recorder is
        // still running, so the recording flag is not checked yet.
        QVERIFY2(spans.size() == 1, qPrintable(camera + QStringLiteral(": ") + describe(spans)));
        // About 20 s have been recorded; 5 s either way allows for start-up and for data not yet
        // written.
        QVERIFY2(spans[0].length() >= 15000 && spans[0].length() <= 25000,
                 qPrintable(camera + QStringLiteral(": ") + describe(spans)));
    }

    // The second camera goes off the network for 5 s; the first keeps streaming.
    const QString stopped = m_cameras[1];
    QElapsedTimer down;
    m_server.setCameraDown(stopped, true);
    down.start();
    // Longer than the default stallMs of 2000 in SiteRecorder::Options, so the stream would count
    // as stopped even if its connection stayed open.
    QTest::qWait(5000);
    m_server.setCameraDown(stopped, false);
    // The test's own wait may run late on a loaded machine: the gap is held to the stop it really made.
    const qint64 stopMs = down.elapsed();
    // Leaves time to reconnect and still record the 2000 ms that the last check asks of the second
    // interval.
    QTest::qWait(4000);
    ::kill(pid_t(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    // SIGTERM has to lead to an orderly exit, not death by the signal. The checks below rely on
    // this, as they expect every interval to be closed.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QVector<Span> steady = intervalsOf(storage, m_cameras[0], &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The waits add up to 20 + 5 + 4 = 29 s, so 25 s leaves a margin. One interval shows that the
    // other camera's stop did not interrupt this one.
    QVERIFY2(steady.size() == 1 && !steady[0].recording && steady[0].length() >= 25000,
             qPrintable(m_cameras[0] + QStringLiteral(": ") + describe(steady)));
    const QVector<Span> gapped = intervalsOf(storage, stopped, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(gapped.size() == 2 && !gapped[0].recording && !gapped[1].recording,
             qPrintable(stopped + QStringLiteral(": ") + describe(gapped)));
    // The gap runs from the end of the interval before the stop to the start of the one after it.
    const qint64 gap = gapped[1].startMs - gapped[0].endMs;
    qInfo("%s: %s; %s: %s, gap %lld ms for a stop of %lld ms", qPrintable(m_cameras[0]), qPrintable(describe(steady)),
          qPrintable(stopped), qPrintable(describe(gapped)), gap, stopMs);
    // A stop measured at 5003 ms accepts gaps from 4003 to 6003 ms, which covers late detection
    // and the time to reconnect.
    QVERIFY2(gap >= stopMs - 1000 && gap <= stopMs + 1000,
             qPrintable(QStringLiteral("gap %1 ms for a stop of %2 ms").arg(gap).arg(stopMs)));
    QVERIFY2(gapped[1].length() >= 2000, qPrintable(describe(gapped)));
}

QTEST_GUILESS_MAIN(tst_site_recording_e2e)
#include "tst_site_recording_e2e.moc"
