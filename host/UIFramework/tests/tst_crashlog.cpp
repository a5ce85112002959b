// A crash of the program keeps the records that led to it: the program's own SIGSEGV handler
// (CleanExit) is installed after the logging library's, and must hand the signal on to the library's
// crash write before the process ends. Each case runs in a child (this program again, with
// KESL_CRASHLOG_CHILD naming the case) that starts up as the program does, logs an error and an
// information record (the latter still buffered), and then dies of SIGSEGV.
#include "CleanExit.h"
#include "LogModules.h"
#include "StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const char kChildVariable[] = "KESL_CRASHLOG_CHILD";
const char kFolderVariable[] = "KESL_CRASHLOG_FOLDER";

int runChild(int argc, char* argv[])
{
    const QByteArray how = qgetenv(kChildVariable);
    // The start-up order of the program: logging, the handlers, the application object, the handlers
    // again, the log folder.
    tLogTraceInterface* logger = StartUp::connectLogging(QStringLiteral(KESL_CRASHLOG_SETTINGS));
    if (!logger)
        return 10;
    CleanExit::install();
    QCoreApplication app(argc, argv);
    CleanExit::install();
    StartUp::prepareLogFolder(logger, qgetenv(kFolderVariable));
    UIF_ERROR("%s, bad event before the crash", "crashlog");
    UIF_INFO("%s, last words before the crash", "crashlog");
    if (how == "raise") {
        std::raise(SIGSEGV);
    } else if (how == "fault") {
        *static_cast<volatile int*>(nullptr) = 1;
    } else if (how == "kill") {
        // Says it is ready and waits for the parent's signal.
        std::printf("READY\n");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    return 12;
}

QString readLogs(const QString& folder)
{
    QString text;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        QFile file(f.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

class TestCrashLog : public QObject {
    Q_OBJECT
private slots:
    void segvReachesTheCrashWrite_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("raise(SIGSEGV)") << QStringLiteral("raise");
        QTest::newRow("a write through a null pointer") << QStringLiteral("fault");
        QTest::newRow("kill -SEGV") << QStringLiteral("kill");
    }

    void segvReachesTheCrashWrite()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("Log"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), how);
        env.insert(QString::fromLatin1(kFolderVariable), folder);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted(10000));
        if (how == QLatin1String("kill")) {
            QByteArray said;
            while (!said.contains("READY\n")) {
                QVERIFY2(child.waitForReadyRead(20000), said.constData());
                said += child.readAllStandardOutput();
            }
            QCOMPARE(::kill(static_cast<pid_t>(child.processId()), SIGSEGV), 0);
        }
        QVERIFY(child.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());

        // A sanitizer's own handler may end a faulting child with its report and a status instead.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(err));
        if (child.exitStatus() == QProcess::CrashExit && how != QLatin1String("fault")) {
            QCOMPARE(child.exitCode(), SIGSEGV); // the signal still ends the process
        }

        const QString text = readLogs(folder);
        QVERIFY2(text.contains(QLatin1String("bad event before the crash")), qPrintable(text + err));
        // Written by nothing but the crash write: information records wait in the buffer.
        QVERIFY2(text.contains(QLatin1String("last words before the crash")), qPrintable(text + err));
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestCrashLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashlog.moc"
