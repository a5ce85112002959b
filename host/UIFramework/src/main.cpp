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

    // The web engine shares OpenGL contexts with the QML scene; Qt wants that said before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // What --version prints and the sign-in page and about panel show (Qt.application.version).
    QCoreApplication::setApplicationVersion(QStringLiteral(KESL_VERSION_TEXT));

    const QString settingsPath =
        QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("UIFLogSetting.xml");
    tLogTraceInterface* logger = StartUp::connectLogging(settingsPath);

    CleanExit::install();

    ArgsInfo args;
    const int keyscan = ArgsInfo::parseKeyscanArgs(app, args);
    if (keyscan == 1)
        return 1;
    if (keyscan == 2 && !ArgsInfo::parseArgs(app, args)) {
        UIF_ERROR("Incorrect Application arguments");
        return 1;
    }
    // A restarted copy: the ordinary form says so with "--restarted"; the keyscan form (which does not
    // count as restarted) with an empty password option.
    if (!restartPassword.isNull() && ((keyscan == 2 && args.restarted) || (keyscan == 0 && args.password.isEmpty())))
        args.password = QString::fromUtf8(restartPassword);
    UIF_INFO("%s, Start Up Options=\n%s", "main", args.parsedResult().toLocal8Bit().constData());

    StartUp::applyRenderingEnvironment(args);

    if (!args.isStandalone)
        QtWebEngine::initialize();

    QApplication::setDoubleClickInterval(args.doubleClickInterval);

    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    QCoreApplication::setApplicationName(appName);
    StartUp::prepareLogFolder(logger, crashDumpPath(appName));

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
