// Process tests of the host object: a copy of Kesl2 in a temporary program folder with the capture
// logger beside it, the test plug-ins in its plugin/ folder and a test QML file loaded with --qml.
#include "HostTestPaths.h"

#include "ProgramSandbox.h"

#include <QtTest>

#include <csignal>

class TestHostObject : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pluginsAndQmlView();
    void restartKeepsPasswordOffTheCommandLine_data();
    void restartKeepsPasswordOffTheCommandLine();

private:
    QString stage(bool withPlugins);
    QProcessEnvironment environment() const;
    // The texts of the captured records, "<level> <text>", in order.
    QStringList records() const;
    // Ids of running processes whose program is `program`.
    static QList<qint64> processesOf(const QString& program);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_capture;
};

void TestHostObject::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_capture = m_dir->filePath("capture.log");
    QDir(m_dir->path()).mkpath("home/.config");
}

void TestHostObject::cleanup()
{
    // A restarted copy left behind by a failed check: end it (only processes of this test's program).
    if (m_dir)
        for (qint64 pid : processesOf(m_dir->filePath("bin/Kesl2")))
            ::kill(pid, SIGKILL);
}

QString TestHostObject::stage(bool withPlugins)
{
    const QString program = ProgramSandbox::stageProgram(*m_dir, KESL2_PATH, CAPTURE_LOGGER_PATH, true);
    if (program.isEmpty() || !withPlugins)
        return program;
    const QString bin = m_dir->filePath("bin");
    const QStringList plugins = QDir(TEST_PLUGIN_DIR).entryList({"libtp_*.so"}, QDir::Files);
    if (plugins.size() != 9)
        return QString();
    for (const QString& p : plugins)
        if (!QFile::copy(QString(TEST_PLUGIN_DIR) + "/" + p, bin + "/plugin/" + p))
            return QString();
    return program;
}

QProcessEnvironment TestHostObject::environment() const
{
    return ProgramSandbox::environment(*m_dir, m_capture);
}

QStringList TestHostObject::records() const
{
    return ProgramSandbox::records(m_capture);
}

QList<qint64> TestHostObject::processesOf(const QString& program)
{
    return ProgramSandbox::processesOf(program);
}

// Every listed record, in this order (others may come between).
static bool containsInOrder(const QStringList& lines, const QStringList& expected, QString* missing)
{
    int from = 0;
    for (const QString& e : expected) {
        const int at = lines.indexOf(e, from);
        if (at < 0) {
            *missing = e;
            return false;
        }
        from = at + 1;
    }
    return true;
}

void TestHostObject::pluginsAndQmlView()
{
    const QString program = stage(true);
    QVERIFY(!program.isEmpty());
    const QString plugins = QFileInfo(program).absolutePath() + "/plugin/";
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, {"--qml", QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/host_checks.qml").toString()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QStringList lines = records();
    const QString all = lines.join('\n');
    const QString a = "D0000000000000000000000000000001", b = "10000000000000000000000000000002",
                  c = "30000000000000000000000000000003", g = "20000000000000000000000000000007",
                  h = "00000000000000000000000000000008";
    QString missing;
    QVERIFY2(containsInOrder(lines,
                             {
                                 // client-only pass first
                                 "3 LoadPlugins, Create dynamic client only plugin libtp_a_clientonly.so",
                                 "3 TestPlugin, InitialPluginBase " + a + " host=1 wrapper=1",
                                 "2 CheckMetaDataAndRetrivePluginID, plugin meta data is invalid",
                                 "3 LoadPlugins, Create dynamic client only plugin libtp_f_duplicate.so",
                                 "2 LoadPlugins, plugin id is existed",
                                 // then the pair pass; "ClientOnly" missing means a pair plug-in
                                 "3 LoadPlugins, Create dynamic pair plugin libtp_b_pair.so",
                                 "3 LoadPlugins, Create dynamic pair plugin libtp_c_default.so",
                                 "2 CheckMetaDataAndRetrivePluginID, plugin meta data is invalid",
                                 "3 LoadPlugins, Create dynamic pair plugin libtp_g_initfail.so",
                                 "2 InitPluginInstanceAndStoreInfo, initial plugin failingPlugin failed",
                                 "3 LoadPlugins, Create dynamic pair plugin libtp_h_noname.so",
                                 // the hook runs on the filed plug-ins, in ascending id order
                                 "3 TestPlugin, LoadClientOnlyPluginDone " + h,
                                 "3 TestPlugin, LoadClientOnlyPluginDone " + b,
                                 "3 TestPlugin, LoadClientOnlyPluginDone " + c,
                                 "3 TestPlugin, LoadClientOnlyPluginDone " + a,
                                 "3 ~#Test,Checks,3#~DONE failures=0",
                                 // one unload per loader, in load order
                                 "3 ~UIFramework, unload plugin " + plugins + "libtp_a_clientonly.so success",
                                 "3 ~UIFramework, unload plugin " + plugins + "libtp_b_pair.so success",
                                 "3 ~UIFramework, unload plugin " + plugins + "libtp_c_default.so success",
                                 "3 ~UIFramework, unload plugin " + plugins + "libtp_g_initfail.so success",
                                 "3 ~UIFramework, unload plugin " + plugins + "libtp_h_noname.so success",
                             },
                             &missing),
             qPrintable("missing: " + missing + "\n" + all));

    QCOMPARE(lines.filter("LoadClientOnlyPluginDone").size(), 4);
    QCOMPARE(lines.filter("plugin meta data is invalid").size(), 2);
    QCOMPARE(lines.filter("plugin id is existed").size(), 1);
    QCOMPARE(lines.filter("unload plugin").size(), 5);
    QCOMPARE(lines.filter("InitialPluginBase").size(), 5);
    // The wrong interface id and the library that is no plug-in are passed over without a word.
    QVERIFY2(!all.contains("libtp_e_wrongiid") && !all.contains("libtp_i_notaplugin"), qPrintable(all));
    // Unloading destroys each root object, the one that failed to initialise included.
    for (const QString& id : {a, b, c, g, h})
        QVERIFY2(lines.contains("3 TestPlugin, destroyed " + id), qPrintable(id));

    // What the QML saw.
    QVERIFY2(lines.filter("FAILED").isEmpty(), qPrintable(all));
    QCOMPARE(lines.filter(QRegularExpression("^3 ~#Test,Checks,3#~CHECK \\w+ ok$")).size(), 14);
    // No port given: 0 (a port beyond 16 bits stops the start, tst_argsinfo and tst_startup).
    QVERIFY2(lines.contains("3 ~#Test,Checks,3#~PORT 0"), qPrintable(all));
    // The sinks write the QML's texts as they are, never as formats.
    QVERIFY2(lines.contains("2 ~#UI,Main,2#~100% done %n%s"), qPrintable(all));
    QVERIFY2(lines.contains("3 ~#,,3#~"), qPrintable(all));
    for (const char* op : {"showMinimized", "showFullScreen", "showNormal", "SetWindowsFlag"})
        QVERIFY2(lines.contains(QStringLiteral("5 %1, Enter").arg(op)), op);
    // The QML loaded without warnings.
    QVERIFY2(lines.filter("Load QML failed").isEmpty(), qPrintable(all));
}

void TestHostObject::restartKeepsPasswordOffTheCommandLine_data()
{
    QTest::addColumn<QStringList>("passwordArgs");
    QTest::addColumn<bool>("hashed");
    QTest::newRow("--pwd value") << QStringList{"--pwd", "s3cret%n"} << false;
    QTest::newRow("--password=value, hashed") << QStringList{"--password=s3cret%n", "--passwordHashed"} << true;
}

void TestHostObject::restartKeepsPasswordOffTheCommandLine()
{
    QFETCH(QStringList, passwordArgs);
    QFETCH(bool, hashed);
    const QString program = stage(false);
    QVERIFY(!program.isEmpty());
    const QString qml = QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/restart.qml").toString();
    QStringList args{"--qml", qml, "--user", "operator"};
    args << passwordArgs << "--host" << "10.0.0.1";

    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);

    // The restarted copy: found by its program file, which only this test's processes run.
    QList<qint64> pids;
    QTRY_VERIFY_WITH_TIMEOUT(!(pids = processesOf(program)).isEmpty(), 30000);
    QCOMPARE(pids.size(), 1);
    const qint64 pid = pids.first();
    QTRY_VERIFY_WITH_TIMEOUT(records().filter("RESTARTED").size() == 1, 30000);

    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    QStringList argv;
    for (const QByteArray& arg : cmdline.readAll().split('\0'))
        argv << QString::fromLocal8Bit(arg);
    if (!argv.isEmpty() && argv.last().isEmpty())
        argv.removeLast();
    QStringList expected{program, program, "--qml", qml, "--user", "operator", "--host", "10.0.0.1"};
    if (hashed)
        expected << "--passwordHashed";
    expected << "--restarted";
    QCOMPARE(argv, expected);
    // Nor is it left readable in the copy's environment block.
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    QVERIFY(environ.open(QIODevice::ReadOnly));
    QVERIFY(!environ.readAll().contains("s3cret"));

    ::kill(pid, SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).isEmpty(), 30000);

    const QStringList lines = records();
    QCOMPARE(lines.filter("RESTARTING").size(), 1);
    QCOMPARE(lines.filter("main, framework is restarted!!!").size(), 1);
    QVERIFY(lines.contains("3 main, framework is restarted!!!"));
    // The copy holds the same password and flag, and heard restarted() exactly once.
    const QString restarted = QStringLiteral("3 ~#Test,Restart,3#~RESTARTED password=s3cret%n hashed=%1")
                                  .arg(hashed ? "true" : "false");
    QVERIFY2(lines.contains(restarted), qPrintable(lines.join('\n')));
}

QTEST_GUILESS_MAIN(TestHostObject)
#include "tst_hostobject.moc"
