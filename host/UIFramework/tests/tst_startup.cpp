// Process tests of Kesl2's start-up: a copy of the program in a temporary folder, with or without the
// capture logger beside it, HOME and the XDG folders in the temporary folder.
#include "HostTestPaths.h"

#include "KeslVersion.h"
#include "ProgramSandbox.h"

#include <QtTest>

#include <csignal>
#include <dlfcn.h>
#include <sys/msg.h>

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void helpExitsWithStatusOne();
    void commandLineNeedsNoDisplay_data();
    void commandLineNeedsNoDisplay();
    void versionNeedsNoDisplay();
    void missingValueLogsAndExits();
    void missingUserInterfaceExits();
    void signalsEndTheLoop_data();
    void signalsEndTheLoop();
    void logFolderKeepsItsScript();
    void runsWithoutLoggingLibrary();
    void registrationsAndCheckPairs();
    void disabledLevelMakesNoOutput();
    void defaultUserInterfaceLoadsCleanly();
    void injectedLevelTurnsOnTraceRecords();
    void startUpRecordsReachTheUserLog();

private:
    // Copies the program (and the capture logger unless withLogger is false) into a fresh folder.
    QString stage(bool withLogger);
    // The program with what ships beside it: the real logging library, the outside QML modules and a
    // logger settings document enabling `levels`.
    QString stageWithRealLibrary(const char* levels);
    // Starts a staged program offscreen (software rendering) and waits for its log folder.
    void startOffscreen(QProcess& p, const QString& program, const QStringList& args = {});
    QString logFolder() const;
    QString logs() const;
    QProcessEnvironment environment() const;
    QStringList captured() const;
    // Starts the program and waits until its log folder exists, i.e. start-up reached the event loop.
    bool startAndWaitForLogFolder(QProcess& p, const QString& program, const QStringList& args,
                                  const QString& logFolder);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_capture;
};

void TestStartUp::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_capture = m_dir->filePath("capture.log");
    QDir(m_dir->path()).mkpath("home/.config");
}

QString TestStartUp::stage(bool withLogger)
{
    return ProgramSandbox::stageProgram(*m_dir, KESL2_PATH, CAPTURE_LOGGER_PATH, withLogger);
}

QProcessEnvironment TestStartUp::environment() const
{
    return ProgramSandbox::environment(*m_dir, m_capture);
}

QStringList TestStartUp::captured() const
{
    return ProgramSandbox::captured(m_capture).split('\n', Qt::SkipEmptyParts);
}

bool TestStartUp::startAndWaitForLogFolder(QProcess& p, const QString& program, const QStringList& args,
                                           const QString& logFolder)
{
    p.setProcessEnvironment(environment());
    // A document that loads in the bare sandbox (the default one needs the outside QML modules; a
    // start whose document does not load ends at once).
    p.start(program, args + QStringList{"--qml", QString::fromUtf8(TEST_QML_DIR) + "/idle.qml"});
    if (!p.waitForStarted(10000))
        return false;
    QElapsedTimer t;
    t.start();
    while (!QFileInfo(logFolder).isDir()) {
        if (p.state() != QProcess::Running || t.elapsed() > 30000)
            return false;
        QTest::qWait(50);
    }
    return true;
}

void TestStartUp::helpExitsWithStatusOne()
{
    const QString program = stage(true);
    QVERIFY(!program.isEmpty());
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, {"--help"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains("--qsg-render-loop") && err.contains("PluginServer connection"), qPrintable(err));
    // Every option is one word and its value a placeholder in angle brackets: a name with spaces read
    // as an option followed by arguments.
    const QRegularExpression optionLine(R"(^\s+-{1,2}[^\s,]+(, -{1,2}[^\s,]+)*( <[^>]+>)?\s\s)");
    for (const QString& line : err.split('\n').filter(QRegularExpression("^\\s+-")))
        QVERIFY2(optionLine.match(line).hasMatch(), qPrintable(line));
    QVERIFY2(err.contains("--langQmPath <qm file path>"), qPrintable(err));
    // No log folder: the program stopped before start-up got that far.
    QVERIFY(!QFileInfo(m_dir->filePath("home/Documents/KORVANE Inc")).exists());
}

// Without any display (no DISPLAY, no platform named) the command line is still read: help and a
// missing value end the program as usual, and a start that would need the window ends with a message
// and status 1 instead of Qt's abort.
void TestStartUp::commandLineNeedsNoDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stderrHas");
    QTest::addColumn<bool>("logFolderMade");
    QTest::newRow("help") << QStringList{"--help"} << "PluginServer connection" << false;
    QTest::newRow("-h") << QStringList{"-h"} << "--qsg-render-loop" << false;
    QTest::newRow("missing value") << QStringList{"--host", "h", "--qml"} << "PluginServer connection" << false;
    QTest::newRow("keyscan help") << QStringList{"-s", "h", "-c", "1", "-m", "m", "-u", "u", "-p", "p", "-h"}
                                  << "Camera ID" << false;
    QTest::newRow("a start") << QStringList{} << "no display to open the window on" << true;
    QTest::newRow("host with a user name") << QStringList{"--host", "admin@10.0.0.1"}
                                           << "--host \"admin@10.0.0.1\" holds a user name: give it with --user"
                                           << false;
    QTest::newRow("port not a number") << QStringList{"--port", "abc"}
                                       << "--port \"abc\" is not a port number" << false;
    QTest::newRow("port out of range") << QStringList{"--port", "99999"}
                                       << "--port \"99999\" is not a port number" << false;
}

// --version answers on standard output with the build's version and ends with status 0, display or not.
void TestStartUp::versionNeedsNoDisplay()
{
    const QString program = stage(true);
    QVERIFY(!program.isEmpty());
    QProcessEnvironment env = environment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {"--host", "h", "--version"});
    QVERIFY(p.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
    QVERIFY2(out.contains(QStringLiteral(" v" KESL_VERSION)) && out.trimmed().endsWith("(64-bit)"), qPrintable(out));
}

void TestStartUp::commandLineNeedsNoDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stderrHas);
    QFETCH(bool, logFolderMade);
    const QString program = stage(true);
    QVERIFY(!program.isEmpty());
    QProcessEnvironment env = environment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    QVERIFY(p.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(QString::number(p.exitCode()) + '\n' + err));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    QCOMPARE(QFileInfo(logFolder()).isDir(), logFolderMade);
}

void TestStartUp::missingValueLogsAndExits()
{
    const QString program = stage(true);
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, {"--qml"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QStringList lines = captured();
    const int stop = lines.indexOf(QRegularExpression(
        R"(^REC 2 \d+ ArgsInfo\.cpp:\d+ parseArgs, Stop this program due to "Missing value" while parsing arguments\.$)"));
    const int incorrect = lines.indexOf(QRegularExpression(R"(^REC 2 \d+ main\.cpp:\d+ Incorrect Application arguments$)"));
    QVERIFY2(stop >= 0 && incorrect > stop, qPrintable(lines.join('\n')));
}

// A main QML file that does not load ends the program with status 1 and a message, instead of a
// process that runs on with no window.
void TestStartUp::missingUserInterfaceExits()
{
    const QString program = stage(true);
    QVERIFY(!program.isEmpty());
    const QString missing = m_dir->filePath("no-such.qml");
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, {"--qml", missing});
    QVERIFY(p.waitForStarted(10000));
    const bool finished = p.waitForFinished(60000);
    if (!finished) {
        p.kill();
        p.waitForFinished(10000);
    }
    QVERIFY2(finished, "still running with no window");
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(QString::number(p.exitCode()) + '\n' + err));
    QVERIFY2(err.contains("the user interface") && err.contains(missing), qPrintable(err));
}

void TestStartUp::signalsEndTheLoop_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestStartUp::signalsEndTheLoop()
{
    QFETCH(int, sig);
    const QString program = stage(true);
    QProcess p;
    const QString logFolder = m_dir->filePath("home/Documents/KORVANE Inc/KESL/Client/Kesl2/Log");
    QVERIFY(startAndWaitForLogFolder(p, program, {}, logFolder));
    ::kill(p.processId(), sig);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()),
             QStringLiteral("exit qt by signal[%1]\n").arg(sig));
}

void TestStartUp::logFolderKeepsItsScript()
{
    const QString program = stage(true);
    const QString documents = QString::fromUtf8("Документы");
    QFile dirs(m_dir->filePath("home/.config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(QString("XDG_DOCUMENTS_DIR=\"$HOME/%1\"\n").arg(documents).toUtf8());
    dirs.close();
    const QString logFolder = m_dir->filePath("home/" + documents + "/KORVANE Inc/KESL/Client/Kesl2/Log");
    QProcess p;
    QVERIFY(startAndWaitForLogFolder(p, program, {}, logFolder));
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    // The logger was handed the same folder, in the file-system encoding.
    QVERIFY2(captured().contains("OPTION 17 " + logFolder), qPrintable(captured().join('\n')));
}

void TestStartUp::runsWithoutLoggingLibrary()
{
    const QString program = stage(false);
    const QString logFolder = m_dir->filePath("home/Documents/KORVANE Inc/KESL/Client/Kesl2/Log");
    QProcess p;
    QVERIFY(startAndWaitForLogFolder(p, program, {}, logFolder));
    ::kill(p.processId(), SIGINT);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFile::exists(m_capture));
    QVERIFY(QDir(logFolder).entryList(QDir::Files).isEmpty());
}

void TestStartUp::registrationsAndCheckPairs()
{
    const QString program = stage(true);
    const QString logFolder = m_dir->filePath("home/Documents/KORVANE Inc/KESL/Client/Kesl2/Log");
    QProcess p;
    QVERIFY(startAndWaitForLogFolder(p, program, {"--pwd", "s3cret!", "--host", "h"}, logFolder));
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = captured();
    const QStringList uif = lines.filter(QRegularExpression("^REGISTER UIFramework "));
    const QStringList fwc = lines.filter(QRegularExpression("^REGISTER FrameworkCommon "));
    QCOMPARE(uif.size(), 2);
    QCOMPARE(uif[0], uif[1]);
    QCOMPARE(fwc.size(), 1);
    QVERIFY(lines.indexOf(uif[0]) < lines.indexOf(fwc[0]));
    QVERIFY(lines.contains("OPTION 16 " + QFileInfo(program).absolutePath() + "/UIFLogSetting.xml"));
    QVERIFY2(lines.filter("ERROR").isEmpty(), qPrintable(lines.join('\n')));
    const QStringList startUp = lines.filter("main, Start Up Options=");
    QCOMPARE(startUp.size(), 1);
    QVERIFY(startUp[0].contains("[Pass]: ********"));
    QVERIFY(!lines.join('\n').contains("s3cret"));
    QVERIFY(!lines.filter(QRegularExpression(R"(^REC 5 \d+ ArgsInfo\.cpp:\d+ parseArgs, Enter$)")).isEmpty());
    QVERIFY(!lines.filter(QRegularExpression(R"(^REC 5 \d+ ArgsInfo\.cpp:0 parseArgs, Leave$)")).isEmpty());
}

void TestStartUp::disabledLevelMakesNoOutput()
{
    const QString program = stage(true);
    const QString logFolder = m_dir->filePath("home/Documents/KORVANE Inc/KESL/Client/Kesl2/Log");
    QProcess p;
    QProcessEnvironment env = environment();
    env.insert("PRAX_CAPTURE_OFF", "5");
    p.setProcessEnvironment(env);
    p.start(program, QStringList{});
    QVERIFY(p.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logFolder).isDir(), 30000);
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = captured();
    QVERIFY(lines.filter(QRegularExpression("^REC 5 ")).isEmpty());
    QVERIFY(lines.filter("ERROR").isEmpty());
    QCOMPARE(lines.filter("Start Up Options").size(), 1);
}

// The program with what ships beside it (the real logging library and the outside QML modules in
// qml/): the compiled main.qml loads without a single QML warning, and the host's records reach the
// per-user log folder through the real library.
QString TestStartUp::stageWithRealLibrary(const char* levels)
{
    const QString program = stage(false);
    const QString bin = QFileInfo(program).absolutePath();
    if (!QFile::copy(PRAXLOG_PATH, bin + "/libPraxLogUtl.so"))
        return QString();
    QDirIterator it(QML_MODULES_DIR, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = bin + "/qml/" + QDir(QML_MODULES_DIR).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return QString();
    }
    // The translations that ship in language/ beside the program.
    const QString languages = QFileInfo(KESL2_PATH).absolutePath() + "/language";
    for (const QString& name : QDir(languages).entryList(QDir::Files)) {
        QDir().mkpath(bin + "/language");
        if (!QFile::copy(languages + "/" + name, bin + "/language/" + name))
            return QString();
    }
    QFile settings(bin + "/UIFLogSetting.xml");
    if (!settings.open(QIODevice::WriteOnly))
        return QString();
    settings.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRAXLog><Filter><LogLevel>") + levels +
                   "</LogLevel></Filter></PRAXLog>\n");
    return program;
}

void TestStartUp::startOffscreen(QProcess& p, const QString& program, const QStringList& args)
{
    // The offscreen platform has no OpenGL: render the scene in software.
    QProcessEnvironment env = environment();
    env.insert("QT_QUICK_BACKEND", "software");
    p.setProcessEnvironment(env);
    p.start(program, args);
    QVERIFY(p.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logFolder()).isDir(), 30000);
}

QString TestStartUp::logFolder() const
{
    return m_dir->filePath("home/Documents/KORVANE Inc/KESL/Client/Kesl2/Log");
}

QString TestStartUp::logs() const
{
    QString text;
    for (const QString& name : QDir(logFolder()).entryList(QDir::Files)) {
        QFile f(logFolder() + "/" + name);
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}

// The program with what ships beside it (the real logging library and the outside QML modules in
// qml/): the compiled main.qml loads without a single QML warning, and the host's records reach the
// per-user log folder through the real library.
void TestStartUp::defaultUserInterfaceLoadsCleanly()
{
    const QString program = stageWithRealLibrary("1-5");
    QVERIFY(!program.isEmpty());
    QProcess p;
    startOffscreen(p, program);
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(1500); // let the window come up and the first frame be rendered
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(!err.contains("qrc:") && !err.contains("is not installed"), qPrintable(err));
    // The web engine is set up before the application object, as Qt asks.
    QVERIFY2(!err.contains("QtWebEngine::initialize()"), qPrintable(err));
    const QString text = logs();
    QVERIFY2(text.contains("UIFramework, Enter") && text.contains("~UIFramework, Leave"), qPrintable(text.left(2000)));
}

// The running program is reconfigured from another process: an injected level 5 turns on its trace
// records, which its settings document left off.
void TestStartUp::injectedLevelTurnsOnTraceRecords()
{
    const QString program = stageWithRealLibrary("1-2");
    QVERIFY(!program.isEmpty());
    void* lib = dlopen(PRAXLOG_PATH, RTLD_NOW);
    QVERIFY(lib);
    typedef int32_t (*Inject)(int32_t, int32_t, int32_t, int32_t, const char*, const char*);
    auto inject = reinterpret_cast<Inject>(dlsym(lib, "LogTrace_InjectOtherProcessEx"));
    QVERIFY(inject);

    QProcess p;
    startOffscreen(p, program);
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(1500);
    QCOMPARE(p.state(), QProcess::Running);
    QVERIFY2(!logs().contains("<LN>Trace</LN>"), "trace is off until the injection");
    QCOMPARE(inject(static_cast<int32_t>(p.processId()), 5, 0, 0, nullptr, nullptr), 0);
    // The target takes the message from its own queue ("KvLG" plus its pid) and removes the queue once
    // the message is applied.
    QTRY_VERIFY_WITH_TIMEOUT(msgget(static_cast<key_t>(0x4B764C47 /* "KvLG" */ + p.processId()), 0) < 0, 5000);
    QTest::qWait(200);
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    dlclose(lib);
    const QString text = logs();
    QVERIFY2(QRegularExpression("<LN>Trace</LN>.*<CONT>[^<]+, Enter</CONT>").match(text).hasMatch(),
             qPrintable(text.right(3000)));
}

// The records of the start reach the user's log folder through the real library: the start-up options
// (password masked) and the English translation that ships beside the program.
void TestStartUp::startUpRecordsReachTheUserLog()
{
    const QString program = stageWithRealLibrary("1-5");
    QVERIFY(!program.isEmpty());
    QProcess p;
    startOffscreen(p, program, {"--pwd", "s3cret!", "--host", "h.example"});
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(1500); // the host object is made (and its translation chosen) before the loop runs
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(p.processId(), SIGTERM);
    QVERIFY(p.waitForFinished(30000));
    const QString text = logs();
    QVERIFY2(text.contains("main, Start Up Options="), qPrintable(text.left(3000)));
    QVERIFY(text.contains("[Host]: h.example"));
    QVERIFY(text.contains("[Pass]: ********"));
    QVERIFY(!text.contains("s3cret"));
    QVERIFY2(QRegularExpression(R"(name: English, load success \? 1, install success \? 1)").match(text).hasMatch(),
             qPrintable(text.left(6000)));
}

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
