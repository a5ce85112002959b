// A frame of 60 MB from the server, nearly all of it an array in an envelope member the client does
// not read, must not freeze the window: the window's frame clock keeps ticking while the frame
// arrives and is read, resident memory stays bounded, and the frames around it are handled in
// order. The server runs on a thread of its own (the client's socket reads a large frame while the
// server is still writing it); the window renders on the GUI thread (the basic render loop), as
// the messenger does its work there.
#include "FrameworkMessageParser.h"
#include "LoopbackServerThread.h"
#include "PluginServerTessaline.h"
#include "TessalineWire.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace FrameworkMessageParserCommon;

namespace {
// Resident memory of the process in MB ("VmRSS" of /proc/self/status).
qint64 residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

QString eventBody(const QString& sid)
{
    PluginObjBase_EventSignalInfo info;
    info.pluginID = "SRV";
    info.sid = sid;
    info.eventType = "Motion";
    info.eventTimestamp_ms = 1700000000123LL;
    info.eventData = QVariantMap{{"cam", 7}};
    QString body;
    FrameworkMessageParser::ComposeEventNotify(&info, body);
    return body;
}
} // namespace

class BigFrameTest : public QObject {
    Q_OBJECT
private slots:
    void largeIgnoredMemberKeepsTheWindowPainting();
};

void BigFrameTest::largeIgnoredMemberKeepsTheWindowPainting()
{
    RegisterMetaTypes();
    LoopbackServerThread server;
    const quint16 port = server.port();
    QVERIFY(port != 0);

    QTemporaryDir dir;
    QFile qml(dir.filePath("spinner.qml"));
    QVERIFY(qml.open(QIODevice::WriteOnly));
    qml.write("import QtQuick 2.15\n"
              "Rectangle { width: 200; height: 200; color: \"black\"\n"
              "  Rectangle { x: 75; y: 75; width: 50; height: 50; color: \"red\"\n"
              "    NumberAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } } }\n");
    qml.close();
    QQuickView view;
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> frames;
    connect(&view, &QQuickWindow::frameSwapped, this, [&] { frames.push_back(clock.elapsed()); },
            Qt::DirectConnection);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 10, 10000);

    PluginServerTessaline messenger(false);
    QSignalSpy connected(&messenger, &IMessengerBase::connected);
    QSignalSpy events(&messenger, &IMessengerBase::eventNotify);
    QVERIFY(messenger.StartConnection("127.0.0.1", port, "admin", "secret", "basic", false, {}));
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 10000);

    // {"t":"event","name":"PluginEvents","body":"...","junk":[{"v":[0,"x"]},{"v":[1,"x"]},...]}, about 60 MB.
    QString frame = TessalineWire::ComposeEvent(PluginEvents, eventBody("big"));
    frame.chop(1);
    frame += QStringLiteral(",\"junk\":[");
    // 60 MB; a sanitizer build reads every byte several times slower and sets a smaller frame.
    const qint64 target = qEnvironmentVariableIntValue("KESL_BIGFRAME_MB") > 0
                              ? qEnvironmentVariableIntValue("KESL_BIGFRAME_MB") * 1000LL * 1000
                              : 60LL * 1000 * 1000;
    frame.reserve(int(target + 64));
    for (int i = 0; frame.size() < target; ++i)
        frame += QStringLiteral("{\"v\":[%1,\"x\"]},").arg(i % 100);
    frame += QStringLiteral("0]}");
    const QString after = TessalineWire::ComposeEvent(PluginEvents, eventBody("after"));

    const qint64 rssBefore = residentMb();
    qint64 rssPeak = rssBefore;
    const qint64 start = clock.elapsed();
    const size_t firstFrame = frames.size();
    server.post([frame, after](LoopbackServer& s) {
        s.sendText(frame);
        s.sendText(after);
    });
    frame.clear();
    frame.squeeze();
    QElapsedTimer deadline;
    deadline.start();
    while (events.count() < 2 && deadline.elapsed() < 120000) {
        QTest::qWait(20);
        rssPeak = std::max(rssPeak, residentMb());
    }
    const qint64 end = clock.elapsed();
    QCOMPARE(events.count(), 2);
    QCOMPARE(events.at(0).at(0).value<EventNotifyData>().sid, QStringLiteral("big"));
    QCOMPARE(events.at(1).at(0).value<EventNotifyData>().sid, QStringLiteral("after"));

    qint64 gap = 0, last = start;
    for (size_t i = firstFrame; i < frames.size(); ++i) {
        gap = std::max(gap, frames[i] - last);
        last = frames[i];
    }
    gap = std::max(gap, end - last);
    qInfo("frame of %lld characters handled in %lld ms; longest pause of the frame clock %lld ms; resident "
          "memory %lld MB before, %lld MB at most",
          target, end - start, gap, rssBefore, rssPeak);
    QVERIFY2(gap < 500, qPrintable(QStringLiteral("the window stood still for %1 ms").arg(gap)));
    // The server's copies of the frame (its text, the UTF-8 bytes, the socket's buffer) are in this
    // process too; building the ignored array alone took more than 1 GB.
    QVERIFY2(rssPeak - rssBefore < 700, qPrintable(QStringLiteral("resident memory grew by %1 MB").arg(rssPeak - rssBefore)));
}

int main(int argc, char** argv)
{
    // Frames are rendered on the GUI thread: a pause of that thread is a pause of the frame clock.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    BigFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messenger_bigframe.moc"
