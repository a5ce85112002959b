// Shows the main window of the compiled user interface the way the program does (compiled units,
// stand-in modules on the import path) and reports its first frame:
//   FIRST_FRAME <ms since the process started> <peak RSS in KiB>
// then quits. With --screenshot FILE it saves a grab of the window first; with --stay it keeps
// running after the first frame.
// Built as kesl_qml_launch_signed_in (with the test harness's fakes and the 1k-camera fixture), it
// signs in at once and reports instead the first frame that shows the main panel with its toolbar
// and first tab.
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "BenchPaths.h"
#include "KeslQmlResources.h"

#ifdef KESL_LAUNCH_SIGNED_IN
#include <QResource>
#include "QmlHarnessPaths.h"
#include "QmlTestHarness.h"
#endif

namespace {

// Milliseconds since the kernel started this process (from /proc/self/stat).
double msSinceProcessStart()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble(); // field 22 of the whole line
    timespec ts;
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const double nowMs = ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

long peakRssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Save a grab of the window."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("stay"), QStringLiteral("Keep running after the first frame.")});
    parser.addOption({QStringLiteral("import"), QStringLiteral("Stand-in import folder."), QStringLiteral("dir"),
                      QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR)});
    parser.process(app);

    keslInitQmlResources();
    QQmlEngine engine;
    engine.addImportPath(parser.value(QStringLiteral("import")));
    keslInstallQmlUrlFixup(&engine);
#ifdef KESL_LAUNCH_SIGNED_IN
    // What the host gives after sign-in: the plug-in fakes with the 1k-camera topology, and the
    // settings-pages bundle.
    QResource::registerResource(QString::fromUtf8(KESL_SENVARRO_RCC));
    auto *bench = new BenchControl(&engine);
    if (!bench->setUp() || bench->loadTopology(QStringLiteral("topology_1000")).isEmpty()) {
        fprintf(stderr, "kesl_qml_launch: bench fakes or topology missing\n");
        return 2;
    }
    // the ordinary client, not the video-wall one
    bench->removeContextProperty(QStringLiteral("MatrixClientPlugin"));
#endif
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit);

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:///Kesl2/main.qml")));
    QObject *root = component.create();
    auto *win = qobject_cast<QQuickWindow *>(root);
    if (!win) {
        fprintf(stderr, "kesl_qml_launch: main.qml did not make a window: %s\n", qPrintable(component.errorString()));
        return 2;
    }
    const QString shot = parser.value(QStringLiteral("screenshot"));
    const bool stay = parser.isSet(QStringLiteral("stay"));
    bool reported = false;
#ifdef KESL_LAUNCH_SIGNED_IN
    // Sign in as soon as the page is there; the frame that counts shows the toolbar and a tab.
    QObject *login = root->findChild<QObject *>(QStringLiteral("login"));
    if (!login) {
        fprintf(stderr, "kesl_qml_launch: no sign-in page\n");
        return 2;
    }
    login->setProperty("pluginReady", true);
    if (!QMetaObject::invokeMethod(login, "logon"))
        fprintf(stderr, "kesl_qml_launch: could not sign in\n");
    auto signedIn = [root] {
        QObject *loader = root->findChild<QObject *>(QStringLiteral("loaderMainKESL"));
        QObject *panel = loader ? qvariant_cast<QObject *>(loader->property("item")) : nullptr;
        QObject *bar = panel ? qvariant_cast<QObject *>(panel->property("toolbar")) : nullptr;
        QObject *tabs = bar ? qvariant_cast<QObject *>(bar->property("tabView")) : nullptr;
        return panel && panel->property("componentReady").toBool() && tabs && tabs->property("tabCount").toInt() > 0;
    };
    bool ready = false;
    QObject::connect(win, &QQuickWindow::afterAnimating, &app, [&] {
        if (!ready && signedIn()) {
            ready = true;
            win->update();
        }
    });
#endif
    QObject::connect(win, &QQuickWindow::frameSwapped, &app, [&] {
        if (reported)
            return;
#ifdef KESL_LAUNCH_SIGNED_IN
        if (!ready) {
            win->update();
            return;
        }
#endif
        reported = true;
        printf("FIRST_FRAME %.1f %ld\n", msSinceProcessStart(), peakRssKiB());
        fflush(stdout);
        if (!shot.isEmpty()) {
            // Let a few frames settle (fonts, images) before the grab.
            QTimer::singleShot(500, win, [&] {
                const QImage img = win->grabWindow();
                if (img.isNull() || !img.save(shot)) {
                    fprintf(stderr, "kesl_qml_launch: could not save %s\n", qPrintable(shot));
                    app.exit(3);
                    return;
                }
                printf("SCREENSHOT %s\n", qPrintable(shot));
                fflush(stdout);
                if (!stay)
                    app.quit();
            });
        } else if (!stay) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    const int rc = app.exec();
    delete root;
    return rc;
}
