// Destroying the host while a work-thread plug-in's processor runs on and ignores the stop. The host
// runs in a child process (this program again, with KESL_HOSTSTOP_CHILD set) beside the link test
// plug-ins: it must end in bounded time, unload the plug-in libraries only once the thread has
// ended, and exit normally (the cancelled thread's unwind passes the host's exception guard).
#include "KRVNFrameworkWrapper.h"
#include "LogCapture.h"
#include "UIFramework.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const QString kPairA = QStringLiteral("A1000000000000000000000000000001");
const char kChildVariable[] = "KESL_HOSTSTOP_CHILD";

class Host : public UIFramework {
public:
    using UIFramework::UIFramework;
    using UIFramework::SendReqRespToPlugin;
};

// The child: a host without QML, a reply for plug-in A whose processor sleeps 8 s on the work
// thread, then the host is destroyed. Prints the destruction time and every captured record.
int runChild(int argc, char* argv[])
{
    QApplication app(argc, argv);
    LogCapture log;
    KRVNFrameworkWrapper wrapper;
    ArgsInfo args;
    args.loadType = 1;
    args.isStandalone = true;
    args.qmlFile.clear();
    args.uiRemoteCtrlPort = ArgsInfo::kUrcpNotGiven;
    auto host = std::make_unique<Host>(args, &wrapper);
    QObject* plugin = host->GetObjPtr(kPairA);
    if (!QMetaObject::invokeMethod(plugin, "setUseWorkThread", Q_ARG(bool, true)) ||
        !QMetaObject::invokeMethod(plugin, "setProcessorDelayMs", Q_ARG(int, 8000)))
        return 2;
    FrameworkMessageParserCommon::MessengerRespData reply;
    reply.senderPluginID = kPairA;
    reply.requestName = QStringLiteral("slow");
    reply.finish = true;
    host->SendReqRespToPlugin(true, reply);
    // Until the processor is inside its sleep.
    QElapsedTimer wait;
    wait.start();
    int running = 0;
    while (running == 0 && wait.elapsed() < 10000) {
        QThread::msleep(5);
        QMetaObject::invokeMethod(plugin, "maxConcurrent", Q_RETURN_ARG(int, running));
    }
    if (running == 0)
        return 3;
    QThread::msleep(50);

    QElapsedTimer clock;
    clock.start();
    host.reset();
    std::printf("DESTROY_MS %lld\n", static_cast<long long>(clock.elapsed()));
    for (const LogCapture::Record& r : log.records())
        std::printf("RECORD %d %s\n", r.level, r.text.toLocal8Bit().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestHostStop : public QObject {
    Q_OBJECT
private slots:
    void destroyWhileProcessorIgnoresStop();
};

void TestHostStop::destroyWhileProcessorIgnoresStop()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QString::number(child.exitCode()) + "\n" + out + err));

    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    const QStringList timing = lines.filter(QRegularExpression("^DESTROY_MS "));
    QCOMPARE(timing.size(), 1);
    const int ms = timing.first().mid(11).toInt();
    QVERIFY2(ms >= 4900 && ms <= 7000, qPrintable(out));

    const int terminating = lines.indexOf(
        "RECORD 2 ~UIFWorkThread, work thread did not end within 5000 ms, terminating it");
    QVERIFY2(terminating >= 0, qPrintable(out));
    QVERIFY2(lines.filter("leaving it running").isEmpty(), qPrintable(out));
    QVERIFY2(lines.filter("stays loaded").isEmpty(), qPrintable(out));
    const QStringList unloads = lines.filter(QRegularExpression("^RECORD 3 ~UIFramework, unload plugin .* success$"));
    QCOMPARE(unloads.size(), 3);
    for (const QString& u : unloads)
        QVERIFY2(lines.indexOf(u) > terminating, qPrintable(out));
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestHostStop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hoststop.moc"
