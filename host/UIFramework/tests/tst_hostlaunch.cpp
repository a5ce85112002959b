// Process tests of how Kesl2 comes up: in which language (command line, settings plug-in, neither),
// and aimed by a keyscan launch. A copy of the program runs from a temporary program folder with the
// capture logger beside it, the translations in its language/ folder, the settings plug-in stand-in
// in its plugin/ folder when the case wants one, and a test QML file that reports what it sees.
#include "HostTestPaths.h"

#include "ProgramSandbox.h"

#include <QtTest>

#include <csignal>

class TestHostLaunch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void language_data();
    void language();
    void cleanup();
    void keyscanLaunch();
    void keyscanRestart();
    void keyscanMissingValue();
    void passwordFromEnvironment();

private:
    QString stage(bool withSettingsPlugin);
    QProcessEnvironment environment() const;
    // The texts of the captured records, "<level> <text>", in order.
    QStringList records() const;
    QString captured() const;

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_capture;
};

void TestHostLaunch::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_capture = m_dir->filePath("capture.log");
    QDir(m_dir->path()).mkpath("home/.config");
}

void TestHostLaunch::cleanup()
{
    // A restarted copy left behind by a failed check: end it (only processes of this test's program).
    if (m_dir)
        for (qint64 pid : ProgramSandbox::processesOf(m_dir->filePath("bin/Kesl2")))
            ::kill(pid, SIGKILL);
}

QString TestHostLaunch::stage(bool withSettingsPlugin)
{
    const QString program = ProgramSandbox::stageProgram(*m_dir, KESL2_PATH, CAPTURE_LOGGER_PATH, true);
    if (program.isEmpty())
        return program;
    const QString bin = m_dir->filePath("bin");
    QDir().mkpath(bin + "/language");
    for (const char* qm : {"Persian.qm", "Korean.qm", "English.qm"})
        if (!QFile::copy(QString(TEST_QM_DIR) + '/' + qm, bin + "/language/" + qm))
            return QString();
    if (withSettingsPlugin && !QFile::copy(SETTINGS_PLUGIN_PATH, bin + "/plugin/libtp_settings.so"))
        return QString();
    return program;
}

QProcessEnvironment TestHostLaunch::environment() const
{
    QProcessEnvironment env = ProgramSandbox::environment(*m_dir, m_capture);
    env.insert("TZ", "Europe/Berlin");
    env.remove("KESL_TEST_SETTINGS_LANGUAGE");
    return env;
}

QString TestHostLaunch::captured() const
{
    return ProgramSandbox::captured(m_capture);
}

QStringList TestHostLaunch::records() const
{
    return ProgramSandbox::records(m_capture);
}

void TestHostLaunch::language_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("settingsPlugin");
    QTest::addColumn<QString>("settingsAnswer"); // empty: unset
    QTest::addColumn<QString>("text");           // what qsTr("Hello") gave the QML
    QTest::addColumn<QString>("qm");
    QTest::addColumn<QStringList>("expected");   // records in this order (others may come between)
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("--lang Farsi") << QStringList{"--lang", "Farsi"} << true << "66" << QString::fromUtf8("سلام")
                                  << "Persian"
                                  << QStringList{"3 SetTranslation, language string: Farsi",
                                                 "3 SettingsPlugin, setLanguage 89",
                                                 "3 SetLanguageCodeToSetting, Set language code to setting success ? 1"}
                                  << QStringList{"language asked"};
    QTest::newRow("settings plug-in answers 66")
        << QStringList{} << true << "66" << QString::fromUtf8("안녕하세요") << "Korean"
        << QStringList{"3 SettingsPlugin, language asked, answer 66",
                       "3 GetLanguageCodeFromSetting, Get language code from setting success ? 1",
                       "3 SetTranslation, language code is: 66"}
        << QStringList{"setLanguage"};
    QTest::newRow("no settings plug-in") << QStringList{} << false << "66" << "Hello (English)" << "English"
                                         << QStringList{"3 SetTranslation, language code is: 31"}
                                         << QStringList{"GetLanguageCodeFromSetting", "SettingsPlugin"};
}

void TestHostLaunch::language()
{
    QFETCH(QStringList, args);
    QFETCH(bool, settingsPlugin);
    QFETCH(QString, settingsAnswer);
    QFETCH(QString, text);
    QFETCH(QString, qm);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    const QString program = stage(settingsPlugin);
    QVERIFY(!program.isEmpty());
    QProcessEnvironment env = environment();
    env.insert("KESL_TEST_SETTINGS_LANGUAGE", settingsAnswer);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, QStringList{"--std", "--qml",
                                 QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/translation_check.qml").toString()} +
                         args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QStringList lines = records();
    const QString all = lines.join('\n');
    int from = 0;
    const QString folder = QFileInfo(program).absolutePath() + "/language";
    // encodeURIComponent leaves ! ' ( ) * as they are.
    for (const QString& e :
         expected + QStringList{"3 SetTranslation, load language qm file path: " + folder + ", name: " + qm +
                                    ", load success ? 1, install success ? 1",
                                "3 ~#Test,Translation,3#~TEXT " +
                                    QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*")) + " language=" +
                                    (args.isEmpty() ? QString() : args.last())}) {
        const int at = lines.indexOf(e, from);
        QVERIFY2(at >= 0, qPrintable("missing: " + e + "\n" + all));
        from = at + 1;
    }
    for (const QString& a : absent)
        QVERIFY2(!all.contains(a), qPrintable(a));
}

void TestHostLaunch::keyscanLaunch()
{
    const QString program = stage(false);
    QVERIFY(!program.isEmpty());
    QProcess p;
    p.setProcessEnvironment(environment());
    const QString qml = QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/keyscan_check.qml").toString();
    p.start(program, {"-S", "10.1.2.3:8443", "-c", "5", "-m", "playback", "-u", "operator", "-p", "k3y%scan",
                      "-d", "01312020", "-b", "083000", "-o", "02302020", "-e", "000000", "-q", qml});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QStringList lines = records();
    const QString all = lines.join('\n');
    // 2020-01-31 08:30:00 in Berlin (UTC+1); the end date does not exist.
    const qint64 start = QDateTime(QDate(2020, 1, 31), QTime(7, 30), Qt::UTC).toSecsSinceEpoch();
    QVERIFY2(lines.contains(QStringLiteral("3 ~#Test,Keyscan,3#~KEYSCAN login=true camera=C_5 mode=playback "
                                           "start=%1 end=4294967295 host=10.1.2.3 port=8443 user=operator "
                                           "auth=basic startType=number")
                                .arg(start)),
             qPrintable(all));
    // The password of the launch is never written to the log.
    QVERIFY2(!captured().contains("k3y"), qPrintable(all));
    QVERIFY(lines.filter("Load QML failed").isEmpty());
}

void TestHostLaunch::keyscanRestart()
{
    // The restarted copy gets the keyscan password through its environment, wiped at once, never on
    // its command line; it takes the keyscan form again and does not count as restarted.
    const QByteArray password = "k3y%scan";
    const QString program = stage(false);
    QVERIFY(!program.isEmpty());
    QProcess p;
    p.setProcessEnvironment(environment());
    const QString qml = QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/keyscan_restart.qml").toString();
    p.start(program, {"-S", "10.1.2.3:8443", "-c", "5", "-m", "playback", "-u", "operator", "-p",
                      QString::fromLatin1(password), "-q", qml});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    QList<qint64> pids;
    QTRY_VERIFY_WITH_TIMEOUT(!(pids = ProgramSandbox::processesOf(program)).isEmpty(), 30000);
    QCOMPARE(pids.size(), 1);
    const qint64 pid = pids.first();
    QTRY_VERIFY_WITH_TIMEOUT(records().filter("KEYSCAN RESTARTED").size() == 1, 30000);
    const QByteArray cmdline = ProgramSandbox::procFile(pid, "cmdline");
    const QByteArray environ = ProgramSandbox::procFile(pid, "environ");
    QVERIFY(cmdline.contains("--restarted"));
    QVERIFY(environ.contains("PRAX_CAPTURE_FILE="));
    for (const QByteArray& part : {password, QByteArray("k3y"), QByteArray("%scan")}) {
        QVERIFY2(!cmdline.contains(part), cmdline.constData());
        QVERIFY(!environ.contains(part));
    }
    ::kill(pid, SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramSandbox::processesOf(program).isEmpty(), 30000);

    const QStringList lines = records();
    const QString all = lines.join('\n');
    QCOMPARE(lines.filter("RESTARTING").size(), 1);
    QVERIFY2(lines.contains("3 ~#Test,Keyscan,3#~KEYSCAN RESTARTED login=true camera=C_5 mode=playback "
                            "samePassword=yes"),
             qPrintable(all));
    QVERIFY2(lines.filter("framework is restarted!!!").isEmpty(), qPrintable(all));
    QVERIFY2(lines.filter("RESTARTED signal").isEmpty(), qPrintable(all));
    QVERIFY2(!captured().contains("k3y"), qPrintable(all));
    QVERIFY(lines.filter("Load QML failed").isEmpty());
}

void TestHostLaunch::keyscanMissingValue()
{
    // All five needed options, the password last without its value: the form stops the program.
    const QString program = stage(false);
    QVERIFY(!program.isEmpty());
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, {"-s", "10.1.2.3", "-c", "5", "-m", "live", "-u", "a", "-p"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QStringList lines = records();
    QCOMPARE(lines.filter(QRegularExpression("^2 ")),
             QStringList{"2 parseKeyscanArgs, Stop this program due to \"Missing value\" while parsing arguments."});
    QVERIFY(lines.contains("5 parseKeyscanArgs, Leave"));
    QVERIFY(lines.filter("parseArgs, Enter").isEmpty()); // the ordinary form is not tried
    // The help text, on the debug stream.
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains("Mode of operation") && err.contains("Camera ID"), qPrintable(err));
}

// A starter (scripts/run) hands the password over in the environment instead of --pwd, whose value
// every local user can read in /proc/<pid>/cmdline: the program takes it and wipes it from its
// environment at once.
void TestHostLaunch::passwordFromEnvironment()
{
    const QByteArray password = "env%Secret";
    const QString program = stage(false);
    QVERIFY(!program.isEmpty());
    QProcessEnvironment env = environment();
    env.insert("KESL2_PASSWORD", QString::fromLatin1(password));
    QProcess p;
    p.setProcessEnvironment(env);
    const QString qml = QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/password_check.qml").toString();
    p.start(program, {"--host", "10.1.2.3", "--port", "8443", "--user", "operator", "--qml", qml});
    QVERIFY(p.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(records().filter("PASSWORD CHECK").size() == 1, 60000);
    const QByteArray cmdline = ProgramSandbox::procFile(p.processId(), "cmdline");
    const QByteArray environ = ProgramSandbox::procFile(p.processId(), "environ");
    QVERIFY(environ.contains("PRAX_CAPTURE_FILE="));
    QVERIFY(!cmdline.contains(password));
    QVERIFY(!environ.contains(password));
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = records();
    QVERIFY2(lines.contains("3 ~#Test,Password,3#~PASSWORD CHECK samePassword=yes"), qPrintable(lines.join('\n')));
    QVERIFY(!captured().contains(QString::fromLatin1(password)));
}

QTEST_GUILESS_MAIN(TestHostLaunch)
#include "tst_hostlaunch.moc"
