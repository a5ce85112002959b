// In-process tests of the host object's own operations, with a recording logger record put in place
// of the logging library's.
#include "LogModules.h"
#include "NullPlugin.h"
#include "UIFramework.h"

#include <QQuickView>
#include <QtTest>

#include <cstdio>

namespace {

// One captured log call: the level that passed the check and the text after formatting.
struct Record {
    int level;
    QString text;
};

// Shared by the fake logger and the tests. Tests clear it after building a Host, so that what they
// compare comes from the calls under test and not from construction.
QList<Record> g_records;
QSet<int> g_off; // levels whose check answers "level off"
// Carries the level from fakeCheck to fakeOutput, whose parameters hold no level. This relies on
// each check being followed by its own output call before another check passes.
int g_pendingLevel = 0;
// Exists so that the record has a non-null handle to point at; neither fake function reads it.
int g_handle = 1;

// Stands in for the logger's level check. The level is the low byte of the word, so a word ending
// in 0x05 asks about level 5, whatever the higher bits hold.
int32_t fakeCheck(void*, uint64_t word, void*, const char*, int32_t)
{
    const int level = static_cast<int>(word & 0xFF);
    // A refused level returns before g_pendingLevel is touched, so the last accepted level stays
    // in place.
    if (g_off.contains(level))
        return LT_ERR_LEVEL_OFF;
    g_pendingLevel = level;
    return LT_OK;
}

// Expands the format as a real logger would. Message text passed as the format itself, instead of
// as an argument, would therefore come out altered in the rows that contain percent signs.
int32_t fakeOutput(void*, const char* format, va_list args)
{
    // vsnprintf cuts longer output to 10239 bytes and a terminator, so an oversized message is
    // shortened and never overruns the buffer.
    char buffer[10240];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // The bytes are decoded with the locale's codec, so the non-Latin row depends on that codec
    // being able to represent its text.
    g_records.append({g_pendingLevel, QString::fromLocal8Bit(buffer)});
    return LT_OK;
}

// Lives as long as the program, because init() hands out its address and the host code logs
// through that pointer.
tLogTraceInterface g_fake = [] {
    // The empty braces zero every member, so entries not assigned below stay null.
    tLogTraceInterface r{};
    r.handle = &g_handle;
    r.LT_LogTraceChk = fakeCheck;
    r.LT_LogTraceOutput = fakeOutput;
    return r;
}();

// Returns the captured texts in the order written. Level 0 means no filter; any other value keeps
// just the records of that level.
QStringList texts(int level = 0)
{
    QStringList out;
    // qAsConst keeps the range loop from detaching, and so copying, the implicitly shared list.
    for (const Record& r : qAsConst(g_records))
        if (level == 0 || r.level == level)
            out << r.text;
    return out;
}

// Exposes the protected slots.
class Host : public UIFramework {
public:
    using UIFramework::UIFramework;
    using UIFramework::ContainImageRelatedWarningsOnly;
    using UIFramework::HandleLoadQMLError;
};

// Baseline arguments for a host that loads no QML and, with loadType 1, creates no window. Tests
// change single fields of the returned copy.
ArgsInfo engineArgs()
{
    ArgsInfo a;
    a.loadType = 1;
    a.isStandalone = true;
    a.qmlFile.clear(); // no QML: the host object alone
    // With this value the host's uiRemoteCtrlPort property reads 2147483647, which
    // defaultPathsAndConstants checks.
    a.uiRemoteCtrlPort = ArgsInfo::kUrcpNotGiven;
    a.authType = QStringLiteral("basic");
    return a;
}

// Builds a warning with a location, so its toString() puts the file and line before the
// description. Expected texts are built with toString() for that reason.
QQmlError warning(const QString& description)
{
    QQmlError e;
    e.setUrl(QUrl(QStringLiteral("file:///views/Main.qml")));
    e.setLine(7);
    e.setDescription(description);
    return e;
}

} // namespace

// Qt Test runs the private slots as tests, in declaration order. A slot ending in _data fills the
// table for the test of the same name, which then runs once per row, with init() and cleanup()
// around each run.
class TestUIFramework : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logSinks_data();
    void logSinks();
    void logSinksWithoutLoggerOrTrace();
    void qmlWarnings();
    void nullPluginLookup();
    void metaDataCheck_data();
    void metaDataCheck();
    void emptyPluginFolderEmitsAllLoaded();
    void connectionSettersAndSeam();
    void restartArguments_data();
    void restartArguments();
    void restartPasswordIsTakenOnce();
    void defaultPathsAndConstants();
    void viewerModeWindowOperations();
    void configRecordTags();
};

// Gives each test, and each row of a data-driven test, an empty record list, no level switched off
// and the fake logger in place.
void TestUIFramework::init()
{
    g_records.clear();
    g_off.clear();
    g_ptTraceInfoUIFramework = &g_fake;
    g_nGivenModIdUIFramework = 2049;
}

// Unhooks the fake. Hosts held by the test function are already destroyed by then, so their
// destructors still log through it.
void TestUIFramework::cleanup()
{
    g_ptTraceInfoUIFramework = nullptr;
}

using Sink = void (UIFramework::*)(const QString&, const QString&, const QString&);
// Lets the member function pointer be stored in a QVariant, which addColumn and QFETCH need. The
// three strings are message, component and module in the order the rows show: "x", "Login",
// "Shell" gives "~#Login,Shell,4#~x" at level 4.
Q_DECLARE_METATYPE(Sink)

void TestUIFramework::logSinks_data()
{
    QTest::addColumn<Sink>("sink");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The number in the prefix repeats the level of the record, and the percent sign must arrive
    // unchanged.
    QTest::newRow("error, percent sign") << Sink(&UIFramework::LogError) << QStringList{"100% done", "UI", "Main"}
                                         << 2 << "~#UI,Main,2#~100% done";
    QTest::newRow("info, empty") << Sink(&UIFramework::LogInfo) << QStringList{"", "", ""} << 3 << "~#,,3#~";
    // Directives in all three strings must be treated as plain text; if any were interpreted,
    // vsnprintf would read arguments that were not passed.
    QTest::newRow("fatal, directives") << Sink(&UIFramework::LogFatal) << QStringList{"%n%s%d", "%s", "%n"} << 1
                                       << "~#%s,%n,1#~%n%s%d";
    QTest::newRow("debug") << Sink(&UIFramework::LogDebug) << QStringList{"x", "Login", "Shell"} << 4
                           << "~#Login,Shell,4#~x";
    QTest::newRow("trace, non-Latin") << Sink(&UIFramework::LogTrace) << QStringList{"Документы", "c", "m"} << 5
                                      << QString::fromUtf8("~#c,m,5#~Документы");
}

void TestUIFramework::logSinks()
{
    QFETCH(Sink, sink);
    QFETCH(QStringList, args);
    QFETCH(int, level);
    QFETCH(QString, text);
    Host host(engineArgs(), nullptr);
    g_records.clear();
    (host.*sink)(args[0], args[1], args[2]);
    // Compares the whole list for the level, so a duplicate record fails as well as a missing one.
    QCOMPARE(texts(level), QStringList{text});
    // LogInfo alone brackets its record with Enter/Leave.
    const QStringList trace = sink == Sink(&UIFramework::LogInfo) ? QStringList{"LogInfo, Enter", "LogInfo, Leave"}
                                                                   : QStringList{};
    // Enter and Leave are level 5 records, while the LogInfo text is level 3, so they do not
    // disturb the comparison above. Filtering for them also leaves out the trace row's own level 5
    // text.
    QCOMPARE(texts(5).filter(", Enter") + texts(5).filter(", Leave"), trace);
}

void TestUIFramework::logSinksWithoutLoggerOrTrace()
{
    Host host(engineArgs(), nullptr);
    g_records.clear();
    // With level 5 off the Enter and Leave pair disappears, while the level 3 message is still
    // written.
    g_off = {5};
    host.LogInfo("m", "c", "x");
    QCOMPARE(texts(), QStringList{"~#c,x,3#~m"});

    g_records.clear();
    g_off.clear();
    // A null logger pointer must be tolerated by the sinks: the calls return without writing.
    g_ptTraceInfoUIFramework = nullptr;
    host.LogInfo("m", "c", "x");
    host.LogError("m", "c", "x");
    QVERIFY(g_records.isEmpty());
}

void TestUIFramework::qmlWarnings()
{
    Host host(engineArgs(), nullptr);
    QSignalSpy spy(&host, &UIFramework::qmlErrorOccurred);
    const QQmlError image1 = warning("Failed to get image from provider: image://thumbs/1");
    const QQmlError image2 = warning("Error: Failed to get image from provider: image://thumbs/2");
    const QQmlError other = warning("Type Foo unavailable");
    // An empty list counts as image-related only; there is nothing in it to contradict that.
    QVERIFY(host.ContainImageRelatedWarningsOnly({}));
    // The match is case-sensitive: a lower-case "failed" makes the warning an ordinary one.
    QVERIFY(!host.ContainImageRelatedWarningsOnly({warning("failed to get image from provider: x")}));

    g_records.clear();
    // Image warnings alone are logged at level 1 but not signalled. The second has "Error: "
    // before the known phrase, so the phrase need not start the description.
    host.HandleLoadQMLError({image1, image2});
    QCOMPARE(spy.count(), 0);
    QCOMPARE(texts(1), QStringList{"HandleLoadQMLError, ====================Load QML failed=================\n" +
                                   image1.toString() + "\n" + image2.toString() + "\n"});

    g_records.clear();
    // One unrelated warning is enough to emit the signal, and it then carries the complete list,
    // image warnings included, in the original order. The log still gets a single record.
    host.HandleLoadQMLError({image1, other, image2});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{image1.toString(), other.toString(), image2.toString()}));
    QCOMPARE(texts(1).size(), 1);
}

void TestUIFramework::nullPluginLookup()
{
    Host host(engineArgs(), nullptr);
    // An unknown name yields a shared do-nothing plug-in instead of null, so callers can use the
    // result without a check. Repeated lookups, and a null name, return the same object.
    PluginBase* first = host.GetObjPtr("unknown");
    QVERIFY(first);
    QCOMPARE(host.GetObjPtr("unknown"), first);
    QCOMPARE(host.GetObjPtr(QString()), first);
    // Never initialised: empty name and id, no host, GUI-thread delivery.
    QVERIFY(first->pluginName.isEmpty() && first->pluginID.isEmpty());
    QVERIFY(!first->host && !first->frameworkWrapper && !first->useWorkThread);
    QCOMPARE(first->metaObject()->className(), "NullPlugin");
    QCOMPARE(qobject_cast<PluginBase*>(first), first);
    // qt_metacast looks the class up by its name string, so this checks the generated meta-object
    // as well as the C++ type.
    QCOMPARE(first->qt_metacast("NullPlugin"), static_cast<void*>(first));
    // Its processors take any delivery and do nothing.
    first->CommandProcessor("r", QVariant(), nullptr, "0", "", true, "");
    first->EventProcessor("e", 0, 0, 0, QVariant(), "");

    // A separate instance initialises as the null plug-in.
    NullPlugin own;
    // The second argument becomes the plug-in's host pointer. The plug-in is declared after the
    // host and so is destroyed first, never outliving what it points to.
    QVERIFY(own.InitialPluginBase(nullptr, &host, nullptr));
    QCOMPARE(own.pluginName, QStringLiteral("NULLPlugin"));
    QCOMPARE(own.pluginID, QStringLiteral("FFFF:FFFF:FFFF:FFFF:NULL"));
    QCOMPARE(own.host, static_cast<void*>(&host));
}

// Covers the two passes over plug-in metadata. The client-only pass takes entries whose ClientOnly
// is true and the pair pass takes the rest, so a valid entry is accepted by exactly one of them.
// An unmatched IID is refused silently; a matching IID with missing, empty or non-object MetaData
// is refused with an error record.
void TestUIFramework::metaDataCheck_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("clientOnly");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("invalidRecord");
    const QByteArray iid = "\"IID\": \"com.KORVANE.UIFramework.PluginInterface\"";
    QTest::newRow("empty") << QByteArray("{}") << false << false << "" << false;
    QTest::newRow("no IID") << QByteArray(R"({"MetaData": {"PluginID": "A"}})") << false << false << "" << false;
    QTest::newRow("IID case differs")
        << QByteArray(R"({"IID": "com.korvane.UIFramework.PluginInterface", "MetaData": {"PluginID": "A"}})")
        << false << false << "" << false;
    QTest::newRow("no MetaData (the null plug-in)")
        << QByteArray("{" + iid + R"(, "className": "NullPlugin", "MetaData": {}})") << false << false << "" << true;
    QTest::newRow("MetaData not an object")
        << QByteArray("{" + iid + R"(, "MetaData": "PluginID"})") << true << false << "" << true;
    QTest::newRow("no ClientOnly, pair pass")
        << QByteArray("{" + iid + R"(, "MetaData": {"PluginID": "A1"}})") << false << true << "A1" << false;
    QTest::newRow("no ClientOnly, client-only pass")
        << QByteArray("{" + iid + R"(, "MetaData": {"PluginID": "A1"}})") << true << false << "" << false;
    QTest::newRow("ClientOnly true, client-only pass")
        << QByteArray("{" + iid + R"(, "MetaData": {"PluginID": "B2", "ClientOnly": true}})") << true << true << "B2"
        << false;
    QTest::newRow("ClientOnly true, pair pass")
        << QByteArray("{" + iid + R"(, "MetaData": {"PluginID": "B2", "ClientOnly": true}})") << false << false << ""
        << false;
    QTest::newRow("ClientOnly text reads false")
        << QByteArray("{" + iid + R"(, "MetaData": {"PluginID": "C3", "ClientOnly": "true"}})") << false << true
        << "C3" << false;
    // A PluginID that is not a string does not cause refusal: the number 12 is accepted and reads
    // as an empty id.
    QTest::newRow("PluginID not text")
        << QByteArray("{" + iid + R"(, "MetaData": {"PluginID": 12}})") << false << true << "" << false;
}

void TestUIFramework::metaDataCheck()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, clientOnly);
    QFETCH(bool, accepted);
    QFETCH(QString, id);
    QFETCH(bool, invalidRecord);
    Host host(engineArgs(), nullptr);
    g_records.clear();
    // A marker value, so that an accepted entry with an empty id shows that the output was really
    // overwritten. After a refusal the output is not examined.
    QString pluginID = QStringLiteral("untouched");
    QCOMPARE(host.CheckMetaDataAndRetrivePluginID(QJsonDocument::fromJson(json).object(), clientOnly, pluginID),
             accepted);
    if (accepted)
        QCOMPARE(pluginID, id);
    QCOMPARE(texts(2), invalidRecord ? QStringList{"CheckMetaDataAndRetrivePluginID, plugin meta data is invalid"}
                                     : QStringList{});
}

void TestUIFramework::emptyPluginFolderEmitsAllLoaded()
{
    // The test program's folder has no plug-in folder: zero files, zero entries.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/plugin"));
    Host host(engineArgs(), nullptr);
    QSignalSpy spy(&host, &UIFramework::allPluginsLoaded);
    host.LoadPlugins(true, {});
    host.LoadPlugins(false, {});
    // One signal per call, already emitted when LoadPlugins returns, so a listener must be
    // connected beforehand and hears of completion even when there was nothing to load.
    QCOMPARE(spy.count(), 2);
}

void TestUIFramework::connectionSettersAndSeam()
{
    // The connection values given to startMessenger are taken over through the setters. The host
    // here points at a closed port of this machine, so the attempts it starts end on their own.
    ArgsInfo args = engineArgs();
    args.host = "127.0.0.1";
    args.port = 443;
    args.password = "first";
    Host host(args, nullptr);
    QSignalSpy hostSpy(&host, &UIFramework::hostChanged);
    QSignalSpy portSpy(&host, &UIFramework::portChanged);
    QSignalSpy pwdSpy(&host, &UIFramework::passwordChanged);
    QSignalSpy hashedSpy(&host, &UIFramework::passwordHashedChanged);
    QSignalSpy authSpy(&host, &UIFramework::authTypeChanged);

    host.startMessenger("127.0.0.1", 9, "u", "hash", "ad", true);
    QCOMPARE(hostSpy.count(), 0); // same host
    // The port goes from 443 to 9. The setters signal a change of value, not each assignment,
    // which is why the unchanged host above gives no signal.
    QCOMPARE(portSpy.count(), 1);
    QCOMPARE(portSpy.at(0).at(0).value<quint16>(), quint16(9));
    QCOMPARE(pwdSpy.count(), 1);
    QCOMPARE(authSpy.count(), 1);
    QCOMPARE(hashedSpy.count(), 1);
    QCOMPARE(hashedSpy.at(0).at(0).toBool(), true);
    QVERIFY(host.property("passwordHashed").toBool());
    host.stopMessenger();

    // No arguments: connect with what is held; the stored hash stays marked as a hash.
    host.startMessenger();
    host.stopMessenger();
    QVERIFY(host.property("passwordHashed").toBool());
    QCOMPARE(host.property("host").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(host.property("port").toUInt(), 9u);

    // A clear password given with the flag off clears it.
    host.startMessenger(QString(), 0, QString(), "clear");
    host.stopMessenger();
    // One change to true in the first start and one back to false here; the start without
    // arguments added none.
    QCOMPARE(hashedSpy.count(), 2);
    QVERIFY(!host.property("passwordHashed").toBool());
    QCOMPARE(host.property("password").toString(), QStringLiteral("clear"));

    // An empty host that is not null is taken over (and makes no valid address: refused at once).
    QVERIFY(!host.startMessenger(QStringLiteral("")));
    // The earlier null host left the held value alone, so this single signal belongs to the empty
    // string. Null means "keep", empty means "replace".
    QCOMPARE(hostSpy.count(), 1);
}

// Rows for rebuilding the command line of a restart. Password options are removed with their
// values, the hash flag is put back according to the bool and not the input, and "--restarted"
// goes last.
void TestUIFramework::restartArguments_data()
{
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QStringList>("out");
    QTest::newRow("no password") << QStringList{"/opt/Kesl2", "--host", "h"} << false
                                 << QStringList{"/opt/Kesl2", "--host", "h", "--restarted"};
    // The value is a separate argument here, so two entries have to go; leaving "p w" behind would
    // expose the password and add a stray argument.
    QTest::newRow("--pwd value") << QStringList{"/opt/Kesl2", "--pwd", "p w", "--user", "u"} << false
                                 << QStringList{"/opt/Kesl2", "--user", "u", "--restarted"};
    QTest::newRow("--password=value, hashed")
        << QStringList{"/opt/Kesl2", "--password=x", "--passwordHashed", "-n"} << true
        << QStringList{"/opt/Kesl2", "-n", "--passwordHashed", "--restarted"};
    QTest::newRow("hash flag dropped when the password is clear")
        << QStringList{"/opt/Kesl2", "--passwordHashed", "--pwd=x"} << false
        << QStringList{"/opt/Kesl2", "--restarted"};
    // Here "--pwd" and "x" are positional arguments and must survive, although they look like a
    // password option.
    QTest::newRow("after -- nothing is an option")
        << QStringList{"/opt/Kesl2", "--", "--pwd", "x"} << false
        << QStringList{"/opt/Kesl2", "--", "--pwd", "x", "--restarted"};
}

void TestUIFramework::restartArguments()
{
    QFETCH(QStringList, in);
    QFETCH(bool, hashed);
    QFETCH(QStringList, out);
    QCOMPARE(UIFramework::RestartArguments(in, hashed), out);
}

// The password of a restart travels in an environment variable. Taking it also removes the
// variable, so processes started afterwards do not inherit it.
void TestUIFramework::restartPasswordIsTakenOnce()
{
    qputenv(UIFramework::kRestartPasswordVariable, "pa%ss");
    QCOMPARE(UIFramework::TakeRestartPassword(), QByteArray("pa%ss"));
    QVERIFY(!qEnvironmentVariableIsSet(UIFramework::kRestartPasswordVariable));
    // Null, not merely empty, tells the caller that no password was handed over.
    QVERIFY(UIFramework::TakeRestartPassword().isNull());
}

void TestUIFramework::defaultPathsAndConstants()
{
    // Hosts built by earlier tests in this process have already filled this variable, so it is
    // cleared to see the constructor set it. The other path variable is preset to show that an
    // existing value is kept.
    qunsetenv("QML_IMPORT_PATH");
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", "/kept");
    ArgsInfo args = engineArgs();
    // 70000 - 65536 = 4464, the port expected below.
    args.port = 70000; // the host keeps the low 16 bits of what the record holds
    {
        Host host(args, nullptr);
        QCOMPARE(qEnvironmentVariable("QML_IMPORT_PATH"), QCoreApplication::applicationDirPath());
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"), QStringLiteral("/kept"));
        QCOMPARE(host.property("arch").toString(), QStringLiteral("x64"));
        QCOMPARE(host.property("uiRemoteCtrlPort").toInt(), 2147483647);
        QCOMPARE(host.property("port").toUInt(), 4464u);
        QCOMPARE(host.property("loginByKeyscan").toBool(), false);
        qputenv("QT_OPENGL", "software");
        // The property follows the environment at the time it is read: the variable is set after
        // the host was built, and removing it empties the property again.
        QCOMPARE(host.property("openglType").toString(), QStringLiteral("software"));
        qunsetenv("QT_OPENGL");
        QCOMPARE(host.property("openglType").toString(), QString());
        // Engine mode: the window operations write their pair and touch no window.
        g_records.clear();
        host.showFullScreen();
        QCOMPARE(texts(), (QStringList{"showFullScreen, Enter", "showFullScreen, Leave"}));
        QVERIFY(QGuiApplication::topLevelWindows().isEmpty());
    }
    // The same baseline with host, camera, mode, user and password filled in turns loginByKeyscan
    // on; the host above, without them, reads false.
    ArgsInfo keyscan = engineArgs();
    keyscan.host = "h";
    keyscan.cameraId = "cam";
    keyscan.operationMode = "live";
    keyscan.username = "u";
    keyscan.password = "p";
    Host host(keyscan, nullptr);
    QCOMPARE(host.property("loginByKeyscan").toBool(), true);
}

void TestUIFramework::viewerModeWindowOperations()
{
    ArgsInfo args = engineArgs();
    // Selects viewer mode, in which the host creates a QQuickView of its own.
    args.loadType = 0;
    // Held by pointer so that the host can be destroyed in the middle of the test and its window
    // checked for afterwards.
    QScopedPointer<Host> host(new Host(args, nullptr));
    QQuickView* view = nullptr;
    // The cast result is assigned on each pass, so view ends up null when no top-level window is a
    // QQuickView.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if ((view = qobject_cast<QQuickView*>(w)))
            break;
    QVERIFY(view);
    QVERIFY(!view->isVisible()); // no QML: nothing shown
    host->showNormal();
    QVERIFY(view->isVisible());
    host->SetWindowsFlag(Qt::FramelessWindowHint | Qt::Window);
    QVERIFY(view->flags() & Qt::FramelessWindowHint);
    host->clearQMLComponentCache(); // no engine of its own in viewer mode: nothing happens
    // Destroying the host must take its window along, leaving no top-level window behind.
    host.reset();
    QVERIFY(QGuiApplication::topLevelWindows().isEmpty());
}

void TestUIFramework::configRecordTags()
{
    ConfigPluginServer server(QStringLiteral("98B6752ABA104732A4A456A268213A8D"), QStringLiteral("a/b"), true);
    // Compares the four bytes as they lie in memory, so the tag reads as text whatever the byte
    // order of the machine.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&server.type), 4), QByteArray("PSSR"));
    QVERIFY(ConfigPluginServer::IsPluginServerConfig(&server));
    QVERIFY(server.blockRequest);
    // The tag sits in the base part, so the check works through a ConfigBase pointer without
    // knowing the derived type.
    QVERIFY(ConfigPluginServer::IsPluginServerConfig(&static_cast<ConfigBase&>(server)));

    // Its tag differs from "PSSR" in the last character alone, so a check that compared fewer than
    // four would wrongly accept it.
    struct Other : ConfigBase {
        Other() { SetType("PSSX"); }
    } other;
    QVERIFY(!ConfigPluginServer::IsPluginServerConfig(&other));
    QVERIFY(!ConfigPluginServer::IsPluginServerConfig(nullptr));
    // The temporary lives until the end of the full expression, long enough for its address to be
    // used in the call.
    QVERIFY(!ConfigPluginServer::IsPluginServerConfig(&static_cast<const ConfigBase&>(ConfigBase())));
}

// Supplies main() with an application object that supports windows, which the QQuickView test and
// the topLevelWindows() checks need.
QTEST_MAIN(TestUIFramework)
#include "tst_uiframework.moc"
