// Viewer mode on a real display (run under Xvfb): the host shows its own Quick view with the test
// QML, publishes it as "win", and the screen shows the QML's content.
#include "HostTestPaths.h"
#include "ProgramSandbox.h"

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>

#include <csignal>

class TestHostViewer : public QObject {
    Q_OBJECT
private slots:
    void viewerShowsTheQml();
};

void TestHostViewer::viewerShowsTheQml()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir().mkpath(dir.filePath("home/.config"));
    // Staging has to succeed before anything is launched, because an empty path is what a failed
    // staging returns.
    const QString program = ProgramSandbox::stageProgram(dir, KESL2_PATH, CAPTURE_LOGGER_PATH, true);
    QVERIFY(!program.isEmpty());
    const QString capture = dir.filePath("capture.log");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("PRAX_CAPTURE_FILE", capture);
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.remove("LD_LIBRARY_PATH");
    // The child must come up on the same display that is grabbed below, so a platform choice
    // inherited from the test's environment is dropped.
    env.remove("QT_QPA_PLATFORM");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {"--load-type", "viewer", "--qml", QString(TEST_QML_DIR) + "/viewer.qml"});
    QVERIFY(p.waitForStarted(10000));

    // Opens the file afresh on each call because the child keeps writing to it; until the file can
    // be opened the result is an empty string, which simply lets the polling go on.
    auto captured = [&capture] {
        QFile f(capture);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Polls for the short prefix first, so a line with wrong values fails at once in the next
    // check and prints the capture instead of running into the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(captured().contains("VIEWER "), 30000);
    QVERIFY2(captured().contains("~#Test,Viewer,3#~VIEWER win=object visible=true workingPath=string"),
             qPrintable(captured()));

    // The screen shows the QML's square: count its pixels on a grab of the whole display.
    int matching = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                QImage::Format_RGB32);
            // The lambda runs again on each poll, so the count restarts with each grab instead of
            // adding up over several.
            matching = 0;
            for (int y = 0; y < shot.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
                // The mask drops the top byte, which Format_RGB32 fills with 0xFF: a pixel stored
                // as 0xFF1FA37A compares as 0x1FA37A.
                for (int x = 0; x < shot.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == 0x1fa37a)
                        ++matching;
            }
            // Nine tenths of a 240 by 180 area is enough: 38880 of 43200 pixels.
            return matching >= 240 * 180 * 9 / 10;
        }(),
        15000);

    ::kill(p.processId(), SIGTERM);
    // SIGTERM has to lead to an orderly end with exit code 0, not to the process being killed by
    // the signal.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(captured().indexOf(QRegularExpression("Load QML failed")) < 0, qPrintable(captured()));
}

QTEST_MAIN(TestHostViewer)
#include "tst_hostviewer.moc"
