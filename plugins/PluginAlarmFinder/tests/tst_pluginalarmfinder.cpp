// The alarm-search plug-in as the host loads it (QPluginLoader on the built library), driven through
// a fake host wrapper: requests, replies and their batches, superseded searches, failed sends and
// replies, the topology look-up, translations, and randomly interleaved runs. Records are read
// from the capture logger, which the plug-in binds in place of the logging library.
#include "AlarmFinderTestUtil.h"
#include "IKRVNTreeModel.h"
#include "KRVNTreeItem.h"
#include "PluginTestPaths.h"

#include <QAbstractItemModelTester>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using namespace AlarmFinderTest;

namespace {
// Drives one plug-in object per test through a search: the call sends one request per distinct
// station to the fake wrapper, and the test then plays the host by handing replies back with the
// context pointer of each request. Results are watched in the item model, in the searchAlarmResp
// signal, in the number of open search objects and in the captured log. init() truncates the log
// and builds the plug-in, and cleanup() destroys it before the wrapper. The last part replays
// random mixes of searches and replies against a small bookkeeping model of the expected outcome.
const QString kSearch = QStringLiteral("searchAlarm");
// Passed as maxRec to leave out the two optional arguments; the request then carries 10000 records
// and a true order flag, as requestValue checks.
constexpr int kDefaultArgs = DefaultArgs;

// The trigger is fixed to "CamEvent" plus "Motion" because translationLoadedBeforeInit expects the
// translated text of that key. Time and offset are 0, since these tests do not look at dates.
QVariantMap Entry(const QString& id, const QString& relay)
{
    return {{"alarmID", id}, {"alarmRelayPath", relay}, {"alarmTriggerType", "CamEvent"},
            {"alarmTriggerEvent", "Motion"}, {"timeStamp", 0}, {"offsetFromUTC", 0}};
}
} // namespace

// Runs a callable when a string-connected signal fires.
class SignalHook : public QObject {
    Q_OBJECT
public:
    // A signal named with SIGNAL() can be connected to a slot but not to a lambda, so the callable
    // is wrapped in an object that has one.
    explicit SignalHook(std::function<void()> f) : m_f(std::move(f)) {}
public slots:
    void fire() { m_f(); }

private:
    std::function<void()> m_f;
};

// QtTest calls init() and cleanup() around each test, and for data-driven tests around each row,
// so searches and revisions start afresh each time. The loaded library, the QML engine and the
// entry counter live for the whole run.
class TestPluginAlarmFinder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void metadata();
    void exportsOnlyEntryPointsAndLogging();
    void requestValue_data();
    void requestValue();
    void emptyRelayList();
    void relayPathListedTwice();
    void replies_data();
    void replies();
    void internalErrorReleasesStation();
    void newerSearchSupersedes();
    void failedSends_data();
    void failedSends();
    void unknownContextIgnored();
    void nextSearchFromTheSignal();
    void destroyedMidSearch();
    void itemsFreedWithThePlugin();
    void randomInterleavings_data();
    void randomInterleavings();
    void stationDetails_data();
    void stationDetails();
    void translationLoadedBeforeInit();

private:
    // A fresh plug-in object from the library, initialised with the fake wrapper.
    bool makePlugin();
    bool search(const QStringList& relays, int maxRec = kDefaultArgs, bool descending = true);
    // "0" is the code of a successful reply; the other codes used here count as failures. With
    // finish set, the reply is the last one for its station.
    void reply(void* context, const QVariant& result, bool finish, const QString& code = QStringLiteral("0"));
    QVariantList entries(const QString& relay, int count);
    // Gives -1 when there is no model, which a comparison with 0 rows would otherwise hide.
    int rows() const { return m_model ? m_model->rowCount() : -1; }
    // Counts searches, not requests: a search of two stations has two request contexts but a
    // single child object with this name. Superseded searches are included until their last reply
    // arrives.
    int openSearches() const
    {
        return m_plugin->findChildren<QObject*>(QStringLiteral("QryAlarmContext"), Qt::FindDirectChildrenOnly).size();
    }
    void destroyPlugin();
    // Captured records of the plug-in, "<level> <text>".
    QStringList records() const;

    QTemporaryDir m_dir;
    QString m_capture;
    QPluginLoader m_loader{QString::fromUtf8(PLUGIN_PATH)};
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<FakeFrameworkWrapper> m_wrapper;
    // Owned by the fixture and deleted in destroyPlugin(). It is a plain pointer, so whoever
    // deletes it must also null it, or cleanup() would delete it again.
    PluginBase* m_plugin = nullptr;
    // Belongs to the plug-in, which is its parent, and so becomes invalid together with it.
    QAbstractItemModel* m_model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<QSignalSpy> m_spy;
    // Its value is not used; its address serves as a host handle that can be recognised in the
    // plug-in and in the sent requests.
    int m_hostTag = 0;
    int m_serial = 0;
};

void TestPluginAlarmFinder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_capture = m_dir.filePath("capture.log");
    // Must be set before the library is loaded, because the logging binding that the check below
    // looks for happens during the load.
    qputenv("PRAX_CAPTURE_FILE", QFile::encodeName(m_capture));
    m_engine = std::make_unique<QQmlEngine>();
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    QVERIFY2(QFile::exists(m_capture) && QString::fromUtf8([this] {
                 QFile f(m_capture);
                 return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
             }()).contains("REGISTER PluginAlarmSearch "),
             "the plug-in binds the logging library under its module name at load");
}

// The wrapper and its stations have to exist before the plug-in is initialised with them. On an
// early return the half-built fixture is left for cleanup() to take down.
bool TestPluginAlarmFinder::makePlugin()
{
    m_wrapper = std::make_unique<FakeFrameworkWrapper>();
    AddStations(*m_wrapper);
    m_plugin = MakePlugin(m_loader, *m_engine, *m_wrapper, &m_hostTag);
    if (!m_plugin)
        return false;
    m_model = qobject_cast<QAbstractItemModel*>(ResultModel(m_plugin));
    if (!m_model)
        return false;
    // Checks the model's signals and indexes on each change during the test, so a wrong insert or
    // reset is reported even where the row count comes out right.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_spy = std::make_unique<QSignalSpy>(m_plugin, SIGNAL(searchAlarmResp(bool)));
    return true;
}

void TestPluginAlarmFinder::init()
{
    // Empties the log so that records() holds just this test's records. The REGISTER line is lost
    // with it, which is why initTestCase() checks that line first.
    QFile::resize(m_capture, 0);
    QVERIFY(makePlugin());
}

// The tester and the spy go first, since they watch objects that the next line destroys. The
// pointers are nulled so that a second call, as cleanup() makes after a test has already destroyed
// the plug-in, does no harm.
void TestPluginAlarmFinder::destroyPlugin()
{
    m_tester.reset();
    m_spy.reset();
    delete m_plugin;
    m_plugin = nullptr;
    m_model = nullptr;
    // The model lets its items go through the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPluginAlarmFinder::cleanup()
{
    destroyPlugin();
    // Goes after the plug-in, which holds a pointer to it.
    m_wrapper.reset();
}

bool TestPluginAlarmFinder::search(const QStringList& relays, int maxRec, bool descending)
{
    return Search(m_plugin, relays, maxRec, descending);
}

void TestPluginAlarmFinder::reply(void* context, const QVariant& result, bool finish, const QString& code)
{
    Reply(m_plugin, context, result, finish, code);
}

// The ids come from a counter that is not reset, so entries from different replies do not share an
// id.
QVariantList TestPluginAlarmFinder::entries(const QString& relay, int count)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out << Entry(QStringLiteral("a%1").arg(++m_serial), relay);
    return out;
}

QStringList TestPluginAlarmFinder::records() const
{
    QFile f(m_capture);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Keeps the level and the text and drops the number and the source position between them, so
    // expectations do not break when lines move. "REC 5 12 a.cpp:34 Init, Enter Init" becomes "5
    // Init, Enter Init".
    static const QRegularExpression rec(R"(^REC (\d+) \d+ \S+:\d+ (.*)$)");
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = rec.match(line);
        if (m.hasMatch())
            out << m.captured(1) + ' ' + m.captured(2);
        else if (line.startsWith("ERROR"))
            out << line;
    }
    return out;
}

void TestPluginAlarmFinder::metadata()
{
    const QJsonObject meta = m_loader.metaData();
    QCOMPARE(meta.value("IID").toString(), QStringLiteral("com.KORVANE.UIFramework.PluginInterface"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("PluginAlarmFinder"));
    const QJsonObject expected{{"PluginID", "98B6752ABA104732A4A456A268213A8D"}, {"ClientOnly", false}};
    // Compares the whole object, so an added key fails as well as a changed one.
    QCOMPARE(meta.value("MetaData").toObject(), expected);
    QCOMPARE(m_plugin->pluginName, QStringLiteral("AlarmFinderPlugin"));
    QCOMPARE(m_plugin->pluginID, QStringLiteral("98B6752ABA104732A4A456A268213A8D"));
    QCOMPARE(m_plugin->host, static_cast<void*>(&m_hostTag));
    QCOMPARE(m_plugin->useWorkThread, false);
    QCOMPARE(m_model->roleNames().size(), 18);
    QCOMPARE(m_model->parent(), m_plugin);
    QVERIFY(records().contains("5 Init, Enter Init"));
    QVERIFY(records().contains("5 Init, Leave Init"));
}

void TestPluginAlarmFinder::exportsOnlyEntryPointsAndLogging()
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", "-C", QString::fromUtf8(PLUGIN_PATH)});
    // Also returns false when nm cannot be started, so the test needs that tool on the machine.
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    // "<address> <kind> <name>"; weak symbols (V, W) are the compiler's and the library's, shared by
    // every object that uses them.
    const QStringList expected{"qt_plugin_instance", "qt_plugin_query_metadata", "g_ptTraceInfoPluginAlarmSearch",
                               "g_nGivenModIdPluginAlarmSearch", "LocalTraceOutFuncPluginAlarmSearch"};
    QStringList strong;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QString kind = line.section(' ', 1, 1);
        // Takes everything from the third field on, because demangled C++ names can contain
        // spaces.
        const QString name = line.section(' ', 2);
        if (kind != "V" && kind != "W" && kind != "A")
            strong << name;
        // This check covers weak symbols too, which the comparison of strong names below leaves
        // out. Expected names are exempt because some contain one of these words, such as
        // LocalTraceOutFuncPluginAlarmSearch.
        for (const char* own : {"PluginAlarmFinder", "AlarmSearch", "QryAlarmContext", "StationInfo", "TraceScope"})
            QVERIFY2(!name.contains(own) || expected.contains(name), qPrintable(name));
    }
    strong.sort();
    QStringList sorted = expected;
    sorted.sort();
    // Equality of the sorted lists catches a missing entry point as well as an additional one.
    QCOMPARE(strong, sorted);
}

void TestPluginAlarmFinder::requestValue_data()
{
    QTest::addColumn<int>("maxRec");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("expectedMax");
    QTest::addColumn<bool>("expectedFlag");
    QTest::newRow("five arguments") << kDefaultArgs << true << 10000 << true;
    QTest::newRow("seven arguments") << 50 << false << 50 << false;
}

void TestPluginAlarmFinder::requestValue()
{
    QFETCH(int, maxRec);
    QFETCH(bool, descending);
    QFETCH(int, expectedMax);
    QFETCH(bool, expectedFlag);
    // The stations are deliberately not in sorted order: the requests must follow the order of the
    // call.
    QVERIFY(search({"st2", "st1", "st3"}, maxRec, descending));
    QCOMPARE(m_wrapper->sent.size(), 3);
    const QStringList relays{"st2", "st1", "st3"};
    QSet<void*> contexts;
    for (int i = 0; i < 3; ++i) {
        const FakeFrameworkWrapper::Sent& s = m_wrapper->sent.at(i);
        QCOMPARE(s.host, static_cast<void*>(&m_hostTag));
        QCOMPARE(s.pluginID, QStringLiteral("98B6752ABA104732A4A456A268213A8D"));
        QCOMPARE(s.requestName, kSearch);
        QCOMPARE(s.blockRequest, false);
        QCOMPARE(s.relayPath, QString());
        QVERIFY(s.context);
        contexts.insert(s.context);
        const QVariantMap v = s.requestInfo.toMap();
        // The complete key list is compared, so an additional field in the request fails too. QMap
        // sorts its keys, hence the alphabetical order.
        QCOMPARE(v.keys(), (QStringList{"cameraIDList", "cameraLocList", "endDate", "maxRecords", "relayPath",
                                        "serverTimeAscending", "startDate", "triggerEventType"}));
        QCOMPARE(v.value("cameraIDList").toList(), (QVariantList{"c1", "c2"}));
        QCOMPARE(v.value("cameraLocList").toList(), QVariantList());
        QCOMPARE(v.value("triggerEventType").toList(), (QVariantList{0, 2}));
        // Types are checked beside the values because a QVariant converts silently: a date sent as
        // text would still pass the comparison below.
        QCOMPARE(v.value("startDate").userType(), int(QMetaType::LongLong));
        QCOMPARE(v.value("startDate").toLongLong(), 1000);
        QCOMPARE(v.value("endDate").toLongLong(), 2000);
        QCOMPARE(v.value("relayPath").toString(), relays.at(i));
        QCOMPARE(v.value("maxRecords").userType(), int(QMetaType::Int));
        QCOMPARE(v.value("maxRecords").toInt(), expectedMax);
        QCOMPARE(v.value("serverTimeAscending").userType(), int(QMetaType::Bool));
        QCOMPARE(v.value("serverTimeAscending").toBool(), expectedFlag);
    }
    QCOMPARE(contexts.size(), 3); // one context per request
    // Two calls for three stations: the look-up is not repeated per station.
    QCOMPARE(m_wrapper->topologyCalls, 2);
    QVERIFY(records().contains("5 searchAlarm, Enter searchAlarm"));
    QVERIFY(records().contains("5 searchAlarm, Leave searchAlarm"));
}

// A search without stations is valid: it returns true and empties the model, but sends nothing and
// gives no signal, as no last reply can arrive for it.
void TestPluginAlarmFinder::emptyRelayList()
{
    QVERIFY(search({"st1"}));
    reply(m_wrapper->sent.at(0).context, entries("st1", 2), false);
    QCOMPARE(rows(), 2);
    // Forgets the first search's request, so that the emptiness check below speaks for the second
    // search alone.
    m_wrapper->sent.clear();
    QVERIFY(search({}));
    QCOMPARE(rows(), 0);
    QVERIFY(m_wrapper->sent.isEmpty());
    QCOMPARE(m_spy->count(), 0);
    // The first search is superseded; its last reply ends it without a signal.
    QCOMPARE(openSearches(), 1);
    QVERIFY(m_plugin->findChild<QObject*>("QryAlarmContext"));
}

void TestPluginAlarmFinder::relayPathListedTwice()
{
    // A repeated station must also be counted once. If "st1" were expected twice, its single last
    // reply would leave the search open and the signal would not come.
    QVERIFY(search({"st1", "st2", "st1"}));
    QCOMPARE(m_wrapper->sent.size(), 2);
    QCOMPARE(m_wrapper->sent.at(0).requestInfo.toMap().value("relayPath").toString(), QStringLiteral("st1"));
    QCOMPARE(m_wrapper->sent.at(1).requestInfo.toMap().value("relayPath").toString(), QStringLiteral("st2"));
    QVERIFY(records().contains("2 searchAlarm, relay path st1 listed twice, searched once"));
    reply(m_wrapper->sent.at(0).context, entries("st1", 1), true);
    QCOMPARE(m_spy->count(), 0);
    reply(m_wrapper->sent.at(1).context, entries("st2", 1), true);
    QCOMPARE(m_spy->count(), 1);
    QCOMPARE(rows(), 2);
    QCOMPARE(openSearches(), 0);
}

// One reply of a scripted run: station index, entry count, return code, finish flag.
struct ScriptedReply {
    // Index into the row's list of stations, which is also the index of the request whose context
    // the reply uses.
    int station;
    int count;
    QString code;
    bool finish;
};
// QtTest stores column values in QVariants, so the list type has to be known to the meta-type
// system.
Q_DECLARE_METATYPE(QList<ScriptedReply>)

void TestPluginAlarmFinder::replies_data()
{
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<int>("maxRec");
    QTest::addColumn<QList<ScriptedReply>>("script");
    QTest::addColumn<QList<int>>("rowsAfter");
    QTest::addColumn<int>("signal"); // -1 none, else the success value

    const QStringList one{"st1"}, two{"st1", "st2"};
    // The first 3 entries show at once. The next 2 wait, and 2 more make 4 waiting entries, which
    // are added together: 3 + 4 = 7.
    QTest::newRow("3, 2, 2 then an empty last reply")
        << one << kDefaultArgs << QList<ScriptedReply>{{0, 3, "0", false}, {0, 2, "0", false}, {0, 2, "0", false},
                                                       {0, 0, "0", true}}
        << QList<int>{3, 3, 7, 7} << 1;
    QTest::newRow("3, 2, 2 then a last reply of one")
        << one << kDefaultArgs << QList<ScriptedReply>{{0, 3, "0", false}, {0, 2, "0", false}, {0, 2, "0", false},
                                                       {0, 1, "0", true}}
        << QList<int>{3, 3, 7, 8} << 1;
    // After 1 and then 2 entries there are 3 rows. The next 2 wait, and 1 more makes a batch of 3,
    // giving 6.
    QTest::newRow("batches double")
        << one << kDefaultArgs << QList<ScriptedReply>{{0, 1, "0", false}, {0, 2, "0", false}, {0, 2, "0", false},
                                                       {0, 1, "0", false}, {0, 0, "0", true}}
        << QList<int>{1, 3, 3, 6, 6} << 1;
    // 3 shown and 2 waiting already reach the cap of 5, so the third reply adds nothing. If shown
    // rows alone were counted, its 2 entries would be taken and the end would give 7.
    QTest::newRow("the cap counts buffered items")
        << one << 5 << QList<ScriptedReply>{{0, 3, "0", false}, {0, 2, "0", false}, {0, 2, "0", false},
                                            {0, 0, "0", true}}
        << QList<int>{3, 3, 3, 5} << 1;
    // A cap of 0 takes no entries, yet the search counts as successful because the replies
    // themselves were.
    QTest::newRow("cap 0") << one << 0 << QList<ScriptedReply>{{0, 3, "0", false}, {0, 2, "0", true}}
                           << QList<int>{0, 0} << 1;
    QTest::newRow("entries beyond the cap in the last reply")
        << one << 2 << QList<ScriptedReply>{{0, 3, "0", true}} << QList<int>{2} << 1;
    QTest::newRow("negative cap: none")
        << one << -1 << QList<ScriptedReply>{{0, 3, "0", false}, {0, 2, "0", false}, {0, 2, "0", true}}
        << QList<int>{3, 3, 7} << 1;
    // One successful reply is enough for a successful search; the next row shows that the signal
    // carries false when both stations fail.
    QTest::newRow("two stations, one fails")
        << two << kDefaultArgs << QList<ScriptedReply>{{0, 2, "0", true}, {1, 0, "500", true}} << QList<int>{2, 2}
        << 1;
    QTest::newRow("two stations, both fail")
        << two << kDefaultArgs << QList<ScriptedReply>{{1, 0, "500", true}, {0, 0, "500", true}} << QList<int>{0, 0}
        << 0;
    // A failure without the finish flag neither ends the station nor spoils the result: a later
    // good reply still brings a row and success.
    QTest::newRow("a failed reply before the last")
        << one << kDefaultArgs << QList<ScriptedReply>{{0, 2, "500", false}, {0, 1, "0", true}} << QList<int>{0, 1}
        << 1;
    // The last reply of st2 does not release the entry of st1 that is waiting. It appears when the
    // whole search ends: 2 + 1 + 4 = 7.
    QTest::newRow("stations answer in turns")
        << two << kDefaultArgs
        << QList<ScriptedReply>{{1, 2, "0", false}, {0, 1, "0", false}, {1, 0, "0", true}, {0, 4, "0", true}}
        << QList<int>{2, 2, 2, 7} << 1;
}

void TestPluginAlarmFinder::replies()
{
    QFETCH(QStringList, stations);
    QFETCH(int, maxRec);
    QFETCH(QList<ScriptedReply>, script);
    QFETCH(QList<int>, rowsAfter);
    QFETCH(int, signal);
    QVERIFY(search(stations, maxRec));
    QCOMPARE(m_wrapper->sent.size(), stations.size());
    for (int i = 0; i < script.size(); ++i) {
        const ScriptedReply& r = script.at(i);
        // Checked before each reply, so a signal that comes earlier than the last reply of the
        // script is caught.
        QCOMPARE(m_spy->count(), 0);
        const QString relay = stations.at(r.station);
        // A failed reply carries the relay path as its result instead of a list of entries.
        reply(m_wrapper->sent.at(r.station).context, r.code == "0" ? QVariant(entries(relay, r.count)) : QVariant(relay),
              r.finish, r.code);
        QCOMPARE(rows(), rowsAfter.at(i));
    }
    if (signal < 0) {
        QCOMPARE(m_spy->count(), 0);
    } else {
        QCOMPARE(m_spy->count(), 1);
        QCOMPARE(m_spy->at(0).at(0).toBool(), bool(signal));
    }
    QCOMPARE(openSearches(), 0);
    const QStringList failures = records().filter("Search alarm failed");
    for (const QString& f : failures)
        QCOMPARE(f, QStringLiteral("2 HandleSearchAlarm, Search alarm failed, returnCode = 500"));
}

// A reply with this code has no result at all, not even the relay path. The station must then be
// known from the context; otherwise st2 would stay open and the signal would not come. The log
// below names st2 although the reply did not.
void TestPluginAlarmFinder::internalErrorReleasesStation()
{
    QVERIFY(search({"st1", "st2"}));
    reply(m_wrapper->sent.at(0).context, entries("st1", 2), true);
    const QString internal = QStringLiteral("{2C85B19D-AE6F-45D9-B8FE-DC436FCBEABE}FrameworkInternalError");
    reply(m_wrapper->sent.at(1).context, QVariant(), true, internal);
    QCOMPARE(m_spy->count(), 1);
    QCOMPARE(m_spy->at(0).at(0).toBool(), true);
    QCOMPARE(rows(), 2);
    QCOMPARE(openSearches(), 0);
    QVERIFY(records().contains("2 HandleSearchAlarm, Search alarm failed, returnCode = " + internal));
    QVERIFY(records().contains("3 ReleaseAndEmitRespSignal, Revision: 1, Search completed, stationID: st1, "
                               "remaining stations: 1"));
    QVERIFY(records().contains("3 ReleaseAndEmitRespSignal, Revision: 1, Search completed, stationID: st2, "
                               "remaining stations: 0"));
}

// A new search takes over the model at once, but the old one stays open until its stations have
// finished, since its requests are still under way and their contexts must remain recognisable.
void TestPluginAlarmFinder::newerSearchSupersedes()
{
    QVERIFY(search({"st1", "st2"}));
    reply(m_wrapper->sent.at(0).context, entries("st1", 3), false);
    reply(m_wrapper->sent.at(0).context, entries("st1", 1), false); // buffered
    QCOMPARE(rows(), 3);
    QVERIFY(search({"st1"}));
    QCOMPARE(rows(), 0); // emptied at once
    QCOMPARE(openSearches(), 2);
    void* first1 = m_wrapper->sent.at(0).context;
    void* first2 = m_wrapper->sent.at(1).context;
    void* second = m_wrapper->sent.at(2).context;
    QVERIFY(second != first1 && second != first2);

    // Late replies of the first search add nothing and end it without a signal.
    reply(first1, entries("st1", 5), true);
    reply(first2, entries("st2", 5), false);
    QCOMPARE(rows(), 0);
    // Its 2 entries give 2 rows, which shows that the 10 late ones were dropped and not merely
    // held back.
    reply(second, entries("st1", 2), false);
    QCOMPARE(rows(), 2);
    // Ends the last station of the old search. That search has now ended with one success and one
    // failure and still gives no signal.
    reply(first2, QVariant("st2"), true, "500");
    QCOMPARE(m_spy->count(), 0);
    QCOMPARE(openSearches(), 1);
    reply(second, entries("st1", 1), true);
    QCOMPARE(rows(), 3);
    QCOMPARE(m_spy->count(), 1);
    QCOMPARE(openSearches(), 0);
}

// sendResults holds the wrapper's answer to each request in turn, so the second value belongs to
// st2.
void TestPluginAlarmFinder::failedSends_data()
{
    QTest::addColumn<QList<bool>>("sendResults");
    QTest::addColumn<bool>("withWrapper");
    QTest::newRow("one of three fails") << QList<bool>{true, false, true} << true;
    QTest::newRow("all fail") << QList<bool>{false, false, false} << true;
    QTest::newRow("no wrapper") << QList<bool>{} << false;
}

void TestPluginAlarmFinder::failedSends()
{
    QFETCH(QList<bool>, sendResults);
    QFETCH(bool, withWrapper);
    if (!withWrapper)
        m_plugin->frameworkWrapper = nullptr;
    m_wrapper->sendResults = sendResults;
    // One refused request makes the call return false, but the other stations are still asked and
    // their results still arrive.
    QVERIFY(!search({"st1", "st2", "st3"}));
    // Without a wrapper each of the three stations is reported as a failed send.
    const int failed = withWrapper ? int(sendResults.count(false)) : 3;
    QCOMPARE(records().filter("searchAlarm, Send search alarm command fail").size(), failed);
    QCOMPARE(records().filter("Send search alarm command fail").first(),
             QStringLiteral("2 searchAlarm, Send search alarm command fail"));
    // With no request accepted the search is dropped at once. No signal follows, so the return
    // value is what tells the caller.
    if (failed == 3) {
        QCOMPARE(openSearches(), 0);
        QCOMPARE(m_spy->count(), 0);
        // A late reply to a refused request reaches nothing.
        if (withWrapper)
            reply(m_wrapper->sent.at(0).context, entries("st1", 1), true);
        QCOMPARE(rows(), 0);
        QCOMPARE(m_spy->count(), 0);
        return;
    }
    QCOMPARE(openSearches(), 1);
    reply(m_wrapper->sent.at(0).context, entries("st1", 1), true);
    QCOMPARE(m_spy->count(), 0);
    // Index 2 is st3, because the wrapper also records the refused request to st2. The search ends
    // here without waiting for st2.
    reply(m_wrapper->sent.at(2).context, entries("st3", 1), true);
    QCOMPARE(m_spy->count(), 1);
    QCOMPARE(m_spy->at(0).at(0).toBool(), true);
    QCOMPARE(rows(), 2);
    QCOMPARE(openSearches(), 0);
}

void TestPluginAlarmFinder::unknownContextIgnored()
{
    QVERIFY(search({"st1"}));
    void* context = m_wrapper->sent.at(0).context;
    int unrelated = 0;
    // The address of a local variable is a pointer that the plug-in did not hand out.
    reply(&unrelated, entries("st1", 2), true);
    QCOMPARE(rows(), 0);
    // value(0) gives an empty string when nothing was logged, so a missing record fails the
    // comparison where at(0) would abort.
    QCOMPARE(records().filter("unknown").value(0), QStringLiteral("2 HandleSearchAlarm, unknown search context"));
    reply(nullptr, entries("st1", 2), true);
    QCOMPARE(rows(), 0);
    reply(context, entries("st1", 1), true);
    QCOMPARE(m_spy->count(), 1);
    // A reply after the last one: its context is gone.
    reply(context, entries("st1", 1), true);
    QCOMPARE(rows(), 1);
    QCOMPARE(m_spy->count(), 1);
    // Three stray replies have come by now and two records exist, so one of them was dropped
    // without a record.
    QCOMPARE(records().filter("unknown search context").size(), 2);
    // Other request names are not read.
    m_plugin->CommandProcessor("searchAlarmX", entries("st1", 1), context, "0", QString(), true, QString());
    QCOMPARE(records().filter("unknown search context").size(), 2);
}

void TestPluginAlarmFinder::nextSearchFromTheSignal()
{
    // A view that searches again as soon as a search ends, from inside the signal.
    int fired = 0;
    bool again = false;
    SignalHook hook([&] {
        // Searches again on the first signal alone; otherwise the end of the second search would
        // start a third and leave it open.
        if (fired++ == 0)
            again = search({"st2"});
    });
    QVERIFY(connect(m_plugin, SIGNAL(searchAlarmResp(bool)), &hook, SLOT(fire())));
    QVERIFY(search({"st1"}));
    // The connection is direct, so the second search starts and empties the model while this reply
    // is still being handled. The plug-in must have finished with the first search before it
    // emits, or it would disturb the new one.
    reply(m_wrapper->sent.at(0).context, entries("st1", 2), true);
    QCOMPARE(fired, 1);
    QVERIFY(again);
    QCOMPARE(rows(), 0); // emptied by the next search
    QCOMPARE(openSearches(), 1);
    reply(m_wrapper->sent.at(1).context, entries("st2", 3), true);
    QCOMPARE(fired, 2);
    QCOMPARE(rows(), 3);
    QCOMPARE(openSearches(), 0);
}

// Deletes the plug-in with 3 entries in the model and 2 still waiting. The open search and the
// model must go with it.
void TestPluginAlarmFinder::destroyedMidSearch()
{
    QVERIFY(search({"st1", "st2"}));
    reply(m_wrapper->sent.at(0).context, entries("st1", 3), false);
    reply(m_wrapper->sent.at(0).context, entries("st1", 2), false); // buffered
    QCOMPARE(rows(), 3);
    QObject* context = m_plugin->findChild<QObject*>("QryAlarmContext");
    QVERIFY(context);
    QSignalSpy contextGone(context, &QObject::destroyed);
    // Becomes null when the model is deleted, so it can be tested after destroyPlugin() has
    // cleared m_model.
    QPointer<QAbstractItemModel> model(m_model);
    destroyPlugin();
    QCOMPARE(contextGone.count(), 1);
    QVERIFY(model.isNull());
}

// The plug-in is deleted after the event loop has ended (the host unloads plug-ins on its way out):
// its result items are freed then and there, not handed to a loop that will never run again.
void TestPluginAlarmFinder::itemsFreedWithThePlugin()
{
    QVERIFY(search({"st1"}));
    reply(m_wrapper->sent.at(0).context, entries("st1", 3), true);
    QCOMPARE(rows(), 3);
    auto* tree = dynamic_cast<IKRVNTreeModel*>(m_model);
    QVERIFY(tree);
    QList<QPointer<KRVNTreeItem>> items;
    for (int r = 0; r < 3; ++r)
        items << QPointer<KRVNTreeItem>(tree->FindItem(r));
    // Makes sure that the rows really had items; pointers that were null from the start would pass
    // the final check without proving anything.
    QVERIFY(!items.contains(nullptr));
    // Repeats destroyPlugin() without its last step. Delivering deferred deletions here would free
    // the items anyway and hide a missing clean-up.
    m_tester.reset();
    m_spy.reset();
    delete m_plugin;
    m_plugin = nullptr;
    m_model = nullptr;
    for (const QPointer<KRVNTreeItem>& item : qAsConst(items))
        QVERIFY(item.isNull());
}

// Fixed seeds make each run repeatable, and the row name is the seed, so a failing sequence can be
// run again alone.
void TestPluginAlarmFinder::randomInterleavings_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 7u, 42u, 1234u, 99991u, 31337u})
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestPluginAlarmFinder::randomInterleavings()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    const QStringList pool{"st1", "st2", "st3", "st4"};
    struct Pending {
        int search;
        void* context;
        QString relay;
    };
    QList<Pending> outstanding;
    // Accepted requests of each search whose last reply has not come yet. A search stays in the
    // table at 0 after it has ended.
    QHash<int, int> remaining;
    int current = -1, searches = 0, expectedSignals = 0, cap = -1;
    qint64 accepted = 0; // entries of the current search in replies with code "0"
    bool currentOk = false;
    QList<void*> finished;

    for (int step = 0; step < 400; ++step) {
        // Starts a search when nothing is under way, and otherwise about one step in eight, which
        // is what makes searches supersede one another.
        if (outstanding.isEmpty() || rng.bounded(8) == 0) {
            QStringList relays;
            // The upper bound is excluded, so this gives 0 to 3 stations. They may repeat, and the
            // plug-in's removal of repeats is mirrored in the next lines.
            const int n = rng.bounded(0, 4);
            for (int i = 0; i < n; ++i)
                relays << pool.at(rng.bounded(pool.size()));
            QStringList distinct = relays;
            distinct.removeDuplicates();
            QList<bool> results;
            for (int i = 0; i < distinct.size(); ++i)
                results << (rng.bounded(5) != 0);
            m_wrapper->sendResults = results;
            // The wrapper's list grows across searches, so this marks where the requests of the
            // new one begin.
            const int first = m_wrapper->sent.size();
            // Ranges from -1, meaning no cap, to 14, low enough for many searches to reach it.
            cap = rng.bounded(-1, 15);
            const bool ok = search(relays, cap, rng.bounded(2));
            QCOMPARE(ok, !results.contains(false));
            QCOMPARE(rows(), 0);
            current = searches++;
            accepted = 0;
            currentOk = false;
            // If no request is accepted this stays 0, so the search is not counted as open and no
            // signal is expected for it.
            remaining[current] = 0;
            for (int i = 0; i < distinct.size(); ++i) {
                if (!results.at(i))
                    continue;
                // Refused requests are in the sent list as well, so the position among the
                // distinct stations can be used as the offset.
                outstanding << Pending{current, m_wrapper->sent.at(first + i).context, distinct.at(i)};
                ++remaining[current];
            }
        } else if (!finished.isEmpty() && rng.bounded(10) == 0) {
            // A reply to a context whose last reply has come.
            reply(finished.at(rng.bounded(finished.size())), entries("st1", 2), rng.bounded(2));
        } else {
            const int pick = rng.bounded(outstanding.size());
            const Pending p = outstanding.at(pick);
            const bool finish = rng.bounded(3) == 0;
            const bool ok = rng.bounded(6) != 0;
            const int count = rng.bounded(0, 6);
            reply(p.context, ok ? QVariant(entries(p.relay, count)) : QVariant(p.relay), finish, ok ? "0" : "500");
            // Replies to superseded searches change neither the count nor the success flag.
            if (p.search == current && ok) {
                accepted += count;
                currentOk = true;
            }
            if (finish) {
                outstanding.removeAt(pick);
                finished << p.context;
                // The decrement has to come first in the condition. With the comparison first,
                // superseded searches would not be counted down and the open-search check would
                // fail.
                if (--remaining[p.search] == 0 && p.search == current) {
                    ++expectedSignals;
                    QCOMPARE(m_spy->count(), expectedSignals);
                    QCOMPARE(m_spy->last().at(0).toBool(), currentOk);
                    // The total is checked just at the end of a search, since before that some
                    // accepted entries may still be waiting outside the model.
                    QCOMPARE(qint64(rows()), cap < 0 ? accepted : qMin<qint64>(cap, accepted));
                }
            }
        }
        // Runs after each step, so a signal from a superseded search, a finished context or a new
        // search is noticed at once.
        QCOMPARE(m_spy->count(), expectedSignals);
        if (cap >= 0)
            QVERIFY(rows() <= cap);
        QCOMPARE(openSearches(), int(std::count_if(remaining.cbegin(), remaining.cend(), [](int r) { return r > 0; })));
    }
    // Guards the test itself: a sequence with few searches or no completed one would pass the
    // checks above without exercising much.
    QVERIFY(searches > 10);
    QVERIFY(expectedSignals > 0);
}

void TestPluginAlarmFinder::stationDetails_data()
{
    QTest::addColumn<bool>("topologyFails");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("name");
    QTest::newRow("found") << false << "10.0.0.2" << "South";
    // Without the topology the search still runs and succeeds; the address and name of its
    // stations just stay empty.
    QTest::newRow("topology call fails") << true << "" << "";
}

void TestPluginAlarmFinder::stationDetails()
{
    QFETCH(bool, topologyFails);
    QFETCH(QString, ip);
    QFETCH(QString, name);
    // Must be set before the search, because the stations are looked up while the search starts
    // and not when replies arrive.
    m_wrapper->topologyFails = topologyFails;
    QVERIFY(search({"st2"}));
    QVariantList list = entries("st2", 1);
    list << Entry("other", "st9"); // a station not searched: no details
    reply(m_wrapper->sent.at(0).context, list, true);
    QCOMPARE(rows(), 2);
    // Roles 267, 268 and 269 are the station's id, address and name, as fixed by the roles test of
    // the result item.
    QCOMPARE(m_model->index(0, 0).data(268).toString(), ip);
    QCOMPARE(m_model->index(0, 0).data(269).toString(), name);
    QCOMPARE(m_model->index(1, 0).data(267).toString(), QStringLiteral("st9"));
    QCOMPARE(m_model->index(1, 0).data(268).toString(), QString());
    QCOMPARE(m_model->index(1, 0).data(269).toString(), QString());
    // Failures are logged at level 2, so this picks them out and also proves that the good case
    // logs none.
    const QStringList errors = records().filter(QRegularExpression("^2 "));
    if (topologyFails)
        QCOMPARE(errors, (QStringList{"2 StoreStationInfo, get station ip from Gantreel failed",
                                      "2 StoreStationInfo, get station name from Gantreel failed"}));
    else
        QCOMPARE(errors, QStringList());
    QCOMPARE(m_spy->count(), 1);
}

void TestPluginAlarmFinder::translationLoadedBeforeInit()
{
    // Discards the plug-in that init() made, because it was initialised before the translator was
    // installed.
    destroyPlugin();
    QTranslator translator;
    QVERIFY(translator.load(QString::fromUtf8(TEST_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QVERIFY(makePlugin());
    // Removed before the search, so the German text can only come from the table that was filled
    // while the plug-in was initialised.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(search({"st1"}));
    reply(m_wrapper->sent.at(0).context, entries("st1", 1), true);
    QCOMPARE(m_model->index(0, 0).data(265).toString(), QStringLiteral("Bewegungserkennung"));
}

// Starts a QCoreApplication without the GUI, so the test runs on a machine that has no display.
QTEST_GUILESS_MAIN(TestPluginAlarmFinder)
#include "tst_pluginalarmfinder.moc"
