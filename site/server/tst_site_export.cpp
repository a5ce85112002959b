// The site's export plug-in against the real site: the media server of the site plays its storage
// folder, the site's recorder records camera C_1 into it, and the management server of the site
// description tells the plug-in where the media server is. Clips land in a real export folder and
// are read back with ffprobe; the snapshot plug-ins' pictures are decoded from the same recording.
#include <QtTest>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTemporaryDir>

#include "FakeFrameworkWrapper.h"
#include "IKRVNTreeModel.h"
#include "MediaServer.h"
#include "SiteExportTestPaths.h"
#include "SitePlugins.h"
#include "SiteProtocol.h"
#include "SiteServer.h"

namespace {
constexpr int kFinished = SiteExportMediaPlugin::Finished;
constexpr int kFailed = SiteExportMediaPlugin::Failed;
// Older recordings of a clip each, spread over this many minutes before the live one (the first
// at its start, the next about two minutes later): the snapshots ask for times between them.
constexpr int kHistoryMinutes = 50;

// The ffprobe facts of a clip: codec, size and the number of pictures it decodes.
struct Probed
{
    QString codec;
    int width = 0, height = 0, frames = 0;
    QString error;
};

Probed probeClip(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                        QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                        QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,width,height,nb_read_frames"),
                                        QStringLiteral("-of"), QStringLiteral("json"), file});
    Probed out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        out.error = QString::fromUtf8(p.readAllStandardError());
        return out;
    }
    const QJsonObject s = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("streams").toArray().first().toObject();
    out.codec = s.value("codec_name").toString();
    out.width = s.value("width").toInt();
    out.height = s.value("height").toInt();
    out.frames = s.value("nb_read_frames").toString().toInt();
    return out;
}
} // namespace

class tst_site_export : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void writesTheRecordedSpanAsAClip();
    void refusesWhatCannotBeExported_data();
    void refusesWhatCannotBeExported();
    void retriesCancelsAndKeepsAtMostTwentyTasks();
    void recordedSnapshotOnlyWhereRecorded_data();
    void recordedSnapshotOnlyWhereRecorded();
    void alarmPicturesAreTheRecordingAtTheAlarm_data();
    void alarmPicturesAreTheRecordingAtTheAlarm();
    void alarmExportWritesItsCamerasAroundTheMoment();
    void alarmExportFailsWhatCannotBeExported_data();
    void alarmExportFailsWhatCannotBeExported();
    void alarmTasksRetryCancelAndClear();

private:
    // Queues an alarm's export and waits until its task finished or failed; its row's values.
    QVariantMap runAlarmTask(const QVariantMap &alarm, int minutesBefore, int minutesAfter);
    QVariantMap alarmRow(int i) const { return rowOf(m_plugin->getAlarmTaskModel(), i); }
    int alarmRows() const { return rowCountOf(m_plugin->getAlarmTaskModel()); }

    // Starts a task of one camera and waits until it finished or failed; its row's values.
    QVariantMap runTask(const QVariantMap &camera, qint64 start, qint64 end);
    QVariantMap row(int i) const { return rowOf(m_plugin->getTaskModel(), i); }
    int rows() const { return rowCountOf(m_plugin->getTaskModel()); }

    // Either task list of the plug-in: a row's values, the rows, and row `at` once its task ended.
    static QVariantMap rowOf(QObject *list, int i)
    {
        auto *model = dynamic_cast<IKRVNTreeModel *>(list);
        return model ? model->get(i) : QVariantMap();
    }
    static int rowCountOf(QObject *list) { return qobject_cast<QAbstractItemModel *>(list)->rowCount(); }
    static QVariantMap ended(QObject *list, int at);

    QTemporaryDir m_dir;
    MediaServer m_media;
    QProcess m_recorder;
    qint64 m_recordedFrom = 0;
    QQmlEngine m_engine;
    QObject m_framework, m_settings;
    std::unique_ptr<SiteExportMediaPlugin> m_plugin;
    QString m_exportDir;
    QString m_user, m_password;
};

void tst_site_export::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The stream fixture of the site with camera C_1 alone and none of its fixed recordings.
    QFile streams(qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE"));
    QVERIFY2(streams.open(QIODevice::ReadOnly), qPrintable(streams.fileName()));
    QJsonObject fixture = QJsonDocument::fromJson(streams.readAll()).object();
    fixture.insert("cameras", QJsonObject{{"C_1", fixture.value("cameras").toObject().value("C_1")}});
    fixture.insert("locations", QJsonObject());
    const QString fixtureFile = m_dir.filePath("streams.json");
    QFile one(fixtureFile);
    QVERIFY(one.open(QIODevice::WriteOnly));
    one.write(QJsonDocument(fixture).toJson());
    one.close();

    QString error;
    QVERIFY2(m_media.loadFixture(fixtureFile, &error), qPrintable(error));
    m_media.setClipFolder(qEnvironmentVariable("KESL_STREAM_CLIPS"));
    const QString storage = m_dir.filePath("storage");
    m_media.setStorage(storage);
    QVERIFY2(m_media.listenOn("127.0.0.1", &error), qPrintable(error));
    m_user = m_media.fixture().servers.first().users.first().name;
    m_password = m_media.fixture().servers.first().users.first().password;

    m_recorder.setProcessChannelMode(QProcess::MergedChannels);
    m_recorder.start(QString::fromUtf8(KESL_SITE_RECORDER),
                     {"--fixture", fixtureFile, "--media-port", QString::number(m_media.serverPort()), "--storage", storage,
                      "--history", QString::number(kHistoryMinutes), "--clips", qEnvironmentVariable("KESL_STREAM_CLIPS")});
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += m_recorder.readAll()).contains("recording 1 cameras"), said.constData(), 30000);
    m_recordedFrom = QDateTime::currentMSecsSinceEpoch();
    QTest::qWait(6000);
}

void tst_site_export::cleanupTestCase()
{
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.terminate();
        if (!m_recorder.waitForFinished(10000))
            m_recorder.kill();
    }
}

void tst_site_export::init()
{
    m_exportDir = m_dir.filePath(QStringLiteral("clips-%1").arg(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(m_exportDir));
    m_framework.setProperty("username", m_user);
    m_framework.setProperty("password", m_password);
    m_settings.setProperty("exportPath", m_exportDir);
    m_engine.rootContext()->setContextProperty("framework", &m_framework);
    m_engine.rootContext()->setContextProperty("ClientSettingsPlugin", &m_settings);
    m_plugin = std::make_unique<SiteExportMediaPlugin>();
    QVERIFY(m_plugin->Init(m_engine.rootContext()));
    // Where the media server is, as the site's management server tells it.
    SiteDescription site;
    QCOMPARE(site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    server.setMedia({QStringLiteral("127.0.0.1"), m_media.serverPort(), 0});
    QVariant info;
    QVERIFY(server.answer({1, QStringLiteral("admin"), QString(), SiteProtocol::ServerInfo, QVariant()}, &info));
    m_plugin->CommandProcessor(SiteProtocol::ServerInfo, info, nullptr, QStringLiteral("0"), QString(), true, QString());
}

void tst_site_export::cleanup()
{
    m_plugin.reset();
}

QVariantMap tst_site_export::ended(QObject *list, int at)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && rowOf(list, at).value("statusRole").toInt() != kFinished
           && rowOf(list, at).value("statusRole").toInt() != kFailed)
        QTest::qWait(50);
    return rowOf(list, at);
}

QVariantMap tst_site_export::runTask(const QVariantMap &camera, qint64 start, qint64 end)
{
    const int at = rows();
    if (!m_plugin->exportMedia(start, end, QVariantMap(), QVariantList{camera}, true))
        return {};
    return ended(m_plugin->getTaskModel(), at);
}

// Three seconds of the recording become one clip of the export folder, named after the camera and
// the span; the same span again keeps the first clip and takes the next free name.
void tst_site_export::writesTheRecordedSpanAsAClip()
{
    const QVariantMap c1{{"cameraName", "Camera 1"}, {"locationId", "Loc1"}, {"relayPath", ""}, {"cellIndex", 0}};
    const qint64 start = m_recordedFrom + 1000, end = start + 3000;
    QSignalSpy status(m_plugin.get(), &SiteExportMediaPlugin::taskStatusChanged);
    const QVariantMap done = runTask(c1, start, end);
    QCOMPARE(done.value("statusRole").toInt(), kFinished);
    QCOMPARE(done.value("progressRole").toInt(), 100);
    QCOMPARE(done.value("errTypeRole").toInt(), 0);
    QCOMPARE(done.value("exportPathRole").toString(), QDir::cleanPath(m_exportDir));
    const QString name = QStringLiteral("Camera 1_%1-%2")
                             .arg(QDateTime::fromMSecsSinceEpoch(start, Qt::UTC).toString("yyyyMMdd_HHmmss"),
                                  QDateTime::fromMSecsSinceEpoch(end, Qt::UTC).toString("yyyyMMdd_HHmmss"));
    QCOMPARE(done.value("baseNameRole").toString(), name);
    QCOMPARE(m_plugin->taskStatus(), kFinished);
    QCOMPARE(m_plugin->progress(), 100.0);
    QVERIFY(status.count() >= 2); // running, then finished

    const Probed clip = probeClip(m_exportDir + "/" + name + ".ts");
    QVERIFY2(clip.error.isEmpty(), qPrintable(clip.error));
    QCOMPARE(clip.codec, QStringLiteral("h264"));
    QCOMPARE(clip.width, 640);
    QCOMPARE(clip.height, 360);
    // 25 pictures a second over three seconds, from the key frame at or before the start
    QVERIFY2(clip.frames >= 60 && clip.frames <= 150, qPrintable(QString::number(clip.frames)));

    QCOMPARE(runTask(c1, start, end).value("statusRole").toInt(), kFinished);
    QVERIFY(QFileInfo::exists(m_exportDir + "/" + name + " (2).ts"));
    QCOMPARE(QDir(m_exportDir).entryList(QDir::Files | QDir::Hidden).size(), 2); // no part file is left
}

// What the task cannot make fails with its error type and writes nothing: names that would leave
// the export folder or are no file names, an export folder that is none, a span without
// recordings, credentials the media server refuses.
void tst_site_export::refusesWhatCannotBeExported_data()
{
    QTest::addColumn<QString>("cameraName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("folder"); // "" the test's folder
    QTest::addColumn<qint64>("shift");   // of the span from the recording
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("errType");
    QTest::newRow("name up a folder") << "../outside" << "Loc1" << "" << qint64(1000) << "" << 5;
    QTest::newRow("name with a slash") << "a/b" << "Loc1" << "" << qint64(1000) << "" << 5;
    QTest::newRow("name with a backslash") << "a\\b" << "Loc1" << "" << qint64(1000) << "" << 5;
    QTest::newRow("dots alone") << ".." << "Loc1" << "" << qint64(1000) << "" << 5;
    QTest::newRow("empty name") << "" << "Loc1" << "" << qint64(1000) << "" << 5;
    QTest::newRow("control character") << "a\nb" << "Loc1" << "" << qint64(1000) << "" << 5;
    QTest::newRow("no location") << "Camera 1" << "LocX" << "" << qint64(1000) << "" << 5;
    QTest::newRow("relative folder") << "Camera 1" << "Loc1" << "clips" << qint64(1000) << "" << 3;
    QTest::newRow("missing folder") << "Camera 1" << "Loc1" << "/nonexistent/clips" << qint64(1000) << "" << 3;
    QTest::newRow("nothing recorded") << "Camera 1" << "Loc1" << "" << qint64(-3600000) << "" << 5;
    QTest::newRow("wrong password") << "Camera 1" << "Loc1" << "" << qint64(1000) << "Wr0ng" << 1;
}

void tst_site_export::refusesWhatCannotBeExported()
{
    QFETCH(QString, cameraName);
    QFETCH(QString, location);
    QFETCH(QString, folder);
    QFETCH(qint64, shift);
    QFETCH(QString, password);
    QFETCH(int, errType);
    if (!folder.isEmpty())
        m_settings.setProperty("exportPath", folder);
    if (!password.isEmpty())
        m_framework.setProperty("password", password);
    const qint64 start = m_recordedFrom + shift;
    const QVariantMap failed =
        runTask({{"cameraName", cameraName}, {"locationId", location}, {"relayPath", ""}}, start, start + 2000);
    QCOMPARE(failed.value("statusRole").toInt(), kFailed);
    QCOMPARE(failed.value("errTypeRole").toInt(), errType);
    QCOMPARE(m_plugin->taskStatus(), kFailed);
    QCOMPARE(QDir(m_exportDir).entryList(QDir::Files | QDir::Hidden).size(), 0);
    QCOMPARE(QDir(m_dir.path()).entryList({"*outside*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A failed task runs again once retried; a waiting task cancelled goes from the list; twenty tasks
// are the most kept (the twenty-first is refused), and clearing empties the list.
void tst_site_export::retriesCancelsAndKeepsAtMostTwentyTasks()
{
    const QVariantMap c1{{"cameraName", "Camera 1"}, {"locationId", "Loc1"}, {"relayPath", ""}};
    const qint64 start = m_recordedFrom + 1000, end = start + 2000;
    m_framework.setProperty("password", "Wr0ng");
    QCOMPARE(runTask(c1, start, end).value("errTypeRole").toInt(), 1);
    m_framework.setProperty("password", m_password);
    m_plugin->retryTask(row(0).value("idRole"));
    QTRY_COMPARE_WITH_TIMEOUT(row(0).value("statusRole").toInt(), kFinished, 60000);
    QCOMPARE(row(0).value("errTypeRole").toInt(), 0);
    QCOMPARE(QDir(m_exportDir).entryList(QDir::Files).size(), 1);

    // Nineteen more wait behind a running one; the twenty-first is refused.
    for (int i = 1; i < SiteExportMediaPlugin::kMaxTasks; ++i)
        QVERIFY(m_plugin->exportMedia(start, end, QVariantMap(), QVariantList{c1}, false));
    QCOMPARE(rows(), 20);
    QVERIFY(!m_plugin->exportMedia(start, end, QVariantMap(), QVariantList{c1}, false));
    QCOMPARE(m_plugin->taskStatus(), int(SiteExportMediaPlugin::Running));
    const QString last = row(19).value("idRole").toString();
    m_plugin->cancelTask(last);
    QCOMPARE(rows(), 19);
    for (int i = 0; i < rows(); ++i)
        QVERIFY(row(i).value("idRole").toString() != last);
    m_plugin->clearAllTasks();
    QCOMPARE(rows(), 0);
    QCOMPARE(m_plugin->taskStatus(), int(SiteExportMediaPlugin::Standby));
    QCOMPARE(m_plugin->progress(), 0.0);
    // What was being written when the list was cleared does not stay half written.
    QTest::qWait(500);
    QCOMPARE(QDir(m_exportDir).entryList({".*.part"}, QDir::Files | QDir::Hidden).size(), 0);
}

// The snapshot plug-in's recorded picture: a time inside the recording gives its picture; a time
// between two recordings gives none (the media server would play the next one, a later moment).
void tst_site_export::recordedSnapshotOnlyWhereRecorded_data()
{
    QTest::addColumn<qint64>("shift"); // of the asked time from the recording's start
    QTest::addColumn<bool>("success");
    QTest::newRow("inside the live recording") << qint64(2000) << true;
    // a minute after the first older recording began: it lasts ten seconds, the next starts later
    QTest::newRow("between older recordings") << qint64(-kHistoryMinutes * 60000 + 60000) << false;
}

void tst_site_export::recordedSnapshotOnlyWhereRecorded()
{
    QFETCH(qint64, shift);
    QFETCH(bool, success);
    SiteSnapshotRetrieverPlugin plugin;
    FakeFrameworkWrapper host;
    int handle = 0;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &handle, &host));
    SiteDescription site;
    QCOMPARE(site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    server.setMedia({QStringLiteral("127.0.0.1"), m_media.serverPort(), 0});
    QSignalSpy answers(&plugin, SIGNAL(retrieveSnapshotResp(QVariant, QVariant)));
    QVERIFY(answers.isValid());
    const QString time = QDateTime::fromMSecsSinceEpoch(m_recordedFrom + shift, Qt::UTC).toString("yyyyMMdd_HHmmss");
    QVERIFY(plugin.retrieveSnapshot("thumbnail_0", "127.0.0.1", 0, m_user, m_password, false, "Loc1", "", time));
    // the camera's facts come from the management server
    QVERIFY(!host.sent.isEmpty());
    const FakeFrameworkWrapper::Sent sent = host.sent.last();
    QVariant reply;
    QVERIFY(server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply));
    plugin.CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 30000);
    QCOMPARE(answers.at(0).at(0).toString(), QStringLiteral("thumbnail_0"));
    QCOMPARE(answers.at(0).at(1).toBool(), success);
}

// An alarm's pictures in the alarm list: each camera of its raw XML from the recording at the alarm's
// moment (C_1's clip colour), also when asked for before the recorder has written that moment (the
// playback waits for it); an alarm without its moment, a moment between recordings, a camera
// the site does not have and an alarm of another station have none, and the list leaves their
// cameras out.
void tst_site_export::alarmPicturesAreTheRecordingAtTheAlarm_data()
{
    // of the alarm's moment from the recording's start (from now with "ahead"); -1: no moment
    QTest::addColumn<qint64>("shift");
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("relayPath");
    QTest::addColumn<bool>("picture");
    QTest::newRow("inside the live recording") << qint64(2000) << false << "C_1" << "" << true;
    // an alarm raised as it happens, asked for before the recorder has written its moment
    QTest::newRow("ahead of what the live recording holds") << qint64(1500) << true << "C_1" << "" << true;
    QTest::newRow("no moment") << qint64(-1) << false << "C_1" << "" << false;
    QTest::newRow("between older recordings") << qint64(-kHistoryMinutes * 60000 + 60000) << false << "C_1" << ""
                                              << false;
    QTest::newRow("a camera the site does not have") << qint64(2000) << false << "C_404" << "" << false;
    QTest::newRow("another station's alarm") << qint64(2000) << false << "C_1" << "S_2" << false;
}

void tst_site_export::alarmPicturesAreTheRecordingAtTheAlarm()
{
    QFETCH(qint64, shift);
    QFETCH(bool, ahead);
    QFETCH(QString, camera);
    QFETCH(QString, relayPath);
    QFETCH(bool, picture);
    m_framework.setProperty("host", "127.0.0.1");
    // an engine of its own: the first plug-in in an engine serves the engine's pictures
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("framework", &m_framework);
    SiteSnapshotSaverPlugin plugin;
    FakeFrameworkWrapper host;
    int handle = 0;
    QVERIFY(plugin.InitialPluginBase(engine.rootContext(), &handle, &host));
    SiteDescription site;
    QCOMPARE(site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    server.setMedia({QStringLiteral("127.0.0.1"), m_media.serverPort(), 0});
    QSignalSpy finished(&plugin, SIGNAL(getSnapshotFinished(QVariant, QVariant)));
    QVERIFY(finished.isValid());
    const qint64 from = ahead ? QDateTime::currentMSecsSinceEpoch() : m_recordedFrom;
    const QString moment = shift < 0 ? QString() : QStringLiteral("<Time>%1</Time>").arg(from + shift);
    const QString xml = QStringLiteral("<Alarm>%1<Action><CamId>%2</CamId></Action></Alarm>").arg(moment, camera);
    QVERIFY(plugin.getSnapshot("AL_7", xml, relayPath));
    // the camera's facts come from the management server
    for (const FakeFrameworkWrapper::Sent &sent : host.sent) {
        QVariant reply;
        QVERIFY(server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply));
        plugin.CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("AL_7"));
    QCOMPARE(finished.at(0).at(1).toString(), relayPath);
    QVERIFY(plugin.getSnapshotList("AL_7", "S_9").isEmpty());
    // a camera without a picture is not listed: the gallery shows no picture at all
    const QVariantList list = plugin.getSnapshotList("AL_7", relayPath);
    QCOMPARE(list.size(), picture ? 1 : 0);
    // asked again, it is not fetched again
    const int sent = host.sent.size();
    QVERIFY(plugin.getSnapshot("AL_7", xml, relayPath));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
    QCOMPARE(host.sent.size(), sent);
    if (!picture)
        return;
    QCOMPARE(list[0].toMap().value("nodeId").toString(), camera);
    const QString url = list[0].toMap().value("imageUrl").toString();
    QVERIFY2(url.startsWith("image://alarm_snapshot/"), qPrintable(url));
    auto *provider = static_cast<QQuickImageProvider *>(engine.imageProvider("alarm_snapshot"));
    QVERIFY(provider);
    QSize size;
    const QImage image = provider->requestImage(url.mid(23), &size, QSize());
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(qAbs(centre.red() - 0xc8) + qAbs(centre.green() - 0x3c) + qAbs(centre.blue() - 0x28) < 40,
             qPrintable(centre.name()));
    // dropped, it is gone
    plugin.removeSnapshotCache("AL_7", relayPath);
    QVERIFY(plugin.getSnapshotList("AL_7", relayPath).isEmpty());
    QVERIFY(provider->requestImage(url.mid(23), &size, QSize()).isNull());
}

QVariantMap tst_site_export::runAlarmTask(const QVariantMap &alarm, int minutesBefore, int minutesAfter)
{
    const int at = alarmRows();
    if (!m_plugin->exportAlarmMedia(QVariantList{alarm}, minutesBefore, minutesAfter, true))
        return {};
    return ended(m_plugin->getAlarmTaskModel(), at);
}

// An alarm of the alarm tab exported: its camera's recording from a minute before its moment to a
// minute after, one clip written as the timeline's export writes it, in the alarm tasks' list (named
// after the alarm), which the timeline's list does not share.
void tst_site_export::alarmExportWritesItsCamerasAroundTheMoment()
{
    const qint64 moment = m_recordedFrom + 2000;
    const QVariantMap alarm{{"alarmName", "Door forced"},
                            {"timestamp", double(moment) + 0.5},
                            {"cameraList", QVariantList{QVariantMap{{"cameraName", "Camera 1"}, {"cellIndex", 0},
                                                                    {"locationId", "Loc1"}, {"relayPath", ""}}}},
                            {"layout", QVariantMap{{"cellnumber", 1}}}};
    QSignalSpy status(m_plugin.get(), &SiteExportMediaPlugin::alarmTaskStatusChanged);
    QSignalSpy progress(m_plugin.get(), &SiteExportMediaPlugin::alarmTaskProgressChanged);
    const QVariantMap done = runAlarmTask(alarm, 1, 1);
    QCOMPARE(done.value("statusRole").toInt(), kFinished);
    QCOMPARE(done.value("progressRole").toInt(), 100);
    QCOMPARE(done.value("errTypeRole").toInt(), 0);
    QCOMPARE(done.value("baseNameRole").toString(), QStringLiteral("Door forced"));
    QCOMPARE(done.value("exportPathRole").toString(), QDir::cleanPath(m_exportDir));
    QCOMPARE(m_plugin->alarmTaskStatus(), kFinished);
    QCOMPARE(m_plugin->alarmTaskProgress(), 100.0);
    QVERIFY(status.count() >= 2); // running, then finished
    QVERIFY(progress.count() >= 1);
    QCOMPARE(rows(), 0);
    QCOMPARE(m_plugin->taskStatus(), int(SiteExportMediaPlugin::Standby));

    const auto utc = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("yyyyMMdd_HHmmss"); };
    const QString name = QStringLiteral("Camera 1_%1-%2.ts").arg(utc(moment - 60000), utc(moment + 60000));
    QCOMPARE(QDir(m_exportDir).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    const Probed clip = probeClip(m_exportDir + "/" + name);
    QVERIFY2(clip.error.isEmpty(), qPrintable(clip.error));
    QCOMPARE(clip.codec, QStringLiteral("h264"));
    QCOMPARE(clip.width, 640);
    QCOMPARE(clip.height, 360);
    // at least the seconds recorded since the recorder started, 25 pictures a second
    QVERIFY2(clip.frames >= 100, qPrintable(QString::number(clip.frames)));
}

// An alarm that cannot be exported is a failed task of the alarm list with its error type, and
// nothing is written: no moment, no camera, no minute around it, nothing recorded around it, a
// camera the site has not, a camera name that would leave the export folder, an export folder
// that is no writable folder.
void tst_site_export::alarmExportFailsWhatCannotBeExported_data()
{
    QTest::addColumn<QVariant>("timestamp"); // a number: shift of the moment from the recording's start
    QTest::addColumn<QVariantList>("cameras");
    QTest::addColumn<int>("minutes"); // before and after
    QTest::addColumn<QString>("folder"); // "" the test's folder
    QTest::addColumn<int>("errType");
    const QVariantList c1{QVariantMap{{"cameraName", "Camera 1"}, {"locationId", "Loc1"}, {"relayPath", ""}}};
    const QVariant inside = qint64(2000);
    QTest::newRow("no moment") << QVariant() << c1 << 1 << "" << 5;
    QTest::newRow("a moment that is no number") << QVariant("yesterday") << c1 << 1 << "" << 5;
    QTest::newRow("no camera") << inside << QVariantList() << 1 << "" << 5;
    QTest::newRow("no minute around it") << inside << c1 << 0 << "" << 5;
    QTest::newRow("nothing recorded around it") << QVariant(qint64(-3 * 3600000)) << c1 << 1 << "" << 5;
    QTest::newRow("a camera the site has not")
        << inside << QVariantList{QVariantMap{{"cameraName", "Camera 9"}, {"locationId", "Loc404"}, {"relayPath", ""}}}
        << 1 << "" << 5;
    QTest::newRow("a name up a folder")
        << inside << QVariantList{QVariantMap{{"cameraName", "../outside"}, {"locationId", "Loc1"}, {"relayPath", ""}}}
        << 1 << "" << 5;
    QTest::newRow("missing folder") << inside << c1 << 1 << "/nonexistent/clips" << 3;
    QTest::newRow("relative folder") << inside << c1 << 1 << "clips" << 3;
}

void tst_site_export::alarmExportFailsWhatCannotBeExported()
{
    QFETCH(QVariant, timestamp);
    QFETCH(QVariantList, cameras);
    QFETCH(int, minutes);
    QFETCH(QString, folder);
    QFETCH(int, errType);
    if (!folder.isEmpty())
        m_settings.setProperty("exportPath", folder);
    QVariantMap alarm{{"alarmName", "Door forced"}, {"cameraList", cameras}};
    if (timestamp.userType() == QMetaType::LongLong)
        alarm.insert("timestamp", m_recordedFrom + timestamp.toLongLong());
    else if (timestamp.isValid())
        alarm.insert("timestamp", timestamp);
    const QVariantMap failed = runAlarmTask(alarm, minutes, minutes);
    QCOMPARE(failed.value("statusRole").toInt(), kFailed);
    QCOMPARE(failed.value("errTypeRole").toInt(), errType);
    QCOMPARE(failed.value("baseNameRole").toString(), QStringLiteral("Door forced"));
    QCOMPARE(m_plugin->alarmTaskStatus(), kFailed);
    QCOMPARE(QDir(m_exportDir).entryList(QDir::Files | QDir::Hidden).size(), 0);
    QCOMPARE(QDir(m_dir.path()).entryList({"*outside*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A failed alarm task runs again once retried; a waiting one cancelled goes from the list; twenty
// alarm tasks are the most kept (an export that would make more is refused whole), an empty list
// is refused, and clearing empties the alarm list and stops what it was writing.
void tst_site_export::alarmTasksRetryCancelAndClear()
{
    const QVariantMap alarm{{"alarmName", "Door forced"},
                            {"timestamp", m_recordedFrom + 2000},
                            {"cameraList", QVariantList{QVariantMap{{"cameraName", "Camera 1"}, {"locationId", "Loc1"},
                                                                    {"relayPath", ""}}}}};
    m_framework.setProperty("password", "Wr0ng");
    QCOMPARE(runAlarmTask(alarm, 0, 1).value("errTypeRole").toInt(), 1);
    m_framework.setProperty("password", m_password);
    m_plugin->retryAlarmTask(alarmRow(0).value("idRole"));
    QTRY_COMPARE_WITH_TIMEOUT(alarmRow(0).value("statusRole").toInt(), kFinished, 60000);
    QCOMPARE(alarmRow(0).value("errTypeRole").toInt(), 0);
    QCOMPARE(QDir(m_exportDir).entryList(QDir::Files).size(), 1);

    QVERIFY(!m_plugin->exportAlarmMedia(QVariantList(), 1, 1, true));
    QVERIFY(!m_plugin->exportAlarmMedia(QVariant(), 1, 1, true));
    const auto alarms = [&alarm](int n) { return QVariantList(QVector<QVariant>(n, alarm).toList()); };
    QVERIFY(!m_plugin->exportAlarmMedia(alarms(SiteExportMediaPlugin::kMaxTasks), 0, 1, true));
    QCOMPARE(alarmRows(), 1);
    QVERIFY(m_plugin->exportAlarmMedia(alarms(SiteExportMediaPlugin::kMaxTasks - 1), 0, 1, true));
    QCOMPARE(alarmRows(), 20);
    QCOMPARE(m_plugin->alarmTaskStatus(), int(SiteExportMediaPlugin::Running));
    const QString last = alarmRow(19).value("idRole").toString();
    m_plugin->cancelAlarmTask(last);
    QCOMPARE(alarmRows(), 19);
    for (int i = 0; i < alarmRows(); ++i)
        QVERIFY(alarmRow(i).value("idRole").toString() != last);
    // the timeline's list is another one
    m_plugin->clearAllTasks();
    QCOMPARE(alarmRows(), 19);
    m_plugin->clearAllAlarmTasks();
    QCOMPARE(alarmRows(), 0);
    QCOMPARE(m_plugin->alarmTaskStatus(), int(SiteExportMediaPlugin::Standby));
    QCOMPARE(m_plugin->alarmTaskProgress(), 0.0);
    // What was being written when the list was cleared does not stay half written.
    QCOMPARE(QDir(m_exportDir).entryList({".*.part"}, QDir::Files | QDir::Hidden).size(), 0);
}

QTEST_MAIN(tst_site_export)
#include "tst_site_export.moc"
