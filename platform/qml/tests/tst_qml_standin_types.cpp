// The native types behind the stand-in modules, where the QML cannot look: folder permissions,
// unsafe paths, broken preference documents.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "CalendarEngine.h"
#include "KDirectory.h"
#include "Preferences.h"
#include "ProcessRunner.h"

class TstQmlStandinTypes : public QObject
{
    Q_OBJECT
private slots:
    void tempPathIsPrivate_data();
    void tempPathIsPrivate();
    void removeRecursivelyRefusesUnsafePaths_data();
    void removeRecursivelyRefusesUnsafePaths();
    void removeRecursivelyRemovesAllowedPaths_data();
    void removeRecursivelyRemovesAllowedPaths();
    void preferencesDocuments_data();
    void preferencesDocuments();
    void processRunnerLauncher_data();
    void processRunnerLauncher();
    void calendarColumnsCountFromSunday_data();
    void calendarColumnsCountFromSunday();
    void calendarTakesDates_data();
    void calendarTakesDates();
    void calendarTodayCanBePinned();
};

void TstQmlStandinTypes::tempPathIsPrivate_data()
{
    QTest::addColumn<QString>("runtimeDir"); // "" unset, "private", "shared" (mode 0777), "link"
    QTest::newRow("no runtime folder") << "";
    QTest::newRow("private runtime folder") << "private";
    QTest::newRow("runtime folder open to all") << "shared";
    QTest::newRow("runtime folder is a link") << "link";
}

void TstQmlStandinTypes::tempPathIsPrivate()
{
    QFETCH(QString, runtimeDir);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("HOME", home.path().toLocal8Bit());
    const QString rt = home.path() + QStringLiteral("/run");
    if (runtimeDir.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtimeDir == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/elsewhere")));
        QVERIFY(QFile::link(home.path() + QStringLiteral("/elsewhere"), rt));
        qputenv("XDG_RUNTIME_DIR", rt.toLocal8Bit());
    } else {
        QVERIFY(QDir().mkpath(rt));
        chmod(QFile::encodeName(rt).constData(), runtimeDir == QLatin1String("private") ? 0700 : 0777);
        qputenv("XDG_RUNTIME_DIR", rt.toLocal8Bit());
    }

    const QString t = KDirectory::privateTempPath();
    qputenv("HOME", oldHome);
    if (oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);

    QVERIFY(!t.isEmpty());
    QVERIFY2(t.startsWith(home.path()), qPrintable(t));
    QVERIFY(!t.startsWith(QStringLiteral("/tmp/")) || t.startsWith(home.path()));
    if (runtimeDir == QLatin1String("private"))
        QCOMPARE(t, rt + QStringLiteral("/Kesl2"));
    else
        QCOMPARE(t, home.path() + QStringLiteral("/.cache/Kesl2/tmp"));
    struct stat st;
    QCOMPARE(lstat(QFile::encodeName(t).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0700);
}

void TstQmlStandinTypes::removeRecursivelyRefusesUnsafePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << "";
    QTest::newRow("relative") << "some/folder";
    QTest::newRow("root") << "/";
    QTest::newRow("top level") << "/usr";
    QTest::newRow("top level climbing") << "/usr/../etc";
    QTest::newRow("home") << QDir::homePath();
    QTest::newRow("missing") << "/nonexistent-kesl/a";
}

void TstQmlStandinTypes::removeRecursivelyRefusesUnsafePaths()
{
    QFETCH(QString, path);
    KDirectory d;
    QVERIFY(!d.removeRecursively(path));
}

// What the refusals leave allowed is really removed: a folder with everything below it, named by path
// or file URL; a link only as a link (never what it points to); a plain file.
void TstQmlStandinTypes::removeRecursivelyRemovesAllowedPaths_data()
{
    QTest::addColumn<QString>("target"); // below the temporary folder
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("folder with content") << "tree" << false;
    QTest::newRow("folder as file URL") << "tree" << true;
    QTest::newRow("link to a folder") << "link" << false;
    QTest::newRow("plain file") << "tree/sub/file.txt" << false;
}

void TstQmlStandinTypes::removeRecursivelyRemovesAllowedPaths()
{
    QFETCH(QString, target);
    QFETCH(bool, asUrl);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tree/sub"))));
    QFile file(dir.filePath(QStringLiteral("tree/sub/file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("tree")), dir.filePath(QStringLiteral("link"))));

    const QString path = dir.filePath(target);
    KDirectory d;
    QVERIFY(d.removeRecursively(asUrl ? QUrl::fromLocalFile(path).toString() : path));
    QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
    // Removing the link leaves the folder it named; removing the file leaves its folder.
    const bool treeStays = target != QLatin1String("tree");
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("tree/sub/file.txt"))), target == QLatin1String("link"));
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("tree/sub"))).isDir(), treeStays);
}

void TstQmlStandinTypes::preferencesDocuments_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::newRow("object") << QByteArray("{\"windowTitle\": \"T\", \"feature\": {\"login\": {\"showIPPort\": false}}}") << true;
    QTest::newRow("broken") << QByteArray("{\"windowTitle\": ") << false;
    QTest::newRow("array") << QByteArray("[1, 2]") << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void TstQmlStandinTypes::preferencesDocuments()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.json"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    qputenv("KESL_PREFERENCES_FILE", file.toLocal8Bit());
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preferences:")));
    Preferences p(QStringLiteral("/nonexistent/default.json"));
    qunsetenv("KESL_PREFERENCES_FILE");
    QCOMPARE(p.sourceFile(), file);
    QCOMPARE(p.errorString().isEmpty(), ok);
    if (ok) {
        QCOMPARE(p.settings().value(QStringLiteral("windowTitle")).toString(), QStringLiteral("T"));
        QCOMPARE(p.settings().value(QStringLiteral("feature")).toMap().value(QStringLiteral("login")).toMap()
                     .value(QStringLiteral("showIPPort")).toBool(), false);
    } else {
        QVERIFY(p.settings().isEmpty());
    }

    // without the variable the default document is read again
    QSignalSpy changed(&p, &Preferences::settingsChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preferences:.*default.json")));
    QVERIFY(!p.reload());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(p.sourceFile(), QStringLiteral("/nonexistent/default.json"));
}

namespace {
// A launcher as a host puts one in place: records each start and answers `answer`.
class RecordingLauncher : public ProcessLauncher
{
public:
    bool answer = true;
    QVariantList calls;
    bool launch(const QString &method, const QString &program, const QStringList &arguments,
                ProcessRunner *runner) override
    {
        calls.append(QVariantMap{{"method", method}, {"program", program}, {"arguments", arguments}});
        if (answer && method == QLatin1String("start"))
            QMetaObject::invokeMethod(runner, "finished", Qt::QueuedConnection, Q_ARG(int, 0));
        return answer;
    }
};
} // namespace

void TstQmlStandinTypes::processRunnerLauncher_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("record, detached") << "record" << "startDetached" << "xdg-open" << true << true;
    QTest::newRow("refuse, detached") << "refuse" << "startDetached" << "xdg-open" << false << true;
    QTest::newRow("record, child") << "record" << "start" << "/no/such/program" << true << true;
    QTest::newRow("refuse, child") << "refuse" << "start" << "/bin/true" << false << true;
    QTest::newRow("record, from the program's folder") << "record" << "startDetachedFromAppDir" << "report"
                                                       << true << true;
    // the name checks come first: a path is refused and not recorded
    QTest::newRow("record, path refused") << "record" << "startDetachedFromAppDir" << "../report" << false << false;
    QTest::newRow("record, no program") << "record" << "startDetached" << "" << false << false;
}

// Starts go to the launcher the host put in place, after the runner's own checks.
void TstQmlStandinTypes::processRunnerLauncher()
{
    QFETCH(QString, mode);
    QFETCH(QString, method);
    QFETCH(QString, program);
    QFETCH(bool, started);
    QFETCH(bool, recorded);
    RecordingLauncher launcher;
    launcher.answer = mode == QLatin1String("record");
    ProcessRunner::setLauncher(&launcher);
    ProcessRunner runner;
    QSignalSpy finished(&runner, &ProcessRunner::finished);
    const QStringList args{QStringLiteral("/tmp/a file.txt"), QStringLiteral("$(touch /nonexistent-kesl)")};
    bool ok = false;
    QVERIFY(QMetaObject::invokeMethod(&runner, method.toLatin1().constData(), Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, program), Q_ARG(QStringList, args)));
    QCOMPARE(ok, started);
    const QVariantList calls = launcher.calls;
    QCOMPARE(calls.size(), recorded ? 1 : 0);
    if (recorded) {
        const QVariantMap c = calls.first().toMap();
        QCOMPARE(c.value("method").toString(), method);
        QCOMPARE(c.value("program").toString(), program);
        QCOMPARE(c.value("arguments").toStringList(), args);
    }
    // the launcher reports a child's end through the runner
    if (method == QLatin1String("start") && started)
        QVERIFY(finished.wait(2000));
    ProcessRunner::setLauncher(nullptr);
}

void TstQmlStandinTypes::calendarColumnsCountFromSunday_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("column");
    QTest::newRow("Sunday") << QDate(2024, 9, 1) << 0;
    QTest::newRow("Monday") << QDate(2024, 4, 1) << 1;
    QTest::newRow("Thursday") << QDate(2024, 2, 1) << 4;
    QTest::newRow("Friday") << QDate(2024, 3, 1) << 5;
    QTest::newRow("Saturday") << QDate(2024, 6, 1) << 6;
}

// The column dayOfWeek names must be the cell where the engine's own model puts the month's first day.
void TstQmlStandinTypes::calendarColumnsCountFromSunday()
{
    QFETCH(QDate, first);
    QFETCH(int, column);
    CalendarEngine engine;
    QCOMPARE(engine.dayOfWeek(first), column);
    engine.changeCalendarModel(first.year(), first.month());
    QCOMPARE(engine.getDate(column), first);
    QCOMPARE(engine.getDate(column + first.daysInMonth() - 1), QDate(first.year(), first.month(), first.daysInMonth()));
    QCOMPARE(engine.dayOfWeek(QDate()), -1);
}

void TstQmlStandinTypes::calendarTakesDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::newRow("leap February") << QDate(2024, 2, 17) << true << QDate(2024, 2, 1) << 29;
    QTest::newRow("plain February") << QDate(2023, 2, 28) << true << QDate(2023, 2, 1) << 28;
    QTest::newRow("December") << QDate(2035, 12, 31) << true << QDate(2035, 12, 1) << 31;
    QTest::newRow("invalid") << QDate(2023, 2, 29) << false << QDate() << 0;
}

void TstQmlStandinTypes::calendarTakesDates()
{
    QFETCH(QDate, date);
    QFETCH(bool, valid);
    QFETCH(QDate, first);
    QFETCH(int, days);
    CalendarEngine engine;
    QCOMPARE(engine.isValid(date), valid);
    QCOMPARE(engine.firstDate(date), first);
    QCOMPARE(engine.daysInMonth(date), days);
}

void TstQmlStandinTypes::calendarTodayCanBePinned()
{
    CalendarEngine engine;
    QCOMPARE(engine.today(), QDate::currentDate());
    QSignalSpy changed(&engine, &CalendarEngine::todayChanged);
    engine.changeCalendarModel(2024, 3);
    engine.setProperty("today", QDate(2024, 3, 12));
    QCOMPARE(changed.count(), 1);
    auto *model = qobject_cast<QAbstractItemModel *>(engine.getCalendarModel());
    QVERIFY(model);
    for (int cell = 0; cell < 42; ++cell) {
        const bool isToday = model->data(model->index(cell, 0), CalendarModel::IsTodayRole).toBool();
        QCOMPARE(isToday, engine.getDate(cell) == QDate(2024, 3, 12));
    }
    engine.resetToday();
    QCOMPARE(engine.today(), QDate::currentDate());
    QCOMPARE(changed.count(), 2);
}

QTEST_MAIN(TstQmlStandinTypes)
#include "tst_qml_standin_types.moc"
