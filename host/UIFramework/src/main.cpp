// Entry point of the host program Kesl2.
#include "ArgsInfo.h"
#include "CleanExit.h"
#include "LogModules.h"
#include "KRVNFrameworkWrapper.h"
#include "KeslVersion.h"
#include "StartUp.h"
#include "UIFramework.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QtWebEngine>

#include <cstdio>
#include <memory>
#include <stdexcept>

#ifdef KESL_HAVE_QML_RESOURCES
#include "KeslQmlResources.h"
#endif

int main(int argc, char* argv[])
{
    // A restarted copy gets the password through its environment: take it before anything else runs
    // (and before any child process could inherit it).
    const QByteArray restartPassword = UIFramework::TakeRestartPassword();
    // The password a starter hands over without putting it on the command line, which every local
    // user can read in /proc/<pid>/cmdline (--pwd still works and wins).
    const QByteArray givenPassword = UIFramework::TakeSecretVariable(UIFramework::kPasswordVariable);

    // Everything up to the application object runs without one: the command line may end the program
    // (help, a missing value) with no display at all, and the web engine must be set up before the
    // object exists.
    const QString programPath = StartUp::programPath(argv[0]);
    const QString settingsPath =
        QFileInfo(programPath).absolutePath() + QDir::separator() + QStringLiteral("UIFLogSetting.xml");
    tLogTraceInterface* logger = StartUp::connectLogging(settingsPath);
    CleanExit::install();

    const QStringList arguments = StartUp::programArguments(argc, argv);
    // The version is asked for by scripts and support staff on machines without a display: answered
    // before anything else of the command line, and before any window.
    if (arguments.contains(QStringLiteral("--version"))) {
        std::printf("%s v%s (64-bit)\n", qPrintable(QFileInfo(programPath).baseName()), KESL_VERSION_TEXT);
        return 0;
    }
    ArgsInfo args;
    const int keyscan = ArgsInfo::parseKeyscanArgList(arguments, args);
    if (keyscan == 1)
        return 1;
    if (keyscan == 2 && !ArgsInfo::parseArgList(arguments, args)) {
        UIF_ERROR("Incorrect Application arguments");
        return 1;
    }
    // A restarted copy: the ordinary form says so with "--restarted"; the keyscan form (which does not
    // count as restarted) with an empty password option.
    if (!restartPassword.isNull() && ((keyscan == 2 && args.restarted) || (keyscan == 0 && args.password.isEmpty())))
        args.password = QString::fromUtf8(restartPassword);
    else if (!givenPassword.isNull() && keyscan == 2 && args.password.isEmpty())
        args.password = QString::fromUtf8(givenPassword);

    // The log folder first, so that the start-up record lands in the user's log and not in the
    // library's load-time default folder.
    const QString appName = QFileInfo(programPath).baseName();
    StartUp::prepareLogFolder(logger, crashDumpPath(appName));
    UIF_INFO("%s, Start Up Options=\n%s", "main", args.parsedResult().toLocal8Bit().constData());

    StartUp::applyRenderingEnvironment(args);

    // The web engine shares OpenGL contexts with the QML scene; both are said before the application
    // object exists, as Qt asks.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!args.isStandalone)
        QtWebEngine::initialize();

    if (StartUp::displayMissing(argc, argv)) {
        // Qt would abort in the application object's constructor.
        UIF_ERROR("%s, no display to open the window on: DISPLAY is not set", "main");
        std::fprintf(stderr, "%s: no display to open the window on (DISPLAY is not set)\n", qPrintable(appName));
        return 1;
    }
    QApplication app(argc, argv);
    // What the sign-in page and the about panel show (Qt.application.version).
    QCoreApplication::setApplicationVersion(QStringLiteral(KESL_VERSION_TEXT));
    CleanExit::install(); // the pipe's notifier, now that there is an application

    QApplication::setDoubleClickInterval(args.doubleClickInterval);
    QCoreApplication::setApplicationName(appName);

#ifdef KESL_HAVE_QML_RESOURCES
    keslInitQmlResources();
    // The outside QML modules the UI imports are installed in qml/ beside the program.
    UIFramework::prepareEngine = [](QQmlEngine* engine) {
        engine->addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/qml"));
        keslInstallQmlUrlFixup(engine);
    };
#endif

    KRVNFrameworkWrapper wrapper;
    std::unique_ptr<UIFramework> framework;
    try {
        framework.reset(new UIFramework(args, &wrapper, nullptr));
    } catch (const std::exception&) {
        // The constructor wrote its error record; the event loop is never entered.
        return 1;
    }

    // A main QML file that did not load leaves no window: the program would run on unseen.
    if (!args.qmlFile.isEmpty() && !framework->userInterfaceLoaded()) {
        UIF_ERROR("%s, the user interface \"%s\" could not be loaded, the program ends", "main",
                  args.qmlFile.toLocal8Bit().constData());
        std::fprintf(stderr, "%s: the user interface \"%s\" could not be loaded (see the messages above)\n",
                     qPrintable(appName), qPrintable(args.qmlFile));
        return 1;
    }

    if (args.restarted) {
        UIF_INFO("%s, framework is restarted!!!", "main");
        emit framework->restarted();
    }
    QObject::connect(framework.get(), &UIFramework::qmlErrorOccurred, framework.get(), &UIFramework::handleQMLError,
                     Qt::DirectConnection);

    const int status = QApplication::exec();
    framework.reset();
    return status;
}
