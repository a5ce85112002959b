#include "ArgsInfo.h"
#include "StartUp.h"

#include <QtTest>

#include <vector>

class TestArgsInfo : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void fields_data();
    void fields();
    void missingValueStopsAndLeavesRecord();
    void badValueStops_data();
    void badValueStops();
    void helpStops();
    void parsedResultText();
    void renderingEnvironment();
    void qtOptionsLeftToQt_data();
    void qtOptionsLeftToQt();
    void displayMissing_data();
    void displayMissing();
};

namespace {
// An argv for the calls that take the process's own arguments.
struct Argv {
    explicit Argv(const QStringList& args)
    {
        for (const QString& a : args)
            bytes << a.toLocal8Bit();
        for (QByteArray& b : bytes)
            pointers.push_back(b.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(pointers.size()) - 1; }
    char** argv() { return pointers.data(); }
    QList<QByteArray> bytes;
    std::vector<char*> pointers;
};
} // namespace

static bool parse(const QStringList& args, ArgsInfo& info)
{
    return ArgsInfo::parseArgList(QStringList{QStringLiteral("Kesl2")} + args, info);
}

void TestArgsInfo::defaults()
{
    ArgsInfo a;
    QVERIFY(parse({}, a));
    QCOMPARE(a.qmlFile, QStringLiteral("qrc:///Kesl2/main.qml"));
    QCOMPARE(a.authType, QStringLiteral("basic"));
    QVERIFY(a.secureWebSocket);
    QVERIFY(a.ignoreSslError);
    QCOMPARE(a.loadType, 1);
    QCOMPARE(a.languageQmPath, QStringLiteral("language"));
    QCOMPARE(a.port, quint64(0));
    QCOMPARE(a.doubleClickInterval, 400);
    QCOMPARE(a.uiRemoteCtrlPort, 2147483647);
    QCOMPARE(a.rccFiles, QStringList{QString()});
    QCOMPARE(a.dbusServices, QStringList{QString()});
    const QStringList lines = a.parsedResult().split('\n');
    QCOMPARE(lines.size(), 19); // 18 lines and the trailing newline
    QCOMPARE(lines[5], QStringLiteral("[RCC File List]: "));
    QCOMPARE(lines[15], QStringLiteral("[Qt OpenGL]: Set by system environment"));
    QCOMPARE(lines[16], QStringLiteral("[Qt Angle Platform]: Set by system environment"));
}

// One row per option edge case: the arguments, the field and the value it must hold.
void TestArgsInfo::fields_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("urcp 0") << QStringList{"--urcp", "0"} << "urcp" << QVariant(0);
    QTest::newRow("urcp 65535") << QStringList{"--urcp", "65535"} << "urcp" << QVariant(65535);
    QTest::newRow("urcp 65536") << QStringList{"--urcp", "65536"} << "urcp" << QVariant(2147483647);
    QTest::newRow("urcp -1") << QStringList{"--urcp=-1"} << "urcp" << QVariant(2147483647);
    QTest::newRow("urcp x") << QStringList{"--urcp", "x"} << "urcp" << QVariant(2147483647);
    QTest::newRow("port 8443") << QStringList{"--port", "8443"} << "port" << QVariant(8443);
    QTest::newRow("port 65535") << QStringList{"--port", "65535"} << "port" << QVariant(65535);
    QTest::newRow("port empty") << QStringList{"--port="} << "port" << QVariant(0);
    QTest::newRow("host name") << QStringList{"--host", "site-1.example.org"} << "host" << QVariant("site-1.example.org");
    QTest::newRow("host IPv4") << QStringList{"--host", "10.1.2.3"} << "host" << QVariant("10.1.2.3");
    QTest::newRow("host IPv6") << QStringList{"--host", "fe80::1"} << "host" << QVariant("fe80::1");
    QTest::newRow("host IPv6 in brackets") << QStringList{"--host", "[::1]"} << "host" << QVariant("[::1]");
    QTest::newRow("host empty") << QStringList{"--host="} << "host" << QVariant("");
    QTest::newRow("dbclick x") << QStringList{"--double-click-interval", "x"} << "dbclick" << QVariant(0);
    QTest::newRow("dbclick -5") << QStringList{"--dbclick-int=-5"} << "dbclick" << QVariant(-5);
    QTest::newRow("load-type ENGINE") << QStringList{"--load-type", "ENGINE"} << "loadType" << QVariant(1);
    QTest::newRow("load-type viewer") << QStringList{"-l", "viewer"} << "loadType" << QVariant(0);
    QTest::newRow("load-type empty") << QStringList{"--load-type="} << "loadType" << QVariant(1);
    QTest::newRow("auth-type empty") << QStringList{"--auth-type="} << "authType" << QVariant("basic");
    QTest::newRow("auth-type ad") << QStringList{"-a", "ad"} << "authType" << QVariant("ad");
    QTest::newRow("langQmPath absent") << QStringList{} << "langQmPath" << QVariant("language");
    QTest::newRow("langQmPath empty") << QStringList{"--langQmPath="} << "langQmPath" << QVariant("");
    QTest::newRow("langQmPath's older spelling")
        << QStringList{"--language qm file path", "/opt/qm"} << "langQmPath" << QVariant("/opt/qm");
    QTest::newRow("rcc a,,b") << QStringList{"--rcc", "a,,b"} << "rcc" << QVariant(QStringList{"a", "", "b"});
    QTest::newRow("pwd twice") << QStringList{"--pwd", "one", "--pwd", "two"} << "password" << QVariant("two");
    QTest::newRow("pwd and password") << QStringList{"--password", "one", "--pwd", "two"} << "password"
                                      << QVariant("two");
    QTest::newRow("unknown option beside host") << QStringList{"--bogus", "--host", "x"} << "host" << QVariant("x");
    QTest::newRow("version is unknown") << QStringList{"--version", "--host", "y"} << "host" << QVariant("y");
    QTest::newRow("-n") << QStringList{"-n"} << "secure" << QVariant(false);
    QTest::newRow("-c") << QStringList{"-c"} << "ignoreSsl" << QVariant(false);
    QTest::newRow("std") << QStringList{"--std"} << "std" << QVariant(true);
    QTest::newRow("restarted") << QStringList{"--restarted"} << "restarted" << QVariant(true);
    QTest::newRow("maps-script") << QStringList{"--maps-script", "http://127.0.0.1:8554/maps/maps.js"} << "mapsScript"
                                 << QVariant("http://127.0.0.1:8554/maps/maps.js");
    QTest::newRow("maps-script not given") << QStringList{} << "mapsScript" << QVariant(QString());
}

void TestArgsInfo::fields()
{
    QFETCH(QStringList, args);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    ArgsInfo a;
    QVERIFY(parse(args, a));
    const QMap<QString, QVariant> values{
        {"urcp", a.uiRemoteCtrlPort},          {"port", QVariant::fromValue<qulonglong>(a.port)},
        {"dbclick", a.doubleClickInterval},    {"loadType", a.loadType},
        {"authType", a.authType},              {"langQmPath", a.languageQmPath},
        {"rcc", a.rccFiles},                   {"password", a.password},
        {"host", a.host},                      {"secure", a.secureWebSocket},
        {"ignoreSsl", a.ignoreSslError},       {"std", a.isStandalone},
        {"restarted", a.restarted},            {"mapsScript", a.mapsScript},
    };
    QVERIFY2(values.contains(field), qPrintable(field));
    QVariant actual = values.value(field);
    if (field == "port")
        actual = QVariant(int(a.port));
    QCOMPARE(actual, expected);
}

void TestArgsInfo::missingValueStopsAndLeavesRecord()
{
    ArgsInfo a;
    a.host = QStringLiteral("before");
    QVERIFY(!parse({"--host", "after", "--qml"}, a));
    QCOMPARE(a.host, QStringLiteral("before"));
    // Help together with a missing value: still a stop.
    QVERIFY(!parse({"-h", "--qml"}, a));
}

// A value the program cannot use (the server's name or port, the map script's address) stops the
// start with the reason (standard error and the log), the record untouched; before, a bad server
// value was taken silently and the sign-in failed without a word.
void TestArgsInfo::badValueStops_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reason");
    QTest::newRow("host: a path") << QStringList{"--host", "/etc/passwd"} << "is a path or URL";
    QTest::newRow("host: a URL") << QStringList{"--host", "wss://10.0.0.1:4433/"} << "is a path or URL";
    QTest::newRow("host: user@") << QStringList{"--host", "admin@10.0.0.1"} << "give it with --user";
    QTest::newRow("host: host:port") << QStringList{"--host", "10.0.0.1:4433"} << "give it with --port";
    QTest::newRow("host: 10,000 characters") << QStringList{"--host", QString(10000, QLatin1Char('a'))}
                                             << "longer than a host name";
    QTest::newRow("host: CR/LF") << QStringList{"--host", "10.0.0.1\r\nX-Evil: 1"} << "control character";
    QTest::newRow("host: a space") << QStringList{"--host", "my server"} << "not a host name or IP address";
    QTest::newRow("port: abc") << QStringList{"--port", "abc"} << "not a port number";
    QTest::newRow("port: 99999") << QStringList{"--port", "99999"} << "not a port number";
    QTest::newRow("port: -1") << QStringList{"--port=-1"} << "not a port number";
    QTest::newRow("port: +80") << QStringList{"--port", "+80"} << "not a port number";
    // the online map's page runs what it loads from there
    QTest::newRow("maps-script: a path") << QStringList{"--maps-script", "/srv/maps.js"} << "";
    QTest::newRow("maps-script: a file") << QStringList{"--maps-script", "file:///srv/maps.js"} << "";
    QTest::newRow("maps-script: javascript") << QStringList{"--maps-script", "javascript:alert(1)"} << "";
    QTest::newRow("maps-script: no host") << QStringList{"--maps-script", "http:///maps.js"} << "";
    QTest::newRow("maps-script: a query") << QStringList{"--maps-script", "http://127.0.0.1/maps.js?key=x"} << "";
}

void TestArgsInfo::badValueStops()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reason);
    const QString hostProblem = ArgsInfo::hostProblem(args.value(1));
    ArgsInfo a;
    a.host = QStringLiteral("before");
    QVERIFY(!parse(args, a));
    QCOMPARE(a.host, QStringLiteral("before"));
    if (args.first() == QLatin1String("--host"))
        QVERIFY2(hostProblem.contains(reason), qPrintable(hostProblem));
}

void TestArgsInfo::helpStops()
{
    ArgsInfo a;
    QVERIFY(!parse({"--help"}, a));
    QVERIFY(!parse({"-h"}, a));
    QCOMPARE(a.authType, QString());
}

void TestArgsInfo::parsedResultText()
{
    ArgsInfo a;
    QVERIFY(parse({"-n", "-c", "--host", "10.1.2.3", "--port", "443", "--user", "admin", "--pwd", "s3cret!",
                   "--rcc", "a,,b", "--lang", "ja_JP", "--qsg-render-loop", "basic", "-o", "desktop", "--urcp", "9000"},
                  a));
    const QString expected = QStringLiteral(
        "[Full Dump]: 0\n"
        "[Secure WebSocket]: 0\n"
        "[Ignore SSL error]: 0\n"
        "[UI Update Interval]: 0\n"
        "[QML File]: qrc:///Kesl2/main.qml\n"
        "[RCC File List]: a, , b\n"
        "[Load Type]: 1\n"
        "[Language]: ja_JP\n"
        "[Language qm file Path]: language\n"
        "[Host]: 10.1.2.3\n"
        "[Port]: 443\n"
        "[User]: admin\n"
        "[Pass]: ********\n"
        "[Authentication Type]: basic\n"
        "[QSG Render Loop]: basic\n"
        "[Qt OpenGL]: desktop\n"
        "[Qt Angle Platform]: Set by system environment\n"
        "[UI Remote Control Port]: 9000\n");
    QCOMPARE(a.parsedResult(), expected);
    QVERIFY(!a.parsedResult().contains(QStringLiteral("s3cret")));
}

// The command line is read before the application object, so the options Qt's GUI application takes
// for itself are left out (with their values), and ours stay as given.
void TestArgsInfo::qtOptionsLeftToQt_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QStringList>("ours");
    QTest::newRow("none") << QStringList{"Kesl2", "--host", "h"} << QStringList{"Kesl2", "--host", "h"};
    QTest::newRow("platform with its value") << QStringList{"Kesl2", "-platform", "offscreen", "--host", "h"}
                                             << QStringList{"Kesl2", "--host", "h"};
    QTest::newRow("two dashes and =") << QStringList{"Kesl2", "--style=fusion", "-reverse", "-l", "viewer"}
                                      << QStringList{"Kesl2", "-l", "viewer"};
    QTest::newRow("display, name, title") << QStringList{"Kesl2", "-display", ":9", "-name", "n", "-title", "t"}
                                          << QStringList{"Kesl2"};
    QTest::newRow("the program itself is kept") << QStringList{"-platform"} << QStringList{"-platform"};
}

void TestArgsInfo::qtOptionsLeftToQt()
{
    QFETCH(QStringList, argv);
    QFETCH(QStringList, ours);
    Argv a(argv);
    QCOMPARE(StartUp::programArguments(a.argc(), a.argv()), ours);
    // "-platform offscreen" read by our parser would have been -l (load type) with the value "atform"
    ArgsInfo info;
    QVERIFY(ArgsInfo::parseArgList(StartUp::programArguments(a.argc(), a.argv()), info));
    QCOMPARE(info.loadType, argv.contains("viewer") ? 0 : 1);
}

void TestArgsInfo::displayMissing_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("missing");
    QTest::newRow("X11 by default, no DISPLAY") << QByteArray() << QByteArray() << QStringList{} << true;
    QTest::newRow("DISPLAY set") << QByteArray(":0") << QByteArray() << QStringList{} << false;
    QTest::newRow("xcb named, no DISPLAY") << QByteArray() << QByteArray("xcb") << QStringList{} << true;
    QTest::newRow("offscreen") << QByteArray() << QByteArray("offscreen") << QStringList{} << false;
    QTest::newRow("-platform offscreen") << QByteArray() << QByteArray() << QStringList{"-platform", "offscreen"}
                                         << false;
    QTest::newRow("--platform=xcb over offscreen") << QByteArray() << QByteArray("offscreen")
                                                   << QStringList{"--platform=xcb"} << true;
    QTest::newRow("-display given") << QByteArray() << QByteArray() << QStringList{"-display", ":3"} << false;
    QTest::newRow("a list, X11 first") << QByteArray() << QByteArray("xcb;offscreen") << QStringList{} << true;
}

void TestArgsInfo::displayMissing()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(QStringList, args);
    QFETCH(bool, missing);
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
    auto set = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("DISPLAY", display);
    set("QT_QPA_PLATFORM", platform);
    Argv a(QStringList{"Kesl2"} + args);
    const bool result = StartUp::displayMissing(a.argc(), a.argv());
    set("DISPLAY", oldDisplay);
    set("QT_QPA_PLATFORM", oldPlatform);
    QCOMPARE(result, missing);
}

void TestArgsInfo::renderingEnvironment()
{
    qputenv("QSG_RENDER_LOOP", "basic");
    qunsetenv("QT_OPENGL");
    ArgsInfo none;
    QVERIFY(parse({}, none));
    StartUp::applyRenderingEnvironment(none);
    QCOMPARE(qgetenv("QSG_RENDER_LOOP"), QByteArray("basic"));
    QVERIFY(!qEnvironmentVariableIsSet("QT_OPENGL"));

    ArgsInfo threaded;
    QVERIFY(parse({"--qsg-render-loop", "threaded", "--qt-opengl", "software"}, threaded));
    StartUp::applyRenderingEnvironment(threaded);
    QCOMPARE(qgetenv("QSG_RENDER_LOOP"), QByteArray("threaded"));
    QCOMPARE(qgetenv("QT_OPENGL"), QByteArray("software"));
}

QTEST_GUILESS_MAIN(TestArgsInfo)
#include "tst_argsinfo.moc"
