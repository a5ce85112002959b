// The site description and the management server of the local site: what each user is answered,
// and the faults of a site file (by the parser and by the program, which ends with one line). The
// events are written through the storage engine's event input into a storage folder of real day
// databases, and asked of the server as the timeline asks.
#include <QtTest>

#include <functional>

#include "RecorderProgram.h"
#include "ZercAdmin.h"
#include "ZercEvent.h"
#include "ZercLocation.h"

#include "SiteProtocol.h"
#include "SiteServer.h"
#include "SiteTestPaths.h"
#include "SiteTruckLive.h"
#include "SiteTopology.h"
#include "SqliteRows.h"

// Builds a site description and the servers on top of it inside the test process, sends them
// requests through answer() and compares the replies with what the site file and the recorded
// events lead to. initTestCase runs before the cases and fills the state they share: the parsed
// description, one server that has a media address but no storage, and a second that reads the day
// databases writeEvents made. Cases that change what a server keeps often build their own from the
// same description; those that use the shared one for views, layouts or the media address put it
// back as it was. Some cases parse an altered description instead, and one starts the server
// program as a separate process.
class TstSiteServer : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot by its name before the others. When a check in it fails the cases do
    // not run, so they may take the shared servers and the storage folder as made.
    void initTestCase();
    // Qt Test pairs a slot with the one of the same name plus _data. The data slot runs first and
    // fills a table, then the plain slot runs once a row and reads the row's columns with QFETCH.
    // The pair is found by name, so both have to be renamed together, and the column names and
    // types in the two have to agree.
    void topologyPerUser_data();
    void topologyPerUser();
    void topologyFollowsTheMediaServer();
    void topologyCallsConnectedOnlyTheCamerasTheMediaServerServes();
    void databasePathKeptForTheRun_data();
    void databasePathKeptForTheRun();
    void databasePathOnALostDrive();
    void networkStorageKeptForTheRun();
    void topologyReplyWithUnknownStations();
    void cameraAnswers_data();
    void cameraAnswers();
    void passwords();
    void viewsKeptForTheRun();
    void toursKeptForTheRun();
    void refusedTourChanges_data();
    void refusedTourChanges();
    void layoutsAndAreas();
    void gpsReceiversAndLastPositions_data();
    void gpsReceiversAndLastPositions();
    void gpsRecordAtATime_data();
    void gpsRecordAtATime();
    void gpsPositionsOfASpan_data();
    void gpsPositionsOfASpan();
    void gpsLiveFixesComeFromTheReceiversReportingLive();
    void refusedLayoutChanges_data();
    void refusedLayoutChanges();
    void pointOfSaleMachines_data();
    void pointOfSaleMachines();
    void pointOfSaleMachinesOfAStation_data();
    void pointOfSaleMachinesOfAStation();
    void pointOfSaleSearch_data();
    void pointOfSaleSearch();
    void pointOfSaleReceiptAtAMoment_data();
    void pointOfSaleReceiptAtAMoment();
    void mapsAreTheSitesTree();
    void foundDeviceAuthorisation_data();
    void foundDeviceAuthorisation();
    void devicesAddedByHand();
    void scheduleTemplatesKeptForTheRun_data();
    void scheduleTemplatesKeptForTheRun();
    void recordingGroupsKeptForTheRun();
    void refusedGroupChanges_data();
    void refusedGroupChanges();
    void insertedCamerasJoinTheSite();
    void refusedInserts_data();
    void refusedInserts();
    void schedulesOfTheGroupsCameras_data();
    void schedulesOfTheGroupsCameras();
    void currentScheduleBeforeAny_data();
    void currentScheduleBeforeAny();
    void systemMonitorPerUserAndStation_data();
    void systemMonitorPerUserAndStation();
    void badSiteFiles_data();
    void badSiteFiles();
    void programEndsOnABadSiteFile();
    void eventsWrittenIntoTheDayDatabases();
    void eventsOfTheStorage_data();
    void eventsOfTheStorage();
    void bookmarksKeptForTheRun();
    void eventSearchOfTheStorage_data();
    void eventSearchOfTheStorage();
    void allBookmarksOfTheCamerasTheUserMaySee();
    void eventSearchListsAtMost5000();
    void ptzListsAndSettingsOfACamera_data();
    void ptzListsAndSettingsOfACamera();
    void ptzCapabilitiesInTheTopology();
    void ptzCommands_data();
    void ptzCommands();
    void outputsKeptForTheRun_data();
    void outputsKeptForTheRun();
    void cameraInputFollowsItsAlarms();
    void liveAlarmsRaisedByTheSchedule();
    void refusedAlarmSounds_data();
    void refusedAlarmSounds();
    void ptzCommandsNeedTheRight();
    // analytics rules of recorded moments
    void recordingRulesOfAMoment_data();
    void recordingRulesOfAMoment();

private:
    // Asks m_server, the shared server without a storage. Cases that need recorded events go to
    // m_recorded, and those with a server of their own use askServer or a local lambda, which is
    // sometimes also called ask and then hides this one.
    QVariant ask(const QString& user, const QString& name, const QVariantMap& payload = {});

    // A storage folder with events of C_1, C_2 and C_3 around m_eventsAt (and one of C_1 a day
    // before), written through the engine; the server that reads it.
    bool writeEvents(QString* error);

    // Both shared servers are built from this description, and several cases also read it directly
    // to learn what an answer should hold. Members are destroyed in reverse order of declaration,
    // so it outlives the servers declared after it. Cases that need different contents parse a
    // SiteDescription of their own and leave this one alone.
    SiteDescription m_site;
    // The servers are given the address of this object, so it has to live at least as long as they
    // do. It is declared before the two shared servers for that reason; the cases that lend it to
    // a local server end that server within the case.
    LoopbackServer m_loopback;
    // Created in initTestCase with a media address and no storage. Several cases compare its lists
    // with the description's, so a case that adds something here has to take it away again before
    // it ends.
    std::unique_ptr<SiteServer> m_server;
    // The folder and what is in it are deleted when this object is destroyed. It stands before
    // m_recorded, so the server reading the day databases goes first and the files after it.
    QTemporaryDir m_dir;
    // Set by writeEvents and empty until then, which is why initTestCase calls writeEvents before
    // it hands this path to m_recorded.
    QString m_storage;
    // Zero point of the recorded events: their offsets, the query windows and the expected texts
    // are counted in seconds from here. The trailing Z makes the text UTC whatever the machine's
    // zone, which gives 1767607200000 ms. An event at offset 3 thus starts at 10:00:03 UTC.
    const qint64 m_eventsAt = QDateTime::fromString(QStringLiteral("2026-01-05T10:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    // The second shared server, the one whose event answers come from the storage folder. The
    // event cases put the same request to m_server too, to see that without a storage the reply
    // keeps its form and lists nothing.
    std::unique_ptr<SiteServer> m_recorded;
};

// The order matters. The description must be loaded before a server is built from it, the folder
// must be valid before writeEvents puts files there, and the events must be written before
// m_recorded is told where the storage is.
void TstSiteServer::initTestCase()
{
    // load returns the text of the fault, and an empty text when the file was taken. Comparing
    // with QString() instead of testing a flag puts the parser's own message into the test log
    // when the site file is at fault.
    QCOMPARE(m_site.load(KESL_SITE_FILE), QString());
    m_server.reset(new SiteServer(m_site, &m_loopback));
    // The topology and camera cases expect this address and the port 4100 in the answers of the
    // shared server. topologyFollowsTheMediaServer changes the ports for a while and sets these
    // very values again.
    m_server->setMedia({QStringLiteral("127.0.0.1"), 4100, 4101});
    QVERIFY(m_dir.isValid());
    QString error;
    // writeEvents returns false on failure and leaves the reason in error, which QVERIFY2 prints.
    // On success error is not looked at.
    QVERIFY2(writeEvents(&error), qPrintable(error));
    m_recorded.reset(new SiteServer(m_site, &m_loopback));
    m_recorded->setStorage(m_storage);
}

namespace {
// Both are 64-bit so that products stay in range: kDay is 86,400,000 ms, and a window of 32 days
// is 2,764,800,000 ms, more than a 32-bit int can hold. Offsets in the rows are in seconds and are
// multiplied by kSecond on the way to the server.
constexpr qint64 kSecond = 1000, kDay = 86400 * kSecond;

// A query's start and end in seconds after `at` become UTC milliseconds; texts and nothing stay as
// they are.
void secondsToUtc(QVariantMap& query, qint64 at)
{
    // Data rows can write small readable numbers and still reach real times. With `at` at
    // 1767607200000 an end of 60 becomes 1767607260000, and 6.5 becomes `at` + 6500. The result is
    // a double, so the windows reach the server as doubles and not as integers.
    for (const char* key : {"start", "end"}) {
        // value() gives an invalid variant for a key the query has not, and such a variant is of
        // neither number type below. A query without a start or an end therefore passes through
        // without gaining one.
        const QVariant v = query.value(key);
        // Restricting the conversion to int and double keeps the refusal rows intact: a start of
        // "10:00" stays a text and a QVariant() stays invalid, and the server gets them as
        // written. A start of 0.0001 s turns into a tenth of a millisecond past `at`, which is the
        // fraction its row wants refused.
        if (v.userType() == QMetaType::Int || v.userType() == QMetaType::Double)
            query.insert(key, v.toDouble() * kSecond + at);
    }
}
} // namespace

// Works from the outside in: folders, databases, the opened storage, the media folder registered
// with it, then one location after another with its events. Any step that fails ends the function
// with false and a text in *error, and initTestCase then stops the run.
bool TstSiteServer::writeEvents(QString* error)
{
    m_storage = m_dir.filePath(QStringLiteral("storage"));
    // The path is worked out from the storage folder by SiteStorage and not written here, so the
    // folder made and registered below is the one the server's side reckons with.
    // eventsWrittenIntoTheDayDatabases walks the same path afterwards.
    const QString media = SiteStorage::mediaFolder(m_storage);
    // The || stops at the first failure, so the databases are made only once the media folder
    // exists. mkpath creates the parents too and succeeds when the folder is already there.
    // encodeName turns the path into the bytes the file system expects.
    if (!QDir().mkpath(media) || !recorder_program::MakeDatabases(QFile::encodeName(m_storage).toStdString())) {
        *error = QStringLiteral("no storage folder made");
        return false;
    }
    // A local object, so it is gone when the function returns. initTestCase opens the same folder
    // through m_recorded only after that, and the writer and the reader do not hold the storage at
    // the same time.
    SiteStorage storage(m_storage);
    if (!storage.open(error))
        return false;
    // Registers the media folder before any location is opened for recording below. The pointer
    // from constData() is into a temporary QByteArray, which lives until the end of this statement
    // and so through the call, but no longer.
    Zerc_ManageStorage(storage.database(), eZercStorageAdd, QFile::encodeName(media).constData(), nullptr);
    // {camera, seconds after m_eventsAt, type, length in seconds}
    const struct { const char* camera; qint64 at; int type; qint64 length; } events[] = {
        {"C_1", -86400 + 3, 1, 4}, {"C_1", 3, 1, 4}, {"C_1", 6, 2, 2}, {"C_1", 23, 1, 4},
        {"C_2", 7, 1, 5},          {"C_3", 12, 2, 2},
    };
    // Goes by camera and not by event, so that each location is opened once, takes its events and
    // is closed before the next is opened. Within a camera the events go in as the table lists
    // them, which for C_1 means the one of the day before first.
    for (const char* camera : {"C_1", "C_2", "C_3"}) {
        // The handle is this function's to close. The two ways out once it is open, the refused
        // event and the end of the loop over the events, both close it; the third exit is taken
        // when no handle was given.
        t_zerc_loc_handle* location = storage.openLocation(QString::fromLatin1(camera), ZERC_LOC_OPEN_RECORDING, error);
        if (!location)
            return false;
        for (const auto& e : events) {
            // qstrcmp gives 0 for equal texts, so this passes over the events of the other
            // cameras. For C_1 four of the six entries remain, for C_2 and C_3 one each.
            if (qstrcmp(e.camera, camera) != 0)
                continue;
            // Start and length are both given in milliseconds: the entry {"C_1", 3, 1, 4} is
            // written as type 1 at m_eventsAt + 3000 with a length of 4000.
            // eventsWrittenIntoTheDayDatabases finds that 4000 again as the row's value. Anything
            // but 0 is taken as a refusal.
            const qint64 sc = SiteEvents::write(location, e.type, m_eventsAt + e.at * kSecond, e.length * kSecond);
            if (sc != 0) {
                *error = QStringLiteral("%1: the engine refused an event: 0x%2").arg(camera).arg(sc, 0, 16);
                // The location has to be closed here as well, because the return skips the closing
                // call after the loop.
                Zerc_CloseLocation(&location);
                return false;
            }
        }
        Zerc_CloseLocation(&location);
    }
    return true;
}

QVariant TstSiteServer::ask(const QString& user, const QString& name, const QVariantMap& payload)
{
    // The reply stays a QVariant because callers want different things of it. Most turn it into a
    // map, while passwords() needs to see that a request was not answered at all.
    QVariant reply;
    // answer() tells by its result whether it knew the request. A false becomes the text "not
    // answered", which no map equals. A caller that calls toMap() on it gets an empty map, so
    // reading keys from it yields empty values and does not crash.
    if (!m_server->answer({1, user, QStringLiteral("P"), name, payload}, &reply))
        return QStringLiteral("not answered");
    return reply;
}

namespace {
// Node ids of a level of model descriptions and every level below it, by node type.
void walk(const QVariantMap& level, QStringList& stations, QStringList& cameras)
{
    // Visits a row before the rows below it, so the ids come out in the order the tree shows them.
    // A level without items, or a row without children, yields an empty list and ends the
    // recursion there.
    for (const QVariant& v : level.value("items").toList()) {
        const QVariantMap r = v.toMap();
        // Rows of type 0 are collected as cameras and rows of type 1 as stations. The root station
        // is of type 1 too but has an empty id, so the second condition leaves it out and the
        // expected station lists name no root. Rows of other types are not collected, yet the walk
        // still goes below them.
        if (r.value("nodeTypeRole") == 0)
            cameras << r.value("idRole").toString();
        else if (r.value("nodeTypeRole") == 1 && !r.value("idRole").toString().isEmpty())
            stations << r.value("idRole").toString();
        walk(r.value("children").toMap(), stations, cameras);
    }
}
} // namespace

void TstSiteServer::topologyPerUser_data()
{
    // The count is compared exactly, while "some" is a sample of ids that have to be among the
    // user's cameras. The sample shows that cameras of the server, of a station and of a station
    // under a station keep their full ids.
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QStringList>("some");
    QTest::newRow("administrator") << "admin" << 24 << QStringList{"C_1", "S_2/S_3/C_2", "S_10/C_1", "C_20", "C_25"};
    // The operator's three cameras include one of a station. Other cases lean on this set: C_3,
    // C_4 and S_2/C_2 are used there as cameras the operator may not see.
    QTest::newRow("operator") << "operator" << 3 << QStringList{"C_1", "C_2", "S_2/C_1"};
    QTest::newRow("directory account") << "CORP\\jdoe" << 24 << QStringList{"C_11"};
    // A user the site does not know still gets an answer, with no camera in it. The station list
    // checked in the test is the same for this row as for the others, so stations are expected
    // whoever asks.
    QTest::newRow("unknown user") << "nobody" << 0 << QStringList{};
}

void TstSiteServer::topologyPerUser()
{
    QFETCH(QString, user);
    QFETCH(int, cameras);
    QFETCH(QStringList, some);
    // The shared server is asked as each user in turn. The reply is the raw form sent to a client,
    // with flat lists of stations and cameras; the nested models examined further down are built
    // from it by SiteTopology::models.
    const QVariantMap reply = ask(user, SiteProtocol::Topology).toMap();
    // Each camera is sent once, whatever the number of models listing it.
    QStringList sent;
    for (const QVariant& c : reply.value("cameras").toList())
        sent << c.toMap().value("nodeID").toString();
    // The two counts together rule out duplicates. A set drops repeated ids, so if one of 24 ids
    // were sent twice in place of another, the list would still have 24 entries but the set only
    // 23.
    QCOMPARE(sent.size(), cameras);
    QCOMPARE(QSet<QString>(sent.begin(), sent.end()).size(), cameras);
    const QVariantMap models = SiteTopology::models(reply);
    QStringList stationIds, cameraIds;
    walk(models.value("standardTopology").toMap(), stationIds, cameraIds);
    // The order is that of the ids as texts, which puts S_10 before S_2, and S_2/S_3 follows S_2
    // because it is a child row of it. The comparison is with the whole list, so an extra or lost
    // station fails as well.
    QCOMPARE(stationIds, (QStringList{"S_1", "S_10", "S_2", "S_2/S_3"}));
    // The tree and the flat camera list must agree in number. A camera whose station was not found
    // would be dropped while the models are built and would show up here as a difference.
    QCOMPARE(cameraIds.size(), cameras);
    for (const QString& c : some)
        QVERIFY2(cameraIds.contains(c), qPrintable(c));
    QVERIFY(!cameraIds.contains("S_2/C_7")); // served, but added to the topology later
    const QVariantList cameraRecords = models.value("camera").toMap().value("items").toList();
    // The camera model is a second list beside the tree. It has to hold one record a camera as
    // well, since the loop below checks just the records that are there.
    QCOMPARE(cameraRecords.size(), cameras);
    // A camera's model name reaches its record (the views tell the stereo camera C_7 by it); a camera
    // the site names no model of has no such key.
    for (const QVariant& v : cameraRecords) {
        // The else branch asks that the key be absent, not empty: contains() is true for a key
        // with an empty value. C_7 belongs to the cameras the administrator sees, so the first
        // branch is reached in rows with the full set.
        const QVariantMap c = v.toMap();
        if (c.value("idRole") == QLatin1String("C_7"))
            QCOMPARE(c.value("camModelRole").toString(), QStringLiteral("SC8131"));
        else
            QVERIFY2(!c.contains("camModelRole"), qPrintable(c.value("idRole").toString()));
    }
    // The server itself is the root station, at its media server's address and ports.
    const QVariantMap root = models.value("standardTopology").toMap().value("items").toList().value(0).toMap();
    // These come from setMedia in initTestCase, not from the site file. value(0) on an empty list
    // would give an invalid variant and so an empty map, which makes this comparison fail without
    // reading past the end.
    QCOMPARE(root.value("ipRole").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(root.value("httpPortRole").toInt(), 4100);
    // The event searches may take every station and camera of the site.
    QCOMPARE(root.value("supportedDevice"), QVariant(true));
    // Counts the rows the loop really checked. Without it the loop would pass when the root had no
    // station or camera below it, or when none was recognised by the condition.
    int marked = 0;
    for (const QVariant& v : root.value("children").toMap().value("items").toList()) {
        const QVariantMap r = v.toMap();
        // Picks cameras, which carry a camTypeRole, and stations, which share the root's node
        // type. Other rows under the root are passed over and need not be marked.
        if (r.contains("camTypeRole") || r.value("nodeTypeRole") == root.value("nodeTypeRole")) {
            QVERIFY2(r.value("supportedDevice") == QVariant(true), qPrintable(r.value("idRole").toString()));
            ++marked;
        }
    }
    QVERIFY(marked > 0);
    // The server runs this generation's server software; the site names no station's.
    const QVariantList stations = reply.value("stations").toList();
    // The first station of the reply is the server itself. The loop starts at 1 so that it covers
    // the others, whose records must lack the key entirely.
    QCOMPARE(stations.value(0).toMap().value("generation").toInt(), 2);
    for (int i = 1; i < stations.size(); ++i)
        QVERIFY(!stations[i].toMap().contains("generation"));
    // Both flags must be present as booleans: an absent key would give an invalid variant, which
    // differs from QVariant(false) too. They are read from the tree's root row and so show that
    // the generation above reached the models.
    QCOMPARE(root.value("isKesl2Role"), QVariant(true));
    QCOMPARE(root.value("isProfessionalRole"), QVariant(false));
    // Inputs and outputs of cameras the user may not see are not listed either.
    const int dido = models.value("cameraDiDo").toMap().value("items").toList().size();
    // Uses the ids collected from the tree to tell what to expect: a user who sees C_1 gets the
    // two rows of that camera's inputs and outputs, and the unknown user gets none.
    QCOMPARE(dido, cameraIds.contains("C_1") ? 2 : 0);
}

// Answers are kept per user; a media server that moves is named in the next one.
void TstSiteServer::topologyFollowsTheMediaServer()
{
    // A new request goes out with each call, so the comparisons below see what the server answers
    // at that moment and not a reply held by the test.
    auto rootPort = [this] {
        const QVariantMap root = ask("admin", SiteProtocol::Topology).toMap().value("stations").toList().value(0).toMap();
        return root.value("httpPort").toInt();
    };
    // Asking once before the change matters, because it gives the server the chance to keep an
    // answer for this user. If setMedia left a kept answer in place, the second question would
    // still bring 4100.
    QCOMPARE(rootPort(), 4100);
    m_server->setMedia({QStringLiteral("127.0.0.1"), 4200, 4201});
    QCOMPARE(rootPort(), 4200);
    // Puts the ports of initTestCase back. The server is shared, and topologyPerUser and
    // cameraAnswers expect 4100 from it.
    m_server->setMedia({QStringLiteral("127.0.0.1"), 4100, 4101});
    QCOMPARE(rootPort(), 4100);
}

// What the device tree and the cells show agree: every camera the topology calls connected has a
// live stream at the site's media server (before, four cameras were listed connected and recording
// while their cells could only say "Disconnected").
void TstSiteServer::topologyCallsConnectedOnlyTheCamerasTheMediaServerServes()
{
    // The cameras the media server has streams for, keyed by node id. Taking them from the same
    // description means that a change to the site file is checked on both sides without touching
    // this test.
    const QJsonObject served = m_site.streamFixture().value("cameras").toObject();
    // The ids are gathered and checked once after the loop, so a failure names every camera
    // concerned instead of stopping at the first.
    QStringList unserved;
    for (const QVariant& c : ask("admin", SiteProtocol::Topology).toMap().value("cameras").toList()) {
        const QVariantMap camera = c.toMap();
        // Looks one way only: a camera that is served but not called connected passes, while one
        // called connected without a stream is listed.
        if (camera.value("connected").toBool() && !served.contains(camera.value("nodeID").toString()))
            unserved << camera.value("nodeID").toString();
    }
    QVERIFY2(unserved.isEmpty(), qPrintable(unserved.join(", ")));
}

// The first-time database folder the set-up wizard sends: a usable one is kept (the server's
// information then names it), one the server cannot take is refused with the code of a folder it
// could not make, the folder kept before staying.
void TstSiteServer::databasePathKeptForTheRun_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a volume's folder") << "D:\\Database" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    // The \n is a real line break inside the path, unlike the doubled backslash before it, which
    // is one backslash.
    QTest::newRow("a line break") << "D:\\Data\nbase" << false;
    QTest::newRow("261 characters") << QString(261, QLatin1Char('a')) << false;
}

void TstSiteServer::databasePathKeptForTheRun()
{
    QFETCH(QString, path);
    QFETCH(bool, taken);
    // A server of its own for each row: a path taken by one row would otherwise be the starting
    // path of the next, and the check of the described path below would fail.
    SiteServer server(m_site, &m_loopback);
    // answer()'s result is not looked at here. An unanswered request would leave reply invalid,
    // the map would be empty, and the comparisons on its values would show it.
    auto ask = [&server](const QString& name, const QVariantMap& payload) {
        QVariant reply;
        server.answer({1, QStringLiteral("admin"), QString(), name, payload}, &reply);
        return reply.toMap();
    };
    // Kept for the refusal rows. They expect the server to name this very path afterwards, which
    // shows that a refused path does not overwrite or clear the one in use.
    const QString before = ask(SiteProtocol::ServerInfo, {}).value("databasePath").toString();
    QCOMPARE(before, QStringLiteral("/var/lib/kesl/database"));
    const QVariantMap reply = ask(SiteProtocol::DatabasePath, {{"path", path}});
    // The flag and the code have to agree: a taken path gives true with 0, a refused one false
    // with 2. For the row with D:\Database the server's information then names that text
    // unchanged; for the blank row it still names the described folder.
    QCOMPARE(reply.value("success").toBool(), taken);
    QCOMPARE(reply.value("returnCode").toInt(), taken ? 0 : 2);
    QCOMPARE(ask(SiteProtocol::ServerInfo, {}).value("databasePath").toString(), taken ? path : before);
}

// A database folder on a drive the server has lost is reported gone until a folder of one of its
// volumes is taken; a folder that holds files is refused as not empty.
void TstSiteServer::databasePathOnALostDrive()
{
    // The described database folder is on E: while the volumes are C: and D:, and this mismatch is
    // what makes the folder count as gone. One folder on C: is listed as not empty, to have the
    // other kind of refusal at hand.
    SiteDescription site;
    QCOMPARE(site.parse(R"({"server": {"name": "R", "databasePath": "E:\\Database", "nonEmptyFolders": ["C:\\Database"]},
                            "users": [{"name": "admin", "password": "p"}],
                            "volumes": [{"rootPathRole": "C:/"}, {"rootPathRole": "D:/"}]})"),
             QString());
    SiteServer server(site, &m_loopback);
    auto ask = [&server](const QString& name, const QVariantMap& payload) {
        QVariant reply;
        server.answer({1, QStringLiteral("admin"), QString(), name, payload}, &reply);
        return reply.toMap();
    };
    QCOMPARE(ask(SiteProtocol::ServerInfo, {}).value("databasePathExists").toBool(), false);
    // The tries run in this order on one server. F: is no volume and gives 2. "c:/database" gives
    // 1, so it was recognised as the listed C:\Database in spite of its case and its slash.
    // D:\Database is taken with 0, and must come last because the checks after the loop expect it
    // as the path kept.
    const struct { const char* path; int code; } tries[] = {{"F:\\Database", 2}, {"c:/database", 1}, {"D:\\Database", 0}};
    for (const auto& t : tries) {
        const QVariantMap reply = ask(SiteProtocol::DatabasePath, {{"path", QString::fromUtf8(t.path)}});
        QCOMPARE(reply.value("returnCode").toInt(), t.code);
        QCOMPARE(reply.value("success").toBool(), t.code == 0);
    }
    const QVariantMap info = ask(SiteProtocol::ServerInfo, {});
    // The folder is now one the server has a volume for, so the same request that reported it gone
    // at the start reports it present, without a new server being built.
    QCOMPARE(info.value("databasePath").toString(), QStringLiteral("D:\\Database"));
    QCOMPARE(info.value("databasePathExists").toBool(), true);
}

// A reply naming stations or cameras under stations it does not list: those are left out, counted.
void TstSiteServer::topologyReplyWithUnknownStations()
{
    // Built by hand, since it mixes what a well-formed answer has not: a station below an unknown
    // one, stations named twice, a camera of an unknown station, a camera without an id and an
    // entry that is no map.
    const QVariantMap reply{
        {"stations", QVariantList{QVariantMap{{"id", ""}}, QVariantMap{{"id", "S_9/S_1"}}, QVariantMap{{"id", "S_2"}},
                                  QVariantMap{{"id", "S_2"}}, QVariantMap{{"id", ""}}}},
        {"cameras", QVariantList{QVariantMap{{"nodeID", "S_9/C_1"}, {"station", "S_9"}},
                                 QVariantMap{{"nodeID", "S_2/C_1"}, {"station", "S_2"}},
                                 QVariantMap{{"station", ""}}, QString("not a camera")}}};
    // Starts at a value no count can have, so the comparison with 6 proves that models() wrote to
    // it.
    int dropped = -1;
    const QVariantMap models = SiteTopology::models(reply, &dropped);
    // The first "" and the first S_2 stay. That leaves three stations dropped (S_9/S_1, the second
    // S_2, the second "") and three cameras (S_9/C_1, the one without a nodeID, the text), which
    // makes six.
    QCOMPARE(dropped, 6); // S_9/S_1, S_2 twice, "" again; S_9/C_1, the camera without an id and the text
    const QVariantList cameras = models.value("camera").toMap().value("items").toList();
    // S_2/C_1 is the one camera that remains, and the next check ties it to its station. The size
    // is compared first because indexing an empty list would be an error.
    QCOMPARE(cameras.size(), 1);
    QCOMPARE(cameras[0].toMap().value("parentNodeIdRole").toString(), QStringLiteral("S_2"));
    // No root station at all: empty models, nothing made up.
    QCOMPARE(SiteTopology::models({{"stations", QVariantList{QVariantMap{{"id", "S_2"}}}}}, &dropped)
                 .value("standardTopology").toMap().value("items").toList().size(), 0);
    // An empty reply has no stations list and no cameras list at all. It has to give an empty
    // camera model in the usual form, so that callers can read it without a case of their own.
    QCOMPARE(SiteTopology::models(QVariantMap(), &dropped).value("camera").toMap().value("items").toList().size(), 0);
}

void TstSiteServer::cameraAnswers_data()
{
    // The path column is the live path of the first stream and is empty in the rows where the
    // camera is not to be found.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("path");
    // A camera of the server itself has no station part in its path. In the next row the camera is
    // two stations down, and the station's id S_2/S_3 stands between "Normal" and the question
    // mark, while the camera parameter carries the full node id.
    QTest::newRow("on the server") << "admin" << "C_1" << true << "/Media/Live/Normal?camera=C_1&streamindex=1";
    QTest::newRow("two stations down") << "admin" << "S_2/S_3/C_1" << true
                                       << "/Media/Live/Normal/S_2/S_3?camera=S_2/S_3/C_1&streamindex=1";
    QTest::newRow("not the user's") << "operator" << "C_3" << false << "";
    QTest::newRow("unknown camera") << "admin" << "C_404" << false << "";
    QTest::newRow("unknown station") << "admin" << "S_9/C_1" << false << "";
}

void TstSiteServer::cameraAnswers()
{
    QFETCH(QString, user);
    QFETCH(QString, camera);
    QFETCH(bool, found);
    QFETCH(QString, path);
    const QVariantMap reply = ask(user, SiteProtocol::Camera, {{"nodeID", camera}}).toMap();
    // The node id asked for comes back even when nothing was found, so a client with several
    // questions out can match the answer to its question.
    QCOMPARE(reply.value("nodeID").toString(), camera);
    QCOMPARE(reply.value("found").toBool(), found);
    // The paths are a map whose keys are the stream numbers as texts, so stream 1 is "1" and not
    // an index. When the camera is not found there is no such map, and the chain of value() calls
    // ends in an empty text, which is what those rows hold.
    QCOMPARE(reply.value("paths").toMap().value("1").toString(), path);
    // Two keys, nodeID and found, are the whole reply. A camera the operator may not see and one
    // that does not exist are answered alike, so the reply does not give away that C_3 exists. For
    // a found camera the port is the server's own media port, even for one two stations down.
    if (!found)
        QCOMPARE(reply.size(), 2); // nothing of the camera itself
    else
        QCOMPARE(reply.value("httpPort").toInt(), 4100);
}

void TstSiteServer::passwords()
{
    // The last argument says whether the second is the password itself or its hash. The rows below
    // cover a right password, another one, an empty one and an unknown user.
    QVERIFY(m_site.checkPassword("admin", "Adm1n-pass", false));
    QVERIFY(!m_site.checkPassword("admin", "0perator", false));
    QVERIFY(!m_site.checkPassword("admin", "", false));
    // The hash is accepted in capital letters too, so clients may send the hex digits in either
    // case. user() returns a pointer that is used without a check: the site file describes this
    // user, and the line before relies on the same.
    QVERIFY(m_site.checkPassword("admin", m_site.user("admin")->hash.toUpper(), true));
    // A plain password marked as a hash must not pass. Otherwise the flag would have no effect and
    // both forms would be accepted under either setting.
    QVERIFY(!m_site.checkPassword("admin", "Adm1n-pass", true));
    QVERIFY(!m_site.checkPassword("nobody", "Adm1n-pass", false));
    // A request name the server does not know makes answer() return false, which ask() turns into
    // this text.
    QCOMPARE(ask("admin", "NoSuchRequest").toString(), QStringLiteral("not answered"));
}

void TstSiteServer::viewsKeptForTheRun()
{
    // Joins id and name into one text a view, so that one comparison covers the number of views,
    // their order, ids and names. It asks the server anew each time it is called.
    auto ids = [this] {
        QStringList out;
        for (const QVariant& v : ask("admin", SiteProtocol::Views).toMap().value("views").toList())
            out << v.toMap().value("idRole").toString() + "=" + v.toMap().value("nameRole").toString();
        return out;
    };
    QCOMPARE(ids(), QStringList{"V_1=Entrance"});
    // The id comes from the server and is read from the reply, because the later steps need it and
    // the test should not assume how ids are formed. The view info holds an empty list of cells,
    // which is accepted.
    const QVariantMap added = ask("admin", SiteProtocol::ViewChange,
                                  {{"op", "add"}, {"name", "Yard"}, {"viewInfo", QVariantMap{{"cellInfo", QVariantList()}}}})
                                  .toMap();
    QVERIFY(added.value("success").toBool());
    const QString id = added.value("viewID").toString();
    // The renamed view keeps its id and its place in the list, as the next comparison shows: same
    // id, new name, still after the described view.
    QVERIFY(ask("admin", SiteProtocol::ViewChange, {{"op", "rename"}, {"viewID", id}, {"name", "Back yard"}})
                .toMap().value("success").toBool());
    QCOMPARE(ids(), (QStringList{"V_1=Entrance", id + "=Back yard"}));
    // Two deletes in a row: the first finds the view, the second must fail because the id is no
    // longer there. This also takes the added view off the shared server, so the described one is
    // again alone in the list.
    QVERIFY(ask("admin", SiteProtocol::ViewChange, {{"op", "delete"}, {"viewID", id}}).toMap().value("success").toBool());
    QVERIFY(!ask("admin", SiteProtocol::ViewChange, {{"op", "delete"}, {"viewID", id}}).toMap().value("success").toBool());
    QCOMPARE(ids(), QStringList{"V_1=Entrance"});
}

// The site's GPS receivers without their recorded positions, and each one's last position; an unknown
// or empty id finds none.
void TstSiteServer::gpsReceiversAndLastPositions_data()
{
    // Rows that find nothing hold 0.0, because reading a latitude from an absent position gives 0.
    // Whether a position was really there is told by its timestamp, which the test checks
    // separately.
    QTest::addColumn<QString>("gpsId");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("latitude");
    QTest::newRow("first") << "GPS_1" << true << 0.012;
    QTest::newRow("second") << "GPS_2" << true << -0.011;
    QTest::newRow("unknown") << "GPS_9" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TstSiteServer::gpsReceiversAndLastPositions()
{
    QFETCH(QString, gpsId);
    QFETCH(bool, found);
    QFETCH(double, latitude);
    // The list is asked for as the operator, whose cameras are limited; both receivers are
    // expected all the same.
    const QVariantList receivers = ask("operator", SiteProtocol::GpsReceivers).toMap().value("receivers").toList();
    QCOMPARE(receivers.size(), 2);
    QCOMPARE(receivers.at(1).toMap().value("nameRole").toString(), QStringLiteral("Truck 2"));
    QCOMPARE(receivers.at(0).toMap().value("portRole").toInt(), 5001);
    // Neither the last position nor the track is in the list. A client gets them through requests
    // of their own, which keeps this answer small however long the track is.
    QVERIFY(!receivers.at(0).toMap().contains("lastPosition"));
    QVERIFY(!receivers.at(0).toMap().contains("track"));
    const QVariantMap reply = ask("operator", SiteProtocol::GpsLastPosition, {{"gpsId", gpsId}}).toMap();
    QCOMPARE(reply.value("gpsId").toString(), gpsId);
    QCOMPARE(reply.value("found").toBool(), found);
    QCOMPARE(reply.value("position").toMap().value("latitude").toDouble(), latitude);
    // The timestamp is present exactly when the receiver was found. This separates an unknown id,
    // whose latitude also reads as 0, from a receiver that happens to be at latitude 0.
    QCOMPARE(reply.value("position").toMap().contains("timestamp"), found);
}

// The fix a receiver recorded at a time: the newest one at or before it, while the time is within
// its interval; none before the track starts or ahead of the present; a refused request says why.
void TstSiteServer::gpsRecordAtATime_data()
{
    // The time is a QVariant so that the rows can hold a whole number, a double, a fraction or a
    // text. An empty record stands for nothing found; the error text is empty unless the request
    // itself was refused.
    QTest::addColumn<QString>("gpsId");
    QTest::addColumn<QVariant>("time");
    QTest::addColumn<QVariantMap>("record"); // empty: none found
    QTest::addColumn<QString>("error");
    // Midnight UTC, from which the times in the rows are counted. It is where the track of GPS_1
    // begins, as the row one millisecond before it finds nothing.
    const qint64 start = QDateTime::fromString(QStringLiteral("2026-01-05T00:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    // GPS_1 goes round four legs of 15 minutes, a fix a minute; GPS_2 round three of 10, one every 30 s
    const QVariantMap corner{{"latitude", 0.020}, {"longitude", 0.021}, {"status", "A"}, {"speedOverGround", 2.88},
                             {"timestamp", start + 900000}};
    // 900,000 ms are 15 minutes, the length of one leg of GPS_1, so the position is the end of the
    // first leg. In the next row the time is one millisecond short of the following position at
    // 960,000, and the one at 900,000 still answers, with its own timestamp.
    QTest::newRow("on a fix") << "GPS_1" << QVariant(start + 900000) << corner << QString();
    QTest::newRow("just before the next") << "GPS_1" << QVariant(start + 959999) << corner << QString();
    // GPS_2's track begins a minute after `start`; the span cases below expect its first position
    // at start + 60000. So 360 s after `start` is 300 s into the track, half of a leg of 600 s.
    QTest::newRow("half a leg") << "GPS_2" << QVariant(start + 360000)
                                << QVariantMap{{"latitude", -0.0075}, {"longitude", -0.022}, {"status", "A"},
                                               {"speedOverGround", 3.83}, {"timestamp", start + 360000}}
                                << QString();
    // One day and one minute on. GPS_1's loop takes four times 15 minutes, an hour, so 24 loops
    // are over and one minute of the next has passed. The latitude 0.012533 is one fifteenth of
    // the way from 0.012 to the corner's 0.020. The time is passed as a double on purpose: a
    // double with a whole value is accepted.
    QTest::newRow("a loop later") << "GPS_1" << QVariant(double(start + 86400000 + 60000))
                                  << QVariantMap{{"latitude", 0.012533}, {"longitude", 0.021}, {"status", "A"},
                                                 {"speedOverGround", 1.92}, {"timestamp", start + 86400000 + 60000}}
                                  << QString();
    // One millisecond before the first position: nothing is found, but the request is well formed,
    // so there is no error text either.
    QTest::newRow("before the track") << "GPS_1" << QVariant(start - 1) << QVariantMap() << QString();
    // The hour ahead leaves room between filling the table and running the row. A margin of a few
    // milliseconds could have passed by then, and a position would be found.
    QTest::newRow("ahead of the present") << "GPS_1" << QVariant(QDateTime::currentMSecsSinceEpoch() + 3600000)
                                          << QVariantMap() << QString();
    QTest::newRow("unknown receiver") << "GPS_9" << QVariant(start) << QVariantMap() << "no GPS receiver \"GPS_9\"";
    QTest::newRow("no receiver") << "" << QVariant(start) << QVariantMap() << "no GPS receiver \"\"";
    QTest::newRow("no time") << "GPS_1" << QVariant("soon") << QVariantMap() << "\"time\" is no time";
    // Half a millisecond is refused and not rounded. Together with the double in the row a loop
    // later, this shows that the value decides and not the type of the number.
    QTest::newRow("part of a ms") << "GPS_1" << QVariant(start + 0.5) << QVariantMap() << "\"time\" is no time";
}

void TstSiteServer::gpsRecordAtATime()
{
    QFETCH(QString, gpsId);
    QFETCH(QVariant, time);
    QFETCH(QVariantMap, record);
    QFETCH(QString, error);
    const QVariantMap reply = ask("operator", SiteProtocol::GpsRecord, {{"gpsId", gpsId}, {"time", time}}).toMap();
    QCOMPARE(reply.value("gpsId").toString(), gpsId);
    QCOMPARE(reply.value("error").toString(), error);
    // Found is expected exactly when the row names a record, so the refused rows check both that
    // an error is given and that nothing is claimed as found.
    QCOMPARE(reply.value("found").toBool(), !record.isEmpty());
    const QVariantMap got = reply.value("record").toMap();
    // The keys are compared before the values. The loop below goes through the expected record
    // only, so a surplus key in the answer would slip by without this line. QMap keeps its keys
    // sorted, which makes the two lists comparable.
    QCOMPARE(got.keys(), record.keys());
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key() + "=" + got.value(it.key()).toString()));
}

// A receiver's fixes of a span, oldest first: those of the track inside it, none before the track
// starts or ahead of the present; a day at most, and a refused request says why.
void TstSiteServer::gpsPositionsOfASpan_data()
{
    // count is the exact number of positions expected and first the time of the oldest. Where
    // count is 0 or -1 the value of first is not used.
    QTest::addColumn<QString>("gpsId");
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<int>("count"); // -1: up to the present
    QTest::addColumn<qint64>("first");
    QTest::addColumn<QString>("error");
    const qint64 start = QDateTime::fromString(QStringLiteral("2026-01-05T00:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    // Taken once, when the table is filled, and needed for the row that ends in the future. The
    // other rows count from a set date and do not depend on the day the test runs.
    const qint64 now = QDateTime::currentMSecsSinceEpoch(), hour = 3600000;
    // Both ends count: from 0 to 180 s with a position a minute gives 0, 60, 120 and 180, four in
    // all. The next row starts and ends between positions and keeps the two at 60 and 120 s.
    QTest::newRow("three minutes") << "GPS_1" << QVariant(start) << QVariant(start + 180000) << 4 << start << QString();
    QTest::newRow("between fixes") << "GPS_1" << QVariant(start + 30000) << QVariant(start + 150000) << 2
                                   << start + 60000 << QString();
    // A span whose start and end are the same is allowed. 90 s after `start` lies on GPS_2's grid
    // of 30 s, so the one position of that moment is found.
    QTest::newRow("one instant") << "GPS_2" << QVariant(start + 90000) << QVariant(start + 90000) << 1
                                 << start + 90000 << QString();
    // The span opens an hour early, but GPS_2 has nothing before start + 60000. What is left up to
    // 90 s are the positions at 60 and 90 s, hence two and a first time of 60 s.
    QTest::newRow("from before the track") << "GPS_2" << QVariant(start - hour) << QVariant(start + 90000) << 2
                                           << start + 60000 << QString();
    // Six hours hold 360 minutes, and with both ends included that makes 361 positions. A whole
    // day in the next row gives 24 × 60 + 1 = 1441 in the same way.
    QTest::newRow("six hours, both ends") << "GPS_1" << QVariant(start + hour) << QVariant(start + 7 * hour) << 361
                                          << start + hour << QString();
    QTest::newRow("a whole day") << "GPS_1" << QVariant(start) << QVariant(start + 24 * hour) << 1441 << start << QString();
    // Begins 150 s before the moment the table was filled and ends an hour ahead. How many
    // positions fall into it depends on where the minute stands, so the row has -1 and the test
    // judges it differently.
    QTest::newRow("into the future") << "GPS_1" << QVariant(now - 150000) << QVariant(now + hour) << -1 << qint64(0)
                                     << QString();
    // Ends one millisecond before the track begins. The answer is an empty list without an error,
    // unlike the refused rows that follow, which are also empty but say why.
    QTest::newRow("before the track") << "GPS_1" << QVariant(start - hour) << QVariant(start - 1) << 0 << qint64(0)
                                      << QString();
    // One millisecond longer than the row of a whole day, which is accepted. The two rows together
    // fix the limit at exactly 24 hours.
    QTest::newRow("more than a day") << "GPS_1" << QVariant(start) << QVariant(start + 24 * hour + 1) << 0 << qint64(0)
                                     << "a span of more than a day";
    QTest::newRow("end before start") << "GPS_1" << QVariant(start + 1) << QVariant(start) << 0 << qint64(0)
                                      << "the span ends before it starts";
    // An end that was not given is an invalid variant and is refused, instead of being read as 0
    // or as the present.
    QTest::newRow("no end") << "GPS_1" << QVariant(start) << QVariant() << 0 << qint64(0)
                            << "\"start\" or \"end\" is no time";
    QTest::newRow("unknown receiver") << "GPS_7" << QVariant(start) << QVariant(start + 1) << 0 << qint64(0)
                                      << "no GPS receiver \"GPS_7\"";
}

void TstSiteServer::gpsPositionsOfASpan()
{
    QFETCH(QString, gpsId);
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(int, count);
    QFETCH(qint64, first);
    QFETCH(QString, error);
    const QVariantMap reply =
        ask("operator", SiteProtocol::GpsPositions, {{"gpsId", gpsId}, {"start", from}, {"end", to}}).toMap();
    // Read after the answer has come, so the newest position cannot be later than it unless the
    // server listed one from the future.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(reply.value("gpsId").toString(), gpsId);
    QCOMPARE(reply.value("error").toString(), error);
    const QVariantList positions = reply.value("positions").toList();
    // The track of GPS_1 has a position a minute, and 150 s is two and a half of those steps, so
    // two or three positions fit depending on the second. The newest must also be less than a
    // minute old; the row has no fixed count or first time, hence the early return.
    if (count < 0) {
        // a fix a minute up to the present: two or three of the last 150 s
        QVERIFY2(positions.size() == 2 || positions.size() == 3, qPrintable(QString::number(positions.size())));
        QVERIFY(positions.last().toMap().value("timestamp").toLongLong() <= now);
        QVERIFY(positions.last().toMap().value("timestamp").toLongLong() > now - 60000);
        return;
    }
    QCOMPARE(positions.size(), count);
    // Starting at 0, the loop asks that each time be greater than the one before, which rules out
    // a position listed twice as well as a wrong order.
    qint64 previous = 0;
    for (const QVariant& p : positions) {
        const qint64 t = p.toMap().value("timestamp").toLongLong();
        QVERIFY(t > previous);
        // A span lists just these three values a position. The speed and the status come with the
        // record request, whose reply is checked in gpsRecordAtATime.
        QCOMPARE(p.toMap().keys(), (QStringList{"latitude", "longitude", "timestamp"}));
        previous = t;
    }
    // An empty list has no first element, so the checks below are skipped for the rows with no
    // positions. For the others they tie the span to the single record: both requests must place
    // the receiver at the same spot at the same time.
    if (count) {
        QCOMPARE(positions.first().toMap().value("timestamp").toLongLong(), first);
        // each fix is the one a record request at its time answers
        const QVariantMap record = ask("operator", SiteProtocol::GpsRecord, {{"gpsId", gpsId}, {"time", first}})
                                       .toMap().value("record").toMap();
        QCOMPARE(positions.first().toMap().value("latitude"), record.value("latitude"));
        QCOMPARE(positions.first().toMap().value("longitude"), record.value("longitude"));
    }
}

// Live fixes come from the receivers the description has report live: of each, the newest fix it
// recorded by the server's now, the one a record request at its time answers, and from that time on
// only a later one; the site's own receivers report none, and a start that is no time is refused.
void TstSiteServer::gpsLiveFixesComeFromTheReceiversReportingLive()
{
    // The shared description reports nothing live. This is checked first, so that what is seen
    // below can be put down to the altered description.
    QCOMPARE(ask("operator", SiteProtocol::GpsLive).toMap().value("fixes").toList(), QVariantList());
    QCOMPARE(ask("operator", SiteProtocol::GpsReceivers).toMap().value("live").toBool(), false);

    // The site file is read as text, altered by withTruck1Live and parsed into a description local
    // to this case. m_site and the shared server are not touched.
    QFile file(QString::fromUtf8(KESL_SITE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    SiteDescription site;
    QCOMPARE(site.parse(withTruck1Live(file.readAll())), QString());
    SiteServer server(site, &m_loopback);
    // An unanswered request becomes a map with an error text, so the checks for an empty error
    // below fail with a readable reason and not on a lacking value.
    const auto ask = [&server](const QString& name, const QVariantMap& payload = {}) {
        QVariant reply;
        return server.answer({1, QStringLiteral("operator"), QStringLiteral("P"), name, payload}, &reply)
                   ? reply.toMap() : QVariantMap{{"error", "not answered"}};
    };
    const QVariantMap listed = ask(SiteProtocol::GpsReceivers);
    // The flag stands once in the reply, beside the list. The receivers' own records do not carry
    // it, so a client cannot tell from the list which of them report live.
    QCOMPARE(listed.value("live").toBool(), true);
    QVERIFY(!listed.value("receivers").toList().at(1).toMap().contains("live"));

    const QVariantMap newest = ask(SiteProtocol::GpsLive);
    QCOMPARE(newest.value("error").toString(), QString());
    // The server sends its own clock with the answer, and the age of the position is reckoned
    // against that. The minute allowed here covers the time between the two readings.
    const qint64 now = newest.value("now").toLongLong();
    QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - now) < 60000);
    const QVariantList fixes = newest.value("fixes").toList();
    // Two receivers are listed but one position comes, because just one of them reports live in
    // the altered description.
    QCOMPARE(fixes.size(), 1);
    QVariantMap fix = fixes.at(0).toMap();
    // take() removes the id from the map and returns it. What remains has the shape of a record,
    // so it can be compared whole with the reply to a record request further down.
    QCOMPARE(fix.take("id").toString(), QStringLiteral("GPS_2"));
    const qint64 at = fix.value("timestamp").toLongLong();
    // GPS_2 records every 30 s, so its newest position by the server's clock has to be younger
    // than that. An older one would mean that a later position was passed over.
    QVERIFY2(at <= now && now - at < 30000, qPrintable(QStringLiteral("%1 at %2").arg(at).arg(now)));
    QCOMPARE(fix, ask(SiteProtocol::GpsRecord, {{"gpsId", "GPS_2"}, {"time", at}}).value("record").toMap());

    // from just before the fix on, that one (or one recorded since); from its time on, a later one or none
    const QVariantList before = ask(SiteProtocol::GpsLive, {{"since", at - 1}}).value("fixes").toList();
    QCOMPARE(before.size(), 1);
    // Not compared for equality, because the receiver may have recorded another position between
    // the two requests, and that one would then be the newest.
    QVERIFY(before.at(0).toMap().value("timestamp").toLongLong() >= at);
    // The loop may well run zero times, as nothing new has to be there yet. It rules out only that
    // the position at `at`, or an older one, comes again.
    for (const QVariant& later : ask(SiteProtocol::GpsLive, {{"since", at}}).value("fixes").toList())
        QVERIFY(later.toMap().value("timestamp").toLongLong() > at);

    const QVariantMap refused = ask(SiteProtocol::GpsLive, {{"since", "soon"}});
    QCOMPARE(refused.value("error").toString(), QStringLiteral("\"since\" is no time"));
    QCOMPARE(refused.value("fixes").toList(), QVariantList());
}

void TstSiteServer::layoutsAndAreas()
{
    const QVariantList layouts = ask("admin", SiteProtocol::Layouts).toMap().value("layouts").toList();
    // The described layouts are in "layouts" and those made by users in "custom". The changes
    // below touch the second list alone.
    QCOMPARE(layouts.size(), 5);
    const QVariantMap four = layouts.at(1).toMap();
    QCOMPARE(four.value("idRole").toString(), QStringLiteral("L_4"));
    QCOMPARE(four.value("family").toString(), QStringLiteral("Equal"));
    // A cell is left, top, width and height as shares of the view. The fourth cell of this two by
    // two layout starts in the middle and is half as wide and half as high as the view.
    QCOMPARE(four.value("cellRect").toList().value(3), QVariant(QVariantList{0.5, 0.5, 0.5, 0.5}));
    // A layout of another family names its own cells.
    const QVariantMap focus = layouts.at(4).toMap();
    QCOMPARE(focus.value("family").toString(), QStringLiteral("Focus"));
    QCOMPARE(focus.value("cellnumber").toInt(), 6);
    // Created before the first change so that it records them all. The list of signals is compared
    // at the end of the layout steps.
    QSignalSpy kept(m_server.get(), &SiteServer::layoutChanged);
    // Read before the request, so the layout's creation time cannot be earlier if the server
    // stamps it when it is added.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Two cells side by side, each half the width and the full height. The count of 2 checked
    // below is not sent as such; it has to come from this request.
    const QVariantMap added = ask("admin", SiteProtocol::LayoutChange,
                                  {{"op", "add"}, {"name", "wide"}, {"row", 1}, {"col", 2},
                                   {"cellRect", QVariantList{QVariantList{0, 0, 0.5, 1}, QVariantList{0.5, 0, 0.5, 1}}}})
                                  .toMap();
    QVERIFY(added.value("success").toBool());
    QCOMPARE(added.value("op").toString(), QStringLiteral("add"));
    const QString id = added.value("layoutID").toString();
    // Asks anew at each call, which lets the lines below look at the list after each change
    // without writing the request out again.
    const auto custom = [this]() { return ask("admin", SiteProtocol::Layouts).toMap().value("custom").toList(); };
    QCOMPARE(custom().size(), 1);
    QCOMPARE(custom().first().toMap().value("idRole").toString(), id);
    QCOMPARE(custom().first().toMap().value("cellnumber").toInt(), 2);
    QVERIFY(custom().first().toMap().value("createTime").toLongLong() >= before);
    // Renamed, then removed; a second removal finds nothing.
    QVERIFY(ask("admin", SiteProtocol::LayoutChange, {{"op", "update"}, {"layoutID", id}, {"name", "Two wide"}})
                .toMap().value("success").toBool());
    QCOMPARE(custom().first().toMap().value("nameRole").toString(), QStringLiteral("Two wide"));
    // An empty name is refused, and the next line shows that the name given before is still there.
    // A refused change must not leave the layout half altered.
    QVERIFY(!ask("admin", SiteProtocol::LayoutChange, {{"op", "update"}, {"layoutID", id}, {"name", ""}})
                 .toMap().value("success").toBool());
    QCOMPARE(custom().first().toMap().value("nameRole").toString(), QStringLiteral("Two wide"));
    // After this the shared server has no custom layout left, which refusedLayoutChanges counts on
    // when it expects the list to be empty after each refusal.
    QVERIFY(ask("admin", SiteProtocol::LayoutChange, {{"op", "remove"}, {"layoutID", id}}).toMap().value("success").toBool());
    QVERIFY(custom().isEmpty());
    QVERIFY(!ask("admin", SiteProtocol::LayoutChange, {{"op", "remove"}, {"layoutID", id}}).toMap().value("success").toBool());
    // each change kept was told, as it was kept; none refused
    const QList<QVariantList> told{{"admin", "add", id, "wide", 2}, {"admin", "update", id, "Two wide", 2},
                                   {"admin", "remove", id, "Two wide", 2}};
    QCOMPARE(QList<QVariantList>(kept.cbegin(), kept.cend()), told);
    QCOMPARE(ask("operator", SiteProtocol::Areas).toMap().value("areas").toList().size(), 2);
    QCOMPARE(ask("operator", SiteProtocol::MapKey).toMap().value("key").toString(), QStringLiteral("site-map-key"));
    // Templates are kept by kind. The site describes two for recording, and the request for the
    // other kind just below must bring an empty list and not these.
    const QVariantList templates = ask("operator", SiteProtocol::ScheduleTemplates, {{"type", "RecordingSchedule"}})
                                       .toMap().value("templates").toList();
    QCOMPARE(templates.size(), 2);
    QCOMPARE(templates.first().toMap().value("nameRole").toString(), QStringLiteral("Office hours"));
    QVERIFY(ask("operator", SiteProtocol::ScheduleTemplates, {{"type", "BackupSchedule"}})
                .toMap().value("templates").toList().isEmpty());
    // the server's volumes, the system volume first, sizes in kilobytes as texts
    const QVariantList volumes = ask("operator", SiteProtocol::Volumes).toMap().value("volumes").toList();
    QCOMPARE(volumes.size(), 2);
    QCOMPARE(volumes.at(1).toMap().value("rootPathRole").toString(), QStringLiteral("D:/"));
    // A text and not a number. 524288000 kB are 500 × 1024 × 1024, so the drive has 500 GB
    // available.
    QCOMPARE(volumes.at(1).toMap().value("availableSizeRole").toString(), QStringLiteral("524288000"));
    QVERIFY(volumes.at(0).toMap().value("isSystemRole").toBool());
    // the cameras a device search finds, with their statuses and brands and no credentials
    const QVariantList found = ask("operator", SiteProtocol::FoundDevices).toMap().value("devices").toList();
    // The order and the statuses of these three devices are the starting point of
    // foundDeviceAuthorisation and devicesAddedByHand, which build their own servers so that the
    // changes do not reach this list.
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(1).toMap().value("ipRole").toString(), QStringLiteral("192.168.10.5"));
    QCOMPARE(found.at(1).toMap().value("statusRole").toInt(), 2);
    // Checked on each device, since a password in the list would go to any user who may ask for
    // it; the question is put as the operator here.
    for (const QVariant &d : found)
        QVERIFY(!d.toMap().contains("passwordRole"));
}

// A change the server cannot keep is refused, and nothing is stored.
void TstSiteServer::refusedLayoutChanges_data()
{
    QTest::addColumn<QVariantMap>("change");
    // One valid cell, the left half of the view. The row without a name uses it so that the name
    // is the only reason left to refuse.
    const QVariantList half{QVariantList{0, 0, 0.5, 1}};
    QTest::newRow("no cells") << QVariantMap{{"op", "add"}, {"name", "layout"}, {"cellRect", QVariantList{}}};
    QTest::newRow("cells not a list") << QVariantMap{{"op", "add"}, {"name", "layout"}, {"cellRect", "0,0,1,1"}};
    QTest::newRow("a cell of three numbers")
        << QVariantMap{{"op", "add"}, {"name", "layout"}, {"cellRect", QVariantList{QVariantList{0, 0, 1}}}};
    // The cell starts at 0.5 and is 0.75 wide, so it would end at 1.25, past the right edge. Each
    // number alone is between 0 and 1, so the sum has to be looked at too.
    QTest::newRow("a cell beyond the view")
        << QVariantMap{{"op", "add"}, {"name", "layout"}, {"cellRect", QVariantList{QVariantList{0.5, 0, 0.75, 1}}}};
    // Width 0: the cell lies within the view but has no area.
    QTest::newRow("an empty cell")
        << QVariantMap{{"op", "add"}, {"name", "layout"}, {"cellRect", QVariantList{QVariantList{0, 0, 0, 1}}}};
    QTest::newRow("a cell of text")
        << QVariantMap{{"op", "add"}, {"name", "layout"}, {"cellRect", QVariantList{QVariantList{"a", 0, 1, 1}}}};
    QTest::newRow("no name") << QVariantMap{{"op", "add"}, {"name", ""}, {"cellRect", half}};
    // Update and move name an id no layout has, so these rows do not depend on what the shared
    // server holds.
    QTest::newRow("renaming an unknown layout") << QVariantMap{{"op", "update"}, {"layoutID", "C_none"}, {"name", "x"}};
    QTest::newRow("an unknown operation") << QVariantMap{{"op", "move"}, {"layoutID", "C_none"}};
}

void TstSiteServer::refusedLayoutChanges()
{
    QFETCH(QVariantMap, change);
    // A new spy for each row, so the count is that of this change alone.
    QSignalSpy kept(m_server.get(), &SiteServer::layoutChanged);
    const QVariantMap reply = ask("admin", SiteProtocol::LayoutChange, change).toMap();
    QCOMPARE(reply.value("success"), QVariant(false));
    // The operation is returned with the refusal, even when it is one the server does not know, so
    // that a client can tell which of its requests failed.
    QCOMPARE(reply.value("op"), change.value("op"));
    QCOMPARE(kept.count(), 0);
    // Holds if this change was not stored and if earlier cases took away what they added, because
    // the shared server is used here.
    QVERIFY(ask("admin", SiteProtocol::Layouts).toMap().value("custom").toList().isEmpty());
}

namespace {
// One request to a server of its own (the found devices change as it answers).
QVariantMap askServer(SiteServer &server, const QString &name, const QVariantMap &payload,
                      const QString &user = QStringLiteral("admin"))
{
    // The counterpart of ask() for a server made inside a case. An unanswered request gives an
    // empty map, so a comparison with an expected value then fails on that value.
    QVariant reply;
    if (!server.answer({1, user, QStringLiteral("P"), name, payload}, &reply))
        return {};
    return reply.toMap();
}

QString devicesText(const QVariantList &devices)
{
    // The compact form keeps order, ids and statuses in one text, for example
    // "FD_1:1,FD_2:2,FD_3:3". A record with an "account" key adds the word ACCOUNT; since no
    // expected text has that word, an account that got into a reply makes any comparison of the
    // list fail.
    QStringList out;
    for (const QVariant &d : devices) {
        const QVariantMap m = d.toMap();
        out << m.value("idRole").toString() + ":" + m.value("statusRole").toString();
        if (m.contains("account"))
            out << "ACCOUNT";
    }
    return out.join(',');
}
} // namespace

void TstSiteServer::foundDeviceAuthorisation_data()
{
    // Besides the reply for the device asked, the row holds the whole list afterwards, to show
    // that the other devices keep their status.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("devices");
    // FD_2 starts with status 2, credentials needed, and goes to 1 when they are right. The next
    // row's password differs from it in the case of one letter, and the status stays at 2.
    QTest::newRow("its own account") << "FD_2" << "0nvif-Cam" << true << 1 << "FD_1:1,FD_2:1,FD_3:3";
    QTest::newRow("a wrong password") << "FD_2" << "0nvif-cam" << true << 2 << "FD_1:1,FD_2:2,FD_3:3";
    // FD_3 does not answer, so its credentials cannot be tried. They are kept whatever they are,
    // and the status goes from 3 to 5. insertedCamerasJoinTheSite uses this state to add a device
    // that is offline.
    QTest::newRow("offline: kept for later") << "FD_3" << "anything" << true << 5 << "FD_1:1,FD_2:2,FD_3:5";
    // FD_1 is authorised from the start with status 1. A logon that is not accepted takes it back
    // to 2, so an attempt can also make a device's state worse.
    QTest::newRow("no account in the site") << "FD_1" << "Adm1n-pass" << true << 2 << "FD_1:2,FD_2:2,FD_3:3";
    // For an id that was not found the reply holds no list at all, which devicesText gives as an
    // empty text, and the status reads as 0.
    QTest::newRow("unknown device") << "FD_404" << "0nvif-Cam" << false << 0 << "";
}

void TstSiteServer::foundDeviceAuthorisation()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, found);
    QFETCH(int, status);
    QFETCH(QString, devices);
    // Authorising changes the device on the server, so each row starts from a new one. On a shared
    // server the second row would meet FD_2 with the status the first left.
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    const QVariantMap reply = askServer(server, SiteProtocol::AuthorizeDevice,
                                        {{"id", id}, {"user", "admin"}, {"password", password}});
    QCOMPARE(reply.value("id").toString(), id);
    QCOMPARE(reply.value("found").toBool(), found);
    QCOMPARE(reply.value("status").toInt(), status);
    QCOMPARE(devicesText(reply.value("devices").toList()), devices);
    // a search afterwards finds the device as the answer left it
    if (found)
        QCOMPARE(devicesText(askServer(server, SiteProtocol::FoundDevices, {}).value("devices").toList()), devices);
}

void TstSiteServer::devicesAddedByHand()
{
    // The whole case runs on one server, and the steps build on each other: the ids counted up,
    // the order of the list and the statuses all follow from the requests before.
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    const QVariantMap rtsp{{"hostName", ""}, {"host", "192.168.10.77"}, {"port", 8554}, {"modelName", ""},
                           {"brand", 2}, {"mac", "00:1A:2B:10:00:77"}, {"url", "live/ch1"}, {"useSSL", false},
                           {"streamingProtocol", "UDP"}};
    QVariantMap reply = askServer(server, SiteProtocol::AddDevice, rtsp);
    // Devices added by hand have their own numbers, FD_m1 and then FD_m2, apart from the FD_1 to
    // FD_3 of the search. The new device stands first in the list with status 6.
    QCOMPARE(reply.value("id").toString(), QStringLiteral("FD_m1"));
    QCOMPARE(devicesText(reply.value("devices").toList()), QStringLiteral("FD_m1:6,FD_1:1,FD_2:2,FD_3:3"));
    const QVariantMap added = reply.value("devices").toList().first().toMap();
    QCOMPARE(added.value("ipForSortRole").toString(), QStringLiteral("192168010077"));
    QCOMPARE(added.value("brandNameRole").toString(), QStringLiteral("rtsp"));
    QCOMPARE(added.value("urlRole").toString(), QStringLiteral("live/ch1"));
    QCOMPARE(added.value("streamingProtocolRole").toString(), QStringLiteral("UDP"));
    QCOMPARE(added.value("macRole").toString(), QStringLiteral("00:1A:2B:10:00:77"));
    // a device found before, at the same address and port, moves to the top instead
    reply = askServer(server, SiteProtocol::AddDevice, {{"host", "192.168.10.5"}, {"port", 8080}, {"brand", 1}});
    // The address and the port together identify the device, so FD_2 keeps its id and its status 2
    // and just changes place. No second entry appears for it.
    QCOMPARE(reply.value("id").toString(), QStringLiteral("FD_2"));
    QCOMPARE(devicesText(reply.value("devices").toList()), QStringLiteral("FD_2:2,FD_m1:6,FD_1:1,FD_3:3"));
    // no device can have these: nothing changes
    for (const QVariantMap &bad : {QVariantMap{{"host", ""}, {"port", 80}}, QVariantMap{{"host", "10.0.0.1"}, {"port", 0}},
                                   QVariantMap{{"host", "10.0.0.1"}, {"port", 65536}},
                                   QVariantMap{{"host", "10.0.0.1"}, {"port", "eighty"}}}) {
        reply = askServer(server, SiteProtocol::AddDevice, bad);
        QCOMPARE(reply.value("id").toString(), QString());
        QCOMPARE(devicesText(reply.value("devices").toList()), QStringLiteral("FD_2:2,FD_m1:6,FD_1:1,FD_3:3"));
    }
    // a host name is sorted as it is; a brand number that names none is the maker's own
    reply = askServer(server, SiteProtocol::AddDevice, {{"host", "cam-7.local"}, {"port", 80}, {"brand", 9}});
    // Only a dotted address gets the padded key. This host has a hyphen, letters and one dot, and
    // is returned as typed.
    QCOMPARE(reply.value("devices").toList().first().toMap().value("ipForSortRole").toString(), QStringLiteral("cam-7.local"));
    QCOMPARE(reply.value("devices").toList().first().toMap().value("brandNameRole").toString(), QStringLiteral("krvn"));
    // nothing answers there: disconnected, and credentials are kept for when it answers
    QCOMPARE(reply.value("id").toString(), QStringLiteral("FD_m2"));
    // section(',', 0, 0) takes the part before the first comma, which is the device just added.
    // Its status is 3 since nothing answers at that name, while FD_m1 above had 6.
    QCOMPARE(devicesText(reply.value("devices").toList()).section(',', 0, 0), QStringLiteral("FD_m2:3"));
    reply = askServer(server, SiteProtocol::AuthorizeDevice, {{"id", "FD_m2"}, {"user", "admin"}, {"password", "x"}});
    // Same path as FD_3 in the authorisation rows: a device that does not answer has its
    // credentials kept and gets status 5.
    QCOMPARE(reply.value("status").toInt(), 5);
    // the device of the site's network at 192.168.10.77:8554 answered the probe: its account decides
    reply = askServer(server, SiteProtocol::AuthorizeDevice, {{"id", "FD_m1"}, {"user", "admin"}, {"password", "Rtsp-Cam1"}});
    // Two attempts at the same device, the first refused with 2 and the second accepted with 1. A
    // failed attempt does not block a later one.
    QCOMPARE(reply.value("status").toInt(), 2);
    reply = askServer(server, SiteProtocol::AuthorizeDevice, {{"id", "FD_m1"}, {"user", "admin"}, {"password", "Rtsp-Cam7"}});
    QCOMPARE(reply.value("status").toInt(), 1);
    // Authorising has changed three statuses since the last full comparison but not the order,
    // which still is that of adding, the latest first.
    QCOMPARE(devicesText(reply.value("devices").toList()), QStringLiteral("FD_m2:5,FD_2:2,FD_m1:1,FD_1:1,FD_3:3"));
}

// A storage of the site's network becomes a NAS server of the server when its account takes the
// logon, its folders are listed by path, and a folder of it becomes a network volume the recording
// groups may record into.
void TstSiteServer::networkStorageKeptForTheRun()
{
    // Written out here because the case needs one storage with known folders and sizes and two
    // users that differ in their permission. The folders are paths below the host, so Rec\A is a
    // child of Rec.
    SiteDescription site;
    QCOMPARE(site.parse(R"({"server": {"name": "R"}, "users": [{"name": "admin", "password": "p", "permissions": [18]},
                                                          {"name": "viewer", "password": "p", "permissions": [0]}],
                            "volumes": [{"rootPathRole": "D:/", "isNASRole": false}],
                            "recordingGroups": [{"id": "1", "name": "G", "paths": []}],
                            "networkStorage": [{"host": "nas-1", "account": {"logonDomain": "Host", "user": "nas",
                                                "password": "N4s"}, "sizeKb": 9000000, "availableKb": 7000000,
                                                "folders": ["Backup", "Rec", "Rec\\A"]}]})"),
             QString());
    SiteServer server(site, &m_loopback);
    // The domain and the user differ from the description in their case and are accepted. The
    // password is compared exactly: the request below that has one letter of it in the other case
    // is refused.
    const QVariantMap logon{{"logonDomain", "host"}, {"user", "NAS"}, {"password", "N4s"}};
    // Lays the given entries over the logon. insert() replaces an entry that is there, so a call
    // can swap the user or the password, or add a host or a path, and keeps the rest.
    auto with = [&logon](const QVariantMap& more) {
        QVariantMap m = logon;
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    };
    // the logon decides; a server kept already is refused
    QCOMPARE(askServer(server, SiteProtocol::NasAddServer, with({{"host", "nas-1"}, {"password", "n4s"}})).value("result").toInt(), 1);
    QCOMPARE(askServer(server, SiteProtocol::NasAddServer, with({{"host", "nas-2"}})).value("result").toInt(), 1);
    QCOMPARE(askServer(server, SiteProtocol::NasAddServer, with({{"host", "nas-1"}}), "viewer").value("result").toInt(), 1);
    QVariantMap reply = askServer(server, SiteProtocol::NasAddServer, with({{"host", "nas-1"}}));
    QCOMPARE(reply.value("result").toInt(), 0);
    // The refused attempts before used up no number: the first server kept is NAS_1.
    QCOMPARE(reply.value("srvId").toString(), QStringLiteral("NAS_1"));
    // The host is compared without regard to case, so NAS-1 is the server kept already, and the
    // result is 2 and not 1.
    QCOMPARE(askServer(server, SiteProtocol::NasAddServer, with({{"host", "NAS-1"}})).value("result").toInt(), 2);
    const QVariantList servers = askServer(server, SiteProtocol::NasServers, {}).value("servers").toList();
    QCOMPARE(servers.size(), 1);
    QCOMPARE(servers[0].toMap().value("nameRole").toString(), QStringLiteral("nas-1"));
    // the password stays with the server: a request without one uses it
    QCOMPARE(servers[0].toMap().value("passwordRole").toString(), QString());
    // Leaves out the password altogether. The request still succeeds, with the password the server
    // kept from adding, but only for the same user: with "other" the result is 3, so the kept
    // password is not lent to a different logon.
    QVariantMap kept = with({{"path", "\\\\nas-1"}});
    kept.remove("password");
    QCOMPARE(askServer(server, SiteProtocol::NasDir, kept).value("result").toInt(), 0);
    kept.insert("user", "other");
    QCOMPARE(askServer(server, SiteProtocol::NasDir, kept).value("result").toInt(), 3);
    // folders by path: the root, one down, an unknown one, a wrong logon
    const struct { const char* path; int result; const char* folders; } dirs[] = {
        {"\\\\nas-1", 0, "Backup,Rec"}, {"\\\\nas-1\\rec", 0, "A"}, {"\\\\nas-1\\Rec\\A", 0, ""},
        {"\\\\nas-1\\Gone", 3, ""}, {"nas-1\\Rec", 3, ""}, {"\\\\nas-1\\\\Rec", 3, ""}};
    for (const auto& d : dirs) {
        reply = askServer(server, SiteProtocol::NasDir, with({{"path", QString::fromUtf8(d.path)}}));
        QCOMPARE(reply.value("result").toInt(), d.result);
        // The path comes back exactly as sent, not in the case of the description, because a
        // client looks for the text it asked with.
        QCOMPARE(reply.value("path").toString(), QString::fromUtf8(d.path));
        QCOMPARE(reply.value("folders").toStringList().join(','), QString::fromUtf8(d.folders));
    }
    QCOMPARE(askServer(server, SiteProtocol::NasDir, with({{"path", "\\\\nas-1"}, {"user", "x"}})).value("result").toInt(), 3);
    reply = askServer(server, SiteProtocol::NasCapacity, with({{"path", "\\\\nas-1\\Rec"}}));
    QCOMPARE(reply.value("result").toInt(), 0);
    QCOMPARE(reply.value("total").toLongLong(), 9000000);
    // The description gives the size and what is available, 9000000 and 7000000 kB. What is used
    // is the difference, 2000000.
    QCOMPARE(reply.value("used").toLongLong(), 2000000);
    // An unknown host gives 4 here, where the folder request answers 3 for a path it cannot find.
    QCOMPARE(askServer(server, SiteProtocol::NasCapacity, with({{"path", "\\\\nas-9"}})).value("result").toInt(), 4);
    // a folder made a volume, once; the root and unknown folders are not
    for (const char* path : {"\\\\nas-1", "\\\\nas-1\\Gone"})
        QVERIFY(!askServer(server, SiteProtocol::NasAddPath, with({{"path", QString::fromUtf8(path)}})).value("success").toBool());
    QVERIFY(!askServer(server, SiteProtocol::NasAddPath, with({{"path", "\\\\nas-1\\Rec"}}), "viewer").value("success").toBool());
    // Adding the same folder twice succeeds both times. The count of two volumes below, the
    // described D: and this one, shows that the second time adds nothing.
    for (int i = 0; i < 2; ++i)
        QVERIFY(askServer(server, SiteProtocol::NasAddPath, with({{"path", "\\\\nas-1\\Rec"}})).value("success").toBool());
    const QVariantList volumes = askServer(server, SiteProtocol::Volumes, {}).value("volumes").toList();
    QCOMPARE(volumes.size(), 2);
    QCOMPARE(volumes[1].toMap().value("rootPathRole").toString(), QStringLiteral("\\\\nas-1\\Rec"));
    QCOMPARE(volumes[1].toMap().value("isNASRole").toBool(), true);
    // The volume takes its free space from the storage it lies on, as a text like the other
    // volumes have it.
    QCOMPARE(volumes[1].toMap().value("availableSizeRole").toString(), QStringLiteral("7000000"));
    // a recording group records into it as a network path, not into a folder of no volume
    QVERIFY(askServer(server, SiteProtocol::RecordingGroupChange,
                      {{"op", "addPath"}, {"groupID", "1"}, {"path", "\\\\nas-1\\Rec"}, {"pathType", 2}})
                .value("success").toBool());
    QVERIFY(!askServer(server, SiteProtocol::RecordingGroupChange,
                       {{"op", "addPath"}, {"groupID", "1"}, {"path", "\\\\nas-1\\Backup"}, {"pathType", 2}})
                 .value("success").toBool());
}

void TstSiteServer::scheduleTemplatesKeptForTheRun_data()
{
    // Each row is a chain of changes sent to one new server. The verdicts are joined in the order
    // of the changes, so "0/1,0/1" means two refusals that both report an existing name.
    QTest::addColumn<QVariantList>("changes"); // each {"op", ...}, the kind RecordingSchedule
    QTest::addColumn<QString>("verdicts");     // "success/exists" of each
    QTest::addColumn<QString>("templates");    // the kind's names after them, as a listing gives them
    // A weekly schedule the server accepts. The rows reuse it, so that what decides is the name or
    // the operation; the one row that tests the content brings its own.
    const QString week = R"({"Rectangles":[{"Left":1,"Right":6,"Top":7,"Bottom":19}]})";
    // Fills name and oldName with the same text, so one helper serves the operations that read
    // either key. Updates and rollbacks also give a new name; for the others it is empty.
    const auto c = [&](const QString &op, const QString &a, const QString &b = QString()) {
        return QVariant(QVariantMap{{"op", op}, {"name", a}, {"oldName", a}, {"newName", b}, {"content", week}});
    };
    QTest::newRow("added after the site's") << QVariantList{c("add", "Weekdays")} << "1/0" << "Office hours,Nights,Weekdays";
    // "nights" clashes with Nights and "office HOURS" with Office hours, so names are compared
    // without regard to case. The exists flag separates this refusal from the others in the table.
    QTest::newRow("a name taken, whatever its case")
        << QVariantList{c("add", "nights"), c("update", "Nights", "office HOURS")} << "0/1,0/1" << "Office hours,Nights";
    // The renamed template keeps the first place and does not move to the end of the list.
    QTest::newRow("renamed in place") << QVariantList{c("update", "Office hours", "Days")} << "1/0" << "Days,Nights";
    // A rollback takes the same two names as the update it undoes, and the list is then as
    // described.
    QTest::newRow("an update rolled back")
        << QVariantList{c("update", "Nights", "Late"), c("rollback", "Nights", "Late")} << "1/0,1/0" << "Office hours,Nights";
    // The second delete finds nothing and is refused without the exists flag. A rollback with the
    // old and the new name alike brings the deleted template back.
    QTest::newRow("deleted, then rolled back into the list")
        << QVariantList{c("delete", "Nights"), c("delete", "Nights"), c("rollback", "Nights", "Nights")}
        << "1/0,0/0,1/0" << "Office hours,Nights";
    // The first change makes the template because none has that name. The second differs only in
    // case and finds it, so there is still one, with the spelling it was made with.
    QTest::newRow("a content set, its template made")
        << QVariantList{c("content", "Customize"), c("content", "customize")} << "1/0,1/0" << "Office hours,Nights,Customize";
    // Four refusals that are not about a name taken: a blank name, a content that is a list and
    // not an object, an update of a template that is not there and an operation the server does
    // not know.
    QTest::newRow("no name, or no weekly schedule")
        << QVariantList{c("add", " "), QVariantMap{{"op", "add"}, {"name", "Bad"}, {"content", "[]"}}, c("update", "Gone", "X"),
                        c("rename", "Nights")}
        << "0/0,0/0,0/0,0/0" << "Office hours,Nights";
}

void TstSiteServer::scheduleTemplatesKeptForTheRun()
{
    QFETCH(QVariantList, changes);
    QFETCH(QString, verdicts);
    QFETCH(QString, templates);
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    QStringList seen;
    // Declared outside the loop because the reply to the last change is compared after it: that
    // reply has to list the templates as they then are.
    QVariantMap reply;
    for (const QVariant &change : changes) {
        QVariantMap request = change.toMap();
        request.insert("type", "RecordingSchedule");
        reply = askServer(server, SiteProtocol::ScheduleTemplateChange, request);
        // The flags are turned into 0 or 1 so that a whole chain of verdicts fits one short text.
        seen << QStringLiteral("%1/%2").arg(int(reply.value("success").toBool())).arg(int(reply.value("exists").toBool()));
    }
    QCOMPARE(seen.join(','), verdicts);
    const auto names = [](const QVariantList &list) {
        QStringList out;
        for (const QVariant &t : list)
            out << t.toMap().value("nameRole").toString();
        return out.join(',');
    };
    // the answer lists them as a listing does afterwards; another kind and the other users see the same
    QCOMPARE(names(reply.value("templates").toList()), templates);
    // Asked as the operator although the changes were made as the administrator: templates belong
    // to the site and not to a user.
    QCOMPARE(names(askServer(server, SiteProtocol::ScheduleTemplates, {{"type", "RecordingSchedule"}}, "operator")
                       .value("templates")
                       .toList()),
             templates);
    QVERIFY(askServer(server, SiteProtocol::ScheduleTemplates, {{"type", "BackupSchedule"}}).value("templates").toList().isEmpty());
}

namespace {
// The groups as "id:path|path:camera|camera", one a line.
QString groupsText(SiteServer &server, const QString &user = QStringLiteral("admin"))
{
    // Asking as a chosen user matters, because the cameras of a group are listed for that user
    // only as far as they may be seen. A group without cameras ends in a colon with nothing after
    // it.
    QStringList out;
    for (const QVariant &v : askServer(server, SiteProtocol::RecordingGroups, {}, user).value("groups").toList()) {
        const QVariantMap g = v.toMap();
        out << g.value("idRole").toString() + ":" + g.value("pathListRole").toStringList().join('|') + ":"
                   + g.value("nodeIdListRole").toStringList().join('|');
    }
    return out.join('\n');
}

QVariantMap topologyCamera(SiteServer &server, const QString &user, const QString &nodeId)
{
    // Looks the camera up in the user's own topology. An empty map means that the user's answer
    // does not list it, which the callers check with isEmpty().
    for (const QVariant &c : askServer(server, SiteProtocol::Topology, {}, user).value("cameras").toList())
        if (c.toMap().value("nodeID") == nodeId)
            return c.toMap();
    return {};
}

QVariantMap insertRequest(const QString &ip, int port, const QVariant &channel, const QVariant &group = "1")
{
    // A request that fits an authorised device which answers. Callers overwrite single entries to
    // get the other cases; the group is the site's only one unless they say otherwise.
    return {{"name", "Cam"}, {"ip", ip}, {"port", port}, {"channel", channel}, {"groupID", group},
            {"offlineAuthed", false}, {"byUrl", false}};
}
} // namespace

// The site's group, a volume's folder added to it (a run of backslashes is one), a new group and a
// path taken out again: kept while the server runs.
void TstSiteServer::recordingGroupsKeptForTheRun()
{
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    QCOMPARE(groupsText(server), QStringLiteral("1:C:\\Recordings:C_1|C_2"));
    // Both rounds succeed and the group still has the path once, as the text compared below shows.
    // The group's id is given as a number here and as a text in other requests.
    for (int i = 0; i < 2; ++i) { // the second time changes nothing
        const QVariantMap reply = askServer(server, SiteProtocol::RecordingGroupChange,
                                            {{"op", "addPath"}, {"groupID", 1}, {"path", "D:\\\\Recordings"}, {"pathType", 0}});
        QVERIFY(reply.value("success").toBool());
        QCOMPARE(reply.value("op").toString(), QStringLiteral("addPath"));
    }
    // Forward slashes and the one at the end are brought into the usual form: D:/Recordings/Night/
    // is listed as D:\Recordings\Night. The group gets the next number as its id and has no
    // cameras yet.
    QVariantMap reply = askServer(server, SiteProtocol::RecordingGroupChange,
                                  {{"op", "add"}, {"name", "Recording Group"}, {"path", "D:/Recordings/Night/"}, {"pathType", 0}});
    QVERIFY(reply.value("success").toBool());
    QCOMPARE(reply.value("groupID").toString(), QStringLiteral("2"));
    QCOMPARE(groupsText(server), QStringLiteral("1:C:\\Recordings|D:\\Recordings:C_1|C_2\n2:D:\\Recordings\\Night:"));
    // The two lists go together by position: the first path is taken out of group 1, the second
    // out of group 2. Group 2 never had the second path, and the request succeeds all the same.
    // The doubled backslash in the first is folded into one before it is compared.
    reply = askServer(server, SiteProtocol::RecordingGroupChange,
                      {{"op", "removePaths"}, {"groupIDs", QVariantList{"1", "2"}},
                       {"paths", QVariantList{"D:\\\\Recordings", "D:\\Recordings\\Gone"}}});
    QVERIFY(reply.value("success").toBool());
    QCOMPARE(groupsText(server), QStringLiteral("1:C:\\Recordings:C_1|C_2\n2:D:\\Recordings\\Night:"));
}

void TstSiteServer::refusedGroupChanges_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("change");
    // A change the administrator could make. The rows built from it alter one thing at a time, or
    // two where a path needs its type, so that what was altered is the reason for the refusal.
    const QVariantMap addPath{{"op", "addPath"}, {"groupID", "1"}, {"path", "D:\\Recordings"}, {"pathType", 0}};
    // Takes the map by value and returns the altered copy, so addPath is the same for each row.
    // Calls can be nested to alter two entries.
    auto with = [](QVariantMap m, const QString &key, const QVariant &value) {
        m.insert(key, value);
        return m;
    };
    QTest::newRow("no recording-options right") << "operator" << addPath;
    QTest::newRow("no such group") << "admin" << with(addPath, "groupID", "9");
    QTest::newRow("no group id") << "admin" << with(addPath, "groupID", QVariant());
    QTest::newRow("a drive the server has not") << "admin" << with(addPath, "path", "E:\\Recordings");
    QTest::newRow("a volume's root") << "admin" << with(addPath, "path", "D:\\");
    // The text begins with a volume the server has, but the two dots lead out of the folder.
    // Looking at the drive letter alone would let it through.
    QTest::newRow("out of the volume") << "admin" << with(addPath, "path", "D:\\..\\Windows");
    QTest::newRow("a name no folder has") << "admin" << with(addPath, "path", "D:\\Rec|ordings");
    // Path type 2 fits the form of this path, so what is left to refuse is that the server has no
    // such network volume. The row after it is the reverse: a known local drive with the network
    // type.
    QTest::newRow("a network share the server has not") << "admin"
                                                       << with(with(addPath, "path", "\\\\nas1\\rec"), "pathType", 2);
    QTest::newRow("a local folder as a network one") << "admin" << with(addPath, "pathType", 2);
    QTest::newRow("no path type") << "admin" << with(addPath, "pathType", "local");
    QTest::newRow("a path too long") << "admin" << with(addPath, "path", "D:\\" + QString(300, 'a'));
    QTest::newRow("a new group without a name") << "admin" << with(with(addPath, "op", "add"), "name", "  ");
    QTest::newRow("paths that do not pair up")
        << "admin" << QVariantMap{{"op", "removePaths"}, {"groupIDs", QVariantList{"1"}}, {"paths", QVariantList{}}};
    // The first pair could be carried out, the second names group 7, which is not there. The
    // groups must be unchanged afterwards, so the request is refused as a whole and the first path
    // is not taken out.
    QTest::newRow("a path of no group")
        << "admin"
        << QVariantMap{{"op", "removePaths"}, {"groupIDs", QVariantList{"1", "7"}}, {"paths", QVariantList{"C:\\Recordings", "x"}}};
    QTest::newRow("no pairs") << "admin" << QVariantMap{{"op", "removePaths"}, {"groupIDs", "1"}};
    QTest::newRow("unknown change") << "admin" << with(addPath, "op", "rename");
}

// A refused change says why and changes nothing.
void TstSiteServer::refusedGroupChanges()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, change);
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    // Read from the server before the change and compared afterwards, so the check covers paths,
    // cameras and the number of groups and does not rest on a text written out here.
    const QString before = groupsText(server);
    const QVariantMap reply = askServer(server, SiteProtocol::RecordingGroupChange, change, user);
    QVERIFY(!reply.value("success").toBool());
    QVERIFY(!reply.value("error").toString().isEmpty());
    QCOMPARE(groupsText(server), before);
}

// An authorised found device's channel becomes a camera of the site, listed in the administrator's
// topology and in its group; the operator, who sees only some cameras, sees neither.
void TstSiteServer::insertedCamerasJoinTheSite()
{
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    // FD_2 starts with its credentials not accepted, and an insert would then be refused, as
    // refusedInserts shows. It has to be authorised on this very server first.
    askServer(server, SiteProtocol::AuthorizeDevice, {{"id", "FD_2"}, {"user", "admin"}, {"password", "0nvif-Cam"}});
    QVariantMap request = insertRequest("192.168.10.5", 8080, "1");
    request.insert("name", "DomeCam 4");
    QVariantMap reply = askServer(server, SiteProtocol::InsertCamera, request);
    // The whole reply is compared, so a surplus key would fail. The return code and the channel
    // are texts, the port is the number that was sent. The new id follows the highest the site
    // describes, C_25.
    QCOMPARE(reply, (QVariantMap{{"returnCode", "0"}, {"camID", "C_26"}, {"camIP", "192.168.10.5"}, {"camPort", 8080},
                                 {"channel", "1"}}));
    const QVariantMap camera = topologyCamera(server, "admin", "C_26");
    QCOMPARE(camera.value("name").toString(), QStringLiteral("DomeCam 4"));
    QCOMPARE(camera.value("brand").toString(), QStringLiteral("ONVIF"));
    QVERIFY(camera.value("connected").toBool());
    // 24 described cameras and this one. The group named in the request has gained it too, at the
    // end of its list.
    QCOMPARE(askServer(server, SiteProtocol::Topology, {}, "admin").value("cameras").toList().size(), 25);
    QCOMPARE(groupsText(server), QStringLiteral("1:C:\\Recordings:C_1|C_2|C_26"));
    // The operator may see certain cameras by name, and a new one is not among them. Its id is
    // also left out of the group's camera list for that user, so the group does not reveal it.
    QVERIFY(topologyCamera(server, "operator", "C_26").isEmpty());
    QCOMPARE(groupsText(server, "operator"), QStringLiteral("1:C:\\Recordings:C_1|C_2"));
    // the same channel again is refused; an offline device whose credentials were kept joins disconnected
    QCOMPARE(askServer(server, SiteProtocol::InsertCamera, request).value("returnCode").toString(),
             SiteProtocol::InsertCode::AlreadyAdded);
    // Keeps credentials for a device that is offline. Adding it still fails unless the request
    // says that it was authorised offline, and that holds for a request by URL without a channel
    // as well.
    askServer(server, SiteProtocol::AuthorizeDevice, {{"id", "FD_3"}, {"user", "admin"}, {"password", "x"}});
    request = insertRequest("192.168.10.40", 554, QVariant());
    request.insert("byUrl", true);
    QCOMPARE(askServer(server, SiteProtocol::InsertCamera, request).value("returnCode").toString(),
             SiteProtocol::InsertCode::Unreachable);
    request = insertRequest("192.168.10.40", 554, "1");
    request.insert("offlineAuthed", true);
    reply = askServer(server, SiteProtocol::InsertCamera, request);
    // C_27 follows C_26 directly: the two refused requests in between used up no id. The camera is
    // in the topology at once but not connected.
    QCOMPARE(reply.value("camID").toString(), QStringLiteral("C_27"));
    QVERIFY(!topologyCamera(server, "admin", "C_27").value("connected").toBool());
}

namespace {
// The server's tours as "id=name:view/seconds,...".
QStringList toursText(SiteServer& server)
{
    // One text a tour, such as "T_1=Entrance round:V_1/10", with the seconds after the slash. It
    // covers the order of the tours and, within a tour, the order of its views.
    QStringList out;
    for (const QVariant& v : askServer(server, SiteProtocol::Tours, {}).value("tours").toList()) {
        QStringList views;
        for (const QVariant& w : v.toMap().value("viewListRole").toList())
            views << w.toMap().value("viewID").toString() + "/" + w.toMap().value("viewDuration").toString();
        out << v.toMap().value("idRole").toString() + "=" + v.toMap().value("nameRole").toString() + ":" + views.join(',');
    }
    return out;
}

QVariantList showing(const QString& view, const QVariant& seconds)
{
    // A view list of a single entry. Two such lists can be joined with + to get a tour of several
    // views, and seconds is a variant so that a row can also pass something that is no number.
    return {QVariantMap{{"viewID", view}, {"viewDuration", seconds}}};
}
} // namespace

// The description's tour, then one a client makes, changes and deletes: kept while the server runs.
void TstSiteServer::toursKeptForTheRun()
{
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    QCOMPARE(toursText(server), QStringList{"T_1=Entrance round:V_1/10"});
    // The blanks around the name are cut off before it is kept, as the listing two checks further
    // on shows.
    const QVariantMap added = askServer(server, SiteProtocol::TourChange,
                                        {{"op", "add"}, {"name", " Night round "}, {"viewList", showing("V_1", 5)}});
    QVERIFY2(added.value("success").toBool(), qPrintable(added.value("error").toString()));
    QCOMPARE(added.value("errorCode").toInt(), 0);
    const QString id = added.value("tourID").toString();
    QVERIFY(!id.isEmpty() && id != "T_1");
    QCOMPARE(toursText(server), (QStringList{"T_1=Entrance round:V_1/10", id + "=Night round:V_1/5"}));
    // A tour may show the same view twice with different times. 3600 is the longest time a view
    // may be shown; 3601 is refused in the rows below.
    const QVariantList twice = showing("V_1", 7) + showing("V_1", 3600);
    // The update replaces the name and the view list together. The tour keeps its id and its
    // place.
    QVERIFY(askServer(server, SiteProtocol::TourChange, {{"op", "update"}, {"tourID", id}, {"name", "Late round"}, {"viewList", twice}})
                .value("success").toBool());
    QCOMPARE(toursText(server), (QStringList{"T_1=Entrance round:V_1/10", id + "=Late round:V_1/7,V_1/3600"}));
    QVERIFY(askServer(server, SiteProtocol::TourChange, {{"op", "delete"}, {"tourID", id}}).value("success").toBool());
    QCOMPARE(askServer(server, SiteProtocol::TourChange, {{"op", "delete"}, {"tourID", id}}).value("error").toString(),
             QStringLiteral("no such tour"));
    QCOMPARE(toursText(server), QStringList{"T_1=Entrance round:V_1/10"});
}

// A change the server refuses says why and changes nothing.
void TstSiteServer::refusedTourChanges_data()
{
    QTest::addColumn<QVariantMap>("change");
    QTest::addColumn<QString>("error");
    // A list that would be accepted, so in the rows that use it something else is at fault.
    const QVariantList fine = showing("V_1", 5);
    QTest::newRow("no name") << QVariantMap{{"op", "add"}, {"name", "  "}, {"viewList", fine}}
                             << "a tour's name is 1 to 64 characters";
    // 65 characters, one more than the message allows. The row before it has only blanks, which
    // count as no name once they are cut off.
    QTest::newRow("a long name") << QVariantMap{{"op", "add"}, {"name", QString(65, 'n')}, {"viewList", fine}}
                                 << "a tour's name is 1 to 64 characters";
    // The name 7 could be turned into the text "7", but it is refused for its type.
    QTest::newRow("a name as a number") << QVariantMap{{"op", "add"}, {"name", 7}, {"viewList", fine}}
                                        << "a tour's name is 1 to 64 characters";
    QTest::newRow("another tour's name") << QVariantMap{{"op", "add"}, {"name", "Entrance round"}, {"viewList", fine}}
                                         << "a tour of that name exists";
    QTest::newRow("no views") << QVariantMap{{"op", "add"}, {"name", "Round"}, {"viewList", QVariantList()}}
                              << "a tour shows at least one view";
    QTest::newRow("views not listed") << QVariantMap{{"op", "add"}, {"name", "Round"}, {"viewList", "V_1"}}
                                      << "a tour shows at least one view";
    QTest::newRow("a view the server has not") << QVariantMap{{"op", "add"}, {"name", "Round"}, {"viewList", showing("V_9", 5)}}
                                               << "a tour shows saved views";
    QTest::newRow("a view named by a number") << QVariantMap{{"op", "add"}, {"name", "Round"}, {"viewList", showing("1", 5)}}
                                              << "a tour shows saved views";
    // Both ends of the range are passed by one, and then come a text, a fraction, a boolean and
    // nothing at all. A boolean would convert to 1 and "5" to 5, so the type has to be checked
    // before the value. The row's name includes the type, which tells apart values that print
    // alike.
    for (const QVariant& seconds : {QVariant(0), QVariant(3601), QVariant("5"), QVariant(2.5), QVariant(true), QVariant()})
        QTest::newRow(qPrintable("showing " + seconds.toString() + " " + seconds.typeName()))
            << QVariantMap{{"op", "add"}, {"name", "Round"}, {"viewList", showing("V_1", seconds)}}
            << "a view shows 1 to 3600 whole seconds";
    // The name and the views are fine, so the refusal is about the id alone.
    QTest::newRow("an unknown tour changed") << QVariantMap{{"op", "update"}, {"tourID", "T_9"}, {"name", "Round"}, {"viewList", fine}}
                                             << "no such tour";
    QTest::newRow("an unknown change") << QVariantMap{{"op", "rename"}, {"tourID", "T_1"}, {"name", "Round"}}
                                       << "unknown change";
}

void TstSiteServer::refusedTourChanges()
{
    QFETCH(QVariantMap, change);
    QFETCH(QString, error);
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    const QVariantMap reply = askServer(server, SiteProtocol::TourChange, change);
    QCOMPARE(reply.value("error").toString(), error);
    QCOMPARE(reply.value("success").toBool(), false);
    // 1 with any refusal and 0 with a change that was kept, as toursKeptForTheRun checks. The
    // reason itself is in the text.
    QCOMPARE(reply.value("errorCode").toInt(), 1);
    QCOMPARE(toursText(server), QStringList{"T_1=Entrance round:V_1/10"});
}

void TstSiteServer::refusedInserts_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("request");
    QTest::addColumn<QString>("code");
    // Built so that the administrator's insert would go through. Each row spoils one entry, and
    // the one for the operator leaves the request as it is and changes who asks.
    const QVariantMap authorised = insertRequest("192.168.10.21", 80, "1"); // FD_1, authorised from the start
    auto with = [](QVariantMap m, const QString &key, const QVariant &value) {
        m.insert(key, value);
        return m;
    };
    const QString refused = SiteProtocol::InsertCode::Refused;
    QTest::newRow("no device-settings right") << "operator" << authorised << refused;
    QTest::newRow("no name") << "admin" << with(authorised, "name", " ") << refused;
    QTest::newRow("no such group") << "admin" << with(authorised, "groupID", "2") << refused;
    // The number is well formed, but the device has no second channel. Channels count from 1, so
    // "0" is refused in the next row, and a word in the one after.
    QTest::newRow("a channel the device has not") << "admin" << with(authorised, "channel", "2") << refused;
    QTest::newRow("channel 0") << "admin" << with(authorised, "channel", "0") << refused;
    QTest::newRow("no channel") << "admin" << with(authorised, "channel", "one") << refused;
    QTest::newRow("a port no device has") << "admin" << with(authorised, "port", 70000) << refused;
    QTest::newRow("no port") << "admin" << with(authorised, "port", "http") << refused;
    QTest::newRow("nothing at that address") << "admin" << with(authorised, "ip", "192.168.10.99")
                                             << SiteProtocol::InsertCode::Unreachable;
    // The device is looked up by address and port together. Its right address with port 81 is
    // treated as if nothing were there.
    QTest::newRow("another port of the device") << "admin" << with(authorised, "port", 81)
                                                 << SiteProtocol::InsertCode::Unreachable;
    // FD_3 neither answers nor has credentials kept on a new server. The code is the one for an
    // unreachable device and not for credentials, while FD_2, which answers, gives the other.
    QTest::newRow("a device that does not answer") << "admin" << insertRequest("192.168.10.40", 554, "1")
                                                   << SiteProtocol::InsertCode::Unreachable;
    QTest::newRow("credentials not accepted") << "admin" << insertRequest("192.168.10.5", 8080, "1")
                                              << SiteProtocol::InsertCode::NotAuthorised;
}

// A refused insert answers for what it asked, with its code, and adds nothing.
void TstSiteServer::refusedInserts()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, request);
    QFETCH(QString, code);
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    const QVariantMap reply = askServer(server, SiteProtocol::InsertCamera, request, user);
    QCOMPARE(reply.value("returnCode").toString(), code);
    QCOMPARE(reply.value("camID").toString(), QString());
    // Address, port and channel are returned as they came, even a port of "http". A client that
    // adds several cameras can thus put the refusal to the right one.
    QCOMPARE(reply.value("camIP"), QVariant(request.value("ip").toString()));
    QCOMPARE(reply.value("camPort"), request.value("port"));
    QCOMPARE(reply.value("channel"), request.value("channel"));
    // Still the 24 cameras of the description, and the group below has its two. The topology is
    // asked as the administrator even in the operator's row, since that user would not see an
    // added camera.
    QCOMPARE(askServer(server, SiteProtocol::Topology, {}, "admin").value("cameras").toList().size(), 24);
    QCOMPARE(groupsText(server), QStringLiteral("1:C:\\Recordings:C_1|C_2"));
}

void TstSiteServer::schedulesOfTheGroupsCameras_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("request");
    QTest::addColumn<bool>("success");
    // The group's id is given once as a text and once as a number, and both are accepted. C_26
    // does not exist in the description; the test inserts it before it sends the request.
    const QVariantList both{QVariantMap{{"GrpID", "1"}, {"Name", "C_1"}}, QVariantMap{{"GrpID", 1}, {"Name", "C_26"}}};
    QTest::newRow("continuous") << "admin" << QVariantMap{{"type", 0}, {"pairs", both}} << true;
    QTest::newRow("customised") << "admin" << QVariantMap{{"type", 2}, {"content", R"({"1": [[8, 18]]})"}, {"pairs", both}}
                                << true;
    // An empty list of cameras is no error. The schedule then applies to none but still becomes
    // the server's current one.
    QTest::newRow("not recording, for no camera") << "admin" << QVariantMap{{"type", 5}, {"pairs", QVariantList{}}} << true;
    QTest::newRow("no recording-options right") << "operator" << QVariantMap{{"type", 0}, {"pairs", both}} << false;
    QTest::newRow("unknown type") << "admin" << QVariantMap{{"type", 3}, {"pairs", both}} << false;
    QTest::newRow("customised without a schedule") << "admin" << QVariantMap{{"type", 2}, {"content", "weekdays"}, {"pairs", both}}
                                                   << false;
    // C_3 is a camera of the site but not in group 1. The other two pairs are fine, yet the
    // request is refused as a whole.
    QTest::newRow("a camera of no group") << "admin"
                                          << QVariantMap{{"type", 0}, {"pairs", both + QVariantList{QVariantMap{{"GrpID", "1"}, {"Name", "C_3"}}}}}
                                          << false;
    QTest::newRow("no such group") << "admin" << QVariantMap{{"type", 0}, {"pairs", QVariantList{QVariantMap{{"Name", "C_1"}}}}}
                                   << false;
}

// A schedule applies to every camera named, or (refused, with the reason) to none; the inserted
// camera records while its schedule is continuous, and the last applied is the server's current one.
void TstSiteServer::schedulesOfTheGroupsCameras()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, request);
    QFETCH(bool, success);
    LoopbackServer loopback;
    SiteServer server(m_site, &loopback);
    // FD_1 is authorised from the start, so the insert needs no step before it. It must come
    // before the schedule, which names the camera it makes.
    askServer(server, SiteProtocol::InsertCamera, insertRequest("192.168.10.21", 80, "1")); // C_26
    const QVariantMap reply = askServer(server, SiteProtocol::SetSchedule, request, user);
    QCOMPARE(reply.value("success").toBool(), success);
    QCOMPARE(reply.value("error").toString().isEmpty(), success);
    // a refused schedule leaves the one an earlier set-up applied (the description's)
    const QVariantMap before = m_site.section("currentSchedule").toObject().toVariantMap();
    QCOMPARE(before.value("type").toInt(), 2);
    const QVariantMap current = askServer(server, SiteProtocol::CurrentSchedule, {});
    // An accepted request is found again in the current schedule with its type and its content;
    // for a type without content both sides are empty texts. After a refusal both have to be those
    // of the description.
    QCOMPARE(current.value("type").toInt(), success ? request.value("type").toInt() : 2);
    QCOMPARE(current.value("content").toString(),
             success ? request.value("content").toString() : before.value("content").toString());
    // Of the accepted schedules only the continuous one makes the inserted camera record. With the
    // customised one, with none, or after a refusal it is not recording.
    const bool recording = success && request.value("type") == 0;
    QCOMPARE(topologyCamera(server, "admin", "C_26").value("recording").toBool(), recording);
}

void TstSiteServer::currentScheduleBeforeAny_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("content");
    // Ends without the closing brace, so a row can append further sections or just the brace.
    const QByteArray head = R"({"server": {"name": "R"}, "users": [{"name": "a", "password": "p", "cameras": ["*"]}])";
    QTest::newRow("none described: continuous") << head + "}" << 0 << QString();
    QTest::newRow("an earlier customized one") << head + R"(, "currentSchedule": {"type": 2, "content": "{\"Rectangles\":[]}"}})"
                                                << 2 << QStringLiteral("{\"Rectangles\":[]}");
    QTest::newRow("events") << head + R"(, "currentSchedule": {"type": 1}})" << 1 << QString();
}

// Before a client applies a schedule, the server's current one is what the description says an
// earlier set-up applied.
void TstSiteServer::currentScheduleBeforeAny()
{
    QFETCH(QByteArray, json);
    QFETCH(int, type);
    QFETCH(QString, content);
    SiteDescription site;
    QCOMPARE(site.parse(json), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    // Asked right after the server is built, with no schedule sent before. The user is "a", the
    // one the short description has.
    const QVariantMap current = askServer(server, SiteProtocol::CurrentSchedule, {}, "a");
    QCOMPARE(current.value("type").toInt(), type);
    QCOMPARE(current.value("content").toString(), content);
}

void TstSiteServer::pointOfSaleMachines_data()
{
    // The node id is a variant so that the last row can leave it out; the reply's id then reads as
    // an empty text, as the invalid variant does.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariant>("nodeID");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("a camera with two tills") << "admin" << QVariant("C_1") << QStringList{"POS_1", "POS_2"};
    QTest::newRow("a camera without") << "admin" << QVariant("C_2") << QStringList{};
    QTest::newRow("the operator's camera") << "operator" << QVariant("C_1") << QStringList{"POS_1", "POS_2"};
    // An empty list, the same as for a camera without machines and for one that does not exist.
    // The operator cannot tell from it that C_3 has a machine.
    QTest::newRow("a camera the operator may not see") << "operator" << QVariant("C_3") << QStringList{};
    QTest::newRow("no such camera") << "admin" << QVariant("C_404") << QStringList{};
    QTest::newRow("no node id") << "admin" << QVariant() << QStringList{};
}

void TstSiteServer::pointOfSaleMachines()
{
    QFETCH(QString, user);
    QFETCH(QVariant, nodeID);
    QFETCH(QStringList, ids);
    const QVariantMap reply = ask(user, SiteProtocol::PosIDs, {{"nodeID", nodeID}}).toMap();
    // The id is returned even when no machine is listed, so that the answer can be matched to the
    // camera asked about.
    QCOMPARE(reply.value("nodeID").toString(), nodeID.toString());
    QCOMPARE(reply.value("posIDList").toStringList(), ids);
}

void TstSiteServer::pointOfSaleMachinesOfAStation_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("station");
    // The texts join the machine, its camera and its name. POS_3 belongs to C_3 and is therefore
    // missing from the operator's row, while the other two are at C_1.
    QTest::addColumn<QStringList>("machines"); // "id@camera name"
    QTest::newRow("the server's") << "admin" << "" << QStringList{"POS_1@C_1 Till 1", "POS_2@C_1 Till 2",
                                                                    "POS_3@C_3 Back office"};
    QTest::newRow("the operator's") << "operator" << "" << QStringList{"POS_1@C_1 Till 1", "POS_2@C_1 Till 2"};
    QTest::newRow("a station serving none") << "admin" << "S_1" << QStringList{};
}

void TstSiteServer::pointOfSaleMachinesOfAStation()
{
    QFETCH(QString, user);
    QFETCH(QString, station);
    QFETCH(QStringList, machines);
    const QVariantMap reply = ask(user, SiteProtocol::PosMachines, {{"station", station}}).toMap();
    QCOMPARE(reply.value("station").toString(), station);
    QStringList got;
    for (const QVariant &v : reply.value("machines").toList()) {
        const QVariantMap m = v.toMap();
        got << m.value("POSID").toString() + "@" + m.value("CamID").toString() + " " + m.value("Name").toString();
    }
    QCOMPARE(got, machines);
}

void TstSiteServer::pointOfSaleSearch_data()
{
    // The window runs from 4 January 00:00 UTC to 6 January 00:00, two days that hold the four
    // receipts of the site. The row for the time range starts a day later and loses 1002, which
    // places that receipt on the 4th.
    const qint64 day = QDateTime::fromString("2026-01-04T00:00:00Z", Qt::ISODate).toMSecsSinceEpoch();
    const qint64 twoDays = 2 * 86400000LL;
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("hasPrev");
    QTest::addColumn<bool>("hasNext");
    // Everything the search may ask for, with a page large enough for all the results. The rows
    // vary one or two entries through with(), which works on a copy.
    const QVariantMap all{{"posIDs", QStringList{"POS_1", "POS_2", "POS_3"}}, {"start", day}, {"end", day + twoDays},
                          {"limit", 100}, {"page", 0}};
    auto with = [&](QVariantMap q, const QString &key, const QVariant &value) { q.insert(key, value); return q; };
    QTest::newRow("newest first") << "admin" << all << QStringList{"3001", "2001", "1001", "1002"} << false << false;
    QTest::newRow("oldest first") << "admin" << with(all, "ascending", true)
                                  << QStringList{"1002", "1001", "2001", "3001"} << false << false;
    QTest::newRow("one machine") << "admin" << with(all, "posIDs", QStringList{"POS_1"}) << QStringList{"1001", "1002"}
                                 << false << false;
    QTest::newRow("the time range") << "admin" << with(all, "start", day + 86400000LL)
                                    << QStringList{"3001", "2001", "1001"} << false << false;
    // Four receipts and a limit of 3: page 0 has the first three and says that more follow, page 1
    // has the fourth and says that some came before. Pages count from 0.
    QTest::newRow("first page of two") << "admin" << with(all, "limit", 3) << QStringList{"3001", "2001", "1001"}
                                       << false << true;
    QTest::newRow("second page") << "admin" << with(with(all, "limit", 3), "page", 1) << QStringList{"1002"} << true
                                 << false;
    // One of the goods of 1001 is "Rye bread", and a part of the name is enough. In the next row
    // the keyword 300 is looked for in any field and finds the receipt 3001.
    QTest::newRow("item name rule") << "admin"
                                    << with(all, "filters", QVariantList{QVariantMap{{"field", "ItemName"}, {"keyword", "bread"}}})
                                    << QStringList{"1001"} << false << false;
    QTest::newRow("any field rule") << "admin"
                                    << with(all, "filters", QVariantList{QVariantMap{{"field", "All"}, {"keyword", "300"}}})
                                    << QStringList{"3001"} << false << false;
    QTest::newRow("a machine the operator may not see") << "operator" << all << QStringList{"2001", "1001", "1002"}
                                                        << false << false;
    // A query without machines, times or limit is answered with nothing found.
    QTest::newRow("no machines") << "admin" << QVariantMap{} << QStringList{} << false << false;
}

void TstSiteServer::pointOfSaleSearch()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, query);
    QFETCH(QStringList, numbers);
    QFETCH(bool, hasPrev);
    QFETCH(bool, hasNext);
    const QVariantMap reply = ask(user, SiteProtocol::PosSearch, query).toMap();
    QStringList got;
    for (const QVariant &v : reply.value("transactions").toList())
        got << v.toMap().value("no").toString();
    QCOMPARE(got, numbers);
    QCOMPARE(reply.value("hasPrev").toBool(), hasPrev);
    QCOMPARE(reply.value("hasNext").toBool(), hasNext);
    // True for the row of the item name. The details are checked there alone, since the other rows
    // list several receipts and look at their order.
    if (numbers == QStringList{"1001"}) {
        const QVariantMap t = reply.value("transactions").toList().first().toMap();
        QCOMPARE(t.value("time").toLongLong(), QDateTime::fromString("2026-01-05T09:30:05Z", Qt::ISODate).toMSecsSinceEpoch());
        QCOMPARE(t.value("date").toString(), QString("2026/01/05"));
        QCOMPARE(t.value("name").toString(), QString("Till 1"));
        QCOMPARE(t.value("goods").toList().size(), 2);
    }
}

// The receipt a machine rang up at a moment of a recording: the latest in the second up to the
// moment asked (in the server's zone as text, its goods as the receipt lists them); none at other
// moments, of other machines, of a machine the user may not see or that does not exist.
void TstSiteServer::pointOfSaleReceiptAtAMoment_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("posID");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("no");
    // The time at which 1001 was rung up on POS_1. The rows move around it to find the edges of
    // the second in which it is answered.
    const QString rung = "2026-01-05T09:30:05.000Z"; // 1001 on POS_1
    QTest::newRow("at the moment") << "admin" << "POS_1" << rung << "1001";
    // From the moment itself up to 999 ms later the receipt is found; at exactly 1000 ms it no
    // longer is, and neither is it a millisecond before. The span therefore includes its start and
    // excludes its end.
    QTest::newRow("within its second") << "admin" << "POS_1" << "2026-01-05T09:30:05.999Z" << "1001";
    QTest::newRow("a second on") << "admin" << "POS_1" << "2026-01-05T09:30:06.000Z" << "";
    QTest::newRow("before it") << "admin" << "POS_1" << "2026-01-05T09:30:04.999Z" << "";
    QTest::newRow("another machine of the camera") << "admin" << "POS_2" << rung << "";
    QTest::newRow("no such machine") << "admin" << "POS_9" << rung << "";
    // POS_3 is C_3's, which the operator may not see
    QTest::newRow("the operator's camera") << "operator" << "POS_1" << rung << "1001";
    QTest::newRow("a camera the operator may not see") << "operator" << "POS_3" << "2026-01-05T11:02:00.000Z" << "";
}

void TstSiteServer::pointOfSaleReceiptAtAMoment()
{
    QFETCH(QString, user);
    QFETCH(QString, posID);
    QFETCH(QString, time);
    QFETCH(QString, no);
    // The format with milliseconds is needed, as the rows differ in just those digits.
    const qint64 at = QDateTime::fromString(time, Qt::ISODateWithMs).toMSecsSinceEpoch();
    const QVariantMap reply = ask(user, SiteProtocol::PosTransactionAt, QVariantMap{{"posID", posID}, {"time", at}}).toMap();
    QCOMPARE(reply.value("posID").toString(), posID);
    QCOMPARE(reply.value("time").toLongLong(), at);
    QCOMPARE(reply.value("found").toBool(), !no.isEmpty());
    QCOMPARE(reply.value("no").toString(), no);
    // The other rows found no receipt and have nothing further to compare.
    if (no != QLatin1String("1001"))
        return;
    // The text has the same hour as the UTC time in the row, so the server's zone is UTC here.
    QCOMPARE(reply.value("dateTime").toString(), QString("2026/01/05 09:30:05"));
    QCOMPARE(reply.value("cashier").toString(), QString("Ann"));
    // The figures belong together: the goods at 5 and 7.5 make 12.5, and 20 paid leaves 7.5 in
    // change. The amounts of the goods are texts in the reply, the sums are read as numbers.
    QCOMPARE(reply.value("total").toDouble(), 12.5);
    QCOMPARE(reply.value("payment").toDouble(), 20.0);
    QCOMPARE(reply.value("change").toDouble(), 7.5);
    QCOMPARE(reply.value("goods").toList(),
             (QVariantList{QVariantMap{{"name", "Green tea"}, {"number", "2"}, {"total", "5"}},
                           QVariantMap{{"name", "Rye bread"}, {"number", "1"}, {"total", "7.5"}}}));
}

void TstSiteServer::systemMonitorPerUserAndStation_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("stationID");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<double>("cpu"); // the last value of its CPU row
    const QStringList all{"Root Station", "Camera 3", "S2 Camera 2"};
    // The last column tells whose resource rows came: 47 is the server's last CPU value and 21
    // that of S_2. The errors do not depend on the station asked about.
    QTest::newRow("the management server") << "admin" << "" << true << all << 47.0;
    QTest::newRow("a station with rows of its own") << "admin" << "S_2" << true << all << 21.0;
    // A station without a monitor says so, but the reply still has the server's errors and rows.
    // An unknown station in the next row gets these too, and counts as supported.
    QTest::newRow("a station without a monitor") << "admin" << "S_2/S_3" << false << all << 47.0;
    QTest::newRow("no such station") << "admin" << "S_404" << true << all << 47.0;
    // the operator sees neither C_3 nor S_2/C_2: their errors are left out
    QTest::newRow("the operator") << "operator" << "" << true << QStringList{"Root Station"} << 47.0;
}

// The monitor's errors (each raised by a device the user may see, without the camera's id) and its
// three resource rows: the station's own where the description gives them, else the server's.
void TstSiteServer::systemMonitorPerUserAndStation()
{
    QFETCH(QString, user);
    QFETCH(QString, stationID);
    QFETCH(bool, supported);
    QFETCH(QStringList, devices);
    QFETCH(double, cpu);
    const QVariantMap reply = ask(user, SiteProtocol::SystemMonitor, {{"stationID", stationID}}).toMap();
    QCOMPARE(reply.value("stationID").toString(), stationID);
    QCOMPARE(reply.value("supported").toBool(), supported);
    QStringList seen;
    for (const QVariant& e : reply.value("errors").toList()) {
        // The id of the camera is used on the server to decide what the user may see. It must not
        // be sent along, as the record is passed to the client's list as it is.
        QVERIFY(!e.toMap().contains("cameraID"));
        seen << e.toMap().value("triggerDeviceNameRole").toString();
    }
    QCOMPARE(seen, devices);
    QStringList titles;
    for (const QVariant& r : reply.value("resources").toList()) {
        const QVariantMap row = r.toMap();
        titles << row.value("titleRole").toString();
        // The client draws every row as a share of 0..100 % and says so: a row in another unit (a
        // rate in Mbps on the percent axis) would be drawn and read wrongly.
        const QString subtitle = row.value("subtitleRole").toString();
        QVERIFY2(!subtitle.contains("bps", Qt::CaseInsensitive) && !subtitle.contains("B/s"), qPrintable(subtitle));
        // Each value has to be a number from 0 to 100. isNumber is needed besides the range,
        // because a text that is no number converts to 0 and would pass.
        for (const QVariant& v : row.value("usageListRole").toList()) {
            bool isNumber = false;
            const double value = v.toDouble(&isNumber);
            QVERIFY2(isNumber && value >= 0 && value <= 100, qPrintable(titles.last() + ": " + v.toString()));
        }
    }
    QCOMPARE(titles, (QStringList{"CPU", "Memory", "Network"}));
    // The titles compared just before put the CPU row first. The newest value is the last of its
    // list.
    QCOMPARE(reply.value("resources").toList().first().toMap().value("usageListRole").toList().last().toDouble(), cpu);
}

// The e-map plug-in's tree, answered to every user alike: ids made of the names, areas with their
// rows, the online map's sub-type, persistent maps and items documents.
void TstSiteServer::mapsAreTheSitesTree()
{
    const QVariantMap maps = ask("operator", SiteProtocol::Maps).toMap().value("maps").toMap();
    QCOMPARE(maps.value("kind").toString(), QStringLiteral("emap"));
    // The operator gets the tree exactly as the description builds it, so nothing is left out for
    // a user with fewer cameras.
    QCOMPARE(maps, m_site.maps().toVariantMap());
    QStringList ids;
    // A lambda cannot name itself, so it is held in a std::function and captured by reference to
    // call itself for the level below.
    std::function<void(const QVariantMap&)> walkMaps = [&](const QVariantMap& level) {
        for (const QVariant& v : level.value("items").toList()) {
            const QVariantMap r = v.toMap();
            QCOMPARE(r.value("idRole"), r.value("mapIDRole"));
            // Builds texts such as "/Campus/Site Plan:01p": the id, the type, the sub-type, and p
            // for a persistent map. Areas show as 10, plain maps as 01 and the online map as 02.
            ids << QStringLiteral("%1:%2%3%4").arg(r.value("mapIDRole").toString()).arg(r.value("mapTypeRole").toInt())
                       .arg(r.value("mapSubTypeRole").toInt()).arg(r.value("persistentRole").toBool() ? "p" : "");
            walkMaps(r.value("children").toMap());
        }
    };
    walkMaps(maps);
    // A row comes before its children, and the ids spell out the way from the top. The list
    // therefore checks the nesting as well as the order.
    QCOMPARE(ids, (QStringList{"/Campus:10", "/Campus/North Building:10", "/Campus/North Building/Floor 1:10",
                               "/Campus/North Building/Floor 1/Lobby:01", "/Campus/North Building/Floor 1/Server Room:01",
                               "/Campus/North Building/Roof:01", "/Campus/Parking:01", "/Campus/Site Plan:01p",
                               "/Warehouse:10", "/Warehouse/Loading Dock:01", "/Warehouse/Storage:01", "/Overview:01p",
                               "/Online Map:02"}));
}

void TstSiteServer::badSiteFiles_data()
{
    // The fault column need only be the beginning of the parser's text. Rows can stop before a
    // part that is long or that comes from the JSON parser.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("fault");
    // A server and one user, valid by themselves, with the object left open. The row appends the
    // faulty section and closes it; a row that needs other users writes its description out in
    // full.
    const QByteArray head = R"({"server": {"name": "R"}, "users": [{"name": "a", "password": "p", "cameras": ["*"]}], )";
    // Ends at the bracket, since what follows is the JSON parser's own reason.
    QTest::newRow("not JSON") << QByteArray("{\"server\": ") << "not JSON (";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "not a JSON object";
    QTest::newRow("server without a name") << QByteArray(R"({"server": {}})") << "the server has no name";
    QTest::newRow("camera of an unknown station")
        << head + R"("stations": [{"id": "S_1"}], "cameras": [{"id": "C_1", "station": "S_9"}]})"
        << R"(camera "C_1" names unknown station "S_9")";
    QTest::newRow("station of no generation") << head + R"("stations": [{"id": "S_2", "generation": 3}]})"
                                              << "station \"S_2\" runs no server generation 1 or 2";
    // The id itself names the parent: S_2/S_3 needs a station S_2, which the list has not.
    QTest::newRow("station under an unknown one") << head + R"("stations": [{"id": "S_2/S_3"}]})"
                                                  << R"(station "S_2/S_3" is under unknown station "S_2")";
    QTest::newRow("camera named twice") << head + R"("cameras": [{"id": "C_1"}, {"id": "C_1"}]})"
                                        << R"(camera "C_1" is named twice)";
    QTest::newRow("user of an unknown camera")
        << QByteArray(R"({"server": {"name": "R"}, "users": [{"name": "a", "password": "p", "cameras": ["C_7"]}]})")
        << R"(user "a" may see unknown camera "C_7")";
    QTest::newRow("recording of an unknown camera")
        << head + R"("recordings": {"Loc1": {"camera": "C_7"}}})" << R"(recording "Loc1" of unknown camera "C_7")";
    QTest::newRow("no users") << QByteArray(R"({"server": {"name": "R"}})") << "no users";
    // a camera's event schedule, entry by entry
    const QByteArray camera = head + R"("cameras": [{"id": "C_1", "media": {"colour": "#102030", "events": )";
    // The entries are numbered from 0 in the messages, so the last case, whose second entry is
    // empty, is reported as schedule 1. The cases keep to the edges: 86401 s for the period, an
    // offset equal to the period, a length one second over it and one of 3601 s.
    const struct { const char* what; const char* events; const char* fault; } schedules[] = {
        {"events not a list", R"({"type": "motion"})", R"("events" is not a list)"},
        {"an entry not an object", R"([3])", "event schedule 0 is not an object"},
        {"an unknown type", R"([{"type": "smoke", "everySeconds": 5, "atSecond": 0, "lengthSeconds": 1}])",
         R"(event schedule 0: "type" is neither "motion" nor "alarm")"},
        {"no period", R"([{"type": "motion", "atSecond": 0, "lengthSeconds": 1}])",
         R"(event schedule 0: "everySeconds" is not a whole number from 1 to 86400)"},
        {"a period of a part of a second", R"([{"type": "motion", "everySeconds": 0.5, "atSecond": 0, "lengthSeconds": 1}])",
         R"(event schedule 0: "everySeconds")"},
        {"a period over a day", R"([{"type": "motion", "everySeconds": 86401, "atSecond": 0, "lengthSeconds": 1}])",
         R"(event schedule 0: "everySeconds")"},
        {"the offset at the period", R"([{"type": "alarm", "everySeconds": 5, "atSecond": 5, "lengthSeconds": 1}])",
         R"(event schedule 0: "atSecond" is not a whole number below "everySeconds")"},
        {"the offset as text", R"([{"type": "alarm", "everySeconds": 5, "atSecond": "1", "lengthSeconds": 1}])",
         R"(event schedule 0: "atSecond")"},
        {"longer than the period", R"([{"type": "motion", "everySeconds": 5, "atSecond": 0, "lengthSeconds": 6}])",
         R"(event schedule 0: "lengthSeconds" is not a whole number from 1 to the period (an hour at most))"},
        {"longer than an hour", R"([{"type": "motion", "everySeconds": 7200, "atSecond": 0, "lengthSeconds": 3601}])",
         R"(event schedule 0: "lengthSeconds")"},
        {"the second entry", R"([{"type": "motion", "everySeconds": 5, "atSecond": 0, "lengthSeconds": 5}, {}])",
         R"(event schedule 1: "type")"},
    };
    for (const auto& c : schedules)
        QTest::newRow(c.what) << camera + c.events + "}}]}" << QStringLiteral("camera \"C_1\": ") + c.fault;
    // map ids are paths of names: a name that is a path step of its own would name another map
    for (const char* name : {"", ".", "..", "a/b", "a\\\\b"})
        QTest::newRow(qPrintable(QStringLiteral("map named [%1]").arg(name)))
            << head + R"("maps": [{"name": "A", "area": true, "children": [{"name": ")" + name + R"("}]}]})"
            << QStringLiteral("map \"%1\" under \"/A\" has no usable name").arg(QString(name).replace("\\\\", "\\"));
    // Two entries on the same level clash even when one is an area and the other a map, because
    // both would get the id /A.
    QTest::newRow("map named twice") << head + R"("maps": [{"name": "A"}, {"name": "A", "area": true}]})"
                                     << R"(map "A" is named twice under "")";
    QTest::newRow("map with children") << head + R"("maps": [{"name": "A", "children": [{"name": "B"}]}]})"
                                       << R"(map "/A" is not an area but has children)";
    // Each round wraps what is there in another area, so the map m ends up below 20 areas. The
    // expected text stops after three steps of the path and leaves open at which depth the parser
    // gives up.
    QByteArray deep = R"({"name": "m"})";
    for (int i = 0; i < 20; ++i)
        deep = R"({"name": "a", "area": true, "children": [)" + deep + "]}";
    QTest::newRow("areas nested too deep") << head + R"("maps": [)" + deep + "]}" << "maps under \"/a/a/a";
    // a camera's PTZ facts: presets and patrols are named by a token of their own
    QTest::newRow("PTZ not an object") << head + R"("cameras": [{"id": "C_1", "ptz": true}]})"
                                       << R"(camera "C_1": "ptz" is not an object)";
    QTest::newRow("PTZ presets not a list") << head + R"("cameras": [{"id": "C_1", "ptz": {"presets": {}}}]})"
                                            << R"(camera "C_1": PTZ presets are not a list)";
    QTest::newRow("a preset without a token") << head + R"("cameras": [{"id": "C_1", "ptz": {"presets": [{"name": "A"}]}}]})"
                                              << R"(camera "C_1": PTZ presets without a token or with one token twice)";
    // a GPS receiver's recorded track
    const QByteArray receiver = head + R"("gps": {"receivers": [{"idRole": "G", "track": {"since": "2026-01-05T00:00:00Z", )";
    const QByteArray undated = head + R"("gps": {"receivers": [{"idRole": "G", "track": {"since": "yesterday", )";
    // The faults are apart from each other: each track is otherwise complete, so that the parser's
    // order of checks does not decide what is reported. The short loop has 2 s for three legs, the
    // way back to the first point counted in.
    const struct { const char* what; const char* track; const char* fault; } tracks[] = {
        {"a track without a start", R"("everySeconds": 60, "loopSeconds": 60, "waypoints": [[0, 0], [1, 1]]})",
         "the track's \"since\" is no time"},
        {"fixes a part of a second apart", R"("everySeconds": 0.5, "loopSeconds": 60, "waypoints": [[0, 0], [1, 1]]})",
         "the track's \"everySeconds\""},
        {"one waypoint", R"("everySeconds": 60, "loopSeconds": 60, "waypoints": [[0, 0]]})",
         "the track has fewer than two waypoints"},
        {"a loop shorter than its legs", R"("everySeconds": 60, "loopSeconds": 2, "waypoints": [[0, 0], [1, 1], [2, 2]]})",
         "the track's \"loopSeconds\""},
        {"a latitude past the pole", R"("everySeconds": 60, "loopSeconds": 60, "waypoints": [[0, 0], [91, 1]]})",
         "the track has a waypoint that is no [latitude, longitude]"},
        {"a waypoint as text", R"("everySeconds": 60, "loopSeconds": 60, "waypoints": [[0, 0], ["1", 1]]})",
         "the track has a waypoint"},
    };
    // Compares the pointers and not the texts, which is enough here: it picks the first entry of
    // this table, the one that needs the invalid start.
    for (const auto& c : tracks)
        QTest::newRow(c.what) << (c.what == tracks[0].what ? undated : receiver) + c.track + "}]}}"
                              << QStringLiteral("GPS receiver \"G\": ") + c.fault;
    QTest::newRow("a patrol token twice")
        << head + R"("cameras": [{"id": "C_1", "ptz": {"patrols": [{"token": "P"}, {"token": "P"}]}}]})"
        << R"(camera "C_1": PTZ patrols without a token or with one token twice)";
    // a camera's analytics: its recorded rules in time order, its objects' paths of boxes in the frame
    const QByteArray analytics = head + R"("cameras": [{"id": "C_1", "media": {"colour": "#102030", "analytics": )";
    // Rules, objects and boxes are numbered from 1 in these messages, unlike the event schedules.
    // Two rule sets with the same time are out of order, as each has to be later than the one
    // before. A box has to have its right edge beyond its left: 0.5 to 0.4 is turned over.
    const struct { const char* what; const char* analytics; const char* fault; } analyticsFaults[] = {
        {"analytics not an object", "[]", "analytics is not an object"},
        {"recorded rules not a list", R"({"recordedRules": {}})", R"(analytics "recordedRules" is not a list)"},
        {"rules from no time", R"({"recordedRules": [{"from": "yesterday", "jsonRules": {}}]})",
         R"(analytics recorded rules 1: "from" is not an ISO date and time)"},
        {"rules not an object", R"({"recordedRules": [{"from": "2026-01-05T09:00:00Z", "jsonRules": "x"}]})",
         R"(analytics recorded rules 1: "jsonRules" is not an object)"},
        {"rules out of order", R"({"recordedRules": [{"from": "2026-01-05T09:00:00Z", "jsonRules": {}},
                                                      {"from": "2026-01-05T09:00:00Z", "jsonRules": {}}]})",
         "analytics recorded rules 2: not later than the entry before it"},
        {"objects not a list", R"({"objects": 3})", R"(analytics "objects" is not a list)"},
        {"an object without an id", R"({"objects": [{"periodSeconds": 8, "path": [[0, 0, 1, 1]]}]})",
         R"(analytics object 1: "id" is not a whole number from 0)"},
        {"a period of no time", R"({"objects": [{"id": 1, "periodSeconds": 0, "path": [[0, 0, 1, 1]]}]})",
         R"(analytics object 1: "periodSeconds" is not 1 to 3600 whole seconds)"},
        {"no path", R"({"objects": [{"id": 1, "periodSeconds": 8, "path": []}]})",
         R"(analytics object 1: "path" has not 1 to 64 boxes)"},
        {"a box outside the frame", R"({"objects": [{"id": 1, "periodSeconds": 8, "path": [[0, 0, 1, 1.5]]}]})",
         "analytics object 1: box 1 is not [left, top, right, bottom] within 0 to 1"},
        {"a box turned over", R"({"objects": [{"id": 1, "periodSeconds": 8, "path": [[0, 0, 1, 1], [0.5, 0, 0.4, 1]]}]})",
         "analytics object 1: box 2 is not"},
    };
    for (const auto& c : analyticsFaults)
        QTest::newRow(c.what) << analytics + c.analytics + "}}]}" << QStringLiteral("camera \"C_1\": ") + c.fault;
}

void TstSiteServer::badSiteFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, fault);
    // A new description for each row, so a fault does not meet what an earlier file left behind.
    SiteDescription site;
    const QString error = site.parse(json);
    // Only the beginning is compared; the whole message is printed on failure. A file that was
    // accepted gives an empty text, which begins with none of the faults.
    QVERIFY2(error.startsWith(fault), qPrintable(error));
}

void TstSiteServer::programEndsOnABadSiteFile()
{
    QTemporaryDir dir;
    // One fault of the JSON itself and one of the content, to see that both come out of the
    // program in the same form.
    const struct { const char* text; const char* line; } cases[] = {
        {"not json at all", "not JSON"},
        {R"({"server": {"name": "R"}, "users": [{"name": "a", "password": "p"}], "cameras": [{"id": "C_1", "station": "S_9"}]})",
         R"(camera "C_1" names unknown station "S_9")"},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath("site.json");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // The file has to be closed before the program starts. Until then the text may still be in
        // the buffer of this process, and the program would read an empty file.
        f.close();
        QProcess p;
        // With port 0 the system would choose a free one, so the run cannot clash with another
        // server if the program should get that far.
        p.start(KESL_LOOPBACK_SERVER, {"--site", file, "--port", "0"});
        // A program that took the file would go on serving and not end. The wait then runs out
        // after 20 s and the case fails there.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // Exactly one line, so neither a second message nor a warning may follow. The line names
        // the file, so that a user with several site files knows which one is meant.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("site: " + file + ": ") && lines.first().contains(c.line),
                 qPrintable(lines.first()));
        QVERIFY(p.readAllStandardOutput().isEmpty()); // never listened
    }
}

// Each event is one row of the day database of its local day and its camera's location: at its
// start, the type code its id and its length its value.
void TstSiteServer::eventsWrittenIntoTheDayDatabases()
{
    QMap<QString, QStringList> found; // "<date> <camera>" -> rows
    // Searches the folders below the media folder and not a fixed path, so a database in a place
    // where none is expected is also found and then fails the comparison.
    QDirIterator it(SiteStorage::mediaFolder(m_storage), {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    // Takes the camera out of the folder's name. What follows the digits must be a hyphen or the
    // end, so a folder with anything else after the id is not counted.
    const QRegularExpression camera(QStringLiteral("LOC_(C_\\d+)(-|$)"));
    while (it.hasNext()) {
        const QFileInfo db(it.next());
        const QRegularExpressionMatch m = camera.match(db.dir().dirName());
        // Databases in other folders are skipped. For a matching one the folder above is the date,
        // the last part but one of the path. += joins the rows if a location has several databases
        // on a day.
        if (m.hasMatch())
            found[db.dir().absolutePath().section('/', -2, -2) + ' ' + m.captured(1)] +=
                rowsOf(db.filePath(), "SELECT recordtime, recordtimemsec, eventid, value FROM event ORDER BY eventserial");
    }
    // fromMSecsSinceEpoch gives local time, and the engine's folders follow the local day. Using
    // the UTC date would fail on a machine whose zone puts the events on another day.
    const auto day = [this](qint64 offset) {
        return QDateTime::fromMSecsSinceEpoch(m_eventsAt + offset).date().toString(Qt::ISODate);
    };
    // The rows have the time in whole seconds with the milliseconds in a column of their own, so
    // the event at offset 3 reads "t+3|0|1|4000": second, millisecond, type and length.
    const qint64 t = m_eventsAt / kSecond;
    const QMap<QString, QStringList> expected{
        {day(-kDay) + " C_1", {QStringLiteral("%1|0|1|4000").arg(t - 86400 + 3)}},
        {day(0) + " C_1", {QStringLiteral("%1|0|1|4000").arg(t + 3), QStringLiteral("%1|0|2|2000").arg(t + 6),
                           QStringLiteral("%1|0|1|4000").arg(t + 23)}},
        {day(0) + " C_2", {QStringLiteral("%1|0|1|5000").arg(t + 7)}},
        {day(0) + " C_3", {QStringLiteral("%1|0|2|2000").arg(t + 12)}},
    };
    // Comparing the maps whole also shows that no further day or camera got a database with
    // events.
    QCOMPARE(found, expected);
}

void TstSiteServer::eventsOfTheStorage_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("query"); // times in seconds after the events' hour, converted below
    QTest::addColumn<QStringList>("events"); // "<start>-<end>:<type>", seconds after it
    QTest::addColumn<QString>("error");
    // The end may be left out by passing an invalid variant, and types are put in only when given.
    // A request without types asks for all of them.
    const auto q = [](const char* location, QVariant start, QVariant end, QVariant types = QVariant()) {
        QVariantMap m{{"uid", "cell-1"}, {"locationID", location}, {"start", start}, {"end", end}};
        if (types.isValid())
            m.insert("types", types);
        return m;
    };
    const QStringList c1{"3-7:1", "6-8:2", "23-27:1"};
    QTest::newRow("all of a camera's events in the window") << "admin" << q("Loc1", 0, 60) << c1 << "";
    // The window is 5 to 6.5 s. The event from 3 to 7 began earlier but is still going on at 5,
    // and the one from 6 to 8 begins inside, so both are listed with their full times.
    QTest::newRow("an event from before the window reaches into it")
        << "admin" << q("Loc1", 5, 6.5) << QStringList{"3-7:1", "6-8:2"} << "";
    // The first event ends exactly at 7 and the last begins exactly at 23. Both touch the window
    // and are listed; the next row, from 9 to 22, lies between them and has none.
    QTest::newRow("the window's ends are inside it") << "admin" << q("Loc1", 7, 23) << c1 << "";
    QTest::newRow("a window between events") << "admin" << q("Loc1", 9, 22) << QStringList() << "";
    // The window begins a day earlier, so the answer has to be put together from two day
    // databases. The event of the day before runs from -86400 + 3 to four seconds later and comes
    // first.
    QTest::newRow("across the day databases")
        << "admin" << q("Loc1", -86400, 60) << QStringList{"-86397--86393:1"} + c1 << "";
    QTest::newRow("alarms only") << "admin" << q("Loc1", 0, 60, QVariantList{2}) << QStringList{"6-8:2"} << "";
    // Type 1 is asked for twice, and its events are still listed once.
    QTest::newRow("motion and alarms") << "admin" << q("Loc1", 0, 60, QVariantList{1, 2, 1}) << c1 << "";
    QTest::newRow("a type the camera has none of") << "admin" << q("Loc1", 0, 60, QVariantList{7}) << QStringList() << "";
    QTest::newRow("another camera") << "admin" << q("Loc2", 0, 60) << QStringList{"7-12:1"} << "";
    QTest::newRow("the operator's camera") << "operator" << q("Loc2", 0, 60) << QStringList{"7-12:1"} << "";
    QTest::newRow("a camera the operator may not see") << "operator" << q("Loc3", 0, 60) << QStringList() << "";
    QTest::newRow("that camera for the administrator") << "admin" << q("Loc3", 0, 60) << QStringList{"12-14:2"} << "";
    QTest::newRow("a camera without events") << "admin" << q("Loc4", 0, 60) << QStringList() << "";
    // A location that does not exist, a name that is none and an unknown user all give an empty
    // list without an error. Errors are kept for requests that are malformed.
    QTest::newRow("no such location") << "admin" << q("Loc99", 0, 60) << QStringList() << "";
    QTest::newRow("not a location") << "admin" << q("Front door", 0, 60) << QStringList() << "";
    QTest::newRow("an unknown user") << "nobody" << q("Loc1", 0, 60) << QStringList() << "";
    const QString notTimes = "the window's start and end are not whole milliseconds from 0";
    QTest::newRow("a start as text") << "admin" << q("Loc1", "10:00", 60) << QStringList() << notTimes;
    QTest::newRow("no end") << "admin" << q("Loc1", 0, QVariant()) << QStringList() << notTimes;
    // -2,000,000,000 s is some 63 years back. Counted from the events' hour this ends before 1970,
    // where the time in milliseconds is negative.
    QTest::newRow("a start before 1970") << "admin" << q("Loc1", -2000000000, 60) << QStringList() << notTimes;
    QTest::newRow("a part of a millisecond") << "admin" << q("Loc1", 0.0001, 60) << QStringList() << notTimes;
    QTest::newRow("an end before the start") << "admin" << q("Loc1", 60, 0) << QStringList()
                                             << "the window ends before it starts";
    // One day over the limit that the message names, 31 days.
    QTest::newRow("a window of 32 days") << "admin" << q("Loc1", 0, 32 * 86400) << QStringList()
                                         << "the window is longer than 31 days";
    QTest::newRow("type 0") << "admin" << q("Loc1", 0, 60, QVariantList{0}) << QStringList()
                            << "\"0\" is no event type code";
    QTest::newRow("a type by name") << "admin" << q("Loc1", 0, 60, QVariantList{"motion"}) << QStringList()
                                    << "\"motion\" is no event type code";
    QTest::newRow("types not a list") << "admin" << q("Loc1", 0, 60, 1) << QStringList() << "\"types\" is not a list";
    // refused whoever asks, before the camera is looked at
    QTest::newRow("a refusal for a camera the user may not see")
        << "operator" << q("Loc3", 60, 0) << QStringList() << "the window ends before it starts";
}

void TstSiteServer::eventsOfTheStorage()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, query);
    QFETCH(QStringList, events);
    QFETCH(QString, error);
    // Has to come before the request, as the rows are in seconds. Both servers are then asked with
    // the same converted query.
    secondsToUtc(query, m_eventsAt);
    QVariant reply;
    QVERIFY(m_recorded->answer({1, user, QStringLiteral("P"), SiteProtocol::Events, query}, &reply));
    const QVariantMap r = reply.toMap();
    QCOMPARE(r.value("error").toString(), error);
    // The uid and the location are returned with errors as well, so that a cell can tell which of
    // its requests was refused.
    QCOMPARE(r.value("uid").toString(), QStringLiteral("cell-1"));
    QCOMPARE(r.value("locationID"), query.value("locationID"));
    QStringList got;
    for (const QVariant& v : r.value("events").toList()) {
        const QVariantMap e = v.toMap();
        // Turns the times back into seconds from the events' hour. The division drops no part of a
        // second, because the events start and last whole seconds.
        got << QStringLiteral("%1-%2:%3")
                   .arg((e.value("start").toLongLong() - m_eventsAt) / kSecond)
                   .arg((e.value("end").toLongLong() - m_eventsAt) / kSecond)
                   .arg(e.value("type").toInt());
    }
    QCOMPARE(got, events);
    // The server without a storage answers the same request with no events.
    QVERIFY(m_server->answer({1, user, QStringLiteral("P"), SiteProtocol::Events, query}, &reply));
    QCOMPARE(reply.toMap().value("events").toList(), QVariantList());
}

// Bookmarks are added, listed and deleted for what each user may see; the creator is the signed-in
// user; a refused change changes nothing.
void TstSiteServer::bookmarksKeptForTheRun()
{
    // Bookmark ids count up on the server, and the case names them by number from BM_1 on. It
    // needs a server on which nobody has added any.
    SiteServer server(m_site, &m_loopback);
    const qint64 t = m_eventsAt;
    const auto ask = [&server](const QString& user, const QString& name, const QVariantMap& payload) {
        QVariant reply;
        return server.answer({1, user, QStringLiteral("P"), name, payload}, &reply) ? reply.toMap() : QVariantMap();
    };
    const auto record = [](const char* camera, const char* location) {
        return QVariantMap{{"CameraID", camera}, {"LocationID", location}, {"relayPath", ""}};
    };
    // Always sends another creator than the user who asks. The lists below show the user's own
    // name, so the value of the request is not believed.
    const auto add = [&](const QString& user, const QVariantList& records, qint64 start, qint64 end,
                         const QString& name = "Door") {
        return ask(user, SiteProtocol::BookmarkChange,
                   {{"op", "add"}, {"records", records}, {"start", start}, {"end", end}, {"name", name},
                    {"description", "opened"}, {"creator", "someone else"}});
    };
    // "<id> <start>-<end> <name> <creator> <camera name>", seconds after t, or the error
    const auto list = [&](const QString& user, const char* location, qint64 start, qint64 end) {
        const QVariantMap r = ask(user, SiteProtocol::Bookmarks, {{"uid", "cell"}, {"locationID", location},
                                                                  {"start", start}, {"end", end}});
        if (!r.value("error").toString().isEmpty())
            return QStringList{r.value("error").toString()};
        QStringList out;
        for (const QVariant& v : r.value("bookmarks").toList()) {
            const QVariantMap b = v.toMap();
            out << QStringLiteral("%1 %2-%3 %4 %5 %6")
                       .arg(b.value("id").toString())
                       .arg((b.value("start").toLongLong() - t) / kSecond)
                       .arg((b.value("end").toLongLong() - t) / kSecond)
                       .arg(b.value("name").toString(), b.value("creator").toString(), b.value("cameraName").toString());
        }
        return out;
    };
    const qint64 minute = 60 * kSecond;

    // Four cameras in one request, of which two can be used. C_9 is given with a location that is
    // not its own, and X is no camera. The good ones get ids in the order asked, and the others
    // are named in the failed list.
    QVariantMap r = add("admin", {record("C_1", "Loc1"), record("C_3", "Loc3"), record("C_9", "Loc1"), record("X", "LocX")},
                        t, t + minute);
    QCOMPARE(r.value("ids").toList(), (QVariantList{"BM_1", "BM_2"}));
    QCOMPARE(r.value("failed").toList(), (QVariantList{"Camera 9", "X"})); // a location not its own, no camera
    QCOMPARE(r.value("error").toString(), QString());
    r = add("operator", {record("C_3", "Loc3"), record("C_1", "Loc1")}, t + 30 * kSecond, t + minute, "Gate");
    QCOMPARE(r.value("ids").toList(), (QVariantList{"BM_3"}));
    // The name would be "Camera 3". For a user who may not see the camera the failed list has the
    // id that was sent and nothing more. A failed record also uses up no id: the next is BM_3.
    QCOMPARE(r.value("failed").toList(), (QVariantList{"C_3"})); // not named to a user who may not see it

    QCOMPARE(list("admin", "Loc1", t - minute, t + 2 * minute),
             (QStringList{"BM_1 0-60 Door admin Camera 1", "BM_3 30-60 Gate operator Camera 1"}));
    // A window of a single moment, 45 s in. The bookmarks from 0 to 60 and from 30 to 60 both
    // cover it, and the operator also sees the one the administrator made.
    QCOMPARE(list("operator", "Loc1", t + 45 * kSecond, t + 45 * kSecond),
             (QStringList{"BM_1 0-60 Door admin Camera 1", "BM_3 30-60 Gate operator Camera 1"}));
    QCOMPARE(list("admin", "Loc1", t + 2 * minute, t + 3 * minute), QStringList());
    QCOMPARE(list("admin", "Loc3", t, t + minute), QStringList{"BM_2 0-60 Door admin Camera 3"});
    QCOMPARE(list("operator", "Loc3", t, t + minute), QStringList());
    QCOMPARE(list("admin", "Loc1", t + minute, t), QStringList{"the window ends before it starts"});

    // Refused changes: nothing added, every camera asked answered.
    const struct { const char* what; QVariantMap change; QString error; } refusals[] = {
        {"seven hours", {{"op", "add"}, {"records", QVariantList{record("C_1", "Loc1")}}, {"start", t}, {"end", t + 420 * minute}},
         "a bookmark spans at most six hours"},
        {"no records", {{"op", "add"}, {"records", QVariantList()}, {"start", t}, {"end", t + minute}}, "no cameras"},
        {"a start as text", {{"op", "add"}, {"records", QVariantList{record("C_1", "Loc1")}}, {"start", "now"}, {"end", t}},
         "the window's start and end are not whole milliseconds from 0"},
        {"a long name", {{"op", "add"}, {"records", QVariantList{record("C_1", "Loc1")}}, {"start", t}, {"end", t},
                         {"name", QString(1025, 'n')}}, "a bookmark's texts are at most 1024 characters"},
        {"an unknown change", {{"op", "rename"}, {"ids", QVariantList{"BM_1"}}}, "unknown change"},
    };
    for (const auto& c : refusals) {
        r = ask("admin", SiteProtocol::BookmarkChange, c.change);
        QVERIFY2(r.value("error").toString() == c.error, qPrintable(QString(c.what) + ": " + r.value("error").toString()));
        QVERIFY2(r.value("ids").toList().isEmpty(), c.what);
        // A refused request counts each camera it named as failed. The one without records and the
        // unknown change have none, and their list is empty too.
        QCOMPARE(r.value("failed").toList().size(), c.change.value("records").toList().size());
    }

    // The operator deletes its own and cannot delete one of a camera it may not see.
    r = ask("operator", SiteProtocol::BookmarkChange, {{"op", "delete"}, {"ids", QVariantList{"BM_2", "BM_3", "BM_77"}}});
    QCOMPARE(r.value("failed").toList(), (QVariantList{"BM_2", "BM_77"}));
    QCOMPARE(list("admin", "Loc1", t, t + minute), QStringList{"BM_1 0-60 Door admin Camera 1"});
    r = ask("admin", SiteProtocol::BookmarkChange, {{"op", "delete"}, {"ids", QVariantList{"BM_2", "BM_2"}}});
    QCOMPARE(r.value("failed").toList(), QVariantList{"BM_2"}); // gone at the first
    QCOMPARE(list("admin", "Loc3", t, t + minute), QStringList());
    // Ids are never given twice.
    r = add("admin", {record("C_3", "Loc3")}, t, t + minute);
    QCOMPARE(r.value("ids").toList(), QVariantList{"BM_4"});

    // The latest of a camera: the latest start first, at most the count asked for; a count that
    // is no whole number from 1 to 100 is refused; a camera the user may not see has none.
    add("admin", {record("C_1", "Loc1")}, t + 2 * minute, t + 3 * minute);  // BM_5
    add("admin", {record("C_1", "Loc1")}, t - minute, t);                    // BM_6: added later, starts earlier
    add("admin", {record("C_1", "Loc1")}, t + 2 * minute, t + 4 * minute);  // BM_7: starts with BM_5
    const auto recent = [&](const QString& user, const char* location, const QVariant& count) {
        const QVariantMap r = ask(user, SiteProtocol::RecentBookmarks, {{"locationID", location}, {"count", count}});
        if (!r.value("error").toString().isEmpty())
            return QStringList{r.value("error").toString()};
        QStringList ids;
        for (const QVariant& v : r.value("bookmarks").toList())
            ids << v.toMap().value("id").toString();
        return ids;
    };
    QCOMPARE(recent("admin", "Loc1", 4), (QStringList{"BM_7", "BM_5", "BM_1", "BM_6"}));
    QCOMPARE(recent("admin", "Loc1", 2), (QStringList{"BM_7", "BM_5"}));
    QCOMPARE(recent("operator", "Loc1", 4), (QStringList{"BM_7", "BM_5", "BM_1", "BM_6"}));
    QCOMPARE(recent("operator", "Loc3", 4), QStringList());
    QCOMPARE(recent("admin", "LocX", 4), QStringList());
    // Both ends of the range passed by one, a fraction, a text that looks like a number, and no
    // count at all. Each has to give the error and no list.
    for (const QVariant& bad : {QVariant(0), QVariant(101), QVariant(2.5), QVariant("4"), QVariant()})
        QVERIFY2(recent("admin", "Loc1", bad) == QStringList{"count is no whole number from 1 to 100"},
                 qPrintable(bad.toString()));
}

void TstSiteServer::eventSearchOfTheStorage_data()
{
    // The rows follow the same scheme as those of eventsOfTheStorage, but this search takes
    // several devices, names its event types by text and can filter by description.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantMap>("query"); // times in seconds after the events' hour, converted below
    QTest::addColumn<QStringList>("events"); // "<start>:<device>:<event type>", seconds after it
    QTest::addColumn<QString>("error");
    const QVariantList c123{"C_1", "C_2", "C_3"};
    // The search id is the same in each row, and the test expects it back, also with a refusal.
    const auto q = [](QVariant devices, QVariant start, QVariant end, QVariant types, QVariant rules = QVariant()) {
        QVariantMap m{{"searchID", 7}, {"devices", devices}, {"start", start}, {"end", end}, {"types", types}};
        if (rules.isValid())
            m.insert("rules", rules);
        return m;
    };
    const auto rule = [](const char* pattern) { return QVariantMap{{"type", "Description"}, {"tagList", pattern}}; };
    const QVariantList both{"MO", "DI"};
    // The full result in order of time across the cameras, not camera by camera. The rows below
    // pick from it by index, so its order must not be changed.
    const QStringList all{"3:C_1:Motion detection", "6:C_1:Camera DI", "7:C_2:Motion detection", "12:C_3:Camera DI",
                          "23:C_1:Motion detection"};
    QTest::newRow("motion and inputs of three cameras") << "admin" << q(c123, 0, 60, both) << all << "";
    QTest::newRow("motion only") << "admin" << q(c123, 0, 60, QVariantList{"MO"})
                                 << QStringList{all[0], all[2], all[4]} << "";
    // The type is named twice, and each event is still listed once.
    QTest::newRow("inputs only") << "admin" << q(c123, 0, 60, QVariantList{"DI", "DI"})
                                 << QStringList{all[1], all[3]} << "";
    QTest::newRow("a camera the operator may not see is left out")
        << "operator" << q(c123, 0, 60, both) << QStringList{all[0], all[1], all[2], all[4]} << "";
    // From 5 to 10 s only the events at 6 and 7 count. The one from 3 to 7 reaches into the window
    // but began before it, and is left out. The timeline's request would list it, so the two do
    // not select alike.
    QTest::newRow("events that start in the window") << "admin" << q(c123, 5, 10, both)
                                                     << QStringList{all[1], all[2]} << "";
    QTest::newRow("across the day databases") << "admin" << q(QVariantList{"C_1"}, -86400, 60, QVariantList{"MO"})
                                              << QStringList{"-86397:C_1:Motion detection", all[0], all[4]} << "";
    QTest::newRow("a description naming a camera")
        << "admin" << q(c123, 0, 60, both, QVariantList{rule(".*(Camera 2).*")}) << QStringList{all[2]} << "";
    QTest::newRow("a description in other case") << "admin" << q(c123, 0, 60, both, QVariantList{rule(".*(camera di).*")})
                                                 << QStringList{all[1], all[3]} << "";
    // Both patterns have to match. Three events are motion, but the one of C_2 lasts 5 s, so "(4
    // s)" leaves the two of C_1. The brackets of the length are escaped, as they would otherwise
    // form a group.
    QTest::newRow("every rule holds")
        << "admin" << q(c123, 0, 60, both, QVariantList{rule(".*(Motion).*"), rule(".*(\\(4 s\\)).*")})
        << QStringList{all[0], all[4]} << "";
    QTest::newRow("types the site's cameras never raise") << "admin" << q(c123, 0, 60, QVariantList{"PIR", "SmartSD"})
                                                          << QStringList() << "";
    QTest::newRow("no devices") << "admin" << q(QVariantList(), 0, 60, both) << QStringList() << "";
    // A station may stand in the list of devices in place of its cameras. This one has none with
    // recorded events here, so the search finds nothing and is no error.
    QTest::newRow("a station's cameras, none recorded") << "admin" << q(QVariantList{"S_2"}, 0, 60, both)
                                                         << QStringList() << "";
    QTest::newRow("an unknown user") << "nobody" << q(c123, 0, 60, both) << QStringList() << "";
    const QString notTimes = "the window's start and end are not whole milliseconds from 0";
    QTest::newRow("devices not a list") << "admin" << q("C_1", 0, 60, both) << QStringList()
                                        << "\"devices\" is not a list";
    // One more than the limit of 1000. Most of these ids belong to no camera, but the number is
    // what is refused.
    QVariantList many;
    for (int i = 0; i < 1001; ++i)
        many.append(QStringLiteral("C_%1").arg(i));
    QTest::newRow("too many devices") << "admin" << q(many, 0, 60, both) << QStringList() << "more than 1000 devices";
    QTest::newRow("a start as text") << "admin" << q(c123, "yesterday", 60, both) << QStringList() << notTimes;
    QTest::newRow("an end before the start") << "admin" << q(c123, 60, 0, both) << QStringList()
                                             << "the window ends before it starts";
    QTest::newRow("a window of 367 days") << "admin" << q(c123, 0, 367 * 86400, both) << QStringList()
                                          << "the window is longer than 366 days";
    QTest::newRow("no types") << "admin" << q(c123, 0, 60, QVariantList()) << QStringList() << "no event types asked for";
    // The first type is valid. One wrong entry is enough to refuse the whole search, and the
    // message names it.
    QTest::newRow("a type by the timeline's name") << "admin" << q(c123, 0, 60, QVariantList{"MO", "motion"})
                                                   << QStringList() << "\"motion\" is no event type";
    QTest::newRow("a type by code") << "admin" << q(c123, 0, 60, QVariantList{1}) << QStringList()
                                    << "\"1\" is no event type";
    QTest::newRow("rules not a list") << "admin" << q(c123, 0, 60, both, rule("x")) << QStringList()
                                      << "\"rules\" is not a list";
    QTest::newRow("four rules") << "admin" << q(c123, 0, 60, both, QVariantList{rule("a"), rule("b"), rule("c"), rule("d")})
                                << QStringList() << "more than 3 rules";
    // The rules are numbered from 1 in the messages, and the first is fine, so the second is the
    // one named.
    QTest::newRow("a rule of another type")
        << "admin" << q(c123, 0, 60, both, QVariantList{rule("a"), QVariantMap{{"type", "SeqNum"}, {"tagList", "1"}}})
        << QStringList() << "rule 2 is not of the type \"Description\"";
    const QString noPattern = "rule 1: \"tagList\" is no pattern of at most 1024 characters";
    // The bracket is not closed, so the text is no regular expression. The same message covers
    // tags that are no text and a pattern that is too long.
    QTest::newRow("a pattern that is none") << "admin" << q(c123, 0, 60, both, QVariantList{rule(".*(a.*")})
                                            << QStringList() << noPattern;
    QTest::newRow("tags as a list")
        << "admin" << q(c123, 0, 60, both, QVariantList{QVariantMap{{"type", "Description"}, {"tagList", QVariantList{"a"}}}})
        << QStringList() << noPattern;
    QTest::newRow("a long pattern")
        << "admin" << q(c123, 0, 60, both, QVariantList{rule(QByteArray(1025, 'a').constData())}) << QStringList()
        << noPattern;
}

// The event search views' search: the engine's events of the cameras the user may see, by time,
// type and description, the oldest first; a request that is no search is refused whole.
void TstSiteServer::eventSearchOfTheStorage()
{
    QFETCH(QString, user);
    QFETCH(QVariantMap, query);
    QFETCH(QStringList, events);
    QFETCH(QString, error);
    // The conversion touches start and end only. The row with a start of "yesterday" therefore
    // reaches the server as it is.
    secondsToUtc(query, m_eventsAt);
    QVariant reply;
    QVERIFY(m_recorded->answer({1, user, QStringLiteral("P"), SiteProtocol::EventSearch, query}, &reply));
    const QVariantMap r = reply.toMap();
    QCOMPARE(r.value("error").toString(), error);
    QCOMPARE(r.value("searchID").toInt(), 7);
    // Holds for the refused rows as well: with an empty list there is nothing that was cut off.
    QCOMPARE(r.value("truncated").toBool(), false);
    QStringList got;
    for (const QVariant& v : r.value("events").toList()) {
        const QVariantMap e = v.toMap();
        got << QStringLiteral("%1:%2:%3")
                   .arg((e.value("timestamp").toLongLong() - m_eventsAt) / kSecond)
                   .arg(e.value("deviceID").toString(), e.value("eventType").toString());
    }
    QCOMPARE(got, events);
    // One row is checked field by field, the rest by the short form. The choice is by the row's
    // name, so renaming the row would silently drop this check.
    if (QByteArray(QTest::currentDataTag()) == "motion only") {
        // A whole row: where, what and when in the server's zone (UTC), and the words a rule matches.
        const QVariantMap first = r.value("events").toList().first().toMap();
        QCOMPARE(first, (QVariantMap{{"stationName", "Root Station"}, {"deviceName", "Camera 1"},
                                     {"eventType", "Motion detection"}, {"time", "2026/01/05 10:00:03"},
                                     {"description", "Motion detection on Camera 1 (4 s)"}, {"deviceID", "C_1"},
                                     {"timestamp", m_eventsAt + 3 * kSecond}, {"type", 1}}));
    }
    // The server without a storage answers the same request with no events.
    QVERIFY(m_server->answer({1, user, QStringLiteral("P"), SiteProtocol::EventSearch, query}, &reply));
    QCOMPARE(reply.toMap().value("events").toList(), QVariantList());
    QCOMPARE(reply.toMap().value("error").toString(), error);
}

// The list of all bookmarks: every bookmark of a camera the user may see, in the order they were
// added, none of the others.
void TstSiteServer::allBookmarksOfTheCamerasTheUserMaySee()
{
    // A new server, because the ids below are expected to begin with BM_1.
    SiteServer server(m_site, &m_loopback);
    const auto ask = [&server](const QString& user, const QString& name, const QVariantMap& payload) {
        QVariant reply;
        return server.answer({1, user, QStringLiteral("P"), name, payload}, &reply) ? reply.toMap() : QVariantMap();
    };
    // Returns the id given, or an empty text if none was, since value(0) of an empty list is
    // harmless. The bookmark is named after its camera id, while the list shows the camera's own
    // name.
    const auto add = [&](const char* camera, const char* location, qint64 start) {
        const QVariantMap r = ask("admin", SiteProtocol::BookmarkChange,
                                  {{"op", "add"}, {"records", QVariantList{QVariantMap{{"CameraID", camera}, {"LocationID", location}}}},
                                   {"start", start}, {"end", start + kSecond}, {"name", camera}});
        return r.value("ids").toList().value(0).toString();
    };
    const auto all = [&](const QString& user) {
        QStringList out;
        for (const QVariant& v : ask(user, SiteProtocol::AllBookmarks, {}).value("bookmarks").toList()) {
            const QVariantMap b = v.toMap();
            out << b.value("id").toString() + " " + b.value("cameraName").toString() + " " + b.value("creator").toString();
        }
        return out;
    };
    QCOMPARE(all("admin"), QStringList());
    QCOMPARE(add("C_3", "Loc3", m_eventsAt), QStringLiteral("BM_1"));
    // This one starts a day before the first and still stands second in the list. The order is
    // that of adding and not that of time.
    QCOMPARE(add("C_1", "Loc1", m_eventsAt - kDay), QStringLiteral("BM_2"));
    QCOMPARE(add("C_2", "Loc2", m_eventsAt), QStringLiteral("BM_3"));
    QCOMPARE(all("admin"), (QStringList{"BM_1 Camera 3 admin", "BM_2 Camera 1 admin", "BM_3 Camera 2 admin"}));
    // BM_1 belongs to C_3 and is left out for the operator. The others keep their order, and who
    // made them does not matter.
    QCOMPARE(all("operator"), (QStringList{"BM_2 Camera 1 admin", "BM_3 Camera 2 admin"}));
    QCOMPARE(all("nobody"), QStringList());
    ask("admin", SiteProtocol::BookmarkChange, {{"op", "delete"}, {"ids", QVariantList{"BM_2"}}});
    QCOMPARE(all("operator"), QStringList{"BM_3 Camera 2 admin"});
}

// A search that finds more than the views list answers the 5000 oldest and says that it found more.
void TstSiteServer::eventSearchListsAtMost5000()
{
    // A folder of its own within the same temporary one. Written into the shared storage, these
    // thousands of events would appear in the results of the other cases.
    const QString folder = m_dir.filePath(QStringLiteral("many"));
    const QString media = SiteStorage::mediaFolder(folder);
    QVERIFY(QDir().mkpath(media) && recorder_program::MakeDatabases(QFile::encodeName(folder).toStdString()));
    {
        // The inner block ends the writing storage before the server below is given the folder.
        SiteStorage storage(folder);
        QString error;
        QVERIFY2(storage.open(&error), qPrintable(error));
        Zerc_ManageStorage(storage.database(), eZercStorageAdd, QFile::encodeName(media).constData(), nullptr);
        t_zerc_loc_handle* location = storage.openLocation(QStringLiteral("C_1"), ZERC_LOC_OPEN_RECORDING, &error);
        QVERIFY2(location, qPrintable(error));
        // Motion of a second every two seconds, handed over a local day at a time (the day
        // databases follow this machine's days), not one by one: one write each takes minutes.
        std::vector<TZERC_EVENT_RESULT> day;
        qint64 sc = 0;
        // Each event points to these bytes and does not copy them, so they must live until the
        // events have been handed over. Declared outside the loop, they do.
        const QByteArray length = QByteArray::number(kSecond);
        // Events have the numbers 0 to 5000, which makes 5001, one more than the list may hold.
        // The turn with 5001 makes no event; it is there to hand over what is left. A failed
        // hand-over ends the loop through sc.
        for (int i = 0; i <= 5001 && sc == 0; ++i) {
            const qint64 t = m_eventsAt + i * 2 * kSecond;
            const QDate date = QDateTime::fromMSecsSinceEpoch(t).date();
            // Hands over when the list is finished, or when the local date of this event differs
            // from that of the one before. The test comes before the event is added, so the new
            // day's first event goes into the next batch. The first turn is skipped because the
            // vector is empty.
            if (!day.empty() && (i == 5001 || QDateTime::fromMSecsSinceEpoch(m_eventsAt + (i - 1) * 2 * kSecond).date() != date)) {
                sc = Zerc_InputEvents(location, uint32_t(day.size()), day.data());
                day.clear();
            }
            if (i == 5001)
                break;
            // The braces set every field to zero, and only those that matter here are filled in.
            TZERC_EVENT_RESULT e{};
            e.wSize = ZERC_SIZE_EVENT_RESULT;
            // Splits the time: t / 1000 are the seconds and t % 1000 the milliseconds, which are 0
            // for these events as they lie two whole seconds apart. The offset from UTC is that of
            // the event's own time, so a change of the clocks in between is respected.
            e.tRecordTime.dwSec = uint32_t(t / 1000);
            e.tRecordTime.dwMSec = uint32_t(t % 1000);
            e.tRecordTime.nTimeZoneOffset = QDateTime::fromMSecsSinceEpoch(t).offsetFromUtc();
            e.tRecordTime.bOffsetFormGiven = 1;
            e.tCameraTime = e.tRecordTime;
            e.dwEventID = 1;
            e.pszValue = length.constData();
            day.push_back(e);
        }
        // Closed before the result is checked. QCOMPARE returns from the function on failure, and
        // the location would stay open.
        Zerc_CloseLocation(&location);
        QCOMPARE(sc, qint64(0));
    }
    SiteServer server(m_site, &m_loopback);
    server.setStorage(folder);
    // Varies just the end of the window, so the two searches below differ in the number of events
    // and in nothing else.
    const auto search = [&](qint64 end) {
        QVariant reply;
        server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::EventSearch,
                       QVariantMap{{"devices", QVariantList{"C_1"}}, {"start", m_eventsAt}, {"end", end},
                                   {"types", QVariantList{"MO"}}}},
                      &reply);
        return reply.toMap();
    };
    // The window covers all 5001 events. The first 5000 are listed, numbers 0 to 4999, so the last
    // one shown starts at 4999 × 2 s, and the flag says that there was more.
    QVariantMap r = search(m_eventsAt + 5001 * 2 * kSecond);
    QCOMPARE(r.value("error").toString(), QString());
    QList<QVariant> rows = r.value("events").toList();
    QCOMPARE(rows.size(), 5000);
    QCOMPARE(r.value("truncated").toBool(), true);
    QCOMPARE(rows.first().toMap().value("timestamp").toLongLong(), m_eventsAt);
    QCOMPARE(rows.last().toMap().value("timestamp").toLongLong(), m_eventsAt + 4999 * 2 * kSecond);
    // Exactly 5000 is all of them.
    r = search(m_eventsAt + 4999 * 2 * kSecond);
    QCOMPARE(r.value("events").toList().size(), 5000);
    QCOMPARE(r.value("truncated").toBool(), false);
}

// C_4 is the site's PTZ camera: its presets and patrols in the site's order, whether its cells start
// with PTZ on; nothing of a camera without PTZ, one the user may not see or none.
void TstSiteServer::ptzListsAndSettingsOfACamera_data()
{
    // The first list joins token and name, the second also the place, which counts from 1.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("nodeID");
    QTest::addColumn<QStringList>("presets"); // "token name"
    QTest::addColumn<QStringList>("patrols"); // "index token name"
    // PS_3 comes before PS_1 and PS_2: this is the order in the site file, and sorting by token or
    // by name would fail here.
    const QStringList presets{"PS_3 Gate", "PS_1 Car park", "PS_2 Entrance"};
    const QStringList patrols{"1 PR_1 Perimeter", "2 PR_2 Loading bay"};
    QTest::newRow("the PTZ camera") << "admin" << "C_4" << presets << patrols;
    QTest::newRow("a directory user") << "CORP\\jdoe" << "C_4" << presets << patrols;
    QTest::newRow("a camera without PTZ") << "admin" << "C_1" << QStringList() << QStringList();
    QTest::newRow("a camera the operator may not see") << "operator" << "C_4" << QStringList() << QStringList();
    QTest::newRow("no such camera") << "admin" << "C_404" << QStringList() << QStringList();
}

void TstSiteServer::ptzListsAndSettingsOfACamera()
{
    QFETCH(QString, user);
    QFETCH(QString, nodeID);
    QFETCH(QStringList, presets);
    QFETCH(QStringList, patrols);
    // Puts the returned node id first and then the entries, so that one comparison checks both.
    // The index is written only where an entry has one, and so appears for patrols and not for
    // presets.
    const auto entries = [&](const QString& request, const char* list) {
        const QVariantMap r = ask(user, request, {{"nodeID", nodeID}}).toMap();
        QStringList out{r.value("nodeID").toString()};
        for (const QVariant& v : r.value(list).toList()) {
            const QVariantMap e = v.toMap();
            out << (e.contains("index") ? e.value("index").toString() + " " : QString()) + e.value("token").toString()
                       + " " + e.value("name").toString();
        }
        return out;
    };
    QCOMPARE(entries(SiteProtocol::PtzPresets, "presets"), QStringList{nodeID} + presets);
    QCOMPARE(entries(SiteProtocol::PtzPatrols, "patrols"), QStringList{nodeID} + patrols);
    const QVariantMap settings = ask(user, SiteProtocol::PtzSettings, {{"nodeID", nodeID}}).toMap();
    QCOMPARE(settings.value("nodeID").toString(), nodeID);
    // Compared as a variant, so the key must be there with false. That holds in each row, also for
    // a camera the user may not see and for one that does not exist.
    QCOMPARE(settings.value("defaultOn"), QVariant(false));
}

// The camera model carries what the PTZ camera can do; the other cameras carry none of it.
void TstSiteServer::ptzCapabilitiesInTheTopology()
{
    // Taken straight from the description without a server, as nothing here depends on the media
    // address.
    const QVariantMap models = SiteTopology::models(m_site.topology("admin"));
    QHash<QString, QVariantMap> cameras;
    for (const QVariant& v : models.value("camera").toMap().value("items").toList())
        cameras.insert(v.toMap().value("idRole").toString(), v.toMap());
    const QStringList roles{"suppMechPtzRole", "supportZoomModuleRole", "suppZoomRole",
                            "suppFocusRole",   "suppIrisRole",          "suppAutoTrackingRole",
                            "supportWasherRole"};
    // C_4 must have each of the keys as true, and C_1 must not have them at all; a key with false
    // would fail for C_1.
    for (const QString& role : roles) {
        QVERIFY2(cameras.value("C_4").value(role) == QVariant(true), qPrintable(role));
        QVERIFY2(!cameras.value("C_1").contains(role), qPrintable(role));
    }
    // the lists are asked for, not sent with the topology
    for (const QVariant& v : m_site.topology("admin").value("cameras").toList())
        if (v.toMap().value("nodeID") == "C_4")
            QCOMPARE(v.toMap().value("ptz").toMap().keys(),
                     (QStringList{"focus", "iris", "panTilt", "tracking", "washer", "zoom", "zoomModule"}));
    // The device tree's record offers area PTZ (switched on) of the one fisheye camera that has it.
    QHash<QString, QVariantMap> tree;
    // The tree's nesting is not known here, so this goes through any list and any map it meets. It
    // hides the function of the same name at the top of the file, which follows the "items" and
    // "children" keys only.
    std::function<void(const QVariant&)> walk = [&](const QVariant& v) {
        if (v.userType() == QMetaType::QVariantList) {
            for (const QVariant& e : v.toList())
                walk(e);
        } else if (v.userType() == QMetaType::QVariantMap) {
            const QVariantMap m = v.toMap();
            // A map that has both keys is a record of the tree and is kept under its id. Its
            // values are walked all the same, since the children are inside it.
            if (m.contains("nodeTypeRole") && m.contains("idRole"))
                tree.insert(m.value("idRole").toString(), m);
            for (const QVariant& e : m)
                walk(e);
        }
    };
    walk(models.value("standardTopology"));
    // Needed before the checks for absent keys. value() of an id that was not collected gives an
    // empty map, which contains no key, and those checks would pass for a camera that was never
    // found.
    QVERIFY(tree.contains("C_20") && tree.contains("C_21") && tree.contains("C_4"));
    for (const char* role : {"supPPTZRole", "isPPTZEnabledRole"}) {
        QCOMPARE(tree.value("C_20").value(role), QVariant(true));
        QVERIFY2(!tree.value("C_21").contains(role) && !tree.value("C_4").contains(role), role);
    }
}

// Each command checked against the camera, the user and its arguments; an accepted one is kept as
// the camera's last and says what the camera reports.
void TstSiteServer::ptzCommands_data()
{
    // An accepted command has an empty error. Status and patrol are what the camera then reports;
    // commands that change no lasting state report nothing.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("nodeID");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("error"); // "" accepted
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("patrol");
    // The list covers the kinds of refusal one by one: the range and type of a speed, the number
    // of arguments, unknown presets and patrols, what the camera can do and who may see it. An
    // argument that is itself a list is wrapped in a QVariant, so that it counts as one argument
    // and is not taken for the argument list.
    const struct { const char* what; const char* user; const char* node; const char* command; QVariantList args;
                   const char* error; const char* status; const char* patrol; } rows[] = {
        {"home", "admin", "C_4", "moveToHome", {}, "", "", ""},
        {"steer", "admin", "C_4", "continuousPanTilt", {56, -3, 56}, "", "", ""},
        {"stop steering", "admin", "C_4", "stopContinuousPanTilt", {}, "", "", ""},
        {"a preset by its token", "admin", "C_4", "moveToPreset", {"PS_2"}, "", "", ""},
        {"a preset by name and token", "admin", "C_4", "moveToPresetName", {"Gate", "PS_3"}, "", "", ""},
        {"a patrol", "admin", "C_4", "startPatrol", {"PR_1"}, "", "patrolStarted", "PR_1"},
        {"a patrol by its place", "admin", "C_4", "startPatrolName", {1, 2, "PR_2"}, "", "patrolStarted", "PR_2"},
        {"the patrol stopped", "admin", "C_4", "stopPatrol", {"PR_2"}, "", "patrolStopped", "PR_2"},
        {"auto pan", "admin", "C_4", "startPan", {}, "", "panStarted", ""},
        {"auto pan stopped", "admin", "C_4", "stopPan", {}, "", "panStopped", ""},
        {"tracking", "admin", "C_4", "startTrack", {}, "", "trackStarted", ""},
        {"zoom", "admin", "C_4", "zoomIn", {4}, "", "", ""},
        {"focus speed", "admin", "C_4", "setFocusSpeed", {3}, "", "", ""},
        {"iris", "admin", "C_4", "setIrisAuto", {}, "", "", ""},
        {"a speed past the range", "admin", "C_4", "continuousPanTilt", {128, 0, 56},
         "pan and tilt are whole numbers from -127 to 127, the speed from 0 to 127", "", ""},
        {"a speed as text", "admin", "C_4", "zoomOut", {"7"}, "the speed is a whole number from 0 to 127", "", ""},
        {"a part of a speed", "admin", "C_4", "zoomOut", {1.5}, "the speed is a whole number from 0 to 127", "", ""},
        {"arguments missing", "admin", "C_4", "continuousPanTilt", {1, 1}, "continuousPanTilt takes 3 arguments", "", ""},
        {"a preset of none", "admin", "C_4", "moveToPreset", {"PS_9"}, "no such preset", "", ""},
        {"a preset named by a wrong token", "admin", "C_4", "moveToPresetName", {"Gate", "Gate"}, "no such preset", "", ""},
        {"a patrol of none", "admin", "C_4", "startPatrol", {"PS_1"}, "no such patrol", "", ""},
        {"an unknown command", "admin", "C_4", "selfDestruct", {}, "unknown command", "", ""},
        {"a camera without PTZ", "admin", "C_1", "moveToHome", {}, "the camera cannot do that", "", ""},
        {"a camera the operator may not see", "operator", "C_4", "moveToHome", {}, "no such camera", "", ""},
        {"no such camera", "admin", "C_404", "moveToHome", {}, "no such camera", "", ""},
        {"a circle on the fisheye picture", "admin", "C_20", "setPanoramicPTZ",
         {QVariantMap{{"x", 240}, {"y", 180}, {"radius", 30}, {"width", 480}, {"height", 360},
                      {"resolution", QVariantList{960, 720}}, {"stretch", true}}}, "", "", ""},
        {"a rectangle on the panorama", "admin", "C_20", "setPanoramicPTZ",
         {QVariantMap{{"position", QVariantList{0.5, 0.25}}, {"radius", 0.125}, {"videoSize", QVariantList{480, 360}},
                      {"bStretch", true}}}, "", "", ""},
        {"an area without its radius", "admin", "C_20", "setPanoramicPTZ", {QVariantMap{{"x", 240}, {"y", 180}}},
         "the area is a map with its radius", "", ""},
        {"an area of words", "admin", "C_20", "setPanoramicPTZ", {QVariantMap{{"x", "left"}, {"radius", 30}}},
         "the area's x is no number", "", ""},
        {"an area given as a list", "admin", "C_20", "setPanoramicPTZ", QVariantList{QVariant(QVariantList{240, 180, 30})},
         "the area is a map with its radius", "", ""},
        {"area PTZ of a camera without it", "admin", "C_4", "setPanoramicPTZ", {QVariantMap{{"radius", 30}}},
         "the camera cannot do that", "", ""},
        {"a motion of the fisheye camera", "admin", "C_20", "moveToHome", {}, "the camera cannot do that", "", ""},
        {"the wiper", "admin", "C_4", "setWasherStatusOn", {}, "", "", ""},
        {"the wiper of a camera without one", "admin", "C_20", "setWasherStatusOn", {}, "the camera cannot do that", "", ""},
        {"the wiper with arguments", "admin", "C_4", "setWasherStatusOn", {true}, "setWasherStatusOn takes 0 arguments", "", ""},
    };
    for (const auto& r : rows)
        QTest::newRow(r.what) << r.user << r.node << r.command << r.args << r.error << r.status << r.patrol;
}

void TstSiteServer::ptzCommands()
{
    QFETCH(QString, user);
    QFETCH(QString, nodeID);
    QFETCH(QString, command);
    QFETCH(QVariantList, args);
    QFETCH(QString, error);
    QFETCH(QString, status);
    QFETCH(QString, patrol);
    // The rows share one server, so the camera may have a command from an earlier row. This
    // remembers it, and a refused command must leave it in place.
    const QVariantMap before = m_server->lastPtzCommand(nodeID);
    const QVariantMap r =
        ask(user, SiteProtocol::PtzCommand, {{"nodeID", nodeID}, {"stream", 2}, {"command", command}, {"args", args}}).toMap();
    QCOMPARE(r.value("error").toString(), error);
    QCOMPARE(r.value("accepted").toBool(), error.isEmpty());
    QCOMPARE(r.value("command").toString(), command);
    QCOMPARE(r.value("status").toString(), status);
    QCOMPARE(r.value("patrol").toString(), patrol);
    const QVariantMap last = m_server->lastPtzCommand(nodeID);
    // The kept entry has the user, the stream, the command and its arguments as sent. Commands
    // that report no status, like a zoom, are checked through this alone.
    if (error.isEmpty())
        QCOMPARE(last, (QVariantMap{{"user", user}, {"stream", 2}, {"command", command}, {"args", args}}));
    else
        QCOMPARE(last, before);
}

// Steering needs the user's PTZ right as well as the camera.
void TstSiteServer::ptzCommandsNeedTheRight()
{
    QFile file(KESL_SITE_FILE);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The user is altered in the parsed JSON and the text is then built again, so the description
    // goes through the same parser as the site file.
    QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray users = doc.value("users").toArray();
    for (int i = 0; i < users.size(); ++i) {
        QJsonObject u = users[i].toObject();
        if (u.value("name") != "operator")
            continue;
        // The operator does not see C_4 in the site file. Without this change the refusal would be
        // "no such camera", and the right would not be reached.
        u.insert("cameras", QJsonArray{"C_4"});
        QJsonArray rights;
        // Copies the permissions except 16, the one whose lack makes the server refuse the command
        // below. The others stay, so the user is otherwise the same.
        for (const QJsonValue& p : u.value("permissions").toArray())
            if (p.toInt() != 16)
                rights.append(p);
        u.insert("permissions", rights);
        // u is a copy, as JSON values are handed out by value. It has to be written back into the
        // array, and the array into the document, or the change is lost.
        users[i] = u;
    }
    doc.insert("users", users);
    SiteDescription site;
    QCOMPARE(site.parse(QJsonDocument(doc).toJson()), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    QVariant reply;
    QVERIFY(server.answer({1, "operator", "P", SiteProtocol::PtzCommand,
                           QVariantMap{{"nodeID", "C_4"}, {"stream", 1}, {"command", "moveToHome"}, {"args", QVariantList()}}},
                          &reply));
    QCOMPARE(reply.toMap().value("error").toString(), QString("not allowed"));
    // No command is kept for the camera, so the refusal came before anything was passed on. The
    // server is new, which is why the entry is empty.
    QVERIFY(server.lastPtzCommand("C_4").isEmpty());
    // the camera's lists are still the operator's to see
    QVERIFY(server.answer({2, "operator", "P", SiteProtocol::PtzPresets, QVariantMap{{"nodeID", "C_4"}}}, &reply));
    QCOMPARE(reply.toMap().value("presets").toList().size(), 3);
}

namespace {
// The level a levels answer gives an input or output (-1: not listed).
int levelOf(const QVariant& reply, const QString& id)
{
    // Three results are needed: a low level and an input that is not listed are different things,
    // and the cases for users who may not see a camera look for the -1.
    for (const QVariant& v : reply.toMap().value("states").toList())
        if (v.toMap().value("id").toString() == id)
            return v.toMap().value("rising").toBool() ? 1 : 0;
    return -1;
}

// The value a list of model records gives the row of that id under `key`, at any depth (-1: none).
int rowValue(const QVariantList& rows, const QString& id, const QString& key)
{
    // Looks at a row and then below it before going on to the next, and stops at the first match.
    // A row that is found but lacks the key gives 0, like a low level.
    for (const QVariant& v : rows) {
        const QVariantMap row = v.toMap();
        if (row.value("idRole").toString() == id)
            return row.value(key).toInt();
        const int below = rowValue(row.value("children").toMap().value("items").toList(), id, key);
        if (below >= 0)
            return below;
    }
    return -1;
}

// The site description with C_1 raising the alarm "Door input" of a second every two seconds, and the operator
// seeing C_2 alone.
QByteArray siteWithFastAlarms()
{
    // If the file cannot be opened an empty text is returned. It is not a valid description, so
    // the parse in the calling case fails with a message.
    QFile file(KESL_SITE_FILE);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray cameras = doc.value("cameras").toArray();
    for (int i = 0; i < cameras.size(); ++i) {
        QJsonObject c = cameras[i].toObject();
        // The id in the site file is counted within its station, so other stations have a C_1 as
        // well. Only the one of the server itself is changed.
        if (c.value("id") != "C_1" || !c.value("station").toString().isEmpty())
            continue;
        QJsonObject media = c.value("media").toObject();
        // Replaces the camera's schedule: an alarm at each even second that lasts one second. The
        // input is thus high half of the time, and a case that waits for a change has to wait just
        // a short while.
        media.insert("events", QJsonArray{QJsonObject{{"type", "alarm"}, {"everySeconds", 2}, {"atSecond", 0},
                                                      {"lengthSeconds", 1}, {"raises", "Door input"}}});
        c.insert("media", media);
        cameras[i] = c;
    }
    doc.insert("cameras", cameras);
    QJsonArray users = doc.value("users").toArray();
    for (int i = 0; i < users.size(); ++i) {
        QJsonObject u = users[i].toObject();
        // Leaves the operator a camera other than C_1, so that the same description also shows
        // what a user without access to it gets.
        if (u.value("name") == "operator")
            u.insert("cameras", QJsonArray{"C_2"});
        users[i] = u;
    }
    doc.insert("users", users);
    return QJsonDocument(doc).toJson();
}
} // namespace

// A client sets a digital output high or low (its device, and its index + 1): the server keeps the
// level for the run, and both its levels answer and a later topology (the device's rows and the
// logical tree's) give it. No such output, or a level that is no flag, is refused and changes none.
void TstSiteServer::outputsKeptForTheRun_data()
{
    // An empty output marks a refused request. The tree row is the other name of the same output
    // in the logical tree, and is empty for a device the tree does not show.
    QTest::addColumn<QString>("cameraId");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("rising");
    QTest::addColumn<QString>("output"); // the output set, or empty when refused
    QTest::addColumn<QString>("treeRow"); // the logical tree's row of it (empty: none)
    // Inputs and outputs of a device are numbered in one row from 1. C_1 has its input as 1 and
    // its output as 2, so 2 means C_1_DO_1, and 1 is refused below because an input cannot be set.
    QTest::newRow("a camera's output low") << "C_1" << QVariant(2) << QVariant(false) << "C_1_DO_1" << "LT_DO_1";
    // Each row has a new server on which the output is high already. Setting it high again is
    // accepted and signalled like a change.
    QTest::newRow("and high again") << "C_1" << QVariant(2) << QVariant(true) << "C_1_DO_1" << "LT_DO_1";
    QTest::newRow("an external device's") << "E_1" << QVariant(2) << QVariant(false) << "E_1_DO_1" << "";
    // the program's output control sends the output's node id whole as the camera part
    QTest::newRow("by the output's node id") << "C_1_DO_1" << QVariant(2) << QVariant(false) << "C_1_DO_1" << "LT_DO_1";
    QTest::newRow("by the input's node id") << "C_1_DI_1" << QVariant(2) << QVariant(false) << "C_1_DO_1" << "LT_DO_1";
    QTest::newRow("the camera's input by its number") << "C_1" << QVariant(1) << QVariant(false) << "" << "";
    QTest::newRow("a number past its outputs") << "C_1" << QVariant(3) << QVariant(false) << "" << "";
    QTest::newRow("a camera without outputs") << "C_2" << QVariant(2) << QVariant(false) << "" << "";
    QTest::newRow("a level that is no flag") << "C_1" << QVariant(2) << QVariant("low") << "" << "";
    QTest::newRow("a number that is no number") << "C_1" << QVariant("two") << QVariant(false) << "" << "";
}

void TstSiteServer::outputsKeptForTheRun()
{
    QFETCH(QString, cameraId);
    QFETCH(QVariant, number);
    QFETCH(QVariant, rising);
    QFETCH(QString, output);
    QFETCH(QString, treeRow);
    // The level is kept by the server, so a shared one would pass it on to the next row and to
    // other cases.
    SiteServer server(m_site, &m_loopback);
    auto ask = [&server](const QString& name, const QVariantMap& payload) {
        QVariant reply;
        server.answer({1, QStringLiteral("admin"), QString(), name, payload}, &reply);
        return reply;
    };
    // Kept whole and not just for the outputs below: after a refusal the entire answer must be the
    // same as this one.
    const QVariant before = ask(SiteProtocol::InputsOutputs, {});
    QCOMPARE(levelOf(before, "C_1_DO_1"), 1); // as the description has it
    QCOMPARE(levelOf(before, "E_1_DO_1"), 1);
    QSignalSpy set(&server, &SiteServer::outputSet);
    const QVariantMap reply = ask(SiteProtocol::SetOutput, {{"cameraId", cameraId}, {"number", number},
                                                            {"rising", rising}, {"relayPath", QString()}})
                                  .toMap();
    QCOMPARE(reply.value("success").toBool(), !output.isEmpty());
    // The device and the number are returned as sent, not as resolved. A request by the input's
    // node id still gets that id back, while "output" names what was really set.
    QCOMPARE(reply.value("deviceId").toString(), cameraId);
    QCOMPARE(reply.value("number"), number);
    const QVariant after = ask(SiteProtocol::InputsOutputs, {});
    // For a refusal there has to be a reason, no signal and unchanged levels. The return keeps the
    // checks of the accepted rows from running with an empty id.
    if (output.isEmpty()) {
        QVERIFY(!reply.value("error").toString().isEmpty());
        QCOMPARE(set.count(), 0);
        QCOMPARE(after, before);
        return;
    }
    const int level = rising.toBool() ? 1 : 0;
    QCOMPARE(reply.value("output").toString(), output);
    QCOMPARE(set.count(), 1);
    QCOMPARE(levelOf(after, output), level);
    const QVariantMap topology = ask(SiteProtocol::Topology, {}).toMap();
    // An output can belong to a camera or to an external device, and the topology has these in two
    // lists. Joined, they can be searched without asking which kind the row is about.
    QVariantList devices = topology.value("cameraInputsOutputs").toList() + topology.value("externalDevices").toList();
    QCOMPARE(rowValue(devices, output, "valueRole"), level);
    // The logical tree has its own copy of the level under another key. It must follow too, where
    // the output has a row there.
    if (!treeRow.isEmpty())
        QCOMPARE(rowValue(topology.value("logicalTreeExtras").toList(), treeRow, "didoValueRole"), level);
}

// A camera's first input is high while an alarm of its event schedule lasts: over a schedule of one
// alarm a second every two seconds, the levels answer gives both levels within a few seconds; an
// output of a camera the user may not see is not the user's to list or set.
void TstSiteServer::cameraInputFollowsItsAlarms()
{
    SiteDescription site;
    QCOMPARE(site.parse(siteWithFastAlarms()), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    // Collects the levels seen. If the input were not listed, -1 would get into the set, which
    // could then never equal {0, 1}, and the wait would run out.
    QSet<int> seen;
    // The condition is evaluated again and again until it holds, each time with a new request. The
    // extra parentheses keep the commas inside the lambda from being taken as separators of the
    // macro's arguments.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 QVariant reply;
                                 server.answer({1, "admin", "P", SiteProtocol::InputsOutputs, {}}, &reply);
                                 seen.insert(levelOf(reply, "C_1_DI_1"));
                                 return seen == QSet<int>{0, 1};
                             }()),
                             30000);
    // the operator sees neither C_1's input nor its output, nor may set it; the station's are everyone's
    QVariant reply;
    server.answer({1, "operator", "P", SiteProtocol::InputsOutputs, {}}, &reply);
    QCOMPARE(levelOf(reply, "C_1_DI_1"), -1);
    QCOMPARE(levelOf(reply, "C_1_DO_1"), -1);
    // The station's input is listed for the operator with level 0. This shows that the two -1
    // above come from the rights on C_1 and not from an empty answer.
    QCOMPARE(levelOf(reply, "S_1_DI_1"), 0);
    server.answer({1, "operator", "P", SiteProtocol::SetOutput,
                   QVariantMap{{"cameraId", "C_1"}, {"number", 2}, {"rising", false}, {"relayPath", ""}}},
                  &reply);
    QVERIFY(!reply.toMap().value("success").toBool());
    // Asked as the administrator, since the operator's answer would not list the output. It is
    // still high, as described.
    server.answer({1, "admin", "P", SiteProtocol::InputsOutputs, {}}, &reply);
    QCOMPARE(levelOf(reply, "C_1_DO_1"), 1);
}


// The alarm entries of the cameras' schedules that name the rule they raise raise live alarms while the
// server runs: a client asking what came
// after the last serial it saw gets each once, as an unhandled alarm of the camera's input that
// sounds; stopping its sound silences it; muting its timecard silences it and the alarms it raises
// for that while. A user who may not see the camera gets none.
void TstSiteServer::liveAlarmsRaisedByTheSchedule()
{
    SiteDescription site;
    QCOMPARE(site.parse(siteWithFastAlarms()), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    auto ask = [&server](const QString& user, const QString& name, const QVariantMap& payload) {
        QVariant reply;
        server.answer({1, user, QStringLiteral("P"), name, payload}, &reply);
        return reply.toMap();
    };
    // from now on: none yet
    const QVariantMap start = ask("admin", SiteProtocol::LiveAlarms, {{"after", -1}});
    QCOMPARE(start.value("alarms").toList(), QVariantList());
    const int last = start.value("last").toInt();
    QVariantList raised;
    // The assignment inside the condition keeps the answer that ended the wait, so the lines below
    // look at the same alarms and need not ask again.
    QTRY_VERIFY_WITH_TIMEOUT(!(raised = ask("admin", SiteProtocol::LiveAlarms, {{"after", last}})
                                             .value("alarms").toList()).isEmpty(),
                             30000);
    const QVariantMap first = raised.first().toMap();
    // Serials have no gaps: the first alarm after the starting point is the next number. That lets
    // a client see that it missed nothing.
    QCOMPARE(first.value("serial").toInt(), last + 1);
    QCOMPARE(first.value("name").toString(), QStringLiteral("Door input"));
    QCOMPARE(first.value("source").toString(), QStringLiteral("C_1"));
    QCOMPARE(first.value("eventType").toString(), QStringLiteral("DI"));
    QCOMPARE(first.value("status").toString(), QStringLiteral("New"));
    QCOMPARE(first.value("timecardId").toString(), QStringLiteral("TC_C_1_DI"));
    QVERIFY(first.value("sounding").toBool());
    // raised on the schedule: a whole even second
    QCOMPARE(first.value("atMs").toLongLong() % 2000, 0);
    const QString id = first.value("alarmId").toString();
    // each once
    const int newest = raised.last().toMap().value("serial").toInt();
    for (const QVariant& a : ask("admin", SiteProtocol::LiveAlarms, {{"after", newest}}).value("alarms").toList())
        QVERIFY(a.toMap().value("serial").toInt() > newest);
    // one of the unhandled alarms, and not the operator's
    bool listed = false;
    // Goes through the general list of alarms, where the live one has to stand under the same id.
    for (const QVariant& a : ask("admin", SiteProtocol::Alarms, {}).value("alarms").toList())
        listed = listed || a.toMap().value("alarmId") == id;
    QVERIFY(listed);
    QCOMPARE(ask("operator", SiteProtocol::LiveAlarms, {{"after", last}}).value("alarms").toList(), QVariantList());

    const QVariantMap stopped = ask("admin", SiteProtocol::AlarmSound, {{"op", "stop"}, {"alarmId", id}});
    QVERIFY2(stopped.value("success").toBool(), qPrintable(stopped.value("error").toString()));
    QCOMPARE(stopped.value("alarmIds").toList(), QVariantList{id});
    // Stopping the sound leaves the alarm in the list; just its sounding flag goes off. If the
    // alarm were not listed the loop would check nothing, but it was found in that list above.
    for (const QVariant& a : ask("admin", SiteProtocol::Alarms, {}).value("alarms").toList())
        if (a.toMap().value("alarmId") == id)
            QVERIFY(!a.toMap().value("sounding").toBool());

    const QVariantMap muted =
        ask("admin", SiteProtocol::AlarmSound, {{"op", "mute"}, {"timecards", QStringList{"TC_C_1_DI"}}, {"seconds", 600}});
    QVERIFY2(muted.value("success").toBool(), qPrintable(muted.value("error").toString()));
    // Read after muting, so the alarms waited for next are ones raised while the timecard is
    // silent.
    const int mutedAt = ask("admin", SiteProtocol::LiveAlarms, {{"after", -1}}).value("last").toInt();
    QVariantList later;
    QTRY_VERIFY_WITH_TIMEOUT(!(later = ask("admin", SiteProtocol::LiveAlarms, {{"after", mutedAt}})
                                           .value("alarms").toList()).isEmpty(),
                             30000);
    // The new alarms are raised as before and reach the client, but without sound. The mute of 600
    // s is much longer than the wait of at most 30 s.
    for (const QVariant& a : later)
        QVERIFY2(!a.toMap().value("sounding").toBool(), qPrintable(a.toMap().value("alarmId").toString()));
    // Muting also reaches back: alarms of this timecard that were sounding before must be silent
    // now, not just those raised since.
    for (const QVariant& a : ask("admin", SiteProtocol::Alarms, {}).value("alarms").toList())
        if (a.toMap().value("timecardId") == "TC_C_1_DI")
            QVERIFY2(!a.toMap().value("sounding").toBool(), qPrintable(a.toMap().value("alarmId").toString()));
}

// Sound requests the server cannot take change nothing and say why.
void TstSiteServer::refusedAlarmSounds_data()
{
    // The operation, the alarm's id, the form of the timecards and the seconds each have a row.
    // The mute may last up to a day, so 86401 s is one too many, and 0 is too few.
    QTest::addColumn<QVariantMap>("request");
    QTest::newRow("another operation") << QVariantMap{{"op", "ring"}, {"alarmId", "AL_1"}};
    QTest::newRow("no such alarm") << QVariantMap{{"op", "stop"}, {"alarmId", "AL_404"}};
    QTest::newRow("timecards no list") << QVariantMap{{"op", "mute"}, {"timecards", "TC_1"}, {"seconds", 60}};
    QTest::newRow("no seconds") << QVariantMap{{"op", "mute"}, {"timecards", QStringList{"TC_1"}}, {"seconds", 0}};
    QTest::newRow("more than a day") << QVariantMap{{"op", "mute"}, {"timecards", QStringList{"TC_1"}}, {"seconds", 86401}};
    QTest::newRow("seconds no number") << QVariantMap{{"op", "mute"}, {"timecards", QStringList{"TC_1"}}, {"seconds", "soon"}};
}

void TstSiteServer::refusedAlarmSounds()
{
    QFETCH(QVariantMap, request);
    SiteServer server(m_site, &m_loopback);
    QVariant reply;
    QVERIFY(server.answer({1, "admin", "P", SiteProtocol::AlarmSound, request}, &reply));
    QVERIFY(!reply.toMap().value("success").toBool());
    QVERIFY(!reply.toMap().value("error").toString().isEmpty());
    // AL_1 of the description still sounds
    QVERIFY(server.answer({1, "admin", "P", SiteProtocol::Alarms, {}}, &reply));
    bool sounding = false;
    for (const QVariant& a : reply.toMap().value("alarms").toList())
        sounding = sounding || (a.toMap().value("alarmId") == "AL_1" && a.toMap().value("sounding").toBool());
    QVERIFY(sounding);
}

void TstSiteServer::recordingRulesOfAMoment_data()
{
    QTest::addColumn<QVariantMap>("query");
    // the locations answered, each with the names of its rules; or the refusal
    QTest::addColumn<QStringList>("answered");
    QTest::addColumn<QString>("refusal");
    // The moment from which the rules of C_1 apply. The rows go to it, just before it and a little
    // after it.
    const qint64 since = QDateTime::fromString("2026-01-05T09:00:00Z", Qt::ISODate).toMSecsSinceEpoch();
    // The request id is the same in each row. The other three entries are variants, so that a row
    // can give them the wrong type.
    const auto q = [](const QVariant& start, const QVariant& locations, const QVariant& relay) {
        return QVariantMap{{"start", start}, {"locations", locations}, {"relayPath", relay}, {"requestID", "{cell}"}};
    };
    // The location, then the names of its rules in alphabetical order, the way the test puts them
    // together.
    const QStringList c1{"Loc1:Door count,Entrance line,Till zone"};
    QTest::newRow("every location of the server") << q(since + 3600000, QVariantList{}, "") << c1 << "";
    // The rules count from the very millisecond they were set, and a millisecond earlier the
    // camera has none. A half millisecond is accepted here, although the GPS requests refuse one.
    QTest::newRow("from the moment the rules were set") << q(since, QVariantList{}, "") << c1 << "";
    QTest::newRow("a fraction of a millisecond later") << q(since + 0.5, QVariantList{}, "") << c1 << "";
    QTest::newRow("before the camera had rules") << q(since - 1, QVariantList{}, "") << QStringList() << "";
    QTest::newRow("the location asked") << q(since + 1000, QVariantList{"Loc1"}, "") << c1 << "";
    QTest::newRow("a location of a camera without rules") << q(since + 1000, QVariantList{"Loc2"}, "") << QStringList() << "";
    // The relay path chooses whose locations are meant: empty for the server, a station in braces,
    // or a local database. An empty list of locations asks for every one of them.
    QTest::newRow("a station's cameras, none with rules") << q(since + 1000, QVariantList{}, "{S_2}") << QStringList() << "";
    // The database has its own location number, 41, for a recording of C_1. The rules found are
    // those of the camera, given under the number that was asked for.
    QTest::newRow("a local database of C_1's recording")
        << q(since + 1000, QVariantList{"Loc41"}, "LDB_2") << QStringList{"Loc41:Door count,Entrance line,Till zone"} << "";
    QTest::newRow("a start given as text") << q("1767603600000", QVariantList{}, "") << QStringList()
                                           << "the start is not a time in milliseconds from 0";
    QTest::newRow("a start before 1970") << q(-1, QVariantList{}, "") << QStringList()
                                         << "the start is not a time in milliseconds from 0";
    QTest::newRow("no start") << q(QVariant(), QVariantList{}, "") << QStringList()
                              << "the start is not a time in milliseconds from 0";
    // The name has to be Loc and a number, and the number has to be more than 0: the next row
    // refuses Loc0 with the same words.
    QTest::newRow("a location not named Loc and a number") << q(since, QVariantList{"Location1"}, "") << QStringList()
                                                          << "location \"Location1\" is not \"Loc\" and a number";
    QTest::newRow("location zero") << q(since, QVariantList{"Loc0"}, "") << QStringList()
                                   << "location \"Loc0\" is not \"Loc\" and a number";
    QTest::newRow("locations not a list") << q(since, "Loc1", "") << QStringList() << "the locations are not a list";
    QTest::newRow("a relay path of nothing") << q(since, QVariantList{}, "S_9") << QStringList()
                                             << "no station or local database at relay path \"S_9\"";
    QTest::newRow("a relay path not a text") << q(since, QVariantList{}, QVariantList{"S_2"}) << QStringList()
                                             << "the relay path is not a text";
}

void TstSiteServer::recordingRulesOfAMoment()
{
    QFETCH(QVariantMap, query);
    QFETCH(QStringList, answered);
    QFETCH(QString, refusal);
    const QVariantMap reply = ask("operator", SiteProtocol::RecordingRules, query).toMap();
    // the request's id and relay path come back as asked, for the tile that asked
    QCOMPARE(reply.value("requestID"), QVariant("{cell}"));
    // Compared as a variant, so a relay path that is a list comes back as that list even though it
    // was refused.
    QCOMPARE(reply.value("relayPath"), query.value("relayPath"));
    QCOMPARE(reply.value("success").toBool(), refusal.isEmpty());
    QCOMPARE(reply.value("error").toString(), refusal);
    QStringList got;
    const QVariantMap rules = reply.value("rules").toMap();
    // The rules are a map from the location to a JSON text, which has to be parsed before the
    // names can be read.
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        // the overlay's JSON form: each group's first entry holds rules by key, each with its name
        const QJsonObject json = QJsonDocument::fromJson(it.value().toString().toUtf8()).object();
        QStringList names;
        for (const QJsonValue& group : json)
            for (const QJsonValue& rule : group.toArray().first().toObject())
                names << rule.toObject().value("RuleName").toString();
        // The names come in the order of the groups and their keys. Sorting them makes the text
        // independent of how the rules are grouped.
        names.sort();
        got << it.key() + ":" + names.join(',');
    }
    QCOMPARE(got, answered);
}

// Makes the main function with a QCoreApplication, so the tests need no display but still have the
// event loop that the waiting cases use. The moc file is included after it because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstSiteServer)
#include "tst_site_server.moc"
