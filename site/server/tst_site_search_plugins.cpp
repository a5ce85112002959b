// The site's search plug-ins against the real site server: the event search plug-in and the
// bookmark plug-in's list of all bookmarks send their requests through the host's call surface;
// the test hands each one to the site's management server, whose storage folder holds events
// written through the storage engine, and brings the answer back as the host does.
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

#include "FakeFrameworkWrapper.h"
#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercLocation.h"

#include "LogDataModel.h"
#include "SitePageModel.h"
#include "SiteRecordList.h"
#include "SitePlugins.h"
#include "SiteProtocol.h"
#include "SiteSearchTestPaths.h"
#include "SiteTruckLive.h"
#include "SiteServer.h"

namespace {
constexpr qint64 kSecond = 1000;

// The role numbers of the search results the views read.
enum Result { StationName = 257, DeviceName = 258, EventType = 259, Time = 260, Description = 271, DeviceID = 272 };
} // namespace

class tst_site_search_plugins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void searchResultsComeInPages();
    void deviceListsImported();
    void aReplacedSearchsAnswerIsDropped();
    void refusedAndUnsentSearchesFinishEmpty_data();
    void refusedAndUnsentSearchesFinishEmpty();
    void exportWritesTheResultsIntoANewFile();
    void exportRefusesWhatItMayNotWrite_data();
    void exportRefusesWhatItMayNotWrite();
    void allBookmarksListWhatTheUserMaySee();
    void alarmListShowsTheUnhandledAlarmsAndRecordsAStatus();
    void alarmUpdatesTheServerRefuses_data();
    void alarmUpdatesTheServerRefuses();
    void alarmSearchFindsTheChosenAlarms_data();
    void alarmSearchFindsTheChosenAlarms();
    void alarmSearchesTheServerRefuses_data();
    void alarmSearchesTheServerRefuses();
    void alarmHistoryListsTheSitesChangesAndEachNewStatus();
    // the alarm manager's alarm lists
    void alarmManagerAnswersTheAlarmListsFromTheSite_data();
    void alarmManagerAnswersTheAlarmListsFromTheSite();
    void alarmManagersLiveListTakesInTheAlarmsTheScheduleRaises();
    void bothAlarmPluginsLiveListsShowTheChangeOfEither_data();
    void bothAlarmPluginsLiveListsShowTheChangeOfEither();
    void alarmPicturesAreAskedOfTheRawXmlsCameras_data();
    void alarmPicturesAreAskedOfTheRawXmlsCameras();
    void eventSearchViewChoiceIsKept();
    void gpsDisplayListFollowsTheEyesAndIsKept();
    void gpsRecordsAndTracksAnswerTheMapsQueries();
    void liveFixesAreHeardWhileAReceiverReportsLive();
    void motionSearchReportsTheServersActivities();
    void securitySearchFindsTheAgentsRecords_data();
    void securitySearchFindsTheAgentsRecords();
    void securitySearchesTheServerRefuses_data();
    void securitySearchesTheServerRefuses();
    void dataSourceRecordsComeInPagesWithTheirAmount();
    void dataSearchFiltersByCameraAndField_data();
    void dataSearchFiltersByCameraAndField();
    void dataAnswersOfARemovedTabAreDropped();
    // the point-of-sale machines and the search's pages
    void pointOfSaleMachineModelAndPagesFollowTheSite();
    // the dashboard's system monitor
    void systemMonitorChartsTheFocusedStationsOwnResources();
    void logSearchPagesAndSortsTheServersLog();
    void logSearchesRefusedOrUnsentLeaveNoLogs();
    void operationsJoinTheServersLogForALaterSearch();
    void operationsTheServerRefuses_data();
    void operationsTheServerRefuses();
    void theServersLogKeepsItsLatestRecords();
    void logExportWritesTheSearchedLogsAsShown();
    void dataExportWritesTheTabsWholeSearch();
    void dataExportsRefusedOrCutOffAnswerFalse();
    void liveRecordsReachASubscriberAsTheyComeIn();
    // smart search II
    void smartSearchIIPagesEachSearchKeysResults();
    void smartSearchIIStartsNothingOfCriteriaThatAreNoSearch_data();
    void smartSearchIIStartsNothingOfCriteriaThatAreNoSearch();
    void smartSearchIIAsksTheServerForSupportAndPersonArea();
    // analytics rules of recorded moments
    void recordingRulesReachTheTilesInTheOrderAsked();
    // the alarm report
    void alarmReportWritesTheListedAlarms_data();
    void alarmReportWritesTheListedAlarms();
    void alarmReportRefusesWhatItMayNotWrite_data();
    void alarmReportRefusesWhatItMayNotWrite();

private:
    // The last request the plug-in sent, answered by the server for `user` and handed back.
    void answerLast(SitePlugin *plugin, const QString &user, SiteServer *server = nullptr);
    // "<device>:<event type>" of each row of a model.
    static QStringList rows(QAbstractItemModel *model);
    void search(const QString &user);

    QTemporaryDir m_dir;
    QString m_storage;
    SiteDescription m_site;
    LoopbackServer m_loopback;
    std::unique_ptr<SiteServer> m_server;
    const qint64 m_at = QDateTime::fromString(QStringLiteral("2026-01-05T10:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    QQmlEngine m_engine;
    FakeFrameworkWrapper m_host;
    int m_hostHandle = 0;
    std::unique_ptr<SiteEventSearchPlugin> m_plugin;
};

void tst_site_search_plugins::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(m_site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    m_storage = m_dir.filePath(QStringLiteral("storage"));
    const QString media = SiteStorage::mediaFolder(m_storage);
    QVERIFY(QDir().mkpath(media) && recorder_program::MakeDatabases(QFile::encodeName(m_storage).toStdString()));
    SiteStorage storage(m_storage);
    QString error;
    QVERIFY2(storage.open(&error), qPrintable(error));
    Zerc_ManageStorage(storage.database(), eZercStorageAdd, QFile::encodeName(media).constData(), nullptr);
    // {camera, seconds after m_at, type code (1 motion, 2 input), length in seconds}
    const struct { const char *camera; qint64 at; int type; qint64 length; } events[] = {
        {"C_1", 3, 1, 4}, {"C_1", 6, 2, 2}, {"C_2", 7, 1, 5}, {"C_3", 12, 2, 2}, {"C_1", 23, 1, 4},
    };
    for (const auto &e : events) {
        t_zerc_loc_handle *location = storage.openLocation(QString::fromLatin1(e.camera), ZERC_LOC_OPEN_RECORDING, &error);
        QVERIFY2(location, qPrintable(error));
        const qint64 sc = SiteEvents::write(location, e.type, m_at + e.at * kSecond, e.length * kSecond);
        Zerc_CloseLocation(&location);
        QCOMPARE(sc, qint64(0));
    }
    m_server = std::make_unique<SiteServer>(m_site, &m_loopback);
    m_server->setStorage(m_storage);
}

void tst_site_search_plugins::init()
{
    m_host.sent.clear();
    m_host.defaultSendResult = true;
    m_plugin = std::make_unique<SiteEventSearchPlugin>();
    QVERIFY(m_plugin->InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
}

void tst_site_search_plugins::cleanup()
{
    m_plugin.reset();
}

void tst_site_search_plugins::answerLast(SitePlugin *plugin, const QString &user, SiteServer *server)
{
    QVERIFY(!m_host.sent.isEmpty());
    const FakeFrameworkWrapper::Sent sent = m_host.sent.last();
    QVariant reply;
    QVERIFY((server ? server : m_server.get())->answer({1, user, QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply));
    plugin->CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
}

QStringList tst_site_search_plugins::rows(QAbstractItemModel *model)
{
    QStringList out;
    for (int r = 0; model && r < model->rowCount(); ++r)
        out << model->data(model->index(r, 0), DeviceID).toString() + ":" + model->data(model->index(r, 0), EventType).toString();
    return out;
}

void tst_site_search_plugins::search(const QString &user)
{
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(m_at, Qt::UTC), to = from.addSecs(60);
    QVERIFY(m_plugin->queryEvent(QStringList{"C_1", "C_2", "C_3"}, from, to, QStringList{"MO", "DI"}, QVariantList()));
    answerLast(m_plugin.get(), user);
}

// A search's results: the events of the cameras the user may see, the oldest first, paged 50 a
// page or as the view sets it; the page switcher counts from 1 and stays within the pages there are.
void tst_site_search_plugins::searchResultsComeInPages()
{
    auto *page = qobject_cast<SitePageModel *>(m_plugin->getPageModel(this));
    QVERIFY(page);
    QAbstractItemModelTester tester(page, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(page->pageSize(), 50);
    page->setPageSize(2);
    QSignalSpy finished(m_plugin.get(), &SiteEventSearchPlugin::queryEventFinished);
    QSignalSpy total(page, &SitePageModel::totalPageChanged);
    search(QStringLiteral("operator")); // C_3 is not the operator's
    QCOMPARE(finished.count(), 1);
    const QVariantMap sent = m_host.sent.last().requestInfo.toMap();
    QCOMPARE(sent.value("start").toLongLong(), m_at); // a date goes as UTC milliseconds
    QCOMPARE(sent.value("end").toLongLong(), m_at + 60 * kSecond);
    auto *source = qobject_cast<QAbstractItemModel *>(page->sourceModel());
    QCOMPARE(rows(source), (QStringList{"C_1:Motion detection", "C_1:Camera DI", "C_2:Motion detection",
                                        "C_1:Motion detection"}));
    QCOMPARE(source->data(source->index(2, 0), StationName).toString(), QStringLiteral("Root Station"));
    QCOMPARE(source->data(source->index(2, 0), DeviceName).toString(), QStringLiteral("Camera 2"));
    QCOMPARE(source->data(source->index(2, 0), Time).toString(), QStringLiteral("2026/01/05 10:00:07"));
    QCOMPARE(source->data(source->index(2, 0), Description).toString(), QStringLiteral("Motion detection on Camera 2 (5 s)"));
    QCOMPARE(page->totalPage(), 2);
    QVERIFY(total.count() >= 1);
    QCOMPARE(page->page(), 1);
    QCOMPARE(rows(page), (QStringList{"C_1:Motion detection", "C_1:Camera DI"}));
    page->switchToPage(2);
    QCOMPARE(rows(page), (QStringList{"C_2:Motion detection", "C_1:Motion detection"}));
    page->switchToPage(9);
    QCOMPARE(page->page(), 2);
    page->setPageSize(3);
    QCOMPARE(rows(page), QStringList{"C_1:Motion detection"});
    page->switchToPage(0);
    QCOMPARE(page->page(), 1);

    // The administrator sees C_3's input too; clearing empties every page.
    search(QStringLiteral("admin"));
    QCOMPARE(source->rowCount(), 5);
    QCOMPARE(page->totalPage(), 2);
    m_plugin->clearModel();
    QCOMPARE(source->rowCount(), 0);
    QCOMPARE(page->rowCount(), 0);
    QCOMPARE(page->totalPage(), 0);
}

// Only the last search's answer fills the results and finishes; an answer to a search that a
// later one or clearModel replaced is dropped.
void tst_site_search_plugins::aReplacedSearchsAnswerIsDropped()
{
    QSignalSpy finished(m_plugin.get(), &SiteEventSearchPlugin::queryEventFinished);
    auto *source = qobject_cast<QAbstractItemModel *>(
        qobject_cast<SitePageModel *>(m_plugin->getPageModel(this))->sourceModel());
    const qint64 from = m_at, to = m_at + 60 * kSecond;
    QVERIFY(m_plugin->queryEvent(QStringList{"C_1"}, from, to, QStringList{"MO"}));
    QVERIFY(m_plugin->queryEvent(QStringList{"C_2"}, from, to, QStringList{"MO"}));
    const FakeFrameworkWrapper::Sent second = m_host.sent.takeLast();
    answerLast(m_plugin.get(), QStringLiteral("admin")); // the first search's answer
    QCOMPARE(finished.count(), 0);
    QCOMPARE(source->rowCount(), 0);
    m_host.sent.append(second);
    answerLast(m_plugin.get(), QStringLiteral("admin"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rows(source), QStringList{"C_2:Motion detection"});

    QVERIFY(m_plugin->queryEvent(QStringList{"C_1"}, from, to, QStringList{"MO"}));
    m_plugin->clearModel();
    answerLast(m_plugin.get(), QStringLiteral("admin"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(source->rowCount(), 0);
}

void tst_site_search_plugins::refusedAndUnsentSearchesFinishEmpty_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("types");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("accepted");
    const QVariant from = QDateTime::fromMSecsSinceEpoch(m_at, Qt::UTC);
    QTest::newRow("a type the views have not") << from << QVariant(QStringList{"MO", "Fire"}) << true << true;
    QTest::newRow("no types") << from << QVariant(QStringList()) << true << true;
    QTest::newRow("a start that is no time") << QVariant("yesterday") << QVariant(QStringList{"MO"}) << true << true;
    QTest::newRow("no link to the server") << from << QVariant(QStringList{"MO"}) << false << false;
}

// A search the server refuses, or one that cannot be sent, leaves no rows and still finishes once.
void tst_site_search_plugins::refusedAndUnsentSearchesFinishEmpty()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, types);
    QFETCH(bool, sent);
    QFETCH(bool, accepted);
    search(QStringLiteral("admin")); // rows from an earlier search
    QSignalSpy finished(m_plugin.get(), &SiteEventSearchPlugin::queryEventFinished);
    auto *source = qobject_cast<QAbstractItemModel *>(
        qobject_cast<SitePageModel *>(m_plugin->getPageModel(this))->sourceModel());
    QVERIFY(source->rowCount() > 0);
    m_host.defaultSendResult = sent;
    QCOMPARE(m_plugin->queryEvent(QStringList{"C_1"}, start, m_at + 60 * kSecond, types), accepted);
    if (sent)
        answerLast(m_plugin.get(), QStringLiteral("admin"));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(source->rowCount(), 0);
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
}

// The export writes a header of the roles' names and one line per result, fields quoted where they
// hold a comma; a second export of the same name takes the next free one.
void tst_site_search_plugins::exportWritesTheResultsIntoANewFile()
{
    search(QStringLiteral("operator"));
    const QString folder = m_dir.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(folder));
    QSignalSpy finished(m_plugin.get(), &SiteEventSearchPlugin::exportFinished);
    const QVariantList roles{StationName, DeviceName, EventType, Time, Description};
    QVERIFY(m_plugin->exportToCsv(folder, roles, QStringLiteral("General event")));
    QVERIFY(m_plugin->exportToCsv(folder, QVariantList{"deviceName", "time"}, QStringLiteral("General event"),
                                  QVariantList{"More Information", "a, b"}));
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(finished.at(1).at(0).toBool(), true);
    QFile first(folder + "/General event.csv"), second(folder + "/General event (2).csv");
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(first.readAll()).split("\r\n"),
             (QStringList{"stationName,deviceName,eventType,time,description",
                          "Root Station,Camera 1,Motion detection,2026/01/05 10:00:03,Motion detection on Camera 1 (4 s)",
                          "Root Station,Camera 1,Camera DI,2026/01/05 10:00:06,Camera DI on Camera 1 (2 s)",
                          "Root Station,Camera 2,Motion detection,2026/01/05 10:00:07,Motion detection on Camera 2 (5 s)",
                          "Root Station,Camera 1,Motion detection,2026/01/05 10:00:23,Motion detection on Camera 1 (4 s)",
                          ""}));
    QCOMPARE(QString::fromUtf8(second.readAll()).split("\r\n"),
             (QStringList{"deviceName,time", "Camera 1,2026/01/05 10:00:03", "Camera 1,2026/01/05 10:00:06",
                          "Camera 2,2026/01/05 10:00:07", "Camera 1,2026/01/05 10:00:23", "More Information,\"a, b\"", ""}));
}

void tst_site_search_plugins::exportRefusesWhatItMayNotWrite_data()
{
    QTest::addColumn<QString>("folder"); // under the test's folder unless absolute or empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("roles");
    const QVariant roles = QVariantList{DeviceName};
    QTest::newRow("a relative folder") << "relative/reports" << "report" << roles;
    QTest::newRow("no folder") << "" << "report" << roles;
    QTest::newRow("a folder that is not there") << "/missing" << "report" << roles;
    QTest::newRow("a name into another folder") << "/reports" << "../escaped" << roles;
    QTest::newRow("a name with a slash") << "/reports" << "a/b" << roles;
    QTest::newRow("no name") << "/reports" << "" << roles;
    QTest::newRow("a name with a line break") << "/reports" << "a\nb" << roles;
    QTest::newRow("a role the results have not") << "/reports" << "report" << QVariant(QVariantList{DeviceName, 999});
    QTest::newRow("a role name they have not") << "/reports" << "report" << QVariant(QVariantList{"password"});
    QTest::newRow("no roles") << "/reports" << "report" << QVariant(QVariantList());
}

// A refused export writes nothing anywhere and answers exportFinished(false).
void tst_site_search_plugins::exportRefusesWhatItMayNotWrite()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QVariant, roles);
    search(QStringLiteral("admin"));
    const QString base = m_dir.filePath(QStringLiteral("refused-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(base + "/reports"));
    if (folder.startsWith('/'))
        folder = base + folder;
    QSignalSpy finished(m_plugin.get(), &SiteEventSearchPlugin::exportFinished);
    QVERIFY(!m_plugin->exportToCsv(folder, roles, name));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QDirIterator written(base, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("escaped.csv")));
}

// The list of all bookmarks: those of the cameras the user may see, each with its display date and
// date-time in the server's zone; a request that cannot be sent answers "not done".
void tst_site_search_plugins::allBookmarksListWhatTheUserMaySee()
{
    SiteServer server(m_site, &m_loopback);
    QVariant reply;
    for (const char *camera : {"C_3", "C_1"})
        QVERIFY(server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::BookmarkChange,
                               QVariantMap{{"op", "add"}, {"records", QVariantList{QVariantMap{{"CameraID", camera},
                                                                                             {"LocationID", QString(camera).replace("C_", "Loc")}}}},
                                           {"start", m_at + 5 * kSecond}, {"end", m_at + 65 * kSecond}, {"name", "Door"}}},
                              &reply));
    SiteBookmarkPlugin bookmarks;
    QVERIFY(bookmarks.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *all = qobject_cast<QAbstractItemModel *>(bookmarks.getAllBookmarksModel());
    QVERIFY(all);
    QCOMPARE(bookmarks.getAllBookmarksModel(), all);
    QSignalSpy answered(&bookmarks, &SiteBookmarkPlugin::queryAllBookmarksResponsed);
    const QHash<int, QByteArray> names = all->roleNames();
    const auto listed = [&] {
        QStringList out;
        for (int r = 0; r < all->rowCount(); ++r) {
            const QModelIndex i = all->index(r, 0);
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(all->data(i, names.key("bookmarkIDRole")).toString(), all->data(i, names.key("cameraIDRole")).toString(),
                            all->data(i, names.key("cameraNameRole")).toString(),
                            all->data(i, names.key("dispDateTimeRole")).toString(),
                            all->data(i, names.key("dispDateRole")).toString());
        }
        return out;
    };
    for (const char *user : {"admin", "operator"}) {
        QVERIFY(bookmarks.queryAllBookmarks());
        answerLast(&bookmarks, QString::fromLatin1(user), &server);
        QCOMPARE(answered.takeFirst().at(0).toBool(), true);
        if (qstrcmp(user, "admin") == 0)
            QCOMPARE(listed(), (QStringList{"BM_1 C_3 Camera 3 2026/01/05 10:00:05 2026/01/05",
                                            "BM_2 C_1 Camera 1 2026/01/05 10:00:05 2026/01/05"}));
        else
            QCOMPARE(listed(), QStringList{"BM_2 C_1 Camera 1 2026/01/05 10:00:05 2026/01/05"});
    }
    m_host.defaultSendResult = false;
    QVERIFY(!bookmarks.queryAllBookmarks());
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toBool(), false);
}

// The cameras of an alarm whose pictures the alarm list shows: the distinct <CamId>s of its raw XML's
// actions, in order; an XML naming none, or that is no XML, has none to ask for.
void tst_site_search_plugins::alarmPicturesAreAskedOfTheRawXmlsCameras_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("cameras");
    QTest::newRow("the site's alarm") << "<Alarm><Time>5</Time><Action><CamId>C_2</CamId></Action>"
                                         "<Action><CamId>C_1</CamId></Action></Alarm>"
                                      << QStringList{"C_2", "C_1"};
    QTest::newRow("a camera twice") << "<Alarm><Action><CamId>C_1</CamId><CamId> C_1 </CamId></Action></Alarm>"
                                    << QStringList{"C_1"};
    QTest::newRow("an id outside an action") << "<Alarm><CamId>C_3</CamId><Action><CamId>S_2/C_1</CamId></Action></Alarm>"
                                             << QStringList{"S_2/C_1"};
    QTest::newRow("a blank id") << "<Alarm><Action><CamId> </CamId></Action></Alarm>" << QStringList();
    QTest::newRow("cut off") << "<Alarm><Action><CamId>C_1</CamId></Action>" << QStringList();
    QTest::newRow("no XML") << "C_1" << QStringList();
    QTest::newRow("nothing") << "" << QStringList();
}

void tst_site_search_plugins::alarmPicturesAreAskedOfTheRawXmlsCameras()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, cameras);
    SiteSnapshotSaverPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QCOMPARE(plugin.parseAlarmActionCamId(xml), cameras);
    QVERIFY(!plugin.getSnapshot(QString(), xml, QString()));
    QVERIFY(m_host.sent.isEmpty());
    QCOMPARE(plugin.getSnapshot(QStringLiteral("AL_1"), xml, QString()), !cameras.isEmpty());
    // each camera's facts (its media server) are asked of the site
    QStringList asked;
    for (const FakeFrameworkWrapper::Sent &sent : m_host.sent)
        if (sent.requestName == SiteProtocol::Camera)
            asked << sent.requestInfo.toMap().value(QStringLiteral("nodeID")).toString();
    QCOMPARE(asked, cameras);
}

// A device list is read by the device-search plug-in: each line a device for the wizard to add,
// the lines that are no device's counted apart, a file that cannot be read no device at all.
void tst_site_search_plugins::deviceListsImported()
{
    SiteDeviceSearchPlugin plugin;
    QSignalSpy wrong(&plugin, SIGNAL(importFileNotAllCorrect(QVariant)));
    const QString file = m_dir.filePath(QStringLiteral("devices.csv"));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("IP,Port,Brand,Model,MAC\n"
              "192.168.20.61, 80, KORVANE, KV-2120, 00:1A:2B:20:00:61\n"
              "\n"
              "cam-62.local,8080,onvif,,\n"
              "192.168.20.63,554,RTSP\n"
              "192.168.20.300,80,KORVANE\n"
              "192.168.20.64,0,ONVIF\n"
              "192.168.20.65,80,Acme\n"
              "-cam.local,80,\n");
    csv.close();
    const QVariantList devices = plugin.importDevices(QUrl::fromLocalFile(file));
    QStringList seen;
    for (const QVariant &d : devices) {
        const QVariantMap m = d.toMap();
        seen << QStringList{m.value("hostName").toString(), m.value("host").toString(), m.value("port").toString(),
                            m.value("modelName").toString(), m.value("brand").toString(), m.value("mac").toString()}
                    .join('|');
    }
    QCOMPARE(seen, (QStringList{"|192.168.20.61|80|KV-2120|krvn|00:1A:2B:20:00:61", "|cam-62.local|8080||onvif|",
                                "|192.168.20.63|554||rtsp|"}));
    QTRY_COMPARE_WITH_TIMEOUT(wrong.count(), 1, 10000);
    QCOMPARE(wrong.first().first().toInt(), 4);
    // nothing to read: no device, nothing counted
    QVERIFY(plugin.importDevices(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none.csv")))).isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(wrong.count(), 1);
}

// Each event search's choice of list or picture view starts as the list and outlives the plug-in
// object (the next start of the program reads it back); the searches keep theirs apart.
void tst_site_search_plugins::eventSearchViewChoiceIsKept()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    {
        SiteClientSettingsPlugin settings;
        QCOMPARE(settings.generalEventSearchChartVisibility(), false);
        QCOMPARE(settings.smartVcaEventSearchChartVisibility(), false);
        settings.setGeneralEventSearchChartVisibility(true);
        QCOMPARE(settings.generalEventSearchChartVisibility(), true);
        QCOMPARE(settings.smartVcaEventSearchChartVisibility(), false);
    }
    SiteClientSettingsPlugin again;
    QCOMPARE(again.generalEventSearchChartVisibility(), true);
    QCOMPARE(again.smartVcaEventSearchChartVisibility(), false);
    again.setSmartVcaEventSearchChartVisibility(true);
    again.setGeneralEventSearchChartVisibility(false);
    QCOMPARE(again.generalEventSearchChartVisibility(), false);
    QCOMPARE(again.smartVcaEventSearchChartVisibility(), true);
    // the security search's choice is its own as well
    QCOMPARE(again.trendMicroEventSearchChartVisibility(), false);
    again.setTrendMicroEventSearchChartVisibility(true);
    QCOMPARE(again.trendMicroEventSearchChartVisibility(), true);
    QCOMPARE(again.generalEventSearchChartVisibility(), false);
    QCOMPARE(SiteClientSettingsPlugin().trendMicroEventSearchChartVisibility(), true);
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("settings/KORVANE Inc/Kesl2LocalSite.ini"))));
}

// The GPS list's eyes add receivers to the shown list and take them out; an id already shown is
// not listed twice, an unknown one removed changes nothing, and the next start reads the list back.
void tst_site_search_plugins::gpsDisplayListFollowsTheEyesAndIsKept()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    {
        SiteClientSettingsPlugin settings;
        QCOMPARE(settings.gpsDisplayList().toStringList(), QStringList());
        QSignalSpy changed(&settings, &SiteClientSettingsPlugin::gpsDisplayListChanged);
        settings.addDisplayGPSes({QStringLiteral("GPS_2"), QStringLiteral("GPS_1")});
        settings.addDisplayGPSes({QStringLiteral("GPS_1"), QString()});
        QCOMPARE(settings.gpsDisplayList().toStringList(), (QStringList{"GPS_2", "GPS_1"}));
        settings.removeDisplayGPSes({QStringLiteral("GPS_2"), QStringLiteral("GPS_9")});
        QCOMPARE(settings.gpsDisplayList().toStringList(), QStringList{"GPS_1"});
        QCOMPARE(changed.count(), 2);
    }
    SiteClientSettingsPlugin again;
    QCOMPARE(again.gpsDisplayList().toStringList(), QStringList{"GPS_1"});
}

// The map's recorded fix and track requests through the GPS manager: each answer names its
// receiver, a track's answer brings back the map's context as given, and the answer of a path
// query the map has left (another query id since) is dropped. A request the server refuses, or
// one whose answer failed, answers false for its receiver; asking the receivers again refills
// the model.
void tst_site_search_plugins::gpsRecordsAndTracksAnswerTheMapsQueries()
{
    SiteGPSManagerPlugin gps;
    QVERIFY(gps.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy records(&gps, &SiteGPSManagerPlugin::getRecordResponse);
    QSignalSpy tracks(&gps, &SiteGPSManagerPlugin::getRecordPositionsResponsed);
    const qint64 start = QDateTime::fromString(QStringLiteral("2026-01-05T00:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();

    QVERIFY(gps.getRecord(QStringLiteral("GPS_1"), start + 900000));
    answerLast(&gps, QStringLiteral("operator"));
    QCOMPARE(records.count(), 1);
    QCOMPARE(records.at(0).at(0).toBool(), true);
    QCOMPARE(records.at(0).at(1).toString(), QStringLiteral("GPS_1"));
    const QVariantMap record = records.at(0).at(2).toMap();
    QCOMPARE(record.value("latitude").toDouble(), 0.020);
    QCOMPARE(record.value("speedOverGround").toDouble(), 2.88);
    QCOMPARE(record.value("timestamp").toLongLong(), start + 900000);

    // refused: its receiver is named all the same
    QVERIFY(gps.getRecord(QStringLiteral("GPS_1"), QStringLiteral("soon")));
    answerLast(&gps, QStringLiteral("operator"));
    QCOMPARE(records.count(), 2);
    QCOMPARE(records.at(1).at(0).toBool(), false);
    QCOMPARE(records.at(1).at(1).toString(), QStringLiteral("GPS_1"));

    const QVariantMap first{{"markerKey", "GPS_2_pb"}, {"queryingId", "Q1"}};
    gps.setQueryId(QStringLiteral("Q1"));
    QVERIFY(gps.getRecordPositions(QStringLiteral("GPS_2"), QString(), start, start + 120000, first));
    const FakeFrameworkWrapper::Sent outdated = m_host.sent.last();
    gps.setQueryId(QStringLiteral("Q2"));
    const QVariantMap second{{"markerKey", "GPS_2_pb"}, {"queryingId", "Q2"}, {"previousPositions", QVariantList{1, 2}}};
    QVERIFY(gps.getRecordPositions(QStringLiteral("GPS_2"), QString(), start + 60000, start + 120000, second));
    const FakeFrameworkWrapper::Sent current = m_host.sent.takeLast();
    answerLast(&gps, QStringLiteral("operator")); // the first query's answer
    QCOMPARE(tracks.count(), 0);
    QVERIFY(m_host.sent.last().requestInfo == outdated.requestInfo);
    m_host.sent.append(current);
    answerLast(&gps, QStringLiteral("operator"));
    QCOMPARE(tracks.count(), 1);
    QCOMPARE(tracks.at(0).at(0).toBool(), true);
    QCOMPARE(tracks.at(0).at(1).toString(), QStringLiteral("GPS_2"));
    const QVariantList positions = tracks.at(0).at(2).toList();
    QCOMPARE(positions.size(), 3);
    QCOMPARE(positions.first().toMap().value("timestamp").toLongLong(), start + 60000);
    QCOMPARE(positions.first().toMap().value("latitude").toDouble(), -0.011);
    QCOMPARE(tracks.at(0).at(3).toMap(), second);

    // a span the server refuses, and an answer that failed on the way
    QVERIFY(gps.getRecordPositions(QStringLiteral("GPS_2"), QString(), start, start + 2 * 86400000, second));
    answerLast(&gps, QStringLiteral("operator"));
    QVERIFY(gps.getRecordPositions(QStringLiteral("GPS_1"), QString(), start, start + 1000, second));
    gps.CommandProcessor(SiteProtocol::GpsPositions, QVariant(), nullptr, QStringLiteral("5"), QStringLiteral("lost"),
                         true, QString());
    QCOMPARE(tracks.count(), 3);
    QCOMPARE(tracks.at(1).at(0).toBool(), false);
    QCOMPARE(tracks.at(2).at(0).toBool(), false);
    QCOMPARE(tracks.at(2).at(1).toString(), QStringLiteral("GPS_1"));
    QCOMPARE(tracks.at(2).at(3).toMap(), second);

    auto *model = qobject_cast<QAbstractItemModel *>(gps.getGPSModel());
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(gps.retrieveGPS());
    answerLast(&gps, QStringLiteral("operator"));
    QCOMPARE(model->rowCount(), 2);
}

// A server without a receiver reporting live is not asked for live fixes. With one, the GPS
// manager asks every second, from the server's time of its last answer on, and tells each fix once,
// newest last; after the link came back it starts again from the newest fix.
void tst_site_search_plugins::liveFixesAreHeardWhileAReceiverReportsLive()
{
    QFile file(QString::fromUtf8(KESL_SITE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    SiteDescription site;
    // a fix a second: the test hears the next one soon
    QCOMPARE(site.parse(withTruck1Live(file.readAll(), 1)), QString());
    SiteServer live(site, &m_loopback);

    SiteGPSManagerPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy fixes(&plugin, &SiteGPSManagerPlugin::gpsInformationReceived);
    int handled = m_host.sent.size();
    QStringList asked; // "since" of each live request: "-" without
    // answers the plug-in's requests as the host would, in order
    const auto answer = [&](SiteServer &server) {
        for (; handled < m_host.sent.size(); ++handled) {
            const FakeFrameworkWrapper::Sent sent = m_host.sent.at(handled);
            QVariant reply;
            if (!server.answer({1, "operator", "P", sent.requestName, sent.requestInfo}, &reply))
                return false;
            if (sent.requestName == SiteProtocol::GpsLive)
                asked << sent.requestInfo.toMap().value("since", "-").toString();
            plugin.CommandProcessor(sent.requestName, reply, nullptr, "0", QString(), true, QString());
        }
        return true;
    };
    QVERIFY(plugin.retrieveGPS());
    QVERIFY(answer(*m_server));
    QCOMPARE(asked, QStringList());

    QVERIFY(plugin.retrieveGPS());
    QVERIFY(answer(live));
    QCOMPARE(asked, QStringList{"-"});
    QCOMPARE(fixes.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(answer(live) && fixes.count() >= 3, 30000);
    QVERIFY(asked.size() >= 3);
    QCOMPARE(asked.count("-"), 1);
    qint64 previous = 0;
    for (const QList<QVariant> &heard : qAsConst(fixes)) {
        const QVariantMap fix = heard.at(0).toMap();
        QCOMPARE(fix.value("id").toString(), QStringLiteral("GPS_2"));
        QCOMPARE(fix.keys(), (QStringList{"id", "latitude", "longitude", "speedOverGround", "status", "timestamp"}));
        QVERIFY(fix.value("timestamp").toLongLong() > previous);
        previous = fix.value("timestamp").toLongLong();
    }

    plugin.PluginServerDisconnected();
    plugin.PluginServerConnected();
    QVERIFY(answer(live));
    QCOMPARE(asked.count("-"), 2);
}

// The motion search asks the server for the location's activities of the window (neither host nor
// account sent); the answer's records join the model one at a time, each a growth of the count the
// views follow, then the search is done with the found intervals. Another key sees nothing; a
// cancel ends a running search and drops its answer; clearing empties it.
void tst_site_search_plugins::motionSearchReportsTheServersActivities()
{
    SiteMotionPostSearchPlugin motion;
    QVERIFY(motion.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *model = qobject_cast<QAbstractItemModel *>(motion.getMotionResultModel(QStringLiteral("k1")));
    QVERIFY(model);
    QSignalSpy counts(&motion, &SiteMotionPostSearchPlugin::resultsCountChanged);
    QSignalSpy statuses(&motion, &SiteMotionPostSearchPlugin::searchStatusChanged);
    QSignalSpy intervals(&motion, &SiteMotionPostSearchPlugin::postSearchResultIntervalsChanged);
    QList<int> seen;
    connect(model, &QAbstractItemModel::modelReset, this, [&] { seen << model->rowCount(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [&] { seen << model->rowCount(); });
    const auto start = [&](const QString &key) {
        return motion.searchMotionPeriod(key, "10.0.0.1", "Loc1", "", m_at, m_at + 60 * kSecond, QVariantList{1, 0}, {},
                                         {}, 2, 0, 0, 1, "", 554, 0, "admin", "secret");
    };
    QVERIFY(start(QStringLiteral("k1")));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::MotionSearch);
    const QVariantMap asked = m_host.sent.last().requestInfo.toMap();
    QCOMPARE(asked, (QVariantMap{{"key", "k1"}, {"locationID", "Loc1"}, {"start", m_at}, {"end", m_at + 60 * kSecond}}));
    QCOMPARE(motion.searchStatus("k1"), 1);
    QCOMPARE(motion.searchStatus("k2"), 0);
    const QVariantMap region{{"x", 480}, {"y", 270}, {"width", 960}, {"height", 540}};
    const QVariantMap size{{"width", 1920}, {"height", 1080}};
    QVariantList results;
    for (int i = 0; i < 3; ++i)
        results << QVariantMap{{"motionUtcTS", m_at + i * 10000 + 5000}, {"startUtcTS", m_at + i * 10000},
                               {"endUtcTS", m_at + i * 10000 + 10000}, {"triggerRegion", region}, {"srcResolution", size}};
    const auto answer = [&](const QString &key, const QVariantList &rows) {
        motion.CommandProcessor(SiteProtocol::MotionSearch, QVariantMap{{"key", key}, {"results", rows}}, nullptr,
                                QStringLiteral("0"), QString(), true, QString());
    };
    answer(QStringLiteral("other"), results);
    QCOMPARE(motion.resultsCount("k1"), 0);
    answer(QStringLiteral("k1"), results);
    QCOMPARE(counts.count(), 3);
    QCOMPARE(seen.mid(seen.size() - 3), (QList<int>{1, 2, 3}));
    QCOMPARE(motion.resultsCount("k1"), 3);
    QCOMPARE(motion.searchStatus("k1"), 2);
    QCOMPARE(statuses.count(), 2);
    QCOMPARE(intervals.count(), 1);
    QCOMPARE(motion.currentPage("k1"), 1);
    QCOMPARE(motion.pagesCount("k1"), 1);
    const QHash<int, QByteArray> names = model->roleNames();
    const QModelIndex last = model->index(2, 0);
    QCOMPARE(model->data(last, names.key("motionUtcTSRole")).toLongLong(), m_at + 25000);
    QCOMPARE(model->data(last, names.key("triggerRegionRole")).toMap(), region);
    QCOMPARE(model->data(last, names.key("srcResolutionRole")).toMap(), size);
    QCOMPARE(motion.postSearchResultIntervals("k1").value(1).toMap(),
             (QVariantMap{{"startTimestamp", m_at + 10000}, {"endTimestamp", m_at + 20000}}));
    QVERIFY(motion.postSearchResultIntervals("k2").isEmpty());
    // a new search, cancelled: its answer changes nothing
    QVERIFY(start(QStringLiteral("k2")));
    QCOMPARE(motion.resultsCount("k2"), 0);
    QCOMPARE(model->rowCount(), 0);
    motion.cancelSearching("k2");
    QCOMPARE(motion.searchStatus("k2"), 3);
    answer(QStringLiteral("k2"), results);
    QCOMPARE(motion.resultsCount("k2"), 0);
    motion.clearSearchResults("k2");
    QCOMPARE(motion.searchStatus("k2"), 0);
    // a search the host cannot send ends at once
    m_host.defaultSendResult = false;
    QVERIFY(start(QStringLiteral("k3")));
    QCOMPARE(motion.searchStatus("k3"), 2);
    QCOMPARE(motion.resultsCount("k3"), 0);
}

// The live alarm list: the site's unhandled alarms; a status change reaches the server, and its
// answer comes once the list no longer holds the changed alarm.
void tst_site_search_plugins::alarmListShowsTheUnhandledAlarmsAndRecordsAStatus()
{
    SiteServer server(m_site, &m_loopback);
    SiteAlarmSearchPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *live = qobject_cast<QAbstractItemModel *>(plugin.getLiveModel(this));
    QVERIFY(live);
    QCOMPARE(plugin.getLiveModel(nullptr), live);
    const auto ids = [live] {
        QStringList out;
        for (int r = 0; r < live->rowCount(); ++r)
            out << live->data(live->index(r, 0), 264).toString();
        return out;
    };
    QVERIFY(plugin.queryUnhandledAlarm());
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(ids(), (QStringList{"AL_1", "AL_2"}));
    const QModelIndex second = live->index(1, 0);
    QCOMPARE(live->data(second, 257).toString(), QStringLiteral("Loitering at the gate"));
    QCOMPARE(live->data(second, 260).toString(), QStringLiteral("Camera 2"));
    QCOMPARE(live->data(second, 262).toString(), QStringLiteral("New"));
    QCOMPARE(live->data(second, 266).toString(),
             QStringLiteral("<Alarm><Time>1767603663000</Time><Action><CamId>C_2</CamId></Action>"
                            "<Action><CamId>C_1</CamId></Action></Alarm>"));
    QCOMPARE(live->data(second, 267).toString(), QStringLiteral("TC_2"));
    QCOMPARE(live->data(live->index(0, 0), 263).toBool(), true);

    QSignalSpy finished(&plugin, &SiteAlarmSearchPlugin::updateAlarmFinished);
    QVERIFY(plugin.updateAlarm(QVariantList{"AL_2"}, 2, QString(), QString()));
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::Alarms);
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(ids(), QStringList{"AL_1"});
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].toString(), QString());
    const QVariantList results = finished[0][1].toList();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].toMap().value("alarmId").toString(), QStringLiteral("AL_2"));
    QCOMPARE(server.alarmStatus(QStringLiteral("AL_2")), QStringLiteral("False alarm"));
    QCOMPARE(server.alarmStatus(QStringLiteral("AL_1")), QStringLiteral("New"));
    QCOMPARE(server.alarmStatus(QStringLiteral("AL_9")), QString());
}

void tst_site_search_plugins::alarmUpdatesTheServerRefuses_data()
{
    QTest::addColumn<QVariantMap>("change");
    QTest::newRow("unknown status") << QVariantMap{{"alarmIds", QVariantList{"AL_1"}}, {"status", 4}};
    QTest::newRow("status as a word") << QVariantMap{{"alarmIds", QVariantList{"AL_1"}}, {"status", "closed"}};
    QTest::newRow("ids not a list") << QVariantMap{{"alarmIds", "AL_1"}, {"status", 3}};
    QTest::newRow("comment too long")
        << QVariantMap{{"alarmIds", QVariantList{"AL_1"}}, {"status", 3}, {"comment", QString(1025, QLatin1Char('x'))}};
    QTest::newRow("no alarm named") << QVariantMap{{"alarmIds", QVariantList()}, {"status", 3}};
    QTest::newRow("an unknown alarm among them") << QVariantMap{{"alarmIds", QVariantList{"AL_1", "AL_9"}}, {"status", 3}};
}

void tst_site_search_plugins::alarmUpdatesTheServerRefuses()
{
    QFETCH(QVariantMap, change);
    SiteServer server(m_site, &m_loopback);
    QVariant reply;
    QVERIFY(server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::AlarmUpdate, change}, &reply));
    QVERIFY(!reply.toMap().value("error").toString().isEmpty());
    QCOMPARE(reply.toMap().value("results").toList().size(), 0);
    QCOMPARE(server.alarmStatus(QStringLiteral("AL_1")), QStringLiteral("New"));
}

// The alarm search: the site's alarms of any status (the local server's, relay path ""), in the
// window, of the triggers and statuses chosen, matching every criterion with one of its tags, the
// latest first. AL_4 was raised 30 minutes before the server started, on a camera the operator may
// not see; the others on 2026/01/05 (AL_3 08:59:00, AL_1 09:00:12, AL_2 09:01:03).
void tst_site_search_plugins::alarmSearchFindsTheChosenAlarms_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("triggers");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("from"); // ISO, or empty for an hour before the server started
    QTest::addColumn<QString>("to");   // ISO, or empty for now
    QTest::addColumn<QStringList>("relayPaths");
    QTest::addColumn<QVariantList>("rules");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"0", "1", "2"}, statuses{"0", "1", "2", "3"}, local{""};
    const QString year = QStringLiteral("2026-01-01T00:00:00Z");
    const auto rule = [](int type, const QStringList &tags) { return QVariantMap{{"type", type}, {"tagList", tags}}; };
    QTest::newRow("everything") << "admin" << all << statuses << year << QString() << local << QVariantList()
                                << QStringList{"AL_4", "AL_2", "AL_1", "AL_3"};
    QTest::newRow("cameras the user may not see") << "operator" << all << statuses << year << QString() << local
                                                  << QVariantList() << QStringList{"AL_2", "AL_1", "AL_3"};
    QTest::newRow("the last hour") << "admin" << all << statuses << QString() << QString() << local << QVariantList()
                                   << QStringList{"AL_4"};
    QTest::newRow("a minute's window") << "admin" << all << statuses << "2026-01-05T09:00:00Z"
                                       << "2026-01-05T09:01:00Z" << local << QVariantList() << QStringList{"AL_1"};
    QTest::newRow("closed only") << "admin" << all << QStringList{"3"} << year << QString() << local << QVariantList()
                                 << QStringList{"AL_3"};
    QTest::newRow("new and in progress") << "admin" << all << QStringList{"0", "1"} << year << QString() << local
                                         << QVariantList() << QStringList{"AL_4", "AL_2", "AL_1"};
    QTest::newRow("no camera trigger") << "admin" << QStringList{"1", "2"} << statuses << year << QString() << local
                                       << QVariantList() << QStringList();
    QTest::newRow("a sub-station only") << "admin" << all << statuses << year << QString() << QStringList{"S_2"}
                                        << QVariantList() << QStringList();
    QTest::newRow("either name, case aside")
        << "admin" << all << statuses << year << QString() << local << QVariantList{rule(0, {"FORCED", "tamper"})}
        << QStringList{"AL_1", "AL_3"};
    QTest::newRow("name and trigger source")
        << "admin" << all << statuses << year << QString() << local
        << QVariantList{rule(0, {"gate"}), rule(1, {"camera 2"}), rule(0, {})} << QStringList{"AL_4", "AL_2"};
    QTest::newRow("a source no alarm has") << "admin" << all << statuses << year << QString() << local
                                           << QVariantList{rule(1, {"Camera 7"})} << QStringList();
}

void tst_site_search_plugins::alarmSearchFindsTheChosenAlarms()
{
    QFETCH(QString, user);
    QFETCH(QStringList, triggers);
    QFETCH(QStringList, statuses);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, relayPaths);
    QFETCH(QVariantList, rules);
    QFETCH(QStringList, expected);
    SiteServer server(m_site, &m_loopback);
    SiteAlarmSearchPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *page = qobject_cast<QAbstractItemModel *>(plugin.getResultPageModel(this));
    QVERIFY(page);
    QSignalSpy finished(&plugin, &SiteAlarmSearchPlugin::queryAlarmFinished);
    const QDateTime start = from.isEmpty() ? QDateTime::fromMSecsSinceEpoch(server.securityEventsBase() - 3600 * kSecond)
                                           : QDateTime::fromString(from, Qt::ISODate);
    const QDateTime end = to.isEmpty() ? QDateTime::currentDateTimeUtc() : QDateTime::fromString(to, Qt::ISODate);
    QVERIFY(plugin.queryAlarm(triggers, statuses, start, end, relayPaths, rules));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::AlarmSearch);
    answerLast(&plugin, user, &server);
    QCOMPARE(finished.count(), 1);
    QStringList ids;
    for (int r = 0; r < page->rowCount(); ++r)
        ids << page->data(page->index(r, 0), 264).toString();
    QCOMPARE(ids, expected);
    if (expected.value(0) == QLatin1String("AL_4")) {
        const QModelIndex first = page->index(0, 0);
        QCOMPARE(page->data(first, 257).toString(), QStringLiteral("Gate left open"));
        QCOMPARE(page->data(first, 258).toString(), QString());
        QCOMPARE(page->data(first, 260).toString(), QStringLiteral("Camera 2"));
        QCOMPARE(page->data(first, 262).toString(), QStringLiteral("In progress"));
        QCOMPARE(page->data(first, 261).toString(),
                 QDateTime::fromMSecsSinceEpoch(server.securityEventsBase() - 30 * 60 * kSecond, Qt::UTC)
                     .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    }
}

// A search the server cannot run finds nothing; the plug-in still finishes it. Only the last of two
// searches fills the list.
void tst_site_search_plugins::alarmSearchesTheServerRefuses_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("query");
    const QVariantMap good{{"triggerTypes", QVariantList{"0"}}, {"statuses", QVariantList{"3"}}, {"start", 0},
                           {"end", m_at}, {"relayPaths", QVariantList{""}}, {"rules", QVariantList()}};
    const auto with = [&good](const QString &key, const QVariant &value) {
        QVariantMap q = good;
        q.insert(key, value);
        return q;
    };
    QTest::newRow("a user without the alarm right") << "nobody" << good;
    QTest::newRow("trigger 3") << "admin" << with("triggerTypes", QVariantList{"0", "3"});
    QTest::newRow("no status") << "admin" << with("statuses", QVariantList());
    QTest::newRow("status as a word") << "admin" << with("statuses", QVariantList{"Close"});
    QTest::newRow("a window ending first") << "admin" << with("start", m_at + 1);
    QTest::newRow("a window as text") << "admin" << with("end", "2026/01/05");
    QTest::newRow("stations no list") << "admin" << with("relayPaths", "");
    QTest::newRow("a criterion of another type")
        << "admin" << with("rules", QVariantList{QVariantMap{{"type", 2}, {"tagList", QStringList{"x"}}}});
    QTest::newRow("a tag too long")
        << "admin" << with("rules", QVariantList{QVariantMap{{"type", 0}, {"tagList", QStringList{QString(1025, 'x')}}}});
    QTest::newRow("too many criteria")
        << "admin" << with("rules", []() {
               QVariantList many;
               for (int i = 0; i < 21; ++i)
                   many.append(QVariantMap{{"type", 0}, {"tagList", QStringList{"x"}}});
               return many;
           }());
}

void tst_site_search_plugins::alarmSearchesTheServerRefuses()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, query);
    SiteServer server(m_site, &m_loopback);
    QVariant reply;
    QVERIFY(server.answer({1, user, QStringLiteral("P"), SiteProtocol::AlarmSearch, query}, &reply));
    QVERIFY(!reply.toMap().value("error").toString().isEmpty());
    QCOMPARE(reply.toMap().value("alarms").toList().size(), 0);

    SiteAlarmSearchPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *page = qobject_cast<QAbstractItemModel *>(plugin.getResultPageModel(this));
    QSignalSpy finished(&plugin, &SiteAlarmSearchPlugin::queryAlarmFinished);
    const QDateTime year = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate);
    // a search that finds AL_3, replaced by one the server refuses before its answer came
    QVERIFY(plugin.queryAlarm(QStringList{"0"}, QStringList{"3"}, year, QDateTime::currentDateTimeUtc(), QStringList{""},
                              QVariantList()));
    const FakeFrameworkWrapper::Sent first = m_host.sent.last();
    QVERIFY(plugin.queryAlarm(QStringList{"0"}, QStringList{"3"}, year, year.addSecs(-1), QStringList{""}, QVariantList()));
    QVERIFY(server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), first.requestName, first.requestInfo}, &reply));
    QCOMPARE(reply.toMap().value("alarms").toList().size(), 1);
    plugin.CommandProcessor(first.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(page->rowCount(), 0);
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(page->rowCount(), 0);
    // one the host cannot send finishes on a later turn, with nothing found
    m_host.defaultSendResult = false;
    QVERIFY(!plugin.queryAlarm(QStringList{"0"}, QStringList{"3"}, year, QDateTime::currentDateTimeUtc(),
                               QStringList{""}, QVariantList()));
    QCOMPARE(finished.count(), 1);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(page->rowCount(), 0);
}

// An alarm's history: the changes the site recorded before the server started, then each status
// set through the list with its user and comment. A sub-station's alarm (the site has none) and an
// alarm the user may not see have none.
void tst_site_search_plugins::alarmHistoryListsTheSitesChangesAndEachNewStatus()
{
    SiteServer server(m_site, &m_loopback);
    SiteAlarmSearchPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy history(&plugin, &SiteAlarmSearchPlugin::getAlarmHistoryFinished);
    const auto records = [&history](int i) {
        QStringList out;
        for (const QVariant &v : history[i][0].toList()) {
            const QVariantMap r = v.toMap();
            out << QStringList{r.value("modifier").toString(), r.value("status").toString(), r.value("comment").toString()}
                       .join(QLatin1Char('|'));
        }
        return out;
    };
    QVERIFY(plugin.getAlarmHistory(QStringLiteral("AL_4"), QString()));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::AlarmHistory);
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(history.count(), 1);
    QCOMPARE(records(0), QStringList{"admin|In progress|Guard sent to the gate"});
    QCOMPARE(history[0][0].toList()[0].toMap().value("time").toString(),
             QDateTime::fromMSecsSinceEpoch(server.securityEventsBase() - 25 * 60 * kSecond, Qt::UTC)
                 .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));

    QVERIFY(plugin.updateAlarm(QVariantList{"AL_4"}, 3, QStringLiteral("Gate closed"), QString()));
    answerLast(&plugin, QStringLiteral("admin"), &server);
    answerLast(&plugin, QStringLiteral("admin"), &server); // the live list after the change
    QVERIFY(plugin.getAlarmHistory(QStringLiteral("AL_4"), QString()));
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(history.count(), 2);
    QCOMPARE(records(1), (QStringList{"admin|In progress|Guard sent to the gate", "admin|Close|Gate closed"}));

    // no history: an alarm without changes, one the operator may not see, an unknown one
    QVERIFY(plugin.getAlarmHistory(QStringLiteral("AL_1"), QString()));
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QVERIFY(plugin.getAlarmHistory(QStringLiteral("AL_4"), QString()));
    answerLast(&plugin, QStringLiteral("operator"), &server);
    QVERIFY(plugin.getAlarmHistory(QStringLiteral("AL_9"), QString()));
    answerLast(&plugin, QStringLiteral("admin"), &server);
    QCOMPARE(history.count(), 5);
    for (int i = 2; i < 5; ++i)
        QCOMPARE(records(i), QStringList());
    // a sub-station's alarm is not asked for, and answered on a later turn
    const int sent = m_host.sent.size();
    QVERIFY(!plugin.getAlarmHistory(QStringLiteral("AL_1"), QStringLiteral("S_2")));
    QCOMPARE(m_host.sent.size(), sent);
    QCOMPARE(history.count(), 5);
    QTRY_COMPARE(history.count(), 6);
    QCOMPARE(records(5), QStringList());
}

// The alarm manager's alarm lists, called as the views call them (through the engine, by name, `p`
// the plug-in): each case's calls run in turn, the server answering for the user every request each
// sent (and those the answers sent); what the case saw is each call's flag, each request with the
// server's reason when it refused it, each signal, and at the end the live list and the result page.
// A request the server refuses changes nothing, and the call still ends with its signal.
void tst_site_search_plugins::alarmManagerAnswersTheAlarmListsFromTheSite_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("seen");
    const QString year = QStringLiteral("new Date(Date.UTC(2026, 0, 1))");
    const auto search = [&year](const QString &rules) {
        return QStringLiteral("p.queryAlarm(['0', '1', '2'], ['0', '1', '2', '3'], %1, new Date(), [''], %2)").arg(year, rules);
    };
    const QString unhandled = QStringLiteral("p.queryUnhandledAlarm()");
    QTest::newRow("the unhandled alarms")
        << "admin" << QStringList{unhandled} << QStringList{"true", "Alarms", "live: AL_1 AL_2", "results:"};
    QTest::newRow("none without the alarm right")
        << "nobody" << QStringList{unhandled} << QStringList{"true", "Alarms", "live:", "results:"};
    QTest::newRow("the live list cleared")
        << "admin" << QStringList{unhandled, "p.clearLiveModel()"} << QStringList{"true", "Alarms", "live:", "results:"};
    QTest::newRow("a status change leaves the live list")
        << "admin" << QStringList{unhandled, "p.updateAlarm(['AL_2'], 2, 'Seen on camera 2', '')"}
        << QStringList{"true", "Alarms", "true", "AlarmUpdate", "Alarms", "updateAlarmFinished '' AL_2=False alarm",
                       "live: AL_1", "results:"};
    QTest::newRow("a search, the latest first") << "admin" << QStringList{search("[]")}
                                                << QStringList{"true", "AlarmSearch", "queryAlarmFinished", "live:",
                                                               "results: AL_4 AL_2 AL_1 AL_3"};
    QTest::newRow("a search by name")
        << "admin" << QStringList{search("[{type: 0, tagList: ['gate']}]")}
        << QStringList{"true", "AlarmSearch", "queryAlarmFinished", "live:", "results: AL_4 AL_2"};
    QTest::newRow("the results cleared")
        << "admin" << QStringList{search("[]"), "p.clearResultModel()"}
        << QStringList{"true", "AlarmSearch", "queryAlarmFinished", "live:", "results:"};
    QTest::newRow("an alarm's history")
        << "admin" << QStringList{"p.getAlarmHistory('AL_4', '')"}
        << QStringList{"true", "AlarmHistory", "getAlarmHistoryFinished admin|In progress|Guard sent to the gate", "live:",
                       "results:"};
    QTest::newRow("a new status joins the history")
        << "admin" << QStringList{"p.updateAlarm(['AL_4'], 3, 'Gate closed', '')", "p.getAlarmHistory('AL_4', '')"}
        << QStringList{"true", "AlarmUpdate", "Alarms", "updateAlarmFinished '' AL_4=Close", "true", "AlarmHistory",
                       "getAlarmHistoryFinished admin|In progress|Guard sent to the gate admin|Close|Gate closed",
                       "live: AL_1 AL_2", "results:"};
    // what the server refuses
    QTest::newRow("an unknown alarm among those changed")
        << "admin" << QStringList{"p.updateAlarm(['AL_1', 'AL_9'], 3, '', '')"}
        << QStringList{"true", "AlarmUpdate refused: no such alarm: \"AL_9\"", "Alarms", "updateAlarmFinished ''",
                       "live: AL_1 AL_2", "results:"};
    QTest::newRow("an alarm the user may not see")
        << "operator" << QStringList{"p.updateAlarm(['AL_4'], 3, '', '')"}
        << QStringList{"true", "AlarmUpdate refused: no such alarm: \"AL_4\"", "Alarms", "updateAlarmFinished ''",
                       "live: AL_1 AL_2", "results:"};
    QTest::newRow("no alarm named")
        << "admin" << QStringList{"p.updateAlarm([], 3, '', '')"}
        << QStringList{"true", "AlarmUpdate refused: no alarm named", "Alarms", "updateAlarmFinished ''",
                       "live: AL_1 AL_2", "results:"};
    QTest::newRow("an id that is no list")
        << "admin" << QStringList{"p.updateAlarm('AL_1', 3, '', '')"}
        << QStringList{"true", "AlarmUpdate refused: no alarm named", "Alarms", "updateAlarmFinished ''",
                       "live: AL_1 AL_2", "results:"};
    QTest::newRow("too many alarms")
        << "admin" << QStringList{"p.updateAlarm(Array.from({length: 5001}, (v, i) => 'AL_' + i), 3, '', '')"}
        << QStringList{"true", "AlarmUpdate refused: more than 5000 alarms", "Alarms", "updateAlarmFinished ''",
                       "live: AL_1 AL_2", "results:"};
    QTest::newRow("a comment too long")
        << "admin" << QStringList{"p.updateAlarm(['AL_1'], 3, 'x'.repeat(1025), '')"}
        << QStringList{"true", "AlarmUpdate refused: comment too long", "Alarms", "updateAlarmFinished ''",
                       "live: AL_1 AL_2", "results:"};
    QTest::newRow("an unknown alarm's history")
        << "admin" << QStringList{"p.getAlarmHistory('AL_9', '')"}
        << QStringList{"true", "AlarmHistory refused: no such alarm", "getAlarmHistoryFinished", "live:", "results:"};
    QTest::newRow("no alarm's history")
        << "admin" << QStringList{"p.getAlarmHistory('', '')"}
        << QStringList{"true", "AlarmHistory refused: no such alarm", "getAlarmHistoryFinished", "live:", "results:"};
    QTest::newRow("a history of an id too long")
        << "admin" << QStringList{"p.getAlarmHistory('AL_4'.repeat(100000), '')"}
        << QStringList{"true", "AlarmHistory refused: no such alarm", "getAlarmHistoryFinished", "live:", "results:"};
    QTest::newRow("a sub-station's history is not asked for")
        << "admin" << QStringList{"p.getAlarmHistory('AL_4', 'S_2')"}
        << QStringList{"false", "getAlarmHistoryFinished", "live:", "results:"};
    QTest::newRow("a search ending before it starts")
        << "admin" << QStringList{QStringLiteral("p.queryAlarm(['0'], ['3'], new Date(), %1, [''], [])").arg(year)}
        << QStringList{"true", "AlarmSearch refused: the window ends before it starts", "queryAlarmFinished", "live:",
                       "results:"};
    QTest::newRow("a search of too many criteria")
        << "admin" << QStringList{search("Array.from({length: 21}, () => ({type: 0, tagList: ['x']}))")}
        << QStringList{"true", "AlarmSearch refused: more than 20 criteria", "queryAlarmFinished", "live:", "results:"};
    QTest::newRow("a search of no statuses")
        << "admin" << QStringList{QStringLiteral("p.queryAlarm(['0'], [], %1, new Date(), [''], [])").arg(year)}
        << QStringList{"true", "AlarmSearch refused: the statuses are no list of 0 to 3", "queryAlarmFinished", "live:",
                       "results:"};
}

void tst_site_search_plugins::alarmManagerAnswersTheAlarmListsFromTheSite()
{
    QFETCH(QString, user);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, seen);
    SiteServer server(m_site, &m_loopback);
    SiteAlarmManagerPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QQmlEngine::setObjectOwnership(&plugin, QQmlEngine::CppOwnership);
    QJSValue script = m_engine.newObject();
    script.setProperty(QStringLiteral("p"), m_engine.newQObject(&plugin));
    const auto run = [&](const QString &call) {
        return m_engine.evaluate(QStringLiteral("(function (p) { return %1; })").arg(call)).call({script.property("p")});
    };
    QStringList log;
    connect(&plugin, &SiteAlarmManagerPlugin::queryAlarmFinished, this, [&log] { log << "queryAlarmFinished"; });
    connect(&plugin, &SiteAlarmManagerPlugin::updateAlarmFinished, this, [&log](const QVariant &relayPath, const QVariant &results) {
        QString changed = "updateAlarmFinished '" + relayPath.toString() + "'";
        for (const QVariant &r : results.toList())
            changed += " " + r.toMap().value("alarmId").toString() + "=" + r.toMap().value("status").toString();
        log << changed;
    });
    connect(&plugin, &SiteAlarmManagerPlugin::getAlarmHistoryFinished, this, [&log](const QVariant &changeLogs) {
        QStringList entries{"getAlarmHistoryFinished"};
        for (const QVariant &v : changeLogs.toList()) {
            const QVariantMap r = v.toMap();
            entries << QStringList{r.value("modifier").toString(), r.value("status").toString(), r.value("comment").toString()}
                           .join('|');
        }
        log << entries.join(' ');
    });
    // the lists as the views hold them
    const QJSValue live = run("p.getLiveModel(null)"), page = run("p.getResultPageModel(null)");
    QCOMPARE(run("p.getLiveModel(p)").toQObject(), live.toQObject());

    int answered = m_host.sent.size();
    for (const QString &call : qAsConst(calls)) {
        const QJSValue result = run(call);
        QVERIFY2(!result.isError(), qPrintable(call + ": " + result.toString()));
        if (result.isBool())
            log << (result.toBool() ? "true" : "false");
        while (answered < m_host.sent.size()) {
            const FakeFrameworkWrapper::Sent sent = m_host.sent.at(answered++);
            QVariant reply;
            QVERIFY(server.answer({1, user, QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply));
            const QString error = reply.toMap().value("error").toString();
            log << sent.requestName.mid(4) + (error.isEmpty() ? QString() : " refused: " + error);
            plugin.CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
        }
    }
    const auto ids = [](const QJSValue &list) {
        auto *model = qobject_cast<QAbstractItemModel *>(list.toQObject());
        if (!model)
            return QStringLiteral(" none");
        QString out;
        for (int r = 0; r < model->rowCount(); ++r)
            out += " " + model->data(model->index(r, 0), 264).toString();
        return out;
    };
    // the answers the plug-in makes on a later turn come before this turn's end
    bool turned = false;
    QTimer::singleShot(0, this, [&turned] { turned = true; });
    QTRY_VERIFY_WITH_TIMEOUT(turned, 10000);
    const QStringList now = log + QStringList{"live:" + ids(live), "results:" + ids(page)};
    QCOMPARE(now, seen);
}

namespace {
// The site's description, C_1 raising an alarm of its input every two seconds.
QByteArray siteRaisingAlarms()
{
    QFile file(QString::fromUtf8(KESL_SITE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray cameras = doc.value("cameras").toArray();
    for (int i = 0; i < cameras.size(); ++i) {
        QJsonObject c = cameras[i].toObject();
        if (c.value("id") != "C_1" || !c.value("station").toString().isEmpty())
            continue;
        QJsonObject media = c.value("media").toObject();
        media.insert("events", QJsonArray{QJsonObject{{"type", "alarm"}, {"everySeconds", 2}, {"atSecond", 0},
                                                      {"lengthSeconds", 1}, {"raises", "Door input"}}});
        c.insert("media", media);
        cameras[i] = c;
    }
    doc.insert("cameras", cameras);
    return QJsonDocument(doc).toJson();
}
} // namespace

// While the link is up the alarm manager tells each alarm the site's schedule raises, and its live
// list, in use, takes the alarm in.
void tst_site_search_plugins::alarmManagersLiveListTakesInTheAlarmsTheScheduleRaises()
{
    SiteDescription site;
    QCOMPARE(site.parse(siteRaisingAlarms()), QString());
    SiteServer server(site, &m_loopback);
    SiteAlarmManagerPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    // by name, as the views ask for it
    QObject *list = nullptr;
    QVERIFY(QMetaObject::invokeMethod(&plugin, "getLiveModel", Q_RETURN_ARG(QObject *, list), Q_ARG(QObject *, this)));
    auto *live = qobject_cast<QAbstractItemModel *>(list);
    QVERIFY(live);
    QSignalSpy triggered(&plugin, &SiteAlarmManagerPlugin::alarmTriggered);
    int answered = m_host.sent.size();
    const auto answerSent = [&] {
        while (answered < m_host.sent.size()) {
            const FakeFrameworkWrapper::Sent sent = m_host.sent.at(answered++);
            QVariant reply;
            if (!server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply))
                return false;
            plugin.CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
        }
        return true;
    };
    const auto listed = [live](const QString &id) {
        for (int r = 0; r < live->rowCount(); ++r)
            if (live->data(live->index(r, 0), 264).toString() == id)
                return true;
        return false;
    };
    plugin.PluginServerConnected();
    QTRY_VERIFY_WITH_TIMEOUT(answerSent() && !triggered.isEmpty() && listed(triggered.last().at(0).toString()), 30000);
    QVERIFY(triggered.last().at(0).toString().startsWith(QLatin1String("AL_L")));
    QVERIFY(listed(QStringLiteral("AL_1")));
    plugin.PluginServerDisconnected();
}

void tst_site_search_plugins::bothAlarmPluginsLiveListsShowTheChangeOfEither_data()
{
    QTest::addColumn<bool>("throughManager");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QStringList>("listed"); // "<alarm id>:<sounding>" of each live list
    const QVariantList handled{QVariantList{"AL_1"}, 2, "Checked", ""};
    const QVariantList muted{QVariantList{"TC_1"}, true, 60};
    for (const bool manager : {false, true}) {
        const QByteArray by = manager ? " through the alarm manager" : " through the alarm search";
        QTest::newRow("handled" + by) << manager << QByteArray("updateAlarm") << handled << QStringList{"AL_2:0"};
        QTest::newRow("sound stopped" + by) << manager << QByteArray("stopAlarmSound") << QVariantList{"AL_1"}
                                            << QStringList{"AL_1:0", "AL_2:0"};
        QTest::newRow("timecard muted" + by) << manager << QByteArray("muteAlarm") << muted << QStringList{"AL_1:0", "AL_2:0"};
    }
}

// The alarm tab's live list (the alarm search plug-in's) and the alarm manager's show the one state
// the server keeps of each alarm: an alarm handled, or its sound stopped or muted, through either
// plug-in reads so in both lists.
void tst_site_search_plugins::bothAlarmPluginsLiveListsShowTheChangeOfEither()
{
    QFETCH(bool, throughManager);
    QFETCH(QByteArray, method);
    QFETCH(QVariantList, args);
    QFETCH(QStringList, listed);
    SiteServer server(m_site, &m_loopback);
    SiteAlarmSearchPlugin search;
    SiteAlarmManagerPlugin manager;
    // each plug-in on a host of its own, so that every request goes back to who sent it
    struct Link
    {
        SitePlugin *plugin;
        FakeFrameworkWrapper host;
        int answered = 0;
    } links[] = {{&search, {}}, {&manager, {}}};
    for (Link &l : links)
        QVERIFY(l.plugin->InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &l.host));
    const auto settle = [&] {
        for (bool asked = true; asked;) {
            asked = false;
            for (Link &l : links) {
                while (l.answered < l.host.sent.size()) {
                    asked = true;
                    const FakeFrameworkWrapper::Sent sent = l.host.sent.at(l.answered++);
                    QVariant reply;
                    if (!server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply))
                        return false;
                    l.plugin->CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true,
                                               QString());
                }
            }
        }
        return true;
    };
    auto *searchLive = qobject_cast<QAbstractItemModel *>(search.getLiveModel(this));
    auto *managerLive = qobject_cast<QAbstractItemModel *>(manager.getLiveModel(this));
    QVERIFY(searchLive && managerLive);
    const auto rowsOf = [](QAbstractItemModel *live) {
        QStringList out;
        for (int r = 0; r < live->rowCount(); ++r)
            out << live->data(live->index(r, 0), 264).toString() + ':'
                       + QString::number(live->data(live->index(r, 0), 263).toBool());
        return out;
    };
    QVERIFY(search.queryUnhandledAlarm() && manager.queryUnhandledAlarm());
    QVERIFY(settle());
    const QStringList before{"AL_1:1", "AL_2:0"};
    QCOMPARE(rowsOf(searchLive), before);
    QCOMPARE(rowsOf(managerLive), before);

    QObject *through = throughManager ? static_cast<QObject *>(&manager) : &search;
    bool sent = false;
    const QVariant a = args.value(0), b = args.value(1), c = args.value(2), d = args.value(3);
    switch (args.size()) {
    case 1: QVERIFY(QMetaObject::invokeMethod(through, method, Q_RETURN_ARG(bool, sent), Q_ARG(QVariant, a))); break;
    case 3:
        QVERIFY(QMetaObject::invokeMethod(through, method, Q_RETURN_ARG(bool, sent), Q_ARG(QVariant, a), Q_ARG(QVariant, b),
                                          Q_ARG(QVariant, c)));
        break;
    default:
        QVERIFY(QMetaObject::invokeMethod(through, method, Q_RETURN_ARG(bool, sent), Q_ARG(QVariant, a), Q_ARG(QVariant, b),
                                          Q_ARG(QVariant, c), Q_ARG(QVariant, d)));
    }
    QVERIFY(sent);
    QVERIFY(settle());
    QCOMPARE(rowsOf(searchLive), listed);
    QCOMPARE(rowsOf(managerLive), listed);
}

// The security event search: the records the agents on the cameras asked for reported, of the types
// asked for, in the window, matching every criterion (a field named, or every field), the oldest
// first, with the record's fields in the rows. Minutes count back from the server's start.
void tst_site_search_plugins::securitySearchFindsTheAgentsRecords_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<int>("fromMinutesAgo");
    QTest::addColumn<QVariantList>("types");
    QTest::addColumn<QVariantList>("rules");
    QTest::addColumn<QStringList>("found");
    const QVariantList all{0, 1, 2};
    const auto rule = [](const QVariant &type, const QStringList &tags) {
        return QVariantMap{{"type", type}, {"tagList", tags}};
    };
    const QStringList c12{"C_1", "C_2"};
    QTest::newRow("everything") << "admin" << c12 << 60 << all << QVariantList() << QStringList{"C_1:0", "C_1:0", "C_2:1", "C_1:2"};
    QTest::newRow("cyber attacks") << "admin" << c12 << 60 << QVariantList{1} << QVariantList() << QStringList{"C_2:1"};
    QTest::newRow("types as texts") << "admin" << c12 << 60 << QVariantList{"0", "2"} << QVariantList()
                                    << QStringList{"C_1:0", "C_1:0", "C_1:2"};
    QTest::newRow("one camera") << "admin" << QStringList{"C_2"} << 60 << all << QVariantList() << QStringList{"C_2:1"};
    QTest::newRow("the operator's cameras") << "operator" << c12 << 60 << all << QVariantList()
                                            << QStringList{"C_1:0", "C_1:0", "C_2:1", "C_1:2"};
    QTest::newRow("another station's cameras") << "admin" << QStringList{"S_1"} << 60 << all << QVariantList() << QStringList();
    QTest::newRow("a user who may see none") << "nobody" << c12 << 60 << all << QVariantList() << QStringList();
    QTest::newRow("the last 35 minutes") << "admin" << c12 << 35 << all << QVariantList() << QStringList{"C_2:1", "C_1:2"};
    QTest::newRow("untouched criterion, any field, case aside")
        << "admin" << c12 << 60 << all << QVariantList{rule(0, {"QUARANTINED"})} << QStringList{"C_1:2"};
    QTest::newRow("All, one of two tags") << "admin" << c12 << 60 << all << QVariantList{rule("All", {"cgi-bin", "nothing"})}
                                          << QStringList{"C_2:1"};
    QTest::newRow("a named field") << "admin" << c12 << 60 << all << QVariantList{rule("RuleId", {"bf-"})}
                                   << QStringList{"C_1:0", "C_1:0"};
    QTest::newRow("only that field") << "admin" << c12 << 60 << all << QVariantList{rule("SeqNum", {"203.0"})} << QStringList();
    QTest::newRow("a criterion without tags") << "admin" << c12 << 60 << all << QVariantList{rule("Direction", {})}
                                              << QStringList{"C_1:0", "C_1:0", "C_2:1", "C_1:2"};
    QTest::newRow("every criterion") << "admin" << c12 << 60 << all
                                     << QVariantList{rule(0, {"203.0.113.7"}), rule("SeqNum", {"1002"}), rule("DeviceRole", {})}
                                     << QStringList{"C_1:0"};
}

void tst_site_search_plugins::securitySearchFindsTheAgentsRecords()
{
    QFETCH(QString, user);
    QFETCH(QStringList, devices);
    QFETCH(int, fromMinutesAgo);
    QFETCH(QVariantList, types);
    QFETCH(QVariantList, rules);
    QFETCH(QStringList, found);
    const qint64 base = m_server->securityEventsBase();
    auto *source = qobject_cast<QAbstractItemModel *>(
        qobject_cast<SitePageModel *>(m_plugin->getPageModel(this))->sourceModel());
    QSignalSpy finished(m_plugin.get(), &SiteEventSearchPlugin::queryEventFinished);
    QVERIFY(m_plugin->queryTrendMicroEvent(devices, base - fromMinutesAgo * 60000, base, types, rules));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::SecurityEventSearch);
    answerLast(m_plugin.get(), user);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rows(source), found);
    if (QByteArray(QTest::currentDataTag()) == "cyber attacks") {
        // a whole row: where, when in the server's zone (UTC), and the record's fields
        const QModelIndex row = source->index(0, 0);
        const QStringList fields{"Root Station", "Camera 2", "1",
                                 QDateTime::fromMSecsSinceEpoch(base - 30 * 60000, Qt::UTC).toString("yyyy/MM/dd hh:mm:ss"),
                                 "Exploit attempt", "2001", "CA-105", "198.51.100.23", "192.168.10.12", "198.51.100.23",
                                 "Inbound", "Server", "198.51.100.23:40112/cgi-bin/admin", "198.51.100.23:443"};
        for (int role = 257; role <= 270; ++role)
            QCOMPARE(source->data(row, role).toString(), fields[role - 257]);
    }
}

// A request that is no security search is refused whole: no events, and why.
void tst_site_search_plugins::securitySearchesTheServerRefuses_data()
{
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QString>("error");
    const qint64 base = m_server->securityEventsBase();
    const auto q = [base](const QVariant &devices, const QVariant &types, const QVariant &rules) {
        return QVariantMap{{"searchID", 3}, {"devices", devices}, {"start", base - 3600000}, {"end", base},
                           {"types", types}, {"rules", rules}};
    };
    const QVariantList c1{"C_1"}, all{0, 1, 2};
    const auto rule = [](const QVariant &type, const QVariant &tags) { return QVariantMap{{"type", type}, {"tagList", tags}}; };
    QTest::newRow("devices no list") << q("C_1", all, QVariantList()) << "\"devices\" is not a list";
    QTest::newRow("no types") << q(c1, QVariantList(), QVariantList()) << "no event types asked for";
    QTest::newRow("a general type") << q(c1, QVariantList{"MO"}, QVariantList()) << "\"MO\" is no security event type";
    QTest::newRow("type 3") << q(c1, QVariantList{3}, QVariantList()) << "\"3\" is no security event type";
    QTest::newRow("four rules") << q(c1, all, QVariantList{rule(0, QStringList()), rule(0, QStringList()), rule(0, QStringList()),
                                                           rule(0, QStringList())})
                                << "more than 3 rules";
    QTest::newRow("an unknown field") << q(c1, all, QVariantList{rule("Password", QStringList{"x"})})
                                      << "rule 1 names no field of a security event";
    QTest::newRow("a type that is no field") << q(c1, all, QVariantList{rule(5, QStringList{"x"})})
                                             << "rule 1 names no field of a security event";
    const QString noTags = "rule 1: \"tagList\" is no list of at most 3 texts of at most 1024 characters";
    QTest::newRow("a pattern for tags") << q(c1, all, QVariantList{rule(0, ".*(a).*")}) << noTags;
    QTest::newRow("four tags") << q(c1, all, QVariantList{rule(0, QStringList{"a", "b", "c", "d"})}) << noTags;
    QTest::newRow("a long tag") << q(c1, all, QVariantList{rule(0, QStringList{QString(1025, 'a')})}) << noTags;
}

void tst_site_search_plugins::securitySearchesTheServerRefuses()
{
    QFETCH(QVariantMap, query);
    QFETCH(QString, error);
    QVariant reply;
    QVERIFY(m_server->answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::SecurityEventSearch, query}, &reply));
    QCOMPARE(reply.toMap().value("error").toString(), error);
    QCOMPARE(reply.toMap().value("events").toList(), QVariantList());
    QCOMPARE(reply.toMap().value("searchID").toInt(), 3);
}


namespace {
const qint64 kDataDay = QDateTime::fromString(QStringLiteral("2026-01-05T00:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
const qint64 kDataEnd = kDataDay + 24 * 3600 * kSecond - 1;
} // namespace

// The data-integration plug-in against the site's one data source: its name, its fields, then a
// search set up once whose pages refill the tab's one record list (the newest first, or by the
// field asked for) and whose amount comes apart, counted in one answer.
void tst_site_search_plugins::dataSourceRecordsComeInPagesWithTheirAmount()
{
    SiteDataIntegratorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy categories(&plugin, &SiteDataIntegratorPlugin::getAllCategorysResp);
    QSignalSpy fields(&plugin, &SiteDataIntegratorPlugin::getTableFieldsResp);
    QSignalSpy pages(&plugin, &SiteDataIntegratorPlugin::searchResp);
    QSignalSpy amounts(&plugin, &SiteDataIntegratorPlugin::querySearchAmountResp);

    QVERIFY(plugin.getAllCategorys("tab1", QVariantList{""}));
    answerLast(&plugin, "admin");
    QCOMPARE(categories.count(), 1);
    QCOMPARE(categories.at(0), (QVariantList{"tab1", true, QVariantList{"Plates"}}));
    QVERIFY(plugin.getTableFields("tab1", "Plates", QVariantList{""}));
    answerLast(&plugin, "admin");
    QCOMPARE(fields.at(0), (QVariantList{"tab1", true, QVariantList{"timestamp", "camera", "plate", "picture", "note"}}));

    auto *records = qobject_cast<SiteRecordList *>(plugin.getDataModel("tab1"));
    QVERIFY(records);
    QCOMPARE(plugin.getDataModel("tab1"), records);
    QAbstractItemModelTester tester(records, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(records->userRoles(), (QStringList{"timestamp", "camera", "plate", "picture", "note"}));
    QVERIFY(!plugin.searchPage("tab1", 0)); // no search set up
    QVERIFY(plugin.initSearch("tab1", "Plates", double(kDataDay), double(kDataEnd), 2, QVariantList(), "timestamp",
                              false, 10000, QVariantList{""}));
    QVERIFY(plugin.searchPage("tab1", 0));
    answerLast(&plugin, "admin");
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0), (QVariantList{"tab1", true}));
    QCOMPARE(records->rowCount(), 2);
    QCOMPARE(records->getValue(0, "plate").toString(), QStringLiteral("PQ-3"));
    QCOMPARE(records->getValue(1, "plate").toString(), QStringLiteral("<b>LM-77</b>"));
    QCOMPARE(records->getValue(1, "camera").toString(), QStringLiteral("C_1"));
    QCOMPARE(records->getValue(1, "timestamp").toLongLong(), kDataDay + (9 * 60 + 20) * 60 * kSecond);
    QVERIFY(!records->getValue(2, "plate").isValid());
    QVERIFY(!records->getValue(0, "nothing").isValid());
    QVERIFY(plugin.searchPage("tab1", 1));
    answerLast(&plugin, "admin");
    QCOMPARE(records->rowCount(), 1);
    QCOMPARE(records->getValue(0, "plate").toString(), QStringLiteral("KX-1042"));

    // sorted by another field, oldest name first
    QVERIFY(plugin.initSearch("tab1", "Plates", double(kDataDay), double(kDataEnd), 50, QVariantList(), "plate", true,
                              10000));
    QVERIFY(plugin.searchPage("tab1", 0));
    answerLast(&plugin, "admin");
    QCOMPARE(records->rowCount(), 3);
    QCOMPARE(records->getValue(0, "plate").toString(), QStringLiteral("<b>LM-77</b>"));
    QCOMPARE(records->getValue(2, "plate").toString(), QStringLiteral("PQ-3"));

    QVERIFY(plugin.querySearchAmount("tab1", "Plates", double(kDataDay), double(kDataEnd), QVariantList(), 1, 2));
    answerLast(&plugin, "admin");
    QCOMPARE(amounts.count(), 1);
    QCOMPARE(amounts.at(0), (QVariantList{"tab1", true, 2, true})); // counted up to the most asked for
    QCOMPARE(records->rowCount(), 3);                                 // an amount is not a page
    plugin.resetDataModel("tab1");
    QCOMPARE(records->rowCount(), 0);

    // an unknown source, or a failed answer
    QVERIFY(plugin.initSearch("tab1", "Nothing", double(kDataDay), double(kDataEnd), 50, QVariantList(), "timestamp",
                              false, 10000));
    QVERIFY(plugin.searchPage("tab1", 0));
    answerLast(&plugin, "admin");
    QCOMPARE(pages.last(), (QVariantList{"tab1", true}));
    QCOMPARE(records->rowCount(), 0);
    QVERIFY(plugin.getTableFields("tab1", "Plates"));
    plugin.CommandProcessor(SiteProtocol::DataFields, QVariant(), nullptr, "1", "refused", true, QString());
    QCOMPARE(fields.last(), (QVariantList{"tab1", false, QVariantList()}));
    m_host.defaultSendResult = false;
    QVERIFY(!plugin.searchPage("tab1", 0));
    QVERIFY(!plugin.getAllCategorys("tab1"));
}

void tst_site_search_plugins::dataSearchFiltersByCameraAndField_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantList>("filters");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QStringList>("plates");
    const QVariantMap c1{{"camera", QVariantList{"C_1"}}, {"column", "camera"}, {"value", QVariantList()}};
    const QVariantMap none{{"camera", QVariantList()}, {"column", "camera"}, {"value", QVariantList{"unexpected_search_string"}}};
    const QVariantMap gate{{"camera", QVariantList()}, {"column", "note"}, {"value", QVariantList{"GATE", "zzz"}}};
    const QVariantMap out{{"camera", QVariantList()}, {"column", "note"}, {"value", QVariantList{"out"}}};
    QTest::newRow("all") << "admin" << QVariantList() << kDataEnd << QStringList{"PQ-3", "<b>LM-77</b>", "KX-1042"};
    QTest::newRow("camera") << "admin" << QVariantList{c1} << kDataEnd << QStringList{"<b>LM-77</b>", "KX-1042"};
    QTest::newRow("no camera matched") << "admin" << QVariantList{none} << kDataEnd << QStringList();
    QTest::newRow("field, any text") << "admin" << QVariantList{gate} << kDataEnd << QStringList{"<b>LM-77</b>", "KX-1042"};
    QTest::newRow("all filters") << "admin" << QVariantList{gate, out, c1} << kDataEnd << QStringList{"<b>LM-77</b>"};
    QTest::newRow("the server's run") << "admin" << QVariantList{c1} << QDateTime::currentMSecsSinceEpoch() + 3600 * kSecond
                                      << QStringList{"RT-808", "<b>LM-77</b>", "KX-1042"};
    QTest::newRow("window end") << "admin" << QVariantList() << kDataDay + (9 * 60 + 20) * 60 * kSecond
                                << QStringList{"<b>LM-77</b>", "KX-1042"};
}

// Filters keep what each allows; a user sees only the records of the cameras he may see.
void tst_site_search_plugins::dataSearchFiltersByCameraAndField()
{
    QFETCH(QString, user);
    QFETCH(QVariantList, filters);
    QFETCH(qint64, end);
    QFETCH(QStringList, plates);
    SiteDataIntegratorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *records = qobject_cast<SiteRecordList *>(plugin.getDataModel("t"));
    QVERIFY(plugin.initSearch("t", "Plates", double(kDataDay), double(end), 50, filters, "timestamp", false, 10000));
    QVERIFY(plugin.searchPage("t", 0));
    answerLast(&plugin, user);
    QStringList seen;
    for (int r = 0; r < records->rowCount(); ++r)
        seen << records->getValue(r, "plate").toString();
    QCOMPARE(seen, plates);
    QSignalSpy amounts(&plugin, &SiteDataIntegratorPlugin::querySearchAmountResp);
    QVERIFY(plugin.querySearchAmount("t", "Plates", double(kDataDay), double(end), filters, 1, 10000));
    answerLast(&plugin, user);
    QCOMPARE(amounts.at(0).at(2).toInt(), plates.size());
}

// A tab's answers still out when it stops asking, or goes, change nothing; another tab's are its own.
// Signed in, the point-of-sale plug-in's machine model lists the server's own machines the user may
// see with their cameras, while a machine list the search asks for meanwhile (a station's) goes to
// the search alone. A search's answer tells whether its page has one before or after it (the
// link's loss clears both) and fills the rows, each with its day in the system's date format.
void tst_site_search_plugins::pointOfSaleMachineModelAndPagesFollowTheSite()
{
    SitePOSManagerPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *machines = qobject_cast<QAbstractItemModel *>(plugin.getPOSMachineModel());
    QVERIFY(machines);
    QCOMPARE(plugin.getPOSMachineModel(), machines);
    QSignalSpy listed(&plugin, &SitePOSManagerPlugin::retrievePOSMachineListResponded);
    int answered = m_host.sent.size();
    const auto answerSent = [&] {
        while (answered < m_host.sent.size()) {
            const FakeFrameworkWrapper::Sent sent = m_host.sent.at(answered++);
            QVariant reply;
            QVERIFY(m_server->answer({1, QStringLiteral("operator"), QStringLiteral("P"), sent.requestName, sent.requestInfo},
                                     &reply));
            plugin.CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
        }
    };
    plugin.PluginServerConnected();
    QVERIFY(plugin.retrievePOSMachineList(QStringLiteral("S_1"))); // a station serving none
    answerSent();
    QCOMPARE(listed.count(), 1);
    QCOMPARE(listed.first().at(1).toList(), QVariantList());
    const QHash<int, QByteArray> names = machines->roleNames();
    QStringList rows; // id@camera name, with the highlight list
    for (int r = 0; r < machines->rowCount(); ++r) {
        const QModelIndex i = machines->index(r, 0);
        rows << machines->data(i, names.key("idRole")).toString() + "@" + machines->data(i, names.key("cameraIdRole")).toString()
                    + " " + machines->data(i, names.key("nameRole")).toString() + " "
                    + QString::number(machines->data(i, names.key("highlightRole")).toList().size());
    }
    // C_3's Back office is not the operator's
    QCOMPARE(rows, (QStringList{"POS_1@C_1 Till 1 0", "POS_2@C_1 Till 2 0"}));

    QSignalSpy pages(&plugin, &SitePOSManagerPlugin::pagesChanged);
    const QVariantList tills{"POS_1", "POS_2"}; // three transactions in January's 4th and 5th
    const double from = QDateTime::fromString(QStringLiteral("2026-01-04T00:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    // as the views read them
    const auto shown = [&] {
        return QStringLiteral("%1,%2").arg(plugin.property("hasPrevPage").toBool()).arg(plugin.property("hasNextPage").toBool());
    };
    const auto page = [&](int number) {
        if (!plugin.searchTransactions(tills, {}, {}, from, from + 2 * 86400000.0, 2, number, 0, QString(), false))
            return QStringLiteral("not sent");
        answerSent();
        return shown();
    };
    // a day as the program writes it in the system's format, here "dd.MM.yy"
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(system); });
    QCOMPARE(page(0), QStringLiteral("0,1"));
    auto *found = qobject_cast<QAbstractItemModel *>(plugin.getPOSTransactionModel());
    QVERIFY(found && found->rowCount() == 2);
    const QHash<int, QByteArray> roles = found->roleNames();
    QCOMPARE(found->data(found->index(0, 0), roles.key("transactionNoRole")).toString(), QStringLiteral("2001"));
    QCOMPARE(found->data(found->index(0, 0), roles.key("dateTimeRole")).toString(), QStringLiteral("05.01.26"));
    QCOMPARE(page(1), QStringLiteral("1,0"));
    QCOMPARE(pages.count(), 2);
    plugin.PluginServerDisconnected();
    QCOMPARE(shown(), QStringLiteral("0,0"));
}

// The system monitor counts the site's errors per station for the diagram's badges whatever
// station it is asked about, and charts the focused station alone: its own resource rows, their
// last values reported; an answer about another station, or the focused one without a monitor,
// leaves the charts as they were.
void tst_site_search_plugins::systemMonitorChartsTheFocusedStationsOwnResources()
{
    SiteSystemMonitorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    auto *rows = qobject_cast<QAbstractItemModel *>(plugin.getSystemResourceModel());
    QVERIFY(rows);
    QSignalSpy reported(&plugin, &SiteSystemMonitorPlugin::systemResourceChanged);
    QSignalSpy support(&plugin, &SiteSystemMonitorPlugin::isSupportSystemMonitor);
    plugin.PluginServerConnected();
    const auto ask = [&](const QString &station) {
        if (plugin.checkSupportSystemMonitor(station))
            answerLast(&plugin, QStringLiteral("admin"));
    };
    // as the views read them
    const auto cpu = [&] {
        const QHash<int, QByteArray> names = rows->roleNames();
        return rows->rowCount() == 0 ? QVariant() : rows->data(rows->index(0, 0), names.key("usageListRole")).toList().last();
    };
    plugin.setProperty("focusStationResource", QStringLiteral("S_2"));
    ask(QString());
    QCOMPARE(support.count(), 1);
    QCOMPARE(plugin.property("stationErrorList").toList(),
             (QVariantList{QVariantMap{{"stationID", ""}, {"errorNumber", 2}}, QVariantMap{{"stationID", "S_2"}, {"errorNumber", 1}}}));
    QCOMPARE(reported.count(), 0);
    QCOMPARE(cpu(), QVariant());
    ask(QStringLiteral("S_2"));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.first(), (QList<QVariant>{21, 44, QVariantList{90.5}}));
    QCOMPARE(cpu().toInt(), 21);
    plugin.setProperty("focusStationResource", QStringLiteral("S_2/S_3"));
    ask(QStringLiteral("S_2/S_3"));
    QCOMPARE(support.last(), (QList<QVariant>{QStringLiteral("S_2/S_3"), false}));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(cpu().toInt(), 21);
    plugin.setProperty("focusStationResource", QString());
    ask(QString());
    QCOMPARE(reported.count(), 2);
    QCOMPARE(cpu().toInt(), 47);
    plugin.PluginServerDisconnected();
}

void tst_site_search_plugins::dataAnswersOfARemovedTabAreDropped()
{
    SiteDataIntegratorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy pages(&plugin, &SiteDataIntegratorPlugin::searchResp);
    QSignalSpy amounts(&plugin, &SiteDataIntegratorPlugin::querySearchAmountResp);
    QPointer<QObject> old = plugin.getDataModel("a");
    QVERIFY(plugin.initSearch("a", "Plates", double(kDataDay), double(kDataEnd), 50, QVariantList(), "timestamp", false,
                              10000));
    QVERIFY(plugin.searchPage("a", 0));
    const FakeFrameworkWrapper::Sent page = m_host.sent.last();
    QVERIFY(plugin.querySearchAmount("a", "Plates", double(kDataDay), double(kDataEnd), QVariantList(), 1, 10000));
    plugin.stopQuerySearchAmount("a");
    QVERIFY(plugin.querySearchAmount("b", "Plates", double(kDataDay), double(kDataEnd), QVariantList(), 1, 10000));
    plugin.removeDataModel("a");
    QTRY_VERIFY(old.isNull());
    QVERIFY(!plugin.searchPage("a", 0)); // its search went with it
    QVariant reply;
    QVERIFY(m_server->answer({1, "admin", "P", page.requestName, page.requestInfo}, &reply));
    plugin.CommandProcessor(page.requestName, reply, nullptr, "0", QString(), true, QString());
    answerLast(&plugin, "admin"); // a's stopped amount
    answerLast(&plugin, "admin"); // b's
    QCOMPARE(pages.count(), 0);
    QCOMPARE(amounts.count(), 1);
    QCOMPARE(amounts.at(0), (QVariantList{"b", true, 3, true}));
    auto *fresh = qobject_cast<SiteRecordList *>(plugin.getDataModel("a"));
    QVERIFY(fresh);
    QCOMPARE(fresh->rowCount(), 0);
}

namespace {
// "<User>|<Description>" of each row a log model shows.
QStringList logRows(QObject *model)
{
    auto *logs = qobject_cast<LogDataModel *>(model);
    QStringList out;
    for (int r = 0; logs && r < logs->rowCount(); ++r)
        out << logs->getValue(r, QStringLiteral("User")).toString() + "|" + logs->getValue(r, QStringLiteral("Description")).toString();
    return out;
}
} // namespace

// The server's log: its seeded operations (which name station S_2 and camera C_1 by reference) and
// one record a sign-in; a search of a group and type finds those in the time window, oldest
// first, shown a page at a time and in the order the table sorts.
void tst_site_search_plugins::logSearchPagesAndSortsTheServersLog()
{
    SiteServer server(m_site, &m_loopback);
    QVariant reply;
    QVERIFY(server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::User, QVariantMap()}, &reply));
    SiteLogManagerPlugin logs;
    QVERIFY(logs.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QObject *model = logs.getDataModel();
    QCOMPARE(logs.getDataModel(), model);
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(model), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy answered(&logs, &SiteLogManagerPlugin::queryLogResponse);
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // Operation / Login/out
    QVERIFY(logs.queryLog(1, 1, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::LogSearch);
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0), (QVariantList{true, true}));
    QCOMPARE(logs.logAmount(), 2);
    QCOMPARE(logRows(model), (QStringList{"operator@S_2|Login from S_{S_2}", "admin|Login"}));
    QVERIFY(qobject_cast<LogDataModel *>(model)->getValue(0, QStringLiteral("Time")).toLongLong() >= now.addSecs(-5).toMSecsSinceEpoch());
    QCOMPARE(qobject_cast<LogDataModel *>(model)->getValue(0, QStringLiteral("Type")).toString(), QStringLiteral("Login/out"));

    // every group and type, two a page
    logs.setPageSize(2);
    QVERIFY(logs.queryLog(7, 0, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600).toMSecsSinceEpoch(),
                          now.addSecs(3600).toMSecsSinceEpoch()));
    QCOMPARE(logs.logAmount(), 0); // a new search empties the last one's logs at once
    QCOMPARE(logRows(model), QStringList());
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logs.logAmount(), 3);
    QCOMPARE(logRows(model), (QStringList{"operator@S_2|Login from S_{S_2}", "operator@S_2|Play C_1"}));
    logs.switchToPage(2);
    QCOMPARE(logRows(model), QStringList{"admin|Login"});
    logs.switchToPage(9); // stays within the pages there are
    QCOMPARE(logRows(model), QStringList{"admin|Login"});
    logs.switchToPage(1);
    logs.sortByRoleName(QStringLiteral("Time"), false);
    QCOMPARE(logRows(model), (QStringList{"admin|Login", "operator@S_2|Play C_1"}));
    logs.sortByRoleName(QStringLiteral("Description"), true);
    QCOMPARE(logRows(model), (QStringList{"admin|Login", "operator@S_2|Login from S_{S_2}"}));

    // a window before the logs, and a type none has
    QVERIFY(logs.queryLog(7, 0, QVariantList(), QStringLiteral("Low"), true, 0, now.addDays(-2), now.addDays(-1)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logs.logAmount(), 0);
    QVERIFY(logs.queryLog(7, 13, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logs.logAmount(), 0);
    QCOMPARE(answered.last(), (QVariantList{true, true}));

    logs.resetDataModel();
    QCOMPARE(logRows(model), QStringList());
}

void tst_site_search_plugins::logSearchesRefusedOrUnsentLeaveNoLogs()
{
    SiteServer server(m_site, &m_loopback);
    SiteLogManagerPlugin logs;
    QVERIFY(logs.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy answered(&logs, &SiteLogManagerPlugin::queryLogResponse);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(logs.queryLog(7, 0, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logs.logAmount(), 2);

    // no time: the server refuses, the logs are gone and the answer says so
    QVERIFY(logs.queryLog(7, 0, QVariantList(), QStringLiteral("Low"), true, 0, QStringLiteral("soon"), now));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(answered.count(), 2);
    QCOMPARE(answered.last(), (QVariantList{false, true}));
    QCOMPARE(logs.logAmount(), 0);
    QCOMPARE(logRows(logs.getDataModel()), QStringList());

    // not sent: refused at once, nothing awaited
    m_host.defaultSendResult = false;
    QVERIFY(!logs.queryLog(7, 0, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    QCOMPARE(answered.count(), 2);
    QCOMPARE(logs.logAmount(), 0);
}

namespace {
// The lines of a written file (CR LF line ends), the empty one after the last included.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file %1)").arg(path)};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

const QVariantList kViewChange{QVariantMap{{"param", "C_2"}, {"type", "camera"}},
                               QVariantMap{{"param", "C_3"}, {"type", "camera"}},
                               QVariantMap{{"param", "C_1,C_3"}, {"type", "camera"}}};
} // namespace

// An operation a view records reaches the server's log under the signed-in user, at the time the
// server received it, with the type its name belongs to: a later search of that type finds it.
void tst_site_search_plugins::operationsJoinTheServersLogForALaterSearch()
{
    SiteServer server(m_site, &m_loopback);
    SiteLogManagerPlugin logs;
    QVERIFY(logs.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(logs.addOperationalLog(QStringLiteral("UpdMonitorCamera"), kViewChange));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::OperationLog);
    answerLast(&logs, QStringLiteral("operator"), &server);
    QVERIFY(logs.addOperationalLog(QStringLiteral("PPTZControl"),
                                   QVariantList{QVariantMap{{"param", true}}, QVariantMap{{"param", "C_1"}, {"type", "camera"}}}));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QVERIFY(logs.addOperationalLog(QStringLiteral("StopAlarmSound"), QVariantList{QVariantMap{{"param", "Door, back"}}}));
    answerLast(&logs, QStringLiteral("admin"), &server);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QObject *model = logs.getDataModel();
    // Operation / Live: the seeded play and the view's change
    QVERIFY(logs.queryLog(1, 18, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logRows(model), (QStringList{"operator@S_2|Play C_1", "operator|UpdMonitorCamera(C_2; C_3; C_1,C_3)"}));
    auto *rows = qobject_cast<LogDataModel *>(model);
    QCOMPARE(rows->getValue(1, QStringLiteral("Type")).toString(), QStringLiteral("Live"));
    QCOMPARE(rows->getValue(1, QStringLiteral("Category")).toString(), QStringLiteral("Operation"));
    QVERIFY(rows->getValue(1, QStringLiteral("Time")).toLongLong() >= before);
    QVERIFY(logs.queryLog(1, 22, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logRows(model), QStringList{"admin|PPTZControl(true; C_1)"});
    QVERIFY(logs.queryLog(1, 8, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    QCOMPARE(logRows(model), QStringList{"admin|StopAlarmSound(Door, back)"});

    // without a link nothing is sent
    m_host.defaultSendResult = false;
    QVERIFY(!logs.addOperationalLog(QStringLiteral("ShowData"), QVariantList{QVariantMap{{"param", "true"}}}));
}

void tst_site_search_plugins::operationsTheServerRefuses_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("params");
    QTest::addColumn<QString>("error");
    QVariantList many;
    for (int i = 0; i < 17; ++i)
        many.append(QVariantMap{{"param", QString::number(i)}});
    QTest::newRow("unknown name") << QVariant("DropTables") << QVariant(QVariantList()) << "is no operation the log keeps";
    QTest::newRow("name no text") << QVariant(QVariantList{"ShowData"}) << QVariant(QVariantList()) << "is no operation";
    QTest::newRow("params no list") << QVariant("ShowData") << QVariant("true") << "no list";
    QTest::newRow("too many params") << QVariant("ShowData") << QVariant(many) << "more than 16";
    QTest::newRow("a long param") << QVariant("ShowData")
                                  << QVariant(QVariantList{QVariantMap{{"param", QString(1025, 'x')}}}) << "longer than 1024";
    QTest::newRow("a line break") << QVariant("StopAlarmSound")
                                  << QVariant(QVariantList{QVariantMap{{"param", "Door\nForged record"}}}) << "control character";
    QTest::newRow("a record without param") << QVariant("ShowData") << QVariant(QVariantList{QVariantMap{{"type", "camera"}}})
                                            << "has no \"param\"";
    QTest::newRow("a param that is a list") << QVariant("ShowData")
                                            << QVariant(QVariantList{QVariantMap{{"param", QVariantList{"a"}}}}) << "no text";
    QTest::newRow("a type that is no text") << QVariant("ShowData")
                                            << QVariant(QVariantList{QVariantMap{{"param", "a"}, {"type", 3}}}) << "type is no short text";
}

// Bad operations are refused with the reason, and the log stays as it was.
void tst_site_search_plugins::operationsTheServerRefuses()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, params);
    QFETCH(QString, error);
    SiteServer server(m_site, &m_loopback);
    const auto count = [&server] {
        QVariant reply;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        server.answer({1, "admin", "P", SiteProtocol::LogSearch,
                       QVariantMap{{"searchID", 1}, {"start", now.addSecs(-3600).toMSecsSinceEpoch()},
                                   {"end", now.addSecs(3600).toMSecsSinceEpoch()}}},
                      &reply);
        return reply.toMap().value("logs").toList().size();
    };
    const int before = count();
    QVariant reply;
    QVERIFY(server.answer({1, "admin", "P", SiteProtocol::OperationLog, QVariantMap{{"name", name}, {"params", params}}}, &reply));
    QCOMPARE(reply.toMap().value("accepted").toBool(), false);
    QVERIFY2(reply.toMap().value("error").toString().contains(error), qPrintable(reply.toMap().value("error").toString()));
    QCOMPARE(count(), before);
    // the same shape with a known name and plain parameters is kept
    QVERIFY(server.answer({1, "admin", "P", SiteProtocol::OperationLog,
                           QVariantMap{{"name", "ShowData"}, {"params", QVariantList{"true", 2}}}}, &reply));
    QCOMPARE(reply.toMap().value("accepted").toBool(), true);
    QCOMPARE(count(), before + 1);
}

// However many operations the clients record, the log keeps the latest ones and drops the oldest.
void tst_site_search_plugins::theServersLogKeepsItsLatestRecords()
{
    SiteServer server(m_site, &m_loopback);
    QVariant reply;
    for (int i = 1; i <= 10001; ++i)
        QVERIFY(server.answer({1, "admin", "P", SiteProtocol::OperationLog,
                               QVariantMap{{"name", "ShowData"}, {"params", QVariantList{i}}}}, &reply));
    QVERIFY(server.answer({1, "admin", "P", SiteProtocol::LogSearch,
                           QVariantMap{{"searchID", 1}, {"start", 0}, {"end", QDateTime::currentMSecsSinceEpoch() + 3600000}}},
                          &reply));
    const QVariantList logs = reply.toMap().value("logs").toList();
    QCOMPARE(logs.size(), 10000);
    QCOMPARE(logs.first().toMap().value("Description").toString(), QStringLiteral("ShowData(2)"));
    QCOMPARE(logs.last().toMap().value("Description").toString(), QStringLiteral("ShowData(10001)"));
}

// The log search's export: every log of the search in the order the table shows, times in the
// server's zone, fields quoted where they must be; a second export takes a new name.
void tst_site_search_plugins::logExportWritesTheSearchedLogsAsShown()
{
    SiteServer server(m_site, &m_loopback);
    SiteLogManagerPlugin logs;
    QVERIFY(logs.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QVERIFY(logs.addOperationalLog(QStringLiteral("UpdMonitorCamera"), kViewChange));
    answerLast(&logs, QStringLiteral("operator"), &server);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(logs.queryLog(1, 18, QVariantList(), QStringLiteral("Low"), true, 0, now.addSecs(-3600), now.addSecs(3600)));
    answerLast(&logs, QStringLiteral("admin"), &server);
    logs.setPageSize(1); // the export is of the search, not of the page shown
    logs.sortByRoleName(QStringLiteral("Time"), false);
    auto *rows = qobject_cast<LogDataModel *>(logs.getDataModel());
    const auto timeText = [rows](int row) {
        return QDateTime::fromMSecsSinceEpoch(rows->getValue(row, "Time").toLongLong(), Qt::UTC).toString("yyyy/MM/dd hh:mm:ss");
    };
    const QString changed = timeText(0);
    logs.switchToPage(2);
    const QString played = timeText(0);

    const QString folder = m_dir.filePath(QStringLiteral("log-reports"));
    QVERIFY(QDir().mkpath(folder));
    QSignalSpy answered(&logs, &SiteLogManagerPlugin::exportCSVResponse);
    QVERIFY(logs.exportCSV(folder, QStringLiteral("Live")));
    QVERIFY(logs.exportCSV(folder, QStringLiteral("Live")));
    QCOMPARE(answered.count(), 0); // on a later turn, as the views wait for it
    QTRY_COMPARE(answered.count(), 2);
    QCOMPARE(answered.at(0), QVariantList{true});
    QCOMPARE(answered.at(1), QVariantList{true});
    const QStringList expected{"Time,Category,Type,Severity,Status,User,Description",
                               changed + ",Operation,Live,Low,Success,operator,\"UpdMonitorCamera(C_2; C_3; C_1,C_3)\"",
                               played + ",Operation,Live,Low,Success,operator@S_2,Play C_1", ""};
    QCOMPARE(fileLines(folder + "/Live.csv"), expected);
    QCOMPARE(fileLines(folder + "/Live (2).csv"), expected);

    // a folder that is not there, or a name into another folder: nothing written, answered false
    QVERIFY(!logs.exportCSV(folder + "/missing", QStringLiteral("Live")));
    QVERIFY(!logs.exportCSV(folder, QStringLiteral("../Live")));
    QTRY_COMPARE(answered.count(), 4);
    QCOMPARE(answered.at(2), QVariantList{false});
    QCOMPARE(answered.at(3), QVariantList{false});
    QCOMPARE(filesIn(folder), (QStringList{"Live (2).csv", "Live.csv"}));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("Live.csv")));
}

// The data search's export asks the server for the tab's whole search, not the page shown, and
// writes it with the record list's columns.
void tst_site_search_plugins::dataExportWritesTheTabsWholeSearch()
{
    SiteDataIntegratorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy exported(&plugin, &SiteDataIntegratorPlugin::exportCSVResp);
    auto *records = qobject_cast<SiteRecordList *>(plugin.getDataModel("tab"));
    QVERIFY(plugin.initSearch("tab", "Plates", double(kDataDay), double(kDataEnd), 2, QVariantList(), "timestamp", false,
                              10000));
    QVERIFY(plugin.searchPage("tab", 1));
    answerLast(&plugin, "admin");
    QCOMPARE(records->rowCount(), 1);

    const QString folder = m_dir.filePath(QStringLiteral("data-reports"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(plugin.exportCSV("tab", 2, folder, "Plates-20260105"));
    answerLast(&plugin, "admin");
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.at(0), (QVariantList{"tab", true}));
    QCOMPARE(fileLines(folder + "/Plates-20260105.csv"),
             (QStringList{"timestamp,camera,plate,picture,note", "2026/01/05 09:30:00,C_2,PQ-3,,yard",
                          "2026/01/05 09:20:00,C_1,<b>LM-77</b>,,gate out", "2026/01/05 09:10:00,C_1,KX-1042,,gate in", ""}));
    QCOMPARE(records->rowCount(), 1); // the page shown stays

    // the first page only, into the same name: a new file
    QVERIFY(plugin.exportCSV("tab", 1, folder, "Plates-20260105"));
    answerLast(&plugin, "admin");
    QCOMPARE(exported.at(1), (QVariantList{"tab", true}));
    QCOMPARE(fileLines(folder + "/Plates-20260105 (2).csv"),
             (QStringList{"timestamp,camera,plate,picture,note", "2026/01/05 09:30:00,C_2,PQ-3,,yard",
                          "2026/01/05 09:20:00,C_1,<b>LM-77</b>,,gate out", ""}));

    // the times are the server's, in its zone
    QFile source(QString::fromUtf8(KESL_SITE_FILE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QJsonObject description = QJsonDocument::fromJson(source.readAll()).object();
    QJsonObject serverPart = description.value("server").toObject();
    serverPart.insert("timeZone", "Asia/Tokyo");
    description.insert("server", serverPart);
    QFile zonedFile(m_dir.filePath("site-tokyo.json"));
    QVERIFY(zonedFile.open(QIODevice::WriteOnly));
    zonedFile.write(QJsonDocument(description).toJson());
    zonedFile.close();
    SiteDescription tokyo;
    QCOMPARE(tokyo.load(zonedFile.fileName()), QString());
    SiteServer tokyoServer(tokyo, &m_loopback);
    QVERIFY(plugin.exportCSV("tab", 1, folder, "Tokyo"));
    answerLast(&plugin, "admin", &tokyoServer);
    QCOMPARE(fileLines(folder + "/Tokyo.csv").value(1), QStringLiteral("2026/01/05 18:30:00,C_2,PQ-3,,yard"));
}

// An export without a search, pages or a folder it may write, or that cannot be sent, answers false
// on a later turn and writes nothing; one whose tab goes before the answer writes nothing either
// and keeps the other answers in their places; one cut off by the link answers false.
void tst_site_search_plugins::dataExportsRefusedOrCutOffAnswerFalse()
{
    SiteDataIntegratorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy exported(&plugin, &SiteDataIntegratorPlugin::exportCSVResp);
    QSignalSpy pages(&plugin, &SiteDataIntegratorPlugin::searchResp);
    const QString folder = m_dir.filePath(QStringLiteral("data-refused"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!plugin.exportCSV("none", 1, folder, "x")); // no search
    for (const char *tab : {"a", "b"})
        QVERIFY(plugin.initSearch(tab, "Plates", double(kDataDay), double(kDataEnd), 50, QVariantList(), "timestamp",
                                  false, 10000));
    QVERIFY(!plugin.exportCSV("a", 0, folder, "x"));                 // no pages
    QVERIFY(!plugin.exportCSV("a", 1, folder + "/missing", "x"));    // no such folder
    QVERIFY(!plugin.exportCSV("a", 1, "relative", "x"));             // no absolute folder
    QVERIFY(!plugin.exportCSV("a", 1, folder, "../x"));              // out of the folder
    QCOMPARE(exported.count(), 0);
    QTRY_COMPARE(exported.count(), 5);
    for (const QList<QVariant> &answer : qAsConst(exported))
        QCOMPARE(answer.at(1).toBool(), false);
    exported.clear();

    // a's export, then b's page; a goes before the answers come
    QVERIFY(plugin.exportCSV("a", 1, folder, "gone"));
    const FakeFrameworkWrapper::Sent gone = m_host.sent.last();
    QVERIFY(plugin.searchPage("b", 0));
    plugin.removeDataModel("a");
    QVariant reply;
    QVERIFY(m_server->answer({1, "admin", "P", gone.requestName, gone.requestInfo}, &reply));
    plugin.CommandProcessor(gone.requestName, reply, nullptr, "0", QString(), true, QString());
    answerLast(&plugin, "admin");
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0), (QVariantList{"b", true}));
    QCOMPARE(exported.count(), 0);

    // b's export when the link goes, and one that cannot be sent
    QVERIFY(plugin.exportCSV("b", 1, folder, "cut"));
    plugin.PluginServerDisconnected();
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.at(0), (QVariantList{"b", false}));
    m_host.defaultSendResult = false;
    QVERIFY(!plugin.exportCSV("b", 1, folder, "unsent"));
    QTRY_COMPARE(exported.count(), 2);
    QCOMPARE(exported.at(1), (QVariantList{"b", false}));
    QCOMPARE(filesIn(folder), QStringList());
}

namespace {
// "key=value" of each entry of a live record.
QStringList entries(const QVariant &record)
{
    QStringList out;
    for (const QVariant &e : record.toList())
        out << e.toMap().value("key").toString() + "=" + e.toMap().value("value").toString();
    return out;
}
} // namespace

// A subscriber hears of the records that come in while the server runs ("RT-808", eight seconds
// into its run), each once, and of none from before; the server's refusal of a bad start is said.
void tst_site_search_plugins::liveRecordsReachASubscriberAsTheyComeIn()
{
    SiteServer server(m_site, &m_loopback); // its run starts now
    SiteDataIntegratorPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy received(&plugin, &SiteDataIntegratorPlugin::receiveData);
    int handled = 0;
    int polls = 0;
    // answers the plug-in's requests as the host would, in order
    const auto answerPolls = [&] {
        for (; handled < m_host.sent.size(); ++handled) {
            const FakeFrameworkWrapper::Sent sent = m_host.sent.at(handled);
            QVariant reply;
            // the polls, and what the plug-in asks when its link comes (its data sources)
            if (!server.answer({1, "admin", "P", sent.requestName, sent.requestInfo}, &reply))
                return false;
            if (sent.requestName == SiteProtocol::DataLive)
                ++polls;
            plugin.CommandProcessor(sent.requestName, reply, nullptr, "0", QString(), true, QString());
        }
        return true;
    };
    handled = m_host.sent.size();
    QVERIFY(plugin.subscribeLiveExternalData());
    QVERIFY(plugin.subscribeLiveExternalData());
    QCOMPARE(m_host.sent.size(), handled + 1); // subscribed once
    QVERIFY(!m_host.sent.last().requestInfo.toMap().contains("since"));
    QTRY_VERIFY_WITH_TIMEOUT(answerPolls() && received.count() > 0, 30000);
    QCOMPARE(received.count(), 1);
    QCOMPARE(entries(received.at(0).at(0)),
             (QStringList{QStringLiteral("timestamp=%1").arg(server.securityEventsBase() + 8000), "camera=C_1",
                          "plate=RT-808", "picture=", "note=gate in"}));
    // later polls ask from the last answer on: the record is not heard again
    const int seen = polls;
    QTRY_VERIFY_WITH_TIMEOUT(answerPolls() && polls >= seen + 2, 30000);
    QCOMPARE(received.count(), 1);

    // the link goes and comes: a new subscription starts from the server's now again
    plugin.PluginServerDisconnected();
    plugin.PluginServerConnected();
    QVERIFY(answerPolls());
    QVERIFY(plugin.subscribeLiveExternalData());
    QVERIFY(!m_host.sent.last().requestInfo.toMap().contains("since"));
    QVERIFY(answerPolls());

    // a start that is no time is refused; unsent, nothing is subscribed
    QVariant reply;
    QVERIFY(server.answer({1, "admin", "P", SiteProtocol::DataLive, QVariantMap{{"since", "yesterday"}}}, &reply));
    QCOMPARE(reply.toMap().value("error").toString(), QStringLiteral("\"since\" is no time"));
    QCOMPARE(reply.toMap().value("records").toList().size(), 0);
    plugin.PluginServerDisconnected();
    m_host.defaultSendResult = false;
    QVERIFY(!plugin.subscribeLiveExternalData());
}

// Smart search II: the search of key k1 asks the server with the criteria as numbers, and its
// answer's results join one at a time (each a growth of the count, a new page counted at results 1,
// 17 and 33), in pages of sixteen the user moves through within the pages there are. Another key
// sees nothing; a new start of a key drops its earlier answer; a cancel keeps what was found and
// drops the answer; back to the initial status empties it, and a released key is forgotten.
void tst_site_search_plugins::smartSearchIIPagesEachSearchKeysResults()
{
    SiteSmartSearchIIPlugin smart;
    QVERIFY(smart.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy counts(&smart, &SiteSmartSearchIIPlugin::resultsCountChanged);
    QSignalSpy pages(&smart, &SiteSmartSearchIIPlugin::pagesCountChanged);
    QSignalSpy shown(&smart, &SiteSmartSearchIIPlugin::currentPageChanged);
    QSignalSpy statuses(&smart, &SiteSmartSearchIIPlugin::searchStatusChanged);
    QSignalSpy intervals(&smart, &SiteSmartSearchIIPlugin::searchResultIntervalsChanged);
    QVariantList cells;
    for (int i = 0; i < 64 * 64; ++i)
        cells << (i % 64 < 32 ? 1 : 0);
    const QVariantMap criteria{{"ActiveCells", cells}, {"ActiveCellsColumn", 64}, {"ActiveCellsRow", 64},
                               {"ActivityMergeInterval", "1500"}, {"EndTimestamp", m_at + 600 * kSecond},
                               {"IsHumanDetection", true}, {"LocalMountPath", ""}, {"LocationID", "Loc2"},
                               {"MinActivityDuration", "500"}, {"NoramlizedPolygon", QVariantList()},
                               {"Sensitivity", 3}, {"StartTimestamp", double(m_at)}};
    QVERIFY(smart.startSearch("k1", "", criteria));
    QCOMPARE(m_host.sent.last().requestName, SiteProtocol::SmartSearchII);
    const QVariantMap asked = m_host.sent.last().requestInfo.toMap();
    QCOMPARE(asked.value("cells").toList(), cells);
    QVariantMap rest = asked;
    rest.remove("cells");
    QCOMPARE(rest, (QVariantMap{{"key", "k1"}, {"serial", 1}, {"locationID", "Loc2"}, {"start", m_at},
                                {"end", m_at + 600 * kSecond}, {"people", true}, {"minDurationMs", 500},
                                {"mergeMs", 1500}}));
    QCOMPARE(smart.searchStatus("k1"), 1);
    QVariantList results;
    for (int i = 0; i < 40; ++i)
        results << QVariantMap{{"motionUtcTS", m_at + i * 5000 + 1500}, {"startUtcTS", m_at + i * 5000},
                               {"endUtcTS", m_at + i * 5000 + 3000}, {"areaList", QVariantList{0, 1}}};
    const auto answer = [&](const QString &key, int serial) {
        smart.CommandProcessor(SiteProtocol::SmartSearchII,
                               QVariantMap{{"key", key}, {"serial", serial}, {"results", results}, {"error", ""}},
                               nullptr, QStringLiteral("0"), QString(), true, QString());
    };
    answer("k1", 1);
    QCOMPARE(counts.count(), 40);
    QCOMPARE(pages.count(), 3);
    QCOMPARE(intervals.count(), 1);
    QCOMPARE(smart.searchStatus("k1"), 2);
    QCOMPARE(statuses.count(), 2);
    QCOMPARE(smart.resultsCount("k1"), 40);
    QCOMPARE(smart.pagesCount("k1"), 3);
    QCOMPARE(smart.getSearchResult("k1", 17).toMap(),
             (QVariantMap{{"motionUtcTSRole", m_at + 86500}, {"startUtcTSRole", m_at + 85000},
                          {"endUtcTSRole", m_at + 88000}, {"areaListRole", QVariantList{0, 1}}, {"columnsRole", 64},
                          {"rowsRole", 64}}));
    QVERIFY(smart.getSearchResult("k1", 40).isNull());
    QVERIFY(smart.getSearchResult("k1", -1).isNull());
    QCOMPARE(smart.searchResultIntervals("k1").value(39).toMap(),
             (QVariantMap{{"startTimestamp", m_at + 195000}, {"endTimestamp", m_at + 198000}}));
    // paging within the pages there are
    QList<int> walked;
    for (int step : {+1, +1, +1, -1, -1, -1}) {
        step > 0 ? smart.nextPage("k1") : smart.prevPage("k1");
        walked << smart.currentPage("k1");
    }
    QCOMPARE(walked, (QList<int>{2, 3, 3, 2, 1, 1}));
    QCOMPARE(shown.count(), 4);
    // another key sees nothing
    QCOMPARE(smart.searchStatus("k2"), 0);
    QCOMPARE(smart.resultsCount("k2"), 0);
    QCOMPARE(smart.currentPage("k2"), 1);
    QVERIFY(smart.searchResultIntervals("k2").isEmpty());
    // started again: the first start's answer is dropped, the second one's taken
    smart.nextPage("k1");
    QVERIFY(smart.startSearch("k1", "", criteria));
    QCOMPARE(smart.resultsCount("k1"), 0);
    QCOMPARE(smart.currentPage("k1"), 1);
    answer("k1", 1);
    QCOMPARE(smart.resultsCount("k1"), 0);
    QCOMPARE(smart.searchStatus("k1"), 1);
    answer("k1", 2);
    QCOMPARE(smart.resultsCount("k1"), 40);
    // cancelled while searching: what it found stays, its answer is dropped
    QVERIFY(smart.startSearch("k2", "", criteria));
    QVERIFY(smart.cancelSearch("k2", ""));
    QVERIFY(!smart.cancelSearch("k2", ""));
    QCOMPARE(smart.searchStatus("k2"), 3);
    answer("k2", 1);
    QCOMPARE(smart.resultsCount("k2"), 0);
    smart.backToInitStatus("k1");
    QCOMPARE(smart.searchStatus("k1"), 0);
    QCOMPARE(smart.resultsCount("k1"), 0);
    QCOMPARE(smart.pagesCount("k1"), 0);
    QVERIFY(smart.searchResultIntervals("k1").isEmpty());
    answer("k1", 2);
    QCOMPARE(smart.resultsCount("k1"), 0);
    smart.releaseData("k2");
    QCOMPARE(smart.searchStatus("k2"), 0);
    // a search the host cannot send ends at once, with nothing
    m_host.defaultSendResult = false;
    QVERIFY(smart.startSearch("k3", "", criteria));
    QCOMPARE(smart.searchStatus("k3"), 2);
    QCOMPARE(smart.resultsCount("k3"), 0);
}

void tst_site_search_plugins::smartSearchIIStartsNothingOfCriteriaThatAreNoSearch_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("no key") << "" << "LocationID" << QVariant("Loc1");
    QTest::newRow("no location") << "k" << "LocationID" << QVariant("");
    QTest::newRow("start no number") << "k" << "StartTimestamp" << QVariant("yesterday");
    QTest::newRow("end before start") << "k" << "EndTimestamp" << QVariant(m_at - 1);
    QTest::newRow("duration no number") << "k" << "MinActivityDuration" << QVariant("5x");
    QTest::newRow("negative merge") << "k" << "ActivityMergeInterval" << QVariant("-1");
    QTest::newRow("mask too short") << "k" << "ActiveCells" << QVariant(QVariantList{1, 1});
    QTest::newRow("other grid") << "k" << "ActiveCellsColumn" << QVariant(32);
}

void tst_site_search_plugins::smartSearchIIStartsNothingOfCriteriaThatAreNoSearch()
{
    QFETCH(QString, key);
    QFETCH(QString, criterion);
    QFETCH(QVariant, value);
    SiteSmartSearchIIPlugin smart;
    QVERIFY(smart.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QVariantList cells;
    for (int i = 0; i < 64 * 64; ++i)
        cells << 1;
    QVariantMap criteria{{"ActiveCells", cells}, {"ActiveCellsColumn", 64}, {"ActiveCellsRow", 64},
                         {"ActivityMergeInterval", "0"}, {"EndTimestamp", m_at + 60 * kSecond},
                         {"IsHumanDetection", false}, {"LocationID", "Loc1"}, {"MinActivityDuration", "0"},
                         {"StartTimestamp", m_at}};
    QVERIFY(smart.startSearch("k", "", criteria));
    m_host.sent.clear();
    criteria.insert(criterion, value);
    QSignalSpy statuses(&smart, &SiteSmartSearchIIPlugin::searchStatusChanged);
    QVERIFY(!smart.startSearch(key, "", criteria));
    QVERIFY(m_host.sent.isEmpty());
    QVERIFY(statuses.isEmpty());
}

// Whether a station offers the search and a camera's person-detection area come from the site's
// server: the server itself and a connected station offer it, a station that is not connected or
// not listed does not; C_4's area is the description's, C_1 detects no people, an unknown camera
// gets no answer.
void tst_site_search_plugins::smartSearchIIAsksTheServerForSupportAndPersonArea()
{
    SiteSmartSearchIIPlugin smart;
    QVERIFY(smart.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy supported(&smart, &SiteSmartSearchIIPlugin::querySupportSmartSearchIIResp);
    QList<bool> answers;
    for (const char *relayPath : {"", "S_2", "S_10", "S_9"}) {
        QVERIFY(smart.querySupportSmartSearchII(QString::fromLatin1(relayPath)));
        answerLast(&smart, "admin");
        answers << supported.takeLast().value(0).toBool();
    }
    QCOMPARE(answers, (QList<bool>{true, true, false, false}));
    QSignalSpy areas(&smart, &SiteSmartSearchIIPlugin::humanDetectionJsonStringReceived);
    QStringList got;
    for (const char *camera : {"C_4", "C_1", "C_99"}) {
        QVERIFY(smart.getHumanDetectionJsonString("", QVariantMap{{"cameraID", QString::fromLatin1(camera)}}));
        answerLast(&smart, "admin");
    }
    QCOMPARE(areas.count(), 2);
    QCOMPARE(areas.at(0).value(0).toString(), QStringLiteral("C_4"));
    const QJsonObject area = QJsonDocument::fromJson(areas.at(0).value(1).toString().toUtf8()).object();
    QCOMPARE(area.value("Fov").toObject().value("Fov").toArray().size(), 4);
    QCOMPARE(area.value("Project").toObject().value("CamH").toInt(), 3000);
    QCOMPARE(areas.at(1).value(0).toString(), QStringLiteral("C_1"));
    QCOMPARE(areas.at(1).value(1).toString(), QString());
    QVERIFY(!smart.getHumanDetectionJsonString("", QVariantMap()));
}

// The camera-proxy plug-in's recording rules: each answer goes to the tile that asked (its request
// id) with the relay path it asked for, in the order asked; what the server refuses, and a request
// the link does not take, answer failure with no rules.
void tst_site_search_plugins::recordingRulesReachTheTilesInTheOrderAsked()
{
    SiteCameraProxyPlugin proxy;
    QVERIFY(proxy.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QSignalSpy answered(&proxy, &SiteCameraProxyPluginBase::getRecordingVCARulesResp);
    m_host.sent.clear();
    QVERIFY(proxy.getRecordingVCARules(double(m_at), QVariantList{}, QString(), QStringLiteral("{tile-1}")));
    QVERIFY(proxy.getRecordingVCARules(double(m_at), QVariantList{QStringLiteral("Loc0")}, QString(),
                                       QStringLiteral("{tile-2}")));
    QCOMPARE(m_host.sent.size(), 2);
    for (const FakeFrameworkWrapper::Sent &sent : m_host.sent) {
        QCOMPARE(sent.requestName, SiteProtocol::RecordingRules);
        QVariant reply;
        QVERIFY(m_server->answer({1, QStringLiteral("operator"), QStringLiteral("P"), sent.requestName, sent.requestInfo}, &reply));
        proxy.CommandProcessor(sent.requestName, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    }
    QCOMPARE(answered.count(), 2);
    const QVariantList first = answered.takeFirst();
    QCOMPARE(first.mid(0, 3), (QVariantList{QStringLiteral("{tile-1}"), true, QString()}));
    const QVariantMap rules = first.at(3).toMap();
    QCOMPARE(rules.keys(), QStringList{QStringLiteral("Loc1")});
    const QJsonObject zone = QJsonDocument::fromJson(rules.value("Loc1").toString().toUtf8())
                                 .object()
                                 .value("ZoneDetection")
                                 .toArray()
                                 .first()
                                 .toObject();
    QCOMPARE(zone.value("Z1").toObject().value("RuleName").toString(), QStringLiteral("Till zone"));
    QCOMPARE(answered.takeFirst(), (QVariantList{QStringLiteral("{tile-2}"), false, QString(), QVariantMap()}));

    m_host.defaultSendResult = false;
    QVERIFY(!proxy.getRecordingVCARules(double(m_at), QVariantList{}, QStringLiteral("S_2"), QStringLiteral("{tile-3}")));
    QCOMPARE(answered.count(), 0); // on a later turn, as an answer comes
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.takeFirst(), (QVariantList{QStringLiteral("{tile-3}"), false, QStringLiteral("S_2"), QVariantMap()}));
}

// The alarm report of the alarm tab: the live list or a search's results (every page), a header and
// a line per alarm in the list's order, into a new file of the export folder; a second report
// does not replace the first.
void tst_site_search_plugins::alarmReportWritesTheListedAlarms_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QStringList>("lines");
    const QString header = QStringLiteral("Name,Station,Event type,Source,Time,Status");
    QTest::newRow("the live list") << true
                                   << QStringList{header, "Door forced,,DI,Camera 1,2026/01/05 09:00:12,New",
                                                  "Loitering at the gate,,Motion,Camera 2,2026/01/05 09:01:03,New", ""};
    QTest::newRow("a search's results")
        << false
        << QStringList{header, "Loitering at the gate,,Motion,Camera 2,2026/01/05 09:01:03,New",
                       "Door forced,,DI,Camera 1,2026/01/05 09:00:12,New", "Tamper,,Tamper,Camera 1,2026/01/05 08:59:00,Close", ""};
}

void tst_site_search_plugins::alarmReportWritesTheListedAlarms()
{
    QFETCH(bool, live);
    QFETCH(QStringList, lines);
    SiteServer server(m_site, &m_loopback);
    SiteAlarmSearchPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QObject *list = nullptr;
    if (live) {
        list = plugin.getLiveModel(this);
        QVERIFY(plugin.queryUnhandledAlarm());
    } else {
        auto *page = qobject_cast<SitePageModel *>(plugin.getResultPageModel(this));
        QVERIFY(page);
        page->setPageSize(2); // the report holds every page
        list = page->sourceModel();
        QVERIFY(plugin.queryAlarm(QStringList{"0", "1", "2"}, QStringList{"0", "1", "2", "3"},
                                  QDateTime::fromString("2026-01-05T08:00:00Z", Qt::ISODate),
                                  QDateTime::fromString("2026-01-05T10:00:00Z", Qt::ISODate), QStringList{""},
                                  QVariantList()));
    }
    answerLast(&plugin, QStringLiteral("admin"), &server);
    const QString folder = m_dir.filePath(QStringLiteral("alarm-report-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    QSignalSpy progress(&plugin, SIGNAL(exportFileResponse(QVariant)));
    QSignalSpy finished(&plugin, SIGNAL(exportFileFinished(QVariant)));
    QVERIFY(progress.isValid() && finished.isValid());
    QVERIFY(plugin.exportFile(folder, QVariant::fromValue(list)));
    QVERIFY(plugin.exportFile(folder + "/", QVariant::fromValue(list)));
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(finished.at(1).at(0).toBool(), true);
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(0).at(0).toInt(), 100);
    const QStringList files = filesIn(folder);
    QCOMPARE(files.size(), 2);
    for (const QString &f : files) {
        QVERIFY2(QRegularExpression("^AlarmList_\\d{8}_\\d{6}( \\(2\\))?\\.csv$").match(f).hasMatch(), qPrintable(f));
        QCOMPARE(fileLines(folder + "/" + f), lines);
    }
}

void tst_site_search_plugins::alarmReportRefusesWhatItMayNotWrite_data()
{
    QTest::addColumn<QString>("folder"); // under the test's folder when it starts with "/"
    QTest::addColumn<QString>("list");   // "alarms", "events" (another list), "none"
    QTest::newRow("a relative folder") << "relative/reports" << "alarms";
    QTest::newRow("no folder") << "" << "alarms";
    QTest::newRow("a folder that is not there") << "/missing" << "alarms";
    QTest::newRow("a file, not a folder") << "/reports/file" << "alarms";
    QTest::newRow("another list") << "/reports" << "events";
    QTest::newRow("no list") << "/reports" << "none";
}

// A refused report writes nothing anywhere and still tells the tab it ended: exportFileFinished(false).
void tst_site_search_plugins::alarmReportRefusesWhatItMayNotWrite()
{
    QFETCH(QString, folder);
    QFETCH(QString, list);
    SiteServer server(m_site, &m_loopback);
    SiteAlarmSearchPlugin plugin;
    QVERIFY(plugin.InitialPluginBase(m_engine.rootContext(), &m_hostHandle, &m_host));
    QObject *alarms = plugin.getLiveModel(this);
    QVERIFY(plugin.queryUnhandledAlarm());
    answerLast(&plugin, QStringLiteral("admin"), &server);
    search(QStringLiteral("admin"));
    QObject *events = m_plugin->getPageModel(this)->property("sourceModel").value<QObject *>();
    QVERIFY(events);
    const QString base = m_dir.filePath(QStringLiteral("alarm-refused-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(base + "/reports"));
    QFile file(base + "/reports/file");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    if (folder.startsWith('/'))
        folder = base + folder;
    QSignalSpy progress(&plugin, SIGNAL(exportFileResponse(QVariant)));
    QSignalSpy finished(&plugin, SIGNAL(exportFileFinished(QVariant)));
    QObject *handed = list == "alarms" ? alarms : list == "events" ? events : nullptr;
    QVERIFY(!plugin.exportFile(folder, QVariant::fromValue(handed)));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(progress.count(), 0);
    QDirIterator written(base, QDir::Files, QDirIterator::Subdirectories);
    QStringList found;
    while (written.hasNext())
        found << written.next();
    QCOMPARE(found, QStringList{base + "/reports/file"});
    QCOMPARE(QDir(m_dir.path()).entryList({"AlarmList*"}, QDir::Files), QStringList());
}

QTEST_MAIN(tst_site_search_plugins)
#include "tst_site_search_plugins.moc"
