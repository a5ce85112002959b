/*
 * Checks how a keyscan command line becomes an ArgsInfo, and how such a launch is rewritten for a
 * restart. Most tests append options to a shared set of base arguments, pass them through one
 * helper that adds the program name, and compare the return code and the filled fields. Code 0
 * means the launch was accepted; 1 and 2 are two kinds of refusal. The restart test closes the
 * circle by feeding the output of UIFramework::RestartArguments back into the same parser.
 */
#include "ArgsInfo.h"
#include "UIFramework.h"

#include <QtTest>

// The keyscan launch form: when it applies, what it fills, and the server values it refuses.
class TestKeyscan : public QObject {
    Q_OBJECT
private slots:
    // Fixes the zone before any local time is converted, so the expected and the parsed times
    // share it. 31 January 2020 08:30 in Berlin is 07:30 UTC, which gives 1580455800.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void plainLaunch();
    void upperCaseAndPort();
    void result_data();
    void result();
    void timestamps_data();
    void timestamps();
    void restartOfKeyscanLaunch();
    void restartCommandLine_data();
    void restartCommandLine();
};

// The parser expects the program name as the first element, so it is put in front here and the
// tests list only options.
static int keyscan(const QStringList& args, ArgsInfo& info)
{
    return ArgsInfo::parseKeyscanArgList(QStringList{QStringLiteral("Kesl2")} + args, info);
}

// The order matters: result_data() replaces element 1 as the server, takes the first 8 elements to
// lose the password option, and the first 9 to keep -p without its value.
static const QStringList kBase{"-s", "10.1.2.3", "-c", "5", "-m", "live", "-u", "admin", "-p", "pw"};

void TestKeyscan::plainLaunch()
{
    ArgsInfo a;
    QCOMPARE(keyscan(kBase, a), 0);
    QCOMPARE(a.host, QStringLiteral("10.1.2.3"));
    QCOMPARE(a.port, quint64(3443));
    // The camera number is stored with a prefix, so "5" becomes "C_5"; upperCaseAndPort() shows
    // that an empty number leaves the bare "C_".
    QCOMPARE(a.cameraId, QStringLiteral("C_5"));
    QCOMPARE(a.operationMode, QStringLiteral("live"));
    QCOMPARE(a.username, QStringLiteral("admin"));
    QCOMPARE(a.password, QStringLiteral("pw"));
    QCOMPARE(a.authType, QStringLiteral("basic"));
    QCOMPARE(a.loadType, 1);
    QCOMPARE(a.doubleClickInterval, 400);
    QCOMPARE(a.uiRemoteCtrlPort, 2147483647);
    QCOMPARE(a.qmlFile, QStringLiteral("qrc:///Kesl2/main.qml"));
    // With neither -d nor -b given, both times hold all 32 bits set, which marks that no time was
    // chosen.
    QCOMPARE(a.startTimestamp, 4294967295u);
    QCOMPARE(a.endTimestamp, 4294967295u);
    // Fields the form does not own keep their initial values.
    QVERIFY(a.secureWebSocket && a.ignoreSslError && !a.restarted && !a.passwordHashed);
    QCOMPARE(a.languageQmPath, QString());
}

void TestKeyscan::upperCaseAndPort()
{
    ArgsInfo a;
    // The option letters work in upper case too, and an empty -q value falls back to the default
    // QML instead of clearing it.
    QCOMPARE(keyscan({"-S", "10.1.2.3:8443", "-C", "5", "-M", "pb", "-U", "u", "-P", "p", "-q", ""}, a), 0);
    QCOMPARE(a.port, quint64(8443));
    QCOMPARE(a.qmlFile, QStringLiteral("qrc:///Kesl2/main.qml"));
    ArgsInfo b;
    QCOMPARE(keyscan({"-s", "h", "-c", "", "-m", "x", "-u", "u", "-p", "p"}, b), 0);
    QCOMPARE(b.cameraId, QStringLiteral("C_"));
}

void TestKeyscan::result_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    QTest::addColumn<quint64>("port");

    auto withServer = [](const QString& s) {
        QStringList l = kBase;
        l[1] = s;
        return l;
    };
    // A missing -p is reported as 2 even when help is asked for or another option lacks its value,
    // so that check outranks the ones that give 1.
    QStringList noP = kBase.mid(0, 8);
    QTest::newRow("no p") << noP << 2 << quint64(0);
    QTest::newRow("no p, help") << (noP + QStringList{"-h"}) << 2 << quint64(0);
    QTest::newRow("no p, missing value") << (noP + QStringList{"-q"}) << 2 << quint64(0);
    QTest::newRow("help") << (kBase + QStringList{"--help"}) << 1 << quint64(0);
    QStringList pLast = kBase.mid(0, 9);
    QTest::newRow("p without value") << pLast << 1 << quint64(0);
    QTest::newRow("p without value, help") << (QStringList{"-h"} + pLast) << 1 << quint64(0);
    QTest::newRow("empty server") << withServer("") << 1 << quint64(0);
    QTest::newRow("colon, nothing after") << withServer("host:") << 1 << quint64(0);
    QTest::newRow("two dots") << withServer("a..b") << 1 << quint64(0);
    QTest::newRow("leading dot") << withServer(".a") << 1 << quint64(0);
    QTest::newRow("trailing dot") << withServer("a.") << 1 << quint64(0);
    QTest::newRow("leading hyphen") << withServer("-a.b") << 1 << quint64(0);
    QTest::newRow("trailing hyphen") << withServer("a-.b") << 1 << quint64(0);
    QTest::newRow("trailing hyphen, last label") << withServer("a-") << 1 << quint64(0);
    QTest::newRow("underscore") << withServer("a_b") << 1 << quint64(0);
    QTest::newRow("port 65536") << withServer("h:65536") << 1 << quint64(0);
    // The length of the port text counts, not just its value: "00080" is refused while "0080"
    // below is read as 80.
    QTest::newRow("port 00080") << withServer("h:00080") << 1 << quint64(0);
    // An explicit 0 is kept as given and not replaced by the default 3443.
    QTest::newRow("port 0") << withServer("h:0") << 0 << quint64(0);
    QTest::newRow("port 0080") << withServer("h:0080") << 0 << quint64(80);
    // A dotted number is checked only as a host name made of labels, so parts above 255 pass.
    QTest::newRow("host 999.1.1.1") << withServer("999.1.1.1") << 0 << quint64(3443);
    // The port ends at the second colon and the rest is dropped, so "h:81:x" gives 81.
    QTest::newRow("two colons") << withServer("h:81:x") << 0 << quint64(81);
    QTest::newRow("unknown option ignored") << (kBase + QStringList{"--bogus"}) << 0 << quint64(3443);
}

void TestKeyscan::result()
{
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    QFETCH(quint64, port);
    ArgsInfo a;
    // A marker value: a refused launch must leave it in place, while for an accepted one the port
    // is compared instead.
    a.host = QStringLiteral("untouched");
    QCOMPARE(keyscan(args, a), expected);
    if (expected == 0)
        QCOMPARE(a.port, port);
    else
        QCOMPARE(a.host, QStringLiteral("untouched"));
}

void TestKeyscan::timestamps_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QDateTime>("start"); // invalid: all bits set

    const QDateTime jan31 = QDateTime(QDate(2020, 1, 31), QTime(8, 30, 0), Qt::LocalTime);
    QTest::newRow("01312020 083000") << QStringList{"-d", "01312020", "-b", "083000"} << jan31;
    // Date and time are joined before they are read, so where the digits are split does not
    // matter: "013120" and "20083000" again give 01312020083000.
    QTest::newRow("split differently") << QStringList{"-d", "013120", "-b", "20083000"} << jan31;
    QTest::newRow("February 30") << QStringList{"-d", "02302020", "-b", "083000"} << QDateTime();
    // Midnight in Berlin on that day lies 90000 seconds before the epoch, which an unsigned field
    // cannot hold.
    QTest::newRow("before 1970") << QStringList{"-d", "12311969", "-b", "000000"} << QDateTime();
    QTest::newRow("date alone") << QStringList{"-d", "01312020"} << QDateTime();
    QTest::newRow("time alone") << QStringList{"-b", "083000"} << QDateTime();
    // An unsigned 32-bit count of seconds runs out in February 2106, so 1 March no longer fits.
    QTest::newRow("after 2106") << QStringList{"-d", "03012106", "-b", "000000"} << QDateTime();
}

void TestKeyscan::timestamps()
{
    QFETCH(QStringList, extra);
    QFETCH(QDateTime, start);
    ArgsInfo a;
    QCOMPARE(keyscan(kBase + extra, a), 0);
    QCOMPARE(a.startTimestamp, start.isValid() ? uint32_t(start.toSecsSinceEpoch()) : 4294967295u);
}

void TestKeyscan::restartOfKeyscanLaunch()
{
    ArgsInfo a;
    // These two options have no effect in the keyscan form: the password still comes from -p and
    // the restart mark stays off.
    QCOMPARE(keyscan(kBase + QStringList{"--pwd", "other", "--restarted"}, a), 0);
    QCOMPARE(a.password, QStringLiteral("pw"));
    QVERIFY(!a.restarted);
}

void TestKeyscan::restartCommandLine_data()
{
    // The launch's arguments after the base options without a password, and what the restarted copy's
    // command line keeps of them.
    QTest::addColumn<QStringList>("launch");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("positional");
    const QStringList none;
    QTest::newRow("-p value") << QStringList{"-p", "s3c"} << none << none;
    QTest::newRow("-P value, then -q")
        << QStringList{"-P", "s3c", "-q", "a.qml"} << QStringList{"-q", "a.qml"} << none;
    QTest::newRow("-pvalue") << QStringList{"-ps3c"} << none << none;
    QTest::newRow("-p=value") << QStringList{"-p=s3c"} << none << none;
    QTest::newRow("--p value") << QStringList{"--p", "s3c"} << none << none;
    QTest::newRow("--P=value") << QStringList{"--P=s3c"} << none << none;
    // The first "-p" is the value of -q and must survive; only the second one is the password
    // option and is removed with its value.
    QTest::newRow("a value that looks like -p stays")
        << QStringList{"-q", "-p", "-p", "s3c"} << QStringList{"-q", "-p"} << none;
    QTest::newRow("--qml value stays")
        << QStringList{"--qml", "x.qml", "-p", "s3c"} << QStringList{"--qml", "x.qml"} << none;
    QTest::newRow("other options stay") << QStringList{"--pwd", "x", "-p", "s3c", "--lang"}
                                        << QStringList{"--pwd", "x", "--lang"} << none;
    // The new options must go in front of "--", since behind it they would be read as plain
    // arguments.
    QTest::newRow("after -- nothing is an option") << QStringList{"-p", "s3c", "--", "-p", "y"}
                                                   << none << QStringList{"--", "-p", "y"};
    // The earlier --restarted is kept and another is appended, so the mark appears twice after a
    // second restart.
    QTest::newRow("a second restart") << QStringList{"-p", "", "--restarted"} << QStringList{"--restarted"} << none;
}

void TestKeyscan::restartCommandLine()
{
    QFETCH(QStringList, launch);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, positional);
    static const QStringList base{"-s", "10.1.2.3:8443", "-c", "5", "-m", "live", "-u", "admin"};
    const QStringList program{QStringLiteral("/opt/Kesl2")};
    const QStringList out = UIFramework::RestartArguments(program + base + launch, false, true);
    // Expected order: the base options, what is kept of the launch, an empty password with the
    // restart mark, then "--" and what follows it. The real password must not appear on the new
    // command line.
    QCOMPARE(out, program + base + kept + QStringList({"-p", "", "--restarted"}) + positional);
    // The copy takes the keyscan form again, with an empty password (its own comes from the
    // environment), and does not count as restarted.
    ArgsInfo a;
    QCOMPARE(ArgsInfo::parseKeyscanArgList(out, a), 0);
    QVERIFY(a.keyscanLaunch);
    QCOMPARE(a.password, QString());
    QCOMPARE(a.cameraId, QStringLiteral("C_5"));
    QCOMPARE(a.port, quint64(8443));
    QVERIFY(!a.restarted);
}

// Only a QCoreApplication is created, so these tests need no display.
QTEST_GUILESS_MAIN(TestKeyscan)
#include "tst_keyscan.moc"
