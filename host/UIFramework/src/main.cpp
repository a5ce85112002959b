// Entry point of the host program Kesl2.
#include "ArgsInfo.h"
#include "CleanExit.h"
#include "LogModules.h"
#include "StartUp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtWebEngine>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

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
    UIF_INFO("%s, Start Up Options=\n%s", "main", args.parsedResult().toLocal8Bit().constData());

    StartUp::applyRenderingEnvironment(args);

    if (!args.isStandalone)
        QtWebEngine::initialize();

    QApplication::setDoubleClickInterval(args.doubleClickInterval);

    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    QCoreApplication::setApplicationName(appName);
    StartUp::prepareLogFolder(logger, crashDumpPath(appName));

    // host object: the framework wrapper and UIFramework are created here; until then the event loop
    // runs without them.

    return QApplication::exec();
}
